// tools/cmd_pal.cpp - pal: the GIMP palette of the artists to the game's "nmedia.pal", and back.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "commands.h"
#include "toolio.h"

namespace {

// Converts palettes both ways between GIMP text and the game's 6-bit file. cmdPal picks the
// direction from --to-gpl and hands the two paths to gplToPal or palToGpl. gplToPal reads the
// whole text, lets parseGpl check it and fill a 256-entry table, and only then packs and writes,
// so a rejected palette never touches the output file. Going back, loadPaletteFile does the
// checking and the text is built entry by entry. Bad GIMP content gives exitProblems; a failed
// read of the text or a failed write gives exitUsage.
const char kHelp[] =
    "usage: gloomfen-tool pal IN.gpl OUT.pal\n"
    "       gloomfen-tool pal --to-gpl IN.pal OUT.gpl\n"
    "\n"
    "Converts a GIMP palette of exactly 256 colours (8-bit components) to the game's palette "
    "file:\n"
    "the 7-byte 0xFD header (segment 0, offset 0, length 1024), then 256 entries of red, green, "
    "blue\n"
    "as 6-bit values (the 8-bit value divided by 4) and one unused 0 byte.\n"
    "\n"
    "--to-gpl goes back, multiplying each component by 4. It writes the canonical form:\n"
    "  GIMP Palette / Name: nmedia / Columns: 16 / #\n"
    "then one line per entry, \"%3d %3d %3d\\tIndex N\". A canonical file whose components are\n"
    "multiples of 4 survives gpl -> pal -> gpl byte for byte; colour names and comments of other\n"
    "files are not kept (the palette file has no room for them).\n";

// Dropping '\r' as well lets files with Windows line ends pass the exact comparison with "GIMP
// Palette".
std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Reads the colour lines of a GIMP palette; header lines and '#' comments are skipped.
int parseGpl(const std::string& path, const std::string& text, uint8_t (&rgb)[256][3]) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0, count = 0;
    int problems = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        line = trimRight(line);
        if (lineNo == 1) {
            if (line != "GIMP Palette") {
                std::fprintf(stderr,
                             "%s:1: not a GIMP palette (the first line must be \"GIMP Palette\")\n",
                             path.c_str());
                return exitProblems;
            }
            continue;
        }
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // Both header words are matched only at the very start of the line; an indented one is
        // taken for a colour line and reported.
        if (line.compare(0, 5, "Name:") == 0 || line.compare(0, 8, "Columns:") == 0) continue;
        const char* p = line.c_str();
        int value[3];
        bool ok = true;
        for (int k = 0; k < 3 && ok; ++k) {
            char* end;
            long v = std::strtol(p, &end, 10);
            if (end == p || v < 0 || v > 255) ok = false;
            value[k] = int(v);
            p = end;
        }
        // The third number must end at a blank or at the line's end: "12 34 56 Dark red" passes,
        // "12 34 56x" does not.
        if (ok && *p != '\0' && *p != ' ' && *p != '\t') ok = false;
        if (!ok) {
            std::fprintf(stderr, "%s:%d: expected three components 0..255: \"%s\"\n", path.c_str(),
                         lineNo, line.c_str());
            // A malformed line is counted and reading goes on, so one run reports them all.
            ++problems;
            continue;
        }
        // Stops at the 257th colour, before the store below could write past rgb[255].
        if (count == 256) {
            std::fprintf(stderr, "%s:%d: more than 256 colours\n", path.c_str(), lineNo);
            return exitProblems;
        }
        for (int k = 0; k < 3; ++k) rgb[count][k] = uint8_t(value[k]);
        ++count;
    }
    // Tested before the count, since skipped lines would also make the count come out short.
    if (problems) return exitProblems;
    if (count != 256) {
        std::fprintf(stderr, "%s:%d: %d colours, the game palette has exactly 256\n", path.c_str(),
                     lineNo, count);
        return exitProblems;
    }
    return exitOk;
}

int gplToPal(const std::string& in, const std::string& out) {
    std::string text;
    if (!readWholeText(in, text)) {
        std::fprintf(stderr, "%s: cannot read\n", in.c_str());
        return exitUsage;
    }
    uint8_t rgb[256][3];
    int result = parseGpl(in, text, rgb);
    if (result != exitOk) return result;
    // Four bytes per entry, all zero at first; the loop fills three of them and leaves the fourth
    // at 0. Entry 2 takes bytes 8 to 10, and byte 11 stays 0.
    std::vector<uint8_t> data(1024, 0);
    // The shift drops the two low bits: 200 becomes 50, and both 252 and 255 become 63, so only
    // multiples of 4 come back unchanged.
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) data[size_t(i) * 4 + k] = rgb[i][k] >> 2;
    std::vector<uint8_t> file = imageFileBytes(data);
    return writeWholeFile(out, file.data(), file.size()) ? exitOk : exitUsage;
}

int palToGpl(const std::string& in, const std::string& out) {
    Rgb6 palette[256];
    std::string message;
    int result = loadPaletteFile(in, palette, message);
    if (result != exitOk) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return result;
    }
    // parseGpl accepts or skips each of these four lines, so the result can be fed back to
    // gplToPal.
    std::string text = "GIMP Palette\nName: nmedia\nColumns: 16\n#\n";
    char line[64];
    for (int i = 0; i < 256; ++i) {
        const Rgb8 c = toRgb8(palette[i]);
        std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", c.r, c.g, c.b, i);
        text += line;
    }
    return writeWholeFile(out, text.data(), text.size()) ? exitOk : exitUsage;
}

}  // namespace

int cmdPal(int argc, char** argv) {
    ToolArgs args(argc, argv);
    if (args.wantsHelp()) {
        std::fputs(kHelp, stdout);
        return exitOk;
    }
    bool toGpl = args.flag("--to-gpl");
    if (!args.unknownOption().empty())
        return usageError("pal", "unknown option " + args.unknownOption());
    if (args.words.size() != 2) return usageError("pal", "needs an input and an output file");
    return toGpl ? palToGpl(args.words[0], args.words[1]) : gplToPal(args.words[0], args.words[1]);
}
