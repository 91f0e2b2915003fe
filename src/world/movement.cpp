// world/movement.cpp - the player's steps, the smooth slide between cells and the walking animation.
// Placeholder: replaced by the real routines of this file.
#include "world/movement.h"
int stepDirection, stepTile, frontTile, facing, slideX, slideY, stepTaken, walkAnimFrame, walkAnimDelay;
void tryStep() {}
void stepUp() {}
void stepDown() {}
void stepLeft() {}
void stepRight() {}
void animateStep() {}
