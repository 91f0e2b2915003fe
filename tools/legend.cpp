// tools/legend.cpp - the legend of the ASCII-art maps: one character per tile code.
#include "legend.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "toolio.h"

// Reads a text legend into two maps, character to tile code and code to character, which must stay
// exact inverses of each other. Bad or repeated lines are reported and skipped while reading goes
// on, so after a false return the legend still holds the good entries.
bool loadLegend(const std::string& path, MapLegend& legend) {
    std::string text;
    if (!readWholeText(path, text)) {
        std::fprintf(stderr, "%s: cannot read the map legend\n", path.c_str());
        return false;
    }
    legend = MapLegend{};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        char c = line[0];
        char* end = nullptr;
        // The code starts at the third character: "# 12 wall" gives '#' and 12. On shorter lines
        // end stays null, and the length test below comes before *end is read.
        long code = line.size() > 2 ? std::strtol(line.c_str() + 2, &end, 10) : 0;
        bool formed = c > ' ' && c < 127 && line.size() > 2 &&
                      (line[1] == ' ' || line[1] == '\t') && end != line.c_str() + 2 &&
                      (*end == '\0' || *end == ' ' || *end == '\t');
        if (!formed) {
            std::fprintf(stderr, "%s:%d: expected a character, a blank and a tile code\n",
                         path.c_str(), lineNo);
            ok = false;
            continue;
        }
        if (legend.codeOf.count(c)) {
            std::fprintf(stderr, "%s:%d: character '%c' is given twice\n", path.c_str(), lineNo, c);
            ok = false;
            continue;
        }
        // The first line to use a code keeps it; a second character would break the way back.
        if (legend.charOf.count(int(code))) {
            std::fprintf(stderr, "%s:%d: code %ld already has the character '%c'\n", path.c_str(),
                         lineNo, code, legend.charOf[int(code)]);
            ok = false;
            continue;
        }
        legend.codeOf[c] = int(code);
        legend.charOf[int(code)] = c;
    }
    return ok;
}
