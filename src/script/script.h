// script/script.h - the dialogue script interpreter: pages of text with up to three answers.
#pragma once

#include <string>

// Shows the script in fileName from page 1 until an answer ends it or a page without answers is
// left with a key. Draws over the screen and leaves it: a 0 target keeps the window, a page
// without answers clears the whole screen. A script that is missing shows an empty window that
// ends at the next key (and names the file on stderr).
void runScript(const std::string& fileName);

// Where the script screens (runScript, the title menu, the help question) read their typed keys:
// nextTypedKey unless a test has put its own source in place; nullptr puts nextTypedKey back.
void overrideScriptKeys(std::string (*source)());
std::string scriptKey();
