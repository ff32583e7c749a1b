// The formula items of the demo (equation solutions, function graphs,
// typed equations) in the real exam window: the examinee of their
// programme answers them by mouse and by keyboard, moves on, comes back to
// find the answers restored, finishes and finds them scored in the report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <functional>

#include "Nmalla2.h"
#include "UCajaFormula.h"
#include "UEditNumerico.h"
#include "UPaquetes.h"
#include "UReactivo21.h"
#include "UReactivo22.h"
#include "UReactivo8.h"
#include "UReporte.h"
#include "examen_fixture.h"

namespace {

using reactivos::TBotonOperador;

class ExamenFormulas : public ExamenDemo {};

// Keys go where the examinee's would: to the widget that has the focus.
void Escribe(const QString& texto) {
    for (QChar c : texto) QTest::keyClicks(QApplication::focusWidget(), QString(c));
}
void Tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

template <typename F>
F& Como(TFormaReactivo& f) {
    auto* r = dynamic_cast<F*>(&f);
    if (!r) throw std::runtime_error("the item has another form");
    return *r;
}

const CasoReactivo kCasos[] = {
    // Equation solutions, x² - 5x + 6 = 0, by keyboard: a click in the
    // first box, the roots in the other order, Tab between them and out.
    {1,
     [](TFormaReactivo& f) {
         auto& r = Como<TFReactivo8>(f);
         QTest::mouseClick(r.Caja(1), Qt::LeftButton);
         ASSERT_TRUE(r.Caja(1)->hasFocus());
         Escribe("3");
         Tecla(Qt::Key_Tab);
         ASSERT_TRUE(r.Caja(2)->hasFocus());
         Escribe("2");
         Tecla(Qt::Key_Tab);
     },
     [](TFormaReactivo& f) {
         auto& r = Como<TFReactivo8>(f);
         // Shown with two decimals once the box is left.
         EXPECT_EQ(r.Modelo().Mostrado(1), "3.00");
         EXPECT_EQ(r.Modelo().Mostrado(2), "2.00");
         EXPECT_EQ(r.Caja(1)->text(), "3.00");
         EXPECT_EQ(r.Caja(2)->text(), "2.00");
     }},
    // Function graph, graph-choice mode: the parabola picked with the
    // mouse, the point (2, 0) typed with Tab between the coordinates.
    {3,
     [](TFormaReactivo& f) {
         auto& r = Como<TFReactivo21>(f);
         QListWidget* l = r.Lista();
         QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(1)).center());
         QTest::mouseClick(r.CajaX(), Qt::LeftButton);
         ASSERT_TRUE(r.CajaX()->hasFocus());
         Escribe("2");
         Tecla(Qt::Key_Tab);
         ASSERT_TRUE(r.CajaY()->hasFocus());
         Escribe("0");
     },
     [](TFormaReactivo& f) {
         auto& r = Como<TFReactivo21>(f);
         EXPECT_EQ(r.Modelo().Seleccion(), 1);
         EXPECT_EQ(r.Lista()->currentRow(), 1);
         EXPECT_EQ(r.CajaX()->text(), "2");
         EXPECT_EQ(r.CajaY()->text(), "0");
     }},
    // Function graph, function mode: 2x + 1 typed with an implicit
    // product; the space key is refused and the preview follows each key.
    {4,
     [](TFormaReactivo& f) {
         auto& r = Como<TFReactivo21>(f);
         QTest::mouseClick(r.Caja(), Qt::LeftButton);
         ASSERT_TRUE(r.Caja()->hasFocus());
         Escribe("2x +");
         EXPECT_FALSE(r.Vista()->Compuesta()) << "an unfinished formula leaves the preview blank";
         Escribe("1");
         EXPECT_TRUE(r.Vista()->Compuesta());
         EXPECT_TRUE(r.Vista()->accessibleName().contains("2 por x")) << r.Vista()->accessibleName().toStdString();
     },
     [](TFormaReactivo& f) {
         auto& r = Como<TFReactivo21>(f);
         EXPECT_EQ(r.Caja()->text(), "2x+1");
         EXPECT_EQ(r.Modelo().Formula(), "2x+1");
     }},
    // Equation of a line, by keyboard alone.
    {5,
     [](TFormaReactivo& f) {
         auto& r = Como<TFReactivo22>(f);
         r.Caja()->setFocus(Qt::TabFocusReason);
         Escribe("y=2x+3");
         EXPECT_TRUE(r.Vista()->Compuesta());
     },
     [](TFormaReactivo& f) {
         auto& r = Como<TFReactivo22>(f);
         EXPECT_EQ(r.Caja()->text(), "y=2x+3");
         EXPECT_TRUE(r.Vista()->Compuesta()) << "the restored formula is shown typeset";
     }},
    // Equivalent expression: 3x typed, the plus sign from its button by
    // mouse, then 6.
    {6,
     [](TFormaReactivo& f) {
         auto& r = Como<TFReactivo22>(f);
         QTest::mouseClick(r.Caja(), Qt::LeftButton);
         Escribe("3x");
         QToolButton* mas = r.Boton(TBotonOperador::Mas);
         ASSERT_TRUE(mas && mas->isVisible());
         QTest::mouseClick(mas, Qt::LeftButton);
         ASSERT_TRUE(r.Caja()->hasFocus());
         Escribe("6");
         EXPECT_EQ(r.Caja()->text(), "3x+6");
         EXPECT_TRUE(r.Vista()->Compuesta());
     },
     [](TFormaReactivo& f) {
         auto& r = Como<TFReactivo22>(f);
         EXPECT_EQ(r.Caja()->text(), "3x+6");
         EXPECT_TRUE(r.Referencia()->isVisible()) << "the expression to develop stays on view";
     }},
};

}  // namespace

TEST_F(ExamenFormulas, EachFormulaItemIsAnsweredRestoredAndScored) {
    auto examen = AbreSinGuia("A0008", 6);
    ASSERT_TRUE(examen);
    ASSERT_TRUE(Activa(*examen));

    ASSERT_NO_FATAL_FAILURE(ContestaYVuelve(*examen, kCasos, 2));

    const std::string reporte = FinalizaConReporte(*examen);
    ASSERT_TRUE(examen->Terminado());
    // Both roots (2 points), the graph and the point (2 points), the
    // function (2 points), the line and the expression (1 point each);
    // item 2, seen and left alone, earns nothing.
    EXPECT_EQ(examen->Paquetes().Puntajes(), (std::vector<std::string>{"2", "0", "2", "2", "1", "1"}));
    EXPECT_NE(reporte.find("Ecuaciones"), std::string::npos) << reporte;
    EXPECT_NE(reporte.find("Funciones y fórmulas"), std::string::npos) << reporte;
    EXPECT_LT(reporte.find("Ecuaciones"), reporte.find("2.00")) << "items 1 and 2: " << reporte;
    EXPECT_LT(reporte.find("Funciones y fórmulas"), reporte.find("6.00")) << "items 3 to 6: " << reporte;
    EXPECT_NE(reporte.find("8.00"), std::string::npos) << reporte;
}
