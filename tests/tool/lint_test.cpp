// tests/tool/lint_test.cpp - lint on a clean data folder and on copies of it with one fault each.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "data_folder.h"
#include "screen/tilebank.h"
#include "tool_run.h"

namespace {

// Keeps the output lines that hold ": error: ", in the order lint printed them. Warnings and the
// closing count line lack that exact text, so they drop out, and the size of the result is the
// number of errors reported. The walk test relies on the kept order when it indexes the result.
std::vector<std::string> errorLines(const std::string& output) {
    std::vector<std::string> out;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        if (line.find(": error: ") != std::string::npos) out.push_back(line);
    return out;
}

// A map written by hand: the first `count` codes of a map of the given size.
std::string mapText(const std::vector<int>& codes, int rows, int columns, size_t count) {
    // The size line gives rows before columns, while cell() in the tests below takes the column
    // first.
    std::string text = std::to_string(rows) + "," + std::to_string(columns) + "\n";
    // A code is followed by a newline when it closes a row and by a comma otherwise. With 50
    // columns, code 50 ends its line, and a count of 1499 leaves the text ending in a comma
    // because 1499 % 50 is 49. The count must not exceed codes.size(), since codes[i] is not
    // checked.
    for (size_t i = 0; i < count; ++i)
        text += std::to_string(codes[i]) + ((i + 1) % size_t(columns) ? "," : "\n");
    return text;
}

std::string page(const std::string& line1, const std::string& answer1, int target1,
                 const std::string& answer2 = "", int target2 = 0) {
    return "1,\"" + line1 + "\",\"\",\"\",\"\",\"\",\"" + answer1 + "\"," +
           std::to_string(target1) + ",\"" + answer2 + "\"," + std::to_string(target2) +
           ",\"\",0\n";
}

TEST(Lint, CleanDataFolderHasNothingToSay) {
    std::string dir = scratchFolder("lint_clean");
    DataFolder().write(dir + "/data");
    ToolResult r = runTool({"lint", dir + "/data"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The whole output is compared, so the unchanged DataFolder must raise no warning either. The
    // fault table depends on this: with a flawless start, the one error found must come from the
    // edit.
    EXPECT_EQ(r.output, "0 errors, 0 warnings\n");
}

// One row of the table: an edit to a fresh DataFolder and the text its single error must contain.
// The first field serves only to name the row when a check fails.
struct Fault {
    const char* what;
    std::function<void(DataFolder&)> apply;
    const char* expected;  // the one error line holds this
};

TEST(Lint, EachFaultIsNamedAloneAtItsPlace) {
    // Picture and palette edits count past 7 leading bytes. Palette entries take 4 bytes, so 7 + 5
    // * 4 + 1 is the G of entry 5. An image has 4 more bytes before its pixels: 30x30 gives 900 +
    // 4 = 904 data bytes. A player frame is 4 + 16 * 16 = 260 bytes, so frame 5, pixel (3,2) lies
    // at 7 + 5 * 260 + 4 + 2 * 16 + 3. Font items take two bytes each, a digit and its separator,
    // so offset 2 * 6 is item 7.
    const Fault faults[] = {
        {"palette component above 63",
         [](DataFolder& d) { d.files["nmedia.pal"][7 + 5 * 4 + 1] = 64; },
         "nmedia.pal: error: entry 5 has G component 64"},
        {"palette data too short",
         [](DataFolder& d) { d.files["nmedia.pal"] = mdtFile(std::vector<uint8_t>(1000, 0)); },
         "nmedia.pal: error: palette data is 1000 bytes"},
        {"image with a bad first byte", [](DataFolder& d) { d.files["grass1.mdt"][0] = 0x00; },
         "grass1.mdt: error: first byte is 0x00"},
        {"image larger than its buffer",
         [](DataFolder& d) { d.files["tree1.mdt"] = plainImage(30, 30, 3); },
         "tree1.mdt: error: 904 data bytes do not fit the game's buffer of 808"},
        {"image file cut short",
         [](DataFolder& d) { d.files["rock1.mdt"].resize(d.files["rock1.mdt"].size() - 50); },
         "rock1.mdt: error: the header declares 404 data bytes, the file holds 354"},
        {"map picture not 20x20",
         [](DataFolder& d) { d.files["wall1.mdt"] = plainImage(20, 19, 3); },
         "wall1.mdt: error: map pictures are 20x20, this one is 20x19"},
        {"potion icon too tall",
         [](DataFolder& d) { d.files["poti2.mdt"] = plainImage(10, 12, 3); },
         "poti2.mdt: error: inventory icons"},
        {"player pixel of colour 0",
         [](DataFolder& d) { d.files["guy.mdt"][7 + 5 * 260 + 4 + 2 * 16 + 3] = 0; },
         "guy.mdt: error: frame 5 (walking right) pixel (3,2) is colour 0 inside the figure"},
        {"player frame empty",
         [](DataFolder& d) { std::fill_n(d.files["guy.mdt"].begin() + 7 + 12 * 260 + 4, 256, 0); },
         "guy.mdt: error: frame 12 (walking left) is all colour 0"},
        {"mask pixel neither 0 nor 255",
         [](DataFolder& d) { d.files["man01m.mdt"][7 + 4 + 7] = 128; },
         "man01m.mdt: error: mask pixel (7,0) is 128"},
        {"person outside its mask",
         [](DataFolder& d) { d.files["man06.mdt"][7 + 4 + 20 * 2 + 1] = 33; },
         "man06.mdt: error: pixel (1,2) is 33 where its mask man05m.mdt is 255"},
        {"font cell of 2", [](DataFolder& d) { d.files["font.dat"][2 * 6] = '2'; },
         "font.dat:2: error: item 7 is 2"},
        {"font short of items",
         [](DataFolder& d) { d.files["font.dat"].resize(d.files["font.dat"].size() - 12); },
         "font.dat: error: holds 6042 items"},
        {"map short of its last code",
         [](DataFolder& d) {
             d.setText("map14.map", mapText(d.maps["map14.map"], 30, 50, 1499));
             // The erase has to follow mapText, which reads the codes out of d.maps. Taking the
             // entry away leaves the handwritten text as the one description of map14.map.
             d.maps.erase("map14.map");
         },
         "map14.map: error: holds 1499 tile codes"},
        {"outdoor map of 29 rows",
         [](DataFolder& d) {
             // All 29 * 50 = 1450 codes that the size line promises are written, so the row count
             // is at fault and not a shortage of codes.
             d.setText("map14.map", mapText(d.maps["map14.map"], 29, 50, 29 * 50));
             d.maps.erase("map14.map");
         },
         "map14.map: error: 50 columns by 29 rows"},
        {"code 0 inside a building", [](DataFolder& d) { d.cell("mapin01.map", 1, 10) = 0; },
         "mapin01.map:(2,10): error: walking left bumps code 0 at (1,10) and leaves the building "
         "for map02.map"},
        {"edge arriving on a tree", [](DataFolder& d) { d.cell("map04.map", 1, 12) = -2; },
         "map05.map:(50,12): error: walking right arrives on map04.map at (1,12), which blocks "
         "(code -2)"},
        {"edge arriving in a pocket walled off from the rest of the map",
         [](DataFolder& d) {
             // Two cells of grass at map 4's west edge, behind trees; the rows either side
             // closed on both maps, so only row 12 crosses into them.
             for (auto [c, r] : {std::pair{1, 11}, {2, 11}, {3, 12}, {1, 13}, {2, 13}})
                 d.cell("map04.map", c, r) = -2;
             // Column 50 of map 5 borders column 1 of map 4. Left open, rows 11 and 13 here would
             // arrive on the new trees at (1,11) and (1,13) and add errors of their own. What
             // remains of the pocket is (1,12) and (2,12), the 2 cells in the message.
             d.cell("map05.map", 50, 11) = d.cell("map05.map", 50, 13) = -2;
         },
         "map05.map:(50,12): error: walking right arrives on map04.map at (1,12), in a pocket of 2 "
         "cells walled off from the rest of that map"},
        {"door into a wall", [](DataFolder& d) { d.cell("mapin01.map", 40, 8) = 10; },
         "map01.map:(40,10): error: door leads to mapin01.map at (40,8), which blocks (code 10)"},
        {"room without a way out",
         [](DataFolder& d) {
             // Closes the eight cells around (40,8) but leaves the arrival cell itself open.
             // Blocking that one too would give the "door into a wall" error of the row above
             // instead.
             for (int r = 7; r <= 9; ++r)  // a closet around where the door leads
                 for (int c = 39; c <= 41; ++c)
                     if (r != 8 || c != 40) d.cell("mapin01.map", c, r) = 10;
         },
         "map01.map:(40,10): error: door leads to mapin01.map at (40,8), a room with no way out"},
        {"way out onto water", [](DataFolder& d) { d.cell("map01.map", 25, 22) = -1; },
         "mapin01.map:(25,20): error: way out leads to map01.map at (25,22), which blocks (code "
         "-1)"},
        {"line too long for the window",
         [](DataFolder& d) { d.setText("npc04.npc", page(std::string(40, 'a'), "", 0)); },
         "npc04.npc:1: error: page 1 line 1 is 40 characters"},
        {"target beyond the last page",
         [](DataFolder& d) {
             // Answer 1 leads to page 2 so that this page counts as reached. Otherwise a second
             // error would join the one about page 3.
             d.setText("npc05.npc", page("Go?", "Yes", 2, "No", 3) + page("Gone.", "", 0));
         },
         "npc05.npc:1: error: page 1 answer 2 leads to page 3, but the script has 2"},
        {"negative target",
         [](DataFolder& d) { d.setText("npc06.npc", page("Stay?", "Yes", -1, "No", 0)); },
         "npc06.npc:1: error: page 1 answer 1 leads to page -1"},
        {"page never reached",
         [](DataFolder& d) { d.setText("npc07.npc", page("Hi.", "", 0) + page("Lost.", "", 0)); },
         "npc07.npc:2: error: page 2 is never reached from page 1"},
        {"answer 1 loops",
         [](DataFolder& d) {
             // The "Bye" answer with target 0 does end the script, yet the error is still due: the
             // check follows answer 1 alone, from page 1 to 2 and back to 1.
             d.setText("npc08.npc", page("Again?", "Yes", 2) + page("Back?", "Yes", 1, "Bye", 0));
         },
         "npc08.npc:1: error: choosing answer 1 again and again never ends the script: pages 1 -> "
         "2 -> 1"},
        {"page cut short",
         [](DataFolder& d) {
             // Written out by hand because page() can only produce whole pages. The final 0 is
             // left off, which makes 11 items.
             d.setText("npc09.npc", "1,\"Hi.\",\"\",\"\",\"\",\"\",\"\",0,\"\",0,\"\"\n");
         },
         "npc09.npc:1: error: the last page has 11 of its 12 items"},
        {"roster of 27",
         [](DataFolder& d) {
             std::string r;
             for (int i = 0; i < 27; ++i) r += "Bog Imp,10,5,2,0,4\n";
             d.setText("enemy.dat", r);
         },
         "enemy.dat: error: holds 27 whole records"},
        {"roster attack out of range",
         [](DataFolder& d) {
             std::string r;
             // Counts from 1 so that i matches both the record number and the line in the message.
             // All 28 records are present, which keeps the record-count error of the row above out
             // of this one.
             for (int i = 1; i <= 28; ++i)
                 r += i == 3 ? "Bog Imp,10,5000,2,0,4\n" : "Bog Imp,10,5,2,0,4\n";
             d.setText("enemy.dat", r);
         },
         "enemy.dat:3: error: record 3 attack 5000 is outside 0..999"},
        {"song that is no MIDI file", [](DataFolder& d) { d.setText("INTRO.MID", "not a song"); },
         "INTRO.MID: error: not a Standard MIDI File"},
        {"missing script", [](DataFolder& d) { d.files.erase("help.npc"); },
         "help.npc: error: missing"},
        {"no dragon anywhere",
         [](DataFolder& d) {
             std::replace(d.maps["map13.map"].begin(), d.maps["map13.map"].end(), 99, 1);
         },
         "event table: error: the dragon (code 99) stands reachable on no map"},
        {"person walled in",
         [](DataFolder& d) {
             // Walls in the eight cells around the person at (30,10). The centre is skipped,
             // because overwriting it would remove the person who is to be reported.
             for (int r = 9; r <= 11; ++r)
                 for (int c = 29; c <= 31; ++c)
                     if (r != 10 || c != 30) d.cell("mapin01.map", c, r) = 10;
         },
         "mapin01.map:(30,10): error: person (code 72) cannot be reached from the new-game "
         "position"},
    };
    // All rows write to the same folder, so a row that erases a file, such as help.npc, needs
    // write() to leave nothing behind from the row before.
    std::string dir = scratchFolder("lint_faults");
    for (const Fault& f : faults) {
        // Built anew for each row, so that faults do not pile up.
        DataFolder data;
        f.apply(data);
        data.write(dir + "/data");
        ToolResult r = runTool({"lint", dir + "/data"});
        EXPECT_EQ(r.exitCode, 1) << f.what;
        std::vector<std::string> errors = errorLines(r.output);
        EXPECT_EQ(errors.size(), 1u) << f.what << ":\n" << r.output;
        // The size check above does not stop the test, so an empty list must be skipped before
        // errors[0] is read. The remaining rows still run.
        if (errors.empty()) continue;
        EXPECT_NE(errors[0].find(f.expected), std::string::npos) << f.what << ": " << errors[0];
    }
}

TEST(Lint, NameDifferingInCaseIsAWarningOnly) {
    std::string dir = scratchFolder("lint_case");
    DataFolder data;
    // The bytes are taken over before the old name is erased. In the other order there would be no
    // picture left to copy.
    data.files["GRASS2.MDT"] = data.files["grass2.mdt"];
    data.files.erase("grass2.mdt");
    data.write(dir + "/data");
    ToolResult r = runTool({"lint", dir + "/data"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("GRASS2.MDT: warning: the game opens \"grass2.mdt\""),
              std::string::npos)
        << r.output;
}

TEST(Lint, EventRowWithoutItsPersonIsAWarning) {
    std::string dir = scratchFolder("lint_event_row");
    DataFolder data;
    // Removes each code 68 from map 2, so the event row for npc04.npc has nobody left to trigger
    // it.
    std::replace(data.maps["map02.map"].begin(), data.maps["map02.map"].end(), 68, 1);
    data.write(dir + "/data");
    ToolResult r = runTool({"lint", dir + "/data"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("event table: warning: \"npc04.npc\" (code 68 on map 2) never happens"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("0 errors, 1 warning\n"), std::string::npos) << r.output;
}

TEST(Lint, WalkCrossesEdgesDoorsAndWaysOutButNotWater) {
    // Map 2 lies left of map 1; its interior is entered by a door. On map 3 a person stands on an
    // island, and in mapin02 one stands in a room that only a way out of a wall can reach.
    std::string dir = scratchFolder("lint_walk");
    DataFolder data;
    data.cell("map02.map", 20, 15) = 88;    // reached over the edge from map 1
    // A door leads to the same column two rows up, here from (12,20) to (12,18). A way out goes
    // two rows down, so the one at (20,25) arrives on map 2 at (20,27).
    data.cell("map02.map", 12, 20) = -8;    // door into mapin02 at (12,18)
    data.cell("mapin02.map", 12, 12) = 71;  // reached through that door
    data.cell("mapin02.map", 20, 25) = 23;  // and a way out of that room
    for (int r = 4; r <= 8; ++r)
        for (int c = 4; c <= 8; ++c) data.cell("map03.map", c, r) = (r == 6 && c == 6) ? 87 : -1;
    for (int c = 1; c <= 50; ++c) data.cell("mapin03.map", c, 15) = 11;  // a wall across the room
    data.cell("mapin03.map", 30, 20) = 69;  // below the wall: mapin03 has no door, never entered
    data.write(dir + "/data");
    ToolResult r = runTool({"lint", dir + "/data"});
    std::vector<std::string> errors = errorLines(r.output);
    // Exactly two errors also proves that the people with codes 88 and 71 were reached, since each
    // would otherwise add a line. The assertion stops the test before the indexing below can run
    // past the end.
    ASSERT_EQ(errors.size(), 2u) << r.output;
    EXPECT_NE(errors[0].find("map03.map:(6,6): error: person (code 87) cannot be reached"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("mapin03.map:(30,20): error: person (code 69) cannot be reached"),
              std::string::npos)
        << errors[1];
}

TEST(Lint, WayOutOntoAnIslandIsADeadEnd) {
    // Into mapin02 by a door on map 2; its way out puts the player on a cell ringed by water.
    std::string dir = scratchFolder("lint_dead_end");
    DataFolder data;
    data.cell("map02.map", 12, 20) = -8;
    data.cell("mapin02.map", 20, 25) = 23;
    // Water on the four straight neighbours of the arrival cell (20,27) is enough to cut it off.
    // The diagonals stay open, and the cell itself must not be water, or the way out would be
    // reported as blocked.
    for (auto [c, r] : {std::pair{19, 27}, {21, 27}, {20, 26}, {20, 28}})
        data.cell("map02.map", c, r) = -1;
    data.write(dir + "/data");
    ToolResult r = runTool({"lint", dir + "/data"});
    EXPECT_EQ(r.exitCode, 1);
    std::vector<std::string> errors = errorLines(r.output);
    ASSERT_EQ(errors.size(), 1u) << r.output;
    EXPECT_NE(errors[0].find("map02.map:(20,27): error: the player can get here but never back"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("(1 such cell on this map)"), std::string::npos) << errors[0];
}

TEST(Lint, DataFolderThatCannotBeEnteredIsAUsageError) {
    // Exit code 2 sets a folder that cannot be opened apart from 1, which means lint ran and found
    // errors.
    EXPECT_EQ(runTool({"lint", "/nonexistent/data"}).exitCode, 2);
}

}  // namespace
