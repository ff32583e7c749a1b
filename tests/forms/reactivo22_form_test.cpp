/*
 * Tests for the type-22 form: an equation box whose keys redraw a typeset preview, a row of
 * operator buttons that act on the box's selection, and an optional typeset reference equation.
 * SinRespuesta removes the saved Valores element, so the box starts empty. Abre shows the form and
 * activates the window, because the tests rely on the box and the buttons holding focus.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "UCajaFormula.h"
#include "UReactivo22.h"
#include "forms_helpers.h"

using formtest::Cambia;
using formtest::Fixture;
using reactivos::TBotonOperador;

namespace {

std::unique_ptr<TFReactivo22> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo22>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
}

std::string SinRespuesta() {
    return Cambia(Fixture("reactivo22.xml"), "<Valores><![CDATA[y=2x+3]]></Valores>", "");
}

}  // namespace

TEST(FReactivo22, RestoredFormulaIsShownTypesetAndScored) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo22.xml"));
    EXPECT_EQ(f->Caja()->text(), "y=2x+3");
    EXPECT_TRUE(f->Vista()->Compuesta());
    EXPECT_EQ(f->Vista()->accessibleName(), QString::fromUtf8("Visualizador: y igual a 2 por x más 3"));
    EXPECT_EQ(f->Caja()->accessibleName(), QString::fromUtf8("Ecuación y=2x+3"));
    EXPECT_FALSE(f->Referencia()->isVisible());  // muestra_ecuacion N
    f->GradeItem();
    // The fixture's saved formula y=2x+3 scores 3.
    EXPECT_DOUBLE_EQ(f->Score(), 3);
    // The reference equation is typeset when the item asks for it.
    auto g = Abre(medios, Cambia(Fixture("reactivo22.xml"), "<muestra_ecuacion>N", "<muestra_ecuacion>S"));
    EXPECT_TRUE(g->Referencia()->isVisible());
    EXPECT_TRUE(g->Referencia()->Compuesta());
}

TEST(FReactivo22, TypingByKeyboardRedrawsThePreviewAtEveryKey) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, SinRespuesta());
    TCajaFormula* caja = f->Caja();
    EXPECT_FALSE(f->Vista()->Compuesta());
    QTest::mouseClick(caja, Qt::LeftButton);
    ASSERT_TRUE(caja->hasFocus());
    // The spaces in "y = 2x+" are refused, and while the formula ends in an operator the preview
    // stays blank.
    QTest::keyClicks(caja, "y = 2x+");
    EXPECT_EQ(caja->text(), "y=2x+");  // the space key is refused
    EXPECT_FALSE(f->Vista()->Compuesta()) << "an unfinished formula leaves the preview blank";
    QTest::keyClick(caja, Qt::Key_3);
    EXPECT_TRUE(f->Vista()->Compuesta());
    // 2x is shown as the product 2·x
    EXPECT_TRUE(f->Vista()->accessibleName().contains("2 por x"));
    EXPECT_EQ(caja->accessibleName(), QString::fromUtf8("Ecuación y=2x+3"));
    std::string s;
    f->SaveAnswers(s);
    EXPECT_DOUBLE_EQ(f->Score(), 3);
    EXPECT_NE(s.find("<Valores><![CDATA[y=2x+3]]></Valores>"), std::string::npos);
    // Backspace removes the 3 and the 4 takes its place. GradeItem scores y=2x+4 as 0 without
    // saving.
    QTest::keyClick(caja, Qt::Key_Backspace);
    QTest::keyClick(caja, Qt::Key_4);
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 0);
}

TEST(FReactivo22, OperatorButtonsActOnTheSelectionByMouseAndByKeyboard) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, SinRespuesta());
    TCajaFormula* caja = f->Caja();
    QToolButton* division = f->Boton(TBotonOperador::Division);
    ASSERT_TRUE(division->isVisible());
    EXPECT_EQ(division->accessibleName(), QString::fromUtf8("división"));
    EXPECT_EQ(division->toolTip(), QString::fromUtf8("división"));

    caja->setFocus();
    QTest::keyClicks(caja, "x+1");
    caja->selectAll();
    // The division button puts the selected x+1 in parentheses as the numerator and adds an empty
    // "( )" denominator, then hands focus back to the box.
    QTest::mouseClick(division, Qt::LeftButton);
    EXPECT_EQ(caja->text(), "(x+1)/( )");
    EXPECT_TRUE(caja->hasFocus());
    // Buttons alone do not redraw the preview: it still shows x+1.
    EXPECT_EQ(f->Vista()->accessibleName(), QString::fromUtf8("Visualizador: x más 1"));

    // By keyboard: select, Tab to the button (the selection is kept), Space.
    caja->setText("2x");
    caja->setFocus();
    caja->selectAll();
    QToolButton* potencia = f->Boton(TBotonOperador::Exponente);
    potencia->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(potencia->hasFocus());
    QTest::keyClick(potencia, Qt::Key_Space);
    // Position 5 is the length of "(2x)^", so the cursor sits after the caret and the next key, 2,
    // goes into the exponent. That gives "(2x)^2", which the grading text contains.
    EXPECT_EQ(caja->text(), "(2x)^");
    EXPECT_EQ(caja->cursorPosition(), 5);
    QTest::keyClick(caja, Qt::Key_2);
    EXPECT_TRUE(f->Vista()->Compuesta());
    f->GradeItem();
    EXPECT_NE(f->Modelo().ScoreText().find("(2x)^2"), std::string::npos);
}

TEST(FReactivo22, ButtonsHiddenUnlessTheItemShowsThem) {
    formtest::CarpetaMedios medios;
    // Changing Muestra_botones from 1 to 0 hides the operator buttons.
    auto f = Abre(medios, Cambia(Fixture("reactivo22.xml"), "<Muestra_botones>1", "<Muestra_botones>0"));
    EXPECT_FALSE(f->Boton(TBotonOperador::Por)->isVisible());
}
