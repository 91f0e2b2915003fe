// fuzz/fuzz_map.cpp - the map loader on any file, then the view drawn over what it loaded.
#include <cstdint>
#include <cstdlib>

#include "core/gamestate.h"
#include "fuzz_files.h"
#include "world/mapgrid.h"
#include "world/view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::enterScratchFolder();
    fuzzing::Cursor in{data, size};
    const int mapNumber = in.byte() % 20;
    const int row = int8_t(in.byte());
    const int column = int8_t(in.byte());
    fuzzing::writeFile("fuzz.map", in.data, in.size);

    if (loadMap("fuzz.map", mapNumber, row, column)) {
        if (MapGrid.rows < 1 || MapGrid.rows > kMaxMapSide || MapGrid.columns < 1 ||
            MapGrid.columns > kMaxMapSide)
            std::abort();
        // The one-cell margin blocks on every side.
        for (int c = 0; c <= MapGrid.columns + 1; ++c)
            if (MapGrid.at(c, 0).walkable || MapGrid.at(c, MapGrid.rows + 1).walkable) std::abort();
        for (int r = 0; r <= MapGrid.rows + 1; ++r)
            if (MapGrid.at(0, r).walkable || MapGrid.at(MapGrid.columns + 1, r).walkable)
                std::abort();
        drawView();
    }
    // Anything outside the table reads as blocking tile 0.
    if (MapGrid.at(kGridMin - 1, 5).tile != 0 || MapGrid.at(5, kGridMax + 1).walkable) std::abort();
    return 0;
}
