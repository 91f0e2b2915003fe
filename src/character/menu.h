// character/menu.h - the game menu with its status panel, and the quit question.
#pragma once

// The game menu until escape (false) or a yes to the quit question (true: the title comes next).
bool gameMenu();
// The quit question; true when the player said yes.
bool confirmQuit();
void drawStatusPanel();
// The hit-point bar's length p: hitPoints / maxHitPoints x 100, rounded half to even, and held
// within kBarLimit either way (a bar far longer than the screen looks the same).
constexpr int kBarLimit = 10000;
int hitPointPercent(int hitPoints, int maxHitPoints);
