// The game's view on a screen of device pixel ratio 2, as the widget shows it: the cube is
// rendered at physical pixels, so its outline steps by single pixels (no 2 x 2 blocks). The grab
// is kept in /tmp/ztarn_hidpi_view.png for a look at it.
#include "../../app/game_form_fixture.h"
#include "../edge_steps.h"

#include "d3dvcs/vport.h"

#include <cstdlib>

namespace {

using HighDensityPicture = GameFormTest;

TEST_F(HighDensityPicture, TheCubesOutlineStepsBySinglePhysicalPixels)
{
    TD3dView& view = *Form->D3dView;
    view.Redraw();
    const QImage shot = view.grab().toImage();
    ASSERT_EQ(shot.size(), 2 * view.size());
    const char* path = "/tmp/ztarn_hidpi_view.png";
    EXPECT_TRUE(shot.save(path));
    RecordProperty("screenshot", path);

    const QRgb background = view.Color().rgb();
    const auto cube = [background](QRgb pixel) {
        return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background)) +
                   std::abs(qBlue(pixel) - qBlue(background)) >
               24;
    };
    for (const TVport* port : {Form->LeftPort, Form->RightPort}) {
        SCOPED_TRACE(port->objectName().toStdString());
        const QRect area = port->DeviceBounds().intersected(shot.rect()).adjusted(4, 4, -4, -4);
        const EdgeSteps outline =
            CountEdgeSteps(EdgeRows(shot, area.left(), area.right(), area.top(), area.bottom(), cube));
        EXPECT_GE(outline.Steps, 40);
        EXPECT_GT(outline.OddSpans, outline.Steps / 2);
    }
}

}  // namespace
