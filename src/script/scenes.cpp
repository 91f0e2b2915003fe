// script/scenes.cpp - scenes built on scripts: quest rewards, the scalp buyer, the intro, help and credits.
// Placeholder: replaced by the real routines of this file.
#include "script/scenes.h"
void itemRewards() {}
void killerScene() {}
void playIntro() {}
void helpAndCredits() {}
