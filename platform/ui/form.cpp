#include "platform/ui/form.h"

#include "platform/ui/application.h"
#include "platform/ui/buttons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <QKeyEvent>
#include <QScreen>

namespace {
constexpr int kFrameBorder = 4;     // pixels on each side of a sizeable window
constexpr int kCaptionHeight = 19;  // pixels of the caption bar
}  // namespace

TForm::TForm(QWidget* Owner) : QWidget(Owner, Qt::Window)
{
    qApp->installEventFilter(this);
}

TForm::~TForm()
{
    if (FModalLoop) FModalLoop->exit(mrCancel);
}

void TForm::SetFormSize(int width, int height)
{
    resize(width - 2 * kFrameBorder, height - 2 * kFrameBorder - kCaptionHeight);
}

void TForm::SetBorderNone() { setWindowFlags(Qt::Window | Qt::FramelessWindowHint); }

void TForm::CentreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}

void TForm::showEvent(QShowEvent* event)
{
    if (FScreenCenter && !event->spontaneous()) CentreOnScreen();
    QWidget::showEvent(event);
}

bool TForm::ShowAndPaintNow(int timeoutMs)
{
    show();
    raise();
    // Sleep until the window system answers (or the time is up) rather than poll: the exposure
    // is handled the moment it arrives.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(timeoutMs);
    const auto exposed = [this] { return windowHandle() && windowHandle()->isExposed(); };
    while (!exposed() && deadline.isActive())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return exposed();
}

int TForm::ShowModal()
{
    FModalResult = mrNone;
    // The window that was active gets the activation back when the showing ends.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    // Becoming active is part of a modal showing, whenever the platform's own activation
    // event arrives (some never send one for a window shown again).
    SetActivated(true);
    QEventLoop loop;
    FModalLoop = &loop;
    if (FModalResult == mrNone) loop.exec(QEventLoop::DialogExec);
    FModalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    if (previous && previous != this && previous->isVisible()) previous->activateWindow();
    return FModalResult;
}

void TForm::SetModalResult(int result)
{
    FModalResult = result;
    if (result != mrNone && FModalLoop) FModalLoop->exit(result);
}

void TForm::Close()
{
    if (FModalLoop) {
        SetModalResult(mrCancel);
        return;
    }
    hide();
    if (Application->MainForm() == this) Application->Terminate();
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The window's own close button takes the class library's way, which only hides the form.
    event->ignore();
    Close();
}

bool TForm::DispatchKeyDown(QObject* sender, QKeyEvent* event)
{
    if (!OnKeyDown) return false;
    int key = VirtualKey(*event);
    OnKeyDown(sender, key, ShiftStateFromQt(event->modifiers()));
    return key == 0;
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    FActivated = false;
    if (OnHide) OnHide(this);
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) SetActivated(isActiveWindow());
}

void TForm::SetActivated(bool active)
{
    const bool becomesActive = active && !FActivated;
    FActivated = active;
    if (becomesActive && OnActivate) OnActivate(this);
}

bool TForm::PressCancelButton()
{
    for (auto* button : findChildren<TButton*>())
        if (button->Cancel() && button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
    return false;
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    if (!KeyPreview && DispatchKeyDown(this, event)) return;
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && PressCancelButton()) return;
    QWidget::keyPressEvent(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) FLastPreviewed = nullptr;  // the next press is a new one
    if (!KeyPreview || event->type() != QEvent::KeyPress) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != this) return false;
    // A key event unhandled by a control travels up to its parents; preview it only once,
    // where it is first delivered.
    const bool propagated = event == FLastPreviewed && FLastPreviewReceiver &&
                            FLastPreviewReceiver != target && target->isAncestorOf(FLastPreviewReceiver);
    if (propagated) return false;
    FLastPreviewed = event;
    FLastPreviewReceiver = target;
    return DispatchKeyDown(this, static_cast<QKeyEvent*>(event));
}
