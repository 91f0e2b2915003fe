// tools/lint_world.cpp - lint of the maps: sizes, edges, doors, ways out, and the walk from the start.
#include <array>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lint.h"
#include "script/pages.h"
#include "world/events.h"
#include "world/mapgrid.h"
#include "world/tiles.h"
#include "worldmaps.h"

namespace {

// Indexed by the direction numbers 1 to 4 that the loops below run through; slot 0 only fills the
// place before them.
const char* const kDirectionName[5] = {"", "up", "down", "right", "left"};

// Column before row, both counted from 1: column 3, row 7 gives ":(3,7)" after the file name.
std::string cell(const std::string& file, int c, int r) {
    return file + ":(" + std::to_string(c) + "," + std::to_string(r) + ")";
}

std::string codeText(int code) { return "code " + std::to_string(code); }

// What the talk key acts on: every code the event table or the quest rows give a role.
bool talksBack(int code) {
    switch (tileInfo(code).role) {
        case roleSign:
        case roleClerk:
        case roleCounter:
        case rolePerson:
        case roleQuestGiver:
        case roleDragon: return true;
        default: return false;
    }
}

// The word for a code in the messages. rolePerson has no case of its own and gets the default, as
// does any role not listed.
const char* talkerName(int code) {
    switch (tileInfo(code).role) {
        case roleSign: return "sign";
        case roleClerk: return "clerk";
        case roleCounter: return "counter";
        case roleQuestGiver: return "quest giver";
        case roleDragon: return "the dragon";
        default: return "person";
    }
}

void lintMapFile(WorldMap& m, LintReport& report) {
    // Counted from the file itself, because the loaded grid has its full size whether or not the
    // file held enough items.
    int items = countItems(m.file);
    // Two items for the size come before the tile codes, so a map of 30 rows by 50 columns needs 2
    // + 1500 = 1502.
    long needed = 2 + long(m.rows) * m.columns;
    if (items < needed)
        report.error(m.file, "holds " + std::to_string(items - 2) + " tile codes; " +
                                 std::to_string(m.rows) + " rows by " + std::to_string(m.columns) +
                                 " columns need " + std::to_string(needed - 2) +
                                 " (the rest read as 0, black map edge)");
    else if (items > needed)
        report.warning(m.file,
                       std::to_string(items - needed) + " items after the last row are never read");
    if (m.rows != kWorldRows || m.columns != kWorldColumns)
        report.error(m.file, std::to_string(m.columns) + " columns by " + std::to_string(m.rows) +
                                 " rows; " +
                                 (m.interior ? "an interior shares its outdoor map's grid of "
                                             : "outdoor maps are ") +
                                 "50 by 30");
}

// Interiors: a bump into code 0 leaves the building as a map edge would.
void lintInteriorDarkness(const WorldMap& m, LintReport& report) {
    // Dark cells already reported. One that borders several floor cells is named once, from the
    // first of them in row order.
    std::set<std::pair<int, int>> named;
    for (int r = 1; r <= m.rows; ++r)
        for (int c = 1; c <= m.columns; ++c) {
            if (!tileWalkable(m.tile(c, r))) continue;
            for (int d = 1; d <= 4; ++d) {
                int tc = c + cellStep(Direction(d)).dc, tr = r + cellStep(Direction(d)).dr;
                // The neighbour may lie beyond the grid, where tile gives 0 as well, so this one
                // test covers both the map edge and a 0 inside the map.
                if (m.tile(tc, tr) != 0 || !named.insert({tc, tr}).second) continue;
                // The exit is asked for with the cell the player stands on, not the dark one,
                // because a bump does not move the player.
                CellExit exit = cellExit(m, true, 0, d, c, r);
                std::string edge = tc < 1 || tr < 1 || tc > m.columns || tr > m.rows
                                       ? "the map edge beyond "
                                       : "code 0 at ";
                // A bump that changes the map is an error, as it takes the player out of the
                // building; one that changes nothing is only a warning.
                if (exit.changes)
                    report.error(cell(m.file, c, r),
                                 "walking " + std::string(kDirectionName[d]) + " bumps " + edge +
                                     "(" + std::to_string(tc) + "," + std::to_string(tr) +
                                     ") and leaves the building for " + exit.file +
                                     "; use a blocking black code (82, 90-93)");
                else
                    report.warning(cell(m.file, c, r),
                                   "walking " + std::string(kDirectionName[d]) + " bumps " + edge +
                                       "(" + std::to_string(tc) + "," + std::to_string(tr) +
                                       "), code 0 inside a building; use 82 or 90-93");
            }
        }
}

// The open ground of a map in pieces: for each cell the number of the piece of walkable cells it
// lies in (4-connected; -1 where it blocks), and each piece's size.
struct GroundPieces {
    // Row by row from the top left: on a map 50 columns wide, column 3 of row 2 is at 1 * 50 + 2 =
    // 52.
    std::vector<int> piece;
    std::vector<int> sizes;
    // The number of the largest piece, not its size; it stays -1 on a map with no walkable cell.
    int largest = -1;
    // Takes any cell, also one off the map, and answers -1 there as it does for a blocking cell.
    int at(const WorldMap& m, int c, int r) const {
        return c < 1 || r < 1 || c > m.columns || r > m.rows
                   ? -1
                   : piece[size_t(r - 1) * m.columns + (c - 1)];
    }
};
// Scans the map row by row; each walkable cell without a number starts a new piece, and a flood
// from it numbers all it can reach before the scan goes on. Piece numbers run from 0 in the order
// found and index sizes.
GroundPieces groundPieces(const WorldMap& m) {
    GroundPieces g;
    g.piece.assign(size_t(m.rows) * m.columns, -1);
    for (int r0 = 1; r0 <= m.rows; ++r0)
        for (int c0 = 1; c0 <= m.columns; ++c0) {
            if (!tileWalkable(m.tile(c0, r0)) || g.at(m, c0, r0) >= 0) continue;
            const int id = int(g.sizes.size());
            int size = 0;
            std::deque<std::pair<int, int>> todo = {{c0, r0}};
            // A cell gets its number when it is queued, not when it is taken out. Otherwise two
            // neighbours could both queue it and it would count twice in size.
            g.piece[size_t(r0 - 1) * m.columns + (c0 - 1)] = id;
            while (!todo.empty()) {
                const auto [c, r] = todo.front();
                todo.pop_front();
                ++size;
                for (int d = 1; d <= 4; ++d) {
                    const int tc = c + cellStep(Direction(d)).dc,
                              tr = r + cellStep(Direction(d)).dr;
                    // Keeps the index written below inside the grid.
                    if (tc < 1 || tr < 1 || tc > m.columns || tr > m.rows) continue;
                    if (!tileWalkable(m.tile(tc, tr)) || g.at(m, tc, tr) >= 0) continue;
                    g.piece[size_t(tr - 1) * m.columns + (tc - 1)] = id;
                    todo.push_back({tc, tr});
                }
            }
            g.sizes.push_back(size);
            // Only a strictly larger piece takes over, so of two equal ones the first found stays
            // the largest.
            if (g.largest < 0 || size > g.sizes[size_t(g.largest)]) g.largest = id;
        }
    return g;
}

// Outdoor edges: the cell where a bump into code 0 arrives on the neighbour must be walkable, and
// on the neighbour's main ground (its largest piece of open ground), not in a pocket walled off
// from the rest of that map, out of which the only way is back over the edge.
void lintEdges(const World& world, const WorldMap& m, LintReport& report) {
    for (int r = 1; r <= m.rows; ++r)
        for (int c = 1; c <= m.columns; ++c) {
            if (!tileWalkable(m.tile(c, r))) continue;
            for (int d = 1; d <= 4; ++d) {
                // Beyond the grid tile gives 0 too, so a cell on the rim counts as bordering a map
                // edge.
                if (m.tile(c + cellStep(Direction(d)).dc, r + cellStep(Direction(d)).dr) != 0)
                    continue;
                CellExit exit = cellExit(m, false, 0, d, c, r);
                // An exit to a map that is not loaded, or no exit at all, leaves nothing to check
                // the arrival against.
                const WorldMap* target = exit.changes ? world.find(exit.file) : nullptr;
                if (!target) continue;
                int code = target->tile(exit.c, exit.r);
                const std::string arrival =
                    "walking " + std::string(kDirectionName[d]) + " arrives on " + target->file +
                    " at (" + std::to_string(exit.c) + "," + std::to_string(exit.r) + ")";
                if (!tileWalkable(code)) {
                    report.error(cell(m.file, c, r),
                                 arrival + ", which blocks (" + codeText(code) + ")");
                    // Going on here matters for the next step: only a walkable arrival has a piece
                    // number of 0 or more, and sizes is indexed with it.
                    continue;
                }
                const GroundPieces ground = groundPieces(*target);
                const int piece = ground.at(*target, exit.c, exit.r);
                if (piece != ground.largest)
                    report.error(cell(m.file, c, r),
                                 arrival + ", in a pocket of " +
                                     std::to_string(ground.sizes[size_t(piece)]) +
                                     " cells walled off from the rest of that map");
            }
        }
}

// From a cell of an interior, whether walking can lead out of it: onto a way out, or into a
// code 0 that crosses to a neighbouring map; any step the exits send to another map.
bool roomHasWayOut(const WorldMap& m, int c0, int r0) {
    // Guards the index into seen for a start cell off the map. Whether the start can be stood on
    // is not tested here; lintDoors and lintWalk both find that out before they call.
    if (c0 < 1 || r0 < 1 || c0 > m.columns || r0 > m.rows) return false;
    std::vector<bool> seen(size_t(m.rows) * m.columns, false);
    // Taken from the back, so the search goes deep first. The order does not affect the answer,
    // which is only whether some exit is found.
    std::vector<std::pair<int, int>> todo = {{c0, r0}};
    seen[size_t(r0 - 1) * m.columns + (c0 - 1)] = true;
    while (!todo.empty()) {
        auto [c, r] = todo.back();
        todo.pop_back();
        for (int d = 1; d <= 4; ++d) {
            int tc = c + cellStep(Direction(d)).dc, tr = r + cellStep(Direction(d)).dr;
            int code = m.tile(tc, tr);
            bool moves = tileWalkable(code);
            // A step onto a walkable cell is judged from the new cell, a bump from the old one.
            // This comes before the test of moves because a blocking code 0 can lead out as well.
            if (cellExit(m, true, code, d, moves ? tc : c, moves ? tr : r).changes) return true;
            if (!moves) continue;
            // Reached only for walkable cells. The index relies on the 0 beyond the grid being no
            // walkable code.
            size_t i = size_t(tr - 1) * m.columns + (tc - 1);
            if (seen[i]) continue;
            seen[i] = true;
            todo.push_back({tc, tr});
        }
    }
    return false;
}

// Doors lead two rows up into the interior, ways out two rows down onto the outdoor map.
void lintDoors(const World& world, const WorldMap& m, LintReport& report) {
    for (int r = 1; r <= m.rows; ++r)
        for (int c = 1; c <= m.columns; ++c) {
            int code = m.tile(c, r);
            if (code == 0) continue;  // edges are the other checks' business
            // Standing on the cell, having stepped onto it (from any side: doors do not care).
            CellExit exit = cellExit(m, m.interior, code, 1, c, r);
            TileRole role = tileInfo(code).role;
            if (!exit.changes) {
                // A door is expected to lead somewhere only on an outdoor map; in an interior such
                // codes pass without a word.
                if (!m.interior && (role == roleDoor || role == roleEntrance))
                    report.warning(cell(m.file, c, r),
                                   "door (" + codeText(code) + ") leads nowhere: map " +
                                       std::to_string(m.mapNumber) + " has no interior");
                continue;
            }
            // A door to a map that was not loaded is passed over, as there is no arrival cell to
            // look at.
            const WorldMap* target = world.find(exit.file);
            if (!target) continue;
            const char* what = m.interior ? "way out" : "door";
            std::string where = target->file + " at (" + std::to_string(exit.c) + "," +
                                std::to_string(exit.r) + ")";
            int arrival = target->tile(exit.c, exit.r);
            // The arrival must be walkable first. Only then, and only for a door going in, is the
            // room searched for a way out; stepping outdoors needs no such search.
            if (!tileWalkable(arrival))
                report.error(cell(m.file, c, r), std::string(what) + " leads to " + where +
                                                     ", which blocks (" + codeText(arrival) + ")");
            else if (!m.interior && !roomHasWayOut(*target, exit.c, exit.r))
                report.error(cell(m.file, c, r),
                             std::string(what) + " leads to " + where + ", a room with no way out");
        }
}

// Declared here because lintWalk calls it and it is defined after facedSomewhere, which it uses.
void lintEventRows(const World& world, const WorldWalk& walk, LintReport& report);

// Walks the whole world once from the new-game position and draws three checks from the result:
// event rows nothing brings into play, cells with no way back, and talkers nobody can stand
// beside. Without the start map there is no walk and none of them runs.
void lintWalk(const World& world, LintReport& report) {
    const WorldMap* start = world.find(kStartFile);
    if (!start) return;
    if (!tileWalkable(start->tile(kStartColumn, kStartRow)))
        report.error(cell(start->file, kStartColumn, kStartRow),
                     "a new game starts here, but the cell blocks (" +
                         codeText(start->tile(kStartColumn, kStartRow)) + ")");
    else if (!roomHasWayOut(*start, kStartColumn, kStartRow))
        report.error(cell(start->file, kStartColumn, kStartRow),
                     "a new game starts here, in a room with no way out");
    WorldWalk walk = walkWorld(world);
    // The event rows are judged only when every named map was loaded; with one absent, rows that
    // belong to it would be reported as never happening.
    if (world.maps.size() == worldMapNames().size()) lintEventRows(world, walk, report);
    for (size_t i = 0; i < world.maps.size(); ++i) {
        const WorldMap& m = world.maps[i];
        int count = 0, firstC = 0, firstR = 0;
        // stranded runs parallel to world.maps, with the cells of each map row by row. count goes
        // up only on stranded cells, and the first one is kept for the message: cells (4,2) and
        // (5,2) give one error at (4,2) that speaks of 2 cells.
        for (int r = 1; r <= m.rows; ++r)
            for (int c = 1; c <= m.columns; ++c)
                if (walk.stranded[i][size_t(r - 1) * m.columns + (c - 1)] && count++ == 0)
                    firstC = c, firstR = r;
        if (count)
            report.error(
                cell(m.file, firstC, firstR),
                "the player can get here but never back to the first outdoor cell of a new game (" +
                    std::to_string(count) + " such cell" + (count == 1 ? "" : "s") +
                    " on this map)");
    }
    for (const WorldMap& m : world.maps) {
        for (int r = 1; r <= m.rows; ++r)
            for (int c = 1; c <= m.columns; ++c) {
                int code = m.tile(c, r);
                if (!talksBack(code)) continue;
                bool reached = false;
                std::string script;
                for (int d = 1; d <= 4; ++d) {
                    // Going one step back from the talker gives the cell the player stands on:
                    // facing right towards (10,6) means standing at (9,6).
                    int sc = c - cellStep(Direction(d)).dc,
                        sr = r - cellStep(Direction(d)).dr;  // standing there, facing d
                    if (!walk.reached(m, sc, sr)) continue;
                    reached = true;
                    // The script can depend on where the player stands, so all four sides are
                    // tried and the first one found is kept. The position is passed as column less
                    // 8 and row less 5, here (9,6) as (1,1); facedSomewhere must pass it the same
                    // way.
                    if (script.empty()) script = scriptFor(code, m.mapNumber, sc - 8, sr - 5);
                }
                if (!reached)
                    report.error(cell(m.file, c, r),
                                 std::string(talkerName(code)) + " (" + codeText(code) +
                                     ") cannot be reached from the new-game position");
                else if (tileInfo(code).role == roleSign && script.empty())
                    report.warning(cell(m.file, c, r),
                                   "sign (" + codeText(code) +
                                       ") says nothing from where it can be read on map " +
                                       std::to_string(m.mapNumber));
            }
    }
}

// A cell of code `code` on map number `mapNumber` (0: any) that a reached cell faces, and the
// script the event table gives there.
bool facedSomewhere(const World& world, const WorldWalk& walk, int code, int mapNumber,
                    const std::string& script) {
    for (const WorldMap& m : world.maps) {
        if (mapNumber != 0 && m.mapNumber != mapNumber) continue;
        for (int r = 1; r <= m.rows; ++r)
            for (int c = 1; c <= m.columns; ++c) {
                if (m.tile(c, r) != code) continue;
                for (int d = 1; d <= 4; ++d) {
                    int sc = c - cellStep(Direction(d)).dc, sr = r - cellStep(Direction(d)).dr;
                    if (!walk.reached(m, sc, sr)) continue;
                    // With an empty script it is enough that a reached cell faces the code.
                    // Otherwise the event table must give just this script from that cell, so a
                    // row hidden behind another one does not count as played.
                    if (script.empty() || scriptFor(code, m.mapNumber, sc - 8, sr - 5) == script)
                        return true;
                }
            }
    }
    return false;
}

// The rows of the event table and the quest givers that no reachable cell brings into play.
void lintEventRows(const World& world, const WorldWalk& walk, LintReport& report) {
    EventTable table = eventTable();
    for (int i = 0; i < table.count; ++i) {
        const EventRow& row = table.rows[i];
        // Only a row that runs a script is matched by its script. For other actions this stays
        // empty, and facing the code on the right map is all that is asked.
        std::string script = row.action == actionScript && row.script ? row.script : "";
        if (facedSomewhere(world, walk, row.code, row.mapNumber, script)) continue;
        std::string what = script.empty() ? std::string("the ") + talkerName(row.code) + "'s action"
                                          : "\"" + script + "\"";
        std::string where = row.mapNumber ? "on map " + std::to_string(row.mapNumber) : "anywhere";
        report.warning("event table", what + " (" + codeText(row.code) + " " + where +
                                          ") never happens: no reachable cell faces such a " +
                                          talkerName(row.code) +
                                          (row.test != anyPosition ? " from the right place" : ""));
    }
    QuestGiverTable givers = questGivers();
    // Quest givers are looked for on any map and without a script. One that nobody can reach is an
    // error, where an idle event row is only a warning.
    for (int i = 0; i < givers.count; ++i)
        if (!facedSomewhere(world, walk, givers.rows[i].code, 0, ""))
            report.error("event table",
                         std::string(talkerName(givers.rows[i].code)) + " (" +
                             codeText(givers.rows[i].code) +
                             ") stands reachable on no map: the story cannot be finished");
}

}  // namespace

// All maps are loaded before the first check, because edges, doors and the walk follow exits from
// one map into another.
void lintWorld(LintReport& report) {
    World world;
    for (const WorldMapName& name : worldMapNames()) {
        std::string file = presentFile(name.file, report);
        // A file that is not there is left out of world, and the later checks work with the maps
        // that remain.
        if (file.empty()) continue;
        WorldMap m;
        if (!loadWorldMap(file, name, m)) {
            report.error(file,
                         "the map loader refuses it (its size must be 1..66 rows and columns)");
            continue;
        }
        world.maps.push_back(m);
    }
    // The files are measured before the checks that read their cells, so a wrong size stands in
    // the report ahead of what may follow from it.
    for (WorldMap& m : world.maps) lintMapFile(m, report);
    for (const WorldMap& m : world.maps) {
        if (m.interior)
            lintInteriorDarkness(m, report);
        else
            lintEdges(world, m, report);
        lintDoors(world, m, report);
    }
    lintWalk(world, report);
}
