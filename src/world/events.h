// world/events.h - the talk key: who or what in front of the player acts, by tile code and map.
#pragma once

#include <string>

extern std::string pendingScript;  // " " when none

// The script the conversation and sign table gives for a code on the current map and position,
// or "" when the table has none (generic remarks and quest givers are not in it).
std::string scriptFor(int code, int mapNumber, int playerColumn, int playerRow);

void interact();
