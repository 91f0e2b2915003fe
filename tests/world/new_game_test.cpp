// tests/world/new_game_test.cpp - a new game's values and walk, and what they reset of an old game.
#include <gtest/gtest.h>

#include "core/gamestate.h"
#include "world/events.h"
#include "world/movement.h"

namespace {

// Dirties the global GameState, PlayerWalk and pendingScript, runs the two reset calls, then
// compares with the new-game values. There is no fixture, so each old value is set here and must
// differ from the expected one, or a field the reset skipped would still pass.
TEST(NewGame, ResetsEveryFieldOfAFinishedGame) {
    // A game played to its end: every field away from its new-game value.
    GameState.playerName = "Old";
    GameState.mapNumber = 14;
    GameState.playerColumn = 3;
    GameState.playerRow = 9;
    GameState.hitPoints = -4;
    GameState.maxHitPoints = 120;
    GameState.gold = 7;
    // Zero is the used-up value for these three, so the total of 3 checked below has to come from
    // the reset.
    GameState.fullPotions = GameState.smallPotions = GameState.antidotes = 0;
    GameState.agilityPotions = 5;
    GameState.poisoned = GameState.agilityActive = 1;
    GameState.weaponName = "Dragon Spear";
    GameState.weaponBonus = 6;
    GameState.armourName = "Plate";
    GameState.armourBonus = 6;
    GameState.attackSkill = 4;
    GameState.defenceSkill = 2;
    GameState.hasRingOfFire = GameState.hasGoldenDiadem = GameState.hasBlackAmulet = 1;
    GameState.hasElfRing = 1;
    GameState.questState = 3;
    GameState.ringOfFireGiven = GameState.goldenDiademGiven = GameState.blackAmuletGiven = 1;
    GameState.elfRingGiven = GameState.dragonSpearGiven = 1;
    GameState.scalps = 9;
    // The flags above go from 1 back to 0; this one goes the other way, so it starts at 0.
    GameState.insideBuilding = 0;
    PlayerWalk.direction = Direction::up;
    PlayerWalk.stepTile = 99;
    PlayerWalk.slideX = -20;
    PlayerWalk.slideY = 8;
    PlayerWalk.animFrame = 3;
    PlayerWalk.animDelay = 2;
    pendingScript = "npc07.npc";

    newGameDefaults();
    newGameWalk();

    EXPECT_EQ(GameState.mapNumber, 1);
    // A new game starts below its maximum, 90 of 100, so the two fields need separate values.
    EXPECT_EQ(GameState.hitPoints, 90);
    EXPECT_EQ(GameState.maxHitPoints, 100);
    EXPECT_EQ(GameState.gold, 450);
    EXPECT_EQ(GameState.fullPotions + GameState.smallPotions + GameState.antidotes, 3);
    EXPECT_EQ(GameState.agilityPotions, 1);
    EXPECT_EQ(GameState.poisoned + GameState.agilityActive, 0);
    EXPECT_EQ(GameState.weaponName, "Dagger");
    EXPECT_EQ(GameState.weaponBonus, 1);
    EXPECT_EQ(GameState.armourName, "Cloth");
    EXPECT_EQ(GameState.armourBonus, 1);
    EXPECT_EQ(GameState.attackSkill + GameState.defenceSkill, 0);
    // Each flag was set to 1, so a single one left over makes the sum 1 and fails the check.
    EXPECT_EQ(GameState.hasRingOfFire + GameState.hasGoldenDiadem + GameState.hasBlackAmulet +
                  GameState.hasElfRing,
              0);
    EXPECT_EQ(GameState.questState, 0);
    EXPECT_EQ(GameState.ringOfFireGiven + GameState.goldenDiademGiven + GameState.blackAmuletGiven +
                  GameState.elfRingGiven + GameState.dragonSpearGiven,
              0);
    EXPECT_EQ(GameState.scalps, 0);
    EXPECT_EQ(GameState.insideBuilding, 1) << "a new game may be saved at once";
    EXPECT_EQ(PlayerWalk.direction, Direction::left);
    EXPECT_EQ(PlayerWalk.stepTile, 3);
    // A slide left over from the old game would make tryStep ignore the keys until it ran out.
    EXPECT_EQ(PlayerWalk.slideX, 0);
    EXPECT_EQ(PlayerWalk.slideY, 0);
    EXPECT_EQ(PlayerWalk.animFrame, 0);
    EXPECT_EQ(PlayerWalk.animDelay, 0);
    // The value for no script is one space, not an empty string.
    EXPECT_EQ(pendingScript, " ");
    // The name and the position come from the name entry and the first map, not from here.
    EXPECT_EQ(GameState.playerName, "Old");
    EXPECT_EQ(GameState.playerColumn, 3);
}

}  // namespace
