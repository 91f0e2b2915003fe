// world/aloud.h - what the map says aloud for players who cannot see it: the area's name on arriving,
// what the player faces at the talk key, and the reading key's hit points, gold and poison.
#pragma once

#include <string>

// The name of an area (1..18), and of the place its interior map stands for; "" for none.
std::string areaName(int mapNumber);
std::string interiorName(int mapNumber);

// Says where the player now is: the area's name, and the interior's when indoors.
void sayPlace(int mapNumber, bool indoors);
// Says what stands in front of the player (the code faced): a sign, a person, a counter, a tree...
// Nothing is said for open ground and the margin.
void sayFaced(int code);
// The reading key: where the player is, the hit points, the gold and whether poisoned.
void sayPlayerState();
// The same words, for the tests and the reading key.
std::string facedWords(int code);
std::string playerStateWords();
