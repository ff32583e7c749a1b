// The exam screen on monitors of several sizes, in the real exam window on
// the demo installation: full screen scales it uniformly and centres it on
// black, and the examinee's clicks still hit what he sees there; the window
// drops its side bands on a screen too narrow for them.
#include <gtest/gtest.h>

#include <QGraphicsView>
#include <QLineEdit>
#include <QTest>
#include <optional>

#include "CalculadoraSkinFrame.h"
#include "EncuadreExamen.h"
#include "MultipleSkinFrame.h"
#include "Nmalla2.h"
#include "SkinFrame.h"
#include "UBotonImagen.h"
#include "UReactivo1.h"
#include "examen_fixture.h"

namespace {

class EncuadreExamenDemo : public ExamenDemo {
protected:
    // Each case sits a new exam: the working folder of the last one goes.
    void TempDirLimpio() {
        for (const auto& e : std::filesystem::directory_iterator(datos.path())) std::filesystem::remove_all(e.path());
    }
    // A new exam of A0001 on a screen of this size, with this screen choice.
    std::unique_ptr<TFExamen> AbreEnPantalla(QSize tamano, std::optional<bool> completa) {
        pantallaCompleta = completa;
        pantalla = QRect(QPoint(0, 0), tamano);
        TempDirLimpio();
        return Abre("A0001");
    }
    static QWidget* Superficie(TFExamen& e) { return e.PanelDe(Panel::Malla)->parentWidget(); }

    // The centre of the hot area `nombre` of a skinned panel, on the surface.
    static QPointF CentroArea(TFExamen& e, TSkinForm* forma, const std::string& nombre) {
        for (const auto& a : forma->HotAreas())
            if (a.name == nombre) return forma->mapTo(Superficie(e), QPoint(a.x + a.width / 2, a.y + a.height / 2));
        ADD_FAILURE() << "no hot area " << nombre;
        return {};
    }
    static QPointF CentroCelda(TFExamen& e, int n) {
        return e.Malla()->mapTo(Superficie(e), QPoint(((n - 1) % 5) * 21 + 10, ((n - 1) / 5) * 13 + 6));
    }
    static QPointF CentroWidget(TFExamen& e, QWidget* w) { return w->mapTo(Superficie(e), w->rect().center()); }

    // A click where the examinee sees the surface's point `p` on the screen.
    static void Clic(TFExamen& e, QPointF p) {
        QTest::mouseClick(e.Encuadre()->Vista()->viewport(), Qt::LeftButton, {}, e.Encuadre()->AVentana(p));
    }
};

// At each screen size the surface is as large as the screen holds, centred;
// the guide's close button, a grid cell, an item's option, the calculator's
// keys and the menu's "Finalizar" are hit through the scaling.
TEST_F(EncuadreExamenDemo, FullScreenScalesTheSurfaceAndClicksHitWhatIsSeen) {
    const struct {
        QSize pantalla;
        double escala;
        QPointF origen;
    } casos[] = {
        {{800, 600}, 1.0, {0, 0}},
        {{1024, 768}, 1.28, {0, 0}},
        {{1920, 1080}, 1.8, {240, 0}},  // wide: black bands left and right
        {{1280, 1024}, 1.6, {0, 32}},   // tall: black bands above and below
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.pantalla.width()) + "x" + std::to_string(c.pantalla.height()));
        auto examen = AbreEnPantalla(c.pantalla, true);
        ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
        const TEncuadreExamen* encuadre = examen->Encuadre();
        ASSERT_TRUE(encuadre && encuadre->Vista());
        EXPECT_EQ(encuadre->Modo(), ModoPantalla::Completa);
        EXPECT_EQ(examen->size(), c.pantalla);
        EXPECT_NEAR(encuadre->Escala(), c.escala, 1e-9);
        EXPECT_NEAR(encuadre->Origen().x(), c.origen.x(), 0.5);
        EXPECT_NEAR(encuadre->Origen().y(), c.origen.y(), 0.5);
        // The surface's far corner is on the screen's edge.
        const QPoint fin = encuadre->AVentana(QPointF(800, 600));
        EXPECT_NEAR(fin.x(), c.pantalla.width() - c.origen.x(), 1);
        EXPECT_NEAR(fin.y(), c.pantalla.height() - c.origen.y(), 1);

        auto* guia = dynamic_cast<TSkinFrameMultiple*>(examen->PanelDe(Panel::Guia));
        ASSERT_TRUE(guia);
        Clic(*examen, CentroArea(*examen, guia->SkinForm1, "AYUDA_CERRAR"));
        EXPECT_FALSE(guia->isVisibleTo(Superficie(*examen)));

        Clic(*examen, CentroCelda(*examen, 4));
        ASSERT_EQ(examen->ReactivoMostrado(), 4);
        auto* forma = dynamic_cast<TFReactivo1*>(examen->FormaActual());
        ASSERT_TRUE(forma);
        TBotonImagen* opcion = nullptr;
        for (auto* b : forma->findChildren<TBotonImagen*>())
            if (!opcion && b->isVisibleTo(forma)) opcion = b;
        ASSERT_TRUE(opcion);
        Clic(*examen, CentroWidget(*examen, opcion));
        int elegidas = 0;
        for (int k = 1; k <= 5; ++k) elegidas += forma->Modelo().Seleccionada(k);
        EXPECT_EQ(elegidas, 1);

        auto* menu = examen->MenuHorizontal()->SkinForm1;
        Clic(*examen, CentroArea(*examen, menu, "MENU_HORIZONTAL_CALCULADORA"));
        auto* calculadora = examen->Calculadora();
        ASSERT_TRUE(calculadora->isVisibleTo(Superficie(*examen)));
        Clic(*examen, CentroArea(*examen, calculadora->SkinForm1, "CALCULADORA_7"));
        Clic(*examen, CentroArea(*examen, calculadora->SkinForm1, "CALCULADORA_2"));
        EXPECT_EQ(calculadora->eDisplay->text().toStdString().substr(0, 2), "72");

        Clic(*examen, CentroArea(*examen, menu, "MENU_HORIZONTAL_FINALIZAR"));
        EXPECT_TRUE(examen->PanelDe(Panel::Finalizar)->isVisibleTo(Superficie(*examen)));
    }
}

// A panel dragged on the scaled screen follows the pointer: 180 screen
// pixels at a scale of 1.8 move it 100 pixels of the surface.
TEST_F(EncuadreExamenDemo, APanelDraggedInFullScreenFollowsThePointer) {
    pantallaCompleta = true;
    pantalla = QRect(0, 0, 1920, 1080);
    auto examen = Abre("A0001");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    auto* guia = dynamic_cast<TSkinFrameMultiple*>(examen->PanelDe(Panel::Guia));
    ASSERT_TRUE(guia);
    // A point of the guide's own skin, on no hot area and under no child.
    std::optional<QPoint> agarre;
    for (int y = 4; y < guia->height() && !agarre; y += 4)
        for (int x = 4; x < guia->width() && !agarre; x += 4) {
            bool enArea = false;
            for (const auto& a : guia->SkinForm1->HotAreas()) enArea = enArea || a.Contains(x, y);
            if (!enArea && guia->childAt(x, y) == guia->SkinForm1 &&
                (guia->mask().isEmpty() || guia->mask().contains(QPoint(x, y))))
                agarre = QPoint(x, y);
        }
    ASSERT_TRUE(agarre);
    const QPoint inicio = guia->pos();
    QWidget* vista = examen->Encuadre()->Vista()->viewport();
    const QPoint desde = examen->Encuadre()->AVentana(guia->mapTo(Superficie(*examen), *agarre));
    QTest::mousePress(vista, Qt::LeftButton, {}, desde);
    QTest::mouseMove(vista, desde + QPoint(90, 45));
    QTest::mouseMove(vista, desde + QPoint(180, 90));
    QTest::mouseRelease(vista, Qt::LeftButton, {}, desde + QPoint(180, 90));
    EXPECT_EQ(guia->pos() - inicio, QPoint(100, 50));
}

// The window keeps its side bands where they fit; on a narrower screen it is
// the surface alone, so the menu's "Finalizar" and the guide's close button
// are on the screen. The command line wins over the settings file.
TEST_F(EncuadreExamenDemo, TheWindowDropsItsBandsOnANarrowScreen) {
    const struct {
        QSize pantalla;
        int ancho, x;  // the window's width, the surface's place in it
    } casos[] = {{{800, 600}, 800, 0}, {{899, 700}, 800, 0}, {{900, 600}, 900, 50}, {{1920, 1080}, 900, 50}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.pantalla.width()) + "x" + std::to_string(c.pantalla.height()));
        auto examen = AbreEnPantalla(c.pantalla, false);
        ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
        examen->show();
        EXPECT_EQ(examen->Encuadre()->Vista(), nullptr);
        EXPECT_EQ(examen->size(), QSize(c.ancho, 600));
        EXPECT_EQ(Superficie(*examen)->geometry(), QRect(c.x, 0, 800, 600));
        auto* guia = dynamic_cast<TSkinFrameMultiple*>(examen->PanelDe(Panel::Guia));
        ASSERT_TRUE(guia);
        for (const auto& [forma, area] : {std::pair{guia->SkinForm1, "AYUDA_CERRAR"},
                                          {examen->MenuHorizontal()->SkinForm1, "MENU_HORIZONTAL_FINALIZAR"}}) {
            for (const auto& a : forma->HotAreas()) {
                if (a.name != area) continue;
                const QRect enVentana(forma->mapTo(examen.get(), QPoint(a.x, a.y)), QSize(a.width, a.height));
                EXPECT_TRUE(QRect(QPoint(0, 0), c.pantalla).contains(enVentana)) << area;
                EXPECT_TRUE(examen->rect().contains(enVentana)) << area;
            }
        }
        examen->hide();
    }
}

// Left to the program (no option, no setting), a screen whose free area is
// too short for the window and a title bar gets the exam over all of it;
// a taller one keeps the window. An explicit choice still wins.
TEST_F(EncuadreExamenDemo, AScreenTooShortForTheWindowGetsFullScreen) {
    const struct {
        QSize pantalla;
        std::optional<bool> opcion;
        bool completa;
    } casos[] = {{{800, 600}, std::nullopt, true},  {{1024, 600}, std::nullopt, true},
                 {{1024, 768}, std::nullopt, false}, {{1280, 1024}, std::nullopt, false},
                 {{800, 600}, false, false},         {{1280, 1024}, true, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.pantalla.width()) + "x" + std::to_string(c.pantalla.height()) + " option " +
                     (c.opcion ? (*c.opcion ? "full" : "windowed") : "none"));
        completaSiNoCabe = true;
        auto examen = AbreEnPantalla(c.pantalla, c.opcion);
        ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
        examen->show();
        EXPECT_EQ(examen->Encuadre()->Vista() != nullptr, c.completa);
        if (c.completa) {
            EXPECT_EQ(examen->size(), c.pantalla);
        }
        examen->hide();
    }
}

TEST(OpcionesPantalla, TheLastScreenOptionOfTheCommandLineWins) {
    EXPECT_EQ(OpcionPantallaCompleta({"tesvar"}), std::nullopt);
    EXPECT_EQ(OpcionPantallaCompleta({"tesvar", "--full-screen"}), true);
    EXPECT_EQ(OpcionPantallaCompleta({"tesvar", "--windowed"}), false);
    EXPECT_EQ(OpcionPantallaCompleta({"tesvar", "--full-screen", "--program-folder", "x", "--windowed"}), false);
    EXPECT_EQ(OpcionPantallaCompleta({"tesvar", "--windowed", "--full-screen"}), true);
}

}  // namespace
