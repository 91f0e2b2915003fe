// tools/cmd_map.cpp - map: ASCII-art maps to the game's ".map" files and back, through the legend.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "core/items.h"
#include "legend.h"
#include "toolio.h"
#include "world/mapgrid.h"

namespace {

// Translates maps between rows of characters and comma-separated tile codes. cmdMap() settles the
// direction and the legend, loads the legend and hands it to txtToMap() or mapToTxt(), which look
// up one cell at a time in opposite directions. Both go on past a bad cell so that one run reports
// many mistakes, and both write the output only when there were none, so faulty input never
// replaces an existing output file. Files that cannot be read or written give exitUsage, faulty
// contents exitProblems.
const char kHelp[] =
    "usage: gloomfen-tool map IN.txt OUT.map [--legend legend.txt]\n"
    "       gloomfen-tool map --to-txt IN.map OUT.txt [--legend legend.txt]\n"
    "\n"
    "The ASCII-art map has one line per map row and one character per cell, every row the same\n"
    "length; the legend gives each character's tile code. The map's rows and columns come from "
    "the\n"
    "art (1..66 each). The .map file is the number of rows and of columns on the first line, then\n"
    "one map row per line of comma-separated codes. --to-txt goes back; the round trip is byte "
    "for\n"
    "byte. Without --legend the tool uses legend.txt beside the ASCII-art file.\n";

// Splits the art into rows, checks its shape against row 1, then looks up each character and
// passes the codes to mapFileText() row by row, left to right.
int txtToMap(const std::string& in, const std::string& out, const MapLegend& legend) {
    std::string text;
    if (!readWholeText(in, text)) {
        std::fprintf(stderr, "%s: cannot read\n", in.c_str());
        return exitUsage;
    }
    std::vector<std::string> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Art saved with CR LF line ends would otherwise carry an extra character in each row,
        // which the legend lookup would treat as a cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(line);
    }
    // A line end after the last row adds no row here, but a blank line after it does, and that is
    // later reported as a row of length 0. A blank first line makes the whole map count as empty.
    if (rows.empty() || rows[0].empty()) {
        std::fprintf(stderr, "%s:1: the map is empty\n", in.c_str());
        return exitProblems;
    }
    int problems = 0;
    // Only row 1 is measured for the width, which is enough because the loop below refuses rows of
    // another length.
    if (rows.size() > size_t(kMaxMapSide) || rows[0].size() > size_t(kMaxMapSide)) {
        std::fprintf(stderr, "%s: %zu rows by %zu columns; a map has at most %d of each\n",
                     in.c_str(), rows.size(), rows[0].size(), kMaxMapSide);
        return exitProblems;
    }
    std::vector<int> codes;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != rows[0].size()) {
            std::fprintf(stderr, "%s:%zu: row is %zu characters long, row 1 is %zu\n", in.c_str(),
                         r + 1, rows[r].size(), rows[0].size());
            ++problems;
            // The cells of a row with the wrong length are not looked up, so codes can end up
            // short; the test of problems after the loop keeps such a list from being written.
            continue;
        }
        for (size_t c = 0; c < rows[r].size(); ++c) {
            auto found = legend.codeOf.find(rows[r][c]);
            if (found == legend.codeOf.end()) {
                // The count goes up for each bad character, but only while it was below 20 is a
                // message printed. Rows of wrong length use up the same count, though their own
                // messages are not limited.
                if (problems++ < 20)
                    std::fprintf(stderr, "%s:(%zu,%zu): character '%c' is not in the legend\n",
                                 in.c_str(), c + 1, r + 1, rows[r][c]);
                continue;
            }
            codes.push_back(found->second);
        }
    }
    if (problems) return exitProblems;
    const std::string map = mapFileText(int(rows.size()), int(rows[0].size()), codes);
    return writeWholeFile(out, map.data(), map.size()) ? exitOk : exitUsage;
}

// Reads the items in file order: the two sizes first, then rows times columns codes, so a map of
// 30 by 50 takes 1500 more items.
int mapToTxt(const std::string& in, const std::string& out, const MapLegend& legend) {
    ItemReader reader;
    if (!fileExists(in) || !reader.open(in)) {
        std::fprintf(stderr, "%s: cannot read\n", in.c_str());
        return exitUsage;
    }
    // The number of rows comes before the number of columns, and these two reads must stay in this
    // order.
    int rows = reader.readNumberItem();
    int columns = reader.readNumberItem();
    if (rows < 1 || columns < 1 || rows > kMaxMapSide || columns > kMaxMapSide) {
        std::fprintf(stderr, "%s:1: %d rows by %d columns; each must be 1..%d\n", in.c_str(), rows,
                     columns, kMaxMapSide);
        return exitProblems;
    }
    std::string text;
    int problems = 0;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            int code = reader.readNumberItem();
            auto found = legend.charOf.find(code);
            if (found == legend.charOf.end()) {
                if (problems++ < 20)
                    std::fprintf(stderr, "%s:(%d,%d): code %d has no character in the legend\n",
                                 in.c_str(), c, r, code);
                // The placeholder only keeps the row at its full width; text that contains one is
                // never written, because problems is no longer 0.
                text += '?';
                continue;
            }
            text += found->second;
        }
        text += '\n';
    }
    reader.close();
    if (problems) return exitProblems;
    return writeWholeFile(out, text.data(), text.size()) ? exitOk : exitUsage;
}

}  // namespace

int cmdMap(int argc, char** argv) {
    ToolArgs args(argc, argv);
    if (args.wantsHelp()) {
        std::fputs(kHelp, stdout);
        return exitOk;
    }
    bool toTxt = args.flag("--to-txt");
    std::string legendPath = args.option("--legend");
    if (!args.badOption.empty()) return usageError("map", args.badOption + " needs a file name");
    if (!args.unknownOption().empty())
        return usageError("map", "unknown option " + args.unknownOption());
    if (args.words.size() != 2) return usageError("map", "needs an input and an output file");
    // The default legend lies beside the ASCII file, which is the output when --to-txt is given
    // and the input otherwise. Converting art/a.txt to a.map looks for the legend in art.
    const std::string& ascii = toTxt ? args.words[1] : args.words[0];
    if (legendPath.empty()) legendPath = joinPath(folderOf(ascii), "legend.txt");
    MapLegend legend;
    if (!loadLegend(legendPath, legend)) return exitUsage;
    return toTxt ? mapToTxt(args.words[0], args.words[1], legend)
                 : txtToMap(args.words[0], args.words[1], legend);
}
