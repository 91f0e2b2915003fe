// world/movement.h - the player's steps, the smooth slide between cells and the walking animation.
#pragma once

extern int stepDirection;  // 1 up, 2 down, 3 right, 4 left
extern int stepTile;
extern int frontTile;
extern int facing;  // 0 down, 1 right, 2 up, 3 left
extern int slideX, slideY;
extern int stepTaken;
extern int walkAnimFrame;
extern int walkAnimDelay;

void tryStep();
void stepUp();
void stepDown();
void stepLeft();
void stepRight();
void animateStep();
// A new game's walk, set beside the new-game values: facing left, on code 3, nothing sliding,
// no script waiting.
void newGameWalk();
