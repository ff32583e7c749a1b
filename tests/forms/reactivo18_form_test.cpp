#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <memory>

#include "UImagenAreas.h"
#include "UReactivo18.h"
#include "UTextoTokens.h"
#include "forms_helpers.h"

using formtest::Cambia;

namespace {

std::string Tipo18() { return testsupport::ReadFileBytes(testsupport::RepoTestData() / "tipos" / "tipo18.xml"); }

const char* kRespuestas =
    "<posiciones><posicion>1</posicion><posicion>5</posicion><posicion>-1</posicion><posicion>-1</posicion>"
    "</posiciones>";

std::unique_ptr<TFReactivo18> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo18>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    QApplication::setActiveWindow(f.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    return f;
}

// The picture lies at (100, 220); area ids 1, 2, 3 sit over the ticks of 2,
// 5 and 8, ids 4 and 5 over 3 and 6; each is 36 x 34 from y 14.
QPoint EnArea(int id) {
    const int tick[] = {0, 2, 5, 8, 3, 6};
    return QPoint(100 + 10 + 40 * tick[id], 220 + 31);
}

// The centre of token `id`'s place in the paragraph, in form pixels.
QPoint EnToken(TFReactivo18& f, const char* id) {
    TVistaTokens* v = f.Parrafo()->Vista();
    const int i = v->PrimeraDe(id);
    EXPECT_GE(i, 0) << id;
    return v->mapTo(&f, v->Ocurrencia(i).rect.center());
}

// Presses on `desde` at a point of the form, moves and releases at another.
void Arrastra(TFReactivo18& f, QWidget* desde, QPoint inicio, QPoint fin) {
    QTest::mousePress(desde, Qt::LeftButton, {}, desde->mapFrom(&f, inicio));
    const QPoint destino = desde->mapFrom(&f, fin);
    QMouseEvent mover(QEvent::MouseMove, destino, desde->mapToGlobal(destino), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(desde, &mover);
    QTest::mouseRelease(desde, Qt::LeftButton, {}, destino);
}

}  // namespace

TEST(FReactivo18, RestoredTokensShowTheirCaptionsOverTheirAreas) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo18());
    ASSERT_TRUE(f->ImagenAreas());
    EXPECT_EQ(f->ImagenAreas()->geometry(), QRect(100, 220, 420, 90));
    QLabel* uno = f->Titulo(0);
    ASSERT_TRUE(uno);
    EXPECT_TRUE(uno->isVisible());
    EXPECT_EQ(uno->geometry(), QRect(100 + 72, 220 + 14, 36, 34));
    EXPECT_TRUE(f->Titulo(1)->isVisible());
    EXPECT_TRUE(f->Titulo(1)->geometry().contains(EnArea(5)));
    EXPECT_FALSE(f->Titulo(2)->isVisible());
    EXPECT_EQ(uno->accessibleName(), QString::fromUtf8("«2» en el lugar 1"));
    EXPECT_EQ(f->ImagenAreas()->Proxy(4)->accessibleName(), "Lugar 5");
    TVistaTokens* v = f->Parrafo()->Vista();
    EXPECT_EQ(v->Cantidad(), 4);
    EXPECT_EQ(v->NombreAccesible(2), QString::fromUtf8("8, sin colocar"));
    EXPECT_EQ(v->NombreAccesible(0), QString::fromUtf8("2, colocada en el lugar 1"));
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 1.0);  // one of three right areas: (0 + 1) / 3 of 3 points
}

TEST(FReactivo18, MouseDragsTokensOntoAreasOnAndBack) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo18());
    TVistaTokens* v = f->Parrafo()->Vista();
    Arrastra(*f, v, EnToken(*f, "t3"), EnArea(3));  // "8" onto its tick
    EXPECT_EQ(f->Modelo().Tokens()[2].colocada, 3);
    EXPECT_TRUE(f->Titulo(2)->isVisible());
    Arrastra(*f, f->Titulo(1), EnArea(5), EnArea(2));  // "5" from a wrong area to its own
    EXPECT_EQ(f->Modelo().Tokens()[1].colocada, 2);
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 3.0);
    Arrastra(*f, f->Titulo(0), EnArea(1), QPoint(5, 530));  // off everything: nothing changes
    EXPECT_EQ(f->Modelo().Tokens()[0].colocada, 1);
    Arrastra(*f, f->Titulo(0), EnArea(1), EnArea(1) + QPoint(20, 0));  // between areas: nothing
    EXPECT_EQ(f->Modelo().Tokens()[0].colocada, 1);
    Arrastra(*f, f->Titulo(0), EnArea(1), EnToken(*f, "t4"));  // back onto the paragraph
    EXPECT_EQ(f->Modelo().Tokens()[0].colocada, -1);
    EXPECT_FALSE(f->Titulo(0)->isVisible());
    EXPECT_NE(f->Modelo().Parrafo().find("<A HREF=\"t1\"><FONT COLOR=\"#FFFF00\">2</FONT></A>"), std::string::npos);
    EXPECT_NE(f->Modelo().Parrafo().find("<A HREF=\"t2\"><FONT COLOR=\"#808080\">5</FONT></A>"), std::string::npos);
    std::string guardado;
    f->SaveAnswers(guardado);
    EXPECT_NE(guardado.find("<posiciones><posicion>-1</posicion><posicion>2</posicion><posicion>3</posicion>"
                            "<posicion>-1</posicion></posiciones>"),
              std::string::npos);
    auto otra = Abre(medios, guardado);
    EXPECT_TRUE(otra->Titulo(2)->isVisible());
    EXPECT_FALSE(otra->Titulo(0)->isVisible());
}

TEST(FReactivo18, ClickOnATokenThenOnAnAreaPlacesIt) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Cambia(Tipo18(), kRespuestas, ""));
    TVistaTokens* v = f->Parrafo()->Vista();
    QTest::mouseClick(v, Qt::LeftButton, {}, v->mapFrom(f.get(), EnToken(*f, "t2")));
    EXPECT_EQ(f->Tomado(), 1);
    QTest::mouseClick(f->ImagenAreas(), Qt::LeftButton, {}, f->ImagenAreas()->mapFrom(f.get(), EnArea(2)));
    EXPECT_EQ(f->Tomado(), -1);
    EXPECT_EQ(f->Modelo().Tokens()[1].colocada, 2);
    // A click on an area with nothing in hand changes nothing.
    QTest::mouseClick(f->ImagenAreas(), Qt::LeftButton, {}, f->ImagenAreas()->mapFrom(f.get(), EnArea(3)));
    EXPECT_EQ(f->Modelo().Tokens()[2].colocada, -1);
}

TEST(FReactivo18, KeyboardPicksUpWalksTheAreasDropsAndSendsBack) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Cambia(Tipo18(), kRespuestas, ""));
    TVistaTokens* v = f->Parrafo()->Vista();
    TImagenAreas* img = f->ImagenAreas();
    v->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(v->Foco(), 0);
    QTest::keyClick(v, Qt::Key_Tab);
    QTest::keyClick(v, Qt::Key_Tab);
    EXPECT_EQ(v->Foco(), 2);  // "8"
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(f->Tomado(), 2);
    EXPECT_EQ(img->AreaConFoco(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(img->AreaConFoco(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f->Modelo().Tokens()[2].colocada, 3);
    EXPECT_EQ(QApplication::focusWidget(), f->Titulo(2));
    // From its caption: pick it up again and move it to area id 4 (a wrong one).
    QTest::keyClick(f->Titulo(2), Qt::Key_Return);
    EXPECT_EQ(img->AreaConFoco(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f->Modelo().Tokens()[2].colocada, 4);
    // Delete on the caption sends it back to the paragraph.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(f->Modelo().Tokens()[2].colocada, -1);
    EXPECT_FALSE(f->Titulo(2)->isVisible());
    // Escape lets go of a picked token; Delete on an area sends back what lies there.
    v->setFocus();
    v->SetFoco(0);
    QTest::keyClick(v, Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(f->Tomado(), -1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // nothing in hand: nothing
    EXPECT_EQ(f->Modelo().Tokens()[0].colocada, -1);
    f->Modelo().Colocar(0, 0);
    img->Proxy(0)->setFocus();
    QTest::keyClick(img->Proxy(0), Qt::Key_Delete);
    EXPECT_EQ(f->Modelo().Tokens()[0].colocada, -1);
}
