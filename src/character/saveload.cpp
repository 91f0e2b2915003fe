// character/saveload.cpp - the one save slot, "save.dat".
#include "character/saveload.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/items.h"
#include "core/language.h"
#include "core/texts.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/font.h"
#include "screen/window.h"
#include "sound/music.h"
#include "world/exits.h"
#include "world/mapgrid.h"
#include "world/movement.h"
#include "world/view.h"

namespace {

const char* const kSaveFile = "save.dat";

// The 30 saved fields in file order: three texts, the rest numbers.
struct SavedField {
    std::string GameStateRecord::*text;
    int32_t GameStateRecord::*number;
};

using S = GameStateRecord;
const SavedField kSavedFields[30] = {
    {&S::playerName, nullptr},
    {nullptr, &S::mapNumber},
    {nullptr, &S::playerColumn},
    {nullptr, &S::playerRow},
    {nullptr, &S::hitPoints},
    {nullptr, &S::maxHitPoints},
    {nullptr, &S::gold},
    {nullptr, &S::fullPotions},
    {nullptr, &S::smallPotions},
    {nullptr, &S::antidotes},
    {nullptr, &S::agilityPotions},
    {nullptr, &S::poisoned},
    {nullptr, &S::agilityActive},
    {&S::weaponName, nullptr},
    {nullptr, &S::weaponBonus},
    {&S::armourName, nullptr},
    {nullptr, &S::armourBonus},
    {nullptr, &S::attackSkill},
    {nullptr, &S::defenceSkill},
    {nullptr, &S::hasRingOfFire},
    {nullptr, &S::hasGoldenDiadem},
    {nullptr, &S::hasBlackAmulet},
    {nullptr, &S::hasElfRing},
    {nullptr, &S::questState},
    {nullptr, &S::ringOfFireGiven},
    {nullptr, &S::goldenDiademGiven},
    {nullptr, &S::blackAmuletGiven},
    {nullptr, &S::elfRingGiven},
    {nullptr, &S::dragonSpearGiven},
    {nullptr, &S::scalps},
};

// A one-line message in the save window, then a key.
// Load Game speaks over the title's menu, in the middle of its frame, clear of the game's name.
void tellPlayer(const std::string& text, int colour, int x) {
    drawFrame(50, 100, 290, 130);
    drawText(text, colour, x, 110, 1);
    waitKeyWithMusic();
}

// Whether the player's cell, eight columns and five rows into the view, lies within the largest
// map there can be.
bool onAMapCell(const GameStateRecord& state) {
    const int64_t column = int64_t{state.playerColumn} + 8;
    const int64_t row = int64_t{state.playerRow} + 5;
    return column >= 1 && column <= kMaxMapSide && row >= 1 && row <= kMaxMapSide;
}

// What can be wrong with a save, and what Load Game then says, at which column of its window.
enum class SaveProblem { none, missing, unreadable, damaged };
struct ProblemText {
    Text text;
    int x;
};
const ProblemText kProblemTexts[] = {
    {Text::count, 0},
    {Text::loadMissing, 110},
    {Text::loadUnreadable, 104},  // there, but no file or not to be read: the reason is on stderr
    {Text::loadDamaged, 104},
};

// Reads the save at path into state and checks it as Load Game does. Saving happens only inside
// a building, with the player on a cell of its map, so a save of an area without one, or of a
// place off every map, was not written by the game; refusing it keeps the running state as it was.
SaveProblem readPlayableSave(const std::string& path, GameStateRecord& state) {
    if (!readSaveFile(path, state))
        return errno == ENOENT ? SaveProblem::missing : SaveProblem::unreadable;
    if (interiorFile(state.mapNumber).empty() || !onAMapCell(state)) return SaveProblem::damaged;
    return SaveProblem::none;
}

}  // namespace

std::string saveFilePath() { return platform::savePath(kSaveFile); }

std::string checkSaveFile(const std::string& path) {
    GameStateRecord state;
    const SaveProblem problem = readPlayableSave(path, state);
    return problem == SaveProblem::none ? "" : englishText(kProblemTexts[int(problem)].text);
}

std::string saveLine(const GameStateRecord& state) {
    std::string line;
    for (int i = 0; i < 30; ++i) {
        const SavedField& f = kSavedFields[i];
        // With a pack the name is written in UTF-8; in English it stays in the game's letters.
        const bool name = f.text == &S::playerName && languagePacked();
        line += f.text ? textItem(name ? lettersToUtf8(state.*f.text) : state.*f.text)
                       : numberItem(state.*f.number);
        line += i < 29 ? "," : "\r\n";
    }
    return line;
}

namespace {

void readSavedFields(ItemReader& reader, GameStateRecord& state) {
    for (const SavedField& f : kSavedFields) {
        if (f.text)
            state.*f.text = reader.readTextItem();
        else
            state.*f.number = reader.readNumberItem();
    }
}

}  // namespace

bool readSaveFile(const std::string& fileName, GameStateRecord& state) {
    ItemReader reader;
    if (!reader.open(fileName)) return false;
    readSavedFields(reader, state);
    reader.close();
    // A name saved in UTF-8 (by a game in another language) is read into the game's letters; a
    // name in the game's letters is no UTF-8 and stays as it is.
    if (isUtf8(state.playerName)) state.playerName = lettersFromUtf8(state.playerName);
    return true;
}

bool saveTextLoads(const std::string& bytes) {
    ItemReader reader;
    reader.openText(bytes);
    GameStateRecord state;
    readSavedFields(reader, state);
    return !interiorFile(state.mapNumber).empty() && onAMapCell(state);
}

bool writeSaveFile(const std::string& fileName, const GameStateRecord& state) {
    const WriteStep failed = writeFileSafely(fileName, saveLine(state));
    if (failed == WriteStep::create) {
        std::fprintf(stderr, "gloomfen: cannot create a new save beside %s: %s\n", fileName.c_str(),
                     std::strerror(errno));
    } else if (failed != WriteStep::none) {
        std::fprintf(stderr, "gloomfen: saving %s failed (%s); the previous save is kept\n",
                     fileName.c_str(), std::strerror(errno));
    }
    return failed == WriteStep::none;
}

void saveGame() {
    drawFrame(50, 50, 290, 80);
    if (GameState.insideBuilding == 0) {
        drawText(gameText(Text::saveOutside), 15, 56, 60, 1);
    } else if (writeSaveFile(saveFilePath(), GameState)) {
        // The message comes after the write, so it never claims a save that did not happen.
        drawText(gameText(Text::saveDone), 15, 130, 60, 1);
    } else {
        drawText(gameText(Text::saveFailed), 12, 130, 60, 1);
    }
    waitKeyWithMusic();
    refreshView();
}

bool loadGame() {
    GameStateRecord loaded = GameState;
    const SaveProblem problem = readPlayableSave(saveFilePath(), loaded);
    if (problem != SaveProblem::none) {
        const ProblemText& say = kProblemTexts[int(problem)];
        tellPlayer(gameText(say.text), 15, say.x);
        return false;
    }
    loaded.insideBuilding = GameState.insideBuilding;
    GameState = loaded;
    currentSong = 0;
    enterSavedBuilding();
    return true;
}
