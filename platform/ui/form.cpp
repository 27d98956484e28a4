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

#include <utility>

namespace {
constexpr int kFrameBorder = 4;     // pixels on each side of a sizeable window
constexpr int kCaptionHeight = 19;  // pixels of the caption bar
}  // namespace

TPhysicalKey TPhysicalKey::Of(const QKeyEvent& event) { return {event.nativeScanCode(), event.key()}; }

bool TPhysicalKey::Matches(const QKeyEvent& event) const
{
    if (Empty()) return false;
    if (ScanCode != 0 && event.nativeScanCode() != 0) return ScanCode == event.nativeScanCode();
    return Key == event.key();
}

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
    FModalKey = {};
    FClosingKey = {};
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
    const TPhysicalKey closingKey = std::exchange(FModalKey, {});
    hide();
    setWindowModality(Qt::NonModal);
    // Taken once hidden: the form's own deactivation forgets nothing of it.
    FClosingKey = closingKey;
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
    if (event->type() == QEvent::ActivationChange) {
        SetActivated(isActiveWindow());
        if (!isActiveWindow()) ForgetHeldKeys();
    }
}

void TForm::ForgetHeldKeys()
{
    // A key released in another window never comes back here as a release.
    FHeldKey = {};
    FModalKey = {};
    if (isVisible() && !FModalLoop) FClosingKey = {};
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

bool TForm::FilterRelease(const QKeyEvent& release)
{
    FLastPreviewed = nullptr;  // the next press is a new one
    if (release.isAutoRepeat()) return FClosingKey.Matches(release);
    for (TPhysicalKey* key : {&FHeldKey, &FModalKey})
        if (key->Matches(release)) *key = {};
    if (!FClosingKey.Matches(release)) return false;
    FClosingKey = {};
    return true;
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) return FilterRelease(*static_cast<QKeyEvent*>(event));
    if (event->type() != QEvent::KeyPress) return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    if (!FClosingKey.Empty()) {
        // The key that closed a modal form repeats while it is held: the repeats are that
        // form's. Any other press, or that key pressed again, is a new stroke.
        if (press->isAutoRepeat() && FClosingKey.Matches(*press)) return true;
        FClosingKey = {};
    }
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != this) return false;
    if (FModalLoop && !press->isAutoRepeat()) FModalKey = TPhysicalKey::Of(*press);
    if (!KeyPreview) return false;
    // The key that closed a dialog, still held, repeats here: it only closed the dialog.
    if (press->isAutoRepeat() && !FHeldKey.Matches(*press)) return true;
    if (!press->isAutoRepeat()) FHeldKey = TPhysicalKey::Of(*press);
    // A key event unhandled by a control travels up to its parents; preview it only once,
    // where it is first delivered.
    const bool propagated = event == FLastPreviewed && FLastPreviewReceiver &&
                            FLastPreviewReceiver != target && target->isAncestorOf(FLastPreviewReceiver);
    if (propagated) return false;
    FLastPreviewed = event;
    FLastPreviewReceiver = target;
    const QPointer<TForm> alive(this);
    const bool swallowed = DispatchKeyDown(this, static_cast<QKeyEvent*>(event));
    // The handler may have run a modal loop (a dialog opened by the key), whose own key
    // releases cleared the record; the key goes on to the control and then up to its parents,
    // where it must still be known as previewed.
    if (alive) {
        FLastPreviewed = event;
        FLastPreviewReceiver = target;
    }
    return swallowed;
}
