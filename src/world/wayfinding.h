// world/wayfinding.h - finding the way by ear: where the player is, what is around, a walk to one of
// those things as held arrows would walk it, and the short sound of each bump, door and person.
//
// Nothing here changes the rules: a walk only stands in for the arrows a player would hold, one
// step attempt a pass, so it meets the same encounters and draws the same random numbers.
#pragma once

#include <string>
#include <vector>

// Whether the keys and the cues work in this run: [access] wayfinding and cues (on with --speech or
// --text-log unless the settings say otherwise; the cues not in a headless run unless asked).
bool wayFindingOn();
bool soundCuesOn();

// Something the player can walk to: its words ("the door of the smithy"), the cell it stands in
// (grid cells; a way over an edge stands on the margin) and the steps to reach it.
struct Sight {
    std::string words;
    int column, row;
    int steps;
};

// "Marrowby, column 12, row 7, facing south": the area (and the building), the cell and the facing.
std::string whereWords();
// The nearest ways out, doors, people, counters and signs the player could walk to, nearest first:
// ways out and doors anywhere on the map, the rest in view; six at most, and besides them every way
// over an edge to another area.
std::vector<Sight> lookAround();
// "2: a person 3 steps north, 2 east"
std::string sightWords(const Sight& sight, int number);
// "Open ground" where facedWords has nothing to say; what the cell in front of the player now is.
std::string aheadWords();

// The map's keys: where am I, look around (which also chooses the first thing named), a digit (the
// thing of that number), walk. Each says its answer.
void sayWhere();
void sayLookAround();
void chooseSight(int number);
void walkToChosen();
void stopWalkTo();
bool walkingTo();
// tryStep's held arrows: the player's own, and while walking (and no arrow is held) the walk's.
bool heldForStep(int scanCode);
// After a pass's step attempt: the walk's progress and the step's cue.
void afterStep(bool attempted);
