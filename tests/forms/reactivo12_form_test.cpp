/*
 * Tests the TFReactivo12 form, whose rows hold numeric boxes, free-text boxes and a choice list.
 * The tests load the fixture item and check the restored answers, the accessible names, the
 * formatting when a box is left and the filtered typing. They also check Tab order across the rows
 * and picking a list entry with the mouse. Answers are saved with SaveAnswers and reloaded into a
 * second form.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "UEditNumerico.h"
#include "UHtmlLabel.h"
#include "UReactivo12.h"
#include "forms_helpers.h"

using formtest::Cambia;
using formtest::Fixture;

namespace {

std::unique_ptr<TFReactivo12> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo12>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
}

// Score is read after Guarda with no GradeItem call.
std::string Guarda(TFReactivo12& f) {
    std::string s;
    f.SaveAnswers(s);
    return s;
}

bool Contiene(const std::string& s, const std::string& parte) { return s.find(parte) != std::string::npos; }

}  // namespace

TEST(FReactivo12, ShowsRowsRestoredAnswersAndNames) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo12.xml"));
    EXPECT_TRUE(f->findChild<THtmlLabel*>("pnlBase")->TextoPlano().contains("1012.5 km"));
    ASSERT_TRUE(f->Caja(1) && f->Caja(2) && f->Lista(3));
    EXPECT_EQ(f->Caja(3), nullptr);
    // The model keeps the captured text with a thousands separator and two decimals.
    EXPECT_EQ(f->Modelo().Capturada(1), "1,012.50");
    // Focusing the second box takes focus from the first, which then shows its formatted text.
    f->Caja(2)->setFocus();  // the first box had the focus: once left it shows its text formatted
    EXPECT_EQ(f->Caja(1)->text(), "1,012.50");
    f->Caja(2)->clearFocus();
    EXPECT_EQ(f->Caja(2)->text(), "110.00");
    EXPECT_EQ(f->Lista(3)->currentIndex(), 1);
    EXPECT_EQ(f->Lista(3)->currentText(), "Tren");
    EXPECT_EQ(f->Lista(3)->itemText(0), QString::fromUtf8("Avión"));
    EXPECT_EQ(f->Caja(1)->accessibleName(), "Distancia (km)");
    EXPECT_EQ(f->Lista(3)->accessibleName(), "Medio de transporte");
    EXPECT_EQ(f->findChild<QLabel*>("pnlLeyenda2")->text(), "Velocidad (km/h)");
    EXPECT_TRUE(f->findChild<QLabel*>("imgReferencia")->isVisible());
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 2);  // 110 misses 112.5
}

TEST(FReactivo12, KeyboardTypesTabsThroughRowsAndChoosesFromTheList) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo12.xml"));
    QLineEdit* caja = f->Caja(2);
    caja->setFocus();
    ASSERT_TRUE(caja->hasFocus());
    EXPECT_EQ(caja->text(), "110.00");  // plain while edited
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    // Only the digits, the first sign-free separator and the decimals remain: "112.5".
    QTest::keyClicks(caja, "1x1,2-.5a");  // letters, "," and a late sign are refused
    EXPECT_EQ(caja->text(), "112.5");
    // Leaving through Tab formats the box to two decimals.
    QTest::keyClick(caja, Qt::Key_Tab);
    EXPECT_TRUE(f->Lista(3)->hasFocus());
    EXPECT_EQ(caja->text(), "112.50");
    // Up moves the list from entry 1 to 0 and Down brings it back, so the saved choice is 1.
    QTest::keyClick(f->Lista(3), Qt::Key_Up);
    EXPECT_EQ(f->Lista(3)->currentIndex(), 0);
    QTest::keyClick(f->Lista(3), Qt::Key_Down);
    const std::string guardado = Guarda(*f);
    EXPECT_DOUBLE_EQ(f->Score(), 3);
    EXPECT_TRUE(Contiene(guardado, "<Captura2>112.50</Captura2>")) << guardado;
    EXPECT_TRUE(Contiene(guardado, "<Lista3>1</Lista3>"));

    // Backtab goes back up the rows.
    QTest::keyClick(f->Lista(3), Qt::Key_Backtab);
    EXPECT_TRUE(f->Caja(2)->hasFocus());
    QTest::keyClick(f->Caja(2), Qt::Key_Backtab);
    EXPECT_TRUE(f->Caja(1)->hasFocus());
}

TEST(FReactivo12, MouseClicksIntoABoxAndPicksAListEntry) {
    formtest::CarpetaMedios medios;
    // -1 restores no choice at all.
    auto f = Abre(medios, Cambia(Fixture("reactivo12.xml"), "<Lista3>1</Lista3>", "<Lista3>-1</Lista3>"));
    EXPECT_EQ(f->Lista(3)->currentIndex(), -1);
    QTest::mouseClick(f->Caja(2), Qt::LeftButton);
    EXPECT_TRUE(f->Caja(2)->hasFocus());
    QTest::keyClick(f->Caja(2), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f->Caja(2), "0");
    // Still focused: grading takes the typed text as the box shows it once left.
    f->GradeItem();
    // A zero capture is stored blank.
    EXPECT_EQ(f->Modelo().Capturada(2), "");  // a zero is blanked

    QComboBox* lista = f->Lista(3);
    QTest::mouseClick(lista, Qt::LeftButton);
    QAbstractItemView* vista = lista->view();
    ASSERT_TRUE(vista->isVisible());
    // The open list ignores a release that follows its opening too closely.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    // Aims at the centre of the third entry.
    const QRect r = vista->visualRect(vista->model()->index(2, 0));
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(lista->currentIndex(), 2);
    EXPECT_EQ(f->Modelo().Elegida(3), 2);
    // The answered colours of the document.
    EXPECT_EQ(lista->palette().color(QPalette::Base), QColor(0xFF, 0xC1, 0x2B));

    auto otra = Abre(medios, Guarda(*f));
    EXPECT_EQ(otra->Lista(3)->currentIndex(), 2);
    // The blanked zero reloads as an empty box.
    EXPECT_EQ(otra->Caja(2)->text(), "");
}

TEST(FReactivo12, FreeTextBoxesTakeAnyCharacters) {
    formtest::CarpetaMedios medios;
    // Without EditorNumerico the boxes are plain line edits, so no filter applies.
    auto f = Abre(medios, Cambia(Fixture("reactivo12.xml"), "<EditorNumerico>1</EditorNumerico>", ""));
    EXPECT_EQ(qobject_cast<TEditNumerico*>(f->Caja(1)), nullptr);
    EXPECT_EQ(f->Caja(1)->text(), "1,012.50");
    f->Caja(2)->setFocus();
    f->Caja(2)->clear();
    QTest::keyClicks(f->Caja(2), "112.5 km/h ");
    f->Caja(2)->insert(QString::fromUtf8("ñ"));  // typed text outside ASCII
    const std::string guardado = Guarda(*f);
    // The inserted letter is saved as a single byte rather than UTF-8, and the trailing space is
    // kept.
    EXPECT_TRUE(Contiene(guardado, "<Captura2>112.5 km/h \xF1</Captura2>")) << guardado;
}
