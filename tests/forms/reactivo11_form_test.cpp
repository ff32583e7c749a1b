/*
 * Tests the TFReactivo11 form, which has one numeric box. It checks that loading the fixture item
 * shows the texts, the caption and the unit, and places the box after the caption. It checks how
 * typing is filtered and how the value is formatted to one decimal when the box is left. Answers
 * round-trip through SaveAnswers and LoadItem.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <memory>

#include "UEditNumerico.h"
#include "UHtmlLabel.h"
#include "UReactivo11.h"
#include "forms_helpers.h"

using formtest::Cambia;
using formtest::Fixture;

namespace {

std::unique_ptr<TFReactivo11> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo11>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
}

}  // namespace

TEST(FReactivo11, ShowsTextsCaptionUnitAndRestoredAnswer) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo11.xml"));
    EXPECT_TRUE(f->PanelTexto()->TextoPlano().contains("12 cm de largo y 5 cm"));
    EXPECT_EQ(f->findChild<QLabel*>("lblRespuesta")->text(), "Diagonal =");
    EXPECT_EQ(f->findChild<QLabel*>("lblUnidades")->text(), "cm");
    ASSERT_TRUE(f->Caja());
    EXPECT_EQ(f->Caja()->text(), "13.0");
    EXPECT_EQ(f->Caja()->accessibleName(), "Diagonal = (cm)");
    // The caption width of 113 comes from the document's AnchoLetrero and pushes the box right by
    // that much.
    EXPECT_EQ(f->Caja()->mapTo(f.get(), QPoint(0, 0)), QPoint(280 + 113 + 3, 304 + 16));
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 2);
}

TEST(FReactivo11, KeyboardEntryIsFilteredAndFormattedOnLeaving) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Cambia(Fixture("reactivo11.xml"), "<valor>13.0</valor>", ""));
    TEditNumerico* caja = f->Caja();
    EXPECT_EQ(caja->text(), "");
    QTest::mouseClick(caja, Qt::LeftButton);
    ASSERT_TRUE(caja->hasFocus());
    QTest::keyClicks(caja, "1q2-.9");
    // Letters and a minus sign after the first digit are refused.
    EXPECT_EQ(caja->text(), "12.9");
    // The keypad's decimal key types the separator whatever it sends.
    QTest::keyClick(caja, Qt::Key_Comma, Qt::KeypadModifier);
    EXPECT_EQ(caja->text(), "12.9");  // a second separator is refused
    caja->clearFocus();
    EXPECT_EQ(caja->text(), "12.9");
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 0);

    caja->setFocus();
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caja, "13");
    QTest::keyClick(caja, Qt::Key_Comma, Qt::KeypadModifier);
    QTest::keyClicks(caja, "04");
    EXPECT_EQ(caja->text(), "13.04");
    std::string guardado;
    // Saving formats the focused box to one decimal, so 13.04 is stored as 13.0.
    f->SaveAnswers(guardado);  // still focused: taken as left
    EXPECT_DOUBLE_EQ(f->Score(), 2);
    EXPECT_NE(guardado.find("<valor>13.0</valor>"), std::string::npos) << guardado;
    auto otra = Abre(medios, guardado);
    EXPECT_EQ(otra->Caja()->text(), "13.0");
}

TEST(FReactivo11, TypedZeroStaysAndNoCaptionMovesTheBoxLeft) {
    formtest::CarpetaMedios medios;
    // RMin is lowered to -1, and this item scores a typed zero 2. Dropping AnchoLetrero hides the
    // caption panel.
    std::string doc = Cambia(Fixture("reactivo11.xml"), "<RMin>12.95</RMin>", "<RMin>-1</RMin>");
    doc = Cambia(doc, "<AnchoLetrero>113</AnchoLetrero>", "");
    auto f = Abre(medios, Cambia(doc, "<valor>13.0</valor>", ""));
    EXPECT_FALSE(f->findChild<QWidget*>("pnlTextoRespuesta")->isVisible());
    EXPECT_EQ(f->Caja()->mapTo(f.get(), QPoint(0, 0)), QPoint(280 + 3, 304 + 16));
    f->Caja()->setFocus();
    QTest::keyClicks(f->Caja(), "0");
    f->Caja()->clearFocus();
    // Leaving the box formats the zero to one decimal.
    EXPECT_EQ(f->Caja()->text(), "0.0");
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 2);
}
