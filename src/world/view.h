// world/view.h - the scrolling map view: one tile, and the whole view redrawn every pass.
#pragma once

void drawTile(int x, int y, int code);
void drawView();     // the whole view into the screen array, without waiting
void refreshView();  // drawView, then waitRetrace

// Where the view stands for the current map, position and slide: the camera in map pixels, the
// first cell shown, the screen offset of that cell, how many columns and rows are drawn (16 or 17,
// 10 or 11) and the player's screen position. drawView draws exactly this; the tool renders with it.
struct ViewLayout {
    int cameraX, cameraY;
    int firstColumn, firstRow;
    int offsetX, offsetY;
    int columnsDrawn, rowsDrawn;
    int playerX, playerY;
    bool centred;  // a map smaller than the screen, shown in the middle on black
};
ViewLayout viewLayout();
