// The layer and direction chosen by a drag, on made-up screen directions of the cube's axes.
#include "app/drag_turn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Screen directions (device pixels per unit, y downwards) much like the right viewport's: X
// towards the lower right, Y towards the lower left, Z straight up.
constexpr TScreenVector kX{40, 23}, kY{-40, 23}, kZ{0, -46};

TDragSticker Seen(int x, int y, int z, TTurnAxis face, int faceSign)
{
    return {{{x, y, z}, face, faceSign}, {kX, kY, kZ}};
}

TScreenVector Times(TScreenVector v, double k) { return {v.X * k, v.Y * k}; }

struct TDragCase {
    const char* What;
    TDragSticker Sticker;
    TScreenVector Drag;
    TDragTurn Expected;
};

// A positive turn about an axis w carries a point r along w x r: about Z it turns +X towards
// +Y. Each expectation below follows from that by hand.
TEST(DragTurn, TheNearerInFaceAxisPicksTheLayerAndTheDragItsDirection)
{
    const TDragCase cases[] = {
        // Top face (+Z) at the edge cubie (2, 0, 2): along X turns the middle layer about Y,
        // which carries the top towards +X (Y x Z = X); along Y the right layer about X, which
        // carries the top towards -Y (X x Z = -Y).
        {"top along +X", Seen(2, 0, 2, TTurnAxis::Z, 1), Times(kX, 0.5), {2, 1}},
        {"top along -X", Seen(2, 0, 2, TTurnAxis::Z, 1), Times(kX, -0.5), {2, -1}},
        {"top along +Y", Seen(2, 0, 2, TTurnAxis::Z, 1), Times(kY, 0.5), {4, -1}},
        {"top along -Y", Seen(2, 0, 2, TTurnAxis::Z, 1), Times(kY, -0.5), {4, 1}},
        // Green face (+X), top corner: along Y turns the top layer (Z x X = Y).
        {"green along +Y", Seen(2, 2, 2, TTurnAxis::X, 1), Times(kY, 0.3), {7, 1}},
        {"green along +Z", Seen(2, 2, 2, TTurnAxis::X, 1), Times(kZ, 0.3), {1, -1}},
        // Pink face (-X), bottom edge: along Z turns the back layer about Y (Y x -X = Z).
        {"pink along +Z", Seen(-2, -2, 0, TTurnAxis::X, -1), Times(kZ, 1), {3, 1}},
        {"pink along -Y", Seen(-2, -2, 0, TTurnAxis::X, -1), Times(kY, -1), {8, 1}},
        // A drag well off both axes goes with the nearer one.
        {"top, nearer to X", Seen(0, 0, 2, TTurnAxis::Z, 1), {30, 10}, {2, 1}},
        {"top, nearer to -Y", Seen(0, 0, 2, TTurnAxis::Z, 1), {30, -2}, {5, 1}},
        // Nearer in direction, not longer on the screen: Y is short here, yet the drag follows it.
        {"short axis", {{{2, 0, 2}, TTurnAxis::Z, 1}, {{200, 0}, {1, 1}, kZ}}, {10, 10}, {4, -1}},
    };
    for (const TDragCase& c : cases) EXPECT_EQ(DragTurn(c.Sticker, c.Drag), c.Expected) << c.What;
}

TEST(DragTurn, NothingTurnsWithoutADirectionOrALayer)
{
    const TDragTurn none{};
    EXPECT_EQ(DragTurn(Seen(2, 0, 2, TTurnAxis::Z, 1), {0, 0}), none) << "no drag";
    // Both in-face axes point at the viewer: the face is seen edge-on.
    EXPECT_EQ(DragTurn({{{2, 0, 2}, TTurnAxis::Z, 1}, {{0, 0}, {0, 0}, kZ}}, {10, 0}), none);
    // A place off the grid lies in no layer.
    EXPECT_EQ(DragTurn(Seen(2, 1, 2, TTurnAxis::Z, 1), Times(kX, 1)), none);
    EXPECT_EQ(DragTurn(Seen(2, 0, 4, TTurnAxis::X, 1), Times(kY, 1)), none);
}

TEST(DragTurn, AnAxisPointingAtTheViewerIsNeverChosen)
{
    // X shows no length: even a drag straight across it goes along Y.
    const TDragSticker sticker{{{0, 0, 2}, TTurnAxis::Z, 1}, {{0, 0}, {0, 10}, {10, 0}}};
    EXPECT_EQ(DragTurn(sticker, {10, 1}), (TDragTurn{5, -1}));
}

TEST(DragTurn, TheShortestDragIsAFewLogicalPixels)
{
    EXPECT_DOUBLE_EQ(MinDragDistance(1), 5);
    EXPECT_DOUBLE_EQ(MinDragDistance(2), 10);
    EXPECT_DOUBLE_EQ(MinDragDistance(1.5), 7.5);
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    for (double bad : {0.0, -1.0, kNaN, kInfinity})
        EXPECT_DOUBLE_EQ(MinDragDistance(bad), 5) << bad;
    EXPECT_TRUE(IsLongEnough({3, 4}, 1));
    EXPECT_FALSE(IsLongEnough({3, 3.9}, 1));
    EXPECT_FALSE(IsLongEnough({6, 0}, 2));
    EXPECT_TRUE(IsLongEnough({-6, -8}, 2));
}

}  // namespace
