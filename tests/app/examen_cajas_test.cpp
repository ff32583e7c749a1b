// The items with boxes in the real exam window over the demo: the examinee
// of package 4 answers one item of each type through its form (mouse for
// some, keyboard for others), goes to another item and back, finds the
// answer where he left it, finishes, and finds the points in the report.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <functional>
#include <regex>

#include "../forms/cajas_helpers.h"
#include "Nmalla2.h"
#include "UHtmlLabel.h"
#include "UPaquetes.h"
#include "UReactivo14.h"
#include "UReactivo17.h"
#include "UReactivo5.h"
#include "UReactivo6.h"
#include "UReporte.h"
#include "examen_fixture.h"

namespace {

QPoint Centro(const reactivos::TRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Item 1 (classification): where each activity belongs; the two that are no
// activity stay in the start area (box 0).
const std::pair<const char*, int> kSectores[] = {
    {"agricultura", 1}, {"pesca", 1},      {"minería", 1},    {"fábrica de autos", 2}, {"construcción", 2},
    {"comercio", 3},    {"turismo", 3},    {"transporte", 3}, {"la lluvia", 0},        {"un volcán", 0}};

int Elemento(TFReactivo5& f, const char* nombre) {
    for (int i = 0; f.CajaElemento(i); ++i)
        if (f.CajaElemento(i)->Leyenda() == QString::fromUtf8(nombre)) return i;
    throw std::runtime_error(std::string("no element ") + nombre);
}

void ClasificaConRaton(TFExamen& e) {
    auto& f = Forma<TFReactivo5>(e);
    int siguiente[4] = {0, 1, 1, 1};  // next free slot of each category
    for (const auto& [nombre, caja] : kSectores) {
        if (caja == 0) continue;
        cajastest::Arrastra(f.CajaElemento(Elemento(f, nombre)), Centro(f.Modelo().RectSlot(caja, siguiente[caja]++)));
    }
}

void CompruebaClasificacion(TFExamen& e) {
    auto& f = Forma<TFReactivo5>(e);
    for (const auto& [nombre, caja] : kSectores) {
        const int i = Elemento(f, nombre);
        EXPECT_EQ(f.Modelo().CajaDe(i), caja) << nombre;
        EXPECT_TRUE(f.Caja(caja)->geometry().contains(f.CajaElemento(i)->geometry())) << nombre;
    }
}

// Item 4 (text ordering, all or nothing): the texts in document order are
// 1913, 1910, 1917, 1911 and 1914; the story runs 2, 4, 1, 5, 3.
const std::vector<int> kRevolucion = {2, 4, 1, 5, 3};

void OrdenaConTeclado(TFExamen& e) {
    auto& f = Forma<TFReactivo6>(e);
    for (int k : kRevolucion) {
        cajastest::Tecla(f.Caja(k), Qt::Key_Space);
        cajastest::Tecla(f.Armado(), Qt::Key_Return);
    }
}

void CompruebaOrden(TFExamen& e) {
    auto& f = Forma<TFReactivo6>(e);
    EXPECT_EQ(f.Modelo().Orden(), kRevolucion);
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(f.Caja(k)->isEnabled()) << k;
    EXPECT_TRUE(f.Armado()->Html()->TextoPlano().startsWith("En 1910 Francisco I. Madero"))
        << f.Armado()->Html()->TextoPlano().toStdString();
}

// Item 6 (list sorting): LISTA is 2/5, 1/4, 0.15, 3/4, 1/10.
const int kFracciones[] = {4, 2, 1, 0, 3};  // value index in target boxes 1..5

void OrdenaValoresConRaton(TFExamen& e) {
    auto& f = Forma<TFReactivo14>(e);
    for (int k = 1; k <= 5; ++k)
        cajastest::Arrastra(f.CajaValor(kFracciones[k - 1]), f.Caja(k)->geometry().center());
}

void CompruebaValores(TFExamen& e) {
    auto& f = Forma<TFReactivo14>(e);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(f.Modelo().ValorEn(k), kFracciones[k - 1]) << k;
        EXPECT_TRUE(f.Caja(k)->geometry().contains(f.CajaValor(kFracciones[k - 1])->geometry())) << k;
    }
}

// Item 8 (grouped words, reusable): two sentences sharing three words.
const std::vector<std::vector<const char*>> kOraciones = {{"Los", "diputados", "hacen", "las", "leyes"},
                                                          {"Los", "jueces", "aplican", "las", "leyes"}};

TCaja* Inicio(TFReactivo17& f, const char* palabra) {
    for (int s = 1; s <= 10; ++s)
        if (f.Palabra(0, s) && f.Palabra(0, s)->Leyenda() == palabra) return f.Palabra(0, s);
    throw std::runtime_error(std::string("no word ") + palabra);
}

void AgrupaConTeclado(TFExamen& e) {
    auto& f = Forma<TFReactivo17>(e);
    for (size_t g = 0; g < kOraciones.size(); ++g)
        for (const char* palabra : kOraciones[g]) {
            cajastest::Tecla(Inicio(f, palabra), Qt::Key_Space);
            cajastest::Tecla(f.Caja(static_cast<int>(g) + 1), Qt::Key_Return);
        }
}

void CompruebaGrupos(TFExamen& e) {
    auto& f = Forma<TFReactivo17>(e);
    for (size_t g = 0; g < kOraciones.size(); ++g)
        for (size_t s = 0; s < kOraciones[g].size(); ++s) {
            TCaja* p = f.Palabra(static_cast<int>(g) + 1, static_cast<int>(s) + 1);
            ASSERT_TRUE(p) << g << " " << s;
            EXPECT_EQ(p->Leyenda(), kOraciones[g][s]);
        }
    EXPECT_NO_THROW(Inicio(f, "leyes")) << "a reusable word stays in the start area";
}

struct Caso {
    const char* nombre;
    int reactivo;
    int otro;  // an item of the other area that scores 0 unanswered
    double puntos;
    std::function<void(TFExamen&)> responde, comprueba;
};

const Caso kCasos[] = {
    {"Classification_ByMouse", 1, 6, 2, ClasificaConRaton, CompruebaClasificacion},
    {"TextOrdering_ByKeyboard", 4, 5, 2, OrdenaConTeclado, CompruebaOrden},
    {"ListSorting_ByMouse", 6, 3, 1, OrdenaValoresConRaton, CompruebaValores},
    {"GroupedWords_ByKeyboard", 8, 4, 2, AgrupaConTeclado, CompruebaGrupos},
};

class ExamenCajas : public ExamenDemo, public ::testing::WithParamInterface<Caso> {};

TEST_P(ExamenCajas, AnsweredInItsFormRestoredAfterASwitchAndScoredInTheReport) {
    const Caso& c = GetParam();
    auto examen = AbreSinGuia("A0005", 8);
    ASSERT_TRUE(examen);

    Celda(*examen, c.reactivo);
    ASSERT_EQ(examen->ReactivoMostrado(), c.reactivo);
    ASSERT_NE(examen->FormaActual(), nullptr);
    c.responde(*examen);
    c.comprueba(*examen);
    examen->FormaActual()->GradeItem();
    EXPECT_DOUBLE_EQ(examen->FormaActual()->Score(), c.puntos);

    Celda(*examen, c.otro);
    ASSERT_EQ(examen->ReactivoMostrado(), c.otro);
    Celda(*examen, c.reactivo);
    ASSERT_EQ(examen->ReactivoMostrado(), c.reactivo);
    ASSERT_NE(examen->FormaActual(), nullptr);
    c.comprueba(*examen);

    const std::string reporte = FinalizaConReporte(*examen);
    ASSERT_TRUE(examen->Terminado());
    EXPECT_TRUE(Textos().empty()) << ::testing::PrintToString(Textos());
    EXPECT_DOUBLE_EQ(std::stod(examen->Paquetes().Puntajes()[c.reactivo - 1]), c.puntos);
    // Items 1-4 and 5-8 are the two areas; the other item visited scores 0.
    const bool primera = c.reactivo <= 4;
    EXPECT_DOUBLE_EQ(PuntosDelArea(reporte, "Geografía e historia"), primera ? c.puntos : 0) << reporte;
    EXPECT_DOUBLE_EQ(PuntosDelArea(reporte, "Sociedad y civismo"), primera ? 0 : c.puntos) << reporte;
}

INSTANTIATE_TEST_SUITE_P(Demo, ExamenCajas, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
