// world/aloud.cpp - what the map says aloud for players who cannot see it: the area's name on arriving,
// what the player faces at the talk key, and the reading key's hit points, gold and poison.
#include "world/aloud.h"

#include "core/gamestate.h"
#include "core/texts.h"
#include "screen/textchannel.h"
#include "world/exits.h"
#include "world/tiles.h"

namespace {

// The realm's areas by map number, and the place each interior map stands for.
struct Area {
    int map;
    const char* name;
    Text interior;  // Text::count for an area without one
};
constexpr Area kAreas[] = {
    {1, "Marrowby", Text::placeHouse},
    {2, "Ashford", Text::placeSmithy},
    {3, "Hollins Reach", Text::placeFarmhouse},
    {4, "Bramblemoor", Text::placeArmourer},
    {5, "Crossway", Text::count},
    {6, "Greywater", Text::placeTower},
    {7, "Saltmere", Text::placeIndoors},
    {8, "Kettleby", Text::placeInn},
    {9, "Westgate", Text::placeKeep},
    {10, "Mirefields", Text::count},
    {11, "Fen Crossing", Text::count},
    {12, "Reedwaste", Text::count},
    {13, "Drowned Barrows", Text::count},
    {14, "Blackwater Hollow", Text::count},
    {15, "Thornridge", Text::count},
    {16, "The Grey Steps", Text::count},
    {17, "Frostmarch", Text::count},
    {18, "Dragon's Tooth", Text::placeLair},
};

const Area* area(int mapNumber) {
    for (const Area& a : kAreas)
        if (a.map == mapNumber) return &a;
    return nullptr;
}

// What a code in front of the player is called: by its role first, then by its picture.
struct RoleWords {
    TileRole role;
    Text words;
};
constexpr RoleWords kRoleWords[] = {
    {roleSign, Text::seeSign},         {roleClerk, Text::seeClerk},
    {roleCounter, Text::seeCounter},   {rolePerson, Text::seePerson},
    {roleQuestGiver, Text::seePerson}, {roleDragon, Text::seeDragon},
    {roleDoor, Text::seeDoor},         {roleEntrance, Text::seeCaveMouth},
    {roleWayOut, Text::seeWayOut},
};
struct PictureWords {
    TileImage picture;
    Text words;
};
constexpr PictureWords kPictureWords[] = {
    {imgWater1, Text::seeWater},  {imgTree1, Text::seeTree},       {imgTree2, Text::seeTree},
    {imgTree3, Text::seeTree},    {imgTree4, Text::seeTree},       {imgBush1, Text::seeBush},
    {imgRock1, Text::seeRock},    {imgWall1, Text::seeWall},       {imgWall2, Text::seeWall},
    {imgWall01, Text::seeWall},   {imgWall02, Text::seeWall},      {imgWind01, Text::seeWindow},
    {imgWind02, Text::seeWindow}, {imgFirepc, Text::seeFireplace}, {imgBed1, Text::seeBed},
    {imgBed2, Text::seeBed},      {imgDesk1, Text::seeDesk},       {imgDesk2, Text::seeDesk},
    {imgTorch1, Text::seeTorch},  {imgBarrel1, Text::seeBarrel},   {imgTable1, Text::seeTable},
    {imgTable2, Text::seeTable},  {imgShelf1, Text::seeShelf},     {imgHedge1, Text::seeHedge},
    {imgHedge2, Text::seeHedge},  {imgBlack, Text::seeDarkness},
};

}  // namespace

std::string areaName(int mapNumber) {
    const Area* a = area(mapNumber);
    return a ? a->name : "";
}

std::string interiorName(int mapNumber) {
    const Area* a = area(mapNumber);
    return a && a->interior != Text::count ? gameText(a->interior) : "";
}

void sayPlace(int mapNumber, bool indoors) {
    std::string words = areaName(mapNumber);
    if (indoors && !interiorName(mapNumber).empty()) words += ", " + interiorName(mapNumber);
    sayWords({words});
}

std::string facedWords(int code) {
    const TileInfo info = tileInfo(code);
    for (const RoleWords& row : kRoleWords)
        if (row.role == info.role) return gameText(row.words);
    // The margin, and ground the player could walk on, are nothing to speak of.
    if (info.role == roleEdge || info.walkable) return "";
    for (const PictureWords& row : kPictureWords)
        if (row.picture == info.picture) return gameText(row.words);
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
    return gameText(
        Text::sayState,
        {place, std::to_string(s.hitPoints), std::to_string(s.maxHitPoints), std::to_string(s.gold),
         gameText(s.poisoned == 1 ? Text::sayPoisoned : Text::sayNotPoisoned)});
}

void sayPlayerState() { sayWords({playerStateWords()}); }
