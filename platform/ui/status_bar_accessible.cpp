// Accessibility of TStatusBar: the bar is a status-bar object whose children are the texts it
// shows (the panels, or the simple text).

#include "platform/ui/status_bar.h"
#include "platform/ui/status_bar_accessible.h"
#include "platform/ui/accessible_factory.h"

#include <QAccessibleWidget>

#include <map>

namespace {

class TStatusBarAccessible;

// One shown text of a status bar; read from the bar each time it is asked.
class TStatusTextAccessible : public QAccessibleInterface {
public:
    // The bar is held by QPointer, so a text interface that outlives its bar turns invalid and
    // answers empty, not dangling.
    TStatusTextAccessible(TStatusBar* bar, int index) : FBar(bar), FIndex(index) {}

    bool isValid() const override { return !FBar.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return nullptr; }
    // The parent is the bar's own interface, looked up through Qt rather than stored, so it is the
    // one instance Qt keeps for that widget.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FBar.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        // Only the name and the value carry the shown text; every other text kind reads empty.
        if (!FBar || (t != QAccessible::Name && t != QAccessible::Value)) return {};
        const auto texts = FBar->VisibleTexts();
        // The index is checked on each read because the bar can lose panels or switch to simple
        // mode after this interface was made: index 2 of a bar now in simple mode reads as empty.
        return FIndex < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(FIndex)] : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!FBar) return {};
        const QRect r = FBar->PanelRect(FIndex);
        // PanelRect is in the bar's coordinates; the accessibility interface expects screen
        // coordinates, so the top-left corner is mapped and the size kept.
        return QRect(FBar->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        // The text counts as hidden whenever its bar is gone or hidden.
        s.invisible = !FBar || !FBar->isVisible();
        return s;
    }

private:
    QPointer<TStatusBar> FBar;
    int FIndex;
};

class TStatusBarAccessible : public QAccessibleWidget {
public:
    explicit TStatusBarAccessible(TStatusBar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}
    ~TStatusBarAccessible() override
    {
        // Each text interface was handed to Qt's registry in child(), so it is deleted through the
        // registry by its id, which also unregisters it.
        for (const auto& [index, id] : FChildren) QAccessible::deleteAccessibleInterface(id);
    }

    TStatusBar* Bar() const { return static_cast<TStatusBar*>(widget()); }

    // The children follow VisibleTexts on every call, so switching modes or adding panels changes
    // the count without any notification here.
    int childCount() const override { return static_cast<int>(Bar()->VisibleTexts().size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) return nullptr;
        // One interface per index is made on first request and reused, so repeated queries return
        // the same object; FChildren is mutable because child() is const.
        auto found = FChildren.find(index);
        if (found == FChildren.end())
            found = FChildren.emplace(index, QAccessible::registerAccessibleInterface(
                                                 new TStatusTextAccessible(Bar(), index))).first;
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (const auto& [index, id] : FChildren)
            if (QAccessible::accessibleInterface(id) == child) return index < childCount() ? index : -1;
        return -1;
    }
    QString text(QAccessible::Text t) const override
    {
        // In simple mode the bar's name is its simple text; otherwise the widget's usual name is
        // used.
        if (t == QAccessible::Name && Bar()->SimplePanel()) return Bar()->SimpleText();
        return QAccessibleWidget::text(t);
    }

private:
    mutable std::map<int, QAccessible::Id> FChildren;
};

}  // namespace

// Makes Qt build a TStatusBarAccessible for each TStatusBar it is asked about, through the shared
// factory installer.
void InstallStatusBarAccessibility()
{
    InstallAccessibleFactory<TStatusBar, TStatusBarAccessible>();
}
