#include "platform/ui/page_control.h"

#include <QKeySequence>
#include <QProxyStyle>
#include <QShortcut>
#include <QTabBar>

namespace {

// The widget style with half its usual room beside a tab's caption.
class TNarrowTabStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? value / 2 : value;
    }
};

}  // namespace

TTabSheet::TTabSheet(TPageControl* pageControl, const QString& caption)
    : QWidget(pageControl), FPageControl(pageControl)
{
    pageControl->addTab(this, caption);
}

QString TTabSheet::Caption() const { return FPageControl->tabText(FPageControl->indexOf(this)); }

void TTabSheet::SetCaption(const QString& caption)
{
    FPageControl->setTabText(FPageControl->indexOf(this), caption);
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent)
{
    // Tabs as narrow as their captions allow, so that a dialog's pages fit side by side.
    auto* style = new TNarrowTabStyle;
    style->setParent(tabBar());
    tabBar()->setStyle(style);
    // As shortcuts the page keys come before the focused control's own key handling, which
    // (in a list box or a combo box) would keep them from the tab widget.
    const struct {
        QKeyCombination Keys;
        int Step;
    } pageKeys[] = {{Qt::CTRL | Qt::Key_Tab, 1}, {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1}};
    for (const auto& key : pageKeys) {
        auto* shortcut = new QShortcut(QKeySequence(key.Keys), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = key.Step] { SelectNextPage(step); });
    }
}

void TPageControl::SelectNextPage(int step)
{
    const int pages = count();
    for (int page = currentIndex(), pass = 0; pass < pages; ++pass) {
        page = (page + step + pages) % pages;
        if (isTabEnabled(page)) {
            setCurrentIndex(page);
            return;
        }
    }
}

TTabSheet* TPageControl::Pages(int index) const { return qobject_cast<TTabSheet*>(widget(index)); }

TTabSheet* TPageControl::ActivePage() const { return qobject_cast<TTabSheet*>(currentWidget()); }
