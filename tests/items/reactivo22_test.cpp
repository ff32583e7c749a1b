/*
 * Grades type-22 equation answers under four answer modes chosen by tipo_respuesta. Each mode
 * checks the answer against sample points given as valores_x and valores_fx, optionally with
 * valores_Y and an error tolerance. When the document gives no points, grading draws them once
 * from the TAzarMT given to SetAzar and keeps them for later gradings. Documento puts the answer
 * in a CDATA Valores element on an item worth 3 points. Puntua loads, grades and returns the score
 * with seed 5, so any drawn points repeat.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "UAzar.h"
#include "UModeloReactivo22.h"
#include "UXML_Utils.h"

using reactivos::TModeloReactivo22;

namespace {

// With conRespuesta false the Valores element is left out altogether, not just left empty.
std::string Documento(const std::string& datos, const std::string& respuesta, bool conRespuesta = true) {
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><identificacion><encabezado>E</encabezado>"
           "</identificacion><base>B<p>&nbsp;</p></base>" +
           datos + "<id_orden>Q7</id_orden><puntos>3</puntos><respuestas>" +
           (conRespuesta ? "<Valores><![CDATA[" + respuesta + "]]></Valores>" : std::string()) +
           "</respuestas><pantalla></pantalla></datos>";
}

std::string Guardado(TModeloReactivo22& m) {
    std::string s;
    m.SaveAnswers(s);
    return s;
}

// The fixed seed makes points drawn for documents without valores_x the same on every run.
double Puntua(const std::string& datos, const std::string& respuesta) {
    TModeloReactivo22 m;
    reactivos::TAzarMT azar(5);
    m.SetAzar(&azar);
    EXPECT_TRUE(m.Load(Documento(datos, respuesta)));
    m.GradeItem();
    return m.Score();
}

}  // namespace

TEST(Reactivo22, AnswerModesGradeByValuesNumbersShapesAndEquations) {
    // Mode 1 wants the reference's values and the same numbers. Mode 2 wants the same values but
    // other numbers. Mode 3 wants an equation with "=", an x or y, and two sides that differ. Mode
    // 4 wants the values in one of the comma-separated @ shapes of Estructuras. Mode 2 gives no
    // points, so they are drawn. For mode 1, x values 1, 2 and 3 give 5, 7 and 9 under y=2x+3.
    const std::string modo1 = "<ecuacion>Y=2*X+3</ecuacion><tipo_respuesta>1</tipo_respuesta>"
                              "<valores_x>1,2,3</valores_x><valores_fx>5,7,9</valores_fx>";
    const std::string modo2 = "<ecuacion>2*(X+1)</ecuacion><tipo_respuesta>2</tipo_respuesta>";
    const std::string modo3 = "<tipo_respuesta>3</tipo_respuesta><valores_x>1,2</valores_x>"
                              "<valores_fx>5,7</valores_fx>";
    const std::string modo4 = "<tipo_respuesta>4</tipo_respuesta><Estructuras> (@+@)^@ , @*@</Estructuras>"
                              "<valores_x>0,1,2</valores_x><valores_fx>1,4,9</valores_fx>";
    const struct {
        const std::string& datos;
        const char* respuesta;
        double puntos;
    } casos[] = {
        {modo1, "y=2x+3", 3},        // the same text once rewritten
        {modo1, "y = 3 + 2x", 3},    // same values, same numbers
        {modo1, "y=2(x+1)+1", 0},    // same values, other numbers
        {modo1, "2x+3", 0},          // the reference names y, the answer does not
        {modo1, "y=2x+4", 0},        // other values
        {modo1, "7", 0},             // a plain number
        {modo1, "", 0},
        {modo2, "2x+2", 3},          // same values, other numbers
        {modo2, "2(x+1)", 0},        // the reference itself
        {modo2, "2x+3", 0},          // other values
        {modo3, "y=2x+3", 3},
        {modo3, "x=x", 0},           // both sides alike
        {modo3, "2=3", 0},           // no x or y
        {modo3, "2x+3", 0},          // no "="
        {modo4, "(x+1)^2", 3},
        {modo4, "x^2+2x+1", 0},      // right values, other shape
        {modo4, "(x+2)^2", 0},       // right shape, other values
        {"<tipo_respuesta>7</tipo_respuesta><valores_x>1</valores_x><valores_fx>1</valores_fx>", "x", 0},
    };
    // An unknown mode such as 7 scores 0, even for "x", whose value meets its single point.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.datos + " answered " + c.respuesta);
        EXPECT_DOUBLE_EQ(Puntua(c.datos, c.respuesta), c.puntos);
    }
}

TEST(Reactivo22, ToleranceWidensTheSampleCheck) {
    // With error 0.01, 0.505x is off by 0.005 at x=1 and by 0.01 at x=2, both within the
    // tolerance. 0.52x is already 0.02 off at x=1 and scores 0.
    const std::string datos = "<tipo_respuesta>3</tipo_respuesta><valores_x>1,2</valores_x>"
                              "<valores_fx>0.5,1</valores_fx><error>0.01</error>";
    EXPECT_DOUBLE_EQ(Puntua(datos, "y=x/2"), 3);
    EXPECT_DOUBLE_EQ(Puntua(datos, "y=0.505x"), 3);
    EXPECT_DOUBLE_EQ(Puntua(datos, "y=0.52x"), 0);
    // With y values the point list is x,y; the evaluator's y is B.
    EXPECT_DOUBLE_EQ(Puntua("<tipo_respuesta>4</tipo_respuesta><Estructuras>@+@</Estructuras>"
                            "<valores_x>1,2</valores_x><valores_Y>10,20</valores_Y><valores_fx>11,22</valores_fx>",
                            "x+y"),
                     3);
    TModeloReactivo22 m;
    // A non-numeric error value makes Load throw.
    EXPECT_THROW(m.Load(Documento("<error>casi</error>", "")), uxml::TErrorReactivo);
}

TEST(Reactivo22, RandomSamplePointsAreDrawnOnceFromTheExamsSource) {
    const std::string datos = "<ecuacion>Y=X*X</ecuacion><tipo_respuesta>1</tipo_respuesta>";
    // The document gives no points, so each seed draws its own set.
    for (uint32_t semilla : {1u, 2u, 3u, 99u}) {
        TModeloReactivo22 m;
        reactivos::TAzarMT azar(semilla);
        m.SetAzar(&azar);
        ASSERT_TRUE(m.Load(Documento(datos, "y = x x")));
        m.GradeItem();
        EXPECT_DOUBLE_EQ(m.Score(), 3);
        const std::string x = m.ValoresX(), y = m.ValoresY(), fx = m.ValoresFx();
        // Three distinct values of -3..3 without 0; the first y is none of the x.
        int xs[3], ys[3];
        // The drawn values come back as comma-separated integers.
        ASSERT_EQ(sscanf(x.c_str(), "%d,%d,%d", &xs[0], &xs[1], &xs[2]), 3) << x;
        ASSERT_EQ(sscanf(y.c_str(), "%d,%d,%d", &ys[0], &ys[1], &ys[2]), 3) << y;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(xs[i] != 0 && xs[i] >= -3 && xs[i] <= 3);
            EXPECT_NE(xs[i], xs[(i + 1) % 3]);
            EXPECT_NE(ys[i], ys[(i + 1) % 3]);
            EXPECT_NE(ys[0], xs[i]);
        }
        // Each fx entry is the static Evalua of "B=A*A" at the matching (x, y) pair, joined with
        // commas; in Evalua, A stands for x and B for y.
        EXPECT_EQ(fx, TModeloReactivo22::Evalua("B=A*A", std::to_string(xs[0]) + "," + std::to_string(ys[0])) + "," +
                          TModeloReactivo22::Evalua("B=A*A", std::to_string(xs[1]) + "," + std::to_string(ys[1])) +
                          "," +
                          TModeloReactivo22::Evalua("B=A*A", std::to_string(xs[2]) + "," + std::to_string(ys[2])));
        // A second grading of the same item keeps the points.
        m.EscribeFormula("y=x*x+1");
        m.GradeItem();
        EXPECT_DOUBLE_EQ(m.Score(), 0);
        EXPECT_EQ(m.ValoresX(), x);
        EXPECT_EQ(m.ValoresY(), y);
    }
}

TEST(Reactivo22, ScoreSectionAnswersAndRestore) {
    TModeloReactivo22 m;
    // Load trims the spaces around the answer and drops the empty paragraph after the base text.
    ASSERT_TRUE(m.Load(Documento("<ecuacion>Y=2*X+3</ecuacion><muestra_ecuacion>S</muestra_ecuacion>"
                                 "<tipo_respuesta>1</tipo_respuesta><valores_x>1</valores_x><valores_fx>5</valores_fx>",
                                 "  y=3+2x ")));
    EXPECT_TRUE(m.MuestraEcuacion());
    EXPECT_EQ(m.Base(), "B");
    const std::string s = Guardado(m);
    // The score section sits right before pantalla in the saved document. Here CORRECTAS carries
    // 3, the points earned, while TOTAL is 1.
    EXPECT_NE(s.find("<CALIFICA><TOTAL>1</TOTAL><CORRECTAS>3</CORRECTAS><CALIFICACION>3</CALIFICACION><RESPUESTAS>"
                     "<RESPUESTA><ID>Q7</ID><MUESTRA_ECUACION>S</MUESTRA_ECUACION><ECUACION><![CDATA[Y=2*X+3]]>"
                     "</ECUACION><RESPUESTA><![CDATA[y=3+2x]]></RESPUESTA><CALIFICA>3</CALIFICA></RESPUESTA>"
                     "</RESPUESTAS></CALIFICA><pantalla"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("<respuestas><Valores><![CDATA[y=3+2x]]></Valores></respuestas>"), std::string::npos) << s;
    TModeloReactivo22 otra;
    ASSERT_TRUE(otra.Load(s));
    EXPECT_EQ(otra.Formula(), "y=3+2x");
    // A restored copy grades to the same section as the original.
    EXPECT_EQ(otra.GradeItem(), m.GradeItem());

    // An empty box scores 0 and writes an empty CDATA section.
    TModeloReactivo22 vacia;
    // There is no Valores element at all, so the box starts empty.
    ASSERT_TRUE(vacia.Load(Documento("<tipo_respuesta>1</tipo_respuesta><ecuacion>X</ecuacion>", "", false)));
    EXPECT_EQ(vacia.Formula(), "");
    const std::string v = Guardado(vacia);
    EXPECT_NE(v.find("<RESPUESTA><![CDATA[]]></RESPUESTA><CALIFICA>0</CALIFICA>"), std::string::npos) << v;
    EXPECT_NE(v.find("<Valores><![CDATA[]]></Valores>"), std::string::npos) << v;
}
