/*
 * Tests the slope item. Each test loads a document with two points, a tolerance and a point value,
 * types an answer, and checks the score section or the saved answers. The expected value is the
 * slope (Y2−Y1)/(X2−X1) rounded to two decimals, and an answer within the tolerance earns all the
 * points. Documento assembles the item from optional raw fragments, and Guardado returns the whole
 * output of SaveAnswers.
 */
#include <gtest/gtest.h>

#include "UModeloReactivo10.h"
#include "UXML_Utils.h"

using reactivos::TModeloReactivo10;

namespace {

// error and puntos are raw fragments, so passing "" leaves that element out entirely; respuestas
// goes inside <respuestas>.
std::string Documento(int x1, int y1, int x2, int y2, const std::string& error = "<rango_error>0.01</rango_error>",
                      const std::string& puntos = "<puntos>2</puntos>", const std::string& respuestas = "") {
    // Writes one integer element, for example <X1>-2</X1>.
    auto n = [](const char* k, int v) { return "<" + std::string(k) + ">" + std::to_string(v) + "</" + k + ">"; };
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><identificacion><encabezado>E</encabezado>"
           "</identificacion><base>B</base>" +
           n("X1", x1) + n("Y1", y1) + n("X2", x2) + n("Y2", y2) + error + puntos + "<respuestas>" + respuestas +
           "</respuestas><pantalla></pantalla></datos>";
}

std::string Guardado(TModeloReactivo10& m) {
    std::string s;
    m.SaveAnswers(s);
    return s;
}

}  // namespace

TEST(Reactivo10, ScoresWithinTheToleranceOfTheRoundedSlope) {
    const struct {
        int x1, y1, x2, y2;
        const char* error;
        const char* respuesta;
        bool bien;
    } casos[] = {
        {-2, 1, 2, 3, "0.01", "0.49", true}, {-2, 1, 2, 3, "0.01", "0.5", true}, {-2, 1, 2, 3, "0.01", "0.51", true},
        {-2, 1, 2, 3, "0.01", "0.52", false}, {0, 0, 3, 2, "0", "0.67", true},   {0, 0, 3, 2, "0", "0.66", false},
        {0, 0, 8, 1, "0", "0.13", true},      {0, 4, 5, 4, "1", "0", false},     {0, 4, 5, 4, "1", "", false},
        {0, 0, 2, -6, "0", "-3", true},
    };
    // Example: (−2,1) to (2,3) gives 2/4 = 0.5, so with tolerance 0.01 answers from 0.49 to 0.51
    // pass and 0.52 fails. (0,0) to (8,1) gives 0.125, rounded to 0.13. With a horizontal segment
    // neither "0" nor an empty answer earns the points.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.respuesta) + " against " + std::to_string(c.y2 - c.y1) + "/" +
                     std::to_string(c.x2 - c.x1));
        TModeloReactivo10 m;
        ASSERT_TRUE(m.Load(Documento(c.x1, c.y1, c.x2, c.y2, std::string("<rango_error>") + c.error + "</rango_error>")));
        m.Escribe(TModeloReactivo10::kRespuesta, c.respuesta);
        const std::string s = Guardado(m);
        const std::string p = c.bien ? "2" : "0";
        // The result is all or nothing: TOTAL is 1, and CORRECTAS and CALIFICACION are both the 2
        // points or 0.
        EXPECT_NE(s.find("<CALIFICA><TOTAL>1</TOTAL><CORRECTAS>" + p + "</CORRECTAS><CALIFICACION>" + p +
                         "</CALIFICACION><RESPUESTAS><RESPUESTA>"),
                  std::string::npos)
            << s;
        // The nested record of the answer repeats the same value in its own CALIFICA.
        EXPECT_NE(s.find("<CALIFICA>" + p + "</CALIFICA></RESPUESTA></RESPUESTAS></CALIFICA>"), std::string::npos);
    }
}

TEST(Reactivo10, ScoreSectionAndAnswers) {
    TModeloReactivo10 m;
    // With no puntos element a right answer is worth 1. ".67" matches 2/3 rounded to 0.67, even
    // with tolerance 0.005.
    ASSERT_TRUE(m.Load(Documento(0, 0, 3, 2, "<rango_error>0.005</rango_error>", "")));
    m.Escribe(TModeloReactivo10::kRespuesta, ".67");
    const std::string s = Guardado(m);
    // The record lists the points, the rounded correct value, the tolerance as written, the answer
    // normalized to "0.67" and its mark.
    EXPECT_NE(s.find("<RESPUESTA><X1>0</X1><Y1>0</Y1><X2>3</X2><Y2>2</Y2><VALOR_CORRECTO>0.67</VALOR_CORRECTO>"
                     "<ERROR>0.005</ERROR><RESPUESTA>0.67</RESPUESTA><CALIFICA>1</CALIFICA></RESPUESTA>"),
              std::string::npos)
        << s;
    // Three valor children are saved and the typed text, kept as typed, is the third; an empty
    // value is written as an empty element.
    EXPECT_NE(s.find("<respuestas><Valores><valor/><valor/><valor>.67</valor></Valores></respuestas>"),
              std::string::npos)
        << s;
    TModeloReactivo10 vacio;
    ASSERT_TRUE(vacio.Load(Documento(0, 0, 3, 2)));
    // An untouched answer is recorded as 0.
    EXPECT_NE(Guardado(vacio).find("<RESPUESTA>0</RESPUESTA>"), std::string::npos);
}

TEST(Reactivo10, ATypedZeroStaysVisibleAndComesBack) {
    TModeloReactivo10 m;
    ASSERT_TRUE(m.Load(Documento(0, 0, 3, 2)));
    const int c = TModeloReactivo10::kRespuesta;
    // A typed "0" or "0.00" is shown as typed, and "" clears the box.
    m.Escribe(c, "0");
    EXPECT_EQ(m.Mostrado(c), "0");
    m.Escribe(c, "0.00");
    EXPECT_EQ(m.Mostrado(c), "0.00");
    m.Escribe(c, "");
    EXPECT_EQ(m.Mostrado(c), "");
    m.Escribe(c, "0");
    TModeloReactivo10 otra;
    // Reloading the saved document brings back the visible "0".
    ASSERT_TRUE(otra.Load(Guardado(m)));
    EXPECT_EQ(otra.Mostrado(c), "0");
    TModeloReactivo10 restaurada;
    ASSERT_TRUE(restaurada.Load(
        Documento(0, 0, 3, 2, "<rango_error>0</rango_error>", "", "<Valores><valor>1</valor><valor/><valor>0.0</valor></Valores>")));
    EXPECT_EQ(restaurada.Mostrado(c), "");  // only "0" and "0.00" keep their zero
    // Index 0 reads the first saved value.
    EXPECT_EQ(restaurada.Mostrado(0), "1");
}

TEST(Reactivo10, LoadFailsWithoutToleranceOrSlope) {
    // Load throws TErrorReactivo and leaves the model unloaded when the tolerance is missing or
    // not a number, or when X1 equals X2 so no slope exists.
    for (const std::string& doc : {Documento(0, 0, 3, 2, ""), Documento(0, 0, 3, 2, "<rango_error>x</rango_error>"),
                                   Documento(1, 0, 1, 5)}) {
        TModeloReactivo10 m;
        EXPECT_THROW(m.Load(doc), uxml::TErrorReactivo) << doc;
        EXPECT_FALSE(m.Cargado());
    }
}
