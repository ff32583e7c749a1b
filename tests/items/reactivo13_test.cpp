/*
 * Checks the sequence item model. Each test builds a document with the fixed sequence "3, 7, 11,
 * __" and a correct term, loads it, answers through Escribe and grades through the text
 * SaveAnswers writes. Scoring is all or nothing at the item's points, Tecleado normalises typing,
 * and restoring reads only an answer under Valores/valor.
 */
#include <gtest/gtest.h>

#include "UModeloReactivo13.h"

using reactivos::TModeloReactivo13;

namespace {

// Puts the correct term and the saved answers into the XML as given; puntos defaults to 3, which
// is the full score the tests expect.
std::string Documento(const std::string& valor, const std::string& respuestas = "", const std::string& puntos = "3") {
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><identificacion><encabezado>E</encabezado>"
           "</identificacion><base>B<p>&nbsp;</p></base><Sucesion><![CDATA[3, 7, 11, __]]></Sucesion><valor>" +
           valor + "</valor><puntos>" + puntos + "</puntos><respuestas>" + respuestas +
           "</respuestas><pantalla></pantalla></datos>";
}

std::string Guardado(TModeloReactivo13& m) {
    std::string s;
    m.SaveAnswers(s);
    return s;
}

}  // namespace

TEST(Reactivo13, RightOnlyWhenTheTrimmedTermMatchesExactly) {
    // Expected verdicts: spaces and tabs are trimmed on both sides, case counts, and "21.0" is not
    // "21". An empty answer is wrong even against an empty term, while a lone space matches it.
    const struct {
        const char *valor, *respuesta;
        bool bien;
    } casos[] = {
        {"21", "21", true},    {"21", " 21", true},  {"21", "21.0", false}, {" 21\t", "21 ", true},
        {"x2", "X2", false},   {"X2", "X2", true},   {"", "", false},       {"", " ", true},
        {"15", "", false},
    };
    for (const auto& c : casos) {
        TModeloReactivo13 m;
        ASSERT_TRUE(m.Load(Documento(c.valor)));
        m.Escribe(c.respuesta);
        const std::string s = Guardado(m);
        const std::string p = c.bien ? "3" : "0";
        // The report must show one question and the same figure, 3 or 0, for CORRECTAS and
        // CALIFICACION, followed by the sequence in CDATA.
        EXPECT_NE(s.find("<CALIFICA><TOTAL>1</TOTAL><CORRECTAS>" + p + "</CORRECTAS><CALIFICACION>" + p +
                         "</CALIFICACION><RESPUESTAS><RESPUESTA><SUCESION><![CDATA[3, 7, 11, __]]></SUCESION><VALOR_CORRECTO"),
                  std::string::npos)
            << c.valor << " / '" << c.respuesta << "' " << s;
        EXPECT_NE(s.find("<CALIFICA>" + p + "</CALIFICA></RESPUESTA></RESPUESTAS></CALIFICA>"), std::string::npos);
        EXPECT_DOUBLE_EQ(m.Score(), c.bien ? 3 : 0);
    }
}

TEST(Reactivo13, TypingIsUpperCaseAndSevenCharactersAtMost) {
    EXPECT_EQ(TModeloReactivo13::Tecleado("x2"), "X2");
    EXPECT_EQ(TModeloReactivo13::Tecleado("abcdefgh"), "ABCDEFG");
    EXPECT_EQ(TModeloReactivo13::Tecleado("\xE9t\xE9"), "\xE9T\xE9");  // only ASCII letters change
}

TEST(Reactivo13, RestoresAndSavesTheAnswer) {
    TModeloReactivo13 m;
    // Base drops the trailing empty paragraph, so "B<p>&nbsp;</p>" reads as "B".
    ASSERT_TRUE(m.Load(Documento("15", "<Valores><valor>15</valor></Valores>")));
    EXPECT_EQ(m.Respuesta(), "15");
    EXPECT_EQ(m.Sucesion(), "3, 7, 11, __");
    EXPECT_EQ(m.Base(), "B");
    const std::string s = Guardado(m);
    EXPECT_NE(s.find("<respuestas><Valores><valor>15</valor></Valores></respuestas>"), std::string::npos);
    EXPECT_DOUBLE_EQ(m.Score(), 3);
    TModeloReactivo13 sin;
    // An answer under any tag other than Valores/valor is not restored.
    ASSERT_TRUE(sin.Load(Documento("15", "<otro>15</otro>")));
    EXPECT_EQ(sin.Respuesta(), "");
}
