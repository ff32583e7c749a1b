// The exam screen of the real exam window on the demo installation: damaged
// skins, dragging the side panels, the grid's numbers, the grid's refusal
// and the score report's look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTextBrowser>
#include <optional>
#include <regex>

#include "CalculadoraSkinFrame.h"
#include "MultipleSkinFrame.h"
#include "Nmalla2.h"
#include "SkinFrame.h"
#include "UReporte.h"
#include "examen_fixture.h"

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

// Every name the command dispatcher knows.
const char* const kComandos[] = {
    "MENU_HORIZONTAL_CALCULADORA", "CALCULADORA_CERRAR", "MENU_HORIZONTAL_FORMULARIO", "FORMULARIO_CERRAR",
    "FORMULARIO_NIVEL1_MATEMATICAS", "FORMULARIO_NIVEL1_FISICA", "FORMULARIO_NIVEL1_QUIMICA",
    "FORMULARIO_NIVEL1_FACTORESDECONVERSION", "MENU_HORIZONTAL_NOMBRE", "INFO_PERSONAL_CERRAR",
    "MENU_HORIZONTAL_RESPONDER", "AYUDA_INTERFAZ_CERRAR", "MENU_HORIZONTAL_GUIA", "AYUDA_CERRAR",
    "AYUDA_SIGUIENTE", "AYUDA_ANTERIOR", "NUM_REAC_IZQ", "NUM_REAC_DER", "NUM_REAC",
    "MENU_HORIZONTAL_FINALIZAR", "FINALIZAR_CANCELAR", "RELOJ_TIEMPO"};

void Raton(QWidget* w, QEvent::Type tipo, QPoint local, QPoint global) {
    const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(tipo, QPointF(local), QPointF(global), Qt::LeftButton, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Drags a panel by its point `agarre` (in the panel) by `delta`, as the
// examinee does with the mouse.
void Arrastra(TSkinForm* superficie, QPoint agarre, QPoint delta) {
    const QPoint global = superficie->mapToGlobal(agarre);
    Raton(superficie, QEvent::MouseButtonPress, agarre, global);
    Raton(superficie, QEvent::MouseMove, agarre + delta / 2, global + delta / 2);
    Raton(superficie, QEvent::MouseMove, agarre + delta, global + delta);
    Raton(superficie, QEvent::MouseButtonRelease, agarre + delta, global + delta);
}

// The point nearest the panel's centre by which it can be dragged: on its
// shape, on its own surface (not on a picture, label or nested panel) and on
// no hot area.
std::optional<QPoint> PuntoDeArrastre(QWidget* marco, TSkinForm* superficie) {
    std::optional<QPoint> mejor;
    const QPoint centro = marco->rect().center();
    for (int y = 0; y < marco->height(); y += 2)
        for (int x = 0; x < marco->width(); x += 2) {
            const QPoint p(x, y);
            if (!marco->mask().isEmpty() && !marco->mask().contains(p)) continue;
            if (marco->childAt(p) != superficie) continue;
            bool enArea = false;
            for (const auto& a : superficie->HotAreas()) enArea = enArea || a.Contains(x, y);
            if (!enArea && (!mejor || (p - centro).manhattanLength() < (*mejor - centro).manhattanLength()))
                mejor = p;
        }
    return mejor;
}

class PantallaExamen : public ExamenDemo {};

// Each skin file in turn is damaged in two ways: a picture it names is gone,
// or a hot area is not a rectangle. The error is shown, the panels before it
// are on the screen, the damaged one and the later ones are not (but for the
// finish panel, which is drawn plain), no command of the panels that are
// there fails, and the window closes.
TEST_F(PantallaExamen, AfterASkinErrorTheWindowOpensAsFarAsBuiltAndCloses) {
    TempDir copia;
    fs::copy(Programa(), copia.path(), fs::copy_options::recursive);
    const fs::path skins = copia / "SKINS";
    // In the order the exam window builds them; the sheet buttons belong to
    // the formula panel.
    struct Piel {
        const char* archivo;
        std::function<QWidget*(TFExamen&)> marco;
    };
    const Piel pieles[] = {
        {"skin_num_reac.ini", [](TFExamen& e) { return e.PanelDe(Panel::NumReac); }},
        {"skin_menu_horizontal.ini", [](TFExamen& e) { return static_cast<QWidget*>(e.MenuHorizontal()); }},
        {"skin_ayuda_forma_responder.ini", [](TFExamen& e) { return e.PanelDe(Panel::AyudaInterfaz); }},
        {"skin_ayuda.ini", [](TFExamen& e) { return e.PanelDe(Panel::Guia); }},
        {"skin_finalizar_ventana.ini", [](TFExamen& e) { return e.PanelDe(Panel::Finalizar); }},
        {"skin_info_personal.ini", [](TFExamen& e) { return e.PanelDe(Panel::InfoPersonal); }},
        {"skin_formulario.ini", [](TFExamen& e) { return e.PanelDe(Panel::Formulario); }},
        {"skin_formulario_nivel1.ini", nullptr},
        {"skin_calculadora.ini", [](TFExamen& e) { return e.PanelDe(Panel::Calculadora); }},
        {"skin_reloj.ini", [](TFExamen& e) { return e.PanelDe(Panel::Reloj); }},
    };
    for (size_t danada = 0; danada < std::size(pieles); ++danada) {
        const fs::path ini = skins / pieles[danada].archivo;
        const std::string original = testsupport::ReadFileBytes(ini);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(original, m, std::regex("MouseUpBitmap=(\\S+)")));
        const fs::path imagen = skins / m[1].str();
        const std::string bytesImagen = testsupport::ReadFileBytes(imagen);
        ASSERT_TRUE(std::regex_search(original, m, std::regex("Count=(\\d+)")));
        const int count = std::stoi(m[1].str());
        const std::string conAreaRota = std::regex_replace(
            original, std::regex("Count=\\d+"),
            "Count=" + std::to_string(count + 1) + "\n" + std::to_string(count + 1) + "=ROTA,1,2");

        for (const char* dano : {"picture", "hot area"}) {
            SCOPED_TRACE(std::string(pieles[danada].archivo) + ", " + dano);
            if (std::string(dano) == "picture")
                fs::remove(imagen);
            else
                testsupport::WriteFileBytes(ini, conAreaRota);
            avisos.avisos.clear();
            auto examen = Abre("", copia.path());
            // The finish panel is the one way out of the exam: its skin's
            // error gives a plain panel, and the start-up goes on to the
            // login (which this test leaves unanswered).
            const bool sigue = std::string(pieles[danada].archivo) == "skin_finalizar_ventana.ini";
            EXPECT_EQ(inicioCorrecto, !sigue);
            ASSERT_EQ(avisos.avisos.size(), 1u) << ::testing::PrintToString(Textos());
            EXPECT_EQ(avisos.avisos[0].tipo, TipoAviso::Error);

            for (size_t i = 0; i < std::size(pieles); ++i) {
                if (!pieles[i].marco) continue;
                EXPECT_EQ(pieles[i].marco(*examen) != nullptr, i < danada || sigue) << pieles[i].archivo;
            }
            if (!pieles[danada].marco) {
                auto* formulario = dynamic_cast<TSkinFrameMultiple*>(examen->PanelDe(Panel::Formulario));
                ASSERT_NE(formulario, nullptr);
                EXPECT_TRUE(formulario->SubSkinFrame1->isHidden());  // no unskinned buttons
            }

            examen->show();
            QApplication::processEvents();
            for (int vuelta = 0; vuelta < 2; ++vuelta)
                for (const char* c : kComandos) examen->Despachador().DispatchCommand(c);
            QApplication::processEvents();
            EXPECT_EQ(avisos.avisos.size(), 1u) << ::testing::PrintToString(Textos());
            EXPECT_TRUE(examen->close());
            EXPECT_FALSE(examen->isVisible());
            // Accepting the end without an exam saves nothing and closes too.
            examen->show();
            examen->Despachador().DispatchCommand("FINALIZAR_ACEPTAR");
            EXPECT_FALSE(examen->isVisible());
            EXPECT_EQ(avisos.avisos.size(), 1u) << ::testing::PrintToString(Textos());
            examen.reset();

            testsupport::WriteFileBytes(ini, original);
            testsupport::WriteFileBytes(imagen, bytesImagen);
        }
    }
}

// Every panel the examinee can drag is pushed far past each edge of the exam
// screen: the point he holds stays on the screen, so he can pull the panel
// back by it, also after closing and reopening the panel. (The formula
// panel's sheet buttons have no point to drag them by in the demo's skin;
// the skin tests drag a nested panel.)
TEST_F(PantallaExamen, DraggedPanelsKeepAGripOnTheExamScreen) {
    auto examen = Abre("A0001");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    examen->show();
    QWidget* pantalla = examen->PanelDe(Panel::Malla)->parentWidget();
    struct Arrastrable {
        const char* nombre;
        QWidget* marco;
        TSkinForm* superficie;
        const char* abre;  // the command that shows it
    };
    auto* formulario = dynamic_cast<TSkinFrameMultiple*>(examen->PanelDe(Panel::Formulario));
    auto* guia = dynamic_cast<TSkinFrameMultiple*>(examen->PanelDe(Panel::Guia));
    auto* ayuda = dynamic_cast<TSkinFrameMultiple*>(examen->PanelDe(Panel::AyudaInterfaz));
    auto* info = dynamic_cast<TSkinFrame*>(examen->PanelDe(Panel::InfoPersonal));
    auto* calculadora = examen->Calculadora();
    ASSERT_TRUE(formulario && guia && ayuda && info && calculadora);
    const Arrastrable paneles[] = {
        {"guide", guia, guia->SkinForm1, nullptr},
        {"answering help", ayuda, ayuda->SkinForm1, "MENU_HORIZONTAL_RESPONDER"},
        {"formula sheets", formulario, formulario->SkinForm1, "MENU_HORIZONTAL_FORMULARIO"},
        {"personal information", info, info->SkinForm1, "MENU_HORIZONTAL_NOMBRE"},
        {"calculator", calculadora, calculadora->SkinForm1, "MENU_HORIZONTAL_CALCULADORA"},
    };
    for (const auto& p : paneles) {
        SCOPED_TRACE(p.nombre);
        if (p.abre) examen->Despachador().DispatchCommand(p.abre);
        QApplication::processEvents();
        ASSERT_TRUE(p.marco->isVisible());
        const auto agarre = PuntoDeArrastre(p.marco, p.superficie);
        ASSERT_TRUE(agarre.has_value());
        QWidget* padre = p.marco->parentWidget();
        const QPoint inicio = p.marco->pos();
        for (const QPoint delta : {QPoint(3000, 0), QPoint(-6000, 0), QPoint(3000, 3000), QPoint(0, -6000)}) {
            Arrastra(p.superficie, *agarre, delta);
            const QPoint enPadre = p.marco->pos() + *agarre;
            EXPECT_TRUE(padre->rect().contains(enPadre)) << enPadre.x() << "," << enPadre.y();
            // Still on the exam screen, and not hidden behind its edge.
            EXPECT_TRUE(pantalla->rect().contains(padre->mapTo(pantalla, enPadre)));
        }
        // Closed and opened again it is where it was left, and comes back.
        if (p.abre) {
            examen->Despachador().DispatchCommand(p.abre);
            examen->Despachador().DispatchCommand(p.abre);
        }
        Arrastra(p.superficie, *agarre, inicio - p.marco->pos());
        EXPECT_EQ(p.marco->pos(), inicio);
        if (p.abre) examen->Despachador().DispatchCommand(p.abre);
        if (p.marco == guia) examen->Despachador().DispatchCommand("AYUDA_CERRAR");
    }
}

// The exam grid writes the numbers of unanswered items in white Arial bold
// 11 px, so they read on its dark cells.
TEST_F(PantallaExamen, GridNumbersAreWhiteArialBold11) {
    auto examen = Abre("A0001");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    TNMalla2* malla = examen->Malla();
    EXPECT_EQ(malla->Font().color, QColor(Qt::white));
    EXPECT_EQ(malla->Font().font.family(), "Arial");
    EXPECT_TRUE(malla->Font().font.bold());
    EXPECT_EQ(malla->Font().font.pixelSize(), 11);
    // Cell 6 (unanswered, at rest, on the blue cell picture): its number is
    // drawn in near-white pixels.
    const QImage& imagen = malla->Imagen();
    const QRect celda(0, 13, 20, 12);
    int blancos = 0;
    for (int y = celda.top(); y <= celda.bottom(); ++y)
        for (int x = celda.left(); x <= celda.right(); ++x)
            if (qGray(imagen.pixel(x, y)) > 230) ++blancos;
    EXPECT_GT(blancos, 10);
}

// An exam package that does not open gives a state file that does not open
// either: the examinee is told his file is damaged, and no empty exam starts.
TEST_F(PantallaExamen, APackageThatDoesNotOpenStartsNoEmptyExam) {
    TempDir copia;
    fs::copy(Programa(), copia.path(), fs::copy_options::recursive);
    testsupport::WriteFileBytes(copia / "Tesvar4.dat", "no es un paquete");
    auto examen = Abre("A0001", copia.path());
    EXPECT_FALSE(inicioCorrecto);
    bool danado = false;
    for (const auto& a : avisos.avisos) {
        EXPECT_NE(a.texto, "Sólo se permiten valores entre 1 y 1000");
        if (a.texto.find("está dañado") != std::string::npos) danado = a.tipo == TipoAviso::Error;
    }
    EXPECT_TRUE(danado) << ::testing::PrintToString(Textos());
}

// The score report is drawn on the installation's report background
// (SKINS/fondo_reporte.png), like the login dialog on its own.
TEST_F(PantallaExamen, TheScoreReportShowsItsBackgroundPicture) {
    auto examen = Abre("A0001");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    const QImage fondo(QString::fromStdString((Programa() / "SKINS" / "fondo_reporte.png").string()));
    ASSERT_FALSE(fondo.isNull());
    QImage vista;
    std::string tabla;
    dialogos.Responde([&](QDialog& d) {
        vista = d.grab().toImage();
        tabla = dynamic_cast<TFReporte&>(d).htmlReporte->toPlainText().toStdString();
        return 0;
    });
    examen->Despachador().DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
    examen->Despachador().DispatchCommand("FINALIZAR_ACEPTAR");
    EXPECT_TRUE(examen->Terminado());
    ASSERT_FALSE(vista.isNull());
    EXPECT_NE(tabla.find("Total"), std::string::npos) << tabla;
    // The header's logo and the card's edge come from the picture.
    for (const QPoint p : {QPoint(40, 52), QPoint(250, 60), QPoint(2, 225)})
        EXPECT_EQ(vista.pixelColor(p), fondo.pixelColor(p)) << p.x() << "," << p.y();
}

}  // namespace
