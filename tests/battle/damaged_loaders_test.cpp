// tests/battle/damaged_loaders_test.cpp - damaged data files through the game's own loaders: cut at every
// item and inside items, wrong headers, huge and negative sizes, missing files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/roster.h"
#include "core/items.h"
#include "core/random.h"
#include "damaged_file.h"
#include "scratch_files.h"
#include "screen/font.h"
#include "screen/image.h"
#include "screen/tilebank.h"
#include "script/pages.h"
#include "world/mapgrid.h"

namespace support {
namespace {

// The shipped data files are read through this full path, while the tests write their damaged
// copies under bare names, so the two never mix.
const fs::path kData = fs::path(GLOOMFEN_SOURCE_DIR) / "data";

// The items of a plain comma file (no quotes): start and end offsets of each.
struct Span {
    size_t begin, end;
};
// Runs of delimiters give no empty items, so "2,3\r\n" yields the spans 0-1 and 2-3. An empty text
// yields none.
std::vector<Span> plainItems(const std::string& text) {
    std::vector<Span> items;
    size_t start = std::string::npos;
    // The loop takes one step past the last character so that an item with no delimiter after it
    // is still closed.
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool delimiter = i == text.size() || text[i] == ',' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == ' ';
        if (!delimiter && start == std::string::npos) start = i;
        if (delimiter && start != std::string::npos) {
            items.push_back({start, i});
            start = std::string::npos;
        }
    }
    return items;
}

// The value item i has in the file cut at `cut`: whole, its first characters, or gone (0).
int32_t valueAfterCut(const std::string& text, const std::vector<Span>& items, size_t i,
                      size_t cut) {
    // An index past the list counts as gone too, so a caller may ask for more items than the file
    // has.
    if (i >= items.size() || items[i].begin >= cut) return 0;
    // With "125" at offsets 10 to 13, a cut at 11 leaves "1" and the value is 1; a cut at 13 or
    // later leaves the whole number.
    return numberValue(text.substr(items[i].begin, std::min(items[i].end, cut) - items[i].begin));
}

// Every place to cut a file: right after each item's delimiter, and one character into each item
// longer than one character.
std::vector<size_t> cutPlaces(const std::vector<Span>& items) {
    // Items at 0-1 and 2-4 give the cuts 0, 2 and 3. The first cut, at the start of the first
    // item, leaves nothing of it, and the uncut file is not in the list.
    std::vector<size_t> cuts;
    for (const Span& s : items) {
        cuts.push_back(s.begin);
        if (s.end - s.begin > 1) cuts.push_back(s.begin + 1);
    }
    return cuts;
}

TEST_F(DamagedFile, MapCutAnywhereLoadsWhatItHoldsAndTheRestReadsAsTileZero) {
    const std::string full = readFile(kData / "map18.map");
    const std::vector<Span> items = plainItems(full);
    // The loop below indexes items[2], the first cell after the two sizes, so at least three items
    // must exist.
    ASSERT_GT(items.size(), 2u);
    const int32_t rows = numberValue(full.substr(items[0].begin, items[0].end - items[0].begin));
    const int32_t columns = numberValue(full.substr(items[1].begin, items[1].end - items[1].begin));
    int checked = 0;
    for (size_t cut : cutPlaces(items)) {
        // Cutting exactly at items[2].begin is kept: both sizes are there and no cell is, so each
        // cell must read 0.
        if (cut < items[2].begin) continue;  // the two sizes are whole
        writeFile("map18.map", full.substr(0, cut));
        ASSERT_TRUE(loadMap("map18.map", 18, 3, 4)) << "cut at byte " << cut;
        ASSERT_EQ(MapGrid.rows, rows);
        ASSERT_EQ(MapGrid.columns, columns);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                // Cells follow the two sizes row by row. With 10 columns, column 1 of row 2 is
                // item 2 + 10 + 0 = 12.
                const int32_t want =
                    valueAfterCut(full, items, 2 + size_t(r - 1) * columns + (c - 1), cut);
                ASSERT_EQ(MapGrid.at(c, r).tile, want)
                    << "cell " << c << "," << r << ", cut at " << cut;
            }
        // The row below the map is checked from column 0 to columns + 1, corners included, because
        // it must block however little of the file was left.
        for (int c = 0; c <= columns + 1; ++c)
            ASSERT_FALSE(MapGrid.at(c, rows + 1).walkable) << "the bottom margin blocks";
        ++checked;
    }
    // Guards against the loop passing because nearly all cuts were skipped or the file shrank.
    EXPECT_GT(checked, 1000);
}

TEST_F(DamagedFile, MapWithABadHeaderOrNoFileIsRefusedAndThePreviousMapStays) {
    struct Case {
        const char* what;
        bool present;
        // A std::string rather than a C string, since the binary case holds a zero byte and is
        // built with its length given.
        std::string header;
    };
    const Case cases[] = {
        {"missing file", false, ""},
        {"empty file", true, ""},
        {"zero rows", true, "0,10\n1,1"},
        {"zero columns", true, "10,0\n1,1"},
        {"67 rows", true, "67,10\n"},
        {"67 columns", true, "10,67\n"},
        {"negative rows", true, "-5,10\n"},
        {"negative columns", true, "10,-1\n"},
        {"huge rows", true, "99999999999,10\n"},
        {"lowest number", true, "-2147483648,-2147483648\n"},
        {"words", true, "rows,columns\n"},
        {"binary", true, std::string("\xff\xfe\x00\x01", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly loaded good map, so what is checked afterwards cannot
        // come from an earlier case.
        writeFile("good.map", "2,3\n1,2,3\n4,5,6\n");
        ASSERT_TRUE(loadMap("good.map", 5, 1, 1));
        // The previous case may have left its bad.map behind; without this the missing-file case
        // could open it.
        fs::remove("bad.map");
        if (c.present) writeFile("bad.map", c.header);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadMap("bad.map", 7, 9, 9));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("bad.map"), std::string::npos)
            << "the message names the file: " << said;
        // Counting line ends holds the loader to a single message per refused file.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line: " << said;
        EXPECT_EQ(MapGrid.rows, 2);
        EXPECT_EQ(MapGrid.columns, 3);
        // at() takes the column first, so (3, 2) is the last number of the good map, 6.
        EXPECT_EQ(MapGrid.at(3, 2).tile, 6);
    }
    // The largest map the grid holds loads, and its margin still blocks.
    writeFile("big.map", "66,66\n");
    // 66 is accepted where 67 was refused above. The file holds no cells, so the corner tile reads
    // 0, and (67, 67) must still be a valid margin cell.
    ASSERT_TRUE(loadMap("big.map", 1, 0, 0));
    EXPECT_FALSE(MapGrid.at(67, 67).walkable);
    EXPECT_EQ(MapGrid.at(66, 66).tile, 0);
}

// A roster of 28 records "Enemy n",n,n+1,n+2,n%2,n+3 written one per line.
std::string rosterText() {
    // The neighbouring number fields differ within a record, so a field read from the wrong place
    // shows up as a wrong value. Record 14 is "Enemy 14",14,15,16,0,17.
    std::string text;
    for (int n = 1; n <= 28; ++n)
        text += "Enemy " + std::to_string(n) + "," + std::to_string(n) + "," +
                std::to_string(n + 1) + "," + std::to_string(n + 2) + "," + std::to_string(n % 2) +
                "," + std::to_string(n + 3) + "\r\n";
    return text;
}

// Three enemies: records 1, the one under test, and 28.
int rolledRecord = 1;
// Set back to 0 before each encounter, so that the first roll taken is the one for the number of
// enemies.
int rollIndex = 0;
double threeEnemies() {
    // A roll of n comes out as floor(n u) + 1. 0.9 of 3 gives 3 enemies, and (record - 0.5) / 28
    // lands in the middle of the record's share: for 14, floor(13.5) + 1 = 14.
    const double rolls[4] = {0.9, 0.5 / 28, (rolledRecord - 0.5) / 28, 27.5 / 28};
    return rolls[rollIndex++ % 4];
}

TEST_F(DamagedFile, RosterCutAnywhereFillsTheSlotsFromWhatIsLeftAndEmptiesTheRest) {
    const std::string full = rosterText();
    // Items of the roster: names run to the comma, so split on commas and line ends only.
    std::vector<Span> items;
    size_t start = 0;
    for (size_t i = 0; i <= full.size(); ++i) {
        if (i == full.size() || full[i] == ',' || full[i] == '\r') {
            // After the last line end start equals the text size, so no empty item is added there.
            if (i > start) items.push_back({start, i});
            // A record ends in two characters, "\r\n", and both are stepped over; a comma is only
            // one.
            start = i + (i < full.size() && full[i] == '\r' ? 2 : 1);
        }
    }
    ASSERT_EQ(items.size(), 28u * 6);
    overrideRandomSource(threeEnemies);
    for (size_t cut : cutPlaces(items)) {
        writeFile("enemy.dat", full.substr(0, cut));
        // The first, a middle and the last record, so that a cut falls before, inside and after
        // the record under test.
        for (int record : {1, 14, 28}) {
            rolledRecord = record;
            rollIndex = 0;
            rollEncounter();
            ASSERT_EQ(enemyCount, 3);
            // Slots count from 1, and the second enemy is the one rolled from rolledRecord.
            const Enemy& e = enemies[2];
            // Six items to a record: record 14 starts at item 13 * 6 = 78 with its name, and its
            // five numbers are items 79 to 83.
            const size_t first = size_t(record - 1) * 6;
            // A name cut inside keeps its first characters: with the cut at byte 1, record 1 is
            // called "E".
            const std::string wantName =
                items[first].begin >= cut
                    ? ""
                    : full.substr(items[first].begin,
                                  std::min(items[first].end, cut) - items[first].begin);
            EXPECT_EQ(e.name, wantName) << "record " << record << ", cut at " << cut;
            const int32_t* fields[5] = {&e.hitPoints, &e.attack, &e.defence, &e.poisonous, &e.gold};
            for (int f = 0; f < 5; ++f)
                EXPECT_EQ(*fields[f], valueAfterCut(full, items, first + 1 + f, cut))
                    << "record " << record << " field " << f << ", cut at " << cut;
        }
    }
}

TEST_F(DamagedFile, MissingRosterGivesEmptyEnemiesAndSaysSoOnce) {
    overrideRandomSource(threeEnemies);
    rolledRecord = 5;
    // The capture spans all three encounters, so a message repeated by a later roll would break
    // the limit of one line.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        rollIndex = 0;
        rollEncounter();
        ASSERT_EQ(enemyCount, 3);
        for (int slot = 1; slot <= 3; ++slot) {
            EXPECT_EQ(enemies[slot].name, "");
            EXPECT_EQ(enemies[slot].hitPoints, 0) << "an empty slot counts as slain";
        }
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("enemy.dat"), std::string::npos);
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(DamagedFile, FontCutAtEveryGlyphKeepsTheGlyphsBeforeAndBlanksTheRest) {
    const std::string full = readFile(kData / "font.dat");
    const std::vector<Span> items = plainItems(full);
    // 126 glyphs of 8 rows by 6 columns make 6048 items.
    ASSERT_EQ(items.size(), 6048u);
    writeFile("font.dat", full);
    FontLoad();
    // The glyphs of the undamaged font, kept as the reference. Its shape must match fontGlyphs,
    // because the copy below takes the size of this array; codes, rows and columns are used from
    // 1.
    static int32_t whole[129][9][7];
    std::memcpy(whole, fontGlyphs, sizeof whole);
    for (int glyphs = 0; glyphs <= 126; glyphs += 5) {
        // Cut at the glyph boundary, and inside the first item of the next glyph.
        for (size_t extra : {size_t(0), size_t(1)}) {
            const size_t cut =
                glyphs == 126 ? full.size() : items[size_t(glyphs) * 48].begin + extra;
            writeFile("font.dat", full.substr(0, cut));
            // Without this fill the glyphs of the previous load would still be there, and a loader
            // that skipped the lost ones would pass.
            std::memset(fontGlyphs, 0x7f, sizeof fontGlyphs);  // whatever was there before
            FontLoad();
            for (int code = 1; code <= 126; ++code)
                for (int r = 1; r <= 8; ++r)
                    for (int k = 1; k <= 6; ++k) {
                        // Glyph code 2 starts at item 48, and its second row at item 54.
                        const size_t item = size_t(code - 1) * 48 + size_t(r - 1) * 6 + (k - 1);
                        // Glyphs before the cut must equal the undamaged ones. Those after it read
                        // 0, apart from an item cut inside, which keeps the value of its first
                        // character.
                        const int32_t want = code <= glyphs ? whole[code][r][k]
                                                            : valueAfterCut(full, items, item, cut);
                        ASSERT_EQ(fontGlyphs[code][r][k], want)
                            << "code " << code << ", cut at " << cut;
                    }
        }
    }
}

bool samePage(const ScriptPage& a, const ScriptPage& b) {
    for (int i = 0; i < kPageLines; ++i)
        if (a.lines[i] != b.lines[i]) return false;
    for (int i = 0; i < kPageAnswers; ++i)
        if (a.answers[i] != b.answers[i] || a.targets[i] != b.targets[i]) return false;
    return a.pageNumber == b.pageNumber;
}

TEST_F(DamagedFile, ScriptCutAtEveryRecordKeepsTheWholePagesBeforeIt) {
    for (const char* name : {"help.npc", "intro.npc", "npc01.npc"}) {
        SCOPED_TRACE(name);
        const std::string full = readFile(kData / name);
        ASSERT_FALSE(full.empty());
        // Where each record of twelve items ends, found by reading the whole file.
        ItemReader reader;
        // The record ends come from the game's own reader, so the cuts fall where it really stops,
        // whatever quotes or commas the text holds.
        reader.openText(full);
        std::vector<size_t> recordEnds;
        std::vector<ScriptPage> pages;
        while (!sourceEnded(reader)) {
            pages.push_back(readPageRecord(reader));
            recordEnds.push_back(reader.textPos);
        }
        ASSERT_FALSE(pages.empty());
        for (size_t r = 0; r < recordEnds.size(); ++r) {
            // Cut right after record r, and a few characters into the record after it.
            for (size_t extra : {size_t(0), size_t(3)}) {
                // The limit matters for the last record, which has nothing after it to cut into.
                const size_t cut = std::min(full.size(), recordEnds[r] + extra);
                const std::string text = full.substr(0, cut);
                ItemReader counter;
                counter.openText(text);
                const int32_t count = countPages(counter);
                // A clean cut leaves r + 1 records; leftover characters of the next one may add
                // one more.
                EXPECT_GE(count, int32_t(r + 1));
                EXPECT_LE(count, int32_t(r + 2)) << "a record cut short counts once";
                for (size_t page = 1; page <= r + 1; ++page) {
                    // A new reader for each page, so that every lookup starts at the beginning of
                    // the text. Pages count from 1, the pages vector from 0.
                    ItemReader cutReader;
                    cutReader.openText(text);
                    EXPECT_TRUE(samePage(readPage(cutReader, int32_t(page)), pages[page - 1]))
                        << "page " << page << " of a file cut after record " << r + 1;
                }
                ItemReader beyond;
                beyond.openText(text);
                // One past the count is beyond even a partial last record.
                const ScriptPage past = readPage(beyond, count + 1);
                EXPECT_TRUE(past.lines[0].empty() && !past.hasAnswers())
                    << "past the end every page is empty";
            }
        }
    }
}

// Image files: the reader never stores more than its buffer holds, and the tile bank never keeps an
// image whose size claims more pixels than its buffer holds (drawing it would read beyond the buffer).

TEST_F(DamagedFile, DamagedImageFilesNeverFillMoreThanTheirBuffer) {
    struct Case {
        const char* what;
        bool present;
        std::string bytes;
        long stored;  // what loadImageFile reports for a 808-byte buffer
    };
    // For accepted headers the result is the smallest of the claimed length, the bytes present and
    // the buffer size: 404 claimed with 104 present gives 104, and 65535 claimed gives 808.
    const Case cases[] = {
        {"missing", false, "", -1},
        {"empty", true, "", -1},
        {"wrong first byte", true, "\x00" + imageBody(20, 20, 400), -1},
        {"short 7-byte header", true, "\xfd\x00\xa0", 0},
        {"short 5-byte header", true, "\xfe\x10", 0},
        {"zero length", true, fdHeader(0) + imageBody(20, 20, 400), 0},
        {"data cut short", true, fdHeader(404) + imageBody(20, 20, 100), 104},
        {"length beyond the buffer", true, fdHeader(65535) + imageBody(20, 20, 2000), 808},
        {"negative 32-bit length", true, feHeader(0xffffffffu) + imageBody(20, 20, 400), 404},
        {"huge 32-bit length", true, feHeader(0x7fffffffu) + imageBody(20, 20, 1000), 808},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("grass1.mdt");
        if (c.present) writeFile("grass1.mdt", c.bytes);
        // The 64 extra bytes lie past the 808 the loader is told of, so an overrun lands in memory
        // the test owns and changes the 0x5a pattern.
        std::vector<uint8_t> buffer(808 + 64, 0x5a);
        EXPECT_EQ(loadImageFile("grass1.mdt", buffer.data(), 808), c.stored);
        for (size_t i = 808; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0x5a) << "written past the buffer";
        if (c.stored <= 0) {
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(buffer[i], 0x5a) << "a refused file leaves the buffer";
        }
    }
}

}  // namespace
}  // namespace support
