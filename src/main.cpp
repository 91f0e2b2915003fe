// main.cpp - the program's entry point: everything else is in the game library.
#include "shell/startup.h"

int main(int argc, char** argv) { return gameMain(argc, argv); }
