// shell/title.h - the title screen with its menu, and the name entry of a new game.
#pragma once

void titleScreen();
void nameEntry();
