/*
 * Checks that TMemo's Lines and SetLines round-trip text, including an empty line and a tab-led
 * line. A read-only memo ignores typed keys. With word wrap off, a long line scrolls sideways. Tab
 * moves the focus to the next memo instead of being typed.
 */
#include "platform/ui/memo.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Memo, LinesRoundTripAndAReadOnlyMemoTakesNoTypingButLetsTabMoveOn)
{
    QWidget form;
    auto* memo = new TMemo(&form);
    auto* next = new TMemo(&form);
    // Narrow enough that the GUID line is wider than the memo, which the scroll bar check relies
    // on.
    memo->resize(60, 60);
    EXPECT_TRUE(memo->Lines().isEmpty());
    const QStringList lines{"A description", "{5A3F0100-7C2B-4E1D-9A61-524742000001}", "", "\tCULLNONE"};
    memo->SetLines(lines);
    EXPECT_EQ(memo->Lines(), lines);

    memo->SetReadOnly(true);
    memo->SetWordWrap(false);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    memo->setFocus();
    ASSERT_TRUE(memo->hasFocus());
    // The memo has the focus, so these keys reach it and only the read-only setting keeps the
    // lines unchanged.
    QTest::keyClicks(memo, "xyz");
    EXPECT_EQ(memo->Lines(), lines);
    EXPECT_GT(memo->horizontalScrollBar()->maximum(), 0) << "a long line scrolls instead of wrapping";
    // Tab does not enter the text; it passes the focus to the sibling created next.
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
}

}  // namespace
