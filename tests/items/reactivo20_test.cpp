/*
 * Loads a type-20 item built from four values A to D, a formula and two chart elements, types an
 * answer and checks what SaveAnswers and GradeItem produce. The typed number counts as right when
 * it equals the formula's result at two decimals, and a right answer earns the document's 2
 * points; a wrong one scores 0. Other tests cover the thousands-formatted text that is shown and
 * its round trip through a saved document, the chart settings, documents that Load rejects by
 * throwing TErrorReactivo, and formula errors that reach the avisoEvaluador callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UModeloReactivo20.h"
#include "UXML_Utils.h"

using reactivos::TModeloReactivo20;

namespace {

// The four values fill ID_Valor_A to ID_Valor_D. extra is spliced in after the elements and before
// puntos, and respuestas lands inside the respuestas element, so a saved document can be fed back
// through Load.
std::string Documento(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                      const std::string& formula, const std::string& extra = "", const std::string& respuestas = "") {
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><identificacion><encabezado>E</encabezado>"
           "</identificacion><instrucciones>#A y #B<p>&nbsp;</p></instrucciones><ID_Valor_A>" +
           a + "</ID_Valor_A><ID_Valor_B>" + b + "</ID_Valor_B><ID_Valor_C>" + c + "</ID_Valor_C><ID_Valor_D>" + d +
           "</ID_Valor_D><Formula>" + formula +
           "</Formula><elementos><e><ID_elemento>1</ID_elemento><Elemento>Lunes</Elemento><Color>255</Color>"
           "<valor>40</valor></e><e><ID_elemento>2</ID_elemento><Elemento>Martes</Elemento><Color>65280</Color>"
           "<valor>25</valor></e></elementos>" +
           extra + "<puntos>2</puntos><respuestas>" + respuestas +
           "</respuestas><pantalla><pnlReferencia><FontSize>8</FontSize></pnlReferencia></pantalla></datos>";
}

std::string Guardado(TModeloReactivo20& m) {
    std::string s;
    m.SaveAnswers(s);
    return s;
}

}  // namespace

TEST(Reactivo20, AnswerEqualsTheFormulaToTwoDecimals) {
    // Each row gives the four values, the formula, the typed text, the expected VALOR_CORRECTO and
    // whether the answer scores. Both sides meet at two decimals: 2/3 gives 0.67, so 0.666 matches
    // and 0.664 does not, and 15.01 misses 15.00. In the last row " 2 " and "1e1" still read as 2
    // and 10, giving 20.
    const struct {
        const char *a, *b, *c, *d, *formula, *tecleado, *correcto;
        bool bien;
    } casos[] = {
        {"Lunes", "Martes", "40", "25", "#C-#D", "15", "15.00", true},
        {"Lunes", "Martes", "40", "25", "#C-#D", "15.0", "15.00", true},
        {"Lunes", "Martes", "40", "25", "#C-#D", "15.01", "15.00", false},
        {"2", "3", "", "", "#A/#B", "0.666", "0.67", true},
        {"2", "3", "", "", "#A/#B", "0.664", "0.67", false},
        {"5", "5", "", "", "#A-#B", "0", "0.00", false},  // a zero blanks: never right
        {" 2 ", "1e1", "x", "", "#A*#B", "20", "20.00", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.formula) + " typed " + c.tecleado);
        TModeloReactivo20 m;
        ASSERT_TRUE(m.Load(Documento(c.a, c.b, c.c, c.d, c.formula)));
        m.Escribe(c.tecleado);
        const std::string s = Guardado(m);
        // A right answer shows 2 in both CORRECTAS and CALIFICACION and a wrong one shows 0, while
        // TOTAL stays 1.
        const std::string p = c.bien ? "2" : "0";
        EXPECT_NE(s.find("<CALIFICA><TOTAL>1</TOTAL><CORRECTAS>" + p + "</CORRECTAS><CALIFICACION>" + p +
                         "</CALIFICACION><RESPUESTAS><RESPUESTA><FORMULA>" + c.formula + "</FORMULA>"),
                  std::string::npos)
            << s;
        EXPECT_NE(s.find(std::string("<VALOR_CORRECTO>") + c.correcto + "</VALOR_CORRECTO>"), std::string::npos) << s;
    }
}

TEST(Reactivo20, ShownTextIsSavedRecordedAndRestored) {
    TModeloReactivo20 m;
    ASSERT_TRUE(m.Load(Documento("1234.5", "", "", "", "#A")));
    // With B empty and the trailing empty paragraph gone, only "1234.5 y " is left.
    EXPECT_EQ(m.Instrucciones(), "1234.5 y ");
    m.Escribe("1234.5");
    EXPECT_EQ(m.Mostrado(), "1,234.50");
    const std::string s = Guardado(m);
    EXPECT_NE(s.find("<RESPUESTA>1,234.50</RESPUESTA><CALIFICA>2</CALIFICA>"), std::string::npos) << s;
    EXPECT_NE(s.find("<respuestas><Valores><valor>1,234.50</valor></Valores></respuestas>"), std::string::npos);
    TModeloReactivo20 otra;
    ASSERT_TRUE(otra.Load(s));
    EXPECT_EQ(otra.Mostrado(), "1,234.50");
    otra.GradeItem();
    EXPECT_DOUBLE_EQ(otra.Score(), 2);
    // Grading again records the same formula.
    EXPECT_EQ(otra.GradeItem(), otra.GradeItem());
}

TEST(Reactivo20, ChartDataAndBrokenDocuments) {
    TModeloReactivo20 m;
    ASSERT_TRUE(m.Load(Documento("1", "2", "", "", "#A", "<tipo_grafica>2</tipo_grafica><Max_Y>50</Max_Y>")));
    EXPECT_TRUE(m.Grafica().pastel);
    ASSERT_EQ(m.Grafica().datos.size(), 2u);
    EXPECT_EQ(m.Grafica().datos[1].elemento, "Martes");
    // Color 65280 in the document is 0x00FF00.
    EXPECT_EQ(m.Grafica().datos[1].color, 0x00FF00u);
    EXPECT_EQ(m.Grafica().maxY, 50);

    const std::string bueno = Documento("1", "2", "", "", "#A");
    // Returns a copy of the valid document with the first occurrence of a replaced by b. Each
    // variant below breaks one thing (a non-numeric valor, a missing Color, ID_elemento or
    // FontSize, a renamed elements list), and Load must throw on each.
    auto cambia = [&](const std::string& a, const std::string& b) {
        std::string s = bueno;
        return s.replace(s.find(a), a.size(), b);
    };
    for (const std::string& doc : {cambia("<valor>25</valor>", "<valor>x</valor>"),
                                   cambia("<Color>255</Color>", ""),
                                   cambia("<ID_elemento>2</ID_elemento>", ""),
                                   cambia("<FontSize>8</FontSize>", ""),
                                   [&] {
                                       std::string s = cambia("<elementos>", "<otros>");
                                       // 12 is the length of "</elementos>", so the closing tag is
                                       // renamed to match the opening one.
                                       return s.replace(s.find("</elementos>"), 12, "</otros>");
                                   }()}) {
        TModeloReactivo20 malo;
        EXPECT_THROW(malo.Load(doc), uxml::TErrorReactivo) << doc;
    }
}

TEST(Reactivo20, FormulaErrorsFailGradingAndAreShown) {
    std::vector<std::string> avisos;
    TModeloReactivo20 m;
    m.avisoEvaluador = [&](const std::string& s) { avisos.push_back(s); };
    // B is 0, so #A/#B divides by zero when graded: GradeItem throws, and the callback runs
    // exactly once.
    ASSERT_TRUE(m.Load(Documento("1", "0", "", "", "#A/#B")));
    m.Escribe("1");
    EXPECT_THROW(m.GradeItem(), uxml::TErrorReactivo);
    EXPECT_EQ(avisos.size(), 1u);
}
