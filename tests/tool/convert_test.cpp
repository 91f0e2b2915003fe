// tests/tool/convert_test.cpp - the content converters: palette, images, player sheet, font and maps.
#include <gtest/gtest.h>

#include <sstream>

#include "tool_run.h"

namespace {

// The map tests use the shipped legend, not a fixture, so giving a code another character there
// can break the comparison with village.txt.
const std::string kLegend = std::string(GLOOMFEN_SOURCE_DIR) + "/assets/maps/legend.txt";

// The fixture palette's 8-bit colour of entry i, as the fixture writes it.
std::vector<uint8_t> fixtureColour(int i) {
    // Each component is a multiple of 4, so it survives the cut to six bits without loss. Entry 77
    // is {52, 76, 200}: 77 % 64 = 13, 77 / 4 = 19 and 63 - 13 = 50, each times 4. No two entries
    // share a colour, which lets the tests expect one certain index for a colour.
    return {uint8_t((i % 64) * 4), uint8_t(((i / 4) % 64) * 4), uint8_t((63 - i % 64) * 4)};
}

// Lines count from 1, as in the tool's messages. The replacement "<drop>" removes the line instead
// of changing it. A lineNo past the end changes no line, so a case built that way would hand the
// tool good text.
std::string withLine(const std::string& text, int lineNo, const std::string& replacement) {
    std::istringstream in(text);
    std::string line, out;
    for (int n = 1; std::getline(in, line); ++n) {
        if (n == lineNo) {
            if (replacement != "<drop>") out += replacement + "\n";
        } else {
            out += line + "\n";
        }
    }
    return out;
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void, so a failed
// conversion is reported but the caller carries on. The image tests ignore the returned path:
// their mdt commands name no palette, and the nmedia.pal left in their folder is all they set up
// for it.
std::string makePalette(const std::string& dir) {
    std::string pal = dir + "/nmedia.pal";
    ToolResult r = runTool({"pal", fixture("canonical.gpl"), pal});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return pal;
}

TEST(PaletteConversion, CanonicalGplRoundTripsAndStoresSixBitComponents) {
    std::string dir = scratchFolder("pal_round_trip");
    std::string pal = makePalette(dir);
    std::vector<uint8_t> bytes = fileBytes(pal);
    // Seven header bytes, then 256 entries of four bytes. It must be an ASSERT, since the checks
    // below index into the bytes.
    ASSERT_EQ(bytes.size(), 7u + 1024u);
    // The last two header bytes are the data length, low byte first: 0x0400 = 1024.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7),
              (std::vector<uint8_t>{0xFD, 0, 0, 0, 0, 0x00, 0x04}));
    // The first two entries, the last, and one from the middle. Entry 77 must be stored as 13, 19,
    // 50 and a fourth byte of 0.
    for (int i : {0, 1, 77, 255}) {
        std::vector<uint8_t> c = fixtureColour(i);
        const uint8_t* e = &bytes[7 + size_t(i) * 4];
        EXPECT_EQ(
            std::vector<uint8_t>(e, e + 4),
            (std::vector<uint8_t>{uint8_t(c[0] / 4), uint8_t(c[1] / 4), uint8_t(c[2] / 4), 0}))
            << "entry " << i;
    }
    ToolResult back = runTool({"pal", "--to-gpl", pal, dir + "/back.gpl"});
    ASSERT_EQ(back.exitCode, 0) << back.output;
    // The text must match to the character. The palette file has room for four bytes an entry and
    // no labels, so the fixture's header, spacing and "Index n" labels have to be the ones the
    // tool itself writes.
    EXPECT_EQ(fileText(dir + "/back.gpl"), fileText(fixture("canonical.gpl")));
}

TEST(PaletteConversion, BadGplIsRefusedAtItsLine) {
    const std::string good = fileText(fixture("canonical.gpl"));
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"no header", withLine(good, 1, "JASC-PAL"), ":1:"},
        {"component above 255", withLine(good, 10, "256   0   0\tIndex 5"), ":10:"},
        {"two components", withLine(good, 12, " 12  40"), ":12:"},
        {"255 colours", withLine(good, 8, "<drop>"), "255 colours"},
        {"257 colours", good + "  0   0   0\textra\n", "more than 256"},
    };
    std::string dir = scratchFolder("pal_refused");
    // The cases share one input and one output name, and only EXPECT is used, so one failing case
    // does not hide the rest.
    for (const Case& c : cases) {
        writeFile(dir + "/in.gpl", c.text);
        ToolResult r = runTool({"pal", dir + "/in.gpl", dir + "/out.pal"});
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.what << ": " << r.output;
    }
}

TEST(PaletteConversion, PaletteFileWithComponentAbove63IsRefused) {
    std::string dir = scratchFolder("pal_above_63");
    std::vector<uint8_t> data(1024, 0);
    // The green of entry 9, one above the six-bit maximum of 63. The other bytes are 0, so nothing
    // else can cause the refusal, and the message has to count entries from 0.
    data[4 * 9 + 1] = 64;
    writeBytes(dir + "/bad.pal", mdtFile(data));
    ToolResult r = runTool({"pal", "--to-gpl", dir + "/bad.pal", dir + "/out.gpl"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("entry 9"), std::string::npos) << r.output;
}

TEST(ImageConversion, MdtToPngAndBackIsByteIdentical) {
    std::string dir = scratchFolder("mdt_round_trip");
    std::string pal = makePalette(dir);
    // Six pixels for a 3 by 2 picture, with both ends of the index range, 0 and 255, among them.
    const std::vector<uint8_t> pixels = {0, 5, 255, 17, 64, 1};
    std::vector<uint8_t> mdt = mdtFile(imageData(3, 2, pixels));
    writeBytes(dir + "/a.mdt", mdt);

    ToolResult r = runTool({"mdt", "--to-png", dir + "/a.mdt", dir + "/a.png"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0;
    std::vector<uint8_t> indices, plte;
    ASSERT_TRUE(readPalettePng(dir + "/a.png", w, h, indices, plte));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(indices, pixels);
    ASSERT_EQ(plte.size(), 768u);
    // Entry 5 is {20, 4, 232}. Six-bit values come back multiplied by 4 and not stretched to reach
    // 255: the blue 58 gives 232.
    EXPECT_EQ(std::vector<uint8_t>(plte.begin() + 5 * 3, plte.begin() + 6 * 3), fixtureColour(5));

    r = runTool({"mdt", dir + "/a.png", dir + "/b.mdt"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Without --to-png the same subcommand converts the other way, picture to MDT.
    EXPECT_EQ(fileBytes(dir + "/b.mdt"), mdt);
    r = runTool({"mdt", "--to-png", dir + "/b.mdt", dir + "/b.png"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Comparing the PNG files whole also requires the writer to give the same bytes for the same
    // picture, so it can't put in anything that changes from run to run.
    EXPECT_EQ(fileBytes(dir + "/b.png"), fileBytes(dir + "/a.png"));
}

TEST(ImageConversion, RgbPictureIsMatchedToThePaletteAndStrayColoursAreNamed) {
    std::string dir = scratchFolder("mdt_rgb");
    makePalette(dir);
    // Entries 3, 200 and 0 of the palette, the middle one with its low bits set as a painter's 8-bit
    // colour would have them.
    std::vector<uint8_t> rgb;
    for (int e : {3, 200, 0}) {
        std::vector<uint8_t> c = fixtureColour(e);
        if (e == 200)
            for (uint8_t& v : c) v |= 3;
        // Entry 200 is {32, 200, 220} and goes in as {35, 203, 223}. Divided by 4, both give 8,
        // 50, 55, so the match has to ignore the low two bits.
        rgb.insert(rgb.end(), c.begin(), c.end());
    }
    writeRgbPng(dir + "/ok.png", 3, 1, rgb);
    ToolResult r = runTool({"mdt", dir + "/ok.png", dir + "/ok.mdt"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(fileBytes(dir + "/ok.mdt"), mdtFile(imageData(3, 1, {3, 200, 0})));

    // A colour of no entry at pixel (2,1): green 1 with red 0 and blue 252 is not in the palette.
    std::vector<uint8_t> stray(2 * 3 * 3, 0);
    // All six pixels get palette colours first, so that the one overwritten next is the only one
    // that can be refused.
    for (int i = 0; i < 6; ++i) {
        std::vector<uint8_t> c = fixtureColour(i);
        std::copy(c.begin(), c.end(), stray.begin() + i * 3);
    }
    // Pixel 5 of a picture 3 wide is column 2, row 1, both counted from 0. Red 0 with blue 252
    // occurs in entries 0, 64, 128 and 192, whose greens are 0, 64, 128 and 192, so a green of 20
    // fits none of them.
    stray[5 * 3 + 0] = 0, stray[5 * 3 + 1] = 20, stray[5 * 3 + 2] = 252;
    writeRgbPng(dir + "/stray.png", 3, 2, stray);
    r = runTool({"mdt", dir + "/stray.png", dir + "/stray.mdt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("(2,1)"), std::string::npos) << r.output;
}

TEST(ImageConversion, TransparentPixelsBecomeColourZeroAndHalfTransparentOnesAreRefused) {
    std::string dir = scratchFolder("mdt_alpha");
    makePalette(dir);
    std::vector<uint8_t> c = fixtureColour(42);
    // The second pixel's {9, 9, 9} is not a palette colour, so it can only become 0 through its
    // alpha of 0. A converter that looked at the colour first would refuse it.
    std::vector<uint8_t> rgba = {c[0], c[1], c[2], 255, 9, 9, 9, 0};
    writeRgbaPng(dir + "/clear.png", 2, 1, rgba);
    ToolResult r = runTool({"mdt", dir + "/clear.png", dir + "/clear.mdt"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(fileBytes(dir + "/clear.mdt"), mdtFile(imageData(2, 1, {42, 0})));

    // Byte 7 is the alpha of the second pixel, now neither 0 nor 255.
    rgba[7] = 128;
    writeRgbaPng(dir + "/half.png", 2, 1, rgba);
    r = runTool({"mdt", dir + "/half.png", dir + "/half.mdt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("(1,0): pixel is half transparent"), std::string::npos) << r.output;
}

TEST(ImageConversion, PalettePngWithAnotherPaletteIsRefused) {
    std::string dir = scratchFolder("mdt_other_palette");
    makePalette(dir);
    std::vector<uint8_t> plte;
    for (int i = 0; i < 256; ++i) {
        std::vector<uint8_t> c = fixtureColour(i);
        plte.insert(plte.end(), c.begin(), c.end());
    }
    plte[7 * 3] ^= 0x80;  // entry 7 differs from the game's
    // Only the last pixel, (1,1), uses the changed entry, whose red goes from 28 to 156. The other
    // three use entries that still agree, so the message has to name the pixel where the
    // difference shows.
    writePalettePng(dir + "/p.png", 2, 2, {1, 2, 3, 7}, plte);
    ToolResult r = runTool({"mdt", dir + "/p.png", dir + "/p.mdt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("(1,1)"), std::string::npos) << r.output;
}

TEST(ImageConversion, PlayerSheetFramesLandInFacingOrder) {
    std::string dir = scratchFolder("mdt_sheet");
    makePalette(dir);
    std::vector<uint8_t> plte;
    for (int i = 0; i < 256; ++i) {
        std::vector<uint8_t> c = fixtureColour(i);
        plte.insert(plte.end(), c.begin(), c.end());
    }
    // Pixel value = frame x 16 + column within the frame, frame = sheet row x 4 + sheet column.
    std::vector<uint8_t> sheet(64 * 64);
    // At x = 25, y = 35 the frame is 2 * 4 + 1 = 9 and the column within it 9, giving 9 * 16 + 9 =
    // 153. The largest value, 15 * 16 + 15 = 255, just fits a byte.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            sheet[size_t(y) * 64 + x] = uint8_t(((y / 16) * 4 + x / 16) * 16 + x % 16);
    writePalettePng(dir + "/guy.png", 64, 64, sheet, plte);

    ToolResult r = runTool({"mdt", "--sheet", dir + "/guy.png", dir + "/guy.mdt"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<uint8_t> mdt = fileBytes(dir + "/guy.mdt");
    // Sixteen images of 260 bytes, each a four-byte size and 256 pixels, behind a single
    // seven-byte header.
    ASSERT_EQ(mdt.size(), 7u + 4160u);
    EXPECT_EQ(mdt[5] | (mdt[6] << 8), 4160);
    // These frames lie on the sheet's diagonal, so each comes from a different row and a different
    // column, and swapping the two in the frame order would go unseen here. The comparison of the
    // whole sheet further down covers the other frames.
    for (int k : {0, 5, 10, 15}) {
        const uint8_t* image = &mdt[7 + size_t(k) * 260];
        // The width is stored as eight times the pixel count, 128 for 16 pixels, while the height
        // is stored as it is.
        EXPECT_EQ(image[0] | (image[1] << 8), 16 * 8) << "frame " << k;
        EXPECT_EQ(image[2] | (image[3] << 8), 16) << "frame " << k;
        // Row 3, column 9 of the frame, past the four size bytes. For frame 5 the value is 5 * 16
        // + 9 = 89.
        EXPECT_EQ(image[4 + 3 * 16 + 9], k * 16 + 9) << "frame " << k;
    }

    r = runTool({"mdt", "--sheet", "--to-png", dir + "/guy.mdt", dir + "/back.png"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0;
    std::vector<uint8_t> indices, back;
    ASSERT_TRUE(readPalettePng(dir + "/back.png", w, h, indices, back));
    EXPECT_EQ(indices, sheet);

    // The sheet read as a single image is refused, with the hint.
    r = runTool({"mdt", "--to-png", dir + "/guy.mdt", dir + "/single.png"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("--sheet"), std::string::npos) << r.output;
}

// The dat file's items, in order.
std::vector<int> items(const std::string& text) {
    std::vector<int> out;
    std::string item;
    for (char c : text + "\n") {
        if (c != ',' && c != '\n') {
            item += c;
            continue;
        }
        if (!item.empty()) out.push_back(std::stoi(item));
        item.clear();
    }
    return out;
}

TEST(FontConversion, GlyphTextRoundTripsAndLandsAtItsCode) {
    std::string dir = scratchFolder("font_round_trip");
    ToolResult r = runTool({"font", fixture("glyphs.txt"), dir + "/font.dat"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<int> v = items(fileText(dir + "/font.dat"));
    // 126 codes of 48 cells, eight rows of six. Code 1 comes first, so a glyph starts at (code -
    // 1) * 48.
    ASSERT_EQ(v.size(), 6048u);
    // "A": row 1 is .###.. and row 4 #####.; code 64 just before it is blank.
    const size_t a = (65 - 1) * 48;
    EXPECT_EQ(std::vector<int>(v.begin() + a, v.begin() + a + 6),
              (std::vector<int>{0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(std::vector<int>(v.begin() + a + 18, v.begin() + a + 24),
              (std::vector<int>{1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(std::vector<int>(v.begin() + a - 48, v.begin() + a), std::vector<int>(48, 0));
    // Second row, second column of code 126, the last one. A table shifted by a glyph would fail
    // at this end.
    EXPECT_EQ(v[(126 - 1) * 48 + 6 + 1], 1);

    r = runTool({"font", "--to-txt", dir + "/font.dat", dir + "/back.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(fileText(dir + "/back.txt"), fileText(fixture("glyphs.txt")));
}

TEST(FontConversion, BadGlyphTextIsRefusedAtItsLine) {
    const std::string good = fileText(fixture("glyphs.txt"));
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"short row", withLine(good, 4, "..#.."), ":4:"},
        {"stray character", withLine(good, 5, "..#..x"), ":5:"},
        {"code 127", withLine(good, 2, "code 127"), ":2:"},
        {"code 0", withLine(good, 2, "code 0"), ":2:"},
        {"code twice", withLine(good, 13, "code 33"), ":13:"},
        {"not a code line", withLine(good, 2, "glyph 33"), ":2:"},
        {"glyph cut short", good + "code 40\n......\n", "glyph 40"},
    };
    std::string dir = scratchFolder("font_refused");
    for (const Case& c : cases) {
        writeFile(dir + "/in.txt", c.text);
        ToolResult r = runTool({"font", dir + "/in.txt", dir + "/out.dat"});
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.what << ": " << r.output;
    }
}

TEST(FontConversion, DatCellOtherThanZeroOrOneIsNamed) {
    std::string dir = scratchFolder("font_bad_cell");
    std::string dat;
    // The table has its full 6048 cells, so only the 2 can be at fault. It sits at index 100
    // counted from 0, which the message must call item 101.
    for (int i = 0; i < 6048; ++i)
        dat += (i == 100 ? "2" : "0") + std::string(i % 6 == 5 ? "\n" : ",");
    writeFile(dir + "/font.dat", dat);
    ToolResult r = runTool({"font", "--to-txt", dir + "/font.dat", dir + "/out.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("item 101"), std::string::npos) << r.output;
}

TEST(MapConversion, AsciiMapRoundTripsThroughTheLegend) {
    std::string dir = scratchFolder("map_round_trip");
    ToolResult r = runTool({"map", fixture("village.txt"), dir + "/v.map", "--legend", kLegend});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::istringstream map(fileText(dir + "/v.map"));
    std::string line;
    std::getline(map, line);
    // Rows come first, then columns.
    EXPECT_EQ(line, "4,6");
    std::getline(map, line);
    EXPECT_EQ(line, "0,0,0,0,0,0");
    std::getline(map, line);
    EXPECT_EQ(line, "0,1,1,2,-9,0");
    std::getline(map, line);
    // The fourth row is not compared here; the round trip below covers it.
    EXPECT_EQ(line, "0,68,99,3,-1,0");

    r = runTool({"map", "--to-txt", dir + "/v.map", dir + "/back.txt", "--legend", kLegend});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(fileText(dir + "/back.txt"), fileText(fixture("village.txt")));
}

TEST(MapConversion, LegendNamesEveryCodeWithAPictureOrARole) {
    // Codes -9..34 and 68..99 are the ones maps are drawn with; each needs a character.
    std::string dir = scratchFolder("map_legend");
    std::vector<int> codes;
    // 44 codes from -9 to 34 and 32 from 68 to 99 make 76, which fills the two rows of 38 exactly.
    // If the ranges change, the header line and the 38 below must change with them.
    for (int code = -9; code <= 99; ++code)
        if (code <= 34 || code >= 68) codes.push_back(code);
    ASSERT_EQ(codes.size(), 76u);
    std::string map = "2,38\n";
    for (size_t i = 0; i < codes.size(); ++i)
        map += std::to_string(codes[i]) + (i % 38 == 37 ? "\n" : ",");
    writeFile(dir + "/all.map", map);
    ToolResult r =
        runTool({"map", "--to-txt", dir + "/all.map", dir + "/all.txt", "--legend", kLegend});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    r = runTool({"map", dir + "/all.txt", dir + "/again.map", "--legend", kLegend});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Two codes sharing one character would come back as a single code, so this also proves that
    // the characters are distinct.
    EXPECT_EQ(fileText(dir + "/again.map"), map);
}

TEST(MapConversion, BadMapsAreRefusedAtTheirCell) {
    // Cells are named as (column,row) counted from 1, unlike image pixels, which count from 0: the
    // Q in "_,Q_" on the second line is (3,2). In the text form a comma is a map character and not
    // a separator. Code 50 lies in the gap between 34 and 68.
    struct Case {
        const char* what;
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"ragged row", "in.txt", "____\n_,,\n____\n", "in.txt:2:"},
        {"character not in the legend", "in.txt", "____\n_,Q_\n____\n", "(3,2)"},
        {"code without a character", "in.map", "2,2\n0,0\n0,50\n", "(2,2)"},
        {"no rows", "in.map", "0,5\n", "in.map:1:"},
        {"too many columns", "in.map", "1,67\n", "in.map:1:"},
    };
    std::string dir = scratchFolder("map_refused");
    for (const Case& c : cases) {
        std::string in = dir + "/" + c.name;
        writeFile(in, c.text);
        // The extension picks the direction: a .txt input is turned into a map, a .map input into
        // text.
        bool ascii = std::string(c.name).find(".txt") != std::string::npos;
        ToolResult r =
            ascii ? runTool({"map", in, dir + "/out.map", "--legend", kLegend})
                  : runTool({"map", "--to-txt", in, dir + "/out.txt", "--legend", kLegend});
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.what << ": " << r.output;
    }
}

// Exit code 2 stands for a wrong command line or an input file that doesn't exist, while the tests
// above expect 1 for input that was read and refused. Help asked for is a success, 0.
TEST(ToolUsage, EverySubcommandHasHelpAndRefusesMissingArguments) {
    for (const char* sub : {"pal", "mdt", "font", "map", "render-map", "render-world", "lint"}) {
        ToolResult help = runTool({sub, "--help"});
        EXPECT_EQ(help.exitCode, 0) << sub;
        EXPECT_NE(help.output.find("usage: gloomfen-tool"), std::string::npos) << sub;
        ToolResult bare = runTool({sub});
        EXPECT_EQ(bare.exitCode, 2) << sub;
    }
    EXPECT_EQ(runTool({"no-such-thing"}).exitCode, 2);
    EXPECT_EQ(runTool({"pal", "/nonexistent/x.gpl", "/tmp/never.pal"}).exitCode, 2);
}

}  // namespace
