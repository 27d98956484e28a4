/*
 * Implements the status bar. Panels are kept in FPanels in order and laid out left to right with a
 * 2-pixel gap, the last one stretching to the right edge. In simple mode one text fills the bar
 * instead. A text change repaints the bar but tells the accessibility interface only about what is
 * shown. Switching mode reports a reorder, because the children exposed change.
 */
#include "platform/ui/status_bar.h"

#include "platform/ui/align.h"
#include "platform/ui/status_bar_accessible.h"

#include <QAccessible>
#include <QPainter>

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent)
{
    InstallStatusBarAccessibility();
    // Keeps the current width and makes the bar 19 pixels high.
    resize(width(), 19);
    if (parent) SetAlign(this, TAlign::alBottom);
}

int TStatusBar::AddPanel(TBevelCut bevel, int width, const QString& text)
{
    FPanels.push_back({bevel, width, text});
    update();
    // The index of the panel just added.
    return PanelCount() - 1;
}

TStatusPanel TStatusBar::Panel(int index) const
{
    // An index out of range yields a default TStatusPanel.
    if (index < 0 || index >= PanelCount()) return {};
    return FPanels[static_cast<std::size_t>(index)];
}

void TStatusBar::SetPanelText(int index, const QString& text)
{
    if (index < 0 || index >= PanelCount()) return;
    auto& panel = FPanels[static_cast<std::size_t>(index)];
    // Text that has not changed causes no repaint and no accessibility event.
    if (panel.Text == text) return;
    panel.Text = text;
    update();
    // In simple mode the panels are not shown, so changes to their names go unreported; the
    // event's child is the panel's index.
    if (!FSimplePanel) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }
}

void TStatusBar::SetSimplePanel(bool simple)
{
    if (FSimplePanel == simple) return;
    FSimplePanel = simple;
    update();
    QAccessibleEvent event(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void TStatusBar::SetSimpleText(const QString& text)
{
    if (FSimpleText == text) return;
    FSimpleText = text;
    update();
    if (FSimplePanel) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

std::vector<QString> TStatusBar::VisibleTexts() const
{
    if (FSimplePanel) return {FSimpleText};
    std::vector<QString> texts;
    for (const auto& panel : FPanels) texts.push_back(panel.Text);
    return texts;
}

QRect TStatusBar::PanelRect(int index) const
{
    // In simple mode index 0 is the whole bar, and every other index is empty.
    if (FSimplePanel) return index == 0 ? rect() : QRect();
    if (index < 0 || index >= PanelCount()) return {};
    int left = 0;
    // Each earlier panel adds its width plus a 2-pixel gap: widths 50 and 80 put panel 2 at left
    // 134.
    for (int i = 0; i < index; ++i) left += FPanels[static_cast<std::size_t>(i)].Width + 2;
    // The last panel takes the rest of the width, never less than 0; the rectangle starts 2 pixels
    // down from the top.
    const int w = index == PanelCount() - 1 ? std::max(0, width() - left)
                                              : FPanels[static_cast<std::size_t>(index)].Width;
    return {left, 2, w, std::max(0, height() - 2)};
}

QRect TStatusBar::PanelTextRect(int index) const
{
    if (FSimplePanel) return index == 0 ? rect().adjusted(3, 2, -3, 0) : QRect();
    // Text is inset past the bevel's pixel, with 2 more on the left and 1 more on the right; a
    // panel without a bevel has no bevel inset.
    const int bevel = Panel(index).Bevel == TBevelCut::bvNone ? 0 : 1;
    return PanelRect(index).adjusted(bevel + 2, bevel, -bevel - 1, -bevel);
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    constexpr int kTextFlags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine;
    painter.setPen(palette().color(QPalette::WindowText));
    if (FSimplePanel) {
        painter.drawText(PanelTextRect(0), kTextFlags, FSimpleText);
        return;
    }
    for (int i = 0; i < PanelCount(); ++i) {
        const auto& panel = FPanels[static_cast<std::size_t>(i)];
        DrawBevel(painter, PanelRect(i), panel.Bevel, palette());
        // Set again on each pass so that every text is drawn in the window text colour, whatever
        // pen DrawBevel left.
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(PanelTextRect(i), kTextFlags, panel.Text);
    }
}
