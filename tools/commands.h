// tools/commands.h - the subcommands of gloomfen-tool, one routine each, called with argv after the name.
#pragma once

// Each returns the tool's exit code: 0 all well, 1 problems found in the content, 2 usage or I/O error.
int cmdPal(int argc, char** argv);
int cmdMdt(int argc, char** argv);
int cmdFont(int argc, char** argv);
int cmdMap(int argc, char** argv);
int cmdRenderMap(int argc, char** argv);
int cmdRenderWorld(int argc, char** argv);
int cmdLint(int argc, char** argv);
int cmdSimulateBattles(int argc, char** argv);
int cmdAutoplay(int argc, char** argv);
int cmdIcon(int argc, char** argv);
int cmdMix(int argc, char** argv);
int cmdTiledExport(int argc, char** argv);
int cmdTiledImport(int argc, char** argv);
