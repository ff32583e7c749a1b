/*
 * Tests for the type-25 form: a table picture with one statement label per row laid over it, and
 * six cell areas, two per row, that are marked by mouse or keyboard. Areas go in row order, so
 * index = 2 × (row − 1) + (cell − 1). For example, Proxy(3) is row 2, cell 2, and area 4 is row 3,
 * "Sí". Grading counts rows, and the totals are written by SaveAnswers.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <memory>

#include "UHtmlLabel.h"
#include "UImagenAreas.h"
#include "UReactivo25.h"
#include "forms_helpers.h"

using formtest::Cambia;

namespace {

std::string Tipo25() { return testsupport::ReadFileBytes(testsupport::RepoTestData() / "tipos" / "tipo25.xml"); }

std::unique_ptr<TFReactivo25> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo25>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    QApplication::setActiveWindow(f.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    return f;
}

}  // namespace

TEST(FReactivo25, StatementsFillTheRowsInOrderOverTheTable) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo25());
    TImagenAreas* img = f->ImagenAreas();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->geometry(), QRect(130, 190, 361, 121));
    auto* r1 = img->findChild<THtmlLabel*>("renglon1");
    ASSERT_TRUE(r1);
    EXPECT_TRUE(r1->TextoPlano().contains("Luna"));
    EXPECT_EQ(r1->geometry(), QRect(4, 2, 232, 36));
    EXPECT_TRUE(img->findChild<THtmlLabel*>("renglon3")->TextoPlano().contains("agua"));
    auto* caja = f->findChild<QScrollArea*>("pnlTexto");
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->widget()->width(), 588 - 17);
    ASSERT_EQ(img->Areas().size(), 6u);
    EXPECT_EQ(img->Areas()[0].color, QColor(0, 128, 0));
    EXPECT_EQ(img->Areas()[0].colorSobre, QColor(255, 255, 0));
    // The proxy's name follows the index formula: 3 = 2 × (2 − 1) + (2 − 1).
    EXPECT_EQ(img->Proxy(3)->accessibleName(), QString::fromUtf8("Renglón 2, casilla 2"));
    EXPECT_TRUE(img->Areas()[1].seleccionada);
    EXPECT_TRUE(img->Areas()[2].seleccionada);
    f->GradeItem();
    // The restored marks are row 1 "No" (area 1) and row 2 "Sí" (area 2), which score 2.
    EXPECT_DOUBLE_EQ(f->Score(), 2.0);
}

TEST(FReactivo25, MouseAndKeyboardMarkCellsAndAnswersComeBack) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo25());
    TImagenAreas* img = f->ImagenAreas();
    QTest::mouseClick(img, Qt::LeftButton, {}, QPoint(270, 100));  // row 3, "Sí": now right
    EXPECT_TRUE(img->Areas()[4].seleccionada);
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 3.0);
    img->Proxy(0)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // row 1, "Sí": spoils row 1
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // row 1, "No" off
    EXPECT_TRUE(img->Areas()[0].seleccionada);
    EXPECT_FALSE(img->Areas()[1].seleccionada);
    std::string guardado;
    f->SaveAnswers(guardado);
    // With row 1 now holding "Sí" and rows 2 and 3 right, 2 of the 3 rows are correct.
    EXPECT_NE(guardado.find("<TOTAL>3</TOTAL><CORRECTAS>2</CORRECTAS><CALIFICACION>2</CALIFICACION>"),
              std::string::npos);
    // Reloading the saved string restores the same marked cells.
    auto otra = Abre(medios, guardado);
    EXPECT_TRUE(otra->ImagenAreas()->Areas()[0].seleccionada);
    EXPECT_FALSE(otra->ImagenAreas()->Areas()[1].seleccionada);
    EXPECT_TRUE(otra->ImagenAreas()->Areas()[4].seleccionada);
}
