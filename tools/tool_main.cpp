// tools/tool_main.cpp - gloomfen-tool: the modding and content tool's entry and subcommand table.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {

// One row ties a word typed on the command line to its handler; the lookup in main and the usage
// listing both read these rows, so a new row is callable and listed at once.
struct Subcommand {
    const char* name;
    // Gets only the arguments after the subcommand's name, so argc may be 0 and argv[0] is not a
    // program name; the result becomes the exit code.
    int (*run)(int argc, char** argv);
    const char* summary;
};

// Rows print in this order, and the first matching name wins, so names must stay unique.
const Subcommand kSubcommands[] = {
    {"pal", cmdPal, "GIMP palette (.gpl) to nmedia.pal and back"},
    {"mdt", cmdMdt, "indexed PNG to .mdt image and back; the player sheet with --sheet"},
    {"font", cmdFont, "font text (glyphs of '#' and '.') to font.dat and back"},
    {"map", cmdMap, "ASCII-art map to .map and back, through the legend"},
    {"tiled-export", cmdTiledExport, "every map as a map of the Tiled editor, over one tileset"},
    {"tiled-import", cmdTiledImport, "maps of the Tiled editor (TMX or JSON) back to .map files"},
    {"render-map", cmdRenderMap, "one whole map drawn as the game draws it, into a PNG"},
    {"render-world", cmdRenderWorld, "the eighteen outdoor maps laid out side by side, into a PNG"},
    {"lint", cmdLint, "check a whole data folder and walk the world for unreachable people"},
    {"simulate-battles", cmdSimulateBattles, "play many battles against the roster and report"},
    {"autoplay", cmdAutoplay, "play a new game headless to the end of the story and report"},
    {"icon", cmdIcon, "a picture of the game enlarged into the program's icon, for the desktop"},
    {"mix", cmdMix, "render the five songs through the game's sound layer; loudness and stereo"},
};

void printUsage(std::FILE* out) {
    std::fputs(
        "usage: gloomfen-tool SUBCOMMAND [ARGS...]   (SUBCOMMAND --help for its own help)\n\n",
        out);
    // The names are padded to 17 columns; "simulate-battles" takes 16, and a name beyond 17 would
    // push its summary out of line.
    for (const Subcommand& s : kSubcommands) std::fprintf(out, "  %-17s %s\n", s.name, s.summary);
    std::fputs("\nexit codes: 0 all well, 1 problems found, 2 usage or I/O error\n", out);
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the comparisons below, which need a real argv[1].
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") ||
        !std::strcmp(argv[1], "help")) {
        printUsage(stdout);
        return 0;
    }
    // For "pal a b" argc is 4, so cmdPal gets 2 and a pointer to "a".
    for (const Subcommand& s : kSubcommands)
        if (!std::strcmp(argv[1], s.name)) return s.run(argc - 2, argv + 2);
    std::fprintf(stderr, "gloomfen-tool: unknown subcommand \"%s\"\n", argv[1]);
    printUsage(stderr);
    return 2;
}
