/*
 * Drives the type-7 item form through a loaded fixture, keyboard and mouse input, and saving. Each
 * test opens a form with `Abre` on a media folder and finds its widgets by row: a number box, or
 * numerator and denominator boxes when `tipo_respuesta` is F, plus a unit list. It then checks
 * what the form shows, what it scores, and the text `Guarda` gets from `SaveAnswers`. Feeding that
 * saved text back to `Abre` restores the same answers.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <memory>

#include "UEditNumerico.h"
#include "UHtmlLabel.h"
#include "UReactivo7.h"
#include "forms_helpers.h"

using formtest::Cambia;
using formtest::Fixture;
using reactivos::TCaja7;

namespace {

// Loads the document into a form built on a context for the media folder, shows it and makes it
// the active window. Without that, focus and key clicks in the tests would not reach its widgets.
// The caller owns the form through the returned pointer.
std::unique_ptr<TFReactivo7> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo7>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
}

// `SaveAnswers` fills an out-parameter; this wraps it so a test can search the saved text in one
// expression.
std::string Guarda(TFReactivo7& f) {
    std::string s;
    f.SaveAnswers(s);
    return s;
}

}  // namespace

TEST(FReactivo7, ShowsValuesRowsAndRestoredAnswers) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo7.xml"));
    EXPECT_TRUE(f->PanelTexto()->TextoPlano().contains("12.5 m por 8 m"));
    ASSERT_TRUE(f->Caja(1, TCaja7::Numero) && f->Caja(2, TCaja7::Numero));
    EXPECT_EQ(f->Caja(1, TCaja7::Numerador), nullptr);
    EXPECT_EQ(f->Caja(3, TCaja7::Numero), nullptr);
    // The restored answer 41 is shown with two decimals.
    EXPECT_EQ(f->Caja(1, TCaja7::Numero)->text(), "41.00");
    EXPECT_EQ(f->ListaUnidades(1)->currentText(), "m");
    EXPECT_EQ(f->ListaUnidades(2)->itemText(1), "m2");
    EXPECT_EQ(f->Caja(1, TCaja7::Numero)->accessibleName(), QString::fromUtf8("Perímetro ="));
    EXPECT_EQ(f->ListaUnidades(2)->accessibleName(), QString::fromUtf8("Área = unidad"));
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 1.5);  // 41 m right, 100 right but m wrong
}

TEST(FReactivo7, KeyboardAnswersEveryPartAndEnterMovesOn) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo7.xml"));
    TEditNumerico* area = f->Caja(2, TCaja7::Numero);
    area->setFocus();
    QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(area, "1x00");
    EXPECT_EQ(area->text(), "100");
    // Return moves focus from the area box to row 2's unit list, and the box then rewrites its
    // text with two decimals.
    QTest::keyClick(area, Qt::Key_Return);
    QComboBox* lista = f->ListaUnidades(2);
    EXPECT_TRUE(lista->hasFocus());
    EXPECT_EQ(area->text(), "100.00");
    const int y = lista->y();
    QTest::keyClick(lista, Qt::Key_Down);
    EXPECT_EQ(lista->currentIndex(), 1);
    EXPECT_EQ(lista->y(), y - 10);  // a unit with SUP sits higher
    const std::string s = Guarda(*f);
    EXPECT_DOUBLE_EQ(f->Score(), 2);
    // As the saved strings in this file show, a row's valor holds four '|'-separated fields:
    // numerator, denominator, number, and the chosen unit index, with -1 for none.
    EXPECT_NE(s.find("<valor>||100|1</valor>"), std::string::npos) << s;

    // A second form loaded from the saved text on the same folder must show the same unit and
    // number.
    auto otra = Abre(medios, s);
    EXPECT_EQ(otra->ListaUnidades(2)->currentIndex(), 1);
    EXPECT_EQ(otra->Caja(2, TCaja7::Numero)->text(), "100.00");
}

TEST(FReactivo7, MouseOpensTheUnitListAndFractionRowsHaveTwoBoxes) {
    formtest::CarpetaMedios medios;
    std::string doc = Cambia(Fixture("reactivo7.xml"), "<tipo_respuesta>N</tipo_respuesta>",
                             "<tipo_respuesta>F</tipo_respuesta>");
    doc = Cambia(doc, "<valor>||41|0</valor>", "<valor>|||-1</valor>");
    auto f = Abre(medios, doc);
    QComboBox* lista = f->ListaUnidades(1);
    EXPECT_EQ(lista->currentIndex(), -1);
    EXPECT_EQ(lista->placeholderText(), "Selecciona");
    QTest::mouseClick(lista, Qt::LeftButton);
    QAbstractItemView* vista = lista->view();
    ASSERT_TRUE(vista->isVisible());
    // The open list ignores a release that follows its opening too closely.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    // Clicks the centre of the first entry's rectangle in the open popup, which selects index 0.
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(vista->model()->index(0, 0)).center());
    EXPECT_EQ(f->Modelo().UnidadElegida(1), 0);

    TEditNumerico* a = f->Caja(1, TCaja7::Numerador);
    TEditNumerico* b = f->Caja(1, TCaja7::Denominador);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->accessibleName(), QString::fromUtf8("Perímetro = numerador"));
    // A click gives the numerator focus; Tab must then go to the denominator of the same row.
    QTest::mouseClick(a, Qt::LeftButton);
    QTest::keyClicks(a, "82");
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClicks(b, "2");
    const std::string s = Guarda(*f);
    // A fraction answer is saved twice: as RESP_FRAC elements with two decimals, and in the row's
    // valor field.
    EXPECT_NE(s.find("<RESP_FRAC_A>82.00</RESP_FRAC_A><RESP_FRAC_B>2.00</RESP_FRAC_B>"), std::string::npos) << s;
    EXPECT_NE(s.find("<valor>82|2||0</valor>"), std::string::npos) << s;
}
