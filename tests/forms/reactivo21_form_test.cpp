/*
 * Tests for the type-21 form. In graph mode the answer is a point typed into x and y boxes plus a
 * choice from a list of graphs. In function mode it is a formula typed into one box, with a
 * typeset preview. The saved values are three <valor> elements: x, y and the chosen list row,
 * where -1 leaves the list with no current row. Each test loads a fixture variant through Abre,
 * which also activates the window so focus and key events land.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTest>
#include <memory>

#include "UCajaFormula.h"
#include "UReactivo21.h"
#include "forms_helpers.h"

using formtest::Cambia;
using formtest::Fixture;

namespace {

std::unique_ptr<TFReactivo21> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo21>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
}

// Setting Tipo_respuesta to 0 switches to function mode. The saved point and row are cleared, with
// the row left at -1.
std::string ModoFuncion() {
    std::string d = Cambia(Fixture("reactivo21.xml"), "<Tipo_respuesta>1<", "<Tipo_respuesta>0<");
    d = Cambia(d, "<Funcion>y = -x^2 + 1</Funcion>", "<Funcion>-X^2+1</Funcion>");
    return Cambia(d, "<valor>2</valor><valor>-3</valor><valor>1</valor>", "<valor></valor><valor></valor><valor>-1</valor>");
}

}  // namespace

TEST(FReactivo21, GraphChoiceShowsTheFunctionBothGraphsAndTheRestoredAnswers) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo21.xml"));
    EXPECT_TRUE(f->Funcion()->isVisible());
    EXPECT_TRUE(f->Funcion()->Compuesta());
    EXPECT_TRUE(f->Figura(1)->isVisible());
    EXPECT_TRUE(f->Figura(2)->isVisible());
    EXPECT_FALSE(f->Figura(2)->pixmap().isNull());
    EXPECT_EQ(f->Figura(2)->accessibleName(), QString::fromUtf8("Gráfica 2"));
    EXPECT_FALSE(f->Caja());
    EXPECT_EQ(f->CajaX()->text(), "2");
    EXPECT_EQ(f->CajaY()->text(), "-3");
    // The third saved value, 1, becomes the list's current row.
    EXPECT_EQ(f->Lista()->currentRow(), 1);
    f->GradeItem();
    // With the point 2, -3 and row 1 the score is 2. The later test shows that picking row 0 with
    // the same point gives 1, so each part is worth one point.
    EXPECT_DOUBLE_EQ(f->Score(), 2);
}

// The signs of the point, " ( x , y ) ", are drawn in the gaps the two
// coordinate boxes leave, in order, and no box covers any of them, at the
// fixture's font size and at larger ones.
TEST(FReactivo21, PointSignsStandBesideTheCoordinateBoxesNotUnderThem) {
    formtest::CarpetaMedios medios;
    for (const char* tamano : {"<FontSize>11</FontSize>", "<FontSize>14</FontSize>", "<FontSize>16</FontSize>"}) {
        // SCOPED_TRACE tags every failure in this iteration with the font size being tried.
        SCOPED_TRACE(tamano);
        std::string doc = Fixture("reactivo21.xml");
        // Only the first FontSize after <pnlRespuesta1> is changed. The 11 added to the closing
        // tag's position is the length of "</FontSize>", so the whole element is replaced. For
        // "<FontSize>11</FontSize>", the closing tag starts 12 characters after fuente and the
        // span is 23 characters.
        const size_t panel = doc.find("<pnlRespuesta1>");
        ASSERT_NE(panel, std::string::npos);
        const size_t fuente = doc.find("<FontSize>", panel);
        doc.replace(fuente, doc.find("</FontSize>", fuente) + 11 - fuente, tamano);
        auto f = Abre(medios, doc);
        QWidget* marco = f->CajaX()->parentWidget();
        ASSERT_EQ(f->CajaY()->parentWidget(), marco);
        // Where each sign's ink falls, in the frame's coordinates.
        auto tinta = [&](const char* nombre) {
            auto* l = marco->findChild<QLabel*>(nombre);
            EXPECT_TRUE(l && l->isVisible()) << nombre;
            if (!l) return QRect();
            // A label's geometry can be wider than its text. alignedRect places the text's
            // bounding size inside that geometry according to the label's alignment, which gives
            // where the sign is actually drawn.
            const QRect texto = l->fontMetrics().boundingRect(l->text());
            return QStyle::alignedRect(Qt::LeftToRight, l->alignment(), texto.size(), l->geometry());
        };
        const QRect abre = tinta("lblAbre"), coma = tinta("lblComa"), cierra = tinta("lblCierra");
        const QRect x = f->CajaX()->geometry(), y = f->CajaY()->geometry();
        for (const QRect& signo : {abre, coma, cierra}) {
            EXPECT_FALSE(signo.isEmpty());
            EXPECT_FALSE(signo.intersects(x)) << "covered by the x box";
            EXPECT_FALSE(signo.intersects(y)) << "covered by the y box";
            EXPECT_GE(signo.left(), 0) << "outside the frame";
            EXPECT_LT(signo.right(), marco->width()) << "outside the frame";
        }
        // These four checks fix the left-to-right order: opening sign, x box, comma, y box,
        // closing sign.
        EXPECT_LT(abre.right(), x.left());
        EXPECT_LT(x.right(), coma.left());
        EXPECT_LT(coma.right(), y.left());
        EXPECT_LT(y.right(), cierra.left());
    }
}

TEST(FReactivo21, PointAndGraphAnsweredByKeyboardThenByMouse) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Cambia(Fixture("reactivo21.xml"), "<valor>2</valor><valor>-3</valor><valor>1</valor>",
                                 "<valor></valor><valor></valor><valor>-1</valor>"));
    EXPECT_EQ(f->Lista()->currentRow(), -1);
    QLineEdit* x = f->CajaX();
    // Focus is given with TabFocusReason, so the Tab key that follows moves on to the y box.
    x->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(x, "2");
    QTest::keyClick(x, Qt::Key_Tab);
    ASSERT_TRUE(f->CajaY()->hasFocus());
    QTest::keyClicks(f->CajaY(), "-3");
    // The y box holds at most two characters, so the "9" after "-3" is refused.
    QTest::keyClicks(f->CajaY(), "9");  // two characters at most
    EXPECT_EQ(f->CajaY()->text(), "-3");
    f->Lista()->setFocus(Qt::TabFocusReason);
    // Starting from no current row, two presses of Right leave row 1 current.
    QTest::keyClick(f->Lista(), Qt::Key_Right);
    QTest::keyClick(f->Lista(), Qt::Key_Right);
    EXPECT_EQ(f->Lista()->currentRow(), 1);
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 2);
    // The mouse picks the other graph: only the point is right.
    QListWidget* l = f->Lista();
    // The click goes to the list's viewport at the centre of item 0's visual rect, because item
    // rects are in viewport coordinates.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(0)).center());
    EXPECT_EQ(l->currentRow(), 0);
    std::string s;
    f->SaveAnswers(s);
    EXPECT_DOUBLE_EQ(f->Score(), 1);
    // The saved row is now 0, and the point is kept as 2 and -3.
    EXPECT_NE(s.find("<valor>2</valor><valor>-3</valor><valor>0</valor>"), std::string::npos) << s;
}

TEST(FReactivo21, FunctionModeTypesetsTheTypedFunctionAndScoresIt) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, ModoFuncion());
    EXPECT_FALSE(f->Funcion()->isVisible());
    EXPECT_FALSE(f->Figura(2)->isVisible());
    EXPECT_EQ(f->Figura(1)->geometry(), QRect(190, 110, 233, 161));  // at the pnlFigura3 place
    ASSERT_TRUE(f->Caja());
    EXPECT_FALSE(f->CajaX());
    // Each typed key updates the preview, so after "-x^2+1" it is typeset and its accessible name
    // reads the formula in words.
    QTest::mouseClick(f->Caja(), Qt::LeftButton);
    QTest::keyClicks(f->Caja(), "-x^2+1");
    EXPECT_TRUE(f->Vista()->Compuesta());
    EXPECT_EQ(f->Vista()->accessibleName(), QString::fromUtf8("Visualizador: menos x al cuadrado más 1"));
    std::string s;
    f->SaveAnswers(s);
    EXPECT_DOUBLE_EQ(f->Score(), 2);
    // Restored, the formula is back in the box; the preview waits for a key.
    auto g = Abre(medios, s);
    EXPECT_EQ(g->Caja()->text(), "-x^2+1");
    EXPECT_FALSE(g->Vista()->Compuesta());
    QTest::keyClick(g->Caja(), Qt::Key_End);
    EXPECT_TRUE(g->Vista()->Compuesta());
}
