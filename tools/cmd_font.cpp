// tools/cmd_font.cpp - font: the glyph drawings of assets/font.txt to the game's "font.dat", and back.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "core/items.h"
#include "screen/font.h"
#include "toolio.h"

namespace {

// The size of one glyph grid, 48 cells. The help text and the messages below also spell these
// sizes out as plain 48, 8 and 6, so a change here has to be carried through to them.
constexpr int kRows = 8, kColumns = 6;

// The codes a font file holds: the game font 1..126, a language pack's font 128..255.
struct CodeRange {
    // Both ends are inclusive, hence the + 1 in glyphs(): 1..126 is 126 glyphs, and 126 * 8 * 6
    // gives 6048 items.
    int first;
    int last;
    int glyphs() const { return last - first + 1; }
    int items() const { return glyphs() * kRows * kColumns; }
};
constexpr CodeRange kGameFont = {1, 126};  // 6048 items
constexpr CodeRange kPackFont = {kFirstPackCode, kLastPackCode};

const char kHelp[] =
    "usage: gloomfen-tool font IN.txt OUT.dat\n"
    "       gloomfen-tool font --to-txt IN.dat OUT.txt\n"
    "       gloomfen-tool font --pack IN.txt OUT.dat   (a language pack's font, codes 128..255)\n"
    "\n"
    "The font text: lines starting with ';' are comments and blank lines are ignored; a line\n"
    "\"code N\" (N 1..126) starts the glyph of character N and is followed by exactly 8 lines of\n"
    "exactly 6 characters, '#' for a set cell and '.' for a clear one. Codes not given are blank.\n"
    "\n"
    "font.dat is the 6048 items the game reads: glyph 1 first, one glyph row per line as six\n"
    "comma-separated 0s and 1s, LF line ends.\n"
    "\n"
    "--to-txt goes back, writing the canonical text: every glyph that has a set cell, in code "
    "order,\n"
    "as a comment naming the character (printable ones), \"code N\" and its 8 rows, with a blank "
    "line\n"
    "between glyphs. A canonical text survives txt -> dat -> txt byte for byte.\n"
    "\n"
    "--pack: the glyphs of a language pack's letters, codes 128..255 (the game's letters: "
    "Latin-1,\n"
    "with OE at 140 and oe at 156), 6144 items in the same layout, glyph 128 first.\n";

using Glyphs = std::vector<uint8_t>;  // [code-1][row][column], 0 or 1

// Works line by line in two states: while row is below kRows the next line must be a glyph row,
// otherwise it must be a code line, a comment or blank. Errors that leave the position in the text
// unclear end the parse at once; the others are counted so one run can report several. The glyphs
// are complete only when exitOk comes back.
int parseFontText(const std::string& path, const std::string& text, const CodeRange& range,
                  Glyphs& glyphs) {
    glyphs.assign(size_t(range.items()), 0);
    // Indexed by the code itself, not by its offset from range.first, so it needs last + 1
    // entries.
    std::vector<bool> given(size_t(range.last) + 1, false);
    std::istringstream in(text);
    std::string line;
    // Starting row at kRows means "not inside a glyph", so the first line is not taken for a glyph
    // row.
    int lineNo = 0, code = 0, row = kRows, problems = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline removes only the LF; without this a CRLF text would have rows of 7 characters
        // and fail the length check.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // This comes before the skipping of comments and blank lines, so either of them between
        // two rows of a glyph is an error.
        if (row < kRows) {
            bool ok = line.size() == size_t(kColumns) &&
                      line.find_first_not_of("#.") == std::string::npos;
            if (!ok) {
                std::fprintf(stderr,
                             "%s:%d: row %d of glyph %d must be 6 characters of '#' and '.'\n",
                             path.c_str(), lineNo, row + 1, code);
                return exitProblems;
            }
            // In the game font, code 3, row 2, column 4 (both from 0) lands at ((3 - 1) * 8 + 2) *
            // 6 + 4 = 112.
            for (int k = 0; k < kColumns; ++k)
                glyphs[size_t((code - range.first) * kRows + row) * kColumns + k] =
                    line[size_t(k)] == '#';
            ++row;
            continue;
        }
        if (line.empty() || line[0] == ';') continue;
        int n = 0;
        char extra = 0;
        // The trailing %c detects leftovers: "code 65" and "code 65 " convert one value and pass,
        // "code 65 x" converts two and "code x" none, so both are refused.
        if (std::sscanf(line.c_str(), "code %d %c", &n, &extra) != 1) {
            std::fprintf(stderr, "%s:%d: expected \"code N\", a comment or a blank line\n",
                         path.c_str(), lineNo);
            ++problems;
            continue;
        }
        // Must precede the use of n as an index into given and, through code, into glyphs.
        if (n < range.first || n > range.last) {
            std::fprintf(stderr, "%s:%d: code %d is outside %d..%d\n", path.c_str(), lineNo, n,
                         range.first, range.last);
            return exitProblems;
        }
        // A repeated code still has its 8 rows read, so they are not reported as stray lines; the
        // counted problem makes the parse fail in the end.
        if (given[size_t(n)]) {
            std::fprintf(stderr, "%s:%d: code %d is given twice\n", path.c_str(), lineNo, n);
            ++problems;
        }
        given[size_t(n)] = true;
        code = n;
        row = 0;
    }
    // The text ran out in the middle of a glyph.
    if (row < kRows) {
        std::fprintf(stderr, "%s:%d: glyph %d ends after %d of its 8 rows\n", path.c_str(), lineNo,
                     code, row);
        return exitProblems;
    }
    return problems ? exitProblems : exitOk;
}

// The output is written only after the whole text has parsed without a problem. Failed reads and
// writes return exitUsage, bad content exitProblems.
int txtToDat(const std::string& in, const std::string& out, const CodeRange& range) {
    std::string text;
    if (!readWholeText(in, text)) {
        std::fprintf(stderr, "%s: cannot read\n", in.c_str());
        return exitUsage;
    }
    Glyphs glyphs;
    int result = parseFontText(in, text, range, glyphs);
    if (result != exitOk) return result;
    std::string dat;
    // Each item takes two bytes, its digit and the comma or LF after it: 12096 bytes for the game
    // font.
    dat.reserve(size_t(range.items()) * 2);
    for (int line = 0; line < range.glyphs() * kRows; ++line)
        for (int k = 0; k < kColumns; ++k) {
            dat += glyphs[size_t(line) * kColumns + k] ? '1' : '0';
            dat += k + 1 < kColumns ? ',' : '\n';
        }
    return writeWholeFile(out, dat.data(), dat.size()) ? exitOk : exitUsage;
}

// Handles the game font's range only, which is why cmdFont refuses --pack together with --to-txt.
int datToTxt(const std::string& in, const std::string& out) {
    if (!fileExists(in)) {
        std::fprintf(stderr, "%s: cannot read\n", in.c_str());
        return exitUsage;
    }
    ItemReader reader;
    if (!reader.open(in)) {
        std::fprintf(stderr, "%s: cannot read\n", in.c_str());
        return exitUsage;
    }
    const CodeRange& range = kGameFont;
    Glyphs glyphs(size_t(range.items()), 0);
    int problems = 0;
    for (int i = 0; i < range.items(); ++i) {
        int32_t v = reader.readNumberItem();
        if (v != 0 && v != 1) {
            // Only the first ten bad items are printed, but all are counted. The position is
            // worked out from i: i = 100 is item 101, in glyph 100 / 48 + 1 = 3, row 16 % 8 + 1 =
            // 1, column 100 % 6 + 1 = 5.
            if (problems++ < 10)
                std::fprintf(stderr,
                             "%s: item %d (glyph %d, row %d, column %d) is %d, not 0 or 1\n",
                             in.c_str(), i + 1, i / 48 + 1, i / 6 % 8 + 1, i % 6 + 1, v);
            continue;
        }
        glyphs[size_t(i)] = uint8_t(v);
    }
    reader.close();
    if (problems) return exitProblems;
    std::string text;
    for (int code = range.first; code <= range.last; ++code) {
        const uint8_t* g = &glyphs[size_t(code - range.first) * kRows * kColumns];
        bool any = false;
        for (int i = 0; i < kRows * kColumns; ++i) any = any || g[i];
        // Leaving out a blank glyph loses nothing, since parseFontText starts with every cell at
        // 0.
        if (!any) continue;
        // The separator goes before each glyph except the first, so the text does not end in a
        // blank line.
        if (!text.empty()) text += '\n';
        if (code > 32 && code < 127) text += std::string("; ") + char(code) + '\n';
        text += "code " + std::to_string(code) + '\n';
        for (int r = 0; r < kRows; ++r) {
            for (int k = 0; k < kColumns; ++k) text += g[r * kColumns + k] ? '#' : '.';
            text += '\n';
        }
    }
    return writeWholeFile(out, text.data(), text.size()) ? exitOk : exitUsage;
}

}  // namespace

int cmdFont(int argc, char** argv) {
    ToolArgs args(argc, argv);
    if (args.wantsHelp()) {
        std::fputs(kHelp, stdout);
        return exitOk;
    }
    bool toTxt = args.flag("--to-txt");
    bool pack = args.flag("--pack");
    if (!args.unknownOption().empty())
        return usageError("font", "unknown option " + args.unknownOption());
    if (args.words.size() != 2) return usageError("font", "needs an input and an output file");
    if (toTxt && pack) return usageError("font", "--pack reads a text; it has no --to-txt");
    if (toTxt) return datToTxt(args.words[0], args.words[1]);
    return txtToDat(args.words[0], args.words[1], pack ? kPackFont : kGameFont);
}
