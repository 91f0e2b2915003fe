// world/view.cpp - the scrolling map view: one tile, and the whole view redrawn every pass.
#include "world/view.h"

#include "character/gamestate.h"
#include "screen/screen.h"
#include "screen/tilebank.h"
#include "world/mapgrid.h"
#include "world/movement.h"
#include "world/tiles.h"

namespace {

constexpr int kTileSize = 20;
constexpr int kRoofCode = 12;

// Division rounded down, and the matching remainder (0..19): the same as truncation for the
// camera of any map at least as large as the view, and still right for the negative camera
// that centres a smaller map.
int floorDiv(int value, int divisor) {
    int quotient = value / divisor;
    if (value % divisor != 0 && value < 0) --quotient;
    return quotient;
}

// One axis of the camera: follow the player, stopping at the map's edges. A map narrower than
// the screen is centred instead, with black around it.
int cameraAxis(int position, int slide, int cells, int screenSize, bool& centred) {
    const int span = cells * kTileSize;
    if (span < screenSize) {
        centred = true;
        return -floorDiv(screenSize - span, 2);
    }
    int camera = position * kTileSize + slide - kTileSize;
    if (camera < 0) camera = 0;
    if (camera > span - screenSize) camera = span - screenSize;
    return camera;
}

// Draws every visible cell whose code is (roofs == true) or is not (roofs == false) a roof.
void drawCells(const ViewLayout& view, bool roofs) {
    for (int v = 0; v < view.rowsDrawn; ++v) {
        const int y = view.offsetY + kTileSize * v;
        for (int k = 0; k < view.columnsDrawn; ++k) {
            const int code = MapGrid.at(view.firstColumn + k, view.firstRow + v).tile;
            if ((code == kRoofCode) == roofs) drawTile(view.offsetX + kTileSize * k, y, code);
        }
    }
}

}  // namespace

void drawTile(int x, int y, int code) {
    const TileInfo info = tileInfo(code);
    if (info.mask == kTileImageCount) {
        drawImage(x, y, tileImage(info.picture), drawOpaque);
        return;
    }
    TileImage ground = info.background;
    if (ground == imgGrass1 && GameState.mapNumber >= 10) ground = imgGrass2;
    drawImage(x, y, tileImage(ground), drawOpaque);
    drawImage(x, y, tileImage(info.mask), drawAnd);
    drawImage(x, y, tileImage(info.picture), drawOr);
}

ViewLayout viewLayout() {
    ViewLayout view;
    bool centred = false;
    view.cameraX = cameraAxis(GameState.playerColumn, slideX, MapGrid.columns, kScreenWidth, centred);
    view.cameraY = cameraAxis(GameState.playerRow, slideY, MapGrid.rows, kScreenHeight, centred);
    view.centred = centred;
    view.firstColumn = floorDiv(view.cameraX, kTileSize) + 1;
    view.firstRow = floorDiv(view.cameraY, kTileSize) + 1;
    view.offsetX = -(view.cameraX - (view.firstColumn - 1) * kTileSize);
    view.offsetY = -(view.cameraY - (view.firstRow - 1) * kTileSize);
    view.columnsDrawn = view.offsetX == 0 ? 16 : 17;
    view.rowsDrawn = view.offsetY == 0 ? 10 : 11;
    view.playerX = GameState.playerColumn * kTileSize + slideX + 140 - view.cameraX;
    view.playerY = GameState.playerRow * kTileSize + slideY + 80 - view.cameraY;
    return view;
}

void drawView() {
    const ViewLayout view = viewLayout();
    // Around a small map the cells are the blocking margin and the empty table (tile 0), drawn
    // with "black.mdt"; the box keeps it black even when that picture is missing.
    if (view.centred) drawBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, 0, true);

    drawCells(view, false);
    drawImage(view.playerX, view.playerY, playerSheet(facing * 4 + walkAnimFrame), drawTransparent);
    drawCells(view, true);  // roofs hide the player walking under them
}

void refreshView() {
    drawView();
    waitRetrace();
}
