// main.cpp - the program's entry point: everything else is in the game library.
#include "platform/platform.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    platform::keepStandardStreamsOpen();
    return gameMain(argc, argv);
}
