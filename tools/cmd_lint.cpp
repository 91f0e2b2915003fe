// tools/cmd_lint.cpp - lint: every file of a data folder checked against what the game expects of it.
#include <cstdio>

#include "commands.h"

int cmdLint(int, char**) {
    std::fputs("gloomfen-tool lint: not available yet\n", stderr);
    return 2;
}
