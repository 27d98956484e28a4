// The dialog under a process locale with a decimal comma, as Qt sets it at start-up for
// LANG=de_DE.UTF-8: its fields and the INI file still show and take "0.50".
#include "setup_fixture.h"
#include "tests/support/comma_locale.h"

#include <QFile>

namespace {

class SetupFormUnderCommaLocale : public SetupFormTest {
protected:
    void SetUp() override
    {
        if (!Comma.Made()) GTEST_SKIP() << TCommaDecimalLocale::SkipMessage();
        SetupFormTest::SetUp();
    }

    TCommaDecimalLocale Comma;
};

TEST_F(SetupFormUnderCommaLocale, ViewportFieldsShowAndTakeAPoint)
{
    Left->IRMVport->SetBack(100);
    Left->IRMVport->SetFront(0.1f);
    Left->IRMVport->SetField(0.5f);
    Open();
    EXPECT_EQ(Form->edFront->Text(), "0.10");
    EXPECT_EQ(Form->edBack->Text(), "100.00");
    EXPECT_EQ(Form->edTop->Text(), "0.50");

    // Enter in one plane edit reads the untouched "0.50" of the others too.
    TypeAndEnter(Form->edLeft, "-0.25");
    EXPECT_TRUE(Boxes.Shown().empty());
    D3DVALUE l = 0, r = 0, b = 0, t = 0;
    Left->IRMVport->GetPlane(&l, &r, &b, &t);
    EXPECT_EQ(std::vector<float>({l, r, b, t}), std::vector<float>({-0.25f, 0.5f, -0.5f, 0.5f}));
    EXPECT_EQ(Form->edLeft->Text(), "-0.25");

    TypeAndEnter(Form->edFront, "1.5");
    EXPECT_EQ(Left->IRMVport->GetFront(), 1.5f);
    EXPECT_EQ(Form->edFront->Text(), "1.50");
}

TEST_F(SetupFormUnderCommaLocale, IniFileValuesHaveAPoint)
{
    Left->IRMVport->SetFront(0.1f);
    Left->IRMVport->SetField(0.5f);
    Left->IRMVport->SetPlane(-0.75f, 0.75f, -0.5f, 0.5f);
    Open();
    Form->btnSaveClick(Form->btnSave);
    QFile file(Form->IniFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("\nFront=0.100000001490116\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nField=0.5\nLeft=-0.75\nRight=0.75\nBottom=-0.5\nTop=0.5\n")) << text.toStdString();
}

}  // namespace
