// The game form's button pictures on a screen of device pixel ratio 2: drawn at that ratio, at
// the logical size the layout expects, with edges that step by one physical pixel.
#include "../../app/game_form_fixture.h"
#include "../edge_steps.h"

#include "app/glyphs.h"
#include "platform/ui/speed_button.h"

namespace {

using ButtonPictures = GameFormTest;

TEST_F(ButtonPictures, AreDrawnAtTheScreensRatioAsSharpAsText)
{
    struct Case {
        TSpeedButton* Button;
        int Size;
    };
    const Case cases[] = {{Form->sbHome, kGlyphSize},     {Form->sbBackward, kGlyphSize},
                          {Form->sbFarward, kGlyphSize},  {Form->sbEnd, kGlyphSize},
                          {Form->sbSetup, kGlyphSize},    {Form->sbPause, kGlyphSize},
                          {Form->sb1, kTurnGlyphSize},    {Form->sb5, kTurnGlyphSize},
                          {Form->sb9, kTurnGlyphSize}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button->objectName().toStdString());
        for (const QPixmap& glyph : {c.Button->Glyph(), c.Button->DisabledGlyph()}) {
            EXPECT_EQ(glyph.devicePixelRatio(), 2.0);
            EXPECT_EQ(glyph.size(), QSize(2 * c.Size, 2 * c.Size));
            EXPECT_EQ(glyph.deviceIndependentSize(), QSizeF(c.Size, c.Size));
        }
    }

    // The slanted edges of the arrows and of the cube step by one physical pixel.
    const auto ink = [](QRgb pixel) { return qAlpha(pixel) > 0; };
    const QImage back = Form->sbBackward->Glyph().toImage();
    const EdgeSteps arrow = CountEdgeSteps(EdgeRows(back, 10, 24, 0, 31, ink));
    EXPECT_GE(arrow.Steps, 10);
    EXPECT_EQ(arrow.OddSpans, 2 * arrow.Steps - 1);  // every step and every run one pixel
    const QImage blownUp = BackGlyph(1.0).toImage().scaled(back.size());
    EXPECT_EQ(CountEdgeSteps(EdgeRows(blownUp, 10, 24, 0, 31, ink)).OddSpans, 0);
    const QImage cube = Form->sb7->Glyph().toImage();
    const EdgeSteps top = CountEdgeSteps(EdgeRows(cube, 5, 40, 0, 45, ink));
    EXPECT_GE(top.Steps, 8);
    EXPECT_GT(top.OddSpans, 0);
}

}  // namespace
