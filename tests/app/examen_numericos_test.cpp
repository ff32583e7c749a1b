// The items with numeric answers in the real exam window over the demo: the
// examinee of package 6 answers one item of each type through its form
// (typing into the boxes, choosing units and entries from lists by keyboard
// or mouse), goes to another item and back, finds the answer where he left
// it, finishes, and finds the points in the report.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <functional>
#include <regex>

#include "Nmalla2.h"
#include "UEditNumerico.h"
#include "UPaquetes.h"
#include "UReactivo10.h"
#include "UReactivo11.h"
#include "UReactivo12.h"
#include "UReactivo13.h"
#include "UReactivo15.h"
#include "UReactivo20.h"
#include "UReactivo7.h"
#include "UReporte.h"
#include "examen_fixture.h"

namespace {

using reactivos::TCaja7;

// Clicks into a box, types as the examinee does and leaves it with Tab.
// Letters beyond ASCII (accents) come as a keyboard layout sends them: a key
// event carrying the character.
void Escribe(QLineEdit* caja, const QString& texto) {
    ASSERT_TRUE(caja);
    QTest::mouseClick(caja, Qt::LeftButton);
    for (const QChar c : texto) {
        if (c.unicode() < 128) {
            QTest::keyClick(caja, c.toLatin1());
            continue;
        }
        for (const auto tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(tipo, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(caja, &e);
        }
    }
    QTest::keyClick(caja, Qt::Key_Tab);
}

// Opens a list with the mouse and clicks its entry k.
void EligeConRaton(QComboBox* lista, int k) {
    ASSERT_TRUE(lista);
    QTest::mouseClick(lista, Qt::LeftButton);
    QAbstractItemView* vista = lista->view();
    ASSERT_TRUE(vista->isVisible());
    // The open list ignores a release that follows its opening too closely.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {},
                      vista->visualRect(vista->model()->index(k, 0)).center());
}

// What a numeric box shows: a box that still has the focus (the only box of
// its form, which Tab cannot leave) shows its number formatted once left.
QString Muestra(const TEditNumerico* caja) {
    return caja->hasFocus() ? QString::fromStdString(caja->TextoMostrado()) : caja->text();
}

struct Caso {
    const char* nombre;
    int reactivo;
    double puntos;
    std::function<void(TFExamen&)> responde, comprueba;
};

// Item 1 (numeric with units): a pool of 12 x 6 x 1.5 m holds 108 m³, that
// is 108 000 L; the units are picked with the arrow keys.
void Alberca(TFExamen& e) {
    auto& f = Forma<TFReactivo7>(e);
    Escribe(f.Caja(1, TCaja7::Numero), "108");
    QTest::keyClick(f.ListaUnidades(1), Qt::Key_Down);  // m³
    Escribe(f.Caja(2, TCaja7::Numero), "108000");
    for (int i = 0; i < 3; ++i) QTest::keyClick(f.ListaUnidades(2), Qt::Key_Down);  // L
}
void AlbercaRestaurada(TFExamen& e) {
    auto& f = Forma<TFReactivo7>(e);
    EXPECT_EQ(Muestra(f.Caja(1, TCaja7::Numero)), "108.00");
    EXPECT_EQ(f.ListaUnidades(1)->currentText(), QString::fromUtf8("m³"));
    EXPECT_EQ(Muestra(f.Caja(2, TCaja7::Numero)), "108,000.00");
    EXPECT_EQ(f.ListaUnidades(2)->currentText(), "L");
}

// Item 4 (slope): the line through (-2, 4) and (2, -4).
void Pendiente(TFExamen& e) { Escribe(Forma<TFReactivo10>(e).Caja(2), "-2"); }
void PendienteRestaurada(TFExamen& e) { EXPECT_EQ(Muestra(Forma<TFReactivo10>(e).Caja(2)), "-2"); }

// Item 5 (range): the ladder reaches sqrt(32) = 5.66 m, right from 5.6 to 5.7.
void Escalera(TFExamen& e) { Escribe(Forma<TFReactivo11>(e).Caja(), "5.7"); }
void EscaleraRestaurada(TFExamen& e) { EXPECT_EQ(Muestra(Forma<TFReactivo11>(e).Caja()), "5.7"); }

// Item 7 (short answers): two numbers and "Sí" picked from its list by mouse.
void Papeleria(TFExamen& e) {
    auto& f = Forma<TFReactivo12>(e);
    Escribe(f.Caja(1), "67.5");
    Escribe(f.Caja(2), "32.5");
    EligeConRaton(f.Lista(3), 0);
}
void PapeleriaRestaurada(TFExamen& e) {
    auto& f = Forma<TFReactivo12>(e);
    EXPECT_EQ(f.Caja(1)->text(), "67.50");
    EXPECT_EQ(f.Caja(2)->text(), "32.50");
    EXPECT_EQ(f.Lista(3)->currentText(), QString::fromUtf8("Sí"));
}

// Item 8 (short answers as free text): accents typed, case not minded.
const char* const kPoligonos[] = {"Pentágono", "hexágono", "octágono"};
void Poligonos(TFExamen& e) {
    auto& f = Forma<TFReactivo12>(e);
    for (int n = 1; n <= 3; ++n) Escribe(f.Caja(n), QString::fromUtf8(kPoligonos[n - 1]));
}
void PoligonosRestaurados(TFExamen& e) {
    auto& f = Forma<TFReactivo12>(e);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(f.Caja(n)->text(), QString::fromUtf8(kPoligonos[n - 1])) << n;
}

// Item 10 (sequence): A, C, F, J, O; a lower-case letter is taken in capitals.
void Letras(TFExamen& e) { Escribe(Forma<TFReactivo13>(e).Caja(), "o"); }
void LetrasRestauradas(TFExamen& e) { EXPECT_EQ(Forma<TFReactivo13>(e).Caja()->text(), "O"); }

// Item 12 (volume): 3.14 x 3² x 10 = 282.6 cm³.
void Cilindro(TFExamen& e) { Escribe(Forma<TFReactivo15>(e).Caja(), "282.6"); }
void CilindroRestaurado(TFExamen& e) { EXPECT_EQ(Muestra(Forma<TFReactivo15>(e).Caja()), "282.6"); }

// Item 14 (pie chart): 40 % of 1500 pesos.
void Gasto(TFExamen& e) { Escribe(Forma<TFReactivo20>(e).Caja(), "600"); }
void GastoRestaurado(TFExamen& e) { EXPECT_EQ(Muestra(Forma<TFReactivo20>(e).Caja()), "600.00"); }

const Caso kCasos[] = {
    {"NumericWithUnits", 1, 2, Alberca, AlbercaRestaurada},
    {"LineSlope", 4, 1, Pendiente, PendienteRestaurada},
    {"NumericRange", 5, 1, Escalera, EscaleraRestaurada},
    {"ShortAnswer_NumbersAndList", 7, 3, Papeleria, PapeleriaRestaurada},
    {"ShortAnswer_Text", 8, 3, Poligonos, PoligonosRestaurados},
    {"Sequence", 10, 1, Letras, LetrasRestauradas},
    {"Volume", 12, 2, Cilindro, CilindroRestaurado},
    {"Chart", 14, 1, Gasto, GastoRestaurado},
};

class ExamenNumericos : public ExamenDemo, public ::testing::WithParamInterface<Caso> {};

TEST_P(ExamenNumericos, AnsweredInItsFormRestoredAfterASwitchAndScoredInTheReport) {
    const Caso& c = GetParam();
    auto examen = AbreSinGuia("A0007", 14);
    ASSERT_TRUE(examen);
    ASSERT_TRUE(Activa(*examen));

    Celda(*examen, c.reactivo);
    ASSERT_EQ(examen->ReactivoMostrado(), c.reactivo);
    ASSERT_NE(examen->FormaActual(), nullptr);
    c.responde(*examen);
    c.comprueba(*examen);

    // Items 1-8 and 9-14 are the two areas; the other item visited, left
    // unanswered, scores 0.
    const bool primera = c.reactivo <= 8;
    const int otro = primera ? 9 : 1;
    Celda(*examen, otro);
    ASSERT_EQ(examen->ReactivoMostrado(), otro);
    Celda(*examen, c.reactivo);
    ASSERT_EQ(examen->ReactivoMostrado(), c.reactivo);
    c.comprueba(*examen);

    const std::string reporte = FinalizaConReporte(*examen);
    ASSERT_TRUE(examen->Terminado());
    EXPECT_TRUE(Textos().empty()) << ::testing::PrintToString(Textos());
    EXPECT_DOUBLE_EQ(std::stod(examen->Paquetes().Puntajes()[c.reactivo - 1]), c.puntos);
    EXPECT_DOUBLE_EQ(PuntosDelArea(reporte, "Números y medición"), primera ? c.puntos : 0) << reporte;
    EXPECT_DOUBLE_EQ(PuntosDelArea(reporte, "Patrones y datos"), primera ? 0 : c.puntos) << reporte;
}

INSTANTIATE_TEST_SUITE_P(Demo, ExamenNumericos, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
