// world/movement.cpp - the player's steps, the smooth slide between cells and the walking animation.
#include "world/movement.h"

#include "core/gamestate.h"
#include "screen/screen.h"
#include "world/events.h"
#include "world/exits.h"
#include "world/hooks.h"
#include "world/mapgrid.h"

int stepDirection = 0;
int stepTile = 0;
int frontTile = 0;
int facing = 0;
int slideX = 0;
int slideY = 0;
int stepTaken = 0;
int walkAnimFrame = 0;
int walkAnimDelay = 0;

namespace {

constexpr int kSlide = 20;     // a step slides one tile
constexpr int kSlideStep = 2;  // pixels per pass: ten passes a step
constexpr int kFramePasses = 5;

// One step attempt by (dc, dr). The player's cell is eight columns and five rows into the view.
void attemptStep(int direction, int dc, int dr) {
    stepDirection = direction;
    const int targetColumn = GameState.playerColumn + 8 + dc;
    const int targetRow = GameState.playerRow + 5 + dr;
    const MapCell& target = MapGrid.at(targetColumn, targetRow);
    if (!target.walkable) {
        // Blocked, the margin included: bumping into code 0 is how a map is left.
        stepTile = target.tile;
        frontTile = target.tile;
        return;
    }
    stepTile = target.tile;
    GameState.playerColumn += dc;
    GameState.playerRow += dr;
    frontTile = MapGrid.at(targetColumn + dc, targetRow + dr).tile;
    // The slide starts against the move, so the first redraw still shows the old place.
    slideX = -dc * kSlide;
    slideY = -dr * kSlide;
    stepTaken = 1;
}

int towardZero(int slide) {
    if (slide > 0) slide -= kSlideStep;
    if (slide < 0) slide += kSlideStep;
    return slide;
}

}  // namespace

void stepUp() { attemptStep(1, 0, -1); }
void stepDown() { attemptStep(2, 0, 1); }
void stepRight() { attemptStep(3, 1, 0); }
void stepLeft() { attemptStep(4, -1, 0); }

void tryStep() {
    if (slideX != 0 || slideY != 0) return;
    stepTaken = 0;
    const WorldHooks& hooks = worldHooks();
    // The first key held wins: at most one step a pass. Facing is set after the exits, which
    // may have started a battle.
    if (hooks.keyHeld(kScanUp)) {
        stepUp();
        checkExits();
        facing = 2;
    } else if (hooks.keyHeld(kScanDown)) {
        stepDown();
        checkExits();
        facing = 0;
    } else if (hooks.keyHeld(kScanLeft)) {
        stepLeft();
        checkExits();
        facing = 3;
    } else if (hooks.keyHeld(kScanRight)) {
        stepRight();
        checkExits();
        facing = 1;
    }
}

void animateStep() {
    slideX = towardZero(slideX);
    slideY = towardZero(slideY);
    if (slideX != 0 || slideY != 0 || stepTaken == 1) {
        // stepTaken carries the cycle through the pass between two steps of a continuous walk.
        if (walkAnimDelay > 0) {
            --walkAnimDelay;
        } else {
            walkAnimFrame = (walkAnimFrame + 1) % 4;
            walkAnimDelay = kFramePasses;
        }
    } else {
        walkAnimFrame = 0;
        walkAnimDelay = 0;
    }
}

void newGameWalk() {
    stepDirection = 4;
    stepTile = 3;
    pendingScript = " ";
    slideX = 0;
    slideY = 0;
    walkAnimFrame = 0;
    walkAnimDelay = 0;
}
