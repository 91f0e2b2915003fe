// world/movement.cpp - the player's walk: steps, the smooth slide between cells and the walking animation.
#include "world/movement.h"

#include "core/gamestate.h"
#include "screen/screen.h"
#include "world/events.h"
#include "world/exits.h"
#include "world/hooks.h"
#include "world/mapgrid.h"
#include "world/wayfinding.h"

Walk PlayerWalk;

namespace {

constexpr int kSlide = 20;     // a step slides one tile
constexpr int kSlideStep = 2;  // pixels per pass: ten passes a step
constexpr int kFramePasses = 5;

struct DirectionRow {
    Direction direction;
    CellStep step;
    int sheetRow;
};
constexpr DirectionRow kDirections[] = {
    {Direction::none, {0, 0}, 0},  {Direction::up, {0, -1}, 2},   {Direction::down, {0, 1}, 0},
    {Direction::right, {1, 0}, 1}, {Direction::left, {-1, 0}, 3},
};

const DirectionRow& rowOf(Direction direction) {
    for (const DirectionRow& row : kDirections)
        if (row.direction == direction) return row;
    return kDirections[0];
}

// The keys that walk, in the order they are asked: the first key held wins.
struct WalkKey {
    int scan;
    Direction direction;
};
constexpr WalkKey kWalkKeys[] = {
    {kScanUp, Direction::up},
    {kScanDown, Direction::down},
    {kScanLeft, Direction::left},
    {kScanRight, Direction::right},
};

int towardZero(int slide) {
    if (slide > 0) slide -= kSlideStep;
    if (slide < 0) slide += kSlideStep;
    return slide;
}

}  // namespace

CellStep cellStep(Direction direction) { return rowOf(direction).step; }
int sheetRow(Direction direction) { return rowOf(direction).sheetRow; }

// One step attempt. The player's cell is eight columns and five rows into the view.
void step(Direction direction) {
    Walk& walk = PlayerWalk;
    const CellStep by = cellStep(direction);
    walk.direction = direction;
    const int targetColumn = GameState.playerColumn + 8 + by.dc;
    const int targetRow = GameState.playerRow + 5 + by.dr;
    const MapCell& target = MapGrid.at(targetColumn, targetRow);
    if (!target.walkable) {
        // Blocked, the margin included: bumping into code 0 is how a map is left.
        walk.stepTile = target.tile;
        walk.frontTile = target.tile;
        return;
    }
    walk.stepTile = target.tile;
    GameState.playerColumn += by.dc;
    GameState.playerRow += by.dr;
    walk.frontTile = MapGrid.at(targetColumn + by.dc, targetRow + by.dr).tile;
    // The slide starts against the move, so the first redraw still shows the old place.
    walk.slideX = -by.dc * kSlide;
    walk.slideY = -by.dr * kSlide;
    walk.stepTaken = 1;
}

void tryStep() {
    Walk& walk = PlayerWalk;
    if (walk.slideX != 0 || walk.slideY != 0) return;
    walk.stepTaken = 0;
    // At most one step a pass. Facing is set after the exits, which may have started a battle.
    // A walk to a chosen place holds the arrows as a player would.
    bool attempted = false;
    for (const WalkKey& key : kWalkKeys) {
        if (!heldForStep(key.scan)) continue;
        step(key.direction);
        checkExits();
        walk.facing = key.direction;
        attempted = true;
        break;
    }
    afterStep(attempted);
}

void animateStep() {
    Walk& walk = PlayerWalk;
    walk.slideX = towardZero(walk.slideX);
    walk.slideY = towardZero(walk.slideY);
    if (walk.slideX != 0 || walk.slideY != 0 || walk.stepTaken == 1) {
        // stepTaken carries the cycle through the pass between two steps of a continuous walk.
        if (walk.animDelay > 0) {
            --walk.animDelay;
        } else {
            walk.animFrame = (walk.animFrame + 1) % 4;
            walk.animDelay = kFramePasses;
        }
    } else {
        stopWalk();
    }
}

void stopWalk() {
    PlayerWalk.slideX = 0;
    PlayerWalk.slideY = 0;
    PlayerWalk.animFrame = 0;
    PlayerWalk.animDelay = 0;
}

void newGameWalk() {
    PlayerWalk.direction = Direction::left;
    PlayerWalk.stepTile = 3;
    pendingScript = " ";
    stopWalk();
}

void enterSavedBuilding() {
    PlayerWalk.direction = Direction::left;
    GameState.insideBuilding = 0;
    enterByDoor();
    // Entering puts the player two rows up, inside the door; the save holds the cell itself.
    if (GameState.insideBuilding == 1) GameState.playerRow += 2;
    stopWalk();
}

void resetWalk() { PlayerWalk = Walk{}; }
