// script/scenes.cpp - scenes built on scripts: quest rewards, the scalp buyer, the intro, help and credits.
#include "script/scenes.h"

#include <algorithm>
#include <cstdint>

#include "core/gamestate.h"
#include "core/texts.h"
#include "screen/font.h"
#include "screen/screen.h"
#include "screen/tilebank.h"
#include "screen/window.h"
#include "script/script.h"
#include "sound/music.h"

namespace {

// One quest item: what makes its scene due, the scene, and what it gives afterwards.
struct QuestReward {
    int32_t GameStateRecord::*owned;
    int32_t GameStateRecord::*given;
    const char* script;
    int32_t GameStateRecord::*skill;  // nullptr: the scene gives nothing
    int32_t bonus;
};

const QuestReward kQuestRewards[] = {
    {&GameStateRecord::hasRingOfFire, &GameStateRecord::ringOfFireGiven, "item1.npc",
     &GameStateRecord::attackSkill, 2},
    {&GameStateRecord::hasGoldenDiadem, &GameStateRecord::goldenDiademGiven, "item2.npc",
     &GameStateRecord::defenceSkill, 1},
    {&GameStateRecord::hasBlackAmulet, &GameStateRecord::blackAmuletGiven, "item3.npc",
     &GameStateRecord::defenceSkill, 1},
    {&GameStateRecord::hasElfRing, &GameStateRecord::elfRingGiven, "item4.npc",
     &GameStateRecord::attackSkill, 2},
    // The Dragon Spear is owned when the quest state says so.
    {&GameStateRecord::questState, &GameStateRecord::dragonSpearGiven, "item5.npc", nullptr, 0},
};

constexpr int kScalpPrice = 10;

struct CreditLine {
    int y;
    int colour;
    Text text;
};

const CreditLine kCredits[] = {
    {25, 110, Text::credits1},    {36, 189, Text::creditsTeam}, {56, 110, Text::credits2},
    {66, 189, Text::creditsTeam}, {86, 110, Text::credits3},    {96, 189, Text::creditsTeam},
    {116, 110, Text::credits4},   {126, 14, Text::credits5},    {136, 14, Text::credits6},
    {146, 14, Text::credits7},    {156, 14, Text::credits8},    {170, 10, Text::credits9},
    {180, 11, Text::credits10},
};

// The whole screen papered with one 20x20 tile, and the game's name over it.
void drawWallBackground(TileImage wall) {
    clearScreen();
    const uint8_t* image = tileImage(wall);
    for (int y = 0; y < kScreenHeight; y += 20)
        for (int x = 0; x < kScreenWidth; x += 20) drawImage(x, y, image, drawOpaque);
    drawText("Gloomfen", 15, 32, 2, 2);
    drawText("Hollow Realm Tale III.", 15, 140, 10, 1);
}

// The help question takes only Y or N, in either case; it does not pump the music.
bool askForHelp() { return waitChoice({"YN", ChoiceMusic::none, scriptKey}) == 0; }

}  // namespace

void itemRewards() {
    for (const QuestReward& item : kQuestRewards) {
        if (GameState.*item.owned != 1 || GameState.*item.given != 0) continue;
        runScript(item.script);
        if (item.skill) GameState.*item.skill = heldSum(GameState.*item.skill, item.bonus);
    }
}

void killerScene() {
    if (GameState.scalps == 0) {
        runScript("killer01.npc");
        return;
    }
    runScript("killer02.npc");
    // A save file can hold any count; the gold stops at the largest sum it can hold.
    const int64_t gold = int64_t(GameState.gold) + int64_t(GameState.scalps) * kScalpPrice;
    GameState.gold = int32_t(std::clamp<int64_t>(gold, INT32_MIN, INT32_MAX));
    GameState.scalps = 0;
}

void playIntro() {
    drawWallBackground(imgWall01);
    requestedSong = 3;
    runScript("intro.npc");
}

void helpAndCredits() {
    drawWallBackground(imgWall1);
    drawText(gameText(Text::helpQuestion), 14, 20, 50, 1);
    if (askForHelp()) runScript("help.npc");
    drawWallBackground(imgWall1);
    for (const CreditLine& line : kCredits)
        drawText(gameText(line.text), line.colour, 1, line.y, 1);
    waitKeyWithMusic();
    clearScreen();
}
