// The game form moved to a denser screen (ratio 3 beside the primary's 2): the viewports take
// their controls' bounds in the new physical pixels, the view's picture and the button pictures
// are made again at the new ratio.
#include "../../app/game_form_fixture.h"

#include "d3dvcs/vport.h"
#include "platform/rm/interface/viewport.h"
#include "platform/ui/speed_button.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

using ScreenChange = GameFormTest;

TEST_F(ScreenChange, ViewportsAndPicturesFollowTheNewScreensRatio)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    Form->show();
    Form->windowHandle()->setScreen(screens[0]);
    QCoreApplication::processEvents();
    ASSERT_EQ(Form->devicePixelRatioF(), 2.0);

    Form->windowHandle()->setScreen(screens[1]);
    QCoreApplication::processEvents();
    ASSERT_EQ(Form->devicePixelRatioF(), 3.0);

    for (const TVport* port : {Form->LeftPort, Form->RightPort}) {
        SCOPED_TRACE(port->objectName().toStdString());
        ASSERT_NE(port->IRMVport, nullptr);
        const QRect logical = port->geometry();
        EXPECT_EQ(QRect(port->IRMVport->GetX(), port->IRMVport->GetY(), static_cast<int>(port->IRMVport->GetWidth()),
                        static_cast<int>(port->IRMVport->GetHeight())),
                  QRect(3 * logical.x(), 3 * logical.y(), 3 * logical.width(), 3 * logical.height()));
    }
    EXPECT_EQ(Form->D3dView->grab().toImage().size(), 3 * Form->D3dView->size());
    EXPECT_EQ(Form->D3dView->Picture().size(), 3 * Form->D3dView->size());
    for (const TSpeedButton* button : {Form->sbHome, Form->sbPause, Form->sb5}) {
        EXPECT_EQ(button->Glyph().devicePixelRatio(), 3.0) << button->objectName().toStdString();
        EXPECT_EQ(button->DisabledGlyph().devicePixelRatio(), 3.0) << button->objectName().toStdString();
    }
}

}  // namespace
