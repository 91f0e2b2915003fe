// tools/cmd_render.cpp - render-map and render-world: maps drawn as the game draws them, into PNG pictures.
#include <unistd.h>

#include <strings.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "commands.h"
#include "core/gamestate.h"
#include "gameart.h"
#include "pngio.h"
#include "toolio.h"
#include "world/exits.h"
#include "world/mapgrid.h"
#include "worldmaps.h"

namespace {

// Draws maps into a buffer of one palette index per pixel and saves it as a PNG with the palette
// that loadGameArt() fills in. MapGrid is the shared state: loadMap() fills it and drawLoadedMap()
// reads it, so each map must be drawn before the next is loaded. render-map sizes its picture to
// one map, while render-world first works out a place for each map and then draws them one after
// another. Both change into the data folder before loading, so output paths are made absolute
// ahead of that.
constexpr int kTile = kCellPixels;

const char kMapHelp[] =
    "usage: gloomfen-tool render-map DATA MAPFILE OUT.png [--map-number N]\n"
    "\n"
    "Draws the whole map MAPFILE (a name in the data folder DATA, or a path) cell by cell with "
    "the\n"
    "game's own drawTile and the images of DATA: people on their ground through their masks, "
    "roofs\n"
    "as drawn over the player. The map number decides the grass under people on grass (10 and "
    "above:\n"
    "grass2); it is taken from the file name (map01..map18, mapinNN, map19 as 18) unless given.\n"
    "The picture is 20 pixels per cell, in the palette of DATA/nmedia.pal.\n";

const char kWorldHelp[] =
    "usage: gloomfen-tool render-world DATA OUT.png [--scale-down K]\n"
    "\n"
    "Draws the eighteen outdoor maps of DATA on one picture, each where the game's neighbour "
    "table\n"
    "puts it (map 1 top right of the three-by-three block of maps 1 to 9, maps 10 to 13 to the\n"
    "left of map 9, 14 below 11, 15 to 18 climbing up from 11). A missing map leaves its place\n"
    "black. --scale-down K (1..20) keeps every K-th pixel, for a smaller picture.\n";

// Must be called before chdir(), since it puts the current directory in front: out.png given in
// /tmp becomes /tmp/out.png. An empty path, or one whose directory cannot be found out, comes back
// unchanged.
std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

// The loaded map drawn into a picture of stride `stride`, its top-left cell at (x0, y0).
void drawLoadedMap(std::vector<uint8_t>& picture, int stride, int x0, int y0) {
    // Cells count from 1 and pixels from 0, hence the subtractions. With 20-pixel cells, column 3
    // of row 2 starts at (x0 + 40, y0 + 20). Nothing is clipped here, so the caller must supply a
    // picture with room for the whole map.
    for (int r = 1; r <= MapGrid.rows; ++r)
        for (int c = 1; c <= MapGrid.columns; ++c)
            drawCell(MapGrid.at(c, r).tile, picture, stride, x0 + (c - 1) * kTile,
                     y0 + (r - 1) * kTile);
}

// Compares only the part after the last slash, ignoring case, with the known map names. A file
// with another name counts as map 1.
int mapNumberOf(const std::string& file) {
    std::string base = file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1);
    for (const WorldMapName& name : worldMapNames())
        if (strcasecmp(name.file.c_str(), base.c_str()) == 0) return name.mapNumber;
    return 1;
}

}  // namespace

int cmdRenderMap(int argc, char** argv) {
    ToolArgs args(argc, argv);
    if (args.wantsHelp()) {
        std::fputs(kMapHelp, stdout);
        return exitOk;
    }
    std::string number = args.option("--map-number");
    if (!args.badOption.empty())
        return usageError("render-map", args.badOption + " needs a number");
    if (!args.unknownOption().empty())
        return usageError("render-map", "unknown option " + args.unknownOption());
    if (args.words.size() != 3)
        return usageError("render-map", "needs the data folder, a map file and a PNG");
    std::string mapFile = args.words[1];
    // A bare name is left alone so that it is looked up in the data folder after chdir(), while a
    // name with a slash refers to the folder the tool was started in.
    if (mapFile.find('/') != std::string::npos) mapFile = absolute(mapFile);
    std::string out = absolute(args.words[2]);
    int mapNumber = mapNumberOf(mapFile);
    // A number given by the user overrides the one from the file name. The test of *end refuses
    // trailing characters, so 12x is an error and not 12.
    if (!number.empty()) {
        char* end;
        long n = std::strtol(number.c_str(), &end, 10);
        if (*end || n < 1 || n > 99) return usageError("render-map", "--map-number wants 1..99");
        mapNumber = int(n);
    }
    if (chdir(args.words[0].c_str()) != 0) {
        std::fprintf(stderr, "gloomfen-tool render-map: %s: not a folder that can be entered\n",
                     args.words[0].c_str());
        return exitUsage;
    }
    uint8_t plte[256][3];
    if (!loadGameArt(plte)) return exitUsage;
    clearMapGrid();
    if (!loadMap(mapFile, mapNumber, 0, 0)) {
        std::fprintf(stderr, "%s: the map cannot be loaded\n", mapFile.c_str());
        return exitUsage;
    }
    // The picture follows the size of the loaded map: 50 columns by 30 rows give 1000 by 600
    // pixels.
    int width = MapGrid.columns * kTile, height = MapGrid.rows * kTile;
    std::vector<uint8_t> picture(size_t(width) * height, 0);
    drawLoadedMap(picture, width, 0, 0);
    return writeIndexedPng(out, width, height, picture.data(), plte) ? exitOk : exitUsage;
}

int cmdRenderWorld(int argc, char** argv) {
    ToolArgs args(argc, argv);
    if (args.wantsHelp()) {
        std::fputs(kWorldHelp, stdout);
        return exitOk;
    }
    std::string scaleText = args.option("--scale-down");
    if (!args.badOption.empty())
        return usageError("render-world", args.badOption + " needs a number");
    if (!args.unknownOption().empty())
        return usageError("render-world", "unknown option " + args.unknownOption());
    if (args.words.size() != 2)
        return usageError("render-world", "needs the data folder and a PNG");
    int scale = 1;
    if (!scaleText.empty()) {
        char* end;
        long k = std::strtol(scaleText.c_str(), &end, 10);
        if (*end || k < 1 || k > 20) return usageError("render-world", "--scale-down wants 1..20");
        scale = int(k);
    }
    std::string out = absolute(args.words[1]);
    if (chdir(args.words[0].c_str()) != 0) {
        std::fprintf(stderr, "gloomfen-tool render-world: %s: not a folder that can be entered\n",
                     args.words[0].c_str());
        return exitUsage;
    }
    uint8_t plte[256][3];
    if (!loadGameArt(plte)) return exitUsage;

    // Place the maps by the neighbour table, starting from map 1.
    std::map<int, std::pair<int, int>> place = {{1, {0, 0}}};
    // Holds maps that have a place but whose neighbours have not been looked at yet.
    std::vector<int> todo = {1};
    while (!todo.empty()) {
        int m = todo.back();
        todo.pop_back();
        for (int d = 1; d <= 4; ++d) {
            int n = neighbourMap(m, Direction(d));
            // A result of 0 means there is no map on that side. Skipping maps that already have a
            // place ends the walk, because neighbours can lead back to each other; the first place
            // found for a map is the one it keeps.
            if (!n || place.count(n)) continue;
            // Places are counted in whole maps, so the step of one cell in a direction serves here
            // as a step of one map.
            place[n] = {place[m].first + cellStep(Direction(d)).dc,
                        place[m].second + cellStep(Direction(d)).dr};
            todo.push_back(n);
        }
    }
    // Starting from 0 is right because map 1 sits at (0,0). Maps to its left or above it get
    // negative places, which the minimum later shifts to 0 or more.
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (auto& [m, xy] : place) {
        minX = std::min(minX, xy.first), maxX = std::max(maxX, xy.first);
        minY = std::min(minY, xy.second), maxY = std::max(maxY, xy.second);
    }
    const int mapW = kWorldColumns * kTile, mapH = kWorldRows * kTile;
    const int width = (maxX - minX + 1) * mapW, height = (maxY - minY + 1) * mapH;
    // Index 0 everywhere at first, which is what remains where a map is missing or smaller than
    // its place.
    std::vector<uint8_t> picture(size_t(width) * height, 0);
    int result = exitOk;
    for (auto& [m, xy] : place) {
        // The grid is emptied for each map so that nothing of the previous one is left in it.
        clearMapGrid();
        if (!loadMap(outdoorFile(m), m, 0, 0)) {
            std::fprintf(stderr, "%s: the map cannot be loaded; its place stays black\n",
                         outdoorFile(m).c_str());
            // A map that fails does not end the run: the others are still drawn and the picture is
            // written, but the exit code reports the problem.
            result = exitProblems;
            continue;
        }
        // A larger map would spill over into its neighbours' places or run past the end of the
        // picture.
        if (MapGrid.columns > kWorldColumns || MapGrid.rows > kWorldRows) {
            std::fprintf(stderr, "%s: %d by %d is larger than 50 by 30; not drawn\n",
                         outdoorFile(m).c_str(), MapGrid.columns, MapGrid.rows);
            result = exitProblems;
            continue;
        }
        // With minX at -2, a map at x -2 starts at pixel 0 and map 1 at pixel 2000.
        drawLoadedMap(picture, width, (xy.first - minX) * mapW, (xy.second - minY) * mapH);
    }
    // Rounds up so that a remainder still gets a pixel: a width of 3000 at scale 7 gives 429, and
    // the last one reads column 428 * 7 = 2996, still inside the picture.
    const int outW = (width + scale - 1) / scale, outH = (height + scale - 1) / scale;
    std::vector<uint8_t> small(size_t(outW) * outH);
    // Pixels are picked, not averaged, because they are palette indexes and the mean of two
    // indexes is an unrelated colour.
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x)
            small[size_t(y) * outW + x] = picture[size_t(y) * scale * width + size_t(x) * scale];
    if (!writeIndexedPng(out, outW, outH, small.data(), plte)) return exitUsage;
    return result;
}
