/*
 * Tests the plane helpers and the TFReactivo10 form. DibujaPlano draws a line through two marked
 * points on a white field, Pixel maps plane coordinates to pixels, and LineaWu blends line pixels
 * by coverage. The form tests load the fixture item and check the plane picture, the restored
 * slope and the hidden controls. They also check the decimal filter of the slope box and the round
 * trip of an answer through SaveAnswers and LoadItem.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <memory>

#include "UEditNumerico.h"
#include "UPlano.h"
#include "UReactivo10.h"
#include "forms_helpers.h"

using formtest::Cambia;
using formtest::Fixture;
using reactivos::TModeloReactivo10;

namespace {

std::unique_ptr<TFReactivo10> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo10>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    // The active window is needed for focus and key events to reach the form's boxes.
    QApplication::setActiveWindow(f.get());
    return f;
}

// A loose threshold, since antialiased line pixels blend red with the white field.
bool Rojizo(const QColor& c) { return c.red() > 150 && c.green() < 150 && c.blue() < 150; }

}  // namespace

TEST(Plano, LineCrossesThePlaneThroughBothPoints) {
    // A white field: slope 1/2 through (-2, 1) and (2, 3).
    const QImage img = plano::DibujaPlano(326, 325, QImage(), -2, 1, 2, 3);
    ASSERT_EQ(img.size(), QSize(326, 325));
    const int u = (325 / 2) / 11;  // 14
    // The origin sits at width/2 and height/2, that is 163 and 162. With u = 14, the point (2, 3)
    // maps to (191, 120).
    EXPECT_EQ(plano::Pixel(326, 325, 2, 3), QPoint(163 + 2 * u, 162 - 3 * u));
    // Each point is marked: its circle's blue outline lies within 3 pixels.
    for (const QPoint c : {plano::Pixel(326, 325, 2, 3), plano::Pixel(326, 325, -2, 1)}) {
        bool azul = false;
        // Searches a 9x9 square around each point's pixel.
        for (int dx = -4; dx <= 4; ++dx)
            for (int dy = -4; dy <= 4; ++dy) azul = azul || img.pixelColor(c + QPoint(dx, dy)) == QColor(0, 0, 255);
        EXPECT_TRUE(azul) << c.x() << "," << c.y();
    }
    // The line at x = 0 (y = 2) and near both ends of the plane (y = m(x - X1) + Y1).
    for (double x : {0.0, 6.0, -8.0}) {
        // The slope 0.5 through (-2, 1) gives y = 2 at x = 0, y = 5 at x = 6 and y = -2 at x = -8.
        const double y = 0.5 * (x + 2) + 1;
        const QPoint p = plano::Pixel(326, 325, x, y);
        // The rows above and below are accepted too, because a blended line can fall between rows.
        const bool cerca = Rojizo(img.pixelColor(p)) || Rojizo(img.pixelColor(p + QPoint(0, 1))) ||
                           Rojizo(img.pixelColor(p - QPoint(0, 1)));
        EXPECT_TRUE(cerca) << x;
    }
    EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::black));
    // Points far off the picture neither crash nor draw.
    const QImage lejos = plano::DibujaPlano(100, 100, QImage(), -2000000000, 0, 2000000000, 2000000000);
    EXPECT_EQ(lejos.size(), QSize(100, 100));
}

TEST(Plano, WuBlendsByCoverage) {
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    plano::LineaWu(img, 1, 1, 8, 1, QColor(255, 0, 0));
    // A horizontal line on an integer row covers it fully, and the row below stays untouched.
    EXPECT_EQ(img.pixelColor(4, 1), QColor(255, 0, 0));  // full coverage on a horizontal line
    EXPECT_EQ(img.pixelColor(4, 2), QColor(Qt::white));
    plano::LineaWu(img, 0, 0, 9, 4, QColor(0, 0, 0));
    const QColor medio = img.pixelColor(5, 2);
    // At x = 5 the line from (0, 0) to (9, 4) is near y = 2.2, so pixel (5, 2) gets some black
    // blended in and its red drops below 255.
    EXPECT_LT(medio.red(), 255);
}

TEST(FReactivo10, ShowsThePlaneAndTheRestoredSlope) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo10.xml"));
    ASSERT_TRUE(f->Plano());
    EXPECT_EQ(f->Plano()->pixmap().size(), QSize(326, 325));
    EXPECT_EQ(f->Caja(2)->text(), "0.5");
    // The first box and the fraction panel stay hidden for this item.
    EXPECT_FALSE(f->Caja(0)->isVisible());
    EXPECT_FALSE(f->findChild<QWidget*>("pnlFraccional")->isVisible());
    EXPECT_EQ(f->findChild<QLabel*>("lblRespuesta")->text(), "Respuesta :");
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 2);
}

TEST(FReactivo10, KeyboardSlopeDecimalModeAndTypedZero) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Cambia(Fixture("reactivo10.xml"), "<valor>0.5</valor>", "<valor></valor>"));
    TEditNumerico* caja = f->Caja(2);
    QTest::mouseClick(caja, Qt::LeftButton);
    ASSERT_TRUE(caja->hasFocus());
    QTest::keyClicks(caja, "-0.505");  // decimal mode: two places at most
    // The third decimal is refused.
    EXPECT_EQ(caja->text(), "-0.50");
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caja, "12345678");  // seven characters at most
    EXPECT_EQ(caja->text(), "1234567");
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caja, "0");
    caja->clearFocus();
    // A typed zero stays as typed after leaving the box.
    EXPECT_EQ(caja->text(), "0");
    std::string s;
    f->SaveAnswers(s);
    // Score is read right after SaveAnswers, with no GradeItem call.
    EXPECT_DOUBLE_EQ(f->Score(), 0);
    auto otra = Abre(medios, s);
    EXPECT_EQ(otra->Caja(2)->text(), "0");

    // Opening the second form made it active, so the first is made active again before its box can
    // take focus.
    QApplication::setActiveWindow(f.get());
    caja->setFocus();
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    // Typed without a leading zero, the slope still scores 2.
    QTest::keyClicks(caja, ".51");
    f->SaveAnswers(s);
    EXPECT_DOUBLE_EQ(f->Score(), 2);
    EXPECT_EQ(caja->accessibleName(), "Respuesta : pendiente de la recta");
}
