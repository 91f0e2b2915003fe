// world/view.h - the scrolling map view: one tile, and the whole view redrawn every pass.
#pragma once

void drawTile(int x, int y, int code);
void drawView();     // the whole view into the screen array, without waiting
void refreshView();  // drawView, then waitRetrace
