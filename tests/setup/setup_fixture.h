#pragma once
// The options dialog over a view as the game builds it (two viewport controls "LefPort" and
// "RighPort" on a device for the default driver, scripted message boxes), with the INI file in
// a temporary folder.

#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/page_control.h"
#include "setup/setup_form.h"
#include "tests/d3dvcs/view_fixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

class SetupFormTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        Form = std::make_unique<TSetupForm>(nullptr);
        Form->View = View.get();
        Form->SetIniFileName(Dir.filePath(QStringLiteral("ztarn.ini")));
    }

    void TearDown() override
    {
        Form.reset();
        ViewFixture::TearDown();
    }

    // Shows the dialog as the game does and lets it become active.
    void Open()
    {
        Form->show();
        Form->FormActivate(Form.get());
    }

    IDirect3DRMDevice* Device() const { return View->IRMDevice; }

    // The user chooses the item `text` of `combo`.
    static void Choose(TComboBox* combo, const QString& text)
    {
        const int index = combo->IndexOf(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->SetItemIndex(index);
        emit combo->activated(index);
    }

    // The user types `text` into `edit` over what it holds and presses Enter.
    static void TypeAndEnter(TEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static QString Selected(TComboBox* combo) { return combo->currentText(); }

    QTemporaryDir Dir;
    std::unique_ptr<TSetupForm> Form;
};
