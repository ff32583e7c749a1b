/*
 * Drives the TFReactivo13 form with gtest and QTest. Each test opens the form from the
 * reactivo13.xml fixture, sometimes edited with Cambia, then checks the shown sequence, the answer
 * box and the score. A second form is loaded from the string written by SaveAnswers to show that
 * an answer comes back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "UHtmlLabel.h"
#include "UReactivo13.h"
#include "forms_helpers.h"

using formtest::Cambia;
using formtest::Fixture;

namespace {

// Builds the form over the media folder, loads the document, shows it and makes it the active
// window, so a later click can give the box keyboard focus.
std::unique_ptr<TFReactivo13> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo13>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
}

}  // namespace

TEST(FReactivo13, ShowsTheSequenceAndTheRestoredTerm) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo13.xml"));
    EXPECT_EQ(f->findChild<THtmlLabel*>("pnlSucesion")->TextoPlano(), "3, 7, 11, ___, 19");
    EXPECT_EQ(f->Caja()->text(), "15");
    EXPECT_EQ(f->Caja()->accessibleName(), "Respuesta :");
    EXPECT_EQ(f->findChild<QWidget*>("pnlRespuesta")->geometry(), QRect(216, 360, 177, 41));
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 1);
}

TEST(FReactivo13, TypedLettersBecomeCapitalsAndTheBoxStopsAtSeven) {
    formtest::CarpetaMedios medios;
    // Emptying the stored value starts the box blank, so whatever is typed is the only answer.
    auto f = Abre(medios, Cambia(Fixture("reactivo13.xml"), "<valor>15</valor></Valores>", "<valor></valor></Valores>"));
    QTest::mouseClick(f->Caja(), Qt::LeftButton);
    ASSERT_TRUE(f->Caja()->hasFocus());
    // Of "x2abcdefg" only the first seven characters are kept, and the letters are upper-cased:
    // "X2ABCDE".
    QTest::keyClicks(f->Caja(), "x2abcdefg");
    EXPECT_EQ(f->Caja()->text(), "X2ABCDE");
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 0);
    // Ctrl+A selects the whole text, so " 15" replaces the wrong answer; the leading space is
    // saved with it and still scores 1.
    QTest::keyClick(f->Caja(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f->Caja(), " 15");
    std::string s;
    // SaveAnswers alone updates Score here; GradeItem is not called again.
    f->SaveAnswers(s);
    EXPECT_DOUBLE_EQ(f->Score(), 1);
    auto otra = Abre(medios, s);
    EXPECT_EQ(otra->Caja()->text(), " 15");
}

TEST(FReactivo13, EmptyCaptionHidesItsStrip) {
    formtest::CarpetaMedios medios;
    // Emptying TextoLeyenda hides the caption strip, moves the value strip to x 0 and changes the
    // box's accessible name to "Respuesta".
    auto f = Abre(medios, Cambia(Fixture("reactivo13.xml"), "<TextoLeyenda>Respuesta :</TextoLeyenda>", ""));
    EXPECT_FALSE(f->findChild<QWidget*>("pnlLeyenda")->isVisible());
    EXPECT_EQ(f->findChild<QWidget*>("pnlValor")->x(), 0);
    EXPECT_EQ(f->Caja()->accessibleName(), "Respuesta");
}
