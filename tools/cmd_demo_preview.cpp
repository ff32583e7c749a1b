// preview-skins: shows the 800 x 600 exam screen of an installation as the
// exam window builds it (background, item grid, skinned panels at their
// places, with their texts, valid areas and looks), drawn by the real skinned
// surface and grid into a picture, so skin authors can judge their art
// without running an exam.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "Nmalla2.h"
#include "SkinForm.h"
#include "Salidas.h"
#include "ToolCommand.h"
#include "cmd_demo_art.h"

namespace fs = std::filesystem;

namespace {

using namespace demo;

// Reads a picture through the QImage constructor. A file that is missing or cannot be decoded
// gives a null image, and that becomes a ToolError naming the path, so the preview stops instead
// of drawing an empty spot.
QImage Load(const fs::path& file) {
    QImage img(QString::fromStdString(file.string()));
    if (img.isNull()) throw tool::ToolError("cannot read picture " + file.string());
    return img;
}

// Builds the exam screen as a tree of Qt widgets under panel_. Every label, grid and surface is
// created as a child of panel_ or of a host inside it, so it is deleted with the Screen. Siblings
// created later are drawn above earlier ones, so the order of calls sets the stacking order on
// screen.
class Screen {
public:
    explicit Screen(const fs::path& skins) : skins_(skins) {
        panel_.setFixedSize(800, 600);
        // The background is created before any other child, so every later panel, grid or picture
        // lies on top of it.
        auto* background = new QLabel(&panel_);
        background->setPixmap(QPixmap::fromImage(Load(skins / "fondo_examen.png")));
        background->setGeometry(0, 0, 800, 600);
    }

    // Each surface sits in its own host widget moved to the given spot. The returned reference
    // lives as long as the Screen does. A LoadSkin failure is thrown again with the skin file's
    // name in front, so the error shows which panel broke.
    TSkinForm& Panel(const std::string& file, QPoint at, const std::vector<std::string>& valid) {
        auto* host = new QWidget(&panel_);
        host->move(at);
        auto* surface = new TSkinForm(host);
        try {
            surface->LoadSkin(QString::fromStdString((skins_ / file).string()));
        } catch (const std::exception& e) {
            throw tool::ToolError(file + ": " + e.what());
        }
        // An empty list means every hot area named in the loaded skin is valid. Names runs only
        // after LoadSkin, so the list comes from the skin just read.
        surface->SetBotonesValidos(valid.empty() ? Names(*surface) : valid);
        return *surface;
    }

    // The label does not scale its picture. Top-left alignment pins the picture's corner to the
    // rectangle's corner, so a larger picture shows only its top-left part.
    void Picture(const fs::path& file, QRect at) {
        auto* label = new QLabel(&panel_);
        label->setPixmap(QPixmap::fromImage(Load(file)));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(at);
    }

    void Grid(int items) {
        // The grid takes 180 items in 5 columns, but only the first `items` are enabled.
        auto* grid = new TNMalla2(&panel_);
        grid->move(21, 78);
        grid->SetBotones(Load(skins_ / "malla_botones.bmp"));
        grid->SetFondo(Load(skins_ / "malla_fondo.bmp"));
        grid->SetNoBotones(180);
        grid->SetColumnas(5);
        grid->SetHabilitados(items);
        // A grid in use: some items opened, two marked, the fifth on screen.
        for (int n = 1; n <= 9; ++n) grid->StoreCellStatus(n, n == 3 || n == 8 ? 2 : 1);
        // The grid is redrawn after all the stored states, so the picture shows every one of them.
        grid->RedrawAll();
        // The comma operator just runs the four moves in order. Starting from the first item, four
        // steps give the fifth.
        grid->MoveByKey(39), grid->MoveByKey(39), grid->MoveByKey(39), grid->MoveByKey(39);
    }

    // Sends a synthetic mouse move to the centre of each area with the given name, so the surface
    // paints that area's hover look. A name that matches no area sends nothing. For x 10 and width
    // 30, the point is at x 25.
    static void Hover(TSkinForm& surface, const std::string& area) {
        for (const auto& a : surface.HotAreas())
            if (a.name == area) {
                const QPointF at(a.x + a.width / 2, a.y + a.height / 2);
                QMouseEvent move(QEvent::MouseMove, at, surface.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QCoreApplication::sendEvent(&surface, &move);
            }
    }

    void Save(const fs::path& file) {
        panel_.show();
        // Pending paint events are handled before the grab. Without this, grab could catch the
        // widgets before their queued updates have run.
        QCoreApplication::processEvents();
        SaveImage(panel_.grab().toImage(), file);
    }

private:
    // Lists the names in the order HotAreas gives them.
    static std::vector<std::string> Names(const TSkinForm& surface) {
        std::vector<std::string> names;
        for (const auto& a : surface.HotAreas()) names.push_back(a.name);
        return names;
    }

    fs::path skins_;
    QWidget panel_;
};

// Every button of the horizontal menu. The exam scene makes them all valid.
const std::vector<std::string> kMenuAll = {"MENU_HORIZONTAL_GUIA",       "MENU_HORIZONTAL_RESPONDER",
                                           "MENU_HORIZONTAL_FORMULARIO", "MENU_HORIZONTAL_CALCULADORA",
                                           "MENU_HORIZONTAL_NOMBRE",     "MENU_HORIZONTAL_FINALIZAR"};

void Clock(Screen& screen) {
    // The clock panel goes at (21, 45), and a fixed time is written into its RELOJ_TIEMPO area.
    screen.Panel("skin_reloj.ini", {21, 45}, {}).SetAreaText("RELOJ_TIEMPO", 1, "00:12:37");
}

// The clock and menu come first, so the full-screen help panel at (1, 1) covers them. The slide is
// added last, so it lies over the help panel.
void GuideScene(Screen& screen, const fs::path& skins) {
    Clock(screen);
    auto& menu = screen.Panel("skin_menu_horizontal.ini", {130, 554}, {"MENU_HORIZONTAL_GUIA"});
    menu.SetAreaDown("MENU_HORIZONTAL_GUIA", true);
    // Redraw runs after the down state is set, so the pressed guide button is painted.
    menu.Redraw();
    auto& guide =
        screen.Panel("skin_ayuda.ini", {1, 1}, {"AYUDA_SIGUIENTE", "AYUDA_NUM_DIAPOSITIVA", "AYUDA_CERRAR"});
    guide.SetAreaText("AYUDA_NUM_DIAPOSITIVA", 1, "1 de 4");
    // The help panel's picture place starts at (20, 60) inside a panel placed at (1, 1). That
    // gives (21, 61) on screen, with the same 758 x 440 size as the slide.
    screen.Picture(skins / "Guia" / "Diapositiva1.jpg", QRect(21, 61, 758, 440));
    Screen::Hover(guide, "AYUDA_SIGUIENTE");
}

// Calculator and formulas are shown pressed down in the menu, to match their panels being open.
// The panels are stacked grid, clock, number bar, menu, formula panel, sheet list, sheet and
// calculator, each over the one before.
void ExamScene(Screen& screen, const fs::path& skins) {
    screen.Grid(24);
    Clock(screen);
    auto& number = screen.Panel("skin_num_reac.ini", {16, 547}, {});
    number.SetAreaText("NUM_REAC", 1, "5");
    Screen::Hover(number, "NUM_REAC_DER");
    auto& menu = screen.Panel("skin_menu_horizontal.ini", {130, 554}, kMenuAll);
    menu.SetAreaText("MENU_HORIZONTAL_NOMBRE", 1, "A0012");
    menu.SetAreaDown("MENU_HORIZONTAL_CALCULADORA", true);
    menu.SetAreaDown("MENU_HORIZONTAL_FORMULARIO", true);
    menu.Redraw();
    Screen::Hover(menu, "MENU_HORIZONTAL_RESPONDER");
    screen.Panel("skin_formulario.ini", {170, 40}, {});
    auto& sheets = screen.Panel("skin_formulario_nivel1.ini", {181, 102}, {});
    Screen::Hover(sheets, "FORMULARIO_NIVEL1_FISICA");
    // The formula panel's picture place is at (207, 60) in a panel at (170, 40). That is (377,
    // 100) on screen, 290 x 271.
    screen.Picture(skins / "FormularioMatematicas.png", QRect(377, 100, 290, 271));
    auto& calculator = screen.Panel("skin_calculadora.ini", {540, 250}, {});
    Screen::Hover(calculator, "CALCULADORA_SUMA");
}

// The answer-help panel at (138, 10) has its picture place at (40, 70), 440 x 270, so the
// instruction picture goes at (178, 80) with that size.
void PanelsScene(Screen& screen, const fs::path& skins) {
    screen.Grid(24);
    Clock(screen);
    auto& menu = screen.Panel("skin_menu_horizontal.ini", {130, 554},
                              {"MENU_HORIZONTAL_FINALIZAR", "MENU_HORIZONTAL_NOMBRE"});
    menu.SetAreaText("MENU_HORIZONTAL_NOMBRE", 1, "A0012");
    menu.SetAreaDown("MENU_HORIZONTAL_FINALIZAR", true);
    menu.SetAreaDown("MENU_HORIZONTAL_NOMBRE", true);
    menu.Redraw();
    screen.Panel("skin_ayuda_forma_responder.ini", {138, 10}, {});
    screen.Picture(skins / "Instruccion1.png", QRect(178, 80, 440, 270));
    auto& info = screen.Panel("skin_info_personal.ini", {170, 255}, {});
    Screen::Hover(info, "INFO_PERSONAL_CERRAR");
    // The info panel at (170, 255) has its photo place at (38, 70), 129 x 154, which is (208, 325)
    // on screen. The photo is inset 2 px on each side: (210, 327), 125 x 150.
    screen.Picture(skins / "Foto.png", QRect(210, 327, 125, 150));
    auto& finish = screen.Panel("skin_finalizar_ventana.ini", {465, 400}, {});
    Screen::Hover(finish, "FINALIZAR_ACEPTAR");
}

const char* const kPreviewUsage = "preview-skins [--scene guide|exam|panels] PROGRAM_FOLDER OUT.png";

// The scene defaults to exam. The scene name is checked before any folder or output is touched, so
// a bad name leaves the disk alone.
int RunPreview(std::vector<std::string> args) {
    std::string scene = "exam";
    tool::TakeOption(args, "--scene", scene);
    // After the option is taken out, exactly two positional arguments must remain: the program
    // folder and the output picture.
    tool::ExpectPositional(args, 2, 2, kPreviewUsage);
    if (scene != "guide" && scene != "exam" && scene != "panels")
        throw tool::UsageError("unknown scene " + scene);
    const fs::path skins = fs::path(args[0]) / "SKINS";
    // The picture must not replace any of the art it is drawn from.
    tool::RegistraCarpeta(skins);
    tool::CompruebaSalida(args[1]);
    // The GUI session is declared before the Screen, so Qt's application exists before any widget
    // is made. Because locals are destroyed in reverse order, the Screen also goes before the
    // session.
    GuiSession gui;
    Screen screen(skins);
    if (scene == "guide")
        GuideScene(screen, skins);
    else if (scene == "exam")
        ExamScene(screen, skins);
    else
        PanelsScene(screen, skins);
    screen.Save(args[1]);
    return 0;
}

const tool::ToolCommandRegistration kPreview{{
    "preview-skins",
    kPreviewUsage,
    "draw the exam screen of an installation's SKINS folder into a picture, without running an exam",
    RunPreview,
}};

}  // namespace
