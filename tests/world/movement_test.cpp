// tests/world/movement_test.cpp - steps, blocking, the slide and the walking animation.
#include "world/movement.h"
#include "core/gamestate.h"
#include "screen/screen.h"
#include "world/mapgrid.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

// An area number with no neighbours and no building, so a bump stays a bump.
constexpr int kLoneMap = 19;

class Movement : public WorldTest {
protected:
    // One main-loop pass without the redraw.
    void pass() {
        tryStep();
        animateStep();
    }
};

TEST_F(Movement, StepRightMovesAtOnceAndSlidesFromTheOldPlace) {
    loadAt(mapText(30, 50, 1, {{12, 5, -2}}), kLoneMap, 10, 5);
    heldKeys = {kScanRight};
    tryStep();
    EXPECT_EQ(cellColumn(), 11);
    EXPECT_EQ(cellRow(), 5);
    EXPECT_EQ(PlayerWalk.stepTile, 1);
    EXPECT_EQ(PlayerWalk.frontTile, -2);
    EXPECT_EQ(PlayerWalk.slideX, -20);
    EXPECT_EQ(PlayerWalk.slideY, 0);
    EXPECT_EQ(PlayerWalk.stepTaken, 1);
    EXPECT_EQ(PlayerWalk.direction, Direction::right);
    EXPECT_EQ(PlayerWalk.facing, Direction::right);
}

TEST_F(Movement, EachDirectionSetsItsSlideDirectionAndFacing) {
    struct Case {
        int key, dc, dr, slideX, slideY;
        Direction direction;  // stepped and faced
    };
    const Case cases[] = {
        {kScanUp, 0, -1, 0, 20, Direction::up},
        {kScanDown, 0, 1, 0, -20, Direction::down},
        {kScanLeft, -1, 0, 20, 0, Direction::left},
        {kScanRight, 1, 0, -20, 0, Direction::right},
    };
    for (const Case& c : cases) {
        loadAt(mapText(30, 50, 5), kLoneMap, 20, 15);
        PlayerWalk.slideX = PlayerWalk.slideY = 0;
        heldKeys = {c.key};
        tryStep();
        EXPECT_EQ(cellColumn(), 20 + c.dc) << c.key;
        EXPECT_EQ(cellRow(), 15 + c.dr) << c.key;
        EXPECT_EQ(PlayerWalk.slideX, c.slideX) << c.key;
        EXPECT_EQ(PlayerWalk.slideY, c.slideY) << c.key;
        EXPECT_EQ(PlayerWalk.direction, c.direction) << c.key;
        EXPECT_EQ(PlayerWalk.facing, c.direction) << c.key;
    }
}

TEST_F(Movement, UpWinsOverRightAndSlidingIgnoresTheKeys) {
    loadAt(mapText(30, 50, 1), kLoneMap, 20, 15);
    heldKeys = {kScanUp, kScanRight};
    tryStep();
    EXPECT_EQ(cellColumn(), 20);
    EXPECT_EQ(cellRow(), 14);
    EXPECT_EQ(PlayerWalk.facing, Direction::up);
    // The slide runs for the next passes: the held keys do nothing until it ends.
    animateStep();
    tryStep();
    EXPECT_EQ(cellRow(), 14);
    EXPECT_EQ(PlayerWalk.slideY, 18);
}

TEST_F(Movement, EveryBlockingKindStopsTheStep) {
    // Trees, water, signs, the map edge, bushes, walls, the counter, people, darkness, the dragon.
    for (int code : {-7, -2, -1, -4, 0, 4, 11, 20, 30, 72, 85, 90, 97, 99}) {
        loadAt(mapText(30, 50, 1, {{19, 15, code}}), kLoneMap, 20, 15);
        heldKeys = {kScanLeft};
        pass();
        EXPECT_EQ(cellColumn(), 20) << code;
        EXPECT_EQ(PlayerWalk.stepTile, code);
        EXPECT_EQ(PlayerWalk.frontTile, code);
        EXPECT_EQ(PlayerWalk.facing, Direction::left);
        EXPECT_EQ(PlayerWalk.stepTaken, 0);
        EXPECT_EQ(PlayerWalk.slideX, 0);
        EXPECT_EQ(PlayerWalk.animFrame, 0);
    }
}

TEST_F(Movement, TheMarginBlocksOnEverySide) {
    struct Case {
        int key, column, row;
    };
    for (const Case& c : {Case{kScanRight, 50, 10}, Case{kScanLeft, 1, 10}, Case{kScanUp, 20, 1},
                          Case{kScanDown, 20, 30}}) {
        loadAt(mapText(30, 50, 1), kLoneMap, c.column, c.row);
        heldKeys = {c.key};
        tryStep();
        EXPECT_EQ(cellColumn(), c.column);
        EXPECT_EQ(cellRow(), c.row);
        EXPECT_EQ(PlayerWalk.stepTile, 0);
        EXPECT_EQ(PlayerWalk.frontTile, 0);
    }
}

TEST_F(Movement, ContinuousWalkKeepsTheAnimationCycle) {
    loadAt(mapText(30, 50, 1), kLoneMap, 10, 10);
    heldKeys = {kScanRight};
    // The frame advances on the first pass of movement and then every sixth: 1, 2, 3, 0.
    const int frames[] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 0, 0};
    for (int p = 0; p < 20; ++p) {
        pass();
        EXPECT_EQ(PlayerWalk.animFrame, frames[p]) << "pass " << p + 1;
        if (p == 9) {
            EXPECT_EQ(PlayerWalk.slideX, 0);
            EXPECT_EQ(cellColumn(), 11);
        }
        if (p == 10) {
            EXPECT_EQ(cellColumn(), 12);  // the second step starts on pass 11
        }
    }
    // Letting go: the pass after the slide ends shows the standing pose.
    heldKeys.clear();
    pass();
    EXPECT_EQ(PlayerWalk.animFrame, 0);
    EXPECT_EQ(PlayerWalk.animDelay, 0);
}

TEST_F(Movement, StepOntoADoorLooksAtTheCellBeyond) {
    loadAt(mapText(30, 50, 1, {{20, 15, 3}, {20, 14, 11}}), kLoneMap, 20, 16);
    heldKeys = {kScanUp};
    step(Direction::up);
    EXPECT_EQ(PlayerWalk.stepTile, 3);
    EXPECT_EQ(PlayerWalk.frontTile, 11);
    EXPECT_EQ(PlayerWalk.stepTaken, 1);
}

}  // namespace
