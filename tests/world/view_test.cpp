// tests/world/view_test.cpp - the camera, people over their ground, the player and the roofs.
#include <algorithm>

#include "core/gamestate.h"
#include "screen/screen.h"
#include "world/mapgrid.h"
#include "world/movement.h"
#include "world/tiles.h"
#include "world/view.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

// Test colours of the pictures.
constexpr int kGrass1 = 11, kGrass2 = 12, kFloor1 = 13, kFloor2 = 14, kRoof = 15, kWall2 = 16;
constexpr int kDragon = 17, kTree = 18, kBlackTile = 19;
constexpr int kMan05 = 0x60, kMan01 = 0x50;  // people colours, drawn OR over a 0 mask

// A mask of 0 on the figure (the middle 10 x 10) and 255 around it; the person the other way.
void figure(TileImage person, TileImage mask, int colour) {
    solidImage(mask, 255);
    solidImage(person, 0);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) {
            tileBuffer(mask)[4 + y * 20 + x] = 0;
            tileBuffer(person)[4 + y * 20 + x] = static_cast<uint8_t>(colour);
        }
}

int pixel(int x, int y) { return screenPixels[y * kScreenWidth + x]; }

class View : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ::openScreen(platform::ScreenMode::Game);
        solidImage(imgBlack, kBlackTile);
        solidImage(imgGrass1, kGrass1);
        solidImage(imgGrass2, kGrass2);
        solidImage(imgFloor1, kFloor1);
        solidImage(imgFloor2, kFloor2);
        solidImage(imgRoof1, kRoof);
        solidImage(imgWall2, kWall2);
        solidImage(imgDragon, kDragon);
        solidImage(imgTree1, kTree);
        figure(imgMan05, imgMan05m, kMan05);
        figure(imgMan01, imgMan01m, kMan01);
        figure(imgMan04, imgMan01m, kMan01);
        playerFrames();
    }
};

TEST_F(View, CameraFollowsThePlayerAndStopsAtTheEdges) {
    struct Cell {
        int column, row;
    };
    struct Point {
        int x, y;
    };
    struct Case {
        Cell player;
        Point slide;
        Point camera;
        Cell first;      // the first cell drawn
        Point offset;    // of the first cell on the screen
        Cell drawn;      // how many columns and rows are drawn
        Point onScreen;  // where the player is drawn
    };
    const Case cases[] = {
        {{9, 6}, {0, 0}, {0, 0}, {1, 1}, {0, 0}, {16, 10}, {160, 100}},
        {{50, 30}, {0, 0}, {680, 400}, {35, 21}, {0, 0}, {16, 10}, {300, 180}},
        {{1, 1}, {0, 0}, {0, 0}, {1, 1}, {0, 0}, {16, 10}, {0, 0}},
        {{25, 15}, {0, 0}, {320, 180}, {17, 10}, {0, 0}, {16, 10}, {160, 100}},
        // Half a step right, and a third of a step down, in open country.
        {{20, 15}, {-10, 0}, {210, 180}, {11, 10}, {-10, 0}, {17, 10}, {160, 100}},
        {{20, 15}, {0, -6}, {220, 174}, {12, 9}, {0, -14}, {16, 11}, {160, 100}},
        // Sliding into the clamped corner: the player moves across the screen instead.
        {{50, 30}, {-10, -10}, {680, 400}, {35, 21}, {0, 0}, {16, 10}, {290, 170}},
    };
    writeFile("open.map", mapText(30, 50, 1));
    for (const Case& c : cases) {
        ASSERT_TRUE(loadMap("open.map", 12, c.player.row - 5, c.player.column - 8));
        PlayerWalk.slideX = c.slide.x;
        PlayerWalk.slideY = c.slide.y;
        const ViewLayout v = viewLayout();
        const std::string at =
            "cell " + std::to_string(c.player.column) + "," + std::to_string(c.player.row);
        EXPECT_EQ(v.cameraX, c.camera.x) << at;
        EXPECT_EQ(v.cameraY, c.camera.y) << at;
        EXPECT_EQ(v.firstColumn, c.first.column) << at;
        EXPECT_EQ(v.firstRow, c.first.row) << at;
        EXPECT_EQ(v.offsetX, c.offset.x) << at;
        EXPECT_EQ(v.offsetY, c.offset.y) << at;
        EXPECT_EQ(v.columnsDrawn, c.drawn.column) << at;
        EXPECT_EQ(v.rowsDrawn, c.drawn.row) << at;
        EXPECT_EQ(v.playerX, c.onScreen.x) << at;
        EXPECT_EQ(v.playerY, c.onScreen.y) << at;
        EXPECT_FALSE(v.centred);
    }
}

TEST_F(View, HalfAStepShowsSeventeenColumnsAndThePlayerFrame) {
    // Odd columns grass, even columns floor: the half tiles at both sides show which column they are.
    std::vector<CellCode> stripes;
    for (int column = 2; column <= 50; column += 2)
        for (int row = 1; row <= 30; ++row) stripes.push_back({column, row, 3});
    loadAt(mapText(30, 50, 1, stripes), 12, 20, 15);
    PlayerWalk.slideX = -10;
    PlayerWalk.facing = Direction::right;
    PlayerWalk.animFrame = 2;
    drawView();
    EXPECT_EQ(pixel(0, 50), kGrass1);  // column 11, half visible
    EXPECT_EQ(pixel(9, 50), kGrass1);
    EXPECT_EQ(pixel(10, 50), kFloor1);   // column 12
    EXPECT_EQ(pixel(309, 50), kFloor1);  // column 26
    EXPECT_EQ(pixel(315, 50), kGrass1);  // column 27, the seventeenth, half visible
    // The player: frame facing row x 4 + walking picture, a 16 x 16 square at (160, 100).
    EXPECT_EQ(pixel(160, 100), 106);
    EXPECT_EQ(pixel(175, 115), 106);
    EXPECT_NE(pixel(176, 100), 106);
    EXPECT_NE(pixel(160, 116), 106);
}

TEST_F(View, EachCodeIsDrawnWithItsPictureAndPeopleStandOnTheirGround) {
    struct Case {
        int code, map;
        int middle, corner;  // colours at the tile's middle and its top-left corner
    };
    const Case cases[] = {
        {85, 9, kMan05, kGrass1},         {85, 10, kMan05, kGrass2},
        {89, 1, kMan01, kGrass1},         {89, 18, kMan01, kGrass2},
        {95, 9, kMan01, kGrass1},         {97, 11, kMan01, kGrass2},
        {70, 12, kMan05, kFloor1},        {77, 3, kMan05, kFloor2},
        {74, 12, kMan01, kFloor1},        {81, 1, kMan01, kFloor2},
        {15, 1, kWall2, kWall2},          {11, 1, kWall2, kWall2},
        {99, 5, kDragon, kDragon},        {-2, 5, kTree, kTree},
        {9, 5, kBlackTile, kBlackTile},   {-10, 5, kBlackTile, kBlackTile},
        {100, 5, kBlackTile, kBlackTile},
    };
    for (const Case& c : cases) {
        GameState.mapNumber = c.map;
        clearScreen();
        drawTile(40, 60, c.code);
        if (c.middle != 0) {
            EXPECT_EQ(pixel(50, 70), c.middle) << "code " << c.code << " map " << c.map;
        }
        EXPECT_EQ(pixel(40, 60), c.corner) << "code " << c.code << " map " << c.map;
        EXPECT_EQ(pixel(59, 79), c.corner) << "code " << c.code << " map " << c.map;
        EXPECT_EQ(pixel(60, 80), 0) << "the tile stays within its 20 x 20";
    }
}

TEST_F(View, TilesPartlyOffTheScreenAreClipped) {
    drawTile(-10, -10, 1);
    drawTile(310, 190, 3);
    EXPECT_EQ(pixel(0, 0), kGrass1);
    EXPECT_EQ(pixel(9, 9), kGrass1);
    EXPECT_EQ(pixel(10, 10), 0);
    EXPECT_EQ(pixel(319, 199), kFloor1);
}

TEST_F(View, TilesMatchTheImageDrawingEverywhereOnTheScreen) {
    // The view draws whole tiles its own way; partly hidden ones, and pictures of another size,
    // go through drawImage. Both must give the same pixels, person layers included.
    solidImage(imgRock1, 21, 12, 7);  // a picture that is not 20 x 20
    GameState.mapNumber = 10;
    std::vector<uint8_t> expected(screenPixels, screenPixels + kScreenWidth * kScreenHeight);
    const int positions[][2] = {{100, -10}, {100, 190}, {0, 0},     {300, 180}, {-5, 50},
                                {305, 50},  {140, -19}, {140, 199}, {-19, 199}, {319, -19},
                                {-20, 50},  {320, 50},  {100, 200}, {100, -20}};
    for (int code : {85, 97, 70, 81, 3, 7, 99}) {
        for (const auto& at : positions) {
            const TileInfo info = tileInfo(code);
            std::fill(std::begin(screenPixels), std::end(screenPixels), 3);
            if (info.mask == kTileImageCount) {
                drawImage(at[0], at[1], tileImage(info.picture), drawOpaque);
            } else {
                const TileImage ground = info.background == imgGrass1 ? imgGrass2 : info.background;
                drawImage(at[0], at[1], tileImage(ground), drawOpaque);
                drawImage(at[0], at[1], tileImage(info.mask), drawAnd);
                drawImage(at[0], at[1], tileImage(info.picture), drawOr);
            }
            expected.assign(std::begin(screenPixels), std::end(screenPixels));
            std::fill(std::begin(screenPixels), std::end(screenPixels), 3);
            drawTile(at[0], at[1], code);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), std::begin(screenPixels)))
                << "code " << code << " at " << at[0] << "," << at[1];
        }
    }
}

TEST_F(View, RoofsHideThePlayer) {
    // Standing under the roof at (20, 15): nothing of the player shows.
    loadAt(mapText(30, 50, 1, {{20, 15, 12}}), 12, 20, 15);
    drawView();
    for (int y = 100; y < 116; y += 5)
        for (int x = 160; x < 176; x += 5) EXPECT_EQ(pixel(x, y), kRoof);

    // Half-way from (19, 15) onto the roof: the part already over the roof is hidden.
    PlayerWalk.slideX = -10;
    drawView();
    EXPECT_EQ(pixel(160, 108), 100);
    EXPECT_EQ(pixel(169, 108), 100);
    EXPECT_EQ(pixel(170, 108), kRoof);
    EXPECT_EQ(pixel(175, 108), kRoof);
}

TEST_F(View, PlayerNearTheCornerIsDrawnWhereTheCellIs) {
    loadAt(mapText(30, 50, 3), 12, 50, 30);
    PlayerWalk.facing = Direction::left;
    drawView();
    EXPECT_EQ(pixel(300, 180), 112);
    EXPECT_EQ(pixel(315, 195), 112);
    EXPECT_EQ(pixel(299, 180), kFloor1);
}

TEST_F(View, ASmallMapIsCentredOnBlack) {
    clearTiles();  // no "black.mdt": the surroundings are black all the same
    playerFrames();
    solidImage(imgFloor1, kFloor1);
    // 5 columns by 4 rows, 100 x 80 pixels: at (110, 60) on the screen.
    loadAt(mapText(4, 5, 3), 1, 3, 2);
    std::fill(screenPixels, screenPixels + kScreenWidth * kScreenHeight, 77);
    drawView();
    EXPECT_TRUE(viewLayout().centred);
    EXPECT_EQ(pixel(0, 0), 0);
    EXPECT_EQ(pixel(109, 60), 0);
    EXPECT_EQ(pixel(110, 60), kFloor1);
    EXPECT_EQ(pixel(209, 139), kFloor1);
    EXPECT_EQ(pixel(210, 139), 0);
    EXPECT_EQ(pixel(209, 140), 0);
    EXPECT_EQ(pixel(319, 199), 0);
    // The player's cell (3, 2) is at (150, 80).
    EXPECT_EQ(pixel(150, 80), 100);
    EXPECT_EQ(pixel(149, 80), kFloor1);
}

}  // namespace
