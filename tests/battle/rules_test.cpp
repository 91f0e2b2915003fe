// tests/battle/rules_test.cpp - the arithmetic of a battle turn with scripted rolls.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "battle/roster.h"
#include "battle/rules.h"
#include "core/gamestate.h"
#include "scripted_rolls.h"

namespace {

using scripted::kTopRoll;

// Clears slots 1 to 3 before filling them from slot 1 up, so nothing from an earlier case
// survives. The count is set apart from the list on purpose: a test can leave a living enemy in a
// slot beyond enemyCount, or count slots that are empty.
void setEnemies(int count, std::initializer_list<Enemy> slots) {
    for (int i = 1; i <= 3; ++i) enemies[i] = {"", 0, 0, 0, 0, 0};
    int i = 1;
    for (const Enemy& e : slots) enemies[i++] = e;
    enemyCount = count;
}

// Puts GameState back to a new game before each test, while the TearDown inherited from InFolder
// takes the scripted rolls away again. The tests here never call enter(), so the working folder
// stays as it was.
class BattleRules : public InFolder {
protected:
    void SetUp() override { newGameDefaults(); }
};

// The guard is floor(armourBonus x u + defenceSkill). A new game has a bonus of 1 and a skill of
// 0, which leaves floor(u), and that is 0 for every u below 1. The largest roll is the one that
// would show rounding up.
TEST_F(BattleRules, NewGameGuardIsAlwaysZero) {
    for (double u : {0.0, 0.25, 0.5, 0.999, kTopRoll}) {
        scripted::script({u});
        EXPECT_EQ(playerGuard(), 0) << u;
    }
}

TEST_F(BattleRules, BlowsAndGuardsTakeTheirRollsInOrder) {
    GameState.weaponBonus = 6;
    GameState.attackSkill = 4;
    // The two rolls differ so that a swap shows: 9 + 0.6 + 4 = 13.6 gives 13, whereas 0.1 before
    // 0.9 would give 1 + 5.4 + 4 = 10.4, hence 10. The floor is taken once, over the whole sum.
    scripted::script({0.9, 0.1});
    EXPECT_EQ(playerBlow(), 13) << "floor(10 x 0.9 + 6 x 0.1 + 4)";

    GameState.armourBonus = 6;
    GameState.defenceSkill = 1;
    setEnemies(1, {{"Troll", 50, 20, 0, 0, 0}});
    // Target slot 1 guards nothing (defence 0); it strikes back with u 0.5, the guard takes u 0.9.
    scripted::script({0.0, 0.0, 0.7, 0.5, 0.9});
    FightTurn turn = fightTurn(1);
    // left() is 0 both when the rolls are used up exactly and when too many were asked for. The
    // second case is caught by next(), which records a failure of its own, so together they pin
    // the number of rolls at five.
    EXPECT_EQ(scripted::left(), 0u);
    EXPECT_TRUE(turn.struck[1]);
    // Swapped rolls would show here as well: a blow of 18 less a guard of floor(6 x 0.5 + 1) = 4
    // would leave 14.
    EXPECT_EQ(turn.enemyBlow[1], 10 - 6) << "blow floor(20 x 0.5), guard floor(6 x 0.9 + 1)";
}

TEST_F(BattleRules, FightTurnTable) {
    // us holds two rolls for the player's blow, one for the target's guard, then a blow and a
    // guard for each enemy that strikes back. shownBlow and the enemy blows are what is left after
    // the guard. In the "guard takes off part" case floor(8 + 0.9) = 8 less floor(4 x 0.5) = 2
    // takes 6 from 20, and the orc's floor(10 x 0.55) = 5 brings the player to 85.
    struct Case {
        const char* what;
        Enemy slot1, slot2;
        int count, target;
        std::vector<double> us;
        int shownBlow, hp1, hp2;
        bool struck1, struck2;
        int enemyBlow1, enemyBlow2, playerHp;
    };
    // New-game player: blow floor(10 u1 + u2), guard always 0; 90 hit points.
    const Case cases[] = {
        {"absorbed blow is 0 and harms nothing",
         {"Golem", 20, 0, 100, 0, 0},
         {},
         1,
         1,
         {0.3, 0.5, 0.9, 0.0, 0.0},
         0,
         20,
         0,
         true,
         false,
         0,
         0,
         90},
        {"guard takes off part",
         {"Orc", 20, 10, 4, 0, 0},
         {},
         1,
         1,
         {0.8, 0.9, 0.5, 0.55, 0.0},
         8 - 2,
         14,
         0,
         true,
         false,
         5,
         0,
         85},
        {"slain this turn does not strike",
         {"Rat", 3, 10, 0, 0, 0},
         {"Orc", 20, 10, 0, 0, 0},
         2,
         1,
         {0.5, 0.0, 0.0, 0.99, 0.0},
         5,
         -2,
         20,
         false,
         true,
         0,
         9,
         81},
        {"the second falls, the first strikes",
         {"Rat", 3, 10, 0, 0, 0},
         {"Orc", 4, 10, 0, 0, 0},
         2,
         2,
         {0.5, 0.0, 0.0, 0.35, 0.0},
         5,
         3,
         -1,
         true,
         false,
         3,
         0,
         87},
        {"slots beyond the count never strike",
         {"Orc", 20, 10, 0, 0, 0},
         {"Ghost", 20, 10, 0, 0, 0},
         1,
         1,
         {0.1, 0.0, 0.0, 0.5, 0.0},
         1,
         19,
         20,
         true,
         false,
         5,
         0,
         85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // fightTurn takes hit points from GameState and from the enemies, so both are set afresh
        // for each case; otherwise the expected 90 less the blows would not hold.
        newGameDefaults();
        setEnemies(c.count, {c.slot1, c.slot2});
        scripted::script(c.us);
        FightTurn turn = fightTurn(c.target);
        EXPECT_EQ(scripted::left(), 0u) << "every scripted roll is taken, no more";
        EXPECT_EQ(turn.playerBlow, c.shownBlow);
        // Hit points of a slain enemy are not held at 0: the rat with 3 that takes 5 stays at -2.
        EXPECT_EQ(enemies[1].hitPoints, c.hp1);
        EXPECT_EQ(enemies[2].hitPoints, c.hp2);
        EXPECT_EQ(turn.struck[1], c.struck1);
        EXPECT_EQ(turn.struck[2], c.struck2);
        EXPECT_EQ(turn.enemyBlow[1], c.enemyBlow1);
        EXPECT_EQ(turn.enemyBlow[2], c.enemyBlow2);
        EXPECT_EQ(GameState.hitPoints, c.playerHp);
        // No enemy in the table is poisonous and the player starts unpoisoned, so neither flag may
        // be set and no roll is spent on poison.
        EXPECT_FALSE(turn.poisonTookHold || turn.poisonHurt);
    }
}

TEST_F(BattleRules, PoisonTakesHoldOneTimeInEightAndHurtsFromTheNextTurn) {
    // With an attack of 0 the spider's blows take nothing, so any change in the player's hit
    // points can only come from poison.
    const Enemy spider = {"Spider", 50, 0, 0, 1, 0};
    struct Case {
        double poisonRoll;
        bool holds;
    };
    // floor(40 u) + 1 <= 5: u below 5/40 poisons.
    for (const Case& c :
         {Case{0.0, true}, Case{0.1249, true}, Case{0.125, false}, Case{kTopRoll, false}}) {
        newGameDefaults();
        setEnemies(1, {spider});
        // The first five zeros serve the player's blow, the spider's guard, and the spider's blow
        // with the player's guard. The poison roll comes last, after the blows.
        scripted::script({0.0, 0.0, 0.0, 0.0, 0.0, c.poisonRoll});
        FightTurn turn = fightTurn(1);
        EXPECT_EQ(scripted::left(), 0u);
        EXPECT_EQ(turn.poisonTookHold, c.holds) << c.poisonRoll;
        EXPECT_FALSE(turn.poisonHurt) << "no poison damage in the turn it takes hold";
        EXPECT_EQ(GameState.poisoned, c.holds ? 1 : 0);
        EXPECT_EQ(GameState.hitPoints, 90);
    }
    // Once poisoned there is no second roll: the next u is the damage, floor(10 u) + 1.
    for (double u : {0.0, 0.55, kTopRoll}) {
        // Set again on each pass because the damage of the pass before has been taken off. The
        // spider needs no reset: rolls of 0 give a blow of 0, so it keeps its 50 hit points.
        GameState.poisoned = 1;
        GameState.hitPoints = 90;
        scripted::script({0.0, 0.0, 0.0, 0.0, 0.0, u});
        FightTurn turn = fightTurn(1);
        EXPECT_EQ(scripted::left(), 0u);
        EXPECT_TRUE(turn.poisonHurt);
        // floor(10 x 0.55) + 1 = 6, and the largest u still gives floor 9, hence 10, so the damage
        // runs from 1 to 10.
        int damage = u == 0.0 ? 1 : u == 0.55 ? 6 : 10;
        EXPECT_EQ(turn.poisonDamage, damage);
        EXPECT_EQ(GameState.hitPoints, 90 - damage);
    }
}

TEST_F(BattleRules, NoPoisonRollOnceThePoisonousEnemyIsSlain) {
    // The blow of floor(10 x 0.5) = 5 kills the spider, which has 1 hit point. The rat is there to
    // keep the battle going, so that a missing poison roll is due to the spider's death and not to
    // the end of the fight.
    setEnemies(2, {{"Spider", 1, 0, 0, 1, 0}, {"Rat", 30, 0, 0, 0, 0}});
    scripted::script({0.5, 0.0, 0.0, 0.0, 0.0});  // blow, guard, then the rat's blow and guard
    FightTurn turn = fightTurn(1);
    // A poison roll for the dead spider would be a sixth one and would fail inside next().
    EXPECT_EQ(scripted::left(), 0u);
    EXPECT_FALSE(turn.poisonTookHold);
    EXPECT_EQ(GameState.poisoned, 0);
}

TEST_F(BattleRules, PoisonAfterTheLastEnemyFallsStillLosesTheBattle) {
    GameState.hitPoints = 4;
    GameState.poisoned = 1;
    setEnemies(1, {{"Viper", 2, 50, 0, 1, 10}});
    // The blow of 9 kills the viper, so it takes no rolls for a strike and the fourth one goes
    // straight to the poison: floor(10 x 0.45) + 1 = 5.
    scripted::script({0.9, 0.0, 0.0, 0.45});
    FightTurn turn = fightTurn(1);
    EXPECT_FALSE(turn.struck[1]);
    EXPECT_EQ(turn.poisonDamage, 5);
    EXPECT_TRUE(allEnemiesSlain());
    // Both end conditions hold at this point. A caller that asked allEnemiesSlain() first would
    // hand a victory to a dead player.
    EXPECT_TRUE(battleLost()) << "the loss test comes first";
    // 4 less 5 would be -1; the state ends at 0.
    EXPECT_EQ(GameState.hitPoints, 0);
}

TEST_F(BattleRules, TargetKeysAreDigitsOfLivingEnemiesWithinTheCount) {
    // B is dead inside the count and C alive outside it, so each of the two conditions is tested
    // without the other. A result of 0 means no target, which works because slots start at 1.
    setEnemies(2, {{"A", 5, 0, 0, 0, 0}, {"B", 0, 0, 0, 0, 0}, {"C", 5, 0, 0, 0, 0}});
    EXPECT_EQ(targetForKey("1"), 1);
    EXPECT_EQ(targetForKey("2"), 0) << "slain";
    EXPECT_EQ(targetForKey("3"), 0) << "beyond enemyCount although alive";
    // "11" and the two-byte key at the end check that the whole key must be one digit: judging by
    // the first character alone would accept "11" as slot 1.
    for (const char* key : {"", "a", "0", "4", "11",
                            "\xff"
                            "H"})
        EXPECT_EQ(targetForKey(key), 0) << key;
    // Only the count changes, which shows that it alone kept C from being chosen.
    enemyCount = 3;
    EXPECT_EQ(targetForKey("3"), 3);
}

TEST_F(BattleRules, RunningNeedsAgilityAndUsesItUp) {
    GameState.agilityActive = 0;
    EXPECT_FALSE(runAway());
    GameState.agilityActive = 1;
    EXPECT_TRUE(runAway());
    // A successful escape clears the flag, which is why the same call fails right after.
    EXPECT_EQ(GameState.agilityActive, 0);
    EXPECT_FALSE(runAway()) << "a second battle needs another potion";
}

// Each slot within the count adds gold x u + 1, and only the sum is rounded. Three slots of 2 gold
// at u 0.25 give 3 x 1.5 = 4.5, which goes to the even 4.
TEST_F(BattleRules, GoldIsRoundedOnceHalfToEven) {
    struct Case {
        int count;
        std::vector<int> gold;
        std::vector<double> us;
        int won;
    };
    const Case cases[] = {
        {1, {2}, {0.25}, 2},                    // 1.5 -> 2
        {1, {2}, {0.75}, 2},                    // 2.5 -> 2
        {3, {2, 2, 2}, {0.25, 0.25, 0.25}, 4},  // 4.5 -> 4; shares rounded apart would give 3
        {2, {0, 0}, {0.7, 0.7}, 2},             // empty slots still give one each
        {3, {0, 0, 0}, {0.1, 0.2, 0.3}, 3},
    };
    for (const Case& c : cases) {
        newGameDefaults();
        // The empty list wipes all three slots, so the loop below has to set nothing but the gold,
        // shifted by one because slots start at 1.
        setEnemies(c.count, {});
        for (int i = 0; i < c.count; ++i) enemies[i + 1].gold = c.gold[i];
        scripted::script(c.us);
        EXPECT_EQ(claimVictory(), c.won);
        EXPECT_EQ(scripted::left(), 0u);
        // 450 is the gold of a new game.
        EXPECT_EQ(GameState.gold, 450 + c.won);
        EXPECT_EQ(GameState.scalps, c.count) << "every slot counts, empty ones too";
    }
}

TEST_F(BattleRules, TenGoldGivesOneToElevenWithHalfAsOftenAtTheEnds) {
    // A null source brings the game's own generator back, and the fixed seed makes the counts the
    // same on every run, so the test cannot fail by chance now and then.
    overrideRandomSource(nullptr);
    seedRandom(20261222);
    setEnemies(1, {{"Thief", 1, 0, 0, 0, 10}});
    const int kRolls = 200000;
    std::map<int, int> seen;
    for (int i = 0; i < kRolls; ++i) ++seen[rollGoldWon()];
    ASSERT_EQ(seen.begin()->first, 1);
    ASSERT_EQ(seen.rbegin()->first, 11);
    // With the lowest at 1 and the highest at 11, eleven distinct values mean that none between
    // them is missing.
    ASSERT_EQ(seen.size(), 11u);
    // Inner values have chance 1/10, the ends 1/20; allow five standard deviations.
    for (auto [gold, n] : seen) {
        // The sum 10u + 1 is rounded to the nearest number. 1 is reached only for u up to 0.05 and
        // 11 only from 0.95, half the width of 0.1 that each value between them has.
        double p = (gold == 1 || gold == 11) ? 0.05 : 0.1;
        // Binomial spread: for p = 0.1 it is about 134 around 20000, so the test allows roughly
        // 671 either way.
        double sd = std::sqrt(kRolls * p * (1 - p));
        EXPECT_NEAR(n, kRolls * p, 5 * sd) << gold;
    }
}

TEST_F(BattleRules, HugeValuesStayInRange) {
    GameState.weaponBonus = 2147483647;
    GameState.attackSkill = 2147483647;
    scripted::script({kTopRoll, kTopRoll});
    // The sum is near twice the largest int and must be held there instead of wrapping round.
    EXPECT_EQ(playerBlow(), 2147483647);
    setEnemies(1, {{"Titan", -2147483647, 2147483647, 0, 0, 2147483647}});
    // -5 less 2147483647 does not fit in 32 bits, and a wrapped difference would come out as a
    // huge positive blow.
    EXPECT_EQ(blowAfterGuard(-5, 2147483647), 0);
    GameState.gold = 2147483600;
    scripted::script({kTopRoll});
    claimVictory();
    // The purse is only 47 short of the limit and the prize is far larger, so the total stops at
    // the largest int.
    EXPECT_EQ(GameState.gold, 2147483647);
}

}  // namespace
