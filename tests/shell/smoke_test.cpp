// tests/shell/smoke_test.cpp - the game state's new-game values.
#include <gtest/gtest.h>

#include "character/gamestate.h"

TEST(NewGame, DefaultsMatchTheStartingCharacter) {
    // Start from a value other than 90, so the hit-point check passes only if newGameDefaults()
    // overwrites it.
    GameState.hitPoints = 3;
    newGameDefaults();
    // The character starts 10 points below the maximum.
    EXPECT_EQ(GameState.hitPoints, 90);
    EXPECT_EQ(GameState.maxHitPoints, 100);
    EXPECT_EQ(GameState.gold, 450);
    EXPECT_EQ(GameState.weaponName, "Dagger");
    EXPECT_EQ(GameState.insideBuilding, 1);
}
