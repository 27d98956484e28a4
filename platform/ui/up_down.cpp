/*
 * Implements the up-down control: two arrow tool buttons stacked to fill the widget, and a
 * position clamped to a range. Both a button click and an Up or Down key go through Press, which
 * moves the position by one and emits Click only when the clamp lets it move. The focus frame is
 * created lazily on first focus and attached or detached as focus comes and goes.
 */
#include "platform/ui/up_down.h"

#include <QFocusFrame>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

namespace {

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Auto-repeat re-fires clicked while the button is held, so each repeat is a Press of its own.
    button->setAutoRepeat(true);
    // The arrows never take the focus, so it stays on the control and the Up and Down keys keep
    // reaching keyPressEvent.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(name);
    return button;
}

}  // namespace

TUpDown::TUpDown(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    FUp = MakeArrow(this, Qt::UpArrow, QStringLiteral("Up"));
    FDown = MakeArrow(this, Qt::DownArrow, QStringLiteral("Down"));
    connect(FUp, &QToolButton::clicked, this, [this] { Press(TUDBtnType::btNext); });
    connect(FDown, &QToolButton::clicked, this, [this] { Press(TUDBtnType::btPrev); });
    resize(17, 25);
}

// The frame is placed beside the control rather than owned by it, so it is deleted here; the
// QPointer reads null if the frame's parent has already destroyed it.
TUpDown::~TUpDown() { delete FFocusFrame; }

void TUpDown::SetRange(int min, int max)
{
    // Swapped bounds are accepted: SetRange(10, 0) gives min 0 and max 10, and the current
    // position is clamped into the new range.
    FMin = std::min(min, max);
    FMax = std::max(min, max);
    SetPosition(FPosition);
}

void TUpDown::SetPosition(int position) { FPosition = std::clamp(position, FMin, FMax); }

void TUpDown::Press(TUDBtnType button)
{
    // There is no wrap-around: at max 100, btNext computes 101, which clamps back to 100, so
    // nothing changes and no Click is sent.
    const int moved = std::clamp(FPosition + (button == TUDBtnType::btNext ? 1 : -1), FMin, FMax);
    if (moved == FPosition) return;
    FPosition = moved;
    emit Click(this, button);
}

void TUpDown::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up) Press(TUDBtnType::btNext);
    else if (event->key() == Qt::Key_Down) Press(TUDBtnType::btPrev);
    else QWidget::keyPressEvent(event);
}

void TUpDown::resizeEvent(QResizeEvent* event)
{
    // An odd height gives the lower arrow the spare pixel: for a height of 25, Up gets 12 pixels
    // and Down gets 13.
    const int half = height() / 2;
    FUp->setGeometry(0, 0, width(), half);
    FDown->setGeometry(0, half, width(), height() - half);
    QWidget::resizeEvent(event);
}

void TUpDown::focusInEvent(QFocusEvent* event)
{
    if (!FFocusFrame) FFocusFrame = new QFocusFrame(this);
    FFocusFrame->setWidget(this);
    QWidget::focusInEvent(event);
}

void TUpDown::focusOutEvent(QFocusEvent* event)
{
    if (FFocusFrame) FFocusFrame->setWidget(nullptr);
    QWidget::focusOutEvent(event);
}
