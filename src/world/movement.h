// world/movement.h - the player's walk: steps, the smooth slide between cells and the walking animation.
#pragma once

// The four ways the player steps and faces; none before the first step.
enum class Direction { none, up, down, right, left };
// The cell a step in a direction goes to, by column and row; no move for none.
struct CellStep {
    int dc, dr;
};
CellStep cellStep(Direction direction);
// The row of the player sheet that shows the player facing a direction (down, right, up, left).
int sheetRow(Direction direction);

// The player's walk between cells, which the world alone writes.
struct Walk {
    Direction direction = Direction::none;  // of the last step tried: an edge leads on that way
    Direction facing = Direction::down;     // as the player is drawn; set once the step's exits ran
    int stepTile = 0;                       // the code the last step entered or bumped into
    int frontTile = 0;                      // the code the player faces
    int slideX = 0, slideY = 0;             // pixels still to slide into the cell
    int stepTaken = 0;                      // 1 when the last pass's step moved the player
    int animFrame = 0, animDelay = 0;       // the walking picture (0..3) and passes until the next
};
extern Walk PlayerWalk;

void tryStep();
void step(Direction direction);
void animateStep();
// The player at rest on the cell: nothing sliding, the standing picture (after a battle, or once a
// saved game is loaded).
void stopWalk();
// A new game's walk, set beside the new-game values: last stepped left, on code 3, nothing
// sliding, no script waiting.
void newGameWalk();
// A loaded game's way back into the building it was saved in (saves are made inside only): in as
// through the area's door, on the saved cell. A game saved in an area without interior, or whose
// interior cannot be loaded, stays outdoors where the loader left it.
void enterSavedBuilding();
// Everything of the walk as before any game (tests start from it).
void resetWalk();
