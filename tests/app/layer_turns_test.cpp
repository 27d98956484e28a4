// Quarter turns of the layers on the loaded cube scene.
#include "game_form_fixture.h"

#include "platform/ui/speed_button.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <tuple>

namespace {

using LayerTurns = GameFormTest;

// Four quarter turns in one direction make a full turn, so each of the nine turns must bring every
// cubie back to its starting place, facing and up.
TEST_F(LayerTurns, FourEqualTurnsRestoreEveryCubie)
{
    const TCubiePlaces start = CubiePlaces(*Form);
    for (int turn = 1; turn <= 9; ++turn) {
        SCOPED_TRACE(turn);
        for (int i = 0; i < 4; ++i) Form->PlayMove(turn);
        ExpectSamePlaces(start, CubiePlaces(*Form));
    }
}

TEST_F(LayerTurns, ATurnMovesItsLayerByAQuarterTurn)
{
    const TCubiePlaces start = CubiePlaces(*Form);
    Form->PlayMove(7);  // top layer about Z: z stays, (x, y) turns a quarter
    const TCubiePlaces turned = CubiePlaces(*Form);
    int moved = 0;
    for (const auto& [name, before] : start) {
        const D3DVECTOR after = turned.at(name).Position;
        EXPECT_NEAR(after.z, before.Position.z, 1e-4) << name;
        // Cubies below z = 1 lie outside the top layer at z = 2, so they must not move at all.
        if (before.Position.z < 1) {
            EXPECT_NEAR(after.x, before.Position.x, 1e-4) << name;
            EXPECT_NEAR(after.y, before.Position.y, 1e-4) << name;
            continue;
        }
        // A quarter turn: perpendicular to where it was, at the same distance from the axis.
        EXPECT_NEAR(after.x * before.Position.x + after.y * before.Position.y, 0, 1e-4) << name;
        EXPECT_NEAR(std::hypot(after.x, after.y), std::hypot(before.Position.x, before.Position.y), 1e-4) << name;
        // The layer's centre cubie sits on the axis (hypot 0) and is left out of the count. The
        // edge (2, 0, 2) gives hypot 2 and is counted, so the eight cubies around the centre are
        // what the count of eight below expects.
        if (std::hypot(before.Position.x, before.Position.y) > 1) ++moved;
    }
    EXPECT_EQ(moved, 8);
}

TEST_F(LayerTurns, ATurnUndoneWithTheOppositeDirectionRestoresEveryCubie)
{
    const TCubiePlaces start = CubiePlaces(*Form);
    for (int turn = 1; turn <= 9; ++turn) {
        SCOPED_TRACE(turn);
        Form->PlayMove(turn);
        // -1 makes the next PlayMove go the other way. The direction is set back to 1 at once so
        // the next turn of the loop starts forwards again.
        Form->TurnDirection = -1;
        Form->PlayMove(turn);
        Form->TurnDirection = 1;
        ExpectSamePlaces(start, CubiePlaces(*Form));
    }
}

TEST_F(LayerTurns, TheLayerTurnedLastStaysOnTheHandleFrame)
{
    // Face layers hold 9 cubies, middle layers 8 (the cube's centre is empty).
    const int layerSize[] = {0, 9, 8, 9, 9, 8, 9, 9, 8, 9};
    // After each turn the layer that turned stays a child of the handle frame and the rest stay on
    // the cube centre, so the two counts always add up to 26.
    for (int turn = 1; turn <= 9; ++turn) {
        Form->PlayMove(turn);
        EXPECT_EQ(ChildCount(Form->ICubeCenter), 26 - layerSize[turn]) << turn;
        EXPECT_EQ(ChildCount(Form->IHandleFrame), layerSize[turn]) << turn;
        EXPECT_FALSE(Form->Turning);
    }
}

TEST_F(LayerTurns, AfterAnySequenceEveryCubieStandsOnTheGrid)
{
    // A fixed seed gives the same 150 turns on every run, so any failure can be repeated.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> turns(1, 9);
    for (int i = 0; i < 150; ++i) {
        // Every seventh move (i = 3, 10, 17, ...) goes the other way, mixing both directions into
        // the sequence.
        Form->TurnDirection = (i % 7 == 3) ? -1 : 1;
        Form->PlayMove(turns(random));
    }
    Form->TurnDirection = 1;
    std::set<std::tuple<int, int, int>> taken;
    for (const auto& [name, place] : CubiePlaces(*Form)) {
        const float coordinates[] = {place.Position.x, place.Position.y, place.Position.z};
        int grid[3];
        for (int axis = 0; axis < 3; ++axis) {
            // Grid places are even numbers: halving, rounding and doubling maps 1.9998 to 2 and
            // -0.0003 to 0. The check below then catches any drift away from the grid.
            grid[axis] = static_cast<int>(std::lround(coordinates[axis] / 2)) * 2;
            EXPECT_NEAR(coordinates[axis], grid[axis], 1e-3) << name;
            EXPECT_LE(std::abs(grid[axis]), 2) << name;
        }
        taken.insert({grid[0], grid[1], grid[2]});
    }
    // Twenty-six different places with the centre left empty means no two cubies ended up in the
    // same spot.
    EXPECT_EQ(taken.size(), 26u);
    EXPECT_EQ(taken.count({0, 0, 0}), 0u);
}

TEST_F(LayerTurns, OnlyATurnByItsOwnButtonIsRecorded)
{
    StartPlay();
    // Neither this call nor the two sb3Click calls below come from button 3 itself, so none of
    // them is recorded.
    Form->PlayMove(3);                // replay or seeding: the form is the sender
    Form->sb3Click(Form->sb4);        // another button is not the turn's own
    Form->sb3Click(nullptr);
    EXPECT_TRUE(Form->Moves.empty());
    EXPECT_TRUE(Form->sbPause->Down());
    Click(3);                         // its own button
    EXPECT_EQ(Form->Moves, std::vector<std::intptr_t>{3});
    EXPECT_FALSE(Form->sbPause->Down());
}

TEST_F(LayerTurns, NumbersOutsideOneToNineAndTurnsDuringATurnDoNothing)
{
    const TCubiePlaces start = CubiePlaces(*Form);
    // The numbers include the extremes of intptr_t for ReplayMove. None of them may move a cubie.
    for (std::intptr_t turn : {0, -1, 10, 1000}) Form->PlayMove(turn);
    for (std::intptr_t move : {std::intptr_t{-10}, std::intptr_t{10}, INTPTR_MIN, INTPTR_MAX})
        Form->ReplayMove(move);
    Form->Turning = true;  // as inside the view's rendering of another turn
    StartPlay();
    Click(5);
    EXPECT_TRUE(Form->Moves.empty()) << "a dropped turn is not recorded";
    Form->Turning = false;
    ExpectSamePlaces(start, CubiePlaces(*Form));
}

}  // namespace
