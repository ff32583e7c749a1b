/*
 * Tests the range item. The variables A, B and D are substituted into Base, Pregunta and Respuesta
 * through #-marks. RMin and RMax give closed bounds, and Decimales sets how the typed value is
 * shown. A number committed with Salir earns the full points when it lies within the bounds. The
 * tests cover grading, the shown text of the box, substitution and the saved record, restoring
 * saved answers, and the failures of Load.
 */
#include <gtest/gtest.h>

#include "UModeloReactivo11.h"
#include "UXML_Utils.h"
#include "hijo_doc.h"

using reactivos::TModeloReactivo11;

namespace {

// Base ends in an empty paragraph that Base() drops. Variable_B is "#A", which shows that a
// substituted value is not searched again. #C has no variable, so it is removed from Pregunta.
std::string Documento(const std::string& rmin, const std::string& rmax, const std::string& extra = "",
                      const std::string& respuestas = "", const std::string& decimales = "2") {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><identificacion><encabezado>E</encabezado>"
        "</identificacion><Variable_A>3</Variable_A><Variable_B>#A</Variable_B><Variable_D>m</Variable_D>"
        "<Base><![CDATA[<p>Lado #A y #B</p><p>&nbsp;</p>]]></Base><Pregunta>#C?</Pregunta>"
        "<Respuesta>Mide #A #D</Respuesta>";
    // An empty bound leaves its element out, and Load must then reject the document.
    if (!rmin.empty()) s += "<RMin>" + rmin + "</RMin>";
    if (!rmax.empty()) s += "<RMax>" + rmax + "</RMax>";
    return s + "<Decimales>" + decimales + "</Decimales>" + extra + "<puntos>2</puntos><respuestas>" + respuestas +
           "</respuestas><pantalla></pantalla></datos>";
}

// Replaces the first occurrence of a in s with b.
std::string Cambia(std::string s, const std::string& a, const std::string& b) {
    return s.replace(s.find(a), a.size(), b);
}

}  // namespace

TEST(Reactivo11, ScoresWithinTheClosedRange) {
    const struct {
        const char *rmin, *rmax, *tecleado;
        bool dentro;
    } casos[] = {
        {"2.5", "3.5", "2.5", true},  {"2.5", "3.5", "3", true},    {"2.5", "3.5", "3.5", true},
        {"2.5", "3.5", "2.49", false}, {"2.5", "3.5", "3.51", false}, {"4", "4", "4", true},
        {"4", "4", "4.01", false},     {"-1", "1", "0", true},        {"-1", "1", "", false},
        {"3", "1", "2", false},        {"-1", "1", "-0.5", true},     {"0", "10", "abc", false},
    };
    // Both bounds are inclusive, so 2.5 and 3.5 pass while 2.49 and 3.51 fail. A reversed range
    // (3..1) accepts nothing, and empty or non-numeric input scores 0.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.rmin) + ".." + c.rmax + " typed " + c.tecleado);
        TModeloReactivo11 m;
        ASSERT_TRUE(m.Load(Documento(c.rmin, c.rmax)));
        // Salir commits the typed text the way leaving the box does; grading reads that committed
        // value.
        m.Salir(c.tecleado);
        const std::string califica = m.GradeItem();
        EXPECT_EQ(Hijo(califica, "TOTAL"), "1");
        EXPECT_EQ(Hijo(califica, "CORRECTAS"), c.dentro ? "2" : "0");
        EXPECT_EQ(Hijo(califica, "CALIFICACION"), c.dentro ? "2" : "0");
        EXPECT_DOUBLE_EQ(m.Score(), c.dentro ? 2 : 0);
    }
}

TEST(Reactivo11, ATypedZeroStaysVisibleAndAnUntouchedBoxIsBlank) {
    TModeloReactivo11 m;
    ASSERT_TRUE(m.Load(Documento("-1", "1")));
    // Before any input the box is blank.
    EXPECT_EQ(m.Mostrado(), "");
    m.Salir("0");
    // With Decimales 2 the value is shown with two decimals, and a typed "0" stays visible as
    // "0.00" instead of blanking.
    EXPECT_EQ(m.Mostrado(), "0.00");
    m.Salir("-.5");
    EXPECT_EQ(m.Mostrado(), "-0.50");
    m.Salir("");  // no "0" typed: a zero blanks again
    EXPECT_EQ(m.Mostrado(), "");
    m.Salir("1234.567");
    // Thousands get a comma and the decimals are rounded: 1234.567 shows as "1,234.57". The box is
    // expected to report a capacity of 10.
    EXPECT_EQ(m.Mostrado(), "1,234.57");
    EXPECT_EQ(m.Caja().capacidad, 10);
}

TEST(Reactivo11, ValuesGoIntoTheTextsAndTheScoreSection) {
    TModeloReactivo11 m;
    ASSERT_TRUE(m.Load(Documento("2.5", "3.25")));
    EXPECT_EQ(m.Base(), "<p>Lado 3 y #A</p>");  // a value put in is not searched again
    // D is "m", so "Mide #A #D" becomes "Mide 3 m".
    EXPECT_EQ(m.Respuesta(), "Mide 3 m");
    EXPECT_EQ(m.Pregunta(), "?");
    EXPECT_EQ(m.Unidades(), "m");
    m.Salir("3");
    std::string guardado;
    m.SaveAnswers(guardado);
    // The record lists each variable in CDATA (C is empty), the bounds as written, and the answer
    // as shown, "3.00".
    EXPECT_NE(guardado.find("<CALIFICA><TOTAL>1</TOTAL><CORRECTAS>2</CORRECTAS><CALIFICACION>2</CALIFICACION>"
                            "<VARIABLE_A><![CDATA[3]]></VARIABLE_A><VARIABLE_B><![CDATA[#A]]></VARIABLE_B>"
                            "<VARIABLE_C><![CDATA[]]></VARIABLE_C><VARIABLE_D><![CDATA[m]]></VARIABLE_D>"
                            "<RANGO_MIN>2.5</RANGO_MIN><RANGO_MAX>3.25</RANGO_MAX><RESPUESTA>3.00</RESPUESTA>"
                            "</CALIFICA><pantalla"),
              std::string::npos)
        << guardado;
    // The saved value is the shown text, not the typed one.
    EXPECT_NE(guardado.find("<respuestas><Valores><valor>3.00</valor></Valores></respuestas>"), std::string::npos);
}

TEST(Reactivo11, RestoresTheShownTextAndItsZero) {
    const struct {
        const char* guardado;
        const char* mostrado;
    } casos[] = {{"0", "0.00"}, {"0.00", "0.00"}, {"0.0", ""}, {"1,234.50", "1,234.50"}, {"x", ""}};
    for (const auto& c : casos) {
        TModeloReactivo11 m;
        ASSERT_TRUE(
            m.Load(Documento("-1", "2000", "", std::string("<Valores><valor>") + c.guardado + "</valor></Valores>")));
        EXPECT_EQ(m.Mostrado(), c.mostrado) << c.guardado;
    }
    TModeloReactivo11 cero;
    // With Decimales 0 the restored "0" shows as "0" and still scores 2, since 0 lies within
    // −1..1.
    ASSERT_TRUE(cero.Load(Documento("-1", "1", "", "<Valores><valor>0</valor></Valores>", "0")));
    EXPECT_EQ(cero.Mostrado(), "0");
    cero.GradeItem();
    EXPECT_DOUBLE_EQ(cero.Score(), 2);
}

TEST(Reactivo11, BoundsAreRequiredNumbers) {
    // Each document lacks a bound, has a bound that is not a number or uses a comma as the decimal
    // mark, or has an empty RMin element. Load must throw TErrorReactivo for each and leave the
    // model unloaded.
    for (const auto& doc : {Documento("", "3"), Documento("1", ""), Documento("x", "3"), Documento("1", "3,5"),
                            Cambia(Documento("1", "3"), "<RMin>1</RMin>", "<RMin></RMin>")}) {
        TModeloReactivo11 m;
        EXPECT_THROW(m.Load(doc), uxml::TErrorReactivo) << doc;
        EXPECT_FALSE(m.Cargado());
    }
}
