// tests/world/events_test.cpp - what the talk key does for each kind of thing in front of the player.
#include <map>

#include "core/gamestate.h"
#include "core/random.h"
#include "world/events.h"
#include "world/movement.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

using Actions = std::vector<std::string>;

// The number the random source hands out once fixedRoll is installed; it is set before each talk,
// so the case decides which remark comes up.
double generic_u = 0.0;
double fixedRoll() { return generic_u; }

class Events : public WorldTest {
protected:
    // Puts the code straight in front of the player instead of loading a map, and returns only
    // what this one call logged, since actions is emptied first. Quest flags and scalps are left
    // alone, so a second talk meets what the first one did.
    Actions talk(int code, int map, int column = 20, int row = 10) {
        actions.clear();
        PlayerWalk.frontTile = code;
        GameState.mapNumber = map;
        GameState.playerColumn = column;
        GameState.playerRow = row;
        interact();
        return actions;
    }
};

TEST_F(Events, SignsCountersAndPeopleByMapAndPosition) {
    struct Case {
        int code, map, column, row;
        Actions expected;
    };
    // The limits come in pairs: on map 1 column 1 reads sign6 and 2 reads nothing, 37 reads
    // nothing and 38 reads sign5; on map 7 rows -2 and 17 read a sign, -1 and 16 do not.
    const Case cases[] = {
        // Map 1's sign -4 depends on the column, map 7's on the row.
        {-4, 1, 1, 10, {"script sign6.npc"}},
        {-4, 1, -3, 10, {"script sign6.npc"}},
        {-4, 1, 2, 10, {}},
        {-4, 1, 12, 10, {}},
        {-4, 1, 37, 10, {}},
        {-4, 1, 38, 10, {"script sign5.npc"}},
        {-4, 2, 12, 10, {"script sign7.npc"}},
        {-4, 7, 20, -2, {"script sign8.npc"}},
        {-4, 7, 20, -1, {}},
        {-4, 7, 20, 16, {}},
        {-4, 7, 20, 17, {"script sign9.npc"}},
        {-4, 9, 20, 10, {"script sign10.npc"}},
        {-4, 10, 20, 10, {"script sign10.npc"}},
        {-4, 11, 20, 10, {"script sign11.npc"}},
        {-4, 18, 20, 10, {"script sign12.npc"}},
        {-4, 3, 20, 10, {}},
        {-5, 1, 20, 10, {"script sign1.npc"}},
        {-5, 2, 20, 10, {"script sign2.npc"}},
        {-5, 4, 20, 10, {"script sign3.npc"}},
        {-5, 8, 20, 10, {"script sign4.npc"}},
        {-5, 3, 20, 10, {}},
        // The clerk on any map; the counters only where a shop or the inn stands.
        {29, 5, 20, 10, {"script npc64.npc"}},
        {29, 14, 20, 10, {"script npc64.npc"}},
        {30, 1, 20, 10, {"potionShop"}},
        {30, 2, 20, 10, {"weaponShop"}},
        {30, 4, 20, 10, {"armourShop"}},
        {30, 8, 20, 10, {"innStay"}},
        {30, 3, 20, 10, {}},
        // People with a script of their own here, and the scalp buyer.
        {68, 2, 20, 10, {"script npc04.npc"}},
        {76, 1, 20, 10, {"script npc05.npc"}},
        {85, 10, 20, 10, {"script npc40.npc"}},
        {87, 16, 20, 10, {"script npc49.npc"}},
        {88, 11, 20, 10, {"script npc54.npc"}},
        {89, 3, 20, 10, {"script npc56.npc"}},
        {89, 8, 20, 10, {"killerScene"}},
        // Nothing to say: ground, walls, the edge.
        {2, 1, 20, 10, {}},
        {0, 1, 20, 10, {}},
        {11, 4, 20, 10, {}},
        {-9, 2, 20, 10, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(talk(c.code, c.map, c.column, c.row), c.expected)
            << "code " << c.code << " map " << c.map << " at " << c.column << "," << c.row;
        // A conversation leaves its bare name here: "script sign6.npc" without its first 7
        // characters is "sign6.npc". Shops, scenes and silence leave a single blank. talk does not
        // reset the name, so a silent case after a speaking one also checks that the old name is
        // gone.
        EXPECT_EQ(pendingScript, c.expected.empty() || c.expected[0].rfind("script ", 0) != 0
                                     ? " "
                                     : c.expected[0].substr(7));
    }
}

TEST_F(Events, APersonWithoutAScriptHereSaysAGenericRemark) {
    overrideRandomSource(fixedRoll);
    struct Case {
        int code, map;
        double u;
        const char* script;
    };
    // The numbers fit a split into thirds: 0.34 x 3 = 1.02 picks the second remark, 0.7 x 3 = 2.1
    // the third. Codes 68 and 89 have a script of their own on maps 2 and 3, but on map 1 they
    // fall back to a remark.
    const Case cases[] = {
        {72, 5, 0.0, "npc01.npc"}, {72, 5, 0.34, "npc02.npc"}, {72, 5, 0.99, "npc03.npc"},
        {68, 1, 0.5, "npc02.npc"}, {81, 18, 0.1, "npc01.npc"}, {83, 12, 0.7, "npc03.npc"},
        {89, 1, 0.5, "npc02.npc"},
    };
    for (const Case& c : cases) {
        generic_u = c.u;
        EXPECT_EQ(talk(c.code, c.map), Actions{std::string("script ") + c.script})
            << c.code << " on map " << c.map << " u " << c.u;
    }
    // The quest givers and the darkness between people say nothing of the kind.
    GameState.ringOfFireGiven = GameState.goldenDiademGiven = GameState.blackAmuletGiven = 1;
    GameState.elfRingGiven = GameState.dragonSpearGiven = 1;
    // The dragon plays an ending in states 0 and 1, so code 99 needs a later state to stay silent.
    GameState.questState = 3;
    for (int code : {82, 90, 94, 95, 96, 97, 98, 99}) EXPECT_EQ(talk(code, 5), Actions{}) << code;
}

// The flags itemRewards found when it ran.
struct Flags {
    int owned, given;
};
// At file scope, so that the lambdas without a capture can write it too. Tests set it to -1, -1
// before talking, which a reward step that never ran would leave behind.
Flags seen;

TEST_F(Events, QuestGiversActOnceWithTheItemFlagBeforeTheRewardAndTheSceneFlagAfter) {
    struct Giver {
        int code;
        const char* script;
        int32_t GameStateRecord::*owned;
        int32_t GameStateRecord::*given;
    };
    const Giver givers[] = {
        {94, "script npc57.npc", &GameStateRecord::hasRingOfFire,
         &GameStateRecord::ringOfFireGiven},
        {95, "script npc58.npc", &GameStateRecord::hasGoldenDiadem,
         &GameStateRecord::goldenDiademGiven},
        {96, "script npc59.npc", &GameStateRecord::hasBlackAmulet,
         &GameStateRecord::blackAmuletGiven},
    };
    for (const Giver& g : givers) {
        // The snapshot is taken in the middle of interact, because afterwards both flags are 1 and
        // their order can no longer be seen.
        onItemRewards = [&] { seen = {GameState.*g.owned, GameState.*g.given}; };
        seen = {-1, -1};
        EXPECT_EQ(talk(g.code, 3), (Actions{g.script, "itemRewards"}));
        EXPECT_EQ(seen.owned, 1) << g.code;
        EXPECT_EQ(seen.given, 0) << g.code;
        EXPECT_EQ(GameState.*g.given, 1);
        EXPECT_EQ(talk(g.code, 3), Actions{}) << "a second time";
    }
}

TEST_F(Events, TheElfRingCostsFiveScalps) {
    // One short of the price: the refusal script plays, and neither the count nor the flags move.
    GameState.scalps = 4;
    EXPECT_EQ(talk(97, 8), Actions{"script npc61.npc"});
    EXPECT_EQ(GameState.scalps, 4);
    EXPECT_EQ(GameState.hasElfRing, 0);
    EXPECT_EQ(GameState.elfRingGiven, 0);

    // 7 - 5 leaves 2, which shows that the price is taken off and the count not simply emptied.
    GameState.scalps = 7;
    onItemRewards = [] { seen = {GameState.hasElfRing, GameState.elfRingGiven}; };
    seen = {-1, -1};
    EXPECT_EQ(talk(97, 8), (Actions{"script npc60.npc", "itemRewards"}));
    EXPECT_EQ(seen.owned, 1);
    EXPECT_EQ(seen.given, 0);
    EXPECT_EQ(GameState.hasElfRing, 1);
    EXPECT_EQ(GameState.elfRingGiven, 1);
    EXPECT_EQ(GameState.scalps, 2);

    GameState.scalps = 9;
    EXPECT_EQ(talk(97, 8), Actions{});
    EXPECT_EQ(GameState.scalps, 9);
}

TEST_F(Events, TheDragonSpearNeedsTheDiadem) {
    EXPECT_EQ(talk(98, 6), Actions{"script npc63.npc"});
    EXPECT_EQ(GameState.questState, 0);
    EXPECT_EQ(GameState.dragonSpearGiven, 0);

    GameState.hasGoldenDiadem = 1;
    // The spear is checked without an owned flag; questState going from 0 to 1 takes that place in
    // seen.
    onItemRewards = [] { seen = {GameState.questState, GameState.dragonSpearGiven}; };
    seen = {-1, -1};
    EXPECT_EQ(talk(98, 6), (Actions{"script npc62.npc", "itemRewards"}));
    EXPECT_EQ(seen.owned, 1);
    EXPECT_EQ(seen.given, 0);
    EXPECT_EQ(GameState.questState, 1);
    EXPECT_EQ(GameState.dragonSpearGiven, 1);
    EXPECT_EQ(talk(98, 6), Actions{});
}

TEST_F(Events, TheDragonEndsTheStory) {
    struct Case {
        int questBefore;
        Actions expected;
        int questAfter;
    };
    // Each ending adds 2 to the state: 0 becomes 2 and 1 becomes 3. State 2 is already past an
    // ending and stays as it is.
    const Case cases[] = {
        {0, {"script endgame1.npc"}, 2},
        {1, {"script endgame2.npc"}, 3},
        {2, {}, 2},
    };
    for (const Case& c : cases) {
        GameState.questState = c.questBefore;
        EXPECT_EQ(talk(99, 18), c.expected) << c.questBefore;
        EXPECT_EQ(GameState.questState, c.questAfter);
        EXPECT_EQ(pendingScript, " ");
    }
}

TEST_F(Events, TablesListEveryScriptOnce) {
    // The tool checks these names against the data folder; each conversation script appears in
    // exactly one place (sign10 serves maps 9 and 10).
    std::map<std::string, int> uses;
    const EventTable table = eventTable();
    for (int i = 0; i < table.count; ++i)
        if (table.rows[i].action == actionScript) ++uses[table.rows[i].script];
    const QuestGiverTable givers = questGivers();
    for (int i = 0; i < givers.count; ++i) {
        ++uses[givers.rows[i].script];
        // otherwise is the script for a refusal. An empty string, not a null pointer, marks a
        // giver without one, as its first character is read to find out.
        if (*givers.rows[i].otherwise) ++uses[givers.rows[i].otherwise];
    }
    for (const char* remark : kGenericRemarks) ++uses[remark];
    for (int n = 1; n <= 64; ++n) {
        const std::string name = (n < 10 ? "npc0" : "npc") + std::to_string(n) + ".npc";
        // Looking up a name that no table lists adds it with a count of 0, so a missing script
        // fails here just as a doubled one does.
        EXPECT_EQ(uses[name], 1) << name;
    }
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(uses["sign" + std::to_string(n) + ".npc"], n == 10 ? 2 : 1) << n;
    EXPECT_EQ(uses["endgame1.npc"], 1);
    EXPECT_EQ(uses["endgame2.npc"], 1);
    EXPECT_EQ(scriptFor(-4, 1, 40, 0), "sign5.npc");
    // An empty name is the answer for a person without a script on this map; talking to one gives
    // a generic remark instead.
    EXPECT_EQ(scriptFor(72, 5, 0, 0), "");
}

}  // namespace
