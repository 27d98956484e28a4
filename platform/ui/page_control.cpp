#include "platform/ui/page_control.h"

#include <QProxyStyle>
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
}

TTabSheet* TPageControl::Pages(int index) const { return qobject_cast<TTabSheet*>(widget(index)); }

TTabSheet* TPageControl::ActivePage() const { return qobject_cast<TTabSheet*>(currentWidget()); }
