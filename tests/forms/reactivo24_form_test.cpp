/*
 * Tests for the type-24 form: a picture with four clickable areas, toggled by mouse clicks or by
 * Tab and Space on per-area proxy widgets, with a score that depends on which areas are marked.
 * kTodas is the saved selection with all four areas on, exactly as the fixture holds it, so Cambia
 * can swap it for an empty selection. Abre waits for the window to become active, because the
 * keyboard test sends keys to the focused proxy.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "UHtmlLabel.h"
#include "UImagenAreas.h"
#include "UReactivo24.h"
#include "forms_helpers.h"

using formtest::Cambia;

namespace {

std::string Tipo24() { return testsupport::ReadFileBytes(testsupport::RepoTestData() / "tipos" / "tipo24.xml"); }

const char* kTodas =
    "<seleccion><seleccion>1</seleccion><seleccion>1</seleccion><seleccion>1</seleccion><seleccion>1</seleccion>"
    "</seleccion>";

std::unique_ptr<TFReactivo24> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo24>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    QApplication::setActiveWindow(f.get());
    // If activation fails, the failure is recorded but the form is still returned.
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    return f;
}

}  // namespace

TEST(FReactivo24, ShowsTextsPictureAndRestoredAreas) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo24());
    EXPECT_TRUE(f->findChild<THtmlLabel*>("pnlBase")->TextoPlano().contains("Selecciona en la figura"));
    EXPECT_TRUE(f->findChild<THtmlLabel*>("pnlTexto")->TextoPlano().contains("segundo clic"));
    TImagenAreas* img = f->ImagenAreas();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->geometry(), QRect(150, 170, 320, 200));  // the picture's own size
    ASSERT_EQ(img->Areas().size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(img->Areas()[i].seleccionada);
    EXPECT_EQ(img->Areas()[1].color, QColor(0, 0, 255));  // Color2 absent: Color1's blue
    EXPECT_EQ(img->Areas()[3].color, QColor(0, 0xA0, 0));
    // colorSobre is the colour used while the mouse is over the area. AreaSobre is checked after a
    // mouse move below.
    EXPECT_EQ(img->Areas()[0].colorSobre, QColor(64, 64, 255));
    EXPECT_EQ(img->Proxy(2)->accessibleName(), QString::fromUtf8("Área 3"));
}

TEST(FReactivo24, MouseClicksToggleAreasAndTheScoreFollows) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo24());
    TImagenAreas* img = f->ImagenAreas();
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 1.0);  // A B C D: group 2 spoiled by D
    // Areas are indexed from 0, so the hover index 3 is area D.
    QTest::mouseMove(img, QPoint(80, 150));
    EXPECT_EQ(img->AreaSobre(), 3);
    QTest::mouseClick(img, Qt::LeftButton, {}, QPoint(80, 150));  // D off
    EXPECT_FALSE(img->Areas()[3].seleccionada);
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 2.0);
    // A click between areas changes nothing. Then A is turned off, which leaves B and C. The saved
    // selection reads 0 1 1 0, with no incorrect areas and a grade of 1.00.
    QTest::mouseClick(img, Qt::LeftButton, {}, QPoint(160, 100));  // between areas: nothing
    QTest::mouseClick(img, Qt::LeftButton, {}, QPoint(20, 20));    // A off
    std::string guardado;
    f->SaveAnswers(guardado);
    EXPECT_NE(guardado.find("<seleccion><seleccion>0</seleccion><seleccion>1</seleccion><seleccion>1</seleccion>"
                            "<seleccion>0</seleccion></seleccion>"),
              std::string::npos);
    EXPECT_NE(guardado.find("<INCORRECTAS>0</INCORRECTAS><CALIFICACION>1.00</CALIFICACION>"), std::string::npos);

    auto otra = Abre(medios, guardado);
    EXPECT_FALSE(otra->ImagenAreas()->Areas()[0].seleccionada);
    EXPECT_TRUE(otra->ImagenAreas()->Areas()[2].seleccionada);
}

TEST(FReactivo24, TabWalksTheAreasAndSpaceToggles) {
    formtest::CarpetaMedios medios;
    // Replacing the saved selection with an empty one starts every area off.
    auto f = Abre(medios, Cambia(Tipo24(), kTodas, "<seleccion/>"));
    TImagenAreas* img = f->ImagenAreas();
    img->Proxy(0)->setFocus();
    EXPECT_EQ(img->AreaConFoco(), 0);
    // Keys go to whatever widget has focus. Tab moves from one area proxy to the next, and Space
    // toggles that proxy's area. The sequence marks area 1 and toggles area 2 on and off, leaving
    // area 1 as the only marked area, described as "marcada".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(img->AreaConFoco(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // twice: off again
    EXPECT_FALSE(img->Areas()[0].seleccionada);
    EXPECT_TRUE(img->Areas()[1].seleccionada);
    EXPECT_FALSE(img->Areas()[2].seleccionada);
    EXPECT_EQ(img->Proxy(1)->accessibleDescription(), "marcada");
    f->GradeItem();
    EXPECT_EQ(f->Modelo().ScoreText().find("<CORRECTAS>1</CORRECTAS>") != std::string::npos, true);
}
