// battle/defeat.cpp - the screen that ends a lost game.
// Placeholder: replaced by the real routines of this file.
#include "battle/defeat.h"
void showDefeat() {}
