// world/view.cpp - the scrolling map view: one tile, and the whole view redrawn every pass.
#include "world/view.h"

#include <cstring>

#include "character/gamestate.h"
#include "screen/image.h"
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

// The view redraws up to 187 tiles every pass, so a map picture of exactly 20 x 20 lying across
// the full width of the screen is drawn here a row at a time, as two 8-byte and one 4-byte word.
// The pixels are exactly those of drawImage; every other picture or position goes through it.
struct TileRow {
    uint64_t a, b;
    uint32_t c;
};

TileRow loadRow(const uint8_t* p) {
    TileRow row;
    std::memcpy(&row.a, p, 8);
    std::memcpy(&row.b, p + 8, 8);
    std::memcpy(&row.c, p + 16, 4);
    return row;
}

void storeRow(uint8_t* p, const TileRow& row) {
    std::memcpy(p, &row.a, 8);
    std::memcpy(p + 8, &row.b, 8);
    std::memcpy(p + 16, &row.c, 4);
}

constexpr int kImageHeader = 4;

bool fastTile(int x, const uint8_t* image) {
    return x >= 0 && x <= screenWidth - kTileSize && imageWidth(image) == kTileSize &&
           imageHeight(image) == kTileSize;
}

// The rows of a tile at y that lie on the screen.
void visibleRows(int y, int& first, int& last) {
    first = y < 0 ? -y : 0;
    last = y + kTileSize > screenHeight ? screenHeight - y : kTileSize;
}

void copyTile(int x, int y, const uint8_t* image) {
    int first, last;
    visibleRows(y, first, last);
    const uint8_t* src = image + kImageHeader;
    for (int r = first; r < last; ++r)
        std::memcpy(screenPixels + (y + r) * screenWidth + x, src + r * kTileSize, kTileSize);
}

// Ground opaque, then the mask ANDed, then the person ORed, in one pass over the rows.
void personTile(int x, int y, const uint8_t* ground, const uint8_t* mask, const uint8_t* person) {
    int first, last;
    visibleRows(y, first, last);
    for (int r = first; r < last; ++r) {
        const int at = kImageHeader + r * kTileSize;
        const TileRow g = loadRow(ground + at), m = loadRow(mask + at), p = loadRow(person + at);
        storeRow(screenPixels + (y + r) * screenWidth + x,
                 {(g.a & m.a) | p.a, (g.b & m.b) | p.b, (g.c & m.c) | p.c});
    }
}

}  // namespace

void drawTile(int x, int y, int code) {
    const TileInfo info = tileInfo(code);
    const uint8_t* picture = tileImage(info.picture);
    if (info.mask == kTileImageCount) {
        if (fastTile(x, picture))
            copyTile(x, y, picture);
        else
            drawImage(x, y, picture, drawOpaque);
        return;
    }
    TileImage groundId = info.background;
    if (groundId == imgGrass1 && GameState.mapNumber >= 10) groundId = imgGrass2;
    const uint8_t* ground = tileImage(groundId);
    const uint8_t* mask = tileImage(info.mask);
    if (fastTile(x, ground) && fastTile(x, mask) && fastTile(x, picture)) {
        personTile(x, y, ground, mask, picture);
        return;
    }
    drawImage(x, y, ground, drawOpaque);
    drawImage(x, y, mask, drawAnd);
    drawImage(x, y, picture, drawOr);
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
