// tests/shell/text_log_test.cpp - the words of the game's screens, in order: whole headless games with --text-log,
// and single screens run with scripted rolls and a recording listener in place of the voice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/defeat.h"
#include "battle/roster.h"
#include "character/inventory.h"
#include "character/saveload.h"
#include "character/shops.h"
#include "core/gamestate.h"
#include "core/random.h"
#include "game_run.h"
#include "headless_child.h"
#include "platform/files.h"
#include "program_run.h"
#include "scratch_files.h"
#include "screen/font.h"
#include "screen/textchannel.h"

namespace {

using Lines = std::vector<std::string>;

// The lines of a text log without their retraces.
Lines logLines(const std::string& log) {
    Lines lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        lines.push_back(space == std::string::npos ? line : line.substr(space + 1));
    }
    return lines;
}

// Whether block stands in lines, whole and in order, somewhere.
bool holdsInOrder(const Lines& lines, const Lines& block) {
    return std::search(lines.begin(), lines.end(), block.begin(), block.end()) != lines.end();
}

std::string joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

// From the loading screen's key to the first room: the title's New Game, the name, the intro's
// seven pages (the fourth asks which way to go on).
const std::string kToTheMap =
    "key Enter\nkey Enter\ntype Bo\nkey Enter\n"
    "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";

struct GameCase {
    const char* name;
    std::string keys;
    Lines said;  // these lines, together and in this order, somewhere in the log
};

const GameCase kGameCases[] = {
    {"the loading screen",
     "",
     {"Loading Gloomfen - Hollow Realm Tale III", "Time: 12:00:00 Date: 01-01-2000",
      "FontLoad : Done!", "SetupPalette: Done!", "InitVars : Done!", "LoadTiles : Done!",
      "LoadMap : Done!", "Load MIDIs : Done!", "Gloomfen is Loaded!",
      "Press Any key to Continue..."}},
    {"the title, its highlight moving down twice and up again",
     "key Enter\nkey Down\nkey Down\nkey Up\n",
     {"Press Any key to Continue...", "The Gloomfen Team presents", "GLOOMFEN",
      "Hollow Realm Tale III.", "www.gloomfen.invalid", "New Game", "Load Game", "Help/Info",
      "Quit", "New Game", "Load Game", "Help/Info", "Load Game"}},
    {"the name prompt, each letter typed and one taken back",
     "key Enter\nkey Enter\ntype Al\nkey Backspace\n",
     {"Quit", "New Game", "ENTER YOUR NAME,WARRIOR.", "(Dont use Scandinavian signs,",
      "and maximal 13 letters.)", "Name", "A", "l", "deleted l"}},
    {"a dialogue page with two answers and its highlight moved",
     "key Enter\nkey Enter\ntype Bo\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Down\n",
     {"The elder of Marrowby has called on", "you, warrior. No steel of the smithy",
      "can bite through dragon scale. But the", "old songs tell of a Dragon Spear, and",
      "of treasures that give a hero strength.", "Tell me of the treasures", "Where do I begin?",
      "Tell me of the treasures", "Where do I begin?"}},
    {"arriving in the first room, then the reading key",
     kToTheMap + "key Tab\n",
     {"Set out", "Marrowby, the warrior's house and the herbalist's shop",
      "Marrowby, the warrior's house and the herbalist's shop. Hit points 90 of 100. Gold 450. Not "
      "poisoned."}},
    {"the game menu and its highlight",
     kToTheMap + "key Escape\nkey Down\n",
     {"Name: Bo", "= 450", "Hp:90/100", "Inventory", "Status", "Save Game", "Quit", "Inventory",
      "Status"}},
    {"the status sheet opened from the game menu",
     kToTheMap + "key Escape\nkey Down\nkey Enter\n",
     {"Status", "Status / Weapons", "Name: Bo", "Hit Points:90/100", "Gold:450",
      "Weapon:Dagger + 1", "Armour:Cloth + 1", "Total Attack Skill:1", "Total Defence Skill:1",
      "Scalps:0"}},
    {"a save",
     kToTheMap + "key Escape\nkey Down\nkey Down\nkey Enter\n",
     {"Save Game", "Game Saved!"}},
    {"stepping out of the house into the village",
     kToTheMap + "hold Down 12\n",
     {"Marrowby, the warrior's house and the herbalist's shop", "Marrowby"}},
};

class TextLogGame : public ::testing::TestWithParam<GameCase> {};

TEST_P(TextLogGame, SaysTheScreensLinesInOrder) {
    const GameCase& c = GetParam();
    support::ScratchFolder scratch("textlog");
    ASSERT_TRUE(scratch.made());
    const std::string log = scratch.file("words.txt");
    const int code = support::runGameHeadless(scratch.path(), GLOOMFEN_SOURCE_DIR "/data", c.keys,
                                              {"--text-log", log});
    ASSERT_EQ(code, 0) << support::readFile(scratch.file("out.txt"));
    const Lines said = logLines(support::readFile(log));
    EXPECT_TRUE(holdsInOrder(said, c.said)) << c.name << ": the log says\n" << joined(said);
    // These runs play the repository's own data folder, which a save must never land in.
    if (std::string(c.name) == "a save") {
        EXPECT_FALSE(support::readFile(scratch.file("save.dat")).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TextLogGame, ::testing::ValuesIn(kGameCases));

// The words cost the screen nothing: the same keys end on the same picture with and without the
// log, and every line of the log starts with the retrace it was said at.
TEST(TextLogRun, LeavesTheScreenAsItIsAndNumbersItsLines) {
    support::ScratchFolder scratch("textlog");
    ASSERT_TRUE(scratch.made());
    const std::string keys =
        kToTheMap + "key Tab\nhold Down 12\nhold Left 30\nkey Escape\nkey Down\nkey Enter\n";
    const std::string data = GLOOMFEN_SOURCE_DIR "/data";
    ASSERT_EQ(support::runGameHeadless(scratch.path(), data, keys,
                                       {"--final-shot", scratch.file("plain.png")}),
              0);
    ASSERT_EQ(support::runGameHeadless(scratch.path(), data, keys,
                                       {"--final-shot", scratch.file("told.png"), "--text-log",
                                        scratch.file("words.txt")}),
              0);
    const std::string plain = support::readFile(scratch.file("plain.png"));
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain, support::readFile(scratch.file("told.png")));
    std::istringstream in(support::readFile(scratch.file("words.txt")));
    long last = -1, lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        unsigned long retrace = 0;
        int used = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lu %n", &retrace, &used), 1) << line;
        EXPECT_GE(long(retrace), last) << line;
        EXPECT_LT(size_t(used), line.size()) << "a line without words";
        last = long(retrace);
    }
    EXPECT_GT(lines, 50);
    EXPECT_GT(last, 0);  // the walk took retraces
}

// Single screens run on the headless host with a recording listener: what each said, in order.
Lines& heardLines() {
    static Lines* lines = new Lines;  // the report reads it at exit, after the statics are gone
    return *lines;
}
void hear(const Utterance& u) {
    for (const std::string& line : u.lines) heardLines().push_back(line);
}
void reportHeard(bool, std::FILE* f) {
    for (const std::string& line : heardLines()) std::fprintf(f, "%s\n", line.c_str());
}

struct ScreenCase {
    const char* name;
    const char* keys;
    std::vector<double> rolls;
    std::function<void()> routine;
    Lines said;  // everything said, in order
};

// The rolls a screen case scripts: every u the game draws, in order (0 once they run out).
std::vector<double>& rolls() {
    static std::vector<double> list;
    return list;
}
double nextRoll() {
    static size_t taken = 0;
    return taken < rolls().size() ? rolls()[taken++] : 0.0;
}
void scriptRolls(const std::vector<double>& values) {
    rolls() = values;
    overrideRandomSource(nextRoll);
}

void rat() {
    for (int i = 1; i <= 3; ++i) enemies[i] = {"", 0, 0, 0, 0, 0};
    enemies[1] = {"Rat", 8, 4, 0, 1, 10};
    enemyCount = 1;
}

const ScreenCase kScreenCases[] = {
    {"a battle of two turns with scripted rolls: blows, poison taking hold and hurting, the win "
     "and the gold",
     "key a\nkey 1\nkey Enter\nkey a\nkey 1\nkey Enter\nkey Enter\n",
     // blow 5, guard 0, the rat's blow 3, guard 0, poisoned; blow 5, poison 3; gold 10 x 0.5 + 1
     {0.5, 0.0, 0.0, 0.99, 0.0, 0.0, 0.5, 0.0, 0.0, 0.25, 0.5},
     [] {
         rat();
         runBattle();
     },
     {"A BATTLE APPROCHES...",
      "Your Status:",
      "Hit Points:90/100",
      "Gold:450",
      "Weapon:Dagger + 1",
      "Armour:Cloth + 1",
      "Total Attack Skill:1",
      "Total Defence Skill:1",
      "A) Fight",
      "B) Run",
      "C) Use",
      "Enemy Rapport:",
      "1: Rat /8",
      "Attack which enemy ?",
      "You hit Rat,5 dmg.",
      "Rat hit's you,3 dmg.",
      "You got Poisoned !",
      "Hit Points:87/100",
      "1: Rat /3",
      "Attack which enemy ?",
      "You hit Rat,5 dmg.",
      "Poison hurts you for 3 dmg.",
      "Rat falls",
      "Hit Points:84/100",
      "You slained your enemies!",
      "You get 6 Gold coins."}},
    {"a purchase in the potion shop",
     "key a\nkey Enter\nkey e\n",
     {},
     potionShop,
     {"Gold:450", "A) Full Potion -50 gold", "B) Small Potion -10 gold",
      "C) Poison Antidote -20 gold", "D) Agility Potion -25 gold", "E) Nothing Please",
      "You Bought a Full Potion", "Gold:400"}},
    {"the inventory on opening, and a potion drunk",
     "key a\nkey Escape\n",
     {},
     showInventory,
     {"Potions/Herbs", "Items", "Full Potions: 1", "Half Potions: 1", "Poison Antidote: 1",
      "Agility Potion: 1", "A) Use Full Potion", "B) Use Small Potion", "C) Use Poison Antidote",
      "D) Use Agility Potion", "Name: Bo", "= 450", "Hp:90/100", "Hp:100/100",
      "Healed by 10, hit points 100 of 100"}},
    {"a battle by ear: the slain enemy named, its number answered, the pack's antidote told and "
     "the battle back from the pack saying only what changed",
     "key a\nkey 1\nkey Enter\nkey c\nkey c\nkey Escape\nkey a\nkey 1\nkey 2\nkey Enter\n",
     {0.5, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0, 0.0},
     [] {
         rat();
         enemies[1].hitPoints = 4;
         enemies[2] = {"Mountain Ogre", 30, 4, 0, 0, 10};
         enemyCount = 2;
         GameState.poisoned = 1;
         runBattle();
     },
     {"A BATTLE APPROCHES...",
      "Your Status:",
      "Hit Points:90/100",
      "Gold:450",
      "Weapon:Dagger + 1",
      "Armour:Cloth + 1",
      "Total Attack Skill:1",
      "Total Defence Skill:1",
      "A) Fight",
      "B) Run",
      "C) Use",
      "Enemy Rapport:",
      "1: Rat /4",
      "2: Mountain Ogre /30",
      "Attack which enemy ?",
      "You hit Rat,5 dmg.",
      "Mountain Ogre hit's you,0 dmg.",
      "Poison hurts you for 1 dmg.",
      "Rat falls",
      "Hit Points:89/100",
      "Potions/Herbs",
      "Items",
      "Full Potions: 1",
      "Half Potions: 1",
      "Poison Antidote: 1",
      "Agility Potion: 1",
      "A) Use Full Potion",
      "B) Use Small Potion",
      "C) Use Poison Antidote",
      "D) Use Agility Potion",
      "Name: Bo",
      "= 450",
      "Hp:89/100",
      "Poisoned!",
      "Potions/Herbs",
      "Cured of the poison",
      "A BATTLE APPROCHES...",  // back from the pack: only that it is back
      "Attack which enemy ?",
      "Rat is down",
      "You hit Mountain Ogre,0 dmg.",
      "Mountain Ogre hit's you,0 dmg.",
      "A BATTLE APPROCHES..."}},
    {"a save that fails",
     "key Enter\n",
     {},
     [] {
         GameState.insideBuilding = 1;
         fileFaults.failAt = WriteStep::write;
         saveGame();
     },
     {"Save failed!"}},
    {"a save outdoors",
     "key Enter\n",
     {},
     [] {
         GameState.insideBuilding = 0;
         saveGame();
     },
     {"Must be Inside a Building to Save Game!"}},
    {"the defeat",
     "key Enter\n",
     {},
     showDefeat,
     {"You have been defeated", "Press any key to Continue."}},
};

class TextOfScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(TextOfScreen, SaysItsLinesInOrder) {
    const ScreenCase& c = GetParam();
    support::ScratchFolder scratch("screen");
    ASSERT_TRUE(scratch.made());
    ASSERT_EQ(support::copyFiles(GLOOMFEN_SOURCE_DIR "/data", scratch.path(),
                                 {"font.dat", "gold.mdt", "poti.mdt"}),
              "");
    std::string bytes;
    ASSERT_TRUE(support::runInHeadlessChild(
        scratch.path(), c.keys,
        [&] {
            FontLoad();
            newGameDefaults();
            GameState.playerName = "Bo";
            if (!c.rolls.empty()) scriptRolls(c.rolls);
            addTextListener(hear);
            c.routine();
        },
        reportHeard, bytes))
        << c.name;
    std::istringstream in(bytes);
    Lines said;
    for (std::string line; std::getline(in, line);) said.push_back(line);
    EXPECT_EQ(said, c.said) << c.name << ": said\n" << joined(said);
}

INSTANTIATE_TEST_SUITE_P(Screens, TextOfScreen, ::testing::ValuesIn(kScreenCases));

// The whole way to a voice: the game with --speech, libspeechd, a speech-dispatcher of the test's own
// (no sound device: its one module hands the words to espeak-ng, which speaks them into a WAV file)
// and sox finding the WAV not silent. A highlight moved last interrupts what was still being said,
// so the last words are always the entry it moved to.
TEST(Speech, TheWordsReachAVoice) {
    for (const char* program : {"speech-dispatcher", "espeak-ng", "sox"})
        if (support::runCommand(std::string("command -v ") + program).exitCode != 0)
            GTEST_SKIP() << program << " is not installed (scripts/install-deps.sh installs it)";
    support::ScratchFolder scratch("speech");
    ASSERT_TRUE(scratch.made());
    const support::ProgramRun run = support::runCommand(
        "bash " + support::shellQuote(GLOOMFEN_TEST_DIR "/fixtures/speak.sh") + " " +
        support::shellQuote(GLOOMFEN_GAME_EXE) + " " +
        support::shellQuote(GLOOMFEN_SOURCE_DIR "/data") + " " +
        support::shellQuote(scratch.path()) + " 'key Enter\\nkey Down\\n' 'Load Game' 2>&1");
    EXPECT_NE(run.output.find("game exit: 0"), std::string::npos) << run.output;
    const size_t said = run.output.find("said: ");
    ASSERT_NE(said, std::string::npos) << run.output;
    const std::string words = run.output.substr(said, run.output.find('\n', said) - said);
    const std::string last =
        "Load Game|";  // after "said: " or after the words of an earlier message
    ASSERT_GT(words.size(), last.size()) << run.output;
    EXPECT_EQ(words.substr(words.size() - last.size()), last)
        << run.output << support::readFile(scratch.file("server.txt"));
    const size_t rms = run.output.find("RMS");
    ASSERT_NE(rms, std::string::npos)
        << run.output << support::readFile(scratch.file("server.txt"));
    EXPECT_GT(std::atof(run.output.c_str() + run.output.find(':', rms) + 1), 0.01) << run.output;
}

}  // namespace
