// tools/cmd_tiled.cpp - tiled-export and tiled-import: the game's maps as maps of the Tiled editor and back.
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "commands.h"
#include "core/gamestate.h"
#include "gameart.h"
#include "lint.h"
#include "platform/files.h"
#include "pngio.h"
#include "toolio.h"
#include "world/exits.h"
#include "world/mapgrid.h"
#include "world/tiles.h"
#include "worldmaps.h"

namespace fs = std::filesystem;

namespace {

const char kExportHelp[] =
    "usage: gloomfen-tool tiled-export DATA OUTDIR\n"
    "\n"
    "Writes every map of the data folder DATA into OUTDIR as a map of the Tiled editor: mapNN.tmx\n"
    "and mapinNN.tmx, one layer of CSV data each, with the map's number, whether it is an "
    "interior\n"
    "and the outdoor maps beyond its edges (0: none) as map properties. All of them use one\n"
    "tileset, gloomfen.tsx, whose picture gloomfen-tiles.png holds every tile code from -9 to 99\n"
    "as the game draws it, in the palette of DATA; each tile carries its code, its role (door,\n"
    "way out, encounter grass, person, sign, counter, wall, open ...) and whether it is walkable.\n"
    "The exits between maps are the program's: the neighbour properties are for reading.\n";

const char kImportHelp[] =
    "usage: gloomfen-tool tiled-import FILE.tmx|FILE.json... DATA\n"
    "\n"
    "Writes the maps of the Tiled editor back into the data folder DATA as the game's .map files,\n"
    "each under its own name (map07.tmx or map07.json becomes map07.map). A map in Tiled's TMX\n"
    "(CSV layer data) or JSON form is read with the tileset it names; each cell's code is its\n"
    "tile's \"code\" property. Nothing is written when a map names a cell the game does not know,\n"
    "is not 50 by 30 cells, or, put into DATA together with the others, makes lint fail: the map,\n"
    "cell and reason are named instead.\n";

// The maps name the tileset and the tileset names the picture by bare file name, so all of them
// have to lie in the same folder for Tiled to find them.
const char kTilesetFile[] = "gloomfen.tsx";
const char kAtlasFile[] = "gloomfen-tiles.png";
constexpr int kAtlasColumns = 10;
// Both end codes count: -9 to 99 makes 99 + 9 + 1 = 109 tiles, which at ten a row fill ten rows
// and nine places of an eleventh.
constexpr int kTileCount = kLastTileCode - kFirstTileCode + 1;
// The largest file the importer reads: a 50 by 30 map is a few kilobytes in any of Tiled's forms.
constexpr uintmax_t kLargestTiledFile = 4 << 20;
// Tiled keeps a cell's flips in the top bits of its tile number.
constexpr uint32_t kFlipBits = 0xF0000000u;

// Fixes a relative path to the folder the tool was started in. The export needs this before it
// enters the data folder, or its files would land there. An empty path, or a current folder that
// cannot be read, gives the path back unchanged.
std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

// What a tile does in the game, in words, from the tile catalogue.
const char* roleName(int code) {
    const TileInfo info = tileInfo(code);
    switch (info.role) {
        case roleDoor: return "door";
        // Shares its word with roleDoor, so the role text cannot be turned back into a role. The
        // importer does not try: it reads only the "code" property.
        case roleEntrance: return "door";
        case roleWayOut: return "way out";
        case roleEncounterGrass: return "encounter grass";
        case rolePerson: return "person";
        case roleQuestGiver: return "quest giver";
        case roleDragon: return "dragon";
        case roleSign: return "sign";
        case roleClerk: return "clerk";
        case roleCounter: return "counter";
        case roleEdge: return "map edge";
        case roleRoof: return "roof";
        case roleNone: break;
    }
    // Reached when the catalogue gives the tile no special role; then only the walkable flag tells
    // floor from wall.
    return info.walkable ? "open" : "wall";
}

// A null type leaves the attribute out, and Tiled then takes the property for a string. The
// element must be opened inside a "properties" element by the caller.
void addProperty(tinyxml2::XMLPrinter& out, const char* name, const char* type,
                 const std::string& value) {
    out.OpenElement("property");
    out.PushAttribute("name", name);
    if (type) out.PushAttribute("type", type);
    out.PushAttribute("value", value.c_str());
    out.CloseElement();
}

bool writeText(const std::string& path, const std::string& text) {
    struct stat st;
    // Asked before the write, since afterwards the file exists either way. lstat looks at the name
    // itself, so even a link that leads nowhere counts as already there and its replacement keeps
    // the mode the safe write gave it.
    const bool fresh = ::lstat(path.c_str(), &st) != 0;
    if (writeFileSafely(path, text) == WriteStep::none) {
        // The safe write gives a new file to its owner alone, as befits a save; these are shared.
        if (fresh) {
            // The mask can only be read by setting it, so it is set to 0 and put back at once.
            // With a mask of 022 the file ends up as 0666 & ~022 = 0644.
            const mode_t mask = umask(0);
            umask(mask);
            chmod(path.c_str(), 0666 & ~mask);
        }
        return true;
    }
    std::fprintf(stderr, "%s: cannot write: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

// The atlas written under a fresh name and renamed into place, as the safe write does the text
// files: a file or link already in its place is replaced, never written through.
bool writeAtlas(const std::string& out, int width, int height, const std::vector<uint8_t>& pixels,
                const uint8_t (&plte)[256][3]) {
    // The temporary name lies in the output folder itself because rename works only within one
    // file system. mkstemp overwrites the X's in this string, so from then on it holds the real
    // name.
    std::string fresh = joinPath(out, ".gloomfen-tiles-XXXXXX");
    const int fd = mkstemp(fresh.data());
    if (fd < 0) {
        std::fprintf(stderr, "%s: cannot write: %s\n", out.c_str(), std::strerror(errno));
        return false;
    }
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);  // as any file the tool writes, not mkstemp's owner-only
    // Only the name and its mode are needed from here on: the PNG writer is given the path, not
    // the descriptor.
    close(fd);
    const std::string atlas = joinPath(out, kAtlasFile);
    // The rename is tried only after the picture was written whole, so a failed write leaves an
    // earlier atlas as it was.
    if (!writeIndexedPng(fresh, width, height, pixels.data(), plte) ||
        std::rename(fresh.c_str(), atlas.c_str()) != 0) {
        // Printed before the unlink, which could change errno and so the reason shown.
        std::fprintf(stderr, "%s: cannot write: %s\n", atlas.c_str(), std::strerror(errno));
        unlink(fresh.c_str());
        return false;
    }
    return true;
}

// Builds the tileset in memory, with one tile element for every code, including codes no map may
// use. Tile ids, picture size and column count here must agree with the atlas that cmdTiledExport
// draws, since Tiled cuts the picture up by these numbers alone.
std::string tilesetText() {
    tinyxml2::XMLPrinter out;
    out.PushHeader(false, true);
    out.OpenElement("tileset");
    out.PushAttribute("version", "1.8");
    out.PushAttribute("tiledversion", "1.8.2");
    out.PushAttribute("name", "gloomfen");
    out.PushAttribute("tilewidth", kCellPixels);
    out.PushAttribute("tileheight", kCellPixels);
    out.PushAttribute("tilecount", kTileCount);
    out.PushAttribute("columns", kAtlasColumns);
    out.OpenElement("image");
    out.PushAttribute("source", kAtlasFile);
    out.PushAttribute("width", kAtlasColumns * kCellPixels);
    // Rounds the row count up: (109 + 9) / 10 = 11 rows. The export computes the atlas height by
    // the same formula, and the two must change together.
    out.PushAttribute("height", (kTileCount + kAtlasColumns - 1) / kAtlasColumns * kCellPixels);
    out.CloseElement();
    for (int code = kFirstTileCode; code <= kLastTileCode; ++code) {
        out.OpenElement("tile");
        // Tiled counts a set's tiles from 0, so code -9 is id 0, code 0 is id 9 and code 99 is id
        // 108.
        out.PushAttribute("id", code - kFirstTileCode);
        out.PushAttribute("type", roleName(code));
        out.OpenElement("properties");
        // The one property the importer relies on; role and walkable are there for the person
        // editing, and changing them in Tiled has no effect on the import.
        addProperty(out, "code", "int", std::to_string(code));
        addProperty(out, "role", nullptr, roleName(code));
        addProperty(out, "walkable", "bool", tileWalkable(code) ? "true" : "false");
        out.CloseElement();
        out.CloseElement();
    }
    out.CloseElement();
    return out.CStr();
}

// Turns a loaded map into TMX text. Every tile code must already lie between kFirstTileCode and
// kLastTileCode; cmdTiledExport checks that first, because a code of -10 would come out as number
// 0, which Tiled reads as an empty cell.
std::string mapText(const WorldMap& m) {
    tinyxml2::XMLPrinter out;
    out.PushHeader(false, true);
    out.OpenElement("map");
    out.PushAttribute("version", "1.8");
    out.PushAttribute("tiledversion", "1.8.2");
    out.PushAttribute("orientation", "orthogonal");
    out.PushAttribute("renderorder", "right-down");
    out.PushAttribute("width", m.columns);
    out.PushAttribute("height", m.rows);
    out.PushAttribute("tilewidth", kCellPixels);
    out.PushAttribute("tileheight", kCellPixels);
    out.PushAttribute("infinite", 0);
    // The next free layer id: the single layer below takes 1.
    out.PushAttribute("nextlayerid", 2);
    out.PushAttribute("nextobjectid", 1);
    out.OpenElement("properties");
    addProperty(out, "number", "int", std::to_string(m.mapNumber));
    addProperty(out, "interior", "bool", m.interior ? "true" : "false");
    // The names are indexed by the Direction value, 1 to 4, so their order must follow that
    // enumeration; entry 0 only fills the gap.
    static const char* const kEdges[5] = {"", "up", "down", "right", "left"};
    for (int d = 1; d <= 4; ++d)
        addProperty(out, kEdges[d], "int",
                    std::to_string(m.interior ? 0 : neighbourMap(m.mapNumber, Direction(d))));
    out.CloseElement();
    out.OpenElement("tileset");
    // Tile numbers in the map start at 1 because Tiled keeps 0 for an empty cell. The + 1 in the
    // cell loop below belongs to this value.
    out.PushAttribute("firstgid", 1);
    out.PushAttribute("source", kTilesetFile);
    out.CloseElement();
    out.OpenElement("layer");
    out.PushAttribute("id", 1);
    out.PushAttribute("name", "cells");
    out.PushAttribute("width", m.columns);
    out.PushAttribute("height", m.rows);
    out.OpenElement("data");
    out.PushAttribute("encoding", "csv");
    std::string csv = "\n";
    for (int r = 1; r <= m.rows; ++r) {
        for (int c = 1; c <= m.columns; ++c) {
            // Tile number = tile id + firstgid: code -9 becomes 1, code 0 becomes 10 and code 99
            // becomes 109. tiledCodes undoes this through the tileset's "code" properties, so it
            // also copes with a set that Tiled has given another first number.
            csv += std::to_string(m.tile(c, r) - kFirstTileCode + 1);
            // Each cell but the very last is followed by a comma, also at a row's end. The line
            // breaks are only for reading: without the comma two rows would run together into one
            // item.
            if (c < m.columns || r < m.rows) csv += ',';
        }
        csv += '\n';
    }
    out.PushText(csv.c_str());
    out.CloseElement();
    out.CloseElement();
    out.CloseElement();
    return out.CStr();
}

// Changes only the letters A to Z, whatever the locale, which is enough for comparing the game's
// file names.
std::string lowerName(std::string name) {
    for (char& ch : name)
        if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    return name;
}

// ---- reading Tiled's files ----

// A tileset as Tiled saved it: its first tile number in the map and the code of each of its tiles.
struct TiledTileset {
    // A cell's tile number less this gives the tile's id in the set.
    uint32_t firstGid = 0;
    std::map<uint32_t, int> codeOf;  // tile id in the set -> the game's code
};

// What both readers, TMX and JSON, fill in, so that the checks after them need not know which form
// the file had. Width and height are what the file claims; cmdTiledImport compares them with the
// number of cells found.
struct TiledMap {
    std::string file;  // as given
    int width = 0, height = 0;
    // Row by row from the top left, exactly as in the file, with any flip bits still set.
    std::vector<uint32_t> gids;
    std::vector<TiledTileset> tilesets;
};

// Reads a file of Tiled's that must be a small regular file; false with the reason.
bool readTiledFile(const std::string& path, std::string& text, std::string& reason) {
    // stat follows links, so a link to a regular file is accepted.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    // Tested before anything is opened: reading a pipe or a device could wait for ever or never
    // come to an end.
    if (!S_ISREG(st.st_mode)) {
        reason = "not a regular file";
        return false;
    }
    if (uintmax_t(st.st_size) > kLargestTiledFile) {
        reason = "larger than any map of the game can be in Tiled's form";
        return false;
    }
    if (!readWholeText(path, text)) {
        reason = "cannot be read";
        return false;
    }
    return true;
}

// The value of a number property as Tiled writes it; false when it is not a whole number.
bool codeValue(const char* text, int& code) {
    // An empty text has to be caught here, since strtol would read it as 0 and stop at its end,
    // which looks like success.
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno || *end) return false;
    code = int(v);
    return true;
}

// Collects the codes of a tileset element, whether it stands in its own file or inside the map.
// Tiles without a readable id or code are passed over silently; they matter only when a cell uses
// one, and tiledCodes then names that cell.
void readTsxTiles(const tinyxml2::XMLElement* tileset, TiledTileset& set) {
    for (const tinyxml2::XMLElement* tile = tileset->FirstChildElement("tile"); tile;
         tile = tile->NextSiblingElement("tile")) {
        unsigned id = 0;
        if (tile->QueryUnsignedAttribute("id", &id) != tinyxml2::XML_SUCCESS) continue;
        const tinyxml2::XMLElement* props = tile->FirstChildElement("properties");
        for (const tinyxml2::XMLElement* p = props ? props->FirstChildElement("property") : nullptr;
             p; p = p->NextSiblingElement("property")) {
            const char* name = p->Attribute("name");
            int code = 0;
            if (name && std::string(name) == "code" && codeValue(p->Attribute("value"), code))
                set.codeOf[id] = code;
        }
    }
}

// A tileset file (.tsx) named by a map, relative to the map's folder.
bool readTsx(const std::string& path, TiledTileset& set, std::string& reason) {
    // Serves maps of both forms, so a JSON map too must name its outside tileset as XML; a tileset
    // saved as JSON fails the parse below and is refused.
    std::string text;
    if (!readTiledFile(path, text, reason)) {
        reason = "its tileset " + path + ": " + reason;
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS ||
        !doc.FirstChildElement("tileset")) {
        reason = "its tileset " + path + " is not a Tiled tileset";
        return false;
    }
    readTsxTiles(doc.FirstChildElement("tileset"), set);
    return true;
}

// Splits the text at commas and appends each number to gids. A null text counts as empty and
// succeeds with no cells; the caller's cell count then refuses the map.
bool readCsvCells(const char* text, std::vector<uint32_t>& gids) {
    std::string item;
    for (const char* p = text ? text : "";; ++p) {
        if (*p == ',' || *p == 0) {
            size_t a = item.find_first_not_of(" \t\r\n"), b = item.find_last_not_of(" \t\r\n");
            // A blank item is allowed only at the end of the text: "1,2," gives two cells, while
            // "1,,2" is refused, as dropping a cell would shift all those after it.
            if (a == std::string::npos) {
                if (*p == 0) break;
                return false;
            }
            item = item.substr(a, b - a + 1);
            // Allows digits only, so a sign, or two numbers with just a space or line break
            // between them, is refused. Ten digits are enough for the largest 32-bit number,
            // 4294967295, and keep strtoull from overflowing; the next test catches values such as
            // 9999999999.
            if (item.find_first_not_of("0123456789") != std::string::npos || item.size() > 10)
                return false;
            unsigned long long v = std::strtoull(item.c_str(), nullptr, 10);
            if (v > 0xFFFFFFFFull) return false;
            gids.push_back(uint32_t(v));
            item.clear();
            if (*p == 0) break;
        } else {
            item += *p;
        }
    }
    return true;
}

bool readTmx(const std::string& path, const std::string& text, TiledMap& map, std::string& reason) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        reason = std::string("not well-formed XML: ") + doc.ErrorStr();
        return false;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("map");
    if (!root) {
        reason = "not a Tiled map (no <map>)";
        return false;
    }
    if (root->IntAttribute("infinite", 0) != 0) {
        reason = "an infinite map; the game's maps have a fixed size";
        return false;
    }
    // A missing or unreadable size becomes 0, which the size check in cmdTiledImport refuses.
    map.width = root->IntAttribute("width", 0);
    map.height = root->IntAttribute("height", 0);
    for (const tinyxml2::XMLElement* ts = root->FirstChildElement("tileset"); ts;
         ts = ts->NextSiblingElement("tileset")) {
        TiledTileset set;
        set.firstGid = ts->UnsignedAttribute("firstgid", 0);
        // With a source attribute the tiles are in a file of their own, found from the map's
        // folder rather than the current one; without it they are inside this element.
        if (const char* source = ts->Attribute("source")) {
            if (!readTsx(joinPath(folderOf(path), source), set, reason)) return false;
        } else {
            readTsxTiles(ts, set);
        }
        map.tilesets.push_back(set);
    }
    const tinyxml2::XMLElement* layer = nullptr;
    int layers = 0;
    // Keeps the first layer but counts them all, for the message. Only direct children of the map
    // are seen, so a layer inside a group does not count.
    for (const tinyxml2::XMLElement* l = root->FirstChildElement("layer"); l;
         l = l->NextSiblingElement("layer"))
        if (!layers++) layer = l;
    // Past this test the layer pointer is known not to be null.
    if (layers != 1) {
        reason = std::to_string(layers) + " tile layers; the game's map is one";
        return false;
    }
    const tinyxml2::XMLElement* data = layer->FirstChildElement("data");
    const char* encoding = data ? data->Attribute("encoding") : nullptr;
    if (!data || !encoding || std::string(encoding) != "csv" || data->Attribute("compression")) {
        reason =
            "the layer's data is not in CSV (set Tile Layer Format to CSV in the map's "
            "properties)";
        return false;
    }
    if (!readCsvCells(data->GetText(), map.gids)) {
        reason = "the layer's CSV data holds something other than tile numbers";
        return false;
    }
    return true;
}

void readJsonTiles(const nlohmann::json& tiles, TiledTileset& set) {
    if (!tiles.is_array()) return;
    for (const nlohmann::json& tile : tiles) {
        // The parser stores whole numbers from 0 up as unsigned, so this passes over negative and
        // fractional ids.
        if (!tile.is_object() || !tile.contains("id") || !tile["id"].is_number_unsigned()) continue;
        const nlohmann::json props = tile.value("properties", nlohmann::json::array());
        if (!props.is_array()) continue;
        for (const nlohmann::json& p : props)
            if (p.is_object() && p.value("name", "") == "code" && p.contains("value") &&
                p["value"].is_number_integer())
                set.codeOf[tile["id"].get<uint32_t>()] = p["value"].get<int>();
    }
}

bool readJson(const std::string& path, const std::string& text, TiledMap& map,
              std::string& reason) {
    // The last argument turns exceptions off: bad text gives a discarded value, tested next,
    // instead of a throw.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        reason = "not well-formed JSON";
        return false;
    }
    if (root.value("type", "") != "map") {
        reason = "not a Tiled map (its type is not \"map\")";
        return false;
    }
    if (root.value("infinite", false)) {
        reason = "an infinite map; the game's maps have a fixed size";
        return false;
    }
    // A missing key or a value that is not a whole number reads as 0, as with the attributes in
    // readTmx.
    auto number = [&](const nlohmann::json& j, const char* key) {
        return j.contains(key) && j[key].is_number_integer() ? j[key].get<int>() : 0;
    };
    map.width = number(root, "width");
    map.height = number(root, "height");
    for (const nlohmann::json& ts : root.value("tilesets", nlohmann::json::array())) {
        if (!ts.is_object()) continue;
        TiledTileset set;
        set.firstGid = uint32_t(number(ts, "firstgid"));
        if (ts.contains("source") && ts["source"].is_string()) {
            if (!readTsx(joinPath(folderOf(path), ts["source"].get<std::string>()), set, reason))
                return false;
        } else {
            readJsonTiles(ts.value("tiles", nlohmann::json::array()), set);
        }
        map.tilesets.push_back(set);
    }
    int layers = 0;
    for (const nlohmann::json& l : root.value("layers", nlohmann::json::array())) {
        if (!l.is_object() || l.value("type", "") != "tilelayer") continue;
        // Later tile layers are only counted, so gids holds the cells of the first one; the count
        // is judged after the loop.
        if (layers++) continue;
        if (!l.contains("data") || !l["data"].is_array()) {
            reason =
                "the layer's data is not a list of tile numbers (set Tile Layer Format to "
                "CSV)";
            return false;
        }
        for (const nlohmann::json& cell : l["data"]) {
            // Compared in 64 bits, so that a number too large for a cell is refused instead of
            // being cut down to some valid tile.
            if (!cell.is_number_unsigned() || cell.get<uint64_t>() > 0xFFFFFFFFull) {
                reason = "the layer's data holds something other than tile numbers";
                return false;
            }
            map.gids.push_back(cell.get<uint32_t>());
        }
    }
    if (layers != 1) {
        reason = std::to_string(layers) + " tile layers; the game's map is one";
        return false;
    }
    return true;
}

// Names a cell by column and row, both from 1: at width 50, index 51 is (2,2). The width must not
// be 0; the importer has checked the map's size before it gets here.
std::string cellName(int index, int width) {
    return "(" + std::to_string(index % width + 1) + "," + std::to_string(index / width + 1) + ")";
}

// The game's codes of a map read from Tiled, row by row; false after naming every bad cell.
bool tiledCodes(const TiledMap& map, std::vector<int>& codes) {
    int bad = 0;
    auto refuse = [&](int index, const std::string& why) {
        // Prints the first twenty bad cells and counts the rest, so a map made with the wrong
        // tileset does not flood the terminal.
        if (bad++ < 20)
            std::fprintf(stderr, "%s:%s: %s\n", map.file.c_str(),
                         cellName(index, map.width).c_str(), why.c_str());
    };
    for (size_t i = 0; i < map.gids.size(); ++i) {
        const uint32_t gid = map.gids[i];
        // Tested first, because these bits are part of the number and would make the tile look
        // like one far beyond every set.
        if (gid & kFlipBits) {
            refuse(int(i), "a flipped or rotated tile; the game draws its tiles only as they are");
            continue;
        }
        if (gid == 0) {
            refuse(int(i), "an empty cell; every cell of the game's map holds a tile");
            continue;
        }
        const TiledTileset* set = nullptr;
        // The tile belongs to the set with the highest first number not above its own, in whatever
        // order the sets are listed. With sets starting at 1 and 110, number 115 is id 5 of the
        // second.
        for (const TiledTileset& s : map.tilesets)
            if (s.firstGid <= gid && (!set || s.firstGid > set->firstGid)) set = &s;
        // Without a set the iterator is a mere placeholder; the test below looks at set first and
        // so never compares it.
        auto found =
            set ? set->codeOf.find(gid - set->firstGid) : std::map<uint32_t, int>::const_iterator{};
        if (!set || found == set->codeOf.end()) {
            refuse(int(i), "tile " + std::to_string(gid) +
                               " has no \"code\" property: it is no tile of the game's tileset");
            continue;
        }
        if (found->second < kFirstTileCode || found->second > kLastTileCode) {
            refuse(int(i), "code " + std::to_string(found->second) +
                               " is no code the game knows (-9 to 99)");
            continue;
        }
        // Bad cells add nothing, so codes matches the grid cell for cell only when the function
        // returns true.
        codes.push_back(found->second);
    }
    if (bad > 20) std::fprintf(stderr, "%s: %d bad cells in all\n", map.file.c_str(), bad);
    return bad == 0;
}

// The map file of the game that a Tiled file stands for: its name with .map, if the game loads it.
std::string gameMapName(const std::string& path) {
    // Takes the part after the last slash, drops the last extension and lowers the case, so
    // "new/MAP07.tmx" is looked up as "map07.map". An empty result means the game has no such map.
    std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    base = lowerName(base.substr(0, base.rfind('.')));
    for (const WorldMapName& name : worldMapNames())
        if (name.file == base + ".map") return name.file;
    return "";
}

// Runs the world's lint in a scratch folder that holds the data folder's files, the new maps in
// place of theirs; the error lines it found.
std::vector<std::string> lintWithNewMaps(const std::string& data,
                                         const std::map<std::string, std::string>& maps,
                                         bool& ranLint) {
    // An empty list alone does not mean success: the caller must look at ranLint first, which
    // stays false when the scratch folder, a map in it or the change of folder failed.
    std::vector<std::string> lines;
    ranLint = false;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gloomfen-import-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer with a closing
    // zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) {
        std::fprintf(stderr, "gloomfen-tool tiled-import: cannot make a scratch folder in %s: %s\n",
                     tmp && *tmp ? tmp : "/tmp", std::strerror(errno));
        return lines;
    }
    const std::string scratch = buf.data();
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(data, ec)) {
        const std::string name = e.path().filename().string();
        // Compared in lower case, so that a MAP07.MAP in the data folder is left out too and does
        // not lie beside the new map07.map.
        if (maps.count(lowerName(name))) continue;
        // Links instead of copies, with absolute targets: a relative one would be looked up from
        // the scratch folder.
        fs::create_symlink(fs::absolute(e.path()), scratch + "/" + name, ec);
    }
    bool written = true;
    // The write stands before "&& written", so one failure is remembered while the other maps are
    // still tried.
    for (const auto& [name, text] : maps)
        written = writeWholeFile(scratch + "/" + name, text.data(), text.size()) && written;
    char cwd[PATH_MAX];
    // lintWorld is told no folder, so the scratch folder is made the current one while it runs.
    if (written && getcwd(cwd, sizeof cwd) && chdir(scratch.c_str()) == 0) {
        LintReport report;
        report.lines = &lines;
        lintWorld(report);
        ranLint = true;
        // If the way back fails, the lint counts as not run. The data folder's path may be
        // relative, and writing from the wrong place would miss it.
        if (chdir(cwd) != 0) ranLint = false;
        // Only the errors refuse; lint's warnings are the modder's to weigh.
        std::vector<std::string> errors;
        for (const std::string& line : lines)
            if (line.find(": error: ") != std::string::npos) errors.push_back(line);
        lines = errors;
    }
    // Removes the links themselves, not the files they point to, and runs whether or not lint did.
    fs::remove_all(scratch, ec);
    return lines;
}

}  // namespace

int cmdTiledExport(int argc, char** argv) {
    ToolArgs args(argc, argv);
    if (args.wantsHelp()) {
        std::fputs(kExportHelp, stdout);
        return exitOk;
    }
    if (!args.unknownOption().empty())
        return usageError("tiled-export", "unknown option " + args.unknownOption());
    if (args.words.size() != 2)
        return usageError("tiled-export", "needs the data folder and a folder to write into");
    // Must come before the chdir below, while a relative path still means what the user typed.
    const std::string out = absolute(args.words[1]);
    struct stat st;
    // An existing folder is used as it is. Only the last part of the path is created; missing
    // parents are an error.
    if (::stat(out.c_str(), &st) != 0 && mkdir(out.c_str(), 0777) != 0) {
        std::fprintf(stderr, "gloomfen-tool tiled-export: %s: cannot make the folder: %s\n",
                     out.c_str(), std::strerror(errno));
        return exitUsage;
    }
    // From here on the art and the maps are looked up by bare name in the current folder, while
    // everything written goes through the absolute path in out.
    if (chdir(args.words[0].c_str()) != 0) {
        std::fprintf(stderr, "gloomfen-tool tiled-export: %s: not a folder that can be entered\n",
                     args.words[0].c_str());
        return exitUsage;
    }
    uint8_t plte[256][3];
    if (!loadGameArt(plte)) return exitUsage;

    // The atlas: every code's picture, people on the meadow grass of the first maps.
    const int atlasW = kAtlasColumns * kCellPixels;
    const int atlasH = (kTileCount + kAtlasColumns - 1) / kAtlasColumns * kCellPixels;
    std::vector<uint8_t> atlas(size_t(atlasW) * atlasH, 0);
    // drawCell is handed no map, so the map number in the game's state has to be set before the
    // first tile is drawn.
    GameState.mapNumber = 1;
    // The place in the picture follows the tile id: code 0 has i = 9 and goes to column 9 of row
    // 0, code 99 has i = 108 and goes to column 8 of row 10.
    for (int i = 0; i < kTileCount; ++i)
        drawCell(kFirstTileCode + i, atlas, atlasW, i % kAtlasColumns * kCellPixels,
                 i / kAtlasColumns * kCellPixels);
    if (!writeAtlas(out, atlasW, atlasH, atlas, plte) ||
        !writeText(joinPath(out, kTilesetFile), tilesetText()))
        return exitUsage;

    int result = exitOk;
    for (const WorldMapName& name : worldMapNames()) {
        const std::string file = resolveGameFile(name.file);
        WorldMap m;
        if (file.empty() || !loadWorldMap(file, name, m)) {
            // A map that cannot be loaded is named and skipped; the others are still exported, and
            // the exit code tells of it at the end. A failed write, in contrast, ends the export
            // at once.
            std::fprintf(stderr, "%s: missing or refused by the map loader; not exported\n",
                         name.file.c_str());
            result = exitProblems;
            continue;
        }
        bool known = true;
        for (size_t i = 0; i < m.tiles.size(); ++i)
            if (m.tiles[i] < kFirstTileCode || m.tiles[i] > kLastTileCode) {
                std::fprintf(stderr, "%s:%s: code %d is no code the game knows; not exported\n",
                             file.c_str(), cellName(int(i), m.columns).c_str(), m.tiles[i]);
                known = false;
                break;
            }
        if (!known) {
            result = exitProblems;
            continue;
        }
        // Cuts off the four characters of ".map": map07.map becomes map07.tmx, the name
        // gameMapName turns back on import.
        const std::string tmx = name.file.substr(0, name.file.size() - 4) + ".tmx";
        if (!writeText(joinPath(out, tmx), mapText(m))) return exitUsage;
    }
    return result;
}

// Works in two stages. First every map is read, checked and turned into game text in memory; then
// the whole set is linted together, and only if that passes is the data folder touched. Keep the
// writes last, since the promise that a refused map changes nothing rests on this order.
int cmdTiledImport(int argc, char** argv) {
    ToolArgs args(argc, argv);
    if (args.wantsHelp()) {
        std::fputs(kImportHelp, stdout);
        return exitOk;
    }
    if (!args.unknownOption().empty())
        return usageError("tiled-import", "unknown option " + args.unknownOption());
    if (args.words.size() < 2)
        return usageError("tiled-import", "needs one or more Tiled maps and the data folder");
    const std::string data = args.words.back();
    struct stat st;
    if (::stat(data.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "gloomfen-tool tiled-import: %s: not a folder\n", data.c_str());
        return exitUsage;
    }

    std::map<std::string, std::string> maps;  // game file name -> its new text
    int result = exitOk;
    // Stops one short of the end, since the last word is the data folder. A refused map does not
    // end the loop, so one run reports the problems of all the files.
    for (size_t i = 0; i + 1 < args.words.size(); ++i) {
        const std::string& path = args.words[i];
        const std::string target = gameMapName(path);
        if (target.empty()) {
            std::fprintf(stderr,
                         "%s: the game loads no map of this name (map01..map19, mapin01..mapin09 "
                         "with .tmx or .json)\n",
                         path.c_str());
            result = exitProblems;
            continue;
        }
        // map07.tmx and map07.json both stand for map07.map; without this test the later one would
        // silently win.
        if (maps.count(target)) {
            std::fprintf(stderr, "%s: %s is given twice\n", path.c_str(), target.c_str());
            result = exitProblems;
            continue;
        }
        TiledMap map;
        map.file = path;
        std::string text, reason;
        // "json" and "tmj", Tiled's newer ending for the same form, go to the JSON reader; any
        // other ending is tried as TMX.
        const std::string ext = lowerName(path.substr(path.rfind('.') + 1));
        bool read = readTiledFile(path, text, reason) &&
                    (ext == "json" || ext == "tmj" ? readJson(path, text, map, reason)
                                                   : readTmx(path, text, map, reason));
        if (!read) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), reason.c_str());
            result = exitProblems;
            continue;
        }
        if (map.width != kWorldColumns || map.height != kWorldRows) {
            std::fprintf(stderr, "%s: %d by %d cells; the game's maps are %d by %d\n", path.c_str(),
                         map.width, map.height, kWorldColumns, kWorldRows);
            result = exitProblems;
            continue;
        }
        // The sides were checked above, so this asks for 50 * 30 = 1500 cells; a short or long
        // list would otherwise be laid out wrongly.
        if (map.gids.size() != size_t(map.width) * map.height) {
            std::fprintf(stderr, "%s: the layer holds %zu cells; %d by %d needs %d\n", path.c_str(),
                         map.gids.size(), map.width, map.height, map.width * map.height);
            result = exitProblems;
            continue;
        }
        std::vector<int> codes;
        if (!tiledCodes(map, codes)) {
            result = exitProblems;
            continue;
        }
        maps[target] = mapFileText(map.height, map.width, codes);
    }
    if (result != exitOk) {
        std::fprintf(stderr, "gloomfen-tool tiled-import: nothing written\n");
        return result;
    }

    bool ranLint = false;
    const std::vector<std::string> errors = lintWithNewMaps(data, maps, ranLint);
    // Lint that never ran is a failure of its own, reported differently from maps that lint
    // refuses.
    if (!ranLint) return exitUsage;
    if (!errors.empty()) {
        std::fprintf(stderr,
                     "gloomfen-tool tiled-import: with these maps the data folder fails "
                     "lint; nothing written:\n");
        for (const std::string& line : errors) std::fprintf(stderr, "  %s\n", line.c_str());
        return exitProblems;
    }
    for (const auto& [name, text] : maps) {
        // The name the data folder has it under, whatever its case; the game's name when new.
        char cwd[PATH_MAX];
        std::string file = name;
        if (getcwd(cwd, sizeof cwd) && chdir(data.c_str()) == 0) {
            // The game's own lookup is asked, so a file kept as MAP07.MAP is replaced under that
            // name instead of gaining a second copy in lower case. It searches the current folder,
            // hence the change into the data folder and back.
            const std::string present = resolveGameFile(name);
            if (!present.empty()) file = present;
            // Has to stop here: data may be a relative path, and the write below would then go
            // astray.
            if (chdir(cwd) != 0) return exitUsage;
        }
        if (!writeText(joinPath(data, file), text)) return exitUsage;
    }
    return exitOk;
}
