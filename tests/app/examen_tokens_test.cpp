// The token items of the demo (word choice, word choice with a reference
// text, phrase selection, phrase-to-gap matching) in the real exam window:
// the examinee of their programme answers one item of each type by mouse or
// by keyboard, moves on, comes back to find the answers restored, finishes
// and finds them scored in the report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <functional>

#include "Nmalla2.h"
#include "UMenuPalabras.h"
#include "UPaquetes.h"
#include "UReactivo16.h"
#include "UReactivo23.h"
#include "UReactivo26.h"
#include "UReactivo4.h"
#include "UReporte.h"
#include "UTextoTokens.h"
#include "UVisorFrase.h"
#include "examen_fixture.h"

namespace {

class ExamenTokens : public ExamenDemo {};

void ClicToken(TVistaTokens* v, int i) {
    QTest::mouseClick(v, Qt::LeftButton, {}, v->Ocurrencia(i).rect.center());
}

void Teclas(QWidget* w, std::initializer_list<Qt::Key> teclas) {
    for (Qt::Key k : teclas)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, k);
}

const CasoReactivo kCasos[] = {
    // Word choice by keyboard: the first verb opens its menu with Enter, the
    // arrow goes to "fuimos", Enter picks it.
    {1,
     [](TFormaReactivo& f) {
         TVistaTokens* v = dynamic_cast<TFReactivo4&>(f).Parrafo()->Vista();
         v->setFocus(Qt::TabFocusReason);
         Teclas(v, {Qt::Key_Return, Qt::Key_Down, Qt::Key_Return});
     },
     [](TFormaReactivo& f) {
         auto& r = dynamic_cast<TFReactivo4&>(f);
         EXPECT_EQ(r.Modelo().Tokens()[0].mostrada, "fuimos");
         EXPECT_TRUE(r.Parrafo()->Vista()->TextoPlano().contains("mi hermana y yo fuimos al mercado"));
     }},
    // Word choice with a reference text by mouse: "evapora" from the first menu.
    {3,
     [](TFormaReactivo& f) {
         auto& r = dynamic_cast<TFReactivo23&>(f);
         ClicToken(r.Parrafo()->Vista(), 0);
         ASSERT_TRUE(r.Menu()->Abierto());
         QTest::mouseClick(r.Menu()->Linea(2), Qt::LeftButton, {}, QPoint(5, 5));
     },
     [](TFormaReactivo& f) {
         EXPECT_EQ(dynamic_cast<TFReactivo23&>(f).Modelo().Tokens()[0].mostrada, "evapora");
     }},
    // Phrase selection by keyboard: the two opinions, Tab and Space.
    {5,
     [](TFormaReactivo& f) {
         TVistaTokens* v = dynamic_cast<TFReactivo16&>(f).Parrafo()->Vista();
         v->setFocus(Qt::TabFocusReason);
         Teclas(v, {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space});
     },
     [](TFormaReactivo& f) {
         EXPECT_EQ(dynamic_cast<TFReactivo16&>(f).Modelo().Seleccion(), (std::vector<std::string>{"2", "5"}));
     }},
    // Phrase selection by keyboard: two of the three reasons, Tab and Space.
    {6,
     [](TFormaReactivo& f) {
         TVistaTokens* v = dynamic_cast<TFReactivo16&>(f).Parrafo()->Vista();
         v->setFocus(Qt::TabFocusReason);
         Teclas(v, {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space});
     },
     [](TFormaReactivo& f) {
         EXPECT_EQ(dynamic_cast<TFReactivo16&>(f).Modelo().Seleccion(), (std::vector<std::string>{"2", "3"}));
     }},
    // Phrase-to-gap matching: "por eso" dragged to the first gap with the
    // mouse, "pero" carried to the second by keyboard.
    {7,
     [](TFormaReactivo& f) {
         auto& r = dynamic_cast<TFReactivo26&>(f);
         TVistaTokens* v = r.Texto()->Vista();
         TVisorFrase* visor = r.Visor(0);
         QTest::mousePress(visor, Qt::LeftButton, {}, visor->rect().center());
         const QPoint fin = visor->mapFromGlobal(v->mapToGlobal(v->Ocurrencia(0).Centro()));
         QTest::mouseMove(visor, fin);
         QTest::mouseRelease(visor, Qt::LeftButton, {}, fin);
         r.Visor(1)->setFocus(Qt::TabFocusReason);
         Teclas(r.Visor(1), {Qt::Key_Return, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Backtab,
                             Qt::Key_Backtab, Qt::Key_Return});
     },
     [](TFormaReactivo& f) {
         auto& r = dynamic_cast<TFReactivo26&>(f);
         std::vector<std::string> respuestas;
         for (const auto& t : r.Modelo().Tokens()) respuestas.push_back(t.respuesta);
         EXPECT_EQ(respuestas, (std::vector<std::string>{"1", "2", "-1", "-1"}));
         EXPECT_TRUE(r.Texto()->Vista()->TextoPlano().contains("Llovió toda la tarde; por eso el partido"));
     }},
};

}  // namespace

TEST_F(ExamenTokens, EachTokenItemIsAnsweredRestoredAndScored) {
    auto examen = AbreSinGuia("A0004", 8);
    ASSERT_TRUE(examen);
    ASSERT_TRUE(Activa(*examen));

    ASSERT_NO_FATAL_FAILURE(ContestaYVuelve(*examen, kCasos, 8));

    const std::string reporte = FinalizaConReporte(*examen);
    ASSERT_TRUE(examen->Terminado());
    // One verb of three (3 points), one word of three (1.5 points), both
    // opinions (2 points), two reasons of three (3 points), two gaps of
    // four (4 points); item 8, seen and left alone, earns nothing, and the
    // items never opened have no score.
    EXPECT_EQ(examen->Paquetes().Puntajes(),
              (std::vector<std::string>{"1", "", "0.5", "", "2", "2", "2", "0"}));
    EXPECT_NE(reporte.find("Vocabulario en contexto"), std::string::npos) << reporte;
    EXPECT_NE(reporte.find("Lectura de frases"), std::string::npos) << reporte;
    EXPECT_LT(reporte.find("Vocabulario en contexto"), reporte.find("1.50")) << "items 1 to 4: " << reporte;
    EXPECT_LT(reporte.find("Lectura de frases"), reporte.find("6.00")) << "items 5 to 8: " << reporte;
    EXPECT_NE(reporte.find("7.50"), std::string::npos) << reporte;
}
