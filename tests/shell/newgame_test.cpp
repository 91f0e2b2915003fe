// tests/shell/newgame_test.cpp - a new game played on the headless host, from the title to a save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "character/saveload.h"
#include "game_run.h"
#include "program_run.h"
#include "script_harness.h"

namespace fs = std::filesystem;

namespace {

// Plays the keys on the game's own data folder (with the fixture intro and no save) and reads
// back the save the keys end with.
void playToSave(const std::string& titleKeys, GameStateRecord& saved) {
    const fs::path folder = freshFolder();
    const fs::path data = folder / "data";
    fs::copy(fs::path(GLOOMFEN_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
    fs::copy_file(fs::path(fixtureFolder()) / "intro.npc", data / "intro.npc",
                  fs::copy_options::overwrite_existing);
    fs::remove(data / "save.dat");

    const std::string script =
        std::string("key Enter\n") +  // the loading screen
        titleKeys +
        "key Enter\n"                        // New Game
        "key Space\nkey Space\nkey Enter\n"  // only blanks: the name is asked again
        "type \"Bo\"b,by the fen\n"          // the double quotes are refused
        "key Enter\n"
        "key x\n"                                       // the intro's one page
        "key Escape\nkey Down\nkey Down\nkey Enter\n";  // the game menu's Save Game
    ASSERT_EQ(support::runGameHeadless(folder.string(), data.string(), script, {"--seed", "1"}), 0);

    ASSERT_TRUE(readSaveFile((data / "save.dat").string(), saved)) << "the game was not saved";
    fs::remove_all(folder);
}

TEST(NewGame, TypedNameAndStartingPlaceReachTheSave) {
    struct Case {
        const char* titleKeys;
        const char* what;
    };
    const Case cases[] = {
        {"", "straight from the title"},
        // Without a save the title stays, drawn afresh with New Game selected.
        // (A title that returned without a game would show the defeat screen, which takes a key.)
        {"key Down\nkey Enter\nkey x\nkey Down\nkey Up\n", "after Load Game found no save"},
        {"key Down\nkey Down\nkey Enter\nkey n\nkey Space\n", "after Help/Info"},
    };
    for (const Case& c : cases) {
        GameStateRecord saved;
        playToSave(c.titleKeys, saved);
        if (HasFatalFailure()) return;
        SCOPED_TRACE(c.what);
        EXPECT_EQ(saved.playerName, "Bob")
            << "the name is the typed line's first item, without the quotes";
        EXPECT_EQ(saved.mapNumber, 1);
        EXPECT_EQ(saved.playerColumn, 41);
        EXPECT_EQ(saved.playerRow, 0);
        EXPECT_EQ(saved.gold, 450) << "the new-game values";
    }
}

}  // namespace
