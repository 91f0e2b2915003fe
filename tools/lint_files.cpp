// tools/lint_files.cpp - lint of the palette, the images, the font, the scripts, the roster and the songs.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "lint.h"
#include "platform/files.h"
#include "screen/image.h"
#include "screen/tilebank.h"
#include "script/pages.h"
#include "sound/music.h"
#include "sound/sound_midi.h"
#include "toolio.h"
#include "world/events.h"
#include "world/tiles.h"

// Checks the palette, images, font, scripts, enemy roster and songs of a data folder, and reports
// what it finds through a LintReport. The file-based checks first resolve a name with presentFile
// and give up on that file when it returns an empty string, since the error is then already
// reported. Binary files go through imageHeader before their contents are looked at, while text
// files are walked item by item with an ItemReader. lintScriptText works on text alone, so it
// needs no file; lintScripts feeds it the names collected by scriptNames. The report is the only
// state passed from one check to the next, and a finding only adds to it.
void LintReport::error(const std::string& where, const std::string& what) {
    ++errors;
    if (lines)
        lines->push_back(where + ": error: " + what);
    else
        std::printf("%s: error: %s\n", where.c_str(), what.c_str());
}

// Takes the same route as error but raises its own counter, so a caller can tell a folder with
// only warnings from one with errors.
void LintReport::warning(const std::string& where, const std::string& what) {
    ++warnings;
    if (lines)
        lines->push_back(where + ": warning: " + what);
    else
        std::printf("%s: warning: %s\n", where.c_str(), what.c_str());
}

// Callers must go on with the returned name rather than the one they asked for, so that later
// reads and findings use the spelling found on disk.
std::string presentFile(const std::string& name, LintReport& report) {
    if (fileExists(name)) return name;
    std::string found = resolveGameFile(name);
    if (!found.empty()) {
        report.warning(found, "the game opens \"" + name + "\"; this name differs only in case");
        return found;
    }
    report.error(name, "missing");
    return "";
}

// Call this before reading the item: afterwards textPos has moved on and the answer belongs to the
// item that follows. Blanks and line breaks are skipped first, because the position may still be
// on the line where the previous item ended.
int itemLine(const ItemReader& reader) {
    size_t pos = reader.text.find_first_not_of(" \t\r\n", reader.textPos);
    if (pos == std::string::npos) pos = reader.text.size();
    int line = 1;
    for (size_t i = 0; i < pos; ++i) {
        char c = reader.text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= reader.text.size() || reader.text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

// A file that cannot be opened gives 0, the same as one without items.
int countItems(const std::string& fileName) {
    ItemReader reader;
    if (!reader.open(fileName)) return 0;
    int count = 0;
    while (!sourceEnded(reader)) {
        reader.readTextItem();
        ++count;
    }
    return count;
}

namespace {

std::string at(const std::string& file, int line) { return file + ":" + std::to_string(line); }

// The header of an image or palette file as the game reads it: where its data starts and how many
// bytes it declares. False (after an error) when the game would leave the buffer as it was, or
// fill it only in part.
bool imageHeader(const std::string& file, const std::vector<uint8_t>& bytes, size_t& headerSize,
                 size_t& declared, LintReport& report) {
    // Must come first, as the next test reads bytes[0].
    if (bytes.empty()) {
        report.error(file, "empty file");
        return false;
    }
    if (bytes[0] != 0xFD && bytes[0] != 0xFE) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", bytes[0]);
        report.error(file, std::string("first byte is ") + hex +
                               ", neither 0xFD nor 0xFE: the game loads nothing");
        return false;
    }
    // The first byte selects the layout: 0xFD has a 7-byte header with a 16-bit length in bytes 5
    // and 6, 0xFE a 5-byte header with a 32-bit length in bytes 1 to 4.
    headerSize = bytes[0] == 0xFD ? 7 : 5;
    // Keeps the length bytes read below inside the buffer.
    if (bytes.size() < headerSize) {
        report.error(file, "the header is cut short");
        return false;
    }
    // Both lengths are stored low byte first. With 0xFD, bytes[5] = 0x00 and bytes[6] = 0x04 give
    // 4 << 8 = 1024.
    declared = bytes[0] == 0xFD ? size_t(bytes[5] | (bytes[6] << 8))
                                : size_t(bytes[1]) | size_t(bytes[2]) << 8 |
                                      size_t(bytes[3]) << 16 | size_t(bytes[4]) << 24;
    size_t held = bytes.size() - headerSize;
    if (held < declared) {
        report.error(file, "the header declares " + std::to_string(declared) +
                               " data bytes, the file holds " + std::to_string(held));
        return false;
    }
    // Surplus bytes only earn a warning and the header still counts as good, so the caller carries
    // on with the contents.
    if (held > declared)
        report.warning(file, std::to_string(held - declared) +
                                 " bytes after the declared data are never read");
    return true;
}

}  // namespace

// Looks at the file twice: the raw bytes for the header, then the data as loadImageFile delivers
// it, so the component check runs on loaded values.
void lintPalette(LintReport& report) {
    std::string file = presentFile("nmedia.pal", report);
    if (file.empty()) return;
    std::vector<uint8_t> bytes;
    readWholeFile(file, bytes);
    size_t headerSize = 0, declared = 0;
    if (!imageHeader(file, bytes, headerSize, declared, report)) return;
    // 256 entries of 4 bytes each; only the first three of an entry are checked, the fourth is
    // ignored.
    std::vector<uint8_t> data(1024, 0);
    long stored = loadImageFile(file, data.data(), data.size());
    if (declared != 1024 || stored != 1024) {
        report.error(file, "palette data is " + std::to_string(declared) + " bytes, not 1024");
        return;
    }
    // Component k of entry i is at i * 4 + k, so green of entry 5 is byte 21. The first value
    // above 63 ends the check, which keeps a wholly wrong palette down to one finding.
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k)
            if (data[size_t(i) * 4 + k] > 63) {
                report.error(file, "entry " + std::to_string(i) + " has " + "RGB"[k] +
                                       " component " + std::to_string(data[size_t(i) * 4 + k]) +
                                       ", above 63");
                return;
            }
}

namespace {

// One loaded image file, laid out as 4 bytes of dimensions followed by one byte per pixel. An
// empty file name marks an image that later checks must skip.
struct LoadedImage {
    std::string file;  // "" when missing or unreadable
    std::vector<uint8_t> data;
    long stored = 0;
    // With fewer than 4 bytes stored there are no dimensions to read, so both sizes come out as 0
    // and an image that was not loaded has the size 0x0.
    int width() const { return stored >= 4 ? imageWidth(data.data()) : 0; }
    int height() const { return stored >= 4 ? imageHeight(data.data()) : 0; }
    // Has no guard of its own: check the file name and the dimensions before reading through it.
    const uint8_t* pixels() const { return data.data() + 4; }
};

std::string size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

std::string pixel(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// The 20x20 pictures of the map: every picture, mask and background the tile catalogue draws.
std::set<int> mapPictures() {
    // A set, because many tile codes may share a picture and each should be reported once.
    std::set<int> out;
    for (int code = kFirstTileCode; code <= kLastTileCode; ++code) {
        TileInfo info = tileInfo(code);
        out.insert(info.picture);
        // kTileImageCount in the mask field means the tile has no mask; its background is then
        // left out.
        if (info.mask != kTileImageCount) {
            out.insert(info.mask);
            out.insert(info.background);
        }
    }
    // Drops the "no image" value in case it came in as a picture or background, because callers
    // use the results as indexes into an array of exactly kTileImageCount images.
    out.erase(kTileImageCount);
    return out;
}

// Checks the sheet's total size first, because the frames are cut out at fixed steps of
// kPlayerFrameBytes. Each frame is then judged by itself, so one bad frame does not hide the
// others.
void lintPlayerSheet(const LoadedImage& img, LintReport& report) {
    const int sheetBytes = kPlayerFrameBytes * kPlayerFrames;
    if (img.stored != sheetBytes) {
        report.error(img.file, "the player sheet holds " + std::to_string(img.stored) +
                                   " bytes, 16 images of 16x16 are " + std::to_string(sheetBytes));
        return;
    }
    static const char* const kFacing[4] = {"down", "right", "up", "left"};
    // Four frames in a row share a facing: frame 6 gives 6 / 4 = 1, "right".
    for (int k = 0; k < kPlayerFrames; ++k) {
        const uint8_t* image = img.data.data() + size_t(k) * kPlayerFrameBytes;
        std::string frame = "frame " + std::to_string(k) + " (walking " + kFacing[k / 4] + ")";
        if (imageWidth(image) != 16 || imageHeight(image) != 16) {
            report.error(img.file, frame + " is " + size(imageWidth(image), imageHeight(image)) +
                                       ", not 16x16");
            // The pixel walk below assumes rows of 16, so a frame of another size is not looked at
            // further.
            continue;
        }
        // Colour 0 is the see-through ground around the figure; a 0 the figure encloses would
        // show the map through the player, so every 0 must connect to the frame's border.
        const uint8_t* px = image + 4;
        std::vector<bool> outside(256, false);
        std::vector<int> todo;
        bool any = false;
        // Seeds the fill with every 0 on the frame's edge and notes whether the frame has any
        // coloured pixel at all.
        for (int i = 0; i < 256; ++i) {
            any = any || px[i] != 0;
            int x = i % 16, y = i / 16;
            if (px[i] == 0 && (x == 0 || y == 0 || x == 15 || y == 15))
                outside[size_t(i)] = true, todo.push_back(i);
        }
        while (!todo.empty()) {
            int i = todo.back();
            todo.pop_back();
            int x = i % 16, y = i / 16;
            // Only the four straight neighbours connect, so a 0 that touches the outside just at a
            // corner counts as enclosed.
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] > 15 || n[1] > 15) continue;
                int j = n[1] * 16 + n[0];
                // Marking a pixel as it is queued, not as it is taken out, puts it in the list
                // only once and so guarantees the loop ends.
                if (px[j] == 0 && !outside[size_t(j)]) outside[size_t(j)] = true, todo.push_back(j);
            }
        }
        // An all-0 frame needs its own test: every pixel connects to the border, so the search for
        // enclosed pixels finds nothing.
        if (!any) report.error(img.file, frame + " is all colour 0: the player would be invisible");
        // Whatever 0 the fill did not reach is enclosed; the first one in row order stands for the
        // frame.
        for (int i = 0; i < 256; ++i)
            if (px[i] == 0 && !outside[size_t(i)]) {
                report.error(
                    img.file,
                    frame + " pixel " + pixel(i % 16, i / 16) +
                        " is colour 0 inside the figure: the map would show through the player");
                break;
            }
    }
}

}  // namespace

// Works in two stages: every image is loaded and checked by itself, then the rules that depend on
// an image's role or on a pair of images are applied. An image that failed the first stage keeps
// an empty file name, which is how the second stage knows to pass over it.
void lintImages(LintReport& report) {
    std::vector<LoadedImage> images(kTileImageCount);
    for (int i = 0; i < kTileImageCount; ++i) {
        const TileFile& tf = kTileFiles[i];
        LoadedImage& img = images[size_t(i)];
        std::string file = presentFile(tf.fileName, report);
        if (file.empty()) continue;
        std::vector<uint8_t> bytes;
        readWholeFile(file, bytes);
        size_t headerSize = 0, declared = 0;
        if (!imageHeader(file, bytes, headerSize, declared, report)) continue;
        // Tested before loading, since the buffer below has exactly this capacity.
        if (declared > tf.capacity) {
            report.error(file, std::to_string(declared) +
                                   " data bytes do not fit the game's buffer of " +
                                   std::to_string(tf.capacity));
            continue;
        }
        img.data.assign(tf.capacity, 0);
        img.stored = loadImageFile(file, img.data.data(), img.data.size());
        if (img.stored < 0) continue;
        img.file = file;
        // The player sheet is a run of frames, not one image, so the size sum below does not
        // apply; lintPlayerSheet checks it after the loop.
        if (i == imgGuy) continue;
        if (img.stored < 4) {
            report.error(file,
                         "holds " + std::to_string(img.stored) + " bytes, too few for an image");
            img.file.clear();
            continue;
        }
        // 4 bytes of dimensions plus one per pixel: a 20x20 image needs 404.
        long needed = 4 + long(img.width()) * img.height();
        if (needed > img.stored) {
            report.error(file, "a " + size(img.width(), img.height()) + " image needs " +
                                   std::to_string(needed) + " bytes, the file holds " +
                                   std::to_string(img.stored));
            // Clearing the name keeps the mask and person checks from reading pixels the file does
            // not hold. Surplus bytes do no such harm, so that branch leaves the name set.
            img.file.clear();
        } else if (needed < img.stored) {
            report.warning(file, std::to_string(img.stored - needed) + " bytes after the " +
                                     size(img.width(), img.height()) + " image are never drawn");
        }
    }

    if (!images[imgGuy].file.empty()) lintPlayerSheet(images[imgGuy], report);

    // Covers masks and backgrounds as well as pictures, so a wrong size is reported here and the
    // mask comparison further down can skip it without a word.
    for (int i : mapPictures()) {
        const LoadedImage& img = images[size_t(i)];
        if (!img.file.empty() && (img.width() != 20 || img.height() != 20))
            report.error(img.file,
                         "map pictures are 20x20, this one is " + size(img.width(), img.height()));
    }
    const LoadedImage& gold = images[imgGold];
    if (!gold.file.empty() && (gold.width() > 20 || gold.height() > 20))
        report.error(gold.file, "the gold icon is at most 20x20, this one is " +
                                    size(gold.width(), gold.height()));
    for (int i : {imgPoti, imgPoti2, imgPoti3, imgPoison1}) {
        const LoadedImage& img = images[size_t(i)];
        if (!img.file.empty() && (img.width() > 18 || img.height() > 10))
            report.error(img.file,
                         "inventory icons are drawn 10 pixels apart: at most 18x10, this one is " +
                             size(img.width(), img.height()));
    }

    // People: the mask is 0 on the figure and 255 around it, the person 0 wherever the mask is 255.
    std::set<std::pair<int, int>> pairs;
    // The background is left out of the pair, so a person who stands on several grounds with the
    // same mask is compared once.
    for (int code = kFirstTileCode; code <= kLastTileCode; ++code) {
        TileInfo info = tileInfo(code);
        if (info.mask != kTileImageCount) pairs.insert({info.mask, info.picture});
    }
    // Several people may share a mask; this makes its own pixel values be checked just the first
    // time it turns up.
    std::set<int> masksChecked;
    for (auto [maskId, personId] : pairs) {
        const LoadedImage& mask = images[size_t(maskId)];
        const LoadedImage& person = images[size_t(personId)];
        // The loops below read 400 pixels, which is right only for exactly 20x20.
        if (mask.file.empty() || mask.width() != 20 || mask.height() != 20) continue;
        if (masksChecked.insert(maskId).second)
            for (int p = 0; p < 400; ++p)
                if (mask.pixels()[p] != 0 && mask.pixels()[p] != 255) {
                    report.error(mask.file, "mask pixel " + pixel(p % 20, p / 20) + " is " +
                                                std::to_string(mask.pixels()[p]) +
                                                "; a mask holds only 0 and 255");
                    break;
                }
        // Comes after the mask's own check, so a mask is still checked when its person is missing
        // or of the wrong size.
        if (person.file.empty() || person.width() != 20 || person.height() != 20) continue;
        // Position p becomes column p % 20 and row p / 20, so p = 47 is reported as (7,2). One
        // mismatch per pair is enough.
        for (int p = 0; p < 400; ++p)
            if (mask.pixels()[p] == 255 && person.pixels()[p] != 0) {
                report.error(person.file, "pixel " + pixel(p % 20, p / 20) + " is " +
                                              std::to_string(person.pixels()[p]) +
                                              " where its mask " + mask.file +
                                              " is 255; it would show mixed with the ground");
                break;
            }
    }
}

void lintFont(LintReport& report) {
    std::string file = presentFile("font.dat", report);
    if (file.empty()) return;
    ItemReader reader;
    reader.open(file);
    int count = 0, bad = 0;
    while (!sourceEnded(reader)) {
        // Taken before the read, which moves the reader past the item.
        int line = itemLine(reader);
        int32_t v = reader.readNumberItem();
        ++count;
        // bad goes up only for wrong values, because the tests before it cut the condition short.
        // The first five are printed and the rest stay silent, so a file of another kind does not
        // flood the report; all items are still counted for the check below.
        if (v != 0 && v != 1 && bad++ < 5)
            report.error(at(file, line),
                         "item " + std::to_string(count) + " is " + std::to_string(v) +
                             "; glyph cells are 0 or 1 (the game shows its font error screen)");
    }
    if (count != 6048)
        report.error(
            file, "holds " + std::to_string(count) + " items, 126 glyphs of 8 rows of 6 are 6048");
}

// Every script the game runs: the event table's, the quest givers', the generic remarks, and
// the scenes' own.
std::vector<std::string> scriptNames() {
    // The set removes names used by several tables or rows and sorts the result, so findings come
    // out in a steady order.
    std::set<std::string> names;
    EventTable table = eventTable();
    // A row may have a null or an empty script name; the pointer has to be tested before it is
    // followed.
    for (int i = 0; i < table.count; ++i)
        if (table.rows[i].script && *table.rows[i].script) names.insert(table.rows[i].script);
    QuestGiverTable givers = questGivers();
    for (int i = 0; i < givers.count; ++i) {
        if (givers.rows[i].script && *givers.rows[i].script) names.insert(givers.rows[i].script);
        if (givers.rows[i].otherwise && *givers.rows[i].otherwise)
            names.insert(givers.rows[i].otherwise);
    }
    for (const char* name : kGenericRemarks) names.insert(name);
    // The scenes name these themselves.
    for (const char* name : {"item1.npc", "item2.npc", "item3.npc", "item4.npc", "item5.npc",
                             "killer01.npc", "killer02.npc", "intro.npc", "help.npc"})
        names.insert(name);
    return std::vector<std::string>(names.begin(), names.end());
}

namespace {

// Longest line or answer accepted, measured as the string's size: 39 passes, 40 is an error.
constexpr size_t kLineWidth = 39;

}  // namespace

// Reads the text twice, first as single items to see whether the last page is whole, then as page
// records. The page rules, the reachability walk and the loop search all work on those records,
// and page p sits at index p - 1 throughout.
void lintScriptText(const std::string& file, const std::string& text, LintReport& report) {
    ItemReader reader;
    reader.openText(text);
    int items = 0;
    while (!sourceEnded(reader)) {
        reader.readTextItem();
        ++items;
    }
    reader.openText(text);
    std::vector<ScriptPage> pages;
    // Runs parallel to pages: the line on which each page starts, noted before its record is read.
    std::vector<int> lines;
    while (!sourceEnded(reader)) {
        lines.push_back(itemLine(reader));
        pages.push_back(readPageRecord(reader));
    }
    // Everything below relies on at least one page: lines.back() and the walk from page 1 would
    // otherwise go out of bounds.
    if (pages.empty()) {
        report.error(file, "holds no page");
        return;
    }
    // With 26 items, 26 % 12 = 2: two whole pages and a third with 2 of its items.
    if (items % kPageRecordItems != 0)
        report.error(
            at(file, lines.back()),
            "the last page has " + std::to_string(items % kPageRecordItems) + " of its 12 items");
    const int count = int(pages.size());
    for (int p = 0; p < count; ++p) {
        const ScriptPage& page = pages[size_t(p)];
        std::string where = at(file, lines[size_t(p)]);
        std::string name = "page " + std::to_string(p + 1);
        for (int k = 0; k < kPageLines; ++k)
            if (page.lines[k].size() > kLineWidth)
                report.error(where, name + " line " + std::to_string(k + 1) + " is " +
                                        std::to_string(page.lines[k].size()) +
                                        " characters; 39 fit the window");
        for (int k = 0; k < kPageAnswers; ++k)
            if (page.answers[k].size() > kLineWidth)
                report.error(where, name + " answer " + std::to_string(k + 1) + " is " +
                                        std::to_string(page.answers[k].size()) +
                                        " characters; 39 fit the window");
        // A page without a first answer offers no choice, so its targets are not checked.
        if (!page.hasAnswers()) {
            if (!page.answers[1].empty() || !page.answers[2].empty())
                report.warning(where,
                               name + " has no answer 1, so its other answers are never shown");
            continue;
        }
        if (page.answers[1].empty() && !page.answers[2].empty())
            report.warning(where, name + " answer 3 can never be chosen: answer 2 is empty");
        // Goes only as far as the last answer that can be chosen; targets beyond it cause no
        // finding. Target 0 passes both tests because it ends the script, and in a script of 3
        // pages target 4 is an error.
        for (int k = 0; k < page.lastSelectable(); ++k) {
            int32_t t = page.targets[k];
            if (t < 0)
                report.error(where, name + " answer " + std::to_string(k + 1) + " leads to page " +
                                        std::to_string(t) +
                                        "; pages count from 1, 0 ends the script");
            else if (t > count)
                report.error(where, name + " answer " + std::to_string(k + 1) + " leads to page " +
                                        std::to_string(t) + ", but the script has " +
                                        std::to_string(count));
        }
    }

    // Every page reachable from page 1.
    std::vector<bool> reached(size_t(count) + 1, false);
    // Page numbers index reached directly, so slot 0 stays unused.
    std::vector<int> todo = {1};
    reached[1] = true;
    while (!todo.empty()) {
        const ScriptPage& page = pages[size_t(todo.back() - 1)];
        todo.pop_back();
        if (!page.hasAnswers()) continue;
        for (int k = 0; k < page.lastSelectable(); ++k) {
            int32_t t = page.targets[k];
            // Leaves out 0, which ends the script, and targets out of range, which are reported
            // above; skipping pages already reached lets the walk finish when pages lead back to
            // each other.
            if (t >= 1 && t <= count && !reached[size_t(t)]) {
                reached[size_t(t)] = true;
                todo.push_back(t);
            }
        }
    }
    for (int p = 2; p <= count; ++p)
        if (!reached[size_t(p)])
            report.error(at(file, lines[size_t(p - 1)]),
                         "page " + std::to_string(p) + " is never reached from page 1");

    // Choosing answer 1 over and over must end the script: each loop is named once.
    std::vector<int> state(size_t(count) + 1, 0);  // 0 unseen, 1 on the current path, 2 done
    // Following only answer 1 gives each page at most one successor, so a walk is a single path.
    // Meeting a page in state 1 means the path has run into itself; meeting one in state 2 means
    // the rest was walked from an earlier start.
    for (int start = 1; start <= count; ++start) {
        std::vector<int> path;
        int p = start;
        while (p >= 1 && p <= count && state[size_t(p)] != 2) {
            if (state[size_t(p)] == 1) {
                std::string loop;
                bool inLoop = false;
                for (int q : path) {
                    // Switches on at the page where the loop closes, which drops the pages leading
                    // into it. For 1 -> 2 -> 3 -> 2 the path is 1, 2, 3 and the text reads "2 -> 3
                    // -> 2".
                    inLoop = inLoop || q == p;
                    if (inLoop) loop += std::to_string(q) + " -> ";
                }
                report.error(at(file, lines[size_t(p - 1)]),
                             "choosing answer 1 again and again never ends the script: pages " +
                                 loop + std::to_string(p));
                break;
            }
            state[size_t(p)] = 1;
            path.push_back(p);
            const ScriptPage& page = pages[size_t(p - 1)];
            // A page without answers ends at the next key; a negative target is named above.
            if (!page.hasAnswers() || page.targets[0] <= 0) break;
            p = page.targets[0];
        }
        // Runs however the walk ended, also after a loop was found; without it a later start
        // leading into the same loop would take its pages for the current path.
        for (int q : path) state[size_t(q)] = 2;
    }
}

void lintScripts(LintReport& report) {
    for (const std::string& name : scriptNames()) {
        std::string file = presentFile(name, report);
        std::string text;
        if (!file.empty() && readGameFile(file, kTextFileLimit, text))
            lintScriptText(file, text, report);
    }
}

namespace {

// Accepts an optional single sign and at least one digit, with trailing blanks or tabs allowed:
// "12 " passes, while "12a" and a bare "-" fail. The text is taken by value because it is trimmed
// here, and value is left untouched on failure.
bool wholeNumber(std::string s, int32_t& value) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (i >= s.size() || s.find_first_not_of("0123456789", i) != std::string::npos) return false;
    value = numberValue(s);
    return true;
}

}  // namespace

// Checks the record count over the whole file, then reads it again record by record: a name
// followed by the five numbers of kFields.
void lintEnemies(LintReport& report) {
    std::string file = presentFile("enemy.dat", report);
    if (file.empty()) return;
    constexpr int kRecords = 28;
    int items = countItems(file);
    // The two counts are judged separately: 170 items leave a remainder of 2 and give an error,
    // yet 170 / 6 = 28 whole records satisfy the next test.
    if (items % 6 != 0)
        report.error(file, "holds " + std::to_string(items) +
                               " items, not a whole number of 6-item records");
    if (items / 6 < kRecords)
        report.error(file, "holds " + std::to_string(items / 6) +
                               " whole records; the encounter roll needs 28");
    ItemReader reader;
    reader.open(file);
    struct Field {
        const char* name;
        int32_t low, high;
    };
    // In the order the numbers follow the name in a record; both limits are allowed values.
    // Reordering the rows would check items against the wrong range.
    static const Field kFields[5] = {{"hit points", 1, 9999},
                                     {"attack", 0, 999},
                                     {"defence", 0, 999},
                                     {"poisonous", 0, 1},
                                     {"gold", 0, 9999}};
    // Stops after the 28 records required, so the contents of further ones are not checked, or
    // earlier when the file runs out.
    for (int r = 1; r <= kRecords && !sourceEnded(reader); ++r) {
        std::string where = at(file, itemLine(reader));
        std::string record = "record " + std::to_string(r);
        std::string name = reader.readTextItem();
        if (name.empty())
            report.error(where, record + " has no name");
        else if (name.size() > 20)
            report.warning(where, record + " name \"" + name + "\" is long for the battle's lines");
        for (const Field& f : kFields) {
            // Read as text so that a word in a number's place can be quoted in the finding. The
            // item is consumed before it is judged, which keeps the reader in step after a bad
            // one.
            std::string item = reader.readTextItem();
            int32_t v = 0;
            if (!wholeNumber(item, v))
                report.error(where, record + " " + f.name + " \"" + item +
                                        "\" is not a number (it reads as " +
                                        std::to_string(numberValue(item)) + ")");
            else if (v < f.low || v > f.high)
                report.error(where, record + " " + f.name + " " + std::to_string(v) +
                                        " is outside " + std::to_string(f.low) + ".." +
                                        std::to_string(f.high));
        }
    }
}

// Parses each song from memory and passes the parser's own explanation on in the error. The note
// count is looked at only after a successful parse, and a silent song is just a warning.
void lintSongs(LintReport& report) {
    for (const char* name : kSongFiles) {
        std::string file = presentFile(name, report);
        if (file.empty()) continue;
        std::vector<uint8_t> bytes;
        readWholeFile(file, bytes);
        MidiSong song;
        std::string problem;
        if (!readMidiSong(bytes.data(), bytes.size(), song, problem))
            report.error(file, "not a Standard MIDI File the game can play: " + problem);
        else if (song.noteCount == 0)
            report.warning(file, "the song has no notes");
    }
}
