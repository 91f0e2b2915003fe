// tools/cmd_render.cpp - render-map and render-world: maps drawn as the game draws them, into PNG pictures.
#include <cstdio>

#include "commands.h"

int cmdRenderMap(int, char**) {
    std::fputs("gloomfen-tool render-map: not available yet\n", stderr);
    return 2;
}

int cmdRenderWorld(int, char**) {
    std::fputs("gloomfen-tool render-world: not available yet\n", stderr);
    return 2;
}
