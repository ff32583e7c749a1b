/*
 * Exercises the type-8 form: loading the fixture, the equation panel (`Ecuaciones`), its two root
 * boxes and scoring. The fixture's restored roots 3 and 2 score 2. Other tests use `Cambia` to
 * empty those answers or to break the equation text. When the typesetter cannot build an equation,
 * `Compuesta()` is false and the panel shows plain text instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "UCajaFormula.h"
#include "UEditNumerico.h"
#include "UReactivo8.h"
#include "forms_helpers.h"

using formtest::Cambia;
using formtest::Fixture;

namespace {

// Builds, loads, shows and activates the form, as focus-dependent key tests need. The caller owns
// the form.
std::unique_ptr<TFReactivo8> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo8>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
}

}  // namespace

TEST(FReactivo8, EquationTypesetAndRestoredAnswersScored) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo8.xml"));
    // `Compuesta` is true when the equation was typeset. The accessible name then reads the
    // equation out in words.
    EXPECT_TRUE(f->Ecuaciones()->Compuesta());
    EXPECT_EQ(f->Ecuaciones()->accessibleName(),
              QString::fromUtf8("Ecuación: x al cuadrado menos 5 por x más 6 igual a 0"));
    EXPECT_EQ(f->Caja(1)->text(), "3.00");
    EXPECT_EQ(f->Caja(2)->text(), "2.00");
    EXPECT_EQ(f->Caja(1)->accessibleName(), "x1 =");
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 2);
}

TEST(FReactivo8, KeyboardAnswersAndATypedZeroStaysVisible) {
    formtest::CarpetaMedios medios;
    // Both restored roots are emptied, so the boxes start blank and the typing below is the only
    // answer.
    auto f = Abre(medios, Cambia(Fixture("reactivo8.xml"), "<valor>3</valor><valor>2</valor>",
                                 "<valor></valor><valor></valor>"));
    TEditNumerico* a = f->Caja(1);
    TEditNumerico* b = f->Caja(2);
    EXPECT_EQ(a->text(), "");
    QTest::mouseClick(a, Qt::LeftButton);
    ASSERT_TRUE(a->hasFocus());
    QTest::keyClicks(a, "0");
    QTest::keyClick(a, Qt::Key_Tab);
    ASSERT_TRUE(b->hasFocus());
    EXPECT_EQ(a->text(), "0.00");
    QTest::keyClicks(b, "2");
    std::string s;
    f->SaveAnswers(s);
    EXPECT_DOUBLE_EQ(f->Score(), 1);  // 2 is a root, 0 is not
    EXPECT_NE(s.find("<Valores><valor>0</valor><valor>2</valor></Valores>"), std::string::npos) << s;
    a->setFocus();
    QTest::keyClick(a, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(a, "3x");  // letters are refused
    b->setFocus();
    // With the letter refused, "3x" leaves 3, which is reformatted once focus leaves the box.
    EXPECT_EQ(a->text(), "3.00");
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 2);
}

TEST(FReactivo8, AnEquationTheTypesetterCannotBuildIsWrittenAsText) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Cambia(Fixture("reactivo8.xml"), "x<sup>2</sup> - 5x + 6 = 0", "x((2 = 0"));
    EXPECT_FALSE(f->Ecuaciones()->Compuesta());
    EXPECT_EQ(f->Ecuaciones()->TextoPlano(), "x((2=0");
    // A second equation makes a system; an empty first one leaves the picture blank.
    auto g = Abre(medios, Cambia(Fixture("reactivo8.xml"), "<texto><![CDATA[x<sup>2</sup> - 5x + 6 = 0]]></texto>",
                                 "<texto></texto>"));
    EXPECT_FALSE(g->Ecuaciones()->Compuesta());
    EXPECT_TRUE(g->Ecuaciones()->TextoPlano().isEmpty());
}
