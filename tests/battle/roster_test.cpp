// tests/battle/roster_test.cpp - rolling an encounter: how many enemies, and which roster records.
#include <gtest/gtest.h>

#include "battle/roster.h"
#include "scripted_rolls.h"

namespace {

// u for a roll floor(n u) + 1 that comes out as value.
double dieRoll(int n, int value) { return (value - 0.5) / n; }

// Each test calls enter() before rolling, because the folder entered decides which enemy.dat the
// roll reads.
class RollEncounter : public InFolder {};

TEST_F(RollEncounter, FillsTheRolledSlotsAndLeavesTheRestEmpty) {
    enter(BATTLE_FIXTURES);
    // Only the first count entries of records are used; the zeros are filler.
    struct Case {
        int count;
        int records[3];
    };
    // The cases include the last record, 28, and the same record rolled twice in one encounter.
    const Case cases[] = {{1, {7, 0, 0}}, {2, {28, 1, 0}}, {3, {4, 4, 2}}, {3, {3, 5, 28}}};
    for (const Case& c : cases) {
        // Stale enemies from an earlier battle must not survive the roll.
        for (int i = 1; i <= 3; ++i) enemies[i] = {"old", 99, 99, 99, 1, 99};
        // The number of enemies is rolled first, then one record for each. dieRoll(28, 7) is 6.5 /
        // 28, which gives floor(6.5) + 1 = 7.
        std::vector<double> us = {dieRoll(3, c.count)};
        for (int i = 0; i < c.count; ++i) us.push_back(dieRoll(28, c.records[i]));
        scripted::script(us);
        rollEncounter();
        // No roll may be left over: an encounter takes exactly one for the count and one per
        // enemy.
        EXPECT_EQ(scripted::left(), 0u);
        ASSERT_EQ(enemyCount, c.count);
        for (int i = 1; i <= 3; ++i) {
            const Enemy& e = enemies[i];
            SCOPED_TRACE("slot " + std::to_string(i));
            if (i > c.count) {
                EXPECT_EQ(e.name, "");
                // The OR is 0 only if all five numbers are 0.
                EXPECT_EQ(e.hitPoints | e.attack | e.defence | e.poisonous | e.gold, 0);
                continue;
            }
            // Slots count from 1, records from 0. The fixture derives its numbers from the record:
            // record 7 has 70 hit points, attack 7, defence 8 and gold 9.
            int n = c.records[i - 1];
            EXPECT_EQ(e.hitPoints, 10 * n);
            EXPECT_EQ(e.attack, n);
            EXPECT_EQ(e.defence, n + 1);
            EXPECT_EQ(e.poisonous, n == 5 ? 1 : 0);
            EXPECT_EQ(e.gold, n + 2);
        }
    }
}

TEST_F(RollEncounter, NamesAreReadWhole) {
    enter(BATTLE_FIXTURES);
    // Record 2 has a comma inside its name, which must not split it.
    scripted::script({dieRoll(3, 3), dieRoll(28, 2), dieRoll(28, 3), dieRoll(28, 28)});
    rollEncounter();
    EXPECT_EQ(enemies[1].name, "Rat, Giant");
    EXPECT_EQ(enemies[2].name, "Cave Bat");
    EXPECT_EQ(enemies[3].name, "Beast 28") << "the fixture holds 29 records; the 28th is read";
}

TEST_F(RollEncounter, TheSameRecordTwiceGivesTwoEnemiesOfTheirOwn) {
    enter(BATTLE_FIXTURES);
    scripted::script({dieRoll(3, 2), dieRoll(28, 9), dieRoll(28, 9)});
    rollEncounter();
    // Record 9 starts with 90 hit points; the blow leaves 40 in slot 1 and must not reach slot 2.
    enemies[1].hitPoints -= 50;
    EXPECT_EQ(enemies[1].name, enemies[2].name);
    EXPECT_EQ(enemies[1].hitPoints, 40);
    EXPECT_EQ(enemies[2].hitPoints, 90);
}

TEST_F(RollEncounter, WithoutARosterEverySlotIsEmpty) {
    enter(GLOOMFEN_TEST_DIR);  // no enemy.dat here
    // The count still stands at 3 without a roster; only the slots come out empty.
    scripted::script({dieRoll(3, 3), dieRoll(28, 1), dieRoll(28, 2), dieRoll(28, 3)});
    rollEncounter();
    EXPECT_EQ(enemyCount, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(enemies[i].name, "");
        EXPECT_EQ(enemies[i].hitPoints, 0);
    }
}

TEST_F(RollEncounter, ARecordBeyondAShortRosterIsEmpty) {
    enter(BATTLE_FIXTURES "/short");
    // Record 2 is the last one in this roster, and record 3 lies just past its end.
    scripted::script({dieRoll(3, 2), dieRoll(28, 2), dieRoll(28, 3)});
    rollEncounter();
    EXPECT_EQ(enemies[1].name, "Last Of Two");
    EXPECT_EQ(enemies[1].gold, 9);
    EXPECT_EQ(enemies[2].name, "");
    EXPECT_EQ(enemies[2].hitPoints | enemies[2].gold, 0);
}

}  // namespace
