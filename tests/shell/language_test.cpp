// tests/shell/language_test.cpp - the shipped language packs in whole headless games: the language
// chosen, a German save taken up in French and English, and the text log in the pack's words.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/language.h"
#include "game_run.h"
#include "platform/platform.h"
#include "program_run.h"
#include "scratch_files.h"
#include "screen/font.h"
#include "screen/image.h"
#include "screen/screen.h"
#include "screen_text.h"

namespace {

const std::string kData = GLOOMFEN_SOURCE_DIR "/data";

// From the loading screen's key to the first room: New Game, the name, the intro's seven pages.
std::string toTheMap(const std::string& name) {
    return "key Enter\nkey Enter\ntype " + name +
           "\nkey Enter\n"
           "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
}
const std::string kSave = "key Escape\nkey Down\nkey Down\nkey Enter\nkey Enter\n";
const std::string kLoad = "key Enter\nkey Down\nkey Enter\n";  // Load Game from the title

class Languages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        dir_ = scratch_.path();
        ::openScreen(platform::ScreenMode::Game);
        ASSERT_TRUE(support::loadGameFont());
        support::InFolder inside(kData);
        SetupPalette();
    }
    void TearDown() override { unloadPackFont(); }

    // The pack's letters for the texts looked for in the shots (none for English).
    void lettersOf(const std::string& code) {
        unloadPackFont();
        if (!code.empty()) {
            ASSERT_TRUE(loadPackFont(kData + "/lang/" + code + "/font.dat"));
        }
    }
    std::vector<uint8_t> shot(const std::string& name) {
        std::vector<uint8_t> rgb;
        EXPECT_TRUE(support::readShot(dir_ + "/" + name, rgb)) << name;
        return rgb;
    }
    // A shot is never written over: each run's shots are taken afresh.
    int play(const std::string& script, const std::vector<std::string>& options) {
        std::remove((dir_ + "/menu.png").c_str());
        return support::runGameHeadless(dir_, kData, script, options);
    }

    support::ScratchFolder scratch_{"languages"};
    std::string dir_;
};

// With no language chosen the title is the English one; --lang, and auto over the locale, bring a
// pack's words; a pack that is not there leaves the game English and says so.
TEST_F(Languages, TheTitleSpeaksTheLanguageChosen) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> environment;
        const char* code;   // the pack expected, "" for English
        const char* entry;  // Load Game, UTF-8
        const char* told;   // a piece of stderr, or ""
    };
    const Case cases[] = {
        {{}, {"LANG=de_DE.UTF-8"}, "", "Load Game", ""},
        {{"--lang", "en"}, {}, "", "Load Game", ""},
        {{"--lang", "de"}, {}, "de", "Spiel laden", ""},
        {{"--lang", "fr"}, {}, "fr", "Charger une partie", ""},
        {{"--lang", "auto"},
         {"LC_ALL=", "LC_MESSAGES=", "LANG=fr_FR.UTF-8"},
         "fr",
         "Charger une partie",
         ""},
        {{"--lang", "auto"}, {"LC_ALL=de_AT.UTF-8", "LANG=fr_FR.UTF-8"}, "de", "Spiel laden", ""},
        {{"--lang", "auto"}, {"LC_ALL=", "LC_MESSAGES=", "LANG=C"}, "", "Load Game", ""},
        {{"--lang", "auto"}, {"LC_ALL=", "LC_MESSAGES=", "LANG=sv_SE.UTF-8"}, "", "Load Game", ""},
        {{"--lang", "xx"}, {}, "", "Load Game", "no language pack 'xx' in lang/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("no --lang") : c.args[1]);
        std::remove((dir_ + "/title.png").c_str());
        support::writeFile(dir_ + "/input.txt", "key Enter\nwait 2\nshot " + dir_ + "/title.png\n");
        support::RunOptions opts;
        opts.args = {"--headless", "--input", dir_ + "/input.txt", "--data", kData,
                     "--save-dir", dir_};
        opts.args.insert(opts.args.end(), c.args.begin(), c.args.end());
        opts.environment = c.environment;
        const support::GameRun run = support::runGameWith(dir_, opts);
        ASSERT_TRUE(run.clean()) << run.describe();
        EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
        lettersOf(c.code);
        EXPECT_TRUE(support::showsLineInShot(shot("title.png"), lettersFromUtf8(c.entry), 170, 110,
                                             100, 1, 70, 235));
    }
}

// A game saved in German keeps the game's own words (the item names in English) and the name in
// UTF-8; French takes it up and saves the same line; English shows the name's ü as a blank and
// saves it in the game's letters, which German reads back as Jürgen.
TEST_F(Languages, AGermanSaveLoadsInFrenchAndEnglish) {
    ASSERT_EQ(play(toTheMap("J\xC3\xBCrgen") + kSave, {"--lang", "de"}), 0)
        << support::readFile(dir_ + "/out.txt");
    const std::string german = support::readFile(dir_ + "/save.dat");
    EXPECT_EQ(german.rfind("\"J\xC3\xBCrgen\",1,", 0), 0u) << german;
    EXPECT_NE(german.find(",\"Dagger\","), std::string::npos) << german;
    EXPECT_NE(german.find(",\"Cloth\","), std::string::npos) << german;

    const std::string menu = "key Escape\nwait 1\nshot " + dir_ + "/menu.png\nkey Escape\n";
    ASSERT_EQ(play(kLoad + menu + kSave, {"--lang", "fr"}), 0);
    lettersOf("fr");
    EXPECT_TRUE(support::showsLineInShot(shot("menu.png"), lettersFromUtf8("Nom : J\xC3\xBCrgen"),
                                         175, 6, 145, 1, 6, 115));
    EXPECT_EQ(support::readFile(dir_ + "/save.dat"), german) << "French saves the same line";

    ASSERT_EQ(play(kLoad + menu + kSave, {}), 0);
    lettersOf("");
    EXPECT_TRUE(
        support::showsLineInShot(shot("menu.png"), "Name: J\xFCrgen", 175, 6, 145, 1, 6, 115))
        << "English draws the letter it has no glyph for as a blank";
    const std::string english = support::readFile(dir_ + "/save.dat");
    EXPECT_EQ(english.rfind("\"J\xFCrgen\",1,", 0), 0u) << english;
    EXPECT_EQ(english.substr(english.find(',')), german.substr(german.find(',')));

    ASSERT_EQ(play(kLoad + menu + kSave, {"--lang", "de"}), 0);
    lettersOf("de");
    EXPECT_TRUE(support::showsLineInShot(shot("menu.png"), lettersFromUtf8("Name: J\xC3\xBCrgen"),
                                         175, 6, 145, 1, 6, 115));
    EXPECT_EQ(support::readFile(dir_ + "/save.dat"), german);
}

// The text log of a German game holds the pack's words in UTF-8; without a pack the same run logs
// the English.
TEST_F(Languages, TheTextLogIsInThePacksWords) {
    const std::string script = toTheMap("Bo") + "key Escape\nkey Escape\n";
    ASSERT_EQ(play(script, {"--lang", "de", "--text-log", dir_ + "/de.log"}), 0);
    const std::string log = support::readFile(dir_ + "/de.log");
    for (const char* words : {"Lade Gloomfen - Hollow Realm Tale III", "Spiel laden",
                              "NENNE DEINEN NAMEN, KRIEGER.", "Inventar", "Speichern"})
        EXPECT_NE(log.find(words), std::string::npos) << words << "\n" << log;
    EXPECT_NE(log.find("Das Gloomfen-Team pr\xC3\xA4sentiert"), std::string::npos) << log;
    EXPECT_TRUE(isUtf8(log));
    ASSERT_EQ(play(script, {"--text-log", dir_ + "/en.log"}), 0);
    const std::string english = support::readFile(dir_ + "/en.log");
    EXPECT_NE(english.find("Load Game"), std::string::npos);
    EXPECT_EQ(english.find("Spiel laden"), std::string::npos);
}

// Finding the way, the on-screen keyboard and the step counts are said in the pack's words: in the
// first room F2, F3 (one step to the way out, two to the counter), 1 and F4 out of the house, and
// Space on the open ground there; the keyboard opened and closed on the name screen.
TEST_F(Languages, WayFindingAndTheKeyboardSpeakThePacksWords) {
    const std::string script =
        "key Enter\nkey Enter\npad y\npad b\ntype Bo\nkey Enter\n"
        "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
        "key F2\nkey F3\nkey 1\nkey F4\nwait 200\nkey Space\n";
    struct Case {
        const char* code;
        std::vector<std::string> said;  // lines of the log, UTF-8, retraces left out
    };
    const Case cases[] = {
        {"de",
         {"Tastatur offen, A", "Tastatur geschlossen",
          "Marrowby, das Haus des Kriegers und der Laden des Kr\xC3\xA4uterh\xC3\xA4ndlers, "
          "Spalte 49, Reihe 5, Blick nach S\xC3\xBC"
          "den",
          "1: der Ausgang, 1 Schritt nach S\xC3\xBC"
          "den",
          "3: die Theke des Kr\xC3\xA4uterh\xC3\xA4ndlers, 2 Schritte nach Norden, 6 nach Westen",
          "Unterwegs zu: der Ausgang", "Freies Feld"}},
        {"fr",
         {"Clavier ouvert, A", "Clavier ferm\xC3\xA9",
          "Marrowby, la maison du guerrier et la boutique de l'herboriste, colonne 49, ligne 5, "
          "face au sud",
          "1 : la sortie, 1 pas au sud",
          "3 : le comptoir de l'herboriste, 2 pas au nord, 6 \xC3\xA0 l'ouest",
          "En route vers : la sortie", "Terrain d\xC3\xA9gag\xC3\xA9"}},
        {"en",
         {"Keyboard open, A", "Keyboard closed",
          "Marrowby, the warrior's house and the herbalist's shop, column 49, row 5, facing south",
          "1: the way out 1 step south", "3: the herbalist's counter 2 steps north, 6 west",
          "Walking to the way out", "Open ground"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string log = dir_ + "/" + c.code + ".log";
        ASSERT_EQ(play(script, {"--lang", c.code, "--text-log", log}), 0);
        // Each line without its retrace, between line ends.
        std::string said = "\n";
        std::istringstream lines(support::readFile(log));
        for (std::string line; std::getline(lines, line);)
            said += line.substr(line.find(' ') + 1) + "\n";
        for (const std::string& words : c.said)
            EXPECT_NE(said.find("\n" + words + "\n"), std::string::npos) << words << "\n" << said;
    }
}

}  // namespace
