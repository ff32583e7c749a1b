// make-demo builds a program folder whose SKINS folder has every panel of the
// exam screen: each skin file with its hot areas and its four pictures, all of
// the mask's size, plus the pictures the exam window loads by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>

#include "TestPaths.h"
#include "demo_fixture.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

using Ini = std::map<std::string, std::map<std::string, std::string>>;

// Minimal INI reader that strips CR, skips blank lines, takes a header's name up to ']' and splits
// other lines at their first '='. Lines before any header go under the "" section, lines without
// '=' are ignored, and a repeated key keeps its last value.
Ini ParseIni(const std::string& text) {
    Ini ini;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[') {
            section = line.substr(1, line.find(']') - 1);
            // Creates the section even when it has no keys, so a later at() finds it.
            ini[section];
        } else if (auto eq = line.find('='); eq != std::string::npos) {
            ini[section][line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return ini;
}

// Little-endian, as BMP header fields are; no bounds check, so callers check the size first.
uint32_t Le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
// Big-endian, as PNG IHDR fields are.
uint32_t Be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}

// Width and height of a BMP or PNG file; {0, 0} when it is neither.
std::pair<int, int> PictureSize(const fs::path& file) {
    const std::string b = ReadFileBytes(file);
    // BMP keeps width and height at offsets 18 and 22. PNG keeps them at 16 and 20, after the
    // 8-byte signature and the IHDR length and type, and the compare skips the signature's first
    // byte.
    if (b.size() > 26 && b.compare(0, 2, "BM") == 0) return {int(Le32(b, 18)), int(Le32(b, 22))};
    if (b.size() > 24 && b.compare(1, 3, "PNG") == 0) return {int(Be32(b, 16)), int(Be32(b, 20))};
    return {0, 0};
}

struct PanelExpectation {
    std::string file;
    std::vector<std::string> validAreas;  // the hot areas the exam window enables
};

std::vector<PanelExpectation> ExamScreenPanels() {
    std::vector<std::string> calculator = {
        "CALCULADORA_PUNTO",    "CALCULADORA_SUMA",     "CALCULADORA_RESTA", "CALCULADORA_MULTIPLICACION",
        "CALCULADORA_DIVISION", "CALCULADORA_POTENCIA", "CALCULADORA_RAIZ",  "CALCULADORA_MASMENOS",
        "CALCULADORA_IGUAL",    "CALCULADORA_C",        "CALCULADORA_BORRA", "CALCULADORA_EXP",
        "CALCULADORA_LOG",      "CALCULADORA_SEN",      "CALCULADORA_COS",   "CALCULADORA_TAN"};
    // Appends ten digit keys to the 16 named ones, giving 26 calculator areas.
    for (char d = '0'; d <= '9'; ++d) calculator.push_back(std::string("CALCULADORA_") + d);
    return {
        {"skin_num_reac.ini", {"NUM_REAC_IZQ", "NUM_REAC_DER", "NUM_REAC"}},
        {"skin_menu_horizontal.ini",
         {"MENU_HORIZONTAL_GUIA", "MENU_HORIZONTAL_RESPONDER", "MENU_HORIZONTAL_FORMULARIO",
          "MENU_HORIZONTAL_CALCULADORA", "MENU_HORIZONTAL_NOMBRE", "MENU_HORIZONTAL_FINALIZAR"}},
        {"skin_ayuda_forma_responder.ini", {}},
        {"skin_ayuda.ini", {"AYUDA_ANTERIOR", "AYUDA_SIGUIENTE", "AYUDA_NUM_DIAPOSITIVA", "AYUDA_CERRAR"}},
        {"skin_finalizar_ventana.ini", {"FINALIZAR_ACEPTAR", "FINALIZAR_CANCELAR"}},
        {"skin_info_personal.ini", {"INFO_PERSONAL_CERRAR"}},
        {"skin_formulario.ini", {}},
        {"skin_formulario_nivel1.ini",
         {"FORMULARIO_NIVEL1_FACTORESDECONVERSION", "FORMULARIO_NIVEL1_FISICA",
          "FORMULARIO_NIVEL1_MATEMATICAS", "FORMULARIO_NIVEL1_QUIMICA"}},
        {"skin_calculadora.ini", calculator},
        {"skin_reloj.ini", {"RELOJ_TIEMPO", "RELOJ_PAQUETES"}},
    };
}

class DemoSkins : public DemoInstalacion {
protected:
    static fs::path Skins() { return Folder() / "SKINS"; }
};

TEST_F(DemoSkins, EveryPanelHasItsSkinWithHotAreasAndFourPicturesOfTheMaskSize) {
    ASSERT_EQ(Result().exitCode, 0) << Result().err;
    for (const auto& panel : ExamScreenPanels()) {
        SCOPED_TRACE(panel.file);
        ASSERT_TRUE(fs::exists(Skins() / panel.file));
        const Ini ini = ParseIni(ReadFileBytes(Skins() / panel.file));
        const auto& pictures = ini.at("BITMAPINFO");
        // Every other picture is compared with the mask's size, and the hot areas are checked
        // against it too.
        const auto mask = PictureSize(Skins() / pictures.at("MaskBitmap"));
        ASSERT_GT(mask.first, 0);
        for (const char* key : {"MouseUpBitmap", "MouseDownBitmap", "MouseOnBitmap"})
            EXPECT_EQ(PictureSize(Skins() / pictures.at(key)), mask) << key;

        const auto& areas = ini.at("HOTAREAINFO");
        const int count = std::stoi(areas.at("Count"));
        std::map<std::string, int> names;
        for (int i = 1; i <= count; ++i) {
            std::vector<std::string> f;
            std::istringstream line(areas.at(std::to_string(i)));
            for (std::string field; std::getline(line, field, ',');) f.push_back(field);
            // An area line has 5 or 8 comma fields; the name and the x, y, width and height come
            // first.
            ASSERT_TRUE(f.size() == 5 || f.size() == 8) << areas.at(std::to_string(i));
            const int x = std::stoi(f[1]), y = std::stoi(f[2]), w = std::stoi(f[3]), h = std::stoi(f[4]);
            // An area must lie fully inside the mask: with an 800-wide mask, x=790 and w=20 fail
            // because 810 > 800.
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= mask.first && y + h <= mask.second)
                << f[0] << " lies outside the panel";
            // Counts each name so that a duplicated valid area is caught as well as a missing one.
            ++names[f[0]];
        }
        // The map's operator[] gives 0 for a name never seen, so a missing area fails here. Panels
        // with an empty list only get their pictures and area bounds checked.
        for (const auto& valid : panel.validAreas) EXPECT_EQ(names[valid], 1) << valid;
    }
}

TEST_F(DemoSkins, MaskCutsAwayWhiteAroundTheShape) {
    ASSERT_EQ(Result().exitCode, 0) << Result().err;
    // A 24-bit bottom-up BMP: the first pixel is the bottom-left corner, which
    // the rounded outline of the menu bar leaves to the screen behind.
    const std::string bmp = ReadFileBytes(Skins() / "menu_horizontal_mascara.bmp");
    // Offset 10 of a BMP holds where the pixel data begin.
    const size_t pixels = Le32(bmp, 10);
    EXPECT_EQ(bmp.substr(pixels, 3), std::string(3, '\xFF'));
    const auto [w, h] = PictureSize(Skins() / "menu_horizontal_mascara.bmp");
    // Each row is padded to a multiple of 4 bytes: w=801 needs 2403 bytes, rounded up to 2404.
    const size_t row = (size_t(w) * 3 + 3) / 4 * 4;
    // The pixel at column w/2 of row h/2, counting rows from the bottom, 3 bytes per pixel.
    const size_t middle = pixels + row * size_t(h / 2) + 3 * size_t(w / 2);
    EXPECT_NE(bmp.substr(middle, 3), std::string(3, '\xFF'));
}

TEST_F(DemoSkins, SkinTextsAreWindows1252) {
    ASSERT_EQ(Result().exitCode, 0) << Result().err;
    const std::string menu = ReadFileBytes(Skins() / "skin_menu_horizontal.ini");
    // Split for the same reason as above, so the "a" is not taken as a hex digit of the escape.
    EXPECT_NE(menu.find("TEXTO=Gu\xED"
                        "a"),
              std::string::npos);
    EXPECT_NE(menu.find("TEXTO=C\xF3mo responder"), std::string::npos);
}

TEST_F(DemoSkins, PicturesTheExamWindowLoadsByNameArePresent) {
    ASSERT_EQ(Result().exitCode, 0) << Result().err;
    EXPECT_EQ(PictureSize(Skins() / "malla_botones.bmp"), std::make_pair(7 * 20, 12));
    EXPECT_EQ(PictureSize(Skins() / "malla_fondo.bmp"), std::make_pair(104, 468));
    // Sizes the exam window relies on, each checked exactly.
    EXPECT_EQ(PictureSize(Skins() / "fondo_examen.png"), std::make_pair(800, 600));
    EXPECT_EQ(PictureSize(Skins() / "Foto.png"), std::make_pair(125, 150));
    for (const char* sheet : {"FormularioMatematicas.png", "FormularioFisica.png", "FormularioQuimica.png",
                              "FormularioFactoresDeConversion.png", "Instruccion1.png"})
        EXPECT_GT(PictureSize(Skins() / sheet).first, 0) << sheet;
    for (int n = 1; n <= 3; ++n) {
        const std::string jpg =
            ReadFileBytes(Skins() / "Guia" / ("Diapositiva" + std::to_string(n) + ".jpg"));
        EXPECT_EQ(jpg.substr(0, 2), "\xFF\xD8") << n;  // JPEG start-of-image marker
    }
}

TEST_F(DemoSkins, TheSkinnedSurfaceLoadsEveryPanelOfEachScreen) {
    ASSERT_EQ(Result().exitCode, 0) << Result().err;
    for (const char* scene : {"guide", "exam", "panels"}) {
        // Writes beside the demo folder inside the shared TempDir, so the previews are removed
        // with it.
        const fs::path out = Folder().parent_path() / (std::string(scene) + ".png");
        const auto r = RunTool(std::string("preview-skins --scene ") + scene + " " + Quote(Folder()) +
                               " " + Quote(out));
        EXPECT_EQ(r.exitCode, 0) << scene << ": " << r.err;
        // Each scene has to render to a full 800x600 PNG.
        EXPECT_EQ(PictureSize(out), std::make_pair(800, 600)) << scene;
    }
}

TEST(DemoCommandLine, MissingSourcesFailWithOneLine) {
    TempDir dir;
    // Runs without the fixture: a missing sources folder must fail with exit code 1 and a message
    // naming the problem.
    auto r = RunTool("make-demo --sources " + Quote(dir / "nowhere") + " " + Quote(dir / "out"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no demo sources"), std::string::npos) << r.err;
}

}  // namespace
