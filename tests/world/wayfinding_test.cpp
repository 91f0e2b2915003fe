// tests/world/wayfinding_test.cpp - finding the way by ear on small maps: where am I, look around, the
// cell ahead, and a walk that steps and draws random numbers exactly as held arrows do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gamestate.h"
#include "core/random.h"
#include "platform/platform.h"
#include "world/mapgrid.h"
#include "world/movement.h"
#include "world/wayfinding.h"
#include "world_fixture.h"

namespace {

using worldtest::CellCode;
using worldtest::mapText;

class WayFinding : public worldtest::WorldTest {
protected:
    void TearDown() override {
        stopWalkTo();
        WorldTest::TearDown();
    }
};

// Looks around and chooses the first thing of these words.
void choose(const std::string& words) {
    sayLookAround();
    const std::vector<Sight> sights = lookAround();
    for (size_t i = 0; i < sights.size(); ++i)
        if (sights[i].words == words) chooseSight(int(i) + 1);
}

std::vector<std::string> sightLines() {
    std::vector<std::string> lines;
    const std::vector<Sight> sights = lookAround();
    for (size_t i = 0; i < sights.size(); ++i) lines.push_back(sightWords(sights[i], int(i) + 1));
    return lines;
}

// A room of floor inside a wall: the counter of the potion shop, a person, the way out below. A
// person outside the view is not named; a person beyond the wall the walk cannot reach is not either.
TEST_F(WayFinding, WhereAmILookAroundAndTheCellAhead) {
    std::vector<CellCode> cells;
    for (int column = 1; column <= 30; ++column)
        for (int row = 1; row <= 12; ++row) {
            const bool wall = row == 1 || row == 12 || column == 1 || column == 20;
            cells.push_back({column, row, wall ? 10 : 3});
        }
    cells.push_back({10, 12, 15});  // the way out
    cells.push_back({6, 3, 30});    // the counter, two cells of it
    cells.push_back({7, 3, 30});
    cells.push_back({14, 8, 72});  // a person
    cells.push_back({25, 6, 73});  // a person beyond the wall
    cells.push_back({19, 2, 72});  // a person out of view
    GameState.insideBuilding = 1;
    loadAt(mapText(12, 30, 3, cells), 1, 10, 6);
    PlayerWalk.facing = Direction::down;
    EXPECT_EQ(whereWords(),
              "Marrowby, the warrior's house and the herbalist's shop, column 10, row 6, facing "
              "south");
    EXPECT_EQ(sightLines(), (std::vector<std::string>{
                                "1: the herbalist's counter 3 steps north, 3 west",
                                "2: the way out 6 steps south",
                                "3: a person 2 steps south, 4 east",
                            }));
    EXPECT_EQ(aheadWords(), "Open ground");
    PlayerWalk.facing = Direction::left;
    GameState.playerColumn = 2 - 8;  // beside the west wall
    EXPECT_EQ(aheadWords(), "A wall");
}

// Walking to a person on encounter grass in the wilds: every pass the walk attempts the step the
// held arrow would, so the same rolls are drawn, the same battle starts at the same step, and the
// walk stops there.
std::vector<double>& rolls() {
    static std::vector<double> list;
    return list;
}
size_t& taken() {
    static size_t n = 0;
    return n;
}
double nextRoll() {
    return taken() < rolls().size() ? rolls()[taken()++] : 0.37 + 0.01 * double(taken()++ % 7);
}

struct Trace {
    std::vector<std::string> steps;
    size_t rollsDrawn;
    std::vector<std::string> actions;
};

TEST_F(WayFinding, AWalkDrawsTheRollsHeldArrowsDrawAndStopsAtABattle) {
    auto play = [&](bool walk) {
        worldtest::actions.clear();
        worldtest::heldKeys.clear();
        loadAt(mapText(20, 20, 2, {{12, 5, 72}}), 12, 5, 5);
        resetWalk();
        PlayerWalk.stepTile = 1;
        // Two unequal rolls a step, then an equal pair on the fourth: a battle.
        rolls() = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.25, 0.25};
        taken() = 0;
        overrideRandomSource(nextRoll);
        if (walk) {
            choose("a person");
            walkToChosen();
        } else {
            worldtest::heldKeys.insert(platform::kScanRight);
        }
        Trace trace;
        for (int pass = 0; pass < 80 && (walk ? walkingTo() : worldtest::actions.empty()); ++pass) {
            tryStep();
            animateStep();
            trace.steps.push_back(std::to_string(GameState.playerColumn) + "," +
                                  std::to_string(PlayerWalk.slideX));
        }
        trace.rollsDrawn = taken();
        trace.actions = worldtest::actions;
        return trace;
    };
    const Trace held = play(false);
    const Trace walked = play(true);
    EXPECT_EQ(held.actions, std::vector<std::string>{"battle"});
    EXPECT_EQ(walked.actions, held.actions);
    EXPECT_EQ(walked.rollsDrawn, 8u);
    EXPECT_EQ(walked.rollsDrawn, held.rollsDrawn);
    EXPECT_EQ(walked.steps, held.steps);
    EXPECT_FALSE(walkingTo());
}

// A walk along a bend: to a person round a wall, arriving facing it.
TEST_F(WayFinding, AWalkGoesRoundWhatIsInTheWayAndArrivesFacingThePerson) {
    std::vector<CellCode> cells;
    for (int row = 2; row <= 8; ++row) cells.push_back({8, row, 10});  // a wall between
    cells.push_back({12, 5, 72});
    loadAt(mapText(10, 20, 1, cells), 2, 5, 5);
    PlayerWalk.stepTile = 1;
    choose("a person");
    walkToChosen();
    for (int pass = 0; pass < 400 && walkingTo(); ++pass) {
        tryStep();
        animateStep();
    }
    EXPECT_FALSE(walkingTo());
    EXPECT_EQ(worldtest::WorldTest::cellColumn(), 11);
    EXPECT_EQ(worldtest::WorldTest::cellRow(), 5);
    EXPECT_EQ(PlayerWalk.facing, Direction::right);  // at the person
    EXPECT_EQ(PlayerWalk.frontTile, 72);
}

}  // namespace
