// tests/tool/data_folder.cpp - a small, complete data folder that lint passes, and the means to break it.
#include "data_folder.h"

#include <filesystem>
#include <fstream>

#include "screen/tilebank.h"
#include "tool_run.h"
#include "world/events.h"

namespace fs = std::filesystem;

// Builds a small, complete game data folder in memory and writes it to disk on request. The
// constructor fills one table with finished file bytes, from generated images, a font, scripts, a
// roster and songs, and another with plain cell codes for the maps. A test can then change either
// table before it calls write, which is the step that turns the codes into map text. The maps have
// to be made before the event table's people and signs are put on them, because cell looks a map
// up by name and does not create it.
std::vector<uint8_t> plainImage(int width, int height, uint8_t value) {
    return mdtFile(imageData(width, height, std::vector<uint8_t>(size_t(width) * height, value)));
}

namespace {

// A person inside the 10x10 square in the middle, and its mask.
std::vector<uint8_t> figure(bool mask) {
    // The two pictures must agree: the mask is 0 exactly where the figure has colour 40, and 255
    // where the figure is 0.
    std::vector<uint8_t> px(400, mask ? 255 : 0);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) px[size_t(y) * 20 + x] = mask ? 0 : 40;
    return mdtFile(imageData(20, 20, px));
}

std::vector<uint8_t> tinySong() {
    std::vector<uint8_t> track = {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    // The last header byte holds the track's length, 12 here, and the three bytes before it stay
    // 0, so the track must stay under 256 bytes.
    std::vector<uint8_t> song = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                                 1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(track.size())};
    song.insert(song.end(), track.begin(), track.end());
    return song;
}

// Pads one digit to two, as the file names need: 7 gives "07", 64 stays "64".
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// Stores the text's bytes unchanged. A name that is also in maps is written again from there,
// because write handles maps last.
void DataFolder::setText(const std::string& name, const std::string& text) {
    files[name] = std::vector<uint8_t>(text.begin(), text.end());
}

// Column and row count from 1, so (25,20) is index 19 * 50 + 24 = 974. An unknown map name throws;
// the caller keeps the column within 1..50 and the row within 1..30.
int& DataFolder::cell(const std::string& map, int column, int row) {
    return maps.at(map)[size_t(row - 1) * 50 + (column - 1)];
}

DataFolder::DataFolder() {
    std::vector<uint8_t> palette(1024, 0);
    for (int i = 0; i < 256; ++i) {
        // Each colour takes four bytes, the last left at 0, and each part stays within 0..63:
        // colour 70 becomes 6, 17, 57.
        palette[size_t(i) * 4] = uint8_t(i % 64);
        palette[size_t(i) * 4 + 1] = uint8_t(i / 4);
        palette[size_t(i) * 4 + 2] = uint8_t(63 - i % 64);
    }
    files["nmedia.pal"] = mdtFile(palette);

    for (int i = 0; i < kTileImageCount; ++i) {
        std::vector<uint8_t> image;
        // The player's picture is kPlayerFrames images joined inside one file, each in its own
        // colour, k + 1, so that frames can be told apart.
        if (i == imgGuy) {
            std::vector<uint8_t> sheet;
            for (int k = 0; k < kPlayerFrames; ++k) {
                // The figure fills all but a ring of see-through colour 0.
                std::vector<uint8_t> px(256, 0);
                for (int y = 1; y < 15; ++y)
                    for (int x = 1; x < 15; ++x) px[size_t(y) * 16 + x] = uint8_t(k + 1);
                std::vector<uint8_t> frame = imageData(16, 16, px);
                sheet.insert(sheet.end(), frame.begin(), frame.end());
            }
            image = mdtFile(sheet);
        } else if (i == imgMan01m || i == imgMan05m) {
            image = figure(true);
        } else if (i >= imgMan01 && i <= imgMan07) {
            image = figure(false);
        } else if (i >= imgPoti && i <= imgPoison1) {
            image = plainImage(10, 10, 14);
        } else if (i >= imgGuyd1 && i <= imgGuyu2m) {
            image = plainImage(16, 16, 9);
        } else {
            // Adding 1 keeps the first image off colour 0, which is see-through.
            image = plainImage(20, 20, uint8_t(i + 1));
        }
        files[kTileFiles[i].fileName] = image;
    }

    std::string font;
    // Six cells make a line, so the 6048 cells give 1008 lines, with every seventh cell set.
    for (int i = 0; i < 6048; ++i)
        font += std::string(i % 7 == 0 ? "1" : "0") + (i % 6 == 5 ? "\n" : ",");
    setText("font.dat", font);

    for (int m = 1; m <= 18; ++m) maps["map" + twoDigits(m) + ".map"] = std::vector<int>(1500, 1);
    for (const char* inside :
         {"mapin01.map", "mapin02.map", "mapin03.map", "mapin04.map", "mapin06.map", "mapin07.map",
          "mapin08.map", "mapin09.map", "map19.map"}) {
        std::vector<int> room(1500, 3);
        for (int r = 1; r <= 30; ++r)
            for (int c = 1; c <= 50; ++c)
                if (r == 1 || r == 30 || c == 1 || c == 50) room[size_t(r - 1) * 50 + (c - 1)] = 10;
        maps[inside] = room;
    }
    cell("mapin01.map", 25, 20) = 15;
    cell("map01.map", 40, 10) = -9;
    cell("mapin01.map", 30, 10) = 72;
    cell("map01.map", 10, 10) = -5;

    // Everyone the talk key can meet, each where its row of the event table holds: on its map,
    // and for the signs that ask for a position, beside a cell that meets it.
    EventTable table = eventTable();
    // spot is shared by all maps and steps through a grid twelve wide: spot 13 stands at column 8,
    // row 7. placed does the same for the signs that test a position, moving each two cells along
    // the axis its limit leaves free.
    int spot = 0, placed = 0;
    for (int i = 0; i < table.count; ++i) {
        const EventRow& row = table.rows[i];
        // A row with map number 0 is put on map 1.
        std::string map = "map" + twoDigits(row.mapNumber ? row.mapNumber : 1) + ".map";
        int standColumn = 5 + 3 * (spot % 12), standRow = 4 + 3 * (spot / 12);
        switch (row.test) {
            case anyPosition: ++spot; break;
            case columnAtMost:
            case columnAtLeast: standColumn = row.limit + 8, standRow = 4 + 2 * placed++; break;
            case rowAtMost:
            case rowAtLeast: standRow = row.limit + 5, standColumn = 20 + 2 * placed++; break;
        }
        cell(map, standColumn + 1, standRow) = row.code;  // faced from its left
    }
    QuestGiverTable givers = questGivers();
    for (int i = 0; i < givers.count; ++i) cell("map13.map", 10 + 3 * i, 25) = givers.rows[i].code;

    std::vector<std::string> scripts = {"endgame1.npc", "endgame2.npc", "killer01.npc",
                                        "killer02.npc", "intro.npc",    "help.npc"};
    for (int n = 1; n <= 64; ++n) scripts.push_back("npc" + twoDigits(n) + ".npc");
    for (int n = 1; n <= 12; ++n) scripts.push_back("sign" + std::to_string(n) + ".npc");
    for (int n = 1; n <= 5; ++n) scripts.push_back("item" + std::to_string(n) + ".npc");
    // Every script is a single page; the pack fault that adds a second page to help.npc relies on
    // this.
    for (const std::string& s : scripts)
        setText(s, "1,\"Well met.\",\"\",\"\",\"\",\"\",\"\",0,\"\",0,\"\",0\n");

    std::string roster;
    // cleanPack in lang_test.cpp translates these same 28 names, so the two loops must change
    // together.
    for (int r = 1; r <= 28; ++r) roster += "Fen Rat " + std::to_string(r) + ",12,6,3,0,9\n";
    setText("enemy.dat", roster);

    for (const char* song :
         {"Battle.mid", "DUNGEON.MID", "FATHEME.MID", "INTRO.MID", "ORCESTRA.MID"})
        files[song] = tinySong();
}

void DataFolder::write(const std::string& folder) const {
    // Whatever stood in the folder goes, so anything added beside the data, such as a language
    // pack, has to be written after this call.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files) {
        // A file name may carry a subfolder, which must exist before the file can be written.
        fs::create_directories(fs::path(folder + "/" + name).parent_path());
        writeBytes(folder + "/" + name, bytes);
    }
    for (const auto& [name, codes] : maps) {
        // The first line gives rows, then columns; 30 lines of 50 codes follow.
        std::string text = "30,50\n";
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 50; ++c)
                text += std::to_string(codes[size_t(r) * 50 + c]) + (c == 49 ? "\n" : ",");
        writeFile(folder + "/" + name, text);
    }
}
