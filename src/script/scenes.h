// script/scenes.h - scenes built on scripts: quest rewards, the scalp buyer, the intro, help and credits.
#pragma once

void itemRewards();
void killerScene();
void playIntro();
void helpAndCredits();
