// shell/title.cpp - the title screen with its menu, and the name entry of a new game.
#include "shell/title.h"

#include "character/saveload.h"
#include "core/gamestate.h"
#include "core/items.h"
#include "core/texts.h"
#include "screen/font.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "script/scenes.h"
#include "script/script.h"
#include "shell/startup.h"
#include "sound/music.h"
#include "world/aloud.h"
#include "world/mapgrid.h"
#include "world/movement.h"
#include "world/view.h"

const char* const kPresenterLine = englishText(Text::titlePresenter);
const char* const kContactLine = "www.gloomfen.invalid";

namespace {

enum TitleEntry { entryNewGame = 1, entryLoadGame, entryHelp, entryQuit };

constexpr int kEntryCount = 4;
constexpr int kEntryX = 110;
const Text kEntryText[kEntryCount] = {Text::titleNewGame, Text::titleLoadGame, Text::titleHelp,
                                      Text::titleQuit};
constexpr int kEntryY[kEntryCount] = {80, 100, 120, 140};
constexpr int kSelectedColour = 239;
constexpr int kEntryColour = 170;

void drawTitle() {
    drawFrame(65, 70, 240, 160);
    drawText("GLOOMFEN", 2, 75, 26, 3);
    drawText(kContactLine, 2, 100, 175, 1);
    drawText("Hollow Realm Tale III.", 2, 85, 50, 1);
    drawText(gameText(Text::titlePresenter), 2, 38, 5, 1);
}

// Drawn over the last drawing: the same cells are set, so this only recolours them.
void drawEntries(int selection) {
    for (int i = 0; i < kEntryCount; ++i)
        drawEntry(gameText(kEntryText[i]), i + 1 == selection ? kSelectedColour : kEntryColour,
                  kEntryX, kEntryY[i], i + 1 == selection);
}

// The title pumps the music after each poll rather than before it.
std::string titlePoll() {
    const std::string key = scriptKey();
    musicTick();
    return key;
}

// The menu until Enter: the entry chosen.
int chooseEntry() { return runMenu({kEntryCount, drawEntries, titlePoll}, entryNewGame); }

void startNewGame() {
    nameEntry();
    playIntro();
    loadMap("mapin01.map", 1, 0, 41);
    newGameDefaults();
    newGameWalk();
    sayPlace(GameState.mapNumber, true);
    refreshView();
}

void drawNamePrompt() {
    clearScreen();
    drawFrame(5, 5, 210, 70);
    drawText(gameText(Text::namePrompt), 14, 20, 10, 1);
    drawText(gameText(Text::nameRule1), 15, 20, 20, 1);
    drawText(gameText(Text::nameRule2), 15, 20, 30, 1);
    drawText(gameText(Text::nameLabel), 12, 22, 56, 1);
}

}  // namespace

std::string nameFromLine(const std::string& line) {
    ItemReader reader;
    reader.openText(line);
    return reader.readTextItem();
}

bool acceptNameChar(char ch) { return ch != '"'; }

void nameEntry() {
    for (;;) {
        drawNamePrompt();
        setTextCursor(8, 8);
        setTextColour(12);
        // The name is kept exactly as read; only a name of nothing but blanks is asked again.
        GameState.playerName = nameFromLine(readLine(acceptNameChar));
        if (GameState.playerName.find_first_not_of(" \t") != std::string::npos) return;
    }
}

void titleScreen() {
    requestedSong = -1;
    clearScreen();
    for (;;) {
        drawTitle();
        switch (chooseEntry()) {
            case entryNewGame: startNewGame(); return;
            case entryLoadGame:
                // Without a save there is no game to go back to: the title comes again, clean.
                if (loadGame()) {
                    refreshView();
                    return;
                }
                clearScreen();
                break;
            case entryHelp: helpAndCredits(); break;
            case entryQuit:
                clearScreen();
                setTextCursor(1, 1);
                printText(kContactLine, true);
                quitGame();
        }
    }
}
