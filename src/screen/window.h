// screen/window.h - the game's window frame and the wait for any key.
#pragma once

void drawFrame(int x1, int y1, int x2, int y2);
void waitKey();  // pumps the music while it waits; the key is consumed
