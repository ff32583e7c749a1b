/*
 * Tests for the type-20 form: a chart built from the item's data, either stacked bars or a pie,
 * plus a numeric answer box that is graded. Abre loads the item, shows the form and makes it the
 * active window. The keyboard test needs that, because it clicks the box and then requires it to
 * have focus before it types.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QTest>
#include <memory>

#include "UEditNumerico.h"
#include "UHtmlLabel.h"
#include "UReactivo20.h"
#include "forms_helpers.h"

using formtest::Cambia;
using formtest::Fixture;

namespace {

std::unique_ptr<TFReactivo20> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo20>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    // Without an active window, the mouse click would not give the box focus and the hasFocus
    // assertion would fail.
    QApplication::setActiveWindow(f.get());
    return f;
}

}  // namespace

TEST(FReactivo20, BarChartOfTheDataAndTheRestoredAnswer) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo20.xml"));
    EXPECT_TRUE(f->findChild<THtmlLabel*>("pnlPregunta")->TextoPlano().contains("el lunes que el martes"));
    ASSERT_TRUE(f->Grafica());
    QChart* chart = f->Grafica()->chart();
    ASSERT_EQ(chart->series().size(), 1);
    // qobject_cast gives null if the single series is not a stacked bar series, so the assertion
    // catches a wrong chart type.
    auto* barras = qobject_cast<QStackedBarSeries*>(chart->series().first());
    ASSERT_TRUE(barras);
    ASSERT_EQ(barras->count(), 4);
    EXPECT_EQ(barras->barSets()[0]->at(0), 40);
    EXPECT_EQ(barras->barSets()[0]->color(), QColor(0xFF, 0x33, 0x33));  // 3355647 is red FF, green 33, blue 33
    EXPECT_EQ(barras->barSets()[1]->at(0), 0);
    EXPECT_FALSE(chart->legend()->isVisible());
    EXPECT_EQ(f->Grafica()->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(f->Grafica()->accessibleDescription().contains("Martes: 25"));
    // The box shows the saved <valor>15.00</valor> with its two decimals, and grading it gives a
    // score of 1.
    EXPECT_EQ(f->Caja()->text(), "15.00");
    EXPECT_EQ(f->Caja()->accessibleName(), "Diferencia: (libros)");
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 1);
}

TEST(FReactivo20, PieChartShowsLabelsAndShares) {
    formtest::CarpetaMedios medios;
    // Changing tipo_grafica from 1 to 2 makes the same data draw as a pie series instead of bars.
    auto f = Abre(medios, Cambia(Fixture("reactivo20.xml"), "<tipo_grafica>1</tipo_grafica>",
                                 "<tipo_grafica>2</tipo_grafica>"));
    auto* pastel = qobject_cast<QPieSeries*>(f->Grafica()->chart()->series().first());
    ASSERT_TRUE(pastel);
    ASSERT_EQ(pastel->count(), 4);
    EXPECT_EQ(pastel->slices()[0]->label(), "Lunes 36%");
    EXPECT_TRUE(pastel->slices()[0]->isLabelVisible());
}

TEST(FReactivo20, KeyboardAnswerIsFormattedAndScored) {
    formtest::CarpetaMedios medios;
    // With the saved value emptied, the box starts blank.
    auto f = Abre(medios, Cambia(Fixture("reactivo20.xml"), "<valor>15.00</valor>", "<valor></valor>"));
    TEditNumerico* caja = f->Caja();
    EXPECT_EQ(caja->text(), "");
    QTest::mouseClick(caja, Qt::LeftButton);
    ASSERT_TRUE(caja->hasFocus());
    // A typed "15.01" stays as typed after focus leaves, and it grades to 0.
    QTest::keyClicks(caja, "15.01");
    caja->clearFocus();
    EXPECT_EQ(caja->text(), "15.01");
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 0);
    caja->setFocus();
    // Ctrl+A selects the whole text, so "15" replaces it. SaveAnswers then stores it as "15.00"
    // and grades it to 1.
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caja, "15");
    std::string s;
    f->SaveAnswers(s);
    EXPECT_DOUBLE_EQ(f->Score(), 1);
    EXPECT_NE(s.find("<valor>15.00</valor>"), std::string::npos);
}
