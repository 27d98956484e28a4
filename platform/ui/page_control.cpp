#include "platform/ui/page_control.h"

#include <QEvent>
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

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {}

bool TPageControl::event(QEvent* e)
{
    // Tabs as narrow as their captions allow, so that a dialog's pages fit side by side. The
    // sheet is applied when the control is first shown, before its tabs are laid out for it, so
    // that a dialog made at start-up but not yet opened does not pay for style sheets.
    if (e->type() == QEvent::Show && tabBar()->styleSheet().isEmpty())
        tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 2px 6px; }"));
    return QTabWidget::event(e);
}

TTabSheet* TPageControl::Pages(int index) const { return qobject_cast<TTabSheet*>(widget(index)); }

TTabSheet* TPageControl::ActivePage() const { return qobject_cast<TTabSheet*>(currentWidget()); }
