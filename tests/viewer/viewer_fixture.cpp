/*
 * Gives each viewer test one shown 640x480 form and the helpers the tests share: writing scene
 * files into the test's temporary folder, sending key presses, reading the status bar, and mapping
 * scene points to the view's logical pixels. SetUp asserts the temporary folder first and only
 * then builds the form. TearDown destroys the form before it clears the application's idle
 * handler.
 */
#include "viewer_fixture.h"

#include "d3dvcs/vport.h"
#include "platform/ui/application.h"
#include "platform/ui/status_bar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>

const char* const kPlateScene = R"(xof 0302txt 0064
Material Red { 1.0; 0.0; 0.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
Frame Body {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  Mesh Plate {
    4; -1;-1;0;, 1;-1;0;, 1;1;0;, -1;1;0;;
    2; 3;0,1,2;, 3;0,2,3;;
    MeshMaterialList { 2; 2; 0, 1;;
      {Red}
      Material Blue { 0.0; 0.0; 1.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
    }
  }
}
)";

QPoint WhereDrawn(TViewerForm& form, D3DVECTOR point)
{
    D3DRMVECTOR4D screen;
    // The viewport's Transform gives homogeneous coordinates in device pixels; dividing by w gives
    // the pixel itself.
    form.Port->IRMVport->Transform(&screen, &point);
    const double ratio = form.Port->devicePixelRatioF();
    const QRect bounds = form.Port->DeviceBounds();
    // Device pixels become logical pixels relative to the control: with x / w = 700, bounds.x() =
    // 100 and a ratio of 2, the point is drawn at logical x (700 - 100) / 2 = 300.
    return QPoint(static_cast<int>((screen.x / screen.w - bounds.x()) / ratio),
        static_cast<int>((screen.y / screen.w - bounds.y()) / ratio));
}

void ViewerTest::SetUp()
{
    ASSERT_TRUE(Dir.isValid());
    Form = std::make_unique<TViewerForm>(nullptr);
    Form->ProgressDelayMs = 1000000; // no progress bar unless a test asks for it
    Form->resize(640, 480);
    Form->show();
    // Lets the show and resize be handled before the test begins, so the viewport has its real
    // size.
    QCoreApplication::processEvents();
}

void ViewerTest::TearDown()
{
    Form.reset();
    // Cleared only after the form is gone, so no idle callback set during one test reaches the
    // next.
    Application->OnIdle = {};
}

QString ViewerTest::Write(const QString& name, const QByteArray& text)
{
    const QString path = QDir(Dir.path()).filePath(name);
    QFile file(path);
    // EXPECT rather than ASSERT: the path is returned even when the file could not be written, and
    // the test fails later on the missing file.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text);
    return path;
}

QString ViewerTest::SharedScenes()
{
    const QString path = QStringLiteral(ZTARN_SHARED_DIR "/xfiles");
    return QDir(path).exists() ? path : QString();
}

void ViewerTest::Press(int qtKey, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
    // sendEvent delivers at once, so whatever the keys do has happened when Press returns.
    QCoreApplication::sendEvent(Form.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers);
    QCoreApplication::sendEvent(Form.get(), &release);
}

QString ViewerTest::Status() const
{
    return Form->StatBar->SimpleText();
}
