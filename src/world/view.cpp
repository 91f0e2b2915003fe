// world/view.cpp - the scrolling map view: one tile, and the whole view redrawn every pass.
// Placeholder: replaced by the real routines of this file.
#include "world/view.h"
void drawTile(int, int, int) {}
void drawView() {}
void refreshView() {}
