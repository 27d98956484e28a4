#pragma once
// Base of the application's forms: a top-level window with a caption, client size, optional
// centring on the screen, key preview, modal showing with a modal result, the class library's
// Close, activation and hide events, and Esc for the form's cancel button.

#include "platform/ui/key_codes.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QEventLoop;
class QKeyEvent;

// One physical key of the keyboard: its native scan code where the window system gives one,
// else its Qt key (key events made by programs carry no scan code). Shift and Num Lock change
// the Qt key of a held key between its press and its release; its scan code stays.
struct TPhysicalKey {
    quint32 ScanCode = 0;
    int Key = 0;

    static TPhysicalKey Of(const QKeyEvent& event);
    bool Matches(const QKeyEvent& event) const;
    bool Empty() const { return ScanCode == 0 && Key == 0; }
};

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* Owner = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    void SetClientSize(int width, int height) { resize(width, height); }
    // The window's outer size with the classic frame: a 4-pixel border and a 19-pixel caption.
    void SetFormSize(int width, int height);
    // Centred on the screen each time the form is shown.
    void SetScreenCenter(bool centre) { FScreenCenter = centre; }
    // No border and no caption bar.
    void SetBorderNone();

    // With key preview on, OnKeyDown sees every key pressed in the form before its controls.
    // A handler that sets Key to 0 swallows the key. A key held down since it was pressed in
    // another window (one that closed meanwhile) is not the form's: its repeats are swallowed.
    // When a key pressed in a modal form ends its showing, that physical key's repeats and its
    // release belong to the closed form and go nowhere; every other key goes where it always
    // goes. What is remembered of held keys ends with the next press of any other key, and
    // whenever the form stops being the active window.
    bool KeyPreview = false;
    std::function<void(QObject* Sender, int& Key, TShiftState Shift)> OnKeyDown;
    // Raised each time the form becomes the active window (also again after another window
    // of the application was active).
    std::function<void(QObject* Sender)> OnActivate;
    // Raised when the form is hidden, for example when a modal showing ends.
    std::function<void(QObject* Sender)> OnHide;

    // Shows the form before any message loop runs: waits, at most timeoutMs, until the window
    // system has exposed the window, then paints it, so that its first frame on the screen is
    // painted rather than blank. Input stays queued. False when it was not exposed in time.
    bool ShowAndPaintNow(int timeoutMs = 300);

    // Shows the form modally and returns its modal result once it is closed.
    int ShowModal();
    bool Modal() const { return FModalLoop != nullptr; }
    int ModalResult() const { return FModalResult; }
    // A non-zero result ends a modal showing.
    void SetModalResult(int result);
    // Modal: ends the showing with mrCancel. The main form: ends the application. Otherwise hides.
    void Close();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs OnKeyDown; true when the handler swallowed the key.
    bool DispatchKeyDown(QObject* sender, QKeyEvent* event);
    void CentreOnScreen();
    // Raises OnActivate when the form was not active before.
    void SetActivated(bool active);
    // Presses the form's enabled cancel button (TButton::Cancel); false when there is none.
    bool PressCancelButton();
    // Forgets every key this form remembers as held (it is no longer the active window).
    void ForgetHeldKeys();
    // A key release seen by the application; true when it belongs to a closed modal form.
    bool FilterRelease(const QKeyEvent& release);

    bool FScreenCenter = false;
    bool FActivated = false;  // active as far as OnActivate was told
    int FModalResult = mrNone;
    QEventLoop* FModalLoop = nullptr;
    const QEvent* FLastPreviewed = nullptr;  // identity only, never dereferenced
    QPointer<QWidget> FLastPreviewReceiver;
    TPhysicalKey FHeldKey;   // the last press previewed, until it is released
    TPhysicalKey FModalKey;  // the last key pressed in the form while it is modal, until released
    // The key that ended a modal showing, while it is still down and no other key was pressed
    // since; shared by every form.
    static inline TPhysicalKey FClosingKey;
};
