#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "UHtmlLabel.h"
#include "UReactivo6.h"
#include "cajas_helpers.h"
#include "forms_helpers.h"

using cajastest::Tecla;
using formtest::Fixture;

namespace {

std::unique_ptr<TFReactivo6> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo6>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    return f;
}

// A point of a label that lies on the link with this target.
QPoint SobreEnlace(THtmlLabel* l, const QString& destino) {
    for (int y = 2; y < l->height(); y += 3)
        for (int x = 2; x < l->width(); x += 4)
            if (l->EnlaceEn(QPoint(x, y)) == destino) return {x, y};
    ADD_FAILURE() << "no link " << destino.toStdString();
    return {-1, -1};
}

// Presses on `desde` (a point of label `a`) and releases at `hasta` (a point of label `b`).
void Arrastra(THtmlLabel* a, QPoint desde, THtmlLabel* b, QPoint hasta) {
    cajastest::Raton(a, QEvent::MouseButtonPress, desde, a->mapToGlobal(desde), Qt::LeftButton);
    cajastest::Raton(a, QEvent::MouseMove, desde, b->mapToGlobal(hasta), Qt::LeftButton);
    cajastest::Raton(a, QEvent::MouseButtonRelease, desde, b->mapToGlobal(hasta), Qt::NoButton);
}

}  // namespace

TEST(FReactivo6, ShowsOneNamedBoxPerTextAndAnEmptyAssemblyArea) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo6.xml"));
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(f->Caja(k));
        EXPECT_EQ(f->Caja(k)->geometry(), QRect(0, (k - 1) * 100, 280, 100));
        EXPECT_TRUE(f->Caja(k)->isEnabled());
    }
    EXPECT_TRUE(f->Caja(2)->Html()->TextoPlano().contains("Nueva Espa"));
    EXPECT_TRUE(cajastest::NombreAccesible(f->Caja(4)).startsWith(QString::fromUtf8("Párrafo 4: En 1810")));
    EXPECT_TRUE(f->Armado()->Html()->TextoPlano().isEmpty());
    EXPECT_EQ(cajastest::NombreAccesible(f->Armado()), "Texto armado");
}

TEST(FReactivo6, MouseDragsTextsIntoTheAreaReordersAndTakesOut) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo6.xml"));
    THtmlLabel* area = f->Armado()->Html();
    const QPoint vacio(area->width() - 5, area->height() - 5);
    for (int k : {2, 4, 1})
        Arrastra(f->Caja(k)->Html(), SobreEnlace(f->Caja(k)->Html(), QString("vH%1").arg(k)), area, vacio);
    EXPECT_EQ(f->Modelo().Orden(), (std::vector<int>{2, 4, 1}));
    EXPECT_FALSE(f->Caja(2)->isEnabled());
    EXPECT_TRUE(area->TextoPlano().contains("Nueva Espa"));
    // Text 1 (third) dropped onto text 4 (second) takes its place.
    Arrastra(area, SobreEnlace(area, "1"), area, SobreEnlace(area, "4"));
    EXPECT_EQ(f->Modelo().Orden(), (std::vector<int>{2, 1, 4}));
    // A text box dropped onto a placed text does nothing.
    Arrastra(f->Caja(3)->Html(), SobreEnlace(f->Caja(3)->Html(), "vH3"), area, SobreEnlace(area, "2"));
    EXPECT_EQ(f->Modelo().Orden(), (std::vector<int>{2, 1, 4}));
    // A placed text dropped off every link is taken out.
    Arrastra(area, SobreEnlace(area, "1"), area, vacio);
    EXPECT_EQ(f->Modelo().Orden(), (std::vector<int>{2, 4}));
    EXPECT_TRUE(f->Caja(1)->isEnabled());
}

TEST(FReactivo6, KeyboardPlacesMovesAndTakesOutAndAnswersComeBack) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo6.xml"));
    for (int k : {2, 4, 3, 1}) {
        Tecla(f->Caja(k), Qt::Key_Space);
        EXPECT_TRUE(f->Caja(k)->Levantada());
        Tecla(f->Armado(), Qt::Key_Return);
    }
    EXPECT_EQ(f->Modelo().Orden(), (std::vector<int>{2, 4, 3, 1}));
    EXPECT_NE(f->GradeItem().find("<CALIFICACION>4</CALIFICACION>"), std::string::npos);
    // The last paragraph is current; pick it up, go up one, drop: it moves
    // in front of text 3.
    Tecla(f->Armado(), Qt::Key_Enter);
    EXPECT_EQ(f->Levantado(), "1");
    Tecla(f->Armado(), Qt::Key_Up);
    Tecla(f->Armado(), Qt::Key_Enter);
    EXPECT_EQ(f->Modelo().Orden(), (std::vector<int>{2, 4, 1, 3}));
    Tecla(f->Armado(), Qt::Key_Delete);
    EXPECT_EQ(f->Modelo().Orden(), (std::vector<int>{2, 4, 3}));
    Tecla(f->Caja(1), Qt::Key_Space);
    Tecla(f->Caja(1), Qt::Key_Escape);
    EXPECT_EQ(f->Levantado(), "");

    std::string guardado;
    f->SaveAnswers(guardado);
    auto otra = Abre(medios, guardado);
    EXPECT_EQ(otra->Modelo().Orden(), (std::vector<int>{2, 4, 3}));
    EXPECT_FALSE(otra->Caja(4)->isEnabled());
    EXPECT_TRUE(otra->Caja(1)->isEnabled());
    EXPECT_EQ(otra->Armado()->Html()->TextoPlano(), f->Armado()->Html()->TextoPlano());
}

// Without dragging: a click picks up, a click in the area puts a text box at
// its end or a paragraph in front of another, a click on the text boxes
// takes a paragraph out, and a second click on what is carried puts it down.
TEST(FReactivo6, ClicksAlonePlaceMoveAndTakeOutTexts) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo6.xml"));
    THtmlLabel* area = f->Armado()->Html();
    auto clic = [](THtmlLabel* l, QPoint p) { Arrastra(l, p, l, p); };
    auto caja = [&](int k) { return f->Caja(k)->Html(); };
    const QPoint vacio(area->width() - 5, area->height() - 5);

    clic(caja(2), SobreEnlace(caja(2), "vH2"));
    EXPECT_EQ(f->Levantado(), "vH2");
    clic(caja(2), SobreEnlace(caja(2), "vH2"));
    EXPECT_EQ(f->Levantado(), "");
    for (int k : {3, 1}) {
        clic(caja(k), SobreEnlace(caja(k), QString("vH%1").arg(k)));
        clic(area, vacio);
    }
    EXPECT_EQ(f->Modelo().Orden(), (std::vector<int>{3, 1}));
    clic(caja(4), SobreEnlace(caja(4), "vH4"));
    clic(area, SobreEnlace(area, "3"));  // a text box still joins the end
    EXPECT_EQ(f->Modelo().Orden(), (std::vector<int>{3, 1, 4}));
    // Paragraph 4 in front of paragraph 1, as a drop onto it does.
    clic(area, SobreEnlace(area, "4"));
    EXPECT_EQ(f->Levantado(), "4");
    clic(area, vacio);  // between paragraphs: still carried
    EXPECT_EQ(f->Levantado(), "4");
    clic(area, SobreEnlace(area, "1"));
    EXPECT_EQ(f->Modelo().Orden(), (std::vector<int>{3, 4, 1}));
    // Clicked onto the text boxes, paragraph 3 is taken out.
    clic(area, SobreEnlace(area, "3"));
    clic(caja(2), SobreEnlace(caja(2), "vH2"));
    EXPECT_EQ(f->Modelo().Orden(), (std::vector<int>{4, 1}));
    EXPECT_TRUE(f->Caja(3)->isEnabled());
    EXPECT_EQ(f->Levantado(), "");
}
