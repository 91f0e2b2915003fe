// shell/reload.h - --watch: the files a modder saves in the data folder taken up by the running game.
#pragma once

// At start-up, in the data folder: keeps the contents of every file as the game has them, so a
// file saved broken can be refused and the game read on from its last good copy.
void startTakingUpSavedFiles();
// Each pass of the main loop: every file saved since the last pass is checked with lint (the data
// folder with it in place) and taken up (a map, script, picture, palette, font, song or the
// roster), or refused with lint's first error, the last good copy kept. Either is said in the
// window's title and on stderr.
void takeUpSavedFiles();
