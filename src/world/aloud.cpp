// world/aloud.cpp - what the map says aloud for players who cannot see it: the area's name on arriving,
// what the player faces at the talk key, and the reading key's hit points, gold and poison.
#include "world/aloud.h"

#include "core/gamestate.h"
#include "screen/textchannel.h"
#include "world/exits.h"
#include "world/tiles.h"

namespace {

// The realm's areas by map number, and the place each interior map stands for.
struct Area {
    int map;
    const char* name;
    const char* interior;  // "" for an area without one
};
constexpr Area kAreas[] = {
    {1, "Marrowby", "the warrior's house and the herbalist's shop"},
    {2, "Ashford", "the smithy"},
    {3, "Hollins Reach", "the farmhouse"},
    {4, "Bramblemoor", "the armourer's hall"},
    {5, "Crossway", ""},
    {6, "Greywater", "the fire-mage's tower"},
    {7, "Saltmere", "indoors"},
    {8, "Kettleby", "The Lonely Souls Inn"},
    {9, "Westgate", "the keep"},
    {10, "Mirefields", ""},
    {11, "Fen Crossing", ""},
    {12, "Reedwaste", ""},
    {13, "Drowned Barrows", ""},
    {14, "Blackwater Hollow", ""},
    {15, "Thornridge", ""},
    {16, "The Grey Steps", ""},
    {17, "Frostmarch", ""},
    {18, "Dragon's Tooth", "the Lair"},
};

const Area* area(int mapNumber) {
    for (const Area& a : kAreas)
        if (a.map == mapNumber) return &a;
    return nullptr;
}

// What a code in front of the player is called: by its role first, then by its picture.
struct RoleWords {
    TileRole role;
    const char* words;
};
constexpr RoleWords kRoleWords[] = {
    {roleSign, "A sign"},     {roleClerk, "The clerk"},       {roleCounter, "A counter"},
    {rolePerson, "A person"}, {roleQuestGiver, "A person"},   {roleDragon, "The dragon"},
    {roleDoor, "A door"},     {roleEntrance, "A cave mouth"}, {roleWayOut, "The way out"},
};
struct PictureWords {
    TileImage picture;
    const char* words;
};
constexpr PictureWords kPictureWords[] = {
    {imgWater1, "Water"},    {imgTree1, "A tree"},       {imgTree2, "A tree"},
    {imgTree3, "A tree"},    {imgTree4, "A tree"},       {imgBush1, "A bush"},
    {imgRock1, "A rock"},    {imgWall1, "A wall"},       {imgWall2, "A wall"},
    {imgWall01, "A wall"},   {imgWall02, "A wall"},      {imgWind01, "A window"},
    {imgWind02, "A window"}, {imgFirepc, "A fireplace"}, {imgBed1, "A bed"},
    {imgBed2, "A bed"},      {imgDesk1, "A desk"},       {imgDesk2, "A desk"},
    {imgTorch1, "A torch"},  {imgBarrel1, "A barrel"},   {imgTable1, "A table"},
    {imgTable2, "A table"},  {imgShelf1, "A shelf"},     {imgHedge1, "A hedge"},
    {imgHedge2, "A hedge"},  {imgBlack, "Darkness"},
};

}  // namespace

std::string areaName(int mapNumber) {
    const Area* a = area(mapNumber);
    return a ? a->name : "";
}

std::string interiorName(int mapNumber) {
    const Area* a = area(mapNumber);
    return a ? a->interior : "";
}

void sayPlace(int mapNumber, bool indoors) {
    std::string words = areaName(mapNumber);
    if (indoors && !interiorName(mapNumber).empty()) words += ", " + interiorName(mapNumber);
    sayWords({words});
}

std::string facedWords(int code) {
    const TileInfo info = tileInfo(code);
    for (const RoleWords& row : kRoleWords)
        if (row.role == info.role) return row.words;
    // The margin, and ground the player could walk on, are nothing to speak of.
    if (info.role == roleEdge || info.walkable) return "";
    for (const PictureWords& row : kPictureWords)
        if (row.picture == info.picture) return row.words;
    return "";
}

void sayFaced(int code) {
    const std::string words = facedWords(code);
    if (!words.empty()) sayWords({words});
}

std::string playerStateWords() {
    const GameStateRecord& s = GameState;
    std::string place = areaName(s.mapNumber);
    if (s.insideBuilding == 1 && !interiorName(s.mapNumber).empty())
        place += ", " + interiorName(s.mapNumber);
    return place + ". Hit points " + std::to_string(s.hitPoints) + " of " +
           std::to_string(s.maxHitPoints) + ". Gold " + std::to_string(s.gold) + ". " +
           (s.poisoned == 1 ? "Poisoned." : "Not poisoned.");
}

void sayPlayerState() { sayWords({playerStateWords()}); }
