#include "platform/ui/page_control.h"

#include <QTabBar>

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
    tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 2px 6px; }"));
}

TTabSheet* TPageControl::Pages(int index) const { return qobject_cast<TTabSheet*>(widget(index)); }

TTabSheet* TPageControl::ActivePage() const { return qobject_cast<TTabSheet*>(currentWidget()); }
