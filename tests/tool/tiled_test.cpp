// tests/tool/tiled_test.cpp - tiled-export and tiled-import: the shipped maps through Tiled's files and back, and the maps refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "tool_run.h"

namespace fs = std::filesystem;

namespace {

const std::string kData = std::string(GLOOMFEN_SOURCE_DIR) + "/data";

// A copy of the shipped data folder, and the maps exported from it.
struct Exported {
    std::string data, maps;
    explicit Exported(const std::string& name) {
        const std::string root = scratchFolder(name);
        data = root + "/data";
        maps = root + "/tiled";
        fs::copy(kData, data);
        const ToolResult r = runTool({"tiled-export", data, maps});
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
};

std::vector<std::string> shippedMaps() {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(kData))
        if (e.path().extension() == ".map") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TiledExport, EveryMapRoundTripsByteForByte) {
    Exported x("tiled_round_trip");
    const std::vector<std::string> names = shippedMaps();
    ASSERT_EQ(names.size(), 27u);
    std::vector<std::string> args = {"tiled-import"};
    for (const std::string& name : names) {
        const std::string tmx = x.maps + "/" + name.substr(0, name.size() - 4) + ".tmx";
        ASSERT_TRUE(fs::exists(tmx)) << tmx;
        args.push_back(tmx);
        fs::remove(x.data + "/" + name);  // so the import must write every one
    }
    args.push_back(x.data);
    const ToolResult r = runTool(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& name : names)
        EXPECT_TRUE(fileBytes(kData + "/" + name) == fileBytes(x.data + "/" + name)) << name;

    // The map's number and the maps beyond its edges; each tile's code, role and walkability.
    const std::string map07 = fileText(x.maps + "/map07.tmx");
    for (const char* property :
         {"name=\"number\" type=\"int\" value=\"7\"", "name=\"up\" type=\"int\" value=\"4\"",
          "name=\"left\" type=\"int\" value=\"8\"", "name=\"down\" type=\"int\" value=\"0\"",
          "<data encoding=\"csv\">", "source=\"gloomfen.tsx\""})
        EXPECT_NE(map07.find(property), std::string::npos) << property;
    const std::string tsx = fileText(x.maps + "/gloomfen.tsx");
    for (const char* tile :
         {"<tile id=\"0\" type=\"door\">", "name=\"code\" type=\"int\" value=\"-9\"",
          "<tile id=\"11\" type=\"encounter grass\">", "<tile id=\"24\" type=\"way out\">",
          "<tile id=\"19\" type=\"wall\">", "<tile id=\"10\" type=\"open\">",
          "<tile id=\"81\" type=\"person\">", "<tile id=\"39\" type=\"counter\">",
          "<tile id=\"5\" type=\"sign\">",
          "source=\"gloomfen-tiles.png\" width=\"200\" "
          "height=\"220\""})
        EXPECT_NE(tsx.find(tile), std::string::npos) << tile;
    // The atlas is in the game's palette: a palette PNG whose entries are nmedia.pal's.
    int w = 0, h = 0;
    std::vector<uint8_t> indices, plte;
    ASSERT_TRUE(readPalettePng(x.maps + "/gloomfen-tiles.png", w, h, indices, plte));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 220);
    const std::vector<uint8_t> pal = fileBytes(kData + "/nmedia.pal");
    ASSERT_GE(pal.size(), 7u + 1024u);
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(plte[size_t(i) * 3 + k], pal[7 + size_t(i) * 4 + k] * 4) << "entry " << i;
}

// Links already standing in the folder written into are replaced, not written through.
TEST(TiledExport, LinksInTheFolderAreReplacedNotFollowed) {
    const std::string root = scratchFolder("tiled_links");
    const std::string maps = root + "/tiled";
    fs::create_directories(maps);
    writeFile(root + "/precious.txt", "keep me\n");
    for (const char* name : {"map01.tmx", "gloomfen.tsx", "gloomfen-tiles.png"})
        fs::create_symlink(root + "/precious.txt", maps + "/" + name);
    const ToolResult r = runTool({"tiled-export", kData, maps});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(fileText(root + "/precious.txt"), "keep me\n");
    for (const char* name : {"map01.tmx", "gloomfen.tsx", "gloomfen-tiles.png"})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(maps + "/" + name))) << name;
    for (const fs::directory_entry& e : fs::directory_iterator(maps))
        EXPECT_NE(e.path().filename().string()[0], '.') << "left behind: " << e.path();
}

// Tiled itself opens the exported map, converts it to its JSON and saves it again as TMX in
// another folder (the tileset then named by a path up and across); both come back as the map.
TEST(TiledExport, TiledsOwnFilesImportToTheSameMap) {
    ASSERT_EQ(support::runCommand("command -v tiled >/dev/null").exitCode, 0)
        << "Debian's tiled is missing: scripts/install-deps.sh installs it";
    Exported x("tiled_cli");
    const std::string root = fs::path(x.data).parent_path().string();
    fs::create_directories(root + "/home");
    fs::create_directories(root + "/resaved");
    fs::create_directories(root + "/run");
    fs::permissions(root + "/run", fs::perms::owner_all);
    const std::string env =
        "QT_QPA_PLATFORM=offscreen HOME=" + support::shellQuote(root + "/home") +
        " XDG_RUNTIME_DIR=" + support::shellQuote(root + "/run") + " ";
    for (const auto& [format, out] :
         {std::pair<std::string, std::string>{"json", x.maps + "/map07.json"},
          {"tmx", root + "/resaved/map07.tmx"}}) {
        SCOPED_TRACE(format);
        const ToolResult conv = support::runCommand(env + "tiled --export-map " + format + " " +
                                                    support::shellQuote(x.maps + "/map07.tmx") +
                                                    " " + support::shellQuote(out) + " 2>&1");
        ASSERT_EQ(conv.exitCode, 0) << conv.output;
        ASSERT_TRUE(fs::exists(out));
        writeFile(x.data + "/map07.map", "30,50\n");  // so the import must write it
        const ToolResult r = runTool({"tiled-import", out, x.data});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(fileBytes(kData + "/map07.map") == fileBytes(x.data + "/map07.map"));
    }
}

// A map the game could not play is refused with its file, cell and reason, and nothing is written.
TEST(TiledImport, RefusesMapsTheGameCannotPlay) {
    Exported x("tiled_refused");
    // The CSV rows of an exported map start after the <data> line; cell (c, r) is item c of row r.
    auto setCell = [](std::string text, int c, int r, const std::string& gid) {
        size_t pos = text.find("<data encoding=\"csv\">") + 22;
        for (int i = 1; i < r; ++i) pos = text.find('\n', pos) + 1;
        for (int i = 1; i < c; ++i) pos = text.find(',', pos) + 1;
        const size_t end = text.find_first_of(",\n", pos);
        return text.replace(pos, end - pos, gid);
    };
    struct Case {
        const char* what;
        const char* file;  // written into the maps folder from the exported mapin01.tmx
        std::function<std::string(const std::string&)> edit;
        std::vector<std::string> said;
    };
    const std::vector<Case> cases = {
        {"a tile number outside the tileset",
         "mapin01.tmx",
         [&](const std::string& t) { return setCell(t, 7, 3, "500"); },
         {"mapin01.tmx:(7,3): tile 500", "no tile of the game's tileset"}},
        {"an empty cell",
         "mapin01.tmx",
         [&](const std::string& t) { return setCell(t, 2, 30, "0"); },
         {"mapin01.tmx:(2,30): an empty cell"}},
        {"a flipped tile",
         "mapin01.tmx",
         [&](const std::string& t) { return setCell(t, 1, 1, "2147483649"); },
         {"mapin01.tmx:(1,1): a flipped or rotated tile"}},
        {"a map of the wrong size",
         "mapin01.tmx",
         [](const std::string& t) {
             return std::regex_replace(t, std::regex("width=\"50\" height=\"30\" tilewidth"),
                                       "width=\"49\" height=\"30\" tilewidth");
         },
         {"mapin01.tmx: 49 by 30 cells; the game's maps are 50 by 30"}},
        {"a cell short",
         "mapin01.tmx",
         [](const std::string& t) {
             return std::regex_replace(t, std::regex(",\\d+\\n</data>"), "\n</data>");
         },
         {"mapin01.tmx: the layer holds 1499 cells"}},
        {"a wall on the new game's cell, which lint refuses",
         "mapin01.tmx",
         [&](const std::string& t) { return setCell(t, 49, 5, "20"); },
         {"fails lint; nothing written", "mapin01.map"}},
        {"a name the game loads no map under",
         "mapin05.tmx",
         [](const std::string& t) { return t; },
         {"mapin05.tmx: the game loads no map of this name"}},
        {"not XML",
         "mapin01.tmx",
         [](const std::string& t) { return t.substr(0, 300); },
         {"mapin01.tmx: not well-formed XML"}},
    };
    const std::string original = fileText(x.maps + "/mapin01.tmx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = x.maps + "/" + c.file;
        writeFile(file, c.edit(original));
        const ToolResult r = runTool({"tiled-import", file, x.data});
        EXPECT_EQ(r.exitCode, 1) << r.output;
        for (const std::string& words : c.said)
            EXPECT_NE(r.output.find(words), std::string::npos) << r.output;
        EXPECT_TRUE(fileBytes(kData + "/mapin01.map") == fileBytes(x.data + "/mapin01.map"));
        fs::remove(file);
    }
    writeFile(x.maps + "/mapin01.tmx", original);
}

}  // namespace
