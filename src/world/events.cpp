// world/events.cpp - the talk key: who or what in front of the player acts, by tile code and map.
// Placeholder: replaced by the real routines of this file.
#include "world/events.h"
std::string pendingScript = " ";
std::string scriptFor(int, int, int, int) { return ""; }
void interact() {}
