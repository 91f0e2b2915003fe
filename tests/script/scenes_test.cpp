// tests/script/scenes_test.cpp - the quest rewards and the scalp buyer: which scene plays, what it gives.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/gamestate.h"
#include "screen/screen.h"
#include "script/scenes.h"
#include "script_harness.h"

namespace {

// Line 1 of the scene shown at each key.
std::vector<std::string> scenesShown(const KeyFeed& feed) {
    std::vector<std::string> shown;
    for (const std::vector<uint8_t>& screen : feed.screenAtKey)
        shown.push_back(textAt(screen, 43, 32).text);
    return shown;
}

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        ::openScreen(platform::ScreenMode::Game);
        loadReadableFont();
        newGameDefaults();
    }
};

TEST_F(Scenes, ScalpBuyerPaysTenGoldEachAfterItsScene) {
    struct Case {
        int32_t scalps, gold;
        const char* scene;
        int32_t goldAfter;
    };
    const Case cases[] = {
        {0, 100, "No scalps to sell", 100},
        {3, 100, "Scalps bought", 130},
        {1, 0, "Scalps bought", 10},
        // A save file may hold any count: the purse fills up to its limit and no further.
        {INT32_MAX / 4, INT32_MAX - 5, "Scalps bought", INT32_MAX},
    };
    InFolder in(fixtureFolder());
    for (const Case& c : cases) {
        GameState.scalps = c.scalps;
        GameState.gold = c.gold;
        KeyFeed feed;
        feed.keys = {kEnter};
        ASSERT_TRUE(runWithKeys(feed, killerScene));
        EXPECT_EQ(scenesShown(feed), std::vector<std::string>{c.scene}) << c.scalps << " scalps";
        EXPECT_EQ(feed.stateAtKey[0].gold, c.gold) << "the gold comes after the scene";
        EXPECT_EQ(GameState.gold, c.goldAfter) << c.scalps << " scalps";
        EXPECT_EQ(GameState.scalps, 0);
    }
    // Sold out: the next visit has nothing to buy.
    KeyFeed again;
    again.keys = {kEnter};
    ASSERT_TRUE(runWithKeys(again, killerScene));
    EXPECT_EQ(scenesShown(again), std::vector<std::string>{"No scalps to sell"});
}

TEST_F(Scenes, EachQuestItemPlaysItsSceneAndRewardOnce) {
    InFolder in(fixtureFolder());
    struct Step {
        int32_t GameStateRecord::*owned;
        int32_t GameStateRecord::*given;
        const char* scene;
        int attack, defence;  // the skills after the step
    };
    const Step steps[] = {
        {&GameStateRecord::hasRingOfFire, &GameStateRecord::ringOfFireGiven, "Item scene 1", 2, 0},
        {&GameStateRecord::hasGoldenDiadem, &GameStateRecord::goldenDiademGiven, "Item scene 2", 2,
         1},
        {&GameStateRecord::hasBlackAmulet, &GameStateRecord::blackAmuletGiven, "Item scene 3", 2,
         2},
        {&GameStateRecord::hasElfRing, &GameStateRecord::elfRingGiven, "Item scene 4", 4, 2},
        {&GameStateRecord::questState, &GameStateRecord::dragonSpearGiven, "Item scene 5", 4, 2},
    };
    int attackBefore = 0, defenceBefore = 0;
    for (const Step& step : steps) {
        GameState.*step.owned = 1;
        KeyFeed feed;
        feed.keys = {kEnter, kEnter};  // a second scene would take the second key
        runWithKeys(feed, itemRewards);
        GameState.*step.given = 1;
        EXPECT_EQ(scenesShown(feed), std::vector<std::string>{step.scene});
        ASSERT_EQ(feed.stateAtKey.size(), 1u);
        EXPECT_EQ(feed.stateAtKey[0].attackSkill, attackBefore)
            << step.scene << ": the reward comes after";
        EXPECT_EQ(feed.stateAtKey[0].defenceSkill, defenceBefore)
            << step.scene << ": the reward comes after";
        attackBefore = step.attack;
        defenceBefore = step.defence;
        EXPECT_EQ(GameState.attackSkill, step.attack) << step.scene;
        EXPECT_EQ(GameState.defenceSkill, step.defence) << step.scene;
    }
    // Everything given: no scene asks for a key, nothing more is added.
    KeyFeed none;
    EXPECT_TRUE(runWithKeys(none, itemRewards));
    EXPECT_EQ(GameState.attackSkill, 4);
    EXPECT_EQ(GameState.defenceSkill, 2);
}

// A hand-made save's skills near the ends of the range stop there when a reward is added.
TEST_F(Scenes, RewardOnAHandMadeSkillStopsAtTheLargestNumber) {
    InFolder in(fixtureFolder());
    GameState.attackSkill = INT32_MAX - 1;
    GameState.defenceSkill = INT32_MAX;
    GameState.hasRingOfFire = 1;
    GameState.hasGoldenDiadem = 1;
    KeyFeed feed;
    feed.keys = {kEnter, kEnter};
    ASSERT_TRUE(runWithKeys(feed, itemRewards));
    EXPECT_EQ(GameState.attackSkill, INT32_MAX);
    EXPECT_EQ(GameState.defenceSkill, INT32_MAX);
}

TEST_F(Scenes, ItemsOwnedTogetherPlayInTheirOrder) {
    InFolder in(fixtureFolder());
    GameState.hasElfRing = 1;
    GameState.hasGoldenDiadem = 1;
    GameState.questState = 1;
    GameState.hasBlackAmulet = 1;
    GameState.blackAmuletGiven = 1;  // rewarded before: not again
    GameState.hasRingOfFire = 0;
    GameState.ringOfFireGiven = 1;  // a scene flag alone plays nothing
    KeyFeed feed;
    feed.keys = {kEnter, kEnter, kEnter};
    ASSERT_TRUE(runWithKeys(feed, itemRewards));
    EXPECT_EQ(scenesShown(feed),
              (std::vector<std::string>{"Item scene 2", "Item scene 4", "Item scene 5"}));
    EXPECT_EQ(GameState.attackSkill, 2);
    EXPECT_EQ(GameState.defenceSkill, 1);
}

}  // namespace
