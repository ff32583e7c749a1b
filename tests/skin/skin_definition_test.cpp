/*
 * Checks the skin definition reader from the smallest pieces up. It covers integer parsing, field
 * splitting, font style letters and INI lookup that ignores case. It then checks how
 * ParseSkinDefinition and ReadSkinDefinition turn that text and a skin file path into picture
 * names and paths, title settings and hot areas. Each table pairs an input with its expected
 * result and streams the input into the failure message, so a failing row names itself. The last
 * test feeds random fragments and accepts only a result or a SkinError.
 */
#include <gtest/gtest.h>

#include <random>

#include "SkinDefinition.h"
#include "TestPaths.h"

using namespace skin;

namespace {

// An empty optional means ParseInteger must reject the text.
struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(SkinNumbers, DecimalDollarAndZeroXForms) {
    // Blanks around the number are allowed, but blanks or letters inside it are not. "$FFFFFFFF"
    // is expected to give -1, the same 32 bits read as signed. Decimal "2147483648" is rejected as
    // too large, while "-2147483648" is accepted as the lowest int32.
    const IntegerCase cases[] = {
        {"12", 12},
        {" -7 ", -7},
        {"$00FFFF", 0x00FFFF},
        {"0x1f", 31},
        {"0XFF", 255},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", std::int32_t(-2147483647 - 1)},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"", std::nullopt},
        {"$1G", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << "'" << c.text << "'";
}

struct SplitCase {
    const char* text;
    std::vector<std::string> fields;
};

TEST(SkinFieldSplitting, CommasBlanksAndQuotes) {
    // Blanks around a field are trimmed, and a blank or tab inside an unquoted field splits it. A
    // doubled quote inside quotes gives one quote, and an unclosed quote runs to the end of the
    // line. A blank line gives no fields, but a trailing comma gives a final empty field.
    const SplitCase cases[] = {
        {"A,1,2,3,4", {"A", "1", "2", "3", "4"}},
        {"  A , 1 ,2,  3,4  ", {"A", "1", "2", "3", "4"}},
        {"A B,1", {"A", "B", "1"}},  // a blank inside a field splits it
        {"\"A B\",1", {"A B", "1"}},
        {"\"say \"\"hi\"\", ok\",2", {"say \"hi\", ok", "2"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"a\tb", {"a", "b"}},
        {"\"open", {"open"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitFields(c.text), c.fields) << "'" << c.text << "'";
}

TEST(SkinFieldSplitting, StyleLettersInAnyCase) {
    EXPECT_EQ(ParseFontStyle("b, I"), (FontStyle{true, true, false}));
    EXPECT_EQ(ParseFontStyle("S"), (FontStyle{false, false, true}));
    EXPECT_EQ(ParseFontStyle("BI,X"), FontStyle{});  // one letter per field
}

TEST(SkinIni, NamesWithoutRegardToCaseAndFirstKeyWins) {
    // Mixes CRLF and LF endings, a ';' comment, padded keys and values, a repeated key and a
    // repeated section spelled in another case.
    IniText ini(
        "; comment\r\n[BitmapInfo]\r\n  maskbitmap = m.bmp \r\nMASKBITMAP=other.bmp\r\n"
        "[hotareainfo]\ncount=$2\nbad=zz\n[HOTAREAINFO]\nlater=1\n");
    // The value is trimmed, and the first of the two MaskBitmap keys is used.
    EXPECT_EQ(ini.ReadString("BITMAPINFO", "MaskBitmap", "x"), "m.bmp");
    EXPECT_EQ(ini.ReadInteger("HotAreaInfo", "COUNT", 0), 2);
    // A value that is not an integer gives the caller's default, 5 here.
    EXPECT_EQ(ini.ReadInteger("HOTAREAINFO", "bad", 5), 5);
    EXPECT_EQ(ini.ReadInteger("HOTAREAINFO", "later", 0), 1);  // a repeated section continues the first
    EXPECT_EQ(ini.ReadString("NOPE", "k", "def"), "def");
    EXPECT_FALSE(ini.HasSection("TITLEINFO"));
}

// Picture paths are expected in this file's folder, "/skins/".
const std::filesystem::path kSkinFile = "/skins/skin_x.ini";

TEST(SkinDefinitionReading, PictureNamesChainTheirDefaults) {
    struct Case {
        const char* ini;
        const char *mask, *up, *down, *on;
        bool hover;
    };
    // A missing MouseUpBitmap falls back to the mask, a missing down name to the up name, and a
    // missing on name to the down name. hoverLook is on only where the on name differs from the
    // down name, comparing case, so "D" against "d" counts. With no section every name is "ERROR".
    const Case cases[] = {
        {"[BITMAPINFO]\nMaskBitmap=m.bmp\n", "m.bmp", "m.bmp", "m.bmp", "m.bmp", false},
        {"[BITMAPINFO]\nMaskBitmap=m.bmp\nMouseUpBitmap=u.bmp\n", "m.bmp", "u.bmp", "u.bmp", "u.bmp", false},
        {"[BITMAPINFO]\nMaskBitmap=m\nMouseUpBitmap=u\nMouseDownBitmap=d\n", "m", "u", "d", "d", false},
        {"[BITMAPINFO]\nMaskBitmap=m\nMouseDownBitmap=d\nMouseOnBitmap=o\n", "m", "m", "d", "o", true},
        {"[BITMAPINFO]\nMaskBitmap=m\nMouseDownBitmap=d\nMouseOnBitmap=D\n", "m", "m", "d", "D", true},
        {"", "ERROR", "ERROR", "ERROR", "ERROR", false},
    };
    for (const auto& c : cases) {
        auto d = ParseSkinDefinition(IniText(c.ini), kSkinFile);
        EXPECT_EQ(d.maskName, c.mask) << c.ini;
        EXPECT_EQ(d.upName, c.up) << c.ini;
        EXPECT_EQ(d.downName, c.down) << c.ini;
        EXPECT_EQ(d.onName, c.on) << c.ini;
        EXPECT_EQ(d.hoverLook, c.hover) << c.ini;
        // maskPath is the skin file's folder followed by the mask name.
        EXPECT_EQ(d.maskPath, std::string("/skins/") + c.mask) << c.ini;
    }
}

TEST(SkinDefinitionReading, BitmapPathIsPlainConcatenationAndResourcesKeepNames) {
    // BitmapPath is put in front of the name as plain text rather than joined as a folder.
    // Backslashes come out as slashes, so "C:\pics\" plus "m.bmp" gives "C:/pics/m.bmp", and
    // "pre_" gives "pre_m.bmp".
    auto d =
        ParseSkinDefinition(IniText("[BITMAPINFO]\nBitmapPath=C:\\pics\\\nMaskBitmap=m.bmp\n"), kSkinFile);
    EXPECT_EQ(d.maskPath, "C:/pics/m.bmp");
    d = ParseSkinDefinition(IniText("[BITMAPINFO]\nMaskBitmap=m.bmp\n"), "skin.ini");
    EXPECT_EQ(d.maskPath, "m.bmp");  // beside a skin file named without a folder
    d = ParseSkinDefinition(IniText("[BITMAPINFO]\nBitmapPath=pre_\nMaskBitmap=m.bmp\n"), kSkinFile);
    EXPECT_EQ(d.maskPath, "pre_m.bmp");
    // With LoadFromResource the bare name is kept as the path, with no folder in front.
    d = ParseSkinDefinition(IniText("[BITMAPINFO]\nMaskBitmap=M_JPG\nLoadFromResource=TRUE\n"), kSkinFile);
    EXPECT_TRUE(d.loadFromResource);
    EXPECT_EQ(d.maskPath, "M_JPG");
    d = ParseSkinDefinition(IniText("[BITMAPINFO]\nMaskBitmap=m\nLoadFromResource=true\n"), kSkinFile);
    EXPECT_FALSE(d.loadFromResource);  // only upper-case TRUE
}

TEST(SkinDefinitionReading, TitleAndMoveRegion) {
    auto none = ParseSkinDefinition(IniText(""), kSkinFile);
    EXPECT_TRUE(none.title.moveWithRegion);  // on also without the section

    auto d =
        ParseSkinDefinition(IniText("[TITLEINFO]\nMoveRegion=1, 2,30,40\nX=5\nY=$6\nSIZE=12\nFONT=Tahoma\n"
                                    "COLOR=$0000FF\nTITULO=Reloj\nESTILO=B,S\n"),
                            kSkinFile);
    EXPECT_TRUE(d.title.moveWithRegion);
    EXPECT_EQ((std::vector<int>{d.title.left, d.title.top, d.title.right, d.title.bottom}),
              (std::vector<int>{1, 2, 30, 40}));
    // The region's right and bottom edges count as inside: 30,40 is in, 31 is out.
    EXPECT_TRUE(d.title.InMoveRegion(30, 40));
    EXPECT_FALSE(d.title.InMoveRegion(31, 40));
    EXPECT_EQ(d.title.x, 5);
    EXPECT_EQ(d.title.y, 6);
    EXPECT_EQ(d.title.size, 12);
    EXPECT_EQ(d.title.fontName, "Tahoma");
    EXPECT_EQ(d.title.color, 0x0000FFu);
    EXPECT_EQ(d.title.titulo, "Reloj");
    EXPECT_EQ(d.title.style, (FontStyle{true, false, true}));

    // MoveRegion must be exactly four integers. Three, none, five, or one that is not a number
    // turns moveWithRegion off, even with MoveWithRegion=1.
    for (const char* region : {"1,2,3", "", "1,2,3,4,5", "1,2,x,4"}) {
        auto r = ParseSkinDefinition(
            IniText(std::string("[TITLEINFO]\nMoveWithRegion=1\nMoveRegion=") + region), kSkinFile);
        EXPECT_FALSE(r.title.moveWithRegion) << region;
    }
}

TEST(SkinDefinitionReading, HotAreasWithKindsSectionsAndDefaults) {
    // An area line holds name, x, y, width and height, then optionally kind, group and down state.
    // A section named after the area, here [plain] for PLAIN without regard to case, adds its
    // texts, colours, font and hint.
    auto d = ParseSkinDefinition(IniText("[HOTAREAINFO]\nCount=4\n"
                                         "1=PLAIN, 1, 2, 30, 40\n"
                                         "2=R1,0,0,5,5,RADIO,1,TRUE\n"
                                         "3=C1,0,0,5,5,CHECK,$2,FALSE\n"
                                         "4=\"SIX FIELDS\",0,0,5,5,RADIO\n"
                                         "[plain]\nTEXTO=Hola\nTEXTO2=Mundo\nANCHO_MAX=20\nSIZE=300\n"
                                         "COLOR_ARR=$0000FF\nCOLOR_ABJ=255\nCOLOR_ON=0xFF0000\nHINT=ayuda\n"
                                         "ESTILO=i\nTIPO=OTRO\nCOLOR_DESHAB=7\nANCHO_MAX2=9\nFONT=Tahoma\n"),
                                 kSkinFile);
    ASSERT_EQ(d.hotAreas.size(), 4u);
    const auto& p = d.hotAreas[0];
    EXPECT_EQ(p.name, "PLAIN");
    EXPECT_EQ((std::vector<int>{p.x, p.y, p.width, p.height}), (std::vector<int>{1, 2, 30, 40}));
    EXPECT_FALSE(p.toggle);
    EXPECT_EQ(p.kind, HotAreaKind::Plain);
    EXPECT_EQ(p.text1, "Hola");
    EXPECT_EQ(p.text2, "Mundo");
    EXPECT_EQ(p.boxWidth, 20);
    // SIZE=300 is read as 255, the largest size kept.
    EXPECT_EQ(p.fontSize, 255);
    EXPECT_EQ(p.fontName, "Tahoma");
    EXPECT_EQ(p.upColor, 0x0000FFu);
    EXPECT_EQ(p.downColor, 0xFFu);
    EXPECT_EQ(p.hoverColor, 0xFF0000u);
    EXPECT_EQ(p.hint, "ayuda");
    EXPECT_EQ(p.fontStyle, (FontStyle{false, true, false}));
    EXPECT_EQ(p.tipo, "OTRO");
    EXPECT_EQ(p.disabledColor, 7u);
    EXPECT_EQ(p.boxWidth2, 9);
    // Unlike InMoveRegion, the far edges are outside. x=1 with width 30 covers 1..30, and y=2 with
    // height 40 covers 2..41.
    EXPECT_TRUE(p.Contains(1, 2));
    EXPECT_TRUE(p.Contains(30, 41));
    EXPECT_FALSE(p.Contains(31, 2));
    EXPECT_FALSE(p.Contains(1, 42));

    EXPECT_EQ(d.hotAreas[1].kind, HotAreaKind::Radio);
    EXPECT_TRUE(d.hotAreas[1].down);
    EXPECT_EQ(d.hotAreas[1].group, 1);
    // An area without a section gets ARIAL, up colour 0x00FFFF and size 10.
    EXPECT_EQ(d.hotAreas[1].fontName, "ARIAL");
    EXPECT_EQ(d.hotAreas[1].upColor, 0x00FFFFu);
    EXPECT_EQ(d.hotAreas[1].fontSize, 10);
    EXPECT_EQ(d.hotAreas[2].kind, HotAreaKind::Check);
    EXPECT_FALSE(d.hotAreas[2].down);
    EXPECT_EQ(d.hotAreas[2].group, 2);
    EXPECT_EQ(d.hotAreas[3].name, "SIX FIELDS");
    EXPECT_FALSE(d.hotAreas[3].toggle);  // only exactly eight fields make a toggle
}

TEST(SkinDefinitionReading, MissingLinesTakeTheDefaultAndBrokenLinesStopLoading) {
    // Count asks for a line that is absent, which gives a placeholder area of zero width rather
    // than an error.
    auto d = ParseSkinDefinition(IniText("[HOTAREAINFO]\nCount=1\n"), kSkinFile);
    ASSERT_EQ(d.hotAreas.size(), 1u);
    EXPECT_EQ(d.hotAreas[0].name, "NOT_DEFINED");
    EXPECT_EQ(d.hotAreas[0].width, 0);

    // Fewer than five fields, or a non-number where a number belongs (including the group), stops
    // loading with SkinError.
    for (const char* line : {"A,1,2,3", "A,1,2,x,4", "A,1,2,3,4,RADIO,x,TRUE"})
        EXPECT_THROW(
            ParseSkinDefinition(IniText(std::string("[HOTAREAINFO]\nCount=1\n1=") + line), kSkinFile),
            SkinError)
            << line;
}

TEST(SkinDefinitionReading, MissingFileGivesAllDefaults) {
    testsupport::TempDir dir;
    // A missing file reads as an empty definition, so the mask path is "ERROR" in the file's
    // folder.
    auto d = ReadSkinDefinition(dir / "no_such.ini");
    EXPECT_EQ(d.maskName, "ERROR");
    EXPECT_TRUE(d.hotAreas.empty());
    EXPECT_EQ(d.maskPath, (dir.path() / "ERROR").string());
}

}  // namespace

namespace {

// Damaged definitions either load or stop with SkinError; nothing else.
TEST(SkinDefinitionReading, GarbageNeverEscapesAsAnythingButSkinError) {
    // Pieces include extreme numbers, a huge Count, broken quotes, stray brackets, bare separators
    // and raw control bytes.
    const std::string pieces[] = {"[HOTAREAINFO]",
                                  "[TITLEINFO]",
                                  "[BITMAPINFO]",
                                  "Count=3",
                                  "Count=$7FFFFFFF",
                                  "1=A,1,2,3,4",
                                  "2=\"B",
                                  ",,,,",
                                  "2=A,$FFFFFFFF,2147483647,2147483647,9",
                                  "MoveRegion=1,2,3,4",
                                  "SIZE=-5",
                                  "=",
                                  "[",
                                  "]",
                                  "\"\"\"",
                                  "\r\n",
                                  "\n",
                                  "3=X,1,2,3,4,RADIO,1,TRUE",
                                  "ESTILO=\"B\",I",
                                  "\x01\xFF",
                                  "ANCHO_MAX=0x"};
    // The fixed seed makes the same 300 texts every run, so a failure repeats.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int n = static_cast<int>(rng() % 12);
        for (int i = 0; i < n; ++i)
            text += pieces[rng() % std::size(pieces)] + std::string(rng() % 2 ? "\n" : "");
        try {
            auto d = ParseSkinDefinition(IniText(text), "/s/x.ini");
            // Hit-tests every loaded area at the int32 extremes, so areas built from garbage
            // numbers are exercised as well.
            for (const auto& a : d.hotAreas) (void)a.Contains(2147483647, -2147483647 - 1);
        } catch (const SkinError&) {
        }
    }
}

}  // namespace
