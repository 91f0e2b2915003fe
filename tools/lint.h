// tools/lint.h - the data-folder checks of gloomfen-tool lint, and how they report.
#pragma once

#include <string>
#include <vector>

#include "core/items.h"

// Collects the findings; each is printed at once, one a line: "where: error: what".
struct LintReport {
    int errors = 0;
    int warnings = 0;
    std::vector<std::string>* lines = nullptr;  // set: the lines are kept here instead of printed
    void error(const std::string& where, const std::string& what);
    void warning(const std::string& where, const std::string& what);
};

// The name under which a file the game opens exists in the current folder: the exact name, or a
// name differing only in case (a warning), or "" after an error when it is missing.
std::string presentFile(const std::string& name, LintReport& report);

// The line (from 1) at which the next item of the reader starts.
int itemLine(const ItemReader& reader);
// How many items the source holds (read as texts, so nothing is lost to the number rules).
int countItems(const std::string& fileName);

// Every script the game runs, by the names it opens them.
std::vector<std::string> scriptNames();
// The checks of one script's text (file names it in the findings): whole pages, lines and answers
// that fit, targets inside it, every page reached, and answer 1 ending it.
void lintScriptText(const std::string& file, const std::string& text, LintReport& report);

// The checks, each run with the data folder as the current folder. All of them report missing
// files themselves.
void lintPalette(LintReport& report);
void lintImages(LintReport& report);
void lintFont(LintReport& report);
void lintScripts(LintReport& report);
void lintEnemies(LintReport& report);
void lintSongs(LintReport& report);
void lintWorld(LintReport& report);  // maps, edges, doors, ways out, and the walk from the start
void lintLanguages(LintReport& report);  // every pack in lang/: scripts, catalogue, letters
