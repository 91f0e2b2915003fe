// script/script.cpp - the dialogue script interpreter: pages of text with up to three answers.
#include "script/script.h"

#include <cerrno>
#include <cstdio>

#include "core/items.h"
#include "core/language.h"
#include "screen/font.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "script/pages.h"
#include "sound/music.h"

namespace {

std::string (*keySource)() = nullptr;

// The window in the middle of the map view, its text lines and its answers.
constexpr int kWindowLeft = 38, kWindowTop = 28, kWindowRight = 282, kWindowBottom = 140;
constexpr int kTextX = 43;
constexpr int kLineY[kPageLines] = {32, 42, 52, 62, 72};
constexpr int kAnswerY[kPageAnswers] = {102, 112, 122};
constexpr int kLineColour = 15;
constexpr int kHighlightColour = 239;
constexpr int kAnswerColour = 170;

// The one script file, open from the start of each page until the script ends.
ItemReader scriptFile;

// Opens the script again from its start and reads up to the wanted page.
ScriptPage loadPage(const std::string& fileName, int page, bool& missing) {
    scriptFile.close();
    // Anything in the file's place but no file has been named already; it reads as missing.
    // A language pack's copy is read in its place, its UTF-8 turned into the game's letters.
    const std::string file = packFile(fileName);
    if (!scriptFile.open(file) && errno == ENOENT) missing = true;
    if (file != fileName) scriptFile.text = lettersFromUtf8(scriptFile.text);
    return readPage(scriptFile, page);
}

void drawLines(const ScriptPage& page) {
    drawText(page.lines[0], kLineColour, kTextX, kLineY[0], 1);
    for (int i = 1; i < kPageLines; ++i)
        if (!page.lines[i].empty()) drawText(page.lines[i], kLineColour, kTextX, kLineY[i], 1);
}

void drawAnswers(const ScriptPage& page, int selection) {
    for (int i = 0; i < kPageAnswers; ++i) {
        if (i > 0 && page.answers[i].empty()) continue;
        drawEntry(page.answers[i], selection == i + 1 ? kHighlightColour : kAnswerColour, kTextX,
                  kAnswerY[i], selection == i + 1);
    }
}

// Lets the player pick an answer; returns its number 1..3.
int chooseAnswer(const ScriptPage& page) {
    const int last = page.lastSelectable();
    int selection = 1;
    for (;;) {
        drawAnswers(page, selection);
        // A page with answers pumps the music on every poll.
        const std::string key = waitKeyWithMusic(scriptKey);
        if (key == kKeyUp && selection > 1) --selection;
        if (key == kKeyDown && selection < last) ++selection;
        musicTick();
        if (key == "\r" || key == " ") return selection;
    }
}

}  // namespace

void overrideScriptKeys(std::string (*source)()) { keySource = source; }

std::string scriptKey() { return keySource ? keySource() : nextTypedKey(); }

void runScript(const std::string& fileName) {
    bool missing = false;
    int page = 1;
    for (;;) {
        drawFrame(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom);
        const ScriptPage current = loadPage(fileName, page, missing);
        drawLines(current);
        if (!current.hasAnswers()) {
            // Said once, before the wait: a missing file reads as a script of one empty page.
            if (missing)
                std::fprintf(stderr, "gloomfen: script '%s' not found\n", fileName.c_str());
            waitKeySilently(scriptKey);  // a page without answers leaves the music alone
            scriptFile.close();
            clearScreen();
            return;
        }
        page = current.targets[chooseAnswer(current) - 1];
        // 0 ends the conversation with its window still showing. A negative page names no record
        // at all, so it ends the script the same way rather than showing the same page for ever.
        if (page <= 0) {
            scriptFile.close();
            return;
        }
    }
}
