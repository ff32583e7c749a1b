/*
 * Tests the equation item model TModeloReactivo8. Each case builds an item document with
 * Documento, loads it, types answers with Escribe, and checks the score section that GradeItem
 * returns after Compacto strips its layout. A second test follows a typed zero through display,
 * SaveAnswers and a reload into a fresh model. A third checks that a saved Valores list is refused
 * unless it holds two values. In every case Load comes before Escribe and GradeItem.
 */
#include <gtest/gtest.h>

#include "UModeloReactivo8.h"
#include "UXML_Utils.h"

using reactivos::TModeloReactivo8;

namespace {

// Builds a minimal item document. ec1 and ec2 go into CDATA as the two equations, v1 and v2 are
// the expected values, cant is the number of boxes and fijar fixes the order. puntos is the item's
// points, and respuestas is inserted raw inside the respuestas element. ec1 is padded with spaces
// inside its CDATA, so the loader must tolerate them.
std::string Documento(const std::string& ec1, const std::string& ec2, const std::string& v1, const std::string& v2,
                      int cant, int fijar, int puntos = 1, const std::string& respuestas = "") {
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><identificacion><encabezado>E</encabezado>"
           "</identificacion><base>Halla #A y #B<p>&nbsp;</p></base><variable1>x</variable1><variable2></variable2>"
           "<valor1>" + v1 + "</valor1><valor2>" + v2 + "</valor2><Ecuacion1><texto><![CDATA[ " + ec1 +
           " ]]></texto></Ecuacion1><Ecuacion2><texto><![CDATA[" + ec2 + "]]></texto></Ecuacion2><Leyenda1>x</Leyenda1>"
           "<Leyenda2>y</Leyenda2><cant_respuestas>" + std::to_string(cant) + "</cant_respuestas><fijar>" +
           std::to_string(fijar) + "</fijar><puntos>" + std::to_string(puntos) + "</puntos><respuestas>" + respuestas +
           "</respuestas><pantalla></pantalla></datos>";
}

// The score section's text without its line breaks and indentation.
std::string Compacto(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        // A newline and every space right after it are dropped; spaces elsewhere are kept, so "a\n
        // b" becomes "ab" while "a b" stays.
        if (s[i] == '\n') {
            while (i + 1 < s.size() && s[i + 1] == ' ') ++i;
            continue;
        }
        r += s[i];
    }
    return r;
}

}  // namespace

// Each row gives the document inputs, the two typed answers, and the expected correct count and
// grade. CALIFICACION is puntos times the fraction correct: puntos 3 with one of two boxes right
// gives 1.5, and puntos 3 with two of three asked gives 2.
TEST(Reactivo8, BoxesScoreByExactEqualityInTheOrderTheItemAllows) {
    const std::string cuad = "x<sup>2</sup>-5x+6=0";
    const struct {
        std::string ec1, ec2, v1, v2;
        int cant, fijar, puntos;
        const char *r1, *r2;
        int correctas;
        const char* calificacion;
    } casos[] = {
        {cuad, "", "2", "3", 2, 0, 1, "3", "2", 2, "1"},
        {cuad, "", "2", "3", 2, 0, 1, "2", "3", 2, "1"},
        {cuad, "", "2", "3", 2, 0, 1, "2", "2", 1, "0.5"},  // the second 2 finds no entry left
        {cuad, "", "2", "3", 2, 1, 1, "3", "2", 0, "0"},    // order fixed
        {cuad, "", "2", "3", 2, 1, 3, "2", "5", 1, "1.5"},
        {"x+y=1", "x-y=3", "2", "-1", 2, 0, 1, "2", "-1", 2, "1"},  // a system: order always fixed
        {"x+y=1", "x-y=3", "2", "-1", 2, 0, 1, "-1", "2", 0, "0"},
        {"2x=0", "", "0", "0", 1, 0, 1, "", "", 0, "0"},     // an untouched box never matches 0
        {"2x=0", "", "0", "0", 1, 0, 1, "0", "", 1, "1"},    // a typed 0 does
        {"x=2.5", "", "2.5004", "0", 1, 0, 1, "2.5", "", 1, "1"},  // valor1 read with 3 decimals
        {"x=2.5", "", "2.5004", "0", 1, 0, 1, "2.50", "", 1, "1"},
        {"x=2.5", "", "2.5004", "0", 1, 0, 1, "2.51", "", 0, "0"},
        {"3x=6", "", "2", "7", 1, 0, 1, "2", "7", 1, "1"},   // one box: the second is not compared
        {"", "", "2", "3", 2, 0, 2, "2", "3", 2, "2"},       // no equation: fixed order
        {cuad, "", "2", "3", 0, 0, 2, "", "", 0, "0"},       // no box shown
        {cuad, "", "2", "3", 3, 0, 3, "3", "2", 2, "2"},     // three asked, two boxes
    };
    for (const auto& c : casos) {
        // The trace names the equations and both answers so that a failing row can be told apart
        // from the others.
        SCOPED_TRACE(c.ec1 + " / " + c.ec2 + " answered " + c.r1 + ", " + c.r2);
        TModeloReactivo8 m;
        // Documento is called without respuestas, so no saved answers are restored and both boxes
        // start empty before Escribe.
        ASSERT_TRUE(m.Load(Documento(c.ec1, c.ec2, c.v1, c.v2, c.cant, c.fijar, c.puntos)));
        m.Escribe(1, c.r1);
        m.Escribe(2, c.r2);
        // The expected TOTAL is cant rather than the number of boxes compared, as the three-asked
        // row shows with TOTAL 3 and CORRECTAS 2.
        const std::string s = Compacto(m.GradeItem());
        EXPECT_NE(s.find("<TOTAL>" + std::to_string(c.cant) + "</TOTAL><CORRECTAS>" + std::to_string(c.correctas) +
                         "</CORRECTAS><CALIFICACION>" + c.calificacion + "</CALIFICACION>"),
                  std::string::npos)
            << s;
    }
}

TEST(Reactivo8, TypedZeroStaysVisibleAndTheScoreSectionRecordsShownTexts) {
    TModeloReactivo8 m;
    ASSERT_TRUE(m.Load(Documento("x<sup>2</sup>-x=0", "", "0", "1", 2, 0)));
    // #A is replaced by variable1 "x", while #B is left as written.
    EXPECT_EQ(m.Base(), "Halla x y #B");
    // The prepared equation rewrites <sup>2</sup> as ^(2).
    EXPECT_EQ(m.EcuacionPreparada(1), "x^(2)-x=0");
    m.Escribe(1, "0");
    // Mostrado shows a typed value with two decimals, so "0" displays as "0.00" rather than being
    // blanked.
    EXPECT_EQ(m.Mostrado(1), "0.00");
    m.Escribe(2, "1");
    EXPECT_EQ(m.Mostrado(2), "1.00");
    std::string s;
    // SaveAnswers writes one RESPUESTA record with both formulas, both expected values, the shown
    // texts and a CALIFICA flag for each box.
    m.SaveAnswers(s);
    EXPECT_NE(s.find("<RESPUESTAS><RESPUESTA><FORMULA1><![CDATA[x<sup>2</sup>-x=0]]></FORMULA1><FORMULA2><![CDATA[]]>"
                     "</FORMULA2><VALOR1>0</VALOR1><VALOR2>1</VALOR2><RESPUESTA1>0.00</RESPUESTA1><RESPUESTA2>1.00"
                     "</RESPUESTA2><CALIFICA1>1</CALIFICA1><CALIFICA2>1</CALIFICA2></RESPUESTA></RESPUESTAS>"),
              std::string::npos)
        << s;
    // The typed values are also written under respuestas/Valores, in box order, which is the
    // section Load reads back.
    EXPECT_NE(s.find("<respuestas><Valores><valor>0</valor><valor>1</valor></Valores></respuestas>"), std::string::npos);
    // Restored, a saved "0" stays visible and still scores.
    TModeloReactivo8 otra;
    // Load takes the saved text itself, which now carries the Valores section, so the boxes come
    // back filled.
    ASSERT_TRUE(otra.Load(s));
    EXPECT_EQ(otra.Mostrado(1), "0.00");
    otra.GradeItem();
    EXPECT_DOUBLE_EQ(otra.Score(), 1);
    // Leaving a box with text that has no 0 blanks a zero again.
    otra.Escribe(1, "-");
    EXPECT_EQ(otra.Mostrado(1), "");
}

// A Valores list with a single valor makes Load throw TErrorReactivo, while a respuestas section
// without Valores loads and leaves the boxes empty.
TEST(Reactivo8, SavedAnswersNeedTwoValues) {
    TModeloReactivo8 m;
    EXPECT_THROW(m.Load(Documento("x=1", "", "1", "0", 1, 0, 1, "<Valores><valor>1</valor></Valores>")),
                 uxml::TErrorReactivo);
    ASSERT_TRUE(m.Load(Documento("x=1", "", "1", "0", 1, 0, 1, "<Otros/>")));
    EXPECT_EQ(m.Tecleado(1), "");
}
