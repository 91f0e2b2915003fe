// world/view.cpp - the scrolling map view: one tile, and the whole view redrawn every pass.
#include "world/view.h"

#include <cstring>

#include "core/gamestate.h"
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

// The view redraws up to 187 tiles every pass, so map pictures of exactly 20 x 20 are drawn here:
// a row at a time, as two 8-byte and one 4-byte word where the whole row is on the screen, and
// byte by byte along the screen's left and right edges. The pixels are exactly those of drawImage;
// a picture of any other size (a missing one has width 0) goes through it.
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

bool mapPicture(const uint8_t* image) {
    return imageWidth(image) == kTileSize && imageHeight(image) == kTileSize;
}

// The part of a tile at (x, y) that lies on the screen: rows and columns within the tile.
struct Visible {
    int firstRow, lastRow, firstColumn, lastColumn;  // last ones excluded
    bool wholeRows() const { return firstColumn == 0 && lastColumn == kTileSize; }
};

bool visiblePart(int x, int y, Visible& part) {
    part.firstRow = y < 0 ? -y : 0;
    part.lastRow = y + kTileSize > screenHeight ? screenHeight - y : kTileSize;
    part.firstColumn = x < 0 ? -x : 0;
    part.lastColumn = x + kTileSize > screenWidth ? screenWidth - x : kTileSize;
    return part.firstRow < part.lastRow && part.firstColumn < part.lastColumn;
}

void copyTile(int x, int y, const uint8_t* image) {
    Visible part;
    if (!visiblePart(x, y, part)) return;
    const uint8_t* src = image + kImageHeader;
    const int c0 = part.firstColumn, width = part.lastColumn - part.firstColumn;
    for (int r = part.firstRow; r < part.lastRow; ++r) {
        uint8_t* dst = screenPixels + (y + r) * screenWidth + x;
        if (part.wholeRows())
            std::memcpy(dst, src + r * kTileSize, kTileSize);
        else
            std::memcpy(dst + c0, src + r * kTileSize + c0, static_cast<size_t>(width));
    }
}

// Ground opaque, then the mask ANDed, then the person ORed, in one pass over the rows.
void personTile(int x, int y, const uint8_t* ground, const uint8_t* mask, const uint8_t* person) {
    Visible part;
    if (!visiblePart(x, y, part)) return;
    for (int r = part.firstRow; r < part.lastRow; ++r) {
        const int at = kImageHeader + r * kTileSize;
        uint8_t* dst = screenPixels + (y + r) * screenWidth + x;
        if (part.wholeRows()) {
            const TileRow g = loadRow(ground + at), m = loadRow(mask + at),
                          p = loadRow(person + at);
            storeRow(dst, {(g.a & m.a) | p.a, (g.b & m.b) | p.b, (g.c & m.c) | p.c});
            continue;
        }
        for (int c = part.firstColumn; c < part.lastColumn; ++c)
            dst[c] = static_cast<uint8_t>((ground[at + c] & mask[at + c]) | person[at + c]);
    }
}

}  // namespace

void drawTile(int x, int y, int code) {
    const TileInfo info = tileInfo(code);
    const uint8_t* picture = tileImage(info.picture);
    if (info.mask == kTileImageCount) {
        if (mapPicture(picture))
            copyTile(x, y, picture);
        else
            drawImage(x, y, picture, drawOpaque);
        return;
    }
    TileImage groundId = info.background;
    if (groundId == imgGrass1 && GameState.mapNumber >= 10) groundId = imgGrass2;
    const uint8_t* ground = tileImage(groundId);
    const uint8_t* mask = tileImage(info.mask);
    if (mapPicture(ground) && mapPicture(mask) && mapPicture(picture)) {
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
    view.cameraX = cameraAxis(GameState.playerColumn, PlayerWalk.slideX, MapGrid.columns,
                              kScreenWidth, centred);
    view.cameraY =
        cameraAxis(GameState.playerRow, PlayerWalk.slideY, MapGrid.rows, kScreenHeight, centred);
    view.centred = centred;
    view.firstColumn = floorDiv(view.cameraX, kTileSize) + 1;
    view.firstRow = floorDiv(view.cameraY, kTileSize) + 1;
    view.offsetX = -(view.cameraX - (view.firstColumn - 1) * kTileSize);
    view.offsetY = -(view.cameraY - (view.firstRow - 1) * kTileSize);
    view.columnsDrawn = view.offsetX == 0 ? 16 : 17;
    view.rowsDrawn = view.offsetY == 0 ? 10 : 11;
    view.playerX = GameState.playerColumn * kTileSize + PlayerWalk.slideX + 140 - view.cameraX;
    view.playerY = GameState.playerRow * kTileSize + PlayerWalk.slideY + 80 - view.cameraY;
    return view;
}

void drawView() {
    const ViewLayout view = viewLayout();
    platform::screenChanged();  // the tiles are copied straight into the array
    // Around a small map the cells are the blocking margin and the empty table (tile 0), drawn
    // with "black.mdt"; the box keeps it black even when that picture is missing.
    if (view.centred) drawBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, 0, true);

    drawCells(view, false);
    drawImage(view.playerX, view.playerY,
              playerSheet(sheetRow(PlayerWalk.facing) * 4 + PlayerWalk.animFrame), drawTransparent);
    drawCells(view, true);  // roofs hide the player walking under them
}

void refreshView() {
    drawView();
    waitRetrace();
}
