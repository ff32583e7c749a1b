/*
 * Tests the volume item. A document with dimension variables, texts with # placeholders, a
 * 48-number coordinate list and a correct volume is loaded, answered through Salir and graded.
 * Grading accepts entries within the optional Error tolerance. The texts get their placeholders
 * filled and lose paragraphs and line breaks, and broken numbers or coordinate lists make Load
 * throw and leave the model not loaded.
 */
#include <gtest/gtest.h>

#include "UModeloReactivo15.h"
#include "UXML_Utils.h"

using reactivos::TModeloReactivo15;

namespace {

// Builds "0,1,...,n-1". Forty-eight numbers load; 47 fail.
std::string Coordenadas(int n = 48) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(i);
    return s;
}

// An empty volume omits the Volumen tag altogether; extra goes right after it for Error or
// Decimales.
std::string Documento(const std::string& volumen, const std::string& extra = "", const std::string& respuestas = "",
                      const std::string& coordenadas = Coordenadas()) {
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><identificacion><encabezado>E</encabezado>"
           "</identificacion><Variable_H1>5 cm</Variable_H1><Variable_A2>4 cm</Variable_A2><Variable_D>cm3"
           "</Variable_D><Base><![CDATA[<p>Alto #H1,\r\n ancho #A2</p><p>&nbsp;</p>]]></Base><Respuesta>V (#D) =</Respuesta>" +
           (volumen.empty() ? std::string() : "<Volumen>" + volumen + "</Volumen>") + extra + "<Coordenadas>" +
           coordenadas + "</Coordenadas><puntos>3</puntos><respuestas>" + respuestas +
           "</respuestas><pantalla><pnlReferencia><FontSize>10</FontSize></pnlReferencia></pantalla></datos>";
}

std::string Guardado(TModeloReactivo15& m) {
    std::string s;
    m.SaveAnswers(s);
    return s;
}

}  // namespace

TEST(Reactivo15, ScoresWithinTheTolerance) {
    const struct {
        const char *volumen, *error, *tecleado;
        bool bien;
    } casos[] = {
        {"120", "0.5", "119.5", true}, {"120", "0.5", "120", true},  {"120", "0.5", "120.5", true},
        {"120", "0.5", "120.51", false}, {"120", "", "120", true},   {"120", "", "120.01", false},
        {"0", "", "", false},           {"0", "", "0", true},        {"-1", "2", "0", true},
    };
    // The tolerance bound is inclusive: 120 +- 0.5 accepts 119.5 and 120.5 but not 120.51. Without
    // Error only the exact value passes, an empty entry is wrong even for volume 0, and -1 +- 2
    // accepts 0.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.volumen) + " +- " + c.error + " typed " + c.tecleado);
        TModeloReactivo15 m;
        const std::string error = *c.error ? std::string("<Error>") + c.error + "</Error>" : "";
        ASSERT_TRUE(m.Load(Documento(c.volumen, error + "<Decimales>2</Decimales>")));
        m.Salir(c.tecleado);
        const std::string s = Guardado(m);
        const std::string p = c.bien ? "3" : "0";
        // Dimensions absent from the document appear as empty CDATA in the report.
        EXPECT_NE(s.find("<CALIFICA><TOTAL>1</TOTAL><CORRECTAS>" + p + "</CORRECTAS><CALIFICACION>" + p +
                         "</CALIFICACION><RESPUESTAS><RESPUESTA><H1><![CDATA[5 cm]]></H1><H2><![CDATA[]]></H2><H3><![CDATA[]]></H3>"
                         "<A1><![CDATA[]]></A1><A2><![CDATA[4 cm]]></A2><A3><![CDATA[]]></A3>"),
                  std::string::npos)
            << s;
    }
}

TEST(Reactivo15, TextsGetDimensionsAndLoseParagraphsAndBreaks) {
    TModeloReactivo15 m;
    ASSERT_TRUE(m.Load(Documento("120")));
    // The CR LF is dropped and the following space kept, giving "Alto 5 cm, ancho 4 cm".
    EXPECT_EQ(m.Base(), "Alto 5 cm, ancho 4 cm");
    EXPECT_EQ(m.Respuesta(), "V (cm3) =");
    const auto& h1 = m.Cotas()[0];
    EXPECT_EQ(h1.nombre, "H1");
    EXPECT_EQ(h1.linea, "LH1");
    // With coordinates 0..47, H1 gets x 0, y 1, x1 24 and y2 27, and A2, the fifth dimension, gets
    // x 16 and x1 40. This matches four coordinates per dimension in the first 24 and four more in
    // the next 24.
    EXPECT_EQ(h1.x, 0);
    EXPECT_EQ(h1.y, 1);
    EXPECT_EQ(h1.x1, 24);
    EXPECT_EQ(h1.y2, 27);
    EXPECT_TRUE(h1.flechaInicio && h1.flechaFin);
    const auto& a2 = m.Cotas()[4];
    EXPECT_EQ(a2.x, 16);
    EXPECT_EQ(a2.x1, 40);
    EXPECT_FALSE(a2.flechaInicio);
    EXPECT_TRUE(a2.flechaFin);
}

TEST(Reactivo15, SavesTypedTextAndRestoresTheZero) {
    TModeloReactivo15 m;
    ASSERT_TRUE(m.Load(Documento("1234.5", "<Decimales>1</Decimales>")));
    m.Salir(" 1234.5 ");
    // Salir trims the entry, and Mostrado shows it with a thousands separator at one decimal.
    EXPECT_EQ(m.Mostrado(), "1,234.5");
    const std::string s = Guardado(m);
    EXPECT_NE(s.find("<VALOR_CORRECTO>1234.5</VALOR_CORRECTO><VALOR_ERROR>0</VALOR_ERROR><RESPUESTA>1,234.5"
                     "</RESPUESTA><CALIFICA>3</CALIFICA>"),
              std::string::npos)
        << s;
    // The saved answer is the plain number, not the displayed text.
    EXPECT_NE(s.find("<Valores><valor>1234.5</valor></Valores>"), std::string::npos);
    TModeloReactivo15 cero;
    // A restored " 0 " counts as answered, unlike an empty entry, and earns the full 3 points.
    ASSERT_TRUE(cero.Load(Documento("0", "", "<Valores><valor> 0 </valor></Valores>")));
    EXPECT_EQ(cero.Mostrado(), "0");
    cero.GradeItem();
    EXPECT_DOUBLE_EQ(cero.Score(), 3);
}

TEST(Reactivo15, BrokenNumbersAndCoordinatesFailTheLoad) {
    for (const std::string& doc :
         {Documento(""), Documento("x"), Documento("1", "<Error>abc</Error>"), Documento("1", "", "", Coordenadas(47)),
          Documento("1", "", "", Coordenadas(47) + ",x"), Documento("1", "", "", "")}) {
        TModeloReactivo15 m;
        EXPECT_THROW(m.Load(doc), uxml::TErrorReactivo) << doc;
        EXPECT_FALSE(m.Cargado());
    }
}
