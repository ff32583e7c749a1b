/*
 * Exercises the drag-onto-picture form TFReactivo3 end to end, always starting from the tipo3.xml
 * item and its stored answers. Each test drives the shown, active form with synthetic mouse or key
 * events. Options sit either as grid labels (opc, caja) or as picture markers (ImgMarca) with
 * raised captions (lblMOp). Checks read back the model's option-to-area map, where -1 means the
 * option is in the grid, and Tomada, the option in hand or -1. Scores come after GradeItem, and
 * the saved answer text is checked last.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <memory>

#include "UImagenAreas.h"
#include "UReactivo3.h"
#include "forms_helpers.h"

using formtest::Cambia;

namespace {

// The file is read afresh on every call, so each test begins from the answers stored in the
// fixture rather than from another test's changes.
std::string Tipo3() { return testsupport::ReadFileBytes(testsupport::RepoTestData() / "tipos" / "tipo3.xml"); }

std::unique_ptr<TFReactivo3> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo3>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    QApplication::setActiveWindow(f.get());
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void; the keyboard tests need the window active so focus changes and key clicks reach the
    // form.
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    return f;
}

// Yields nullptr when the form has no QLabel with that object name, so tests ASSERT first where
// the label may be missing.
QLabel* L(QWidget& f, const QString& nombre) { return f.findChild<QLabel*>(nombre); }

// Drags `desde` (pressed at its centre) to a point of the form.
void Arrastra(TFReactivo3& f, QWidget* desde, QPoint enForma) {
    const QPoint inicio = desde->rect().center();
    QTest::mousePress(desde, Qt::LeftButton, {}, inicio);
    // Press, move and release all go to `desde`, as a grabbing widget would get them, so the
    // target given in form coordinates is converted into that widget's own coordinates.
    const QPoint destino = desde->mapFrom(&f, enForma);
    // Built by hand so that the move's button state holds LeftButton, which marks it as a drag in
    // progress.
    QMouseEvent mover(QEvent::MouseMove, destino, desde->mapToGlobal(destino), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(desde, &mover);
    QTest::mouseRelease(desde, Qt::LeftButton, {}, destino);
}

}  // namespace

TEST(FReactivo3, RestoredOptionsShowAsMarkersWithRaisedCaptions) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo3());
    TImagenAreas* img = f->ImagenAreas();
    ASSERT_TRUE(img);
    // The picture sits at (40, 160) in the form, which is why later points add 40 and 160 to
    // picture-relative coordinates.
    EXPECT_EQ(img->geometry(), QRect(40, 160, 320, 200));
    // Option 1 on area 1 (centre 80, 50 of the picture), option 2 on the triangle.
    QLabel* marca = L(*f, "ImgMarca1");
    ASSERT_TRUE(marca);
    EXPECT_TRUE(marca->isVisible());
    // The 10 x 10 arrow's middle lies on the area's centre point.
    EXPECT_EQ(QPoint(marca->x() + marca->width() / 2, marca->y() + marca->height() / 2), QPoint(40 + 80, 160 + 50));
    QLabel* titulo = L(*f, "lblMOp1");
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->text(), "Cuadro azul");
    // bottom() is top + height - 1, hence the + 1; the caption ends exactly 10 pixels above the
    // marker.
    EXPECT_EQ(titulo->geometry().bottom() + 1, marca->y() - 10);
    // A placed option hides its grid label; option 3, not placed, keeps its label showing.
    EXPECT_FALSE(L(*f, "opc1")->isVisible());
    EXPECT_TRUE(L(*f, "opc3")->isVisible());
    EXPECT_EQ(L(*f, "lblOp3")->text(), QString::fromUtf8("Círculo"));
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 1.0);
    EXPECT_EQ(img->Proxy(0)->accessibleName(), QString::fromUtf8("Área 1"));
}

TEST(FReactivo3, MouseDragsOptionsOntoAreasBetweenThemAndBack) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo3());
    // (240, 150) inside the picture is the circle area, so option 3 (index 2) lands on area 2.
    Arrastra(*f, L(*f, "opc3"), QPoint(40 + 240, 160 + 150));  // the circle
    ASSERT_TRUE(L(*f, "ImgMarca3"));
    EXPECT_TRUE(L(*f, "ImgMarca3")->isVisible());
    EXPECT_FALSE(L(*f, "opc3")->isVisible());
    Arrastra(*f, L(*f, "ImgMarca2"), QPoint(40 + 240, 160 + 50));  // option 2 to its own area
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 3.0);
    // A caption can be dragged as well; at form point (5, 5) it is over neither the picture nor
    // the grid, so option 0 stays on area 0.
    Arrastra(*f, L(*f, "lblMOp1"), QPoint(5, 5));  // outside everything: nothing
    EXPECT_EQ(f->Modelo().AreaDe(0), 0);
    // Arrastra takes form coordinates, so a point inside grid box caja2 is mapped up to the form
    // first.
    Arrastra(*f, L(*f, "ImgMarca1"), L(*f, "caja2")->mapTo(f.get(), QPoint(5, 5)));  // back to the grid
    EXPECT_EQ(f->Modelo().AreaDe(0), -1);
    EXPECT_FALSE(L(*f, "ImgMarca1")->isVisible());
    EXPECT_FALSE(L(*f, "lblMOp1")->isVisible());
    EXPECT_TRUE(L(*f, "opc1")->isVisible());
    std::string guardado;
    f->SaveAnswers(guardado);
    // The middle field of each record matches the option's area: -1 for option 0 back in the grid,
    // 1 and 2 for the others.
    EXPECT_NE(guardado.find("<opciones><opcion>0|-1|0</opcion><opcion>1|1|1</opcion><opcion>1|2|2</opcion>"),
              std::string::npos);
}

TEST(FReactivo3, KeyboardPicksUpWalksTheAreasDropsAndSendsBack) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo3());
    QLabel* opc3 = L(*f, "opc3");
    EXPECT_EQ(opc3->accessibleName(), QString::fromUtf8("Opción 3: Círculo"));
    opc3->setFocus();
    // Return on a focused option takes it (index 2) and hands focus to the picture's first area.
    QTest::keyClick(opc3, Qt::Key_Return);
    EXPECT_EQ(f->Tomada(), 2);
    TImagenAreas* img = f->ImagenAreas();
    EXPECT_EQ(img->AreaConFoco(), 0);
    // Each Tab moves the focus one area on, 0 to 1 to 2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(img->AreaConFoco(), 2);
    // Return on the focused area drops the option in hand there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f->Modelo().AreaDe(2), 2);
    EXPECT_TRUE(L(*f, "ImgMarca3")->isVisible());
    // The marker has the focus now: Delete sends the option back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(f->Modelo().AreaDe(2), -1);
    EXPECT_TRUE(opc3->isVisible());
}

// Without dragging: a click picks up, a click on an area or an empty grid box
// puts down; a second click on the option in hand lets it go.
TEST(FReactivo3, ClicksAloneMoveOptionsOntoAreasAndBack) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo3());
    TImagenAreas* img = f->ImagenAreas();
    QLabel* opc3 = L(*f, "opc3");
    QTest::mouseClick(opc3, Qt::LeftButton);
    EXPECT_EQ(f->Tomada(), 2);
    // A second click on the option already in hand releases it without moving it.
    QTest::mouseClick(opc3, Qt::LeftButton);
    EXPECT_EQ(f->Tomada(), -1);
    QTest::mouseClick(opc3, Qt::LeftButton);
    // A click off every area keeps the option in hand.
    QTest::mouseClick(img, Qt::LeftButton, {}, QPoint(5, 5));  // outside every area
    EXPECT_EQ(f->Tomada(), 2);
    QTest::mouseClick(img, Qt::LeftButton, {}, QPoint(240, 150));  // the circle
    EXPECT_EQ(f->Tomada(), -1);
    EXPECT_EQ(f->Modelo().AreaDe(2), 2);
    EXPECT_TRUE(L(*f, "ImgMarca3")->isVisible());
    // Clicking a placed marker takes its option, index 0; clicking a grid box then returns it
    // there.
    QTest::mouseClick(L(*f, "ImgMarca1"), Qt::LeftButton);
    EXPECT_EQ(f->Tomada(), 0);
    QTest::mouseClick(L(*f, "caja1"), Qt::LeftButton);
    EXPECT_EQ(f->Modelo().AreaDe(0), -1);
    EXPECT_TRUE(L(*f, "opc1")->isVisible());
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 1.0);  // only the circle is right now
}
