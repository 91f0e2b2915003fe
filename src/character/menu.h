// character/menu.h - the game menu with its status panel, and the quit question.
#pragma once

void gameMenu();
void confirmQuit();
void drawStatusPanel();
