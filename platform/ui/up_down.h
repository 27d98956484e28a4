#pragma once
// The class library's up-down control without a buddy: two arrow buttons (Qt tool buttons)
// over a position within a range, without wrap-around. A press reports a click only when it
// moves the position: "up" (btNext) when it grows, "down" (btPrev) when it shrinks. Up and Down
// keys press the arrows when the control has the focus, which a frame around it shows (the
// arrows fill the control, so the mark is drawn just outside it).

#include <QPointer>
#include <QWidget>

class QFocusFrame;
class QToolButton;

enum class TUDBtnType { btNext, btPrev };

class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);
    ~TUpDown() override;

    void SetRange(int min, int max);
    int Position() const { return FPosition; }
    // Kept within the range; reports nothing.
    void SetPosition(int position);
    // The user's press on an arrow.
    void Press(TUDBtnType button);

    QToolButton* UpButton() const { return FUp; }
    QToolButton* DownButton() const { return FDown; }

signals:
    void Click(QObject* Sender, TUDBtnType Button);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Made at the first focus; it lives beside the control (a child of its parent) and goes
    // with it.
    QPointer<QFocusFrame> FFocusFrame;
    QToolButton* FUp = nullptr;
    QToolButton* FDown = nullptr;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
};
