/*
 * Tests the TFReactivo14 ordering form. Values start inside box 0, the start area, and go to
 * target boxes 1..5 by mouse drags (Arrastra) or by keys (Tecla). Results are read through
 * Modelo(): ValorEn(box) gives the value index in a box, and -1 is the value it must not hold once
 * a box is filled. CajaDe(value) gives a value's box, with 0 meaning the start area. Saved answers
 * reload into a second form with the same value positions.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UHtmlLabel.h"
#include "UReactivo14.h"
#include "cajas_helpers.h"
#include "forms_helpers.h"

using cajastest::Arrastra;
using cajastest::Tecla;
using formtest::Fixture;

namespace {

std::unique_ptr<TFReactivo14> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo14>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    return f;
}

// Centre of target box k, the point where a drag releases.
QPoint Centro(TFReactivo14& f, int k) { return f.Caja(k)->geometry().center(); }

// Values: 0 "3", 1 "1/2", 2 "10", 3 "-2", 4 "0.75"; boxes 1..5.
void OrdenaConRaton(TFReactivo14& f) {
    // orden[k-1] is the value put in box k: -2, 1/2, 0.75, 3, 10, which is ascending.
    const int orden[] = {3, 1, 4, 0, 2};
    for (int k = 1; k <= 5; ++k) Arrastra(f.CajaValor(orden[k - 1]), Centro(f, k));
}

}  // namespace

TEST(FReactivo14, ShowsValuesInTheStartAreaAndARowOfNamedTargets) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo14.xml"));
    EXPECT_TRUE(f->PanelTexto()->TextoPlano().startsWith("Ordena los n"));
    ASSERT_TRUE(f->Caja(5));
    // Box 1 is 100 wide at x 25 and box 2 starts at x 137, which leaves a 12-pixel gap between
    // targets.
    EXPECT_EQ(f->Caja(1)->geometry(), QRect(25, 150, 100, 70));
    EXPECT_EQ(f->Caja(2)->geometry().x(), 137);
    EXPECT_EQ(cajastest::NombreAccesible(f->Caja(3)), QString::fromUtf8("Posición 3"));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(f->CajaValor(i));
        EXPECT_TRUE(f->Caja(0)->geometry().contains(f->CajaValor(i)->geometry())) << i;
    }
    EXPECT_EQ(f->CajaValor(1)->Leyenda(), "1/2");
    EXPECT_EQ(cajastest::NombreAccesible(f->CajaValor(3)), "-2");
}

TEST(FReactivo14, SortedByMouseEarnsThePointsAndComesBack) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo14.xml"));
    OrdenaConRaton(*f);
    for (int k = 1; k <= 5; ++k) EXPECT_NE(f->Modelo().ValorEn(k), -1) << k;
    // GradeItem returns its result as text; the full ascending order earns a CALIFICACION of 2.
    const std::string s = f->GradeItem();
    EXPECT_NE(s.find("<CALIFICACION>2</CALIFICACION>"), std::string::npos) << s;
    // A value from the start area onto a filled box goes back; between
    // targets the two values swap.
    std::string guardado;
    f->SaveAnswers(guardado);
    auto otra = Abre(medios, guardado);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(otra->CajaValor(i)->geometry(), f->CajaValor(i)->geometry()) << i;
    // A reloaded form scores 0 until GradeItem runs on it.
    EXPECT_DOUBLE_EQ(otra->Score(), 0);
    otra->GradeItem();
    EXPECT_DOUBLE_EQ(otra->Score(), 2);
    // Between targets the values swap: -2 (index 3) moves from box 1 to box 2, and 1/2 (index 1),
    // which was in box 2, goes to box 1.
    Arrastra(otra->CajaValor(3), Centro(*otra, 2));
    EXPECT_EQ(otra->Modelo().ValorEn(2), 3);
    EXPECT_EQ(otra->Modelo().ValorEn(1), 1);
}

TEST(FReactivo14, KeyboardMovesValuesIntoBoxesAndBack) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo14.xml"));
    TCaja* menos2 = f->CajaValor(3);
    // Space lifts the value; Return on a target box then drops the lifted value into that box.
    Tecla(menos2, Qt::Key_Space);
    EXPECT_TRUE(menos2->Levantada());
    Tecla(f->Caja(1), Qt::Key_Return);
    EXPECT_EQ(f->Modelo().ValorEn(1), 3);
    EXPECT_TRUE(f->Caja(1)->geometry().contains(menos2->geometry()));
    TCaja* medio = f->CajaValor(1);
    Tecla(medio, Qt::Key_Enter);
    Tecla(menos2, Qt::Key_Enter);  // onto the value standing in box 1
    EXPECT_EQ(f->Modelo().CajaDe(1), 0) << "from the start area onto a filled box it goes back";
    Tecla(medio, Qt::Key_Escape);
    // Escape on the lifted value lets it go without moving it, so nothing stays lifted.
    EXPECT_EQ(f->Arrastre().Levantado(), -1);
    // Delete sends a placed value back into the start area, inside box 0's geometry.
    Tecla(menos2, Qt::Key_Delete);
    EXPECT_EQ(f->Modelo().CajaDe(3), 0);
    EXPECT_TRUE(f->Caja(0)->geometry().contains(menos2->geometry()));
}
