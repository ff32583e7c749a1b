// preview-skins: draws the 800 x 600 exam screen of an installation from its
// SKINS folder alone (background, grid pictures, every panel cut by its mask
// at its place, hot-area texts), so skin authors can judge their art without
// running an exam.
#include <QPainter>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "ToolCommand.h"
#include "Win1252.h"
#include "cmd_demo_art.h"

namespace fs = std::filesystem;

namespace {

using namespace demo;

QImage Load(const fs::path& file) {
    QImage img(QString::fromStdString(file.string()));
    if (img.isNull()) throw tool::ToolError("cannot read picture " + file.string());
    return img.convertToFormat(QImage::Format_RGB32);
}

QColor SkinColour(const std::string& value, QColor fallback) {
    if (value.empty()) return fallback;
    std::string digits = value;
    int base = 10;
    if (digits[0] == '$')
        digits = digits.substr(1), base = 16;
    else if (digits.rfind("0x", 0) == 0)
        digits = digits.substr(2), base = 16;
    const unsigned long v = std::stoul(digits, nullptr, base);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

struct Panel {
    std::string file;
    QPoint at;
    std::set<std::string> valid;
    std::set<std::string> down;
    std::map<std::string, std::string> texts;  // overrides of first texts
    std::string hover;                         // area drawn in the hover look
};

void DrawPanel(QPainter& screen, const fs::path& skins, const Panel& panel) {
    std::ifstream in(skins / panel.file, std::ios::binary);
    if (!in) throw tool::ToolError("missing skin file " + panel.file);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const SkinTemplate t = ParseSkinTemplate(win1252::ToUtf8(bytes.str()));
    const QImage mask = Load(skins / t.Value("BITMAPINFO", "MaskBitmap"));
    QImage look = Load(skins / t.Value("BITMAPINFO", "MouseUpBitmap"));
    const QImage downPic = Load(skins / t.Value("BITMAPINFO", "MouseDownBitmap"));
    const QImage hoverPic = Load(skins / t.Value("BITMAPINFO", "MouseOnBitmap"));
    QPainter p(&look);
    PrepareArt(p);
    for (const auto& a : t.areas) {
        const bool isDown = panel.down.count(a.name) > 0;
        const bool isHover = panel.hover == a.name;
        if (isDown) p.drawImage(a.rect, downPic, a.rect);
        if (isHover) p.drawImage(a.rect, hoverPic, a.rect);
        auto textIt = panel.texts.find(a.name);
        const std::string text1 = textIt != panel.texts.end() ? textIt->second : t.Value(a.name, "TEXTO");
        if (text1.empty()) continue;
        const std::string size = t.Value(a.name, "SIZE");
        QFont f(QString::fromStdString(t.Value(a.name, "FONT").empty() ? "Arial" : t.Value(a.name, "FONT")));
        f.setPixelSize((size.empty() ? 10 : std::stoi(size)) * 96 / 72);
        f.setBold(t.Value(a.name, "ESTILO").find('B') != std::string::npos);
        p.setFont(f);
        const QString q = QString::fromStdString(text1);
        const QString shown = p.fontMetrics().elidedText(q, Qt::ElideRight, a.rect.width());
        if (!panel.valid.count(a.name)) {  // disabled: white with a dark shadow up-left
            p.setPen(Qt::white);
            p.drawText(a.rect, Qt::AlignCenter, shown);
            p.setPen(Qt::black);
            p.drawText(a.rect.translated(-1, -1), Qt::AlignCenter, shown);
            continue;
        }
        const char* key = isDown ? "COLOR_ABJ" : isHover ? "COLOR_ON" : "COLOR_ARR";
        p.setPen(SkinColour(t.Value(a.name, key), QColor(255, 255, 0)));
        p.drawText(a.rect, Qt::AlignCenter, shown);
    }
    const std::string title = t.Value("TITLEINFO", "TITULO");
    if (!title.empty()) {
        const std::string size = t.Value("TITLEINFO", "SIZE");
        QFont f("Arial");
        f.setPixelSize((size.empty() ? 10 : std::stoi(size)) * 96 / 72);
        f.setBold(t.Value("TITLEINFO", "ESTILO").find('B') != std::string::npos);
        p.setFont(f);
        p.setPen(SkinColour(t.Value("TITLEINFO", "COLOR"), Qt::white));
        p.drawText(QPoint(std::stoi(t.Value("TITLEINFO", "X")),
                          std::stoi(t.Value("TITLEINFO", "Y")) + p.fontMetrics().ascent()),
                   QString::fromStdString(title));
    }
    p.end();
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if ((mask.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                screen.fillRect(QRect(panel.at + QPoint(x, y), QSize(1, 1)), QColor(look.pixel(x, y)));
}

void DrawGrid(QPainter& screen, const fs::path& skins, int items) {
    const QImage strip = Load(skins / "malla_botones.bmp");
    screen.drawImage(QPoint(21, 78), Load(skins / "malla_fondo.bmp"));
    QFont f("Arial");
    f.setPixelSize(11);
    f.setBold(true);
    screen.setFont(f);
    for (int n = 1; n <= 180; ++n) {
        const QPoint at(21 + ((n - 1) % 5) * 21, 78 + ((n - 1) / 5) * 13);
        // A grid in use: a few opened, two marked, the fifth on screen.
        const int status = n > items ? -1 : (n == 3 || n == 8) ? 2 : n <= 9 ? 1 : 0;
        const bool selected = n == 5;
        int cell = status < 0 ? 1 : status == 0 ? 0 : selected ? 4 : 3;
        QColor ink = status == 0 ? Qt::white : selected ? QColor(230, 0, 0) : Qt::black;
        screen.drawImage(at, strip, QRect(cell * kCellWidth, 0, kCellWidth, kCellHeight));
        if (status == 2) {
            screen.drawImage(at, strip, QRect(5 * kCellWidth, 0, kCellWidth, kCellHeight));
            ink = QColor(230, 0, 0);
        }
        if (status < 0) continue;
        screen.setPen(ink);
        screen.drawText(QRect(at.x(), at.y() - 1, kCellWidth - 1, kCellHeight + 2),
                        Qt::AlignRight | Qt::AlignTop, QString::number(n));
    }
}

const std::set<std::string> kMenuAll = {"MENU_HORIZONTAL_GUIA",       "MENU_HORIZONTAL_RESPONDER",
                                        "MENU_HORIZONTAL_FORMULARIO", "MENU_HORIZONTAL_CALCULADORA",
                                        "MENU_HORIZONTAL_NOMBRE",     "MENU_HORIZONTAL_FINALIZAR"};

std::set<std::string> AreaNames(const fs::path& skins, const std::string& file) {
    std::ifstream in(skins / file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::set<std::string> names;
    for (const auto& a : ParseSkinTemplate(win1252::ToUtf8(bytes.str())).areas) names.insert(a.name);
    return names;
}

int RunPreview(std::vector<std::string> args) {
    std::string scene = "exam";
    tool::TakeOption(args, "--scene", scene);
    tool::ExpectPositional(args, 2, 2, "preview-skins [--scene guide|exam|panels] PROGRAM_FOLDER OUT.png");
    GuiSession gui;
    const fs::path skins = fs::path(args[0]) / "SKINS";
    QImage screen = Load(skins / "fondo_examen.png");
    QPainter p(&screen);
    const Panel clock{"skin_reloj.ini",
                      {21, 45},
                      {"RELOJ_TIEMPO", "RELOJ_PAQUETES"},
                      {},
                      {{"RELOJ_TIEMPO", "00:12:37"}},
                      {}};
    if (scene == "guide") {
        DrawPanel(p, skins, clock);
        DrawPanel(p, skins,
                  {"skin_menu_horizontal.ini",
                   {130, 554},
                   {"MENU_HORIZONTAL_GUIA"},
                   {"MENU_HORIZONTAL_GUIA"},
                   {},
                   {}});
        DrawPanel(p, skins,
                  {"skin_ayuda.ini",
                   {1, 1},
                   {"AYUDA_SIGUIENTE", "AYUDA_NUM_DIAPOSITIVA", "AYUDA_CERRAR"},
                   {},
                   {{"AYUDA_NUM_DIAPOSITIVA", "1 de 4"}},
                   "AYUDA_SIGUIENTE"});
        p.drawImage(QPoint(21, 61), Load(skins / "Guia" / "Diapositiva1.jpg"));
    } else if (scene == "exam") {
        DrawGrid(p, skins, 24);
        DrawPanel(p, skins, clock);
        DrawPanel(p, skins,
                  {"skin_num_reac.ini",
                   {16, 547},
                   {"NUM_REAC_IZQ", "NUM_REAC", "NUM_REAC_DER"},
                   {},
                   {{"NUM_REAC", "5"}},
                   "NUM_REAC_DER"});
        DrawPanel(p, skins,
                  {"skin_menu_horizontal.ini",
                   {130, 554},
                   kMenuAll,
                   {"MENU_HORIZONTAL_CALCULADORA", "MENU_HORIZONTAL_FORMULARIO"},
                   {{"MENU_HORIZONTAL_NOMBRE", "A0012"}},
                   "MENU_HORIZONTAL_RESPONDER"});
        DrawPanel(p, skins, {"skin_formulario.ini", {170, 40}, {}, {}, {}, {}});
        DrawPanel(p, skins,
                  {"skin_formulario_nivel1.ini",
                   {181, 102},
                   AreaNames(skins, "skin_formulario_nivel1.ini"),
                   {},
                   {},
                   "FORMULARIO_NIVEL1_FISICA"});
        p.drawImage(QPoint(377, 100), Load(skins / "FormularioMatematicas.png"), QRect(0, 0, 290, 271));
        DrawPanel(p, skins,
                  {"skin_calculadora.ini",
                   {540, 250},
                   AreaNames(skins, "skin_calculadora.ini"),
                   {"CALCULADORA_7"},
                   {},
                   "CALCULADORA_SUMA"});
        p.fillRect(QRect(561, 274, 190, 33), QColor(93, 93, 93));
        QFont f("Arial Narrow");
        f.setPixelSize(21);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(561, 274, 186, 33), Qt::AlignRight | Qt::AlignVCenter, "1024");
    } else {
        DrawGrid(p, skins, 24);
        DrawPanel(p, skins, clock);
        DrawPanel(p, skins,
                  {"skin_menu_horizontal.ini",
                   {130, 554},
                   {"MENU_HORIZONTAL_FINALIZAR", "MENU_HORIZONTAL_NOMBRE"},
                   {"MENU_HORIZONTAL_FINALIZAR", "MENU_HORIZONTAL_NOMBRE"},
                   {{"MENU_HORIZONTAL_NOMBRE", "A0012"}},
                   {}});
        DrawPanel(p, skins, {"skin_ayuda_forma_responder.ini", {138, 10}, {}, {}, {}, {}});
        p.drawImage(QPoint(178, 80), Load(skins / "Instruccion1.png"));
        DrawPanel(
            p, skins,
            {"skin_info_personal.ini", {170, 255}, {"INFO_PERSONAL_CERRAR"}, {}, {}, "INFO_PERSONAL_CERRAR"});
        p.drawImage(QRect(210, 327, 125, 150), Load(skins / "Foto.png"));
        QFont f("Arial");
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(378, 319, 120, 24), Qt::AlignLeft | Qt::AlignVCenter, "A0012");
        DrawPanel(p, skins,
                  {"skin_finalizar_ventana.ini",
                   {465, 400},
                   {"FINALIZAR_ACEPTAR", "FINALIZAR_CANCELAR"},
                   {},
                   {},
                   "FINALIZAR_ACEPTAR"});
    }
    p.end();
    SaveImage(screen, args[1]);
    return 0;
}

const tool::ToolCommandRegistration kPreview{{
    "preview-skins",
    "preview-skins [--scene guide|exam|panels] PROGRAM_FOLDER OUT.png",
    "draw the exam screen of an installation's SKINS folder into a picture, without the exam window",
    RunPreview,
}};

}  // namespace
