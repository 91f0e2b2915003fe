// tools/cmd_simulate.cpp - simulate-battles: many battles against the enemy roster, for balancing.
#include <cstdio>

#include "commands.h"

int cmdSimulateBattles(int, char**) {
    std::fputs("gloomfen-tool simulate-battles: not available in this build\n", stderr);
    return 2;
}
