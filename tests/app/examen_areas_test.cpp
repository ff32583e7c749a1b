// The picture-area items of the demo (package 5, examinee A0006) in the real
// exam window: one item of each type answered through its form by mouse and
// keyboard, every answer found again after switching away and back, and the
// scores found in the report by area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <functional>

#include "Nmalla2.h"
#include "UImagenAreas.h"
#include "UPaquetes.h"
#include "UReactivo18.h"
#include "UReactivo19.h"
#include "UReactivo24.h"
#include "UReactivo25.h"
#include "UReactivo3.h"
#include "UReporte.h"
#include "UTextoTokens.h"
#include "examen_fixture.h"

namespace {

class AreasExamen : public ExamenDemo {};

void Tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

// Presses on `desde` at a point of `forma`, moves and releases at another.
void Arrastra(QWidget& forma, QWidget* desde, QPoint inicio, QPoint fin) {
    QTest::mousePress(desde, Qt::LeftButton, {}, desde->mapFrom(&forma, inicio));
    const QPoint destino = desde->mapFrom(&forma, fin);
    QMouseEvent mover(QEvent::MouseMove, destino, desde->mapToGlobal(destino), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(desde, &mover);
    QTest::mouseRelease(desde, Qt::LeftButton, {}, destino);
}

// A click on the picture of a form at a point of the picture.
void ClicImagen(TImagenAreas* img, QPoint enImagen) {
    QTest::mouseClick(img, Qt::LeftButton, {}, img->AWidget(enImagen).toPoint());
}

struct Caso {
    const char* nombre;
    int reactivo;
    std::function<void(TFormaReactivo&)> contesta;
    std::function<void(TFormaReactivo&)> revisa;  // the answer, found again
    double puntos;
};

// Item 1: a plant to label; options 1 and 2 by keyboard, 3 and 4 by mouse.
void Planta(TFormaReactivo& forma) {
    auto& f = dynamic_cast<TFReactivo3&>(forma);
    auto* opc1 = f.findChild<QLabel*>("opc1");
    opc1->setFocus();
    Tecla(Qt::Key_Return);
    ASSERT_EQ(f.ImagenAreas()->AreaConFoco(), 0);
    Tecla(Qt::Key_Return);  // the flower
    f.findChild<QLabel*>("opc2")->setFocus();
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Return);  // the leaf
    const QPoint imagen = f.ImagenAreas()->mapTo(&f, QPoint(0, 0));
    auto* opc3 = f.findChild<QLabel*>("opc3");
    Arrastra(f, opc3, opc3->mapTo(&f, opc3->rect().center()), imagen + QPoint(170, 171));  // the stem
    auto* opc4 = f.findChild<QLabel*>("opc4");
    Arrastra(f, opc4, opc4->mapTo(&f, opc4->rect().center()), imagen + QPoint(170, 225));  // the roots
}
void PlantaRevisa(TFormaReactivo& forma) {
    auto& f = dynamic_cast<TFReactivo3&>(forma);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(f.Modelo().AreaDe(n), n);
    EXPECT_TRUE(f.findChild<QLabel*>("ImgMarca4")->isVisible());
}

// Item 3: the pH scale; "limón" dragged, "agua" by keyboard, "jabón" by two clicks.
void Ph(TFormaReactivo& forma) {
    auto& f = dynamic_cast<TFReactivo18&>(forma);
    TVistaTokens* v = f.Parrafo()->Vista();
    const QPoint imagen = f.ImagenAreas()->mapTo(&f, QPoint(0, 0));
    auto token = [&](const char* id) { return v->Ocurrencia(v->PrimeraDe(id)).rect.center(); };
    Arrastra(f, v, v->mapTo(&f, token("t1")), imagen + QPoint(80, 40));
    v->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(v->Foco(), 1);
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Return);  // the second area: pH 7
    QTest::mouseClick(v, Qt::LeftButton, {}, token("t3"));
    ClicImagen(f.ImagenAreas(), QPoint(320, 40));
}
void PhRevisa(TFormaReactivo& forma) {
    auto& f = dynamic_cast<TFReactivo18&>(forma);
    EXPECT_EQ(f.Modelo().Tokens()[0].colocada, 1);
    EXPECT_EQ(f.Modelo().Tokens()[1].colocada, 2);
    EXPECT_EQ(f.Modelo().Tokens()[2].colocada, 3);
    EXPECT_EQ(f.Modelo().Tokens()[3].colocada, -1);
    EXPECT_TRUE(f.Titulo(2)->isVisible());
}

// Item 5: the garden; six of eight plots shaded by mouse.
void Huerto(TFormaReactivo& forma) {
    auto& f = dynamic_cast<TFReactivo19&>(forma);
    for (int k = 0; k < 6; ++k) ClicImagen(f.ImagenAreas(), QPoint((k % 4) * 60 + 30, (k / 4) * 60 + 30));
}
void HuertoRevisa(TFormaReactivo& forma) {
    auto& f = dynamic_cast<TFReactivo19&>(forma);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(f.ImagenAreas()->Areas()[k].seleccionada, k < 6) << k;
}

// Item 7: vertebrates; fish and frog by mouse, eagle and cat by keyboard.
void Vertebrados(TFormaReactivo& forma) {
    auto& f = dynamic_cast<TFReactivo24&>(forma);
    ClicImagen(f.ImagenAreas(), QPoint(70, 60));
    ClicImagen(f.ImagenAreas(), QPoint(210, 60));
    f.ImagenAreas()->Proxy(3)->setFocus();
    Tecla(Qt::Key_Space);
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Space);
}
void VertebradosRevisa(TFormaReactivo& forma) {
    auto& f = dynamic_cast<TFReactivo24&>(forma);
    const bool esperado[] = {true, true, false, true, false, true};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(f.Modelo().Seleccionada(k), esperado[k]) << k;
}

// Item 9: producers and consumers; three of four rows right.
void Seres(TFormaReactivo& forma) {
    auto& f = dynamic_cast<TFReactivo25&>(forma);
    ClicImagen(f.ImagenAreas(), QPoint(335, 50));  // row 1 (the rabbit): consumer
    ClicImagen(f.ImagenAreas(), QPoint(335, 90));  // row 2 (the owl): consumer
    f.ImagenAreas()->Proxy(4)->setFocus();         // row 3 (the grass): producer
    Tecla(Qt::Key_Space);
}
void SeresRevisa(TFormaReactivo& forma) {
    auto& f = dynamic_cast<TFReactivo25&>(forma);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(f.Modelo().Marcada(k), k == 1 || k == 3 || k == 4) << k;
}

const Caso kCasos[] = {
    {"labelling", 1, Planta, PlantaRevisa, 2},
    {"word placement", 3, Ph, PhRevisa, 3},
    {"fraction figure", 5, Huerto, HuertoRevisa, 2},
    {"area selection", 7, Vertebrados, VertebradosRevisa, 2},
    {"table marking", 9, Seres, SeresRevisa, 3},
};

}  // namespace

TEST_F(AreasExamen, EachPictureAreaTypeIsAnsweredRestoredAndScored) {
    auto examen = AbreSinGuia("A0006", 10);
    ASSERT_TRUE(examen);
    ASSERT_TRUE(Activa(*examen));

    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nombre);
        Celda(*examen, c.reactivo);
        ASSERT_EQ(examen->ReactivoMostrado(), c.reactivo);
        ASSERT_NE(examen->FormaActual(), nullptr) << ::testing::PrintToString(Textos());
        c.contesta(*examen->FormaActual());
        examen->FormaActual()->GradeItem();
        EXPECT_DOUBLE_EQ(examen->FormaActual()->Score(), c.puntos);
        Celda(*examen, c.reactivo + 1);  // away ...
        ASSERT_EQ(examen->ReactivoMostrado(), c.reactivo + 1);
    }
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nombre);
        Celda(*examen, c.reactivo);  // ... and back
        ASSERT_NE(examen->FormaActual(), nullptr);
        c.revisa(*examen->FormaActual());
    }

    const std::string reporte = FinalizaConReporte(*examen);
    ASSERT_TRUE(examen->Terminado());
    // Items 1 to 4 earned 2 + 3 points, items 5 to 10 earned 2 + 2 + 3.
    EXPECT_NE(reporte.find("Imágenes y palabras\n5.00"), std::string::npos) << reporte;
    EXPECT_NE(reporte.find("Figuras y tablas\n7.00"), std::string::npos) << reporte;
    EXPECT_NE(reporte.find("Total\n12.00"), std::string::npos) << reporte;
}
