// character/menu.h - the game menu with its status panel, and the quit question.
#pragma once

void gameMenu();
// The quit question; true when the player said yes (and the title screen has run since).
bool confirmQuit();
void drawStatusPanel();
// The hit-point bar's length p: hitPoints / maxHitPoints x 100, rounded half to even.
int hitPointPercent(int hitPoints, int maxHitPoints);
