// bench/bench_world.h - the map world the view and walking benchmarks draw.
#pragma once

// Every map picture patterned, the people drawn on the outline of their masks, a player sheet with
// transparent corners; a 50 x 30 map of grass, paths, people and houses with roofs; the player half a
// step down and right, so that 17 x 11 tiles are drawn.
void prepareWorld();
