// The finish confirmation in the real window: always there to end the exam
// and close the window, whatever its skin; and never covered by the save
// failure's banner, in a window or over the whole screen.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <regex>

#include "IndicadorGuardado.h"
#include "PanelFinalizar.h"
#include "PanelPendientes.h"
#include "SkinForm.h"
#include "SkinFrame.h"
#include "examen_fixture.h"

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

class Finalizar : public ExamenDemo {
protected:
    // A copy of the demo installation whose finish skin `dana` changes.
    fs::path ProgramaCon(const std::function<void(const fs::path& skins)>& dana) {
        programa_ = std::make_unique<TempDir>();
        fs::copy(Programa(), programa_->path(), fs::copy_options::recursive);
        if (dana) dana(programa_->path() / "SKINS");
        return programa_->path();
    }
    static std::string Piel(const fs::path& skins) {
        return testsupport::ReadFileBytes(skins / "skin_finalizar_ventana.ini");
    }
    static void CambiaPiel(const fs::path& skins, const std::string& de, const std::string& a) {
        const std::string texto = std::regex_replace(Piel(skins), std::regex(de), a);
        testsupport::WriteFileBytes(skins / "skin_finalizar_ventana.ini", texto);
    }
    std::unique_ptr<TempDir> programa_;
};

// A skin that cannot draw the finish panel gives a plain one with the same
// buttons: the exam can be finished, the panel cancelled by click and by Esc,
// and the window closed. The rest of the screen is built as always.
TEST_F(Finalizar, ASkinThatCannotDrawTheFinishPanelGivesWayToAPlainOne) {
    const struct {
        const char* caso;
        std::function<void(const fs::path&)> dana;
        bool plano;
    } casos[] = {
        {"the demo's skin", nullptr, false},
        {"the skin file missing", [](const fs::path& s) { fs::remove(s / "skin_finalizar_ventana.ini"); },
         true},
        {"garbage bytes",
         [](const fs::path& s) {
             std::string basura(700, '\0');
             for (std::size_t i = 0; i < basura.size(); ++i)
                 basura[i] = static_cast<char>((i * 97 + 13) % 251);
             testsupport::WriteFileBytes(s / "skin_finalizar_ventana.ini", basura);
         },
         true},
        {"an empty file",
         [](const fs::path& s) { testsupport::WriteFileBytes(s / "skin_finalizar_ventana.ini", ""); }, true},
        {"without the finish area",
         [](const fs::path& s) {
             CambiaPiel(s, "Count=2", "Count=1");
             CambiaPiel(s, "2=FINALIZAR_ACEPTAR[^\\n]*\\n", "");
         },
         true},
        {"the finish area outside the panel",
         [](const fs::path& s) {
             CambiaPiel(s, "2=FINALIZAR_ACEPTAR,168,98", "2=FINALIZAR_ACEPTAR,900,900");
         },
         true},
        {"its mask picture missing",
         [](const fs::path& s) { fs::remove(s / "finalizar_ventana_mascara.bmp"); }, true},
        {"its picture missing (a skin error)",
         [](const fs::path& s) { fs::remove(s / "finalizar_ventana_arriba.bmp"); }, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const fs::path programa = ProgramaCon(c.dana);
        fs::remove_all(datos / "TESVAR");
        avisos.avisos.clear();
        auto examen = Abre("A0001", programa);
        ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
        ASSERT_TRUE(Activa(*examen));
        auto* plano = dynamic_cast<TPanelFinalizar*>(examen->PanelDe(Panel::Finalizar));
        ASSERT_EQ(plano != nullptr, c.plano);
        EXPECT_EQ(avisos.avisos.size(), c.plano ? 1u : 0u) << ::testing::PrintToString(Textos());
        // The screen is built on after the finish panel.
        for (Panel p : {Panel::InfoPersonal, Panel::Formulario, Panel::Calculadora, Panel::Reloj})
            EXPECT_NE(examen->PanelDe(p), nullptr);
        examen->Despachador().DispatchCommand("AYUDA_CERRAR");
        Celda(*examen, 1);
        QWidget* panel = examen->PanelDe(Panel::Finalizar);
        ASSERT_NE(panel, nullptr);
        if (!plano) continue;
        EXPECT_EQ(panel->accessibleName(), "Finalizar el examen");
        EXPECT_EQ(plano->Cancelar()->text(), "Regresar");
        EXPECT_EQ(plano->Aceptar()->text(), "Finalizar");

        // Cancelled by its button, and by Esc where the keyboard is in it.
        examen->Despachador().DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
        ASSERT_TRUE(panel->isVisible());
        QTest::mouseClick(plano->Cancelar(), Qt::LeftButton);
        EXPECT_FALSE(panel->isVisible());
        examen->MenuHorizontal()->SkinForm1->setFocus(Qt::TabFocusReason);
        examen->Despachador().DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
        ASSERT_TRUE(panel->isVisible());
        EXPECT_TRUE(plano->Cancelar()->hasFocus())
            << "opened from the menu by keyboard, the keyboard goes in";
        QTest::keyClick(plano->Cancelar(), Qt::Key_Escape);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(examen->Terminado());

        // Closing the window asks through the panel, and "Finalizar" ends
        // the exam with its report.
        EXPECT_FALSE(examen->close());
        ASSERT_TRUE(panel->isVisible());
        int reportes = 0;
        dialogos.Responde([&reportes](QDialog&) {
            ++reportes;
            return 0;
        });
        QTest::mouseClick(plano->Aceptar(), Qt::LeftButton);
        EXPECT_TRUE(examen->Terminado());
        EXPECT_EQ(reportes, 1);
        EXPECT_FALSE(examen->isVisible());
    }
}

// The save failure's banner is never over the finish confirmation, the
// pending items beside it, or their buttons: not when it appears with the
// panel open, not when the panel opens over it, in a window or over the
// whole screen, with the skinned panel or the plain one; and a panel moved
// to where the banner stands sends it above the panel.
TEST_F(Finalizar, TheSaveFailureBannerLeavesTheFinishPanelClear) {
    for (const bool completa : {false, true})
        for (const bool plano : {false, true})
            for (const bool fallaPrimero : {false, true}) {
                SCOPED_TRACE(std::string(completa ? "full screen" : "window") +
                             (plano ? ", plain panel" : ", skinned") +
                             (fallaPrimero ? ", failure first" : ", panel first"));
                const fs::path programa = ProgramaCon(
                    plano ? [](const fs::path& s) { fs::remove(s / "skin_finalizar_ventana.ini"); }
                          : std::function<void(const fs::path&)>());
                fs::remove_all(datos / "TESVAR");
                pantallaCompleta = completa;
                auto examen = Abre("A0001", programa);
                ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
                examen->show();
                examen->Despachador().DispatchCommand("AYUDA_CERRAR");
                Celda(*examen, 1);
                TIndicadorGuardado* aviso = examen->IndicadorGuardado();
                if (fallaPrimero) aviso->Muestra(EstadoGuardado::Fallo);
                examen->Despachador().DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
                if (!fallaPrimero) aviso->Muestra(EstadoGuardado::Fallo);
                QApplication::processEvents();

                QWidget* panel = examen->PanelDe(Panel::Finalizar);
                ASSERT_TRUE(panel && panel->isVisible());
                ASSERT_TRUE(aviso->isVisible());
                ASSERT_EQ(aviso->parentWidget(), panel->parentWidget());
                EXPECT_FALSE(aviso->geometry().intersects(panel->geometry()));
                ASSERT_NE(examen->PanelPendientes(), nullptr);
                EXPECT_FALSE(aviso->geometry().intersects(examen->PanelPendientes()->geometry()));
                // What a click at each button's centre reaches is the button.
                std::vector<QPoint> botones;
                if (auto* p = dynamic_cast<TPanelFinalizar*>(panel)) {
                    botones = {p->Cancelar()->geometry().center(), p->Aceptar()->geometry().center()};
                } else {
                    for (const auto& a : static_cast<TSkinFrame*>(panel)->SkinForm1->HotAreas())
                        botones.push_back(QRect(a.x, a.y, a.width, a.height).center());
                }
                ASSERT_EQ(botones.size(), 2u);
                for (const QPoint& b : botones) {
                    QWidget* tocado = panel->parentWidget()->childAt(panel->mapToParent(b));
                    EXPECT_TRUE(tocado == panel || panel->isAncestorOf(tocado)) << b.x() << "," << b.y();
                }

                // The panel brought to where the banner stands: the banner goes above it.
                panel->move(aviso->x(), aviso->y() + 10);
                QApplication::processEvents();
                EXPECT_FALSE(aviso->geometry().intersects(panel->geometry()));
                EXPECT_GE(aviso->y(), 0);
            }
}

}  // namespace
