// world/events.cpp - the talk key: who or what in front of the player acts, by tile code and map.
#include "world/events.h"

#include "core/gamestate.h"
#include "core/random.h"
#include "screen/textchannel.h"
#include "world/aloud.h"
#include "world/hooks.h"
#include "world/movement.h"
#include "world/tiles.h"
#include "world/wayfinding.h"

std::string pendingScript = " ";

const char* const kGenericRemarks[3] = {"npc01.npc", "npc02.npc", "npc03.npc"};

namespace {

constexpr EventRow script(int code, int map, const char* name) {
    return {code, map, anyPosition, 0, actionScript, name};
}
constexpr EventRow sign(int code, int map, PositionTest test, int limit, const char* name) {
    return {code, map, test, limit, actionScript, name};
}
constexpr EventRow counter(int map, EventAction action) {
    return {30, map, anyPosition, 0, action, ""};
}

constexpr EventRow kEventRows[] = {
    // Signs. On maps 1 and 7 the sign read depends on where the player stands.
    sign(-4, 1, columnAtMost, 1, "sign6.npc"),
    sign(-4, 1, columnAtLeast, 38, "sign5.npc"),
    script(-4, 2, "sign7.npc"),
    sign(-4, 7, rowAtMost, -2, "sign8.npc"),
    sign(-4, 7, rowAtLeast, 17, "sign9.npc"),
    script(-4, 9, "sign10.npc"),
    script(-4, 10, "sign10.npc"),
    script(-4, 11, "sign11.npc"),
    script(-4, 18, "sign12.npc"),
    script(-5, 1, "sign1.npc"),
    script(-5, 2, "sign2.npc"),
    script(-5, 4, "sign3.npc"),
    script(-5, 8, "sign4.npc"),
    // The clerk, and the counters of the shops and the inn.
    script(29, 0, "npc64.npc"),
    counter(1, actionPotionShop),
    counter(2, actionWeaponShop),
    counter(4, actionArmourShop),
    counter(8, actionInn),
    // People with something of their own to say on a map.
    script(68, 2, "npc04.npc"),
    script(68, 9, "npc06.npc"),
    script(69, 4, "npc07.npc"),
    script(69, 9, "npc08.npc"),
    script(70, 6, "npc09.npc"),
    script(71, 2, "npc10.npc"),
    script(71, 9, "npc11.npc"),
    script(72, 1, "npc12.npc"),
    script(72, 2, "npc13.npc"),
    script(73, 1, "npc14.npc"),
    script(73, 9, "npc15.npc"),
    script(74, 1, "npc16.npc"),
    script(74, 8, "npc17.npc"),
    script(75, 1, "npc18.npc"),
    script(75, 6, "npc19.npc"),
    script(76, 1, "npc05.npc"),
    script(76, 6, "npc20.npc"),
    script(77, 2, "npc21.npc"),
    script(77, 3, "npc22.npc"),
    script(78, 3, "npc23.npc"),
    script(79, 2, "npc24.npc"),
    script(79, 8, "npc25.npc"),
    script(80, 4, "npc26.npc"),
    script(80, 8, "npc27.npc"),
    script(81, 3, "npc28.npc"),
    script(81, 4, "npc29.npc"),
    script(83, 1, "npc30.npc"),
    script(83, 4, "npc31.npc"),
    script(83, 9, "npc32.npc"),
    script(84, 1, "npc33.npc"),
    script(84, 3, "npc34.npc"),
    script(84, 8, "npc35.npc"),
    script(85, 2, "npc36.npc"),
    script(85, 3, "npc37.npc"),
    script(85, 4, "npc38.npc"),
    script(85, 6, "npc39.npc"),
    script(85, 10, "npc40.npc"),
    script(86, 2, "npc41.npc"),
    script(86, 4, "npc42.npc"),
    script(86, 6, "npc43.npc"),
    script(86, 9, "npc44.npc"),
    script(87, 1, "npc45.npc"),
    script(87, 3, "npc46.npc"),
    script(87, 6, "npc47.npc"),
    script(87, 9, "npc48.npc"),
    script(87, 16, "npc49.npc"),
    script(88, 2, "npc50.npc"),
    script(88, 5, "npc51.npc"),
    script(88, 8, "npc52.npc"),
    script(88, 9, "npc53.npc"),
    script(88, 11, "npc54.npc"),
    script(89, 2, "npc55.npc"),
    script(89, 3, "npc56.npc"),
    {89, 8, anyPosition, 0, actionKillerScene, ""},
};

constexpr QuestGiver kQuestGivers[] = {
    {94, "npc57.npc", ""},                 // the Ring of Fire
    {95, "npc58.npc", ""},                 // the Golden Diadem
    {96, "npc59.npc", ""},                 // the Black Amulet
    {97, "npc60.npc", "npc61.npc"},        // the Elf Ring, for five scalps
    {98, "npc62.npc", "npc63.npc"},        // the Dragon Spear, for one who wears the Diadem
    {99, "endgame1.npc", "endgame2.npc"},  // the dragon: without the spear, then with it
};

bool holds(const EventRow& row, int mapNumber, int playerColumn, int playerRow) {
    if (row.mapNumber != 0 && row.mapNumber != mapNumber) return false;
    switch (row.test) {
        case anyPosition: return true;
        case columnAtMost: return playerColumn <= row.limit;
        case columnAtLeast: return playerColumn >= row.limit;
        case rowAtMost: return playerRow <= row.limit;
        case rowAtLeast: return playerRow >= row.limit;
    }
    return false;
}

const QuestGiver& giver(int code) {
    for (const QuestGiver& row : kQuestGivers)
        if (row.code == code) return row;
    return kQuestGivers[0];
}

bool isPlainPerson(int code) { return tileInfo(code).role == rolePerson; }

// Every row of the code that holds acts, in table order.
void conversationRows(const WorldHooks& hooks) {
    for (const EventRow& row : kEventRows) {
        if (row.code != PlayerWalk.frontTile ||
            !holds(row, GameState.mapNumber, GameState.playerColumn, GameState.playerRow))
            continue;
        switch (row.action) {
            case actionScript: pendingScript = row.script; break;
            case actionPotionShop: hooks.potionShop(); break;
            case actionWeaponShop: hooks.weaponShop(); break;
            case actionArmourShop: hooks.armourShop(); break;
            case actionInn: hooks.innStay(); break;
            case actionKillerScene:
                hooks.killerScene();
                pendingScript = " ";
                break;
        }
    }
}

// The item flag is set before itemRewards plays its scene, the scene flag after it, because
// itemRewards acts on every item owned whose scene has not been played.
void giveItem(const WorldHooks& hooks, int code, int32_t& owned, int32_t& given) {
    hooks.runScript(giver(code).script);
    owned = 1;
    hooks.itemRewards();
    given = 1;
}

// The quest givers and the dragon. True when the action ends interact at once.
bool questRows(const WorldHooks& hooks) {
    GameStateRecord& game = GameState;
    switch (PlayerWalk.frontTile) {
        case 94:
            if (game.ringOfFireGiven != 0) return false;
            giveItem(hooks, 94, game.hasRingOfFire, game.ringOfFireGiven);
            return true;
        case 95:
            if (game.goldenDiademGiven != 0) return false;
            giveItem(hooks, 95, game.hasGoldenDiadem, game.goldenDiademGiven);
            return true;
        case 96:
            if (game.blackAmuletGiven != 0) return false;
            giveItem(hooks, 96, game.hasBlackAmulet, game.blackAmuletGiven);
            return true;
        case 97:
            if (game.elfRingGiven == 0 && game.scalps >= 5) {
                giveItem(hooks, 97, game.hasElfRing, game.elfRingGiven);
                game.scalps -= 5;
                return true;
            }
            if (game.elfRingGiven == 0 && game.scalps <= 4) pendingScript = giver(97).otherwise;
            return false;
        case 98:
            if (game.dragonSpearGiven == 0 && game.hasGoldenDiadem == 1) {
                giveItem(hooks, 98, game.questState, game.dragonSpearGiven);
                return true;
            }
            if (game.dragonSpearGiven == 0 && game.hasGoldenDiadem == 0)
                pendingScript = giver(98).otherwise;
            return false;
        case 99:
            // Both tests run; the first leaves questState 2, which the second does not take.
            if (game.questState == 0) {
                hooks.runScript(giver(99).script);
                game.questState = 2;
            }
            if (game.questState == 1) {
                hooks.runScript(giver(99).otherwise);
                game.questState = 3;
            }
            return false;
        default: return false;
    }
}

}  // namespace

EventTable eventTable() {
    return {kEventRows, static_cast<int>(sizeof kEventRows / sizeof kEventRows[0])};
}

QuestGiverTable questGivers() {
    return {kQuestGivers, static_cast<int>(sizeof kQuestGivers / sizeof kQuestGivers[0])};
}

std::string scriptFor(int code, int mapNumber, int playerColumn, int playerRow) {
    std::string found;
    for (const EventRow& row : kEventRows)
        if (row.code == code && row.action == actionScript &&
            holds(row, mapNumber, playerColumn, playerRow))
            found = row.script;
    return found;
}

void interact() {
    const WorldHooks& hooks = worldHooks();
    // What is in front of the player now (after a way out the last step's cell is of the building
    // left behind), and open ground said as such.
    sayWords({aheadWords()});
    pendingScript = " ";
    // A person says one of three remarks unless the table gives it a script of its own here.
    if (isPlainPerson(PlayerWalk.frontTile)) pendingScript = kGenericRemarks[rollDie(3) - 1];
    conversationRows(hooks);
    if (questRows(hooks)) return;
    if (pendingScript != " ") hooks.runScript(pendingScript);
}
