/*
 * Exercises the type-21 item in its two modes. In graph mode the student types a point and picks
 * one of two pictures, and each half earns half of the 4 points. In function mode the typed
 * formula is compared with the reference at three rows drawn from the TAzarMT given to SetAzar, so
 * the same seed gives the same verdict. Documento wraps item data in a document with id G4 and 4
 * points, Guardado collects the SaveAnswers text, and Compacto flattens the indented score section
 * so substrings can be searched in it.
 */
#include <gtest/gtest.h>

#include "UAzar.h"
#include "UModeloReactivo21.h"
#include "UXML_Utils.h"

using reactivos::TModeloReactivo21;

namespace {

// Graph-mode data: the right point is (2, -3), written with spaces around the 2, and the right
// picture is the second of two.
const char* const kGraficas = "<Funcion>y=-x^2+1</Funcion><Tipo_respuesta>1</Tipo_respuesta><COORD_X> 2 </COORD_X>"
                              "<COORD_Y>-3</COORD_Y><Imagen_Correcta>2</Imagen_Correcta>"
                              "<figura1_imagen>a.png</figura1_imagen><figura2_imagen>b.png</figura2_imagen>";

std::string Documento(const std::string& datos, const std::string& respuestas = "") {
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><identificacion><encabezado>E</encabezado>"
           "</identificacion><base>B</base>" +
           datos + "<id_orden>G4</id_orden><puntos>4</puntos><respuestas>" + respuestas +
           "</respuestas><pantalla></pantalla></datos>";
}

std::string Guardado(TModeloReactivo21& m) {
    std::string s;
    m.SaveAnswers(s);
    return s;
}

// The score section's text without its line breaks and indentation.
std::string Compacto(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        // A newline and the spaces right after it are dropped; spaces anywhere else stay.
        if (s[i] == '\n') {
            while (i + 1 < s.size() && s[i + 1] == ' ') ++i;
            continue;
        }
        r += s[i];
    }
    return r;
}

}  // namespace

TEST(Reactivo21, GraphChoiceEarnsHalfForThePointAndHalfForTheGraph) {
    // Each row gives typed x, typed y, the zero-based picture chosen (-1 for none), the expected
    // points and the expected CORRECTAS out of 2. Selection 1 is picture 2. "02" loses the point
    // half, so coordinates are compared as text rather than as numbers; an empty y loses it too.
    const struct {
        const char *x, *y;
        int seleccion;
        double puntos;
        int correctas;
    } casos[] = {
        {"2", "-3", 1, 4, 2}, {"02", "-3", 1, 2, 1}, {"2", "-3", 0, 2, 1}, {"2", "", 1, 2, 1},
        {"", "", -1, 0, 0},   {"2", "-3", -1, 2, 1}, {"3", "-3", 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y + " graph " + std::to_string(c.seleccion));
        TModeloReactivo21 m;
        ASSERT_TRUE(m.Load(Documento(kGraficas)));
        m.EscribeX(c.x);
        m.EscribeY(c.y);
        m.Selecciona(c.seleccion);
        const std::string s = Compacto(m.GradeItem());
        EXPECT_DOUBLE_EQ(m.Score(), c.puntos);
        EXPECT_NE(s.find("<TOTAL>2</TOTAL>"), std::string::npos);
        EXPECT_NE(s.find("<CORRECTAS>" + std::to_string(c.correctas) + "</CORRECTAS>"), std::string::npos) << s;
    }
}

TEST(Reactivo21, FunctionModeComparesValuesAtThreeRandomRows) {
    // The reference uses uppercase X, Y and N, while answers use lowercase with implied products
    // such as "2x" and "xy". An empty answer, an empty reference, a division by zero and an
    // unknown variable all score 0. A right answer gets all 4 points with TOTAL 1.
    const struct {
        const char *funcion, *respuesta;
        bool bien;
    } casos[] = {
        {"2*X+1", "2x+1", true},   {"2*X+1", "1+2x", true},   {"2*X+1", "2x+1.0", true},
        {"2*X+1", "x+x+1", true},  {"2*X+1", "3x", false},    {"2*X+1", "2x+2", false},
        {"3*N", "3x", true},       {"3*N", "3n", true},       {"X*Y", "xy", true},
        {"X^2", "pow(x,2)", true}, {"2*X+1", "", false},      {"", "2x+1", false},
        {"2*X+1", "2x+1/0", false}, {"X+Y+Z", "x+y+z", false},  // Z is no variable here
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.funcion) + " answered " + c.respuesta);
        TModeloReactivo21 m;
        reactivos::TAzarMT azar(11);
        m.SetAzar(&azar);
        ASSERT_TRUE(m.Load(Documento(std::string("<Funcion>") + c.funcion + "</Funcion>")));
        m.EscribeFormula(c.respuesta);
        const std::string s = Compacto(m.GradeItem());
        EXPECT_DOUBLE_EQ(m.Score(), c.bien ? 4 : 0);
        EXPECT_NE(s.find(std::string("<TOTAL>1</TOTAL><CORRECTAS>") + (c.bien ? "1" : "0")), std::string::npos) << s;
    }
}

TEST(Reactivo21, SampleRowsComeFromTheExamsRandomSource) {
    // An answer that agrees with the function at some points only is caught
    // by most draws; the same seed always gives the same verdict.
    auto califica = [](uint32_t semilla) {
        TModeloReactivo21 m;
        reactivos::TAzarMT azar(semilla);
        m.SetAzar(&azar);
        EXPECT_TRUE(m.Load(Documento("<Funcion>X*X</Funcion>")));
        // x*x + (x-1)(x-2)...(x-15): the function's values only while x <= 15.
        std::string respuesta = "x*x+";
        // The product is zero for every x from 1 to 15, so only rows drawn outside that range
        // reveal the extra terms.
        for (int k = 1; k <= 15; ++k) respuesta += "(x-" + std::to_string(k) + ")";
        m.EscribeFormula(respuesta);
        m.GradeItem();
        return m.Score();
    };
    int bien = 0;
    for (uint32_t s = 1; s <= 20; ++s) {
        // The same seed must give the same score on a fresh item.
        EXPECT_EQ(califica(s), califica(s));
        bien += califica(s) > 0;
    }
    // Across 20 seeds, at least one draw lets the wrong answer pass and at least one catches it.
    EXPECT_GT(bien, 0);
    EXPECT_LT(bien, 20);
}

TEST(Reactivo21, AnswersAndScoreSectionAreWrittenAndRestored) {
    TModeloReactivo21 m;
    ASSERT_TRUE(m.Load(Documento(kGraficas)));
    EXPECT_TRUE(m.ModoGraficas());
    m.EscribeX("2");
    m.EscribeY("-3");
    m.Selecciona(1);
    const std::string s = Guardado(m);
    // The selection is saved one higher (1 becomes RESPUESTA_GRAFICA 2). RESPUESTA_X is wrapped in
    // CDATA and RESPUESTA_Y is not, and the spaced COORD_X is saved as a plain 2.
    EXPECT_NE(s.find("<CALIFICA><TOTAL>2</TOTAL><CORRECTAS>2</CORRECTAS><CALIFICACION>4</CALIFICACION><RESPUESTAS>"
                     "<RESPUESTA><ID>G4</ID><TIPO_RESPUESTA>1</TIPO_RESPUESTA><FUNCION>y=-x^2+1</FUNCION>"
                     "<VARIABLE_X>2</VARIABLE_X><VARIABLE_Y>-3</VARIABLE_Y><GRAFICA_1>a.png</GRAFICA_1>"
                     "<GRAFICA_2>b.png</GRAFICA_2><GRAFICA_CORRECTA>2</GRAFICA_CORRECTA><RESPUESTA_FUNCION>"
                     "<![CDATA[]]></RESPUESTA_FUNCION><RESPUESTA_X><![CDATA[2]]></RESPUESTA_X>"
                     "<RESPUESTA_Y>-3</RESPUESTA_Y><RESPUESTA_GRAFICA>2</RESPUESTA_GRAFICA>"
                     "<CALIFICA>4</CALIFICA></RESPUESTA></RESPUESTAS></CALIFICA>"),
              std::string::npos)
        << s;
    TModeloReactivo21 otra;
    // The saved text is itself a loadable document, and loading it restores the typed x, the typed
    // y and the selection.
    ASSERT_TRUE(otra.Load(s));
    EXPECT_EQ(otra.X(), "2");
    EXPECT_EQ(otra.Y(), "-3");
    EXPECT_EQ(otra.Seleccion(), 1);
    otra.GradeItem();
    EXPECT_DOUBLE_EQ(otra.Score(), 4);

    // Function mode: the formula comes back from the CDATA section; the
    // right graph stays -1; a selection value out of range selects nothing.
    TModeloReactivo21 f;
    ASSERT_TRUE(f.Load(Documento("<Funcion>2*X</Funcion>",
                                 "<Valores><![CDATA[2x]]><valor></valor><valor></valor><valor>7</valor></Valores>")));
    EXPECT_EQ(f.Formula(), "2x");
    EXPECT_EQ(f.Seleccion(), -1);
    const std::string g = Guardado(f);
    EXPECT_NE(g.find("<GRAFICA_CORRECTA>-1</GRAFICA_CORRECTA><RESPUESTA_FUNCION><![CDATA[2x]]>"), std::string::npos)
        << g;
    // No selection is saved as 0, one above -1.
    EXPECT_NE(g.find("<RESPUESTA_GRAFICA>0</RESPUESTA_GRAFICA>"), std::string::npos);
    TModeloReactivo21 h;
    ASSERT_TRUE(h.Load(g));
    EXPECT_EQ(h.Formula(), "2x");
    // Without Valores the item is unanswered.
    TModeloReactivo21 sin;
    ASSERT_TRUE(sin.Load(Documento(kGraficas)));
    EXPECT_EQ(sin.Seleccion(), -1);
    EXPECT_EQ(sin.Formula(), "");
}
