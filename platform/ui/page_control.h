#pragma once
// The class library's page control over Qt's tab widget: tab sheets in order, each a page with
// a caption on its tab, and the page in front. Ctrl+Tab and Ctrl+Shift+Tab bring the next and
// the previous page to the front from whichever of its controls has the focus.

#include <QTabWidget>

class TPageControl;

class TTabSheet : public QWidget {
    Q_OBJECT
public:
    // Appends the sheet to `pageControl` with `caption` on its tab.
    TTabSheet(TPageControl* pageControl, const QString& caption);
    QString Caption() const;
    void SetCaption(const QString& caption);

private:
    TPageControl* FPageControl;
};

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    int PageCount() const { return count(); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* sheet) { setCurrentWidget(sheet); }
    // Brings the next enabled page (step 1) or the previous one (step -1) to the front, round
    // the end.
    void SelectNextPage(int step);
};
