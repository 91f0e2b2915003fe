// tools/cmd_lint.cpp - lint: every file of a data folder checked against what the game expects of it.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "commands.h"
#include "lint.h"
#include "toolio.h"

namespace {

// Runs the data checks in one pass and turns their findings into an exit code. The arguments are
// read and refused first, then the process moves into the data folder, since the lint functions
// are given only the report and so reach the files through the current directory. One LintReport
// passes through the checks in turn, and its totals are read once at the end. Errors counted by
// one check do not keep the later ones from running.
const char kHelp[] =
    "usage: gloomfen-tool lint DATA\n"
    "\n"
    "Checks every file the game opens in the data folder DATA, one finding a line as\n"
    "\"file: error: ...\", \"file:line: ...\" or \"file:(column,row): ...\":\n"
    "  - each file present under its exact name (a name differing only in case is a warning);\n"
    "  - nmedia.pal: 1024 bytes of data, components 0..63;\n"
    "  - the 72 images: header, length within the game's buffer, map pictures 20x20, the player\n"
    "    sheet 16 images of 16x16 whose colour 0 (see-through) lies only around the figure,\n"
    "    people inside their masks, icon sizes;\n"
    "  - font.dat: 6048 items, each 0 or 1;\n"
    "  - every map: 50 by 30, all its tiles present, no code 0 a walkable cell bumps inside a\n"
    "    building, edges that arrive on walkable cells, doors and ways out that lead onto\n"
    "    walkable cells;\n"
    "  - every script the game runs: whole 12-item pages, lines and answers of at most 39\n"
    "    characters, targets inside the file, every page reached from page 1, and answer 1\n"
    "    chosen over and over ends the script;\n"
    "  - enemy.dat: at least 28 records with numbers in sane ranges;\n"
    "  - the five songs: Standard MIDI Files the game can play;\n"
    "  - every language pack lang/CODE: font.dat of 6144 items (codes 128..255), game.mo holding\n"
    "    every text of the program and every enemy name, each in UTF-8 with the placeholders of\n"
    "    its English, in letters its font draws, and fitting where it is drawn (its width in\n"
    "    glyphs there); every script the game runs, in UTF-8, checked as the English ones are,\n"
    "    with the English's pages, answers and targets, and letters the pack's font draws.\n"
    "Then it walks the world from the new-game position (mapin01.map, cell (49,5)) by the game's\n"
    "steps, map edges, doors and ways out, and names every person, sign, clerk, counter, quest\n"
    "giver and the dragon that no reachable cell faces.\n"
    "\n"
    "Exit code 0 when there is no error (warnings allowed), 1 when there are errors, 2 when DATA\n"
    "is not a folder.\n";

}  // namespace

int cmdLint(int argc, char** argv) {
    ToolArgs args(argc, argv);
    // Help is answered before the arguments are checked, so it works without a data folder.
    if (args.wantsHelp()) {
        std::fputs(kHelp, stdout);
        return exitOk;
    }
    if (!args.unknownOption().empty())
        return usageError("lint", "unknown option " + args.unknownOption());
    if (args.words.size() != 1) return usageError("lint", "needs the data folder");
    // This has to come before the first lint call. It changes the directory of the whole process,
    // so a relative DATA is resolved against the folder the tool was started in.
    if (chdir(args.words[0].c_str()) != 0) {
        std::fprintf(stderr, "gloomfen-tool lint: %s: not a folder that can be entered\n",
                     args.words[0].c_str());
        return exitUsage;
    }
    // The checks share this one report, so its counts are totals over the whole folder.
    LintReport report;
    lintPalette(report);
    lintImages(report);
    lintFont(report);
    lintWorld(report);
    lintScripts(report);
    lintEnemies(report);
    lintSongs(report);
    lintLanguages(report);
    // The plural s is dropped only for a count of exactly one: 1 and 0 print as "1 error, 0
    // warnings".
    std::printf("%d error%s, %d warning%s\n", report.errors, report.errors == 1 ? "" : "s",
                report.warnings, report.warnings == 1 ? "" : "s");
    // Only errors decide the result; a folder with 0 errors and 5 warnings still gives exitOk.
    return report.errors ? exitProblems : exitOk;
}
