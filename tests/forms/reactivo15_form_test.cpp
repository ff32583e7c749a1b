/*
 * Tests the TFReactivo15 form, which shows a TVisorVectorial figure with named dimension lines and
 * labels above a numeric answer box. The first test compares the lines, arrows, colours, labels
 * and accessible text with the fixture, then renders the figure and samples one pixel. The second
 * test types into the TEditNumerico box and checks character filtering, formatting when focus is
 * lost, scoring and the reload of saved answers.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "UEditNumerico.h"
#include "UHtmlLabel.h"
#include "UReactivo15.h"
#include "UVisorVectorial.h"
#include "forms_helpers.h"

using formtest::Cambia;
using formtest::Fixture;

namespace {

std::unique_ptr<TFReactivo15> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo15>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
}

}  // namespace

TEST(FReactivo15, FigureCarriesNamedLinesAndDimensionLabels) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo15.xml"));
    TVisorVectorial* v = f->Visor();
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->Imagen().isNull());
    // Only three lines are built; LH2 and label H2 do not appear, so looking them up returns null.
    ASSERT_EQ(v->Lineas().size(), 3u);
    const auto* lh1 = v->Linea("LH1");
    ASSERT_TRUE(lh1);
    EXPECT_EQ(lh1->linea, QLineF(290, 40, 290, 190));
    EXPECT_TRUE(lh1->flechaInicio && lh1->flechaFin);
    EXPECT_EQ(lh1->color, QColor(255, 0, 0));
    const auto* la2 = v->Linea("LA2");
    ASSERT_TRUE(la2);
    EXPECT_FALSE(la2->flechaInicio);
    EXPECT_TRUE(la2->flechaFin);
    EXPECT_EQ(v->Linea("LH2"), nullptr);
    auto* h1 = v->findChild<THtmlLabel*>("H1");
    ASSERT_TRUE(h1);
    EXPECT_EQ(h1->pos(), QPoint(300, 95));
    EXPECT_EQ(h1->TextoPlano(), "6 cm");
    EXPECT_EQ(v->findChild<THtmlLabel*>("H2"), nullptr);
    EXPECT_TRUE(v->accessibleDescription().contains("A1 = 10 cm"));
    // The figure lets mouse events pass through to what lies beneath it.
    EXPECT_TRUE(v->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The line is painted over the picture.
    QImage pintado(v->size(), QImage::Format_RGB32);
    v->render(&pintado);
    // The point (290, 120) lies on LH1, which runs down x 290 from y 40 to 190, so the pixel must
    // come out red.
    const QColor c = pintado.pixelColor(290, 120);
    EXPECT_GT(c.red(), 150);
    EXPECT_LT(c.green(), 120);
    // The stored 240 is shown with one decimal place.
    EXPECT_EQ(f->Caja()->text(), "240.0");
    EXPECT_EQ(f->Caja()->accessibleName(), "Volumen = (cm3)");
    EXPECT_TRUE(f->PanelTexto()->TextoPlano().contains("10 cm de largo, 4 cm de ancho y 6 cm de alto"));
}

TEST(FReactivo15, KeyboardAnswerAndTypedZero) {
    formtest::CarpetaMedios medios;
    // Removing the stored value leaves the box empty.
    auto f = Abre(medios, Cambia(Fixture("reactivo15.xml"), "<valor>240</valor>", ""));
    TEditNumerico* caja = f->Caja();
    EXPECT_EQ(caja->text(), "");
    QTest::mouseClick(caja, Qt::LeftButton);
    ASSERT_TRUE(caja->hasFocus());
    // The letter o is rejected, so "24o0.4" becomes "240.4", and losing focus leaves that text as
    // it is.
    QTest::keyClicks(caja, "24o0.4");
    EXPECT_EQ(caja->text(), "240.4");
    caja->clearFocus();
    EXPECT_EQ(caja->text(), "240.4");
    std::string s;
    f->SaveAnswers(s);
    // 240.4 still earns the full 2 points.
    EXPECT_DOUBLE_EQ(f->Score(), 2);
    caja->setFocus();
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caja, "0");
    caja->clearFocus();
    // A lone 0 is reformatted to "0.0" when the box loses focus; it scores 0 and reloads as "0.0".
    EXPECT_EQ(caja->text(), "0.0");
    f->SaveAnswers(s);
    EXPECT_DOUBLE_EQ(f->Score(), 0);
    auto otra = Abre(medios, s);
    EXPECT_EQ(otra->Caja()->text(), "0.0");
}
