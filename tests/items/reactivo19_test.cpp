/*
 * Checks TModeloReactivo19, a fraction item answered by shading areas of a figure, by typing a
 * numerator, or either, depending on tipo. Documento builds the item with valor_a over valor_b, a
 * given number of areas and the first inicial of them already shaded. Hijo reads element text and
 * treats both spellings of an empty element as empty. Tests shade with AlternarArea and type with
 * SetNumerador, then check GradeItem, SaveAnswers and a reload.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UModeloReactivo19.h"

using reactivos::TModeloReactivo19;

namespace {

std::string Documento(const std::string& tipo, const std::string& a, const std::string& b, int areas,
                      const std::string& resp = "", int inicial = 0) {
    std::string s = "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><base>B</base><tipo>" + tipo +
                    "</tipo><valor_a>" + a + "</valor_a><valor_b>" + b + "</valor_b><areas>";
    for (int n = 1; n <= areas; ++n)
        s += "<area><id>" + std::to_string(n) + "</id><poly>0,0 9,0 9,9</poly><seleccionada>" +
             (n <= inicial ? "1" : "0") + "</seleccionada></area>";
    return s + "</areas><puntos>2</puntos><respuestas>" + resp +
           "</respuestas><pantalla><pnlImagen><ColorMouseSobre>clYellow</ColorMouseSobre><ColorMouseClick>clAqua"
           "</ColorMouseClick><ColorMarcada>clBlue</ColorMarcada></pnlImagen></pantalla></datos>";
}

// The text of the first child `etiqueta`; an empty element is written "<X/>"
// in a saved document and "<X />" in the score text.
std::string Hijo(const std::string& texto, const std::string& etiqueta) {
    // The empty form counts only when it appears before any <etiqueta> with content, so the first
    // occurrence in the text decides.
    const auto vacio = std::min(texto.find("<" + etiqueta + "/>"), texto.find("<" + etiqueta + " />"));
    const auto a = texto.find("<" + etiqueta + ">");
    if (vacio != std::string::npos && vacio < a) return "";
    const auto b = texto.find("</" + etiqueta + ">", a);
    if (a == std::string::npos || b == std::string::npos) return "<none>";
    return texto.substr(a + etiqueta.size() + 2, b - a - etiqueta.size() - 2);
}

}  // namespace

TEST(Reactivo19, ShadingAndTypedNumeratorsAreComparedToThreeDecimals) {
    // Kind 1 compares shaded over areas with a over b to three decimals (6/8 and 3/4 both 0.750;
    // 2/6 and 1/3 both 0.333). Kind 2 compares the typed numerator with a, and kind 3 passes when
    // either matches. A zero denominator, no areas or a decimal value earns nothing. A right
    // answer earns the two points, and CORRECTAS carries the same value.
    const struct {
        const char* nombre;
        const char* tipo;
        const char* a;
        const char* b;
        int areas;
        int sombrear;
        const char* numerador;  // nullptr: not typed
        const char* calificacion;
        const char* respA;
        const char* respB;
    } casos[] = {
        {"kind 1: six of eight is 3/4", "1", "3", "4", 8, 6, nullptr, "2", "6", "8"},
        {"kind 1: three of eight is not", "1", "3", "4", 8, 3, nullptr, "0", "3", "8"},
        {"kind 1: two of six is 1/3", "1", "1", "3", 6, 2, nullptr, "2", "2", "6"},
        {"kind 2: typing 6 over 8", "2", "6", "8", 4, 0, "6", "2", "6", "8"},
        {"kind 2: typing 3 over 8", "2", "6", "8", 4, 0, "3", "0", "3", "8"},
        {"kind 3: wrong shading, right numerator", "3", "6", "8", 8, 2, "6", "2", "6", "8"},
        {"kind 3: right shading, empty numerator", "3", "6", "8", 8, 6, "", "2", "", "8"},
        {"kind 1 with valor_b 0 earns nothing", "1", "1", "0", 4, 0, nullptr, "0", "0", "4"},
        {"kind 1 without areas earns nothing", "1", "1", "2", 0, 0, nullptr, "0", "0", "0"},
        {"kind 1 with decimal values earns nothing", "1", "1.5", "3", 2, 1, nullptr, "0", "1", "2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TModeloReactivo19 m;
        ASSERT_TRUE(m.Load(Documento(c.tipo, c.a, c.b, c.areas)));
        for (int i = 0; i < c.sombrear; ++i) m.AlternarArea(i);
        if (c.numerador) m.SetNumerador(c.numerador);
        const std::string s = m.GradeItem();
        EXPECT_EQ(Hijo(s, "TOTAL"), "1");
        EXPECT_EQ(Hijo(s, "CORRECTAS"), c.calificacion);
        EXPECT_EQ(Hijo(s, "CALIFICACION"), c.calificacion);
        EXPECT_EQ(Hijo(s, "TIPO"), c.tipo);
        // RESPUESTA_A is the shaded count or the typed text; RESPUESTA_B is the area count for
        // kind 1 and valor_b otherwise.
        EXPECT_EQ(Hijo(s, "RESPUESTA_A"), c.respA);
        EXPECT_EQ(Hijo(s, "RESPUESTA_B"), c.respB);
        // The detail's own CALIFICA, inside RESPUESTA.
        EXPECT_EQ(Hijo(s.substr(s.find("<RESPUESTA>")), "CALIFICA"), c.calificacion);
    }
}

TEST(Reactivo19, StartingShadeIsSavedAsChangedAndComesBack) {
    TModeloReactivo19 m;
    ASSERT_TRUE(m.Load(Documento("3", "6", "8", 3, "", 1)));
    EXPECT_TRUE(m.Sombreada(0));
    m.AlternarArea(0);
    m.AlternarArea(2);
    m.SetNumerador("5");
    std::string guardado;
    m.SaveAnswers(guardado);
    // Saved answers hold the typed numerator, valor_b and one flag per area for its current shade.
    // Area 0, shaded at the start and then toggled, is therefore saved as 0.
    EXPECT_NE(guardado.find("<respuestas><Valor_A>5</Valor_A><Valor_B>8</Valor_B><seleccion><seleccion>0</seleccion>"
                            "<seleccion>0</seleccion><seleccion>1</seleccion></seleccion></respuestas>"),
              std::string::npos)
        << guardado;
    TModeloReactivo19 otra;
    ASSERT_TRUE(otra.Load(guardado));
    EXPECT_FALSE(otra.Sombreada(0));
    EXPECT_TRUE(otra.Sombreada(2));
    EXPECT_EQ(otra.Numerador(), "5");
    EXPECT_EQ(otra.Denominador(), "8");
}

TEST(Reactivo19, KindTwoTakesNoShadingAndBadColoursStopTheFigure) {
    TModeloReactivo19 m;
    ASSERT_TRUE(m.Load(Documento("2", "1", "2", 2, "", 1)));
    m.AlternarArea(1);
    // Kind 2 ignores AlternarArea, so the starting shade of area 0 is the only one.
    EXPECT_FALSE(m.Sombreada(1));
    TModeloReactivo19 color;
    std::string doc = Documento("1", "1", "2", 2);
    doc.replace(doc.find("clBlue"), 6, "clAzul");
    ASSERT_TRUE(color.Load(doc));
    // An unknown colour name such as clAzul leaves the figure without areas even though the load
    // succeeds, and grading then earns 0.
    EXPECT_TRUE(color.Areas().empty());
    EXPECT_EQ(Hijo(color.GradeItem(), "CALIFICACION"), "0");
}
