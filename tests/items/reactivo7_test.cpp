/*
 * Tests for the numeric-answer item model TModeloReactivo7. The values in valores replace #A and
 * #B in the statement texts and feed each row's formula. Each typed answer is compared with its
 * formula's result within a tolerance, and when units are used they share the row's credit.
 * Answers go in through Escribe and EligeUnidad. SaveAnswers writes the score section together
 * with the typed values, and loading that text restores them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UModeloReactivo7.h"
#include "UXML_Utils.h"
#include "hijo_doc.h"

using reactivos::TCaja7;
using reactivos::TModeloReactivo7;

namespace {

// claves carries the values, formulas, tolerances and unit settings, placed between problema and
// puntos.
std::string Documento(const std::string& claves, const std::string& respuestas = "", const std::string& puntos = "1") {
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><identificacion><encabezado>E</encabezado>"
           "</identificacion><base>Si A=#A y B=#B</base><problema>#A por #B</problema>" +
           claves + "<puntos>" + puntos + "</puntos><respuestas>" + respuestas +
           "</respuestas><pantalla></pantalla></datos>";
}

// The saved text also holds the score section, so tests read CORRECTAS and CALIFICA from it.
std::string Guardado(TModeloReactivo7& m) {
    std::string s;
    m.SaveAnswers(s);
    return s;
}

}  // namespace

TEST(Reactivo7, FractionValuesAreComputedForFormulasButShownAsWritten) {
    TModeloReactivo7 m;
    ASSERT_TRUE(m.Load(Documento("<valores>3/4,2</valores><cant_respuestas>1</cant_respuestas>"
                                 "<formula1> A*B </formula1><rango_error>0.05</rango_error><decimales>2</decimales>"
                                 "<enteros>4</enteros>")));
    // 3/4 is listed by its value with three decimals, while Base and Problema keep it as written.
    EXPECT_EQ(m.ListaValores(), "0.750,2");
    EXPECT_EQ(m.Base(), "Si A=3/4 y B=2");
    EXPECT_EQ(m.Problema(), "3/4 por 2");
    EXPECT_DOUBLE_EQ(m.Filas()[0].correcto, 1.5);
    // The expected result is 0.75 x 2 = 1.5 with tolerance 0.05. 1.45 and 1.55 pass, so both ends
    // count, while 1.56 fails, and an empty or negative answer is wrong.
    const struct {
        const char* tecleado;
        bool bien;
    } casos[] = {{"1.45", true}, {"1.55", true}, {"1.56", false}, {"1.5", true}, {"", false}, {"-1.5", false}};
    for (const auto& c : casos) {
        // Every case overwrites the same box, so results do not carry over between cases.
        m.Escribe(1, TCaja7::Numero, c.tecleado);
        const std::string s = Guardado(m);
        EXPECT_EQ(Hijo(s, "CORRECTAS"), c.bien ? "1" : "0") << c.tecleado;
        EXPECT_EQ(Hijo(s, "TOTAL"), "1");
        EXPECT_NE(s.find(std::string("<CALIFICA>") + (c.bien ? "1.000" : "0.000") + "</CALIFICA></RESPUESTA>"),
                  std::string::npos)
            << c.tecleado;
    }
}

TEST(Reactivo7, NumbersAndUnitsAreHalfCreditsEach) {
    TModeloReactivo7 m;
    // Row 1 gets 5 and m, both right. Row 2 gets the right 6 but m<SUP>2</SUP> instead of kg, so
    // it earns 0.500. Number and unit count as separate parts: 3 of 4 right at 4 points gives 3.
    ASSERT_TRUE(m.Load(Documento("<valores>2,3</valores><cant_respuestas>2</cant_respuestas><cat_unidades>S"
                                 "</cat_unidades><unidades>m,m&lt;SUP&gt;2&lt;/SUP&gt;,kg</unidades>"
                                 "<formula1>A+B</formula1><unidad1>m</unidad1><formula2>A*B</formula2>"
                                 "<unidad2>kg</unidad2><rango_error>0</rango_error>",
                                 "", "4")));
    m.Escribe(1, TCaja7::Numero, "5");
    m.EligeUnidad(1, 0);
    m.Escribe(2, TCaja7::Numero, "6");
    m.EligeUnidad(2, 1);
    const std::string s = Guardado(m);
    EXPECT_EQ(Hijo(s, "TOTAL"), "4");
    EXPECT_EQ(Hijo(s, "CORRECTAS"), "3");
    EXPECT_EQ(Hijo(s, "CALIFICACION"), "3");
    EXPECT_EQ(Hijo(s, "USA_UNIDADES"), "S");
    EXPECT_NE(s.find("<RESP_NUMERICO>5</RESP_NUMERICO><RESP_UNIDADES><![CDATA[m]]></RESP_UNIDADES><CALIFICA>1.000</CALIFICA>"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("<RESP_UNIDADES><![CDATA[m<SUP>2</SUP>]]></RESP_UNIDADES><CALIFICA>0.500</CALIFICA>"),
              std::string::npos)
        << s;
    // Each row saves as |-separated fields that end in the typed number and the unit index; rows 3
    // and 4 hold no answer and unit -1.
    EXPECT_NE(s.find("<Valores><valor>||5|0</valor><valor>||6|1</valor><valor>|||-1</valor><valor>|||-1</valor>"
                     "</Valores>"),
              std::string::npos)
        << s;

    TModeloReactivo7 otra;
    ASSERT_TRUE(otra.Load(s));
    EXPECT_EQ(otra.UnidadElegida(2), 1);
    EXPECT_EQ(otra.Mostrado(1, TCaja7::Numero), "5");
    EXPECT_EQ(Hijo(otra.GradeItem(), "CORRECTAS"), "3");
}

TEST(Reactivo7, OneRowOfThreeAndUngradedRows) {
    TModeloReactivo7 m;
    ASSERT_TRUE(m.Load(Documento("<valores>1</valores><cant_respuestas>2</cant_respuestas><formula1>A</formula1>"
                                 "<formula2>A+1</formula2><formula4>A+3</formula4><rango_error>0</rango_error>")));
    m.Escribe(1, TCaja7::Numero, "1");
    const std::string s = Guardado(m);
    EXPECT_EQ(Hijo(s, "TOTAL"), "3");  // row 4 is hidden but graded, unanswered
    // One of three graded rows right at 1 point: 1 / 3 rounds to 0.333.
    EXPECT_EQ(Hijo(s, "CALIFICACION"), "0.333");
    EXPECT_NE(s.find("<ID_RESPUESTA>4</ID_RESPUESTA>"), std::string::npos);
    // Row 3 has no formula and is left out.
    EXPECT_EQ(s.find("<ID_RESPUESTA>3</ID_RESPUESTA>"), std::string::npos);
}

TEST(Reactivo7, FractionAnswers) {
    // A/B is 0.75 and fractions are compared by value, so 6/8 passes; an empty or negative
    // denominator and 0/0 fail. rango_error1 gives row 1 its tolerance.
    const struct {
        const char *a, *b;
        bool bien;
    } casos[] = {{"3", "4", true}, {"3", "", false}, {"6", "8", true}, {"0", "0", false}, {"3", "-4", false}};
    for (const auto& c : casos) {
        TModeloReactivo7 m;
        ASSERT_TRUE(m.Load(Documento("<valores>3,4</valores><cant_respuestas>1</cant_respuestas><tipo_respuesta>F"
                                     "</tipo_respuesta><formula1>A/B</formula1><rango_error1>0</rango_error1>")));
        m.Escribe(1, TCaja7::Numerador, c.a);
        m.Escribe(1, TCaja7::Denominador, c.b);
        EXPECT_EQ(Hijo(m.GradeItem(), "CORRECTAS"), c.bien ? "1" : "0") << c.a << "/" << c.b;
    }
    // A denominator of 0 is an answer of value 0.
    TModeloReactivo7 cero;
    ASSERT_TRUE(cero.Load(Documento("<valores>0</valores><cant_respuestas>1</cant_respuestas><tipo_respuesta>F"
                                    "</tipo_respuesta><formula1>A</formula1><rango_error>0</rango_error>")));
    cero.Escribe(1, TCaja7::Numerador, "5");
    cero.Escribe(1, TCaja7::Denominador, "0");
    // The zero denominator is shown as typed.
    EXPECT_EQ(cero.Mostrado(1, TCaja7::Denominador), "0");
    EXPECT_EQ(Hijo(cero.GradeItem(), "CORRECTAS"), "1");
}

TEST(Reactivo7, RangeRewritingTakesThePartAtHalfTheValueCount) {
    // 7, 3, 5 sort to 3, 5, 7; half of 3 is 1.5, which rounds to 2, and the second part is 5. Two
    // values give position 1, the smaller one, here 3.
    EXPECT_EQ(TModeloReactivo7::ReescribeRango("rango(A,B,C)*2", {"7", "3", "5"}), "5*2");
    // Both rango and RANGO match, and a formula without it comes back unchanged.
    EXPECT_EQ(TModeloReactivo7::ReescribeRango("1+RANGO(A,B)", {"7", "3"}), "1+3");
    EXPECT_EQ(TModeloReactivo7::ReescribeRango("A+B", {"7", "3"}), "A+B");
    // Four values: position 2 of the sorted parts.
    EXPECT_EQ(TModeloReactivo7::ReescribeRango("RANGO(A,B,C,D)", {"4", "1", "3", "2"}), "2");
    // One value: position 0 (halves to even) names no part.
    EXPECT_THROW(TModeloReactivo7::ReescribeRango("RANGO(A)", {"4"}), uxml::TErrorReactivo);
    TModeloReactivo7 m;
    ASSERT_TRUE(m.Load(Documento("<valores>7,3,5</valores><cant_respuestas>1</cant_respuestas>"
                                 "<formula1>RANGO(A,B,C)</formula1><rango_error>0</rango_error>")));
    // Loading rewrites the formula to the chosen value before evaluating it.
    EXPECT_DOUBLE_EQ(m.Filas()[0].correcto, 5);
    EXPECT_EQ(m.Filas()[0].formula, "5");
}

TEST(Reactivo7, BadFormulasAndMissingTolerances) {
    std::vector<std::string> avisos;
    TModeloReactivo7 m;
    // The callback collects the evaluator's messages, and the unparseable formula yields exactly
    // one.
    m.avisoEvaluador = [&](const std::string& s) { avisos.push_back(s); };
    EXPECT_THROW(m.Load(Documento("<valores>1</valores><formula1>A+</formula1>")), uxml::TErrorReactivo);
    EXPECT_EQ(avisos.size(), 1u);
    EXPECT_FALSE(m.Cargado());
    // Dividing by zero is a load error as well.
    EXPECT_THROW(m.Load(Documento("<valores>1</valores><formula1>A/0</formula1>")), uxml::TErrorReactivo);

    TModeloReactivo7 sinError;
    // No rango_error is given, so row 1 has no tolerance.
    ASSERT_TRUE(sinError.Load(Documento("<valores>1</valores><cant_respuestas>1</cant_respuestas>"
                                        "<formula1>A</formula1>")));
    EXPECT_EQ(Hijo(sinError.GradeItem(), "CORRECTAS"), "0");  // no answer: no tolerance needed
    sinError.Escribe(1, TCaja7::Numero, "1");
    // Once an answer exists, grading needs the tolerance and throws.
    EXPECT_THROW(sinError.GradeItem(), uxml::TErrorReactivo);
}

TEST(Reactivo7, RestoresTypedTextsAndTheirZeros) {
    TModeloReactivo7 m;
    // The saved entries carry spaces, an unknown unit text, a unit index 9 and a record without
    // separators. Typed texts are trimmed, and unusable units become -1.
    ASSERT_TRUE(m.Load(Documento("<valores>1</valores><cant_respuestas>2</cant_respuestas><decimales>2</decimales>"
                                 "<enteros>4</enteros><formula1>A</formula1><rango_error>0</rango_error>",
                                 "<Valores><valor>| |1000.5 |x</valor><valor>||0.00|9</valor><valor>junk</valor>"
                                 "</Valores>")));
    EXPECT_EQ(m.Tecleado(1, TCaja7::Numero), "1000.5");
    // Two decimals and thousands grouping change only the shown text; Tecleado keeps 1000.5.
    EXPECT_EQ(m.Mostrado(1, TCaja7::Numero), "1,000.50");
    EXPECT_EQ(m.UnidadElegida(1), -1);
    EXPECT_EQ(m.Mostrado(2, TCaja7::Numero), "0.00");
    EXPECT_EQ(m.Caja(1, TCaja7::Numero).capacidad, 8);
    const std::string s = Guardado(m);
    // Saving writes the cleaned fields back, and the unreadable record is still written starting
    // with its own text.
    EXPECT_NE(s.find("<valor>||1000.5|-1</valor><valor>||0.00|-1</valor><valor>junk||"), std::string::npos) << s;
}
