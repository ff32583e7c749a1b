/*
 * Tests the numeric box TCajaNumerica and the multi-row item TModeloReactivo12. For the box, they
 * check which partial texts it admits while typing, how AlSalir formats a committed value, and
 * which number syntax EsNumero accepts. The item tests load numbered Pregunta, Respuesta, Tipo and
 * Error elements, then type into a row with Captura or choose a list entry with EligeLista. They
 * read back the score section or the saved answers, which are then loaded again to check
 * restoration. Rows of Tipo "S" take their entries from listado1 together with compartir_lista, or
 * from the item's own listado.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UCajaNumerica.h"
#include "UModeloReactivo12.h"
#include "UXML_Utils.h"
#include "hijo_doc.h"

using reactivos::TCajaNumerica;
using reactivos::TModeloReactivo12;

namespace {

// One row of the item. tipo defaults to "C", and an empty error leaves the Error element out.
struct Fila {
    std::string pregunta, respuesta, tipo = "C", error;
};

// Rows are numbered from 1 in the element names (Pregunta1, Respuesta1 …). Respuesta goes in
// CDATA, so its markup and entities stay raw.
std::string Documento(const std::vector<Fila>& filas, const std::string& extra = "", const std::string& puntos = "1",
                      const std::string& respuestas = "") {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><identificacion><encabezado>E</encabezado>"
        "</identificacion><base><![CDATA[<p>Arriba</p><p>&nbsp;</p>]]></base><texto>Abajo</texto>";
    for (size_t i = 0; i < filas.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        s += "<Pregunta" + n + ">" + filas[i].pregunta + "</Pregunta" + n + "><Respuesta" + n + "><![CDATA[" +
             filas[i].respuesta + "]]></Respuesta" + n + "><Tipo" + n + ">" + filas[i].tipo + "</Tipo" + n + ">";
        if (!filas[i].error.empty()) s += "<Error" + n + ">" + filas[i].error + "</Error" + n + ">";
    }
    return s + extra + "<puntos>" + puntos + "</puntos><respuestas>" + respuestas +
           "</respuestas><pantalla></pantalla></datos>";
}

// The whole answered document, one raw line.
std::string Guardado(TModeloReactivo12& m) {
    std::string s;
    m.SaveAnswers(s);
    return s;
}

// Three list entries. Entries 2 and 3 spell the same entity in two ways, once as escaped element
// text and once as a character reference in CDATA, so a row expecting that entity matches either
// of them.
const std::string kLista =
    "<listado1><item><texto><![CDATA[<b>Uno</b>]]></texto></item><item><texto>&amp;infin;</texto></item>"
    "<item><texto><![CDATA[&#8734;]]></texto></item></listado1>";

}  // namespace

// flotante keeps the defaults. decimal allows 1 decimal and 5 characters, so it refuses "1.25"
// (two decimals) and "123456" (six characters). Both boxes admit the partial texts "" and "-", and
// both refuse a comma, an exponent or a leading blank.
TEST(CajaNumerica, AdmitsOnlyWhatItCanHold) {
    TCajaNumerica flotante;
    TCajaNumerica decimal;
    decimal.modo = reactivos::TModoNumerico::Decimal;
    decimal.decimales = 1;
    decimal.capacidad = 5;
    const struct {
        const char* texto;
        bool flotante, decimal;
    } casos[] = {
        {"", true, true},        {"-", true, true},       {"-12.5", true, true},  {"+3", true, true},
        {"1.25", true, false},   {"123456", true, false}, {"1-2", false, false},  {"1.2.3", false, false},
        {"1,5", false, false},   {"1e5", false, false},   {" 1", false, false},   {".5", true, true},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(flotante.Admite(c.texto), c.flotante) << c.texto;
        EXPECT_EQ(decimal.Admite(c.texto), c.decimal) << c.texto;
    }
    TCajaNumerica entero = decimal;
    entero.decimales = 0;
    // With zero decimals even a trailing point is refused.
    EXPECT_FALSE(entero.Admite("1."));
}

TEST(CajaNumerica, ShowsDecimalsThousandsAndBlankForZero) {
    TCajaNumerica c;
    // By default the value is shown with two decimals and comma thousands, and halves round away
    // from zero: −1234567.125 becomes −1,234,567.13, and 999.999 carries over into a new thousands
    // group.
    EXPECT_EQ(c.AlSalir("1012.5"), "1,012.50");
    EXPECT_EQ(c.AlSalir("-1234567.125"), "-1,234,567.13");
    EXPECT_EQ(c.AlSalir("999.999"), "1,000.00");
    // Any value that shows as zero blanks the box.
    EXPECT_EQ(c.AlSalir("0"), "");
    EXPECT_EQ(c.AlSalir("0.001"), "");  // shows as zero, so blank
    EXPECT_EQ(c.AlSalir("abc"), "");
    EXPECT_EQ(c.AlSalir("1,012.50"), "1,012.50");  // a shown text reads back as itself
    // With blancoEnCero off, "-0" shows as "0" without its sign, and with zero decimals 12.5
    // rounds to 13.
    c.blancoEnCero = false;
    c.decimales = 0;
    EXPECT_EQ(c.AlSalir("-0"), "0");
    EXPECT_EQ(c.AlSalir("12.5"), "13");
    // Numero drops the separators to get the value; ParaEditar drops them for editing but keeps
    // the sign and the decimals.
    EXPECT_DOUBLE_EQ(TCajaNumerica::Numero("1,012.50"), 1012.5);
    EXPECT_EQ(TCajaNumerica::ParaEditar("-1,234.50"), "-1234.50");
}

TEST(CajaNumerica, NumberSyntaxOfAnswers) {
    // Accepted forms include a leading blank, a sign, a point at either end of the digits, and an
    // exponent. Rejected forms include a trailing blank, a lone point, an exponent without digits,
    // a comma decimal, a repeated sign and hex.
    for (const char* si : {"7", " 7", "-7.", ".5", "+1e5", "7.0e0", "1E-3"}) EXPECT_TRUE(reactivos::EsNumero(si)) << si;
    for (const char* no : {"", " ", "7 ", ".", "e5", "1e", "3,5", "1.2.3", "--1", "0x10"})
        EXPECT_FALSE(reactivos::EsNumero(no)) << no;
}

TEST(Reactivo12, GradesEachRowByNumberOrText) {
    const struct {
        const char* nombre;
        Fila fila;
        bool numerico;
        std::string tecleado;
        bool bien;
    } casos[] = {
        {"12 within 0.5 of 12.5", {"P", "12.5", "C", "0.5"}, true, "12", true},
        {"13 within 0.5 of 12.5", {"P", "12.5", "C", "0.5"}, true, "13", true},
        {"13.01 outside", {"P", "12.5", "C", "0.5"}, true, "13.01", false},
        {"thousands separators dropped", {"P", "1012.5", "C", ""}, true, "1012.5", true},
        {"numeric zero is blanked, never matches", {"P", "0", "C", ""}, true, "0", false},
        {"7.00 against 7", {"P", "7", "C", ""}, false, "7.00", true},
        {"7.0e0 in a free-text row", {"P", "7", "C", ""}, false, "7.0e0", true},
        {"7.1 without tolerance", {"P", "7", "C", ""}, false, "7.1", false},
        {"trailing blank is no number", {"P", "7", "C", ""}, false, "7 ", false},
        {"case of ASCII letters ignored", {"P", "M\xE9xico", "C", ""}, false, "m\xE9xico ", true},
        {"accented capitals differ", {"P", "M\xE9xico", "C", ""}, false, "M\xC9XICO", false},
        {"3,5 is no number", {"P", "3.5", "C", ""}, false, "3,5", false},
        {"tolerance that is no number", {"P", "5", "C", "abc"}, false, "5", false},
        {"negative tolerance accepts nothing", {"P", "5", "C", "-1"}, false, "5", false},
        {"expected infinity as text", {"P", "&infin;", "C", ""}, false, "&#8734;", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TModeloReactivo12 m;
        // numerico switches on EditorNumerico. The numeric rows then pass when |typed − expected|
        // ≤ error: 12 and 13 are within 0.5 of 12.5, and 13.01 is not. A typed 0 blanks and never
        // matches.
        ASSERT_TRUE(m.Load(Documento({c.fila}, c.numerico ? "<EditorNumerico>1</EditorNumerico>" : "")));
        // Captura takes row numbers starting from 1.
        m.Captura(1, c.tecleado);
        const std::string califica = Guardado(m);
        EXPECT_EQ(Hijo(califica, "CORRECTAS"), c.bien ? "1" : "0");
        // The per-row CALIFICA is 1 or 0 whatever the points are worth.
        EXPECT_NE(califica.find(std::string("<CALIFICA>") + (c.bien ? "1" : "0") + "</CALIFICA></PREGUNTA>"),
                  std::string::npos);
    }
}

TEST(Reactivo12, ShareOfRightRowsAndScoreSection) {
    TModeloReactivo12 m;
    // Three rows worth 2 points with one of them right: CALIFICACION = 2 × 1/3 = 0.667. Row 2
    // fails because 5 is not within 0.1 of 2, and row 3 is never typed.
    ASSERT_TRUE(m.Load(Documento({{"Uno", "1", "C", ""}, {"Dos", "2", "C", "0.1"}, {"Tres", "3", "C", ""}}, "", "2")));
    m.Captura(1, "1");
    m.Captura(2, "5");
    const std::string califica = m.GradeItem();
    EXPECT_EQ(Hijo(califica, "TOTAL"), "3");
    EXPECT_EQ(Hijo(califica, "CORRECTAS"), "1");
    EXPECT_EQ(Hijo(califica, "CALIFICACION"), "0.667");
    EXPECT_DOUBLE_EQ(m.Score(), 0.667);
    std::string guardado;
    m.SaveAnswers(guardado);
    // Each row's record holds TEXTO, a nested RESPUESTA, TIPO, ERROR (an empty element when there
    // is no tolerance), CAPTURA and CALIFICA.
    EXPECT_NE(guardado.find("<PREGUNTAS><PREGUNTA><TEXTO><![CDATA[Uno]]></TEXTO><RESPUESTA><RESPUESTA><![CDATA[1]]></RESPUESTA>"
                            "</RESPUESTA><TIPO>C</TIPO><ERROR/><CAPTURA><![CDATA[1]]></CAPTURA><CALIFICA>1</CALIFICA>"
                            "</PREGUNTA>"),
              std::string::npos)
        << guardado;
    EXPECT_NE(guardado.find("<CAPTURA><![CDATA[5]]></CAPTURA><CALIFICA>0</CALIFICA>"), std::string::npos);
    // The saved answers pair CapturaN and ListaN for each row. -1 means no entry chosen, and an
    // untyped capture is an empty element.
    EXPECT_NE(guardado.find("<respuestas><Valores><Captura1>1</Captura1><Lista1>-1</Lista1><Captura2>5</Captura2>"
                            "<Lista2>-1</Lista2><Captura3/><Lista3>-1</Lista3></Valores></respuestas>"),
              std::string::npos)
        << guardado;
}

TEST(Reactivo12, RowsStopAtTheFirstEmptyCaption) {
    TModeloReactivo12 m;
    // A caption of blanks ends the rows, so row 3 is never loaded.
    ASSERT_TRUE(m.Load(Documento({{"Uno", "1", "C", ""}, {"  ", "2", "C", ""}, {"Tres", "3", "C", ""}})));
    ASSERT_EQ(m.Filas().size(), 1u);
    EXPECT_EQ(Hijo(m.GradeItem(), "TOTAL"), "1");
    TModeloReactivo12 ninguna;
    // With no rows the grade is 0.
    ASSERT_TRUE(ninguna.Load(Documento({})));
    EXPECT_EQ(Hijo(ninguna.GradeItem(), "CALIFICACION"), "0");
}

TEST(Reactivo12, ListRowsChooseEntriesAndMatchTheirHtml) {
    TModeloReactivo12 m;
    const std::string doc =
        Documento({{"A", "<b>Uno</b>", "S", ""}, {"B", "&amp;infin;", "S", ""}, {"C", "&amp;infin;", "S", ""}},
                  "<compartir_lista>1</compartir_lista>" + kLista);
    ASSERT_TRUE(m.Load(doc));
    // Row 2 holds all three shared entries.
    ASSERT_EQ(m.Filas()[1].lista.size(), 3u);
    // EligeLista takes a row numbered from 1 and an entry index from 0.
    m.EligeLista(1, 0);
    m.EligeLista(2, 1);  // written "&infin;"
    m.EligeLista(3, 2);  // written "&#8734;"
    EXPECT_EQ(Hijo(m.GradeItem(), "CORRECTAS"), "3");
    m.EligeLista(1, 7);  // no such entry: none chosen
    EXPECT_EQ(m.Elegida(1), -1);
    std::string guardado;
    m.SaveAnswers(guardado);
    TModeloReactivo12 otra;
    // Loading the saved document restores each row's choice. Row 1's choice was cleared, so only
    // two rows are right.
    ASSERT_TRUE(otra.Load(guardado));
    EXPECT_EQ(otra.Elegida(1), -1);
    EXPECT_EQ(otra.Elegida(2), 1);
    EXPECT_EQ(otra.Elegida(3), 2);
    EXPECT_EQ(Hijo(otra.GradeItem(), "CORRECTAS"), "2");
}

TEST(Reactivo12, ListLookupFallsBackAndFailsWithoutAList) {
    TModeloReactivo12 propia;
    // Without compartir_lista the row reads the item's own listado; its entries need not be named
    // item.
    ASSERT_TRUE(propia.Load(Documento({{"A", "x", "S", ""}},
                                      "<listado><e><texto>x</texto></e></listado>")));
    EXPECT_EQ(propia.Filas()[0].lista.size(), 1u);
    TModeloReactivo12 sin;
    // With no list at all, or with an entry that lacks texto, Load throws and the model stays
    // unloaded.
    EXPECT_THROW(sin.Load(Documento({{"A", "x", "S", ""}})), uxml::TErrorReactivo);
    EXPECT_FALSE(sin.Cargado());
    TModeloReactivo12 sinTexto;
    EXPECT_THROW(sinTexto.Load(Documento({{"A", "x", "S", ""}}, "<listado1><e><otro/></e></listado1>")),
                 uxml::TErrorReactivo);
}

TEST(Reactivo12, RestoresRowsAndToleratesJunkAnswers) {
    // Five children make two complete Captura/Lista pairs, so only rows 1 and 2 are restored;
    // Lista2 is not a number.
    const std::string resp =
        "<Valores><Captura1>1,012.50</Captura1><Lista1>-1</Lista1><Captura2>x</Captura2><Lista2>abc</Lista2>"
        "<Captura3>9</Captura3></Valores>";
    TModeloReactivo12 m;
    ASSERT_TRUE(m.Load(Documento({{"A", "1012.5", "C", ""}, {"B", "x", "S", ""}, {"C", "9", "C", ""}},
                                 "<EditorNumerico>1</EditorNumerico><compartir_lista>1</compartir_lista>" + kLista, "1", resp)));
    // A captured text with separators is kept as shown.
    EXPECT_EQ(m.Capturada(1), "1,012.50");
    // A Lista value that is not a number restores as -1, meaning no choice.
    EXPECT_EQ(m.Elegida(2), -1);
    EXPECT_EQ(m.Capturada(3), "");  // five children restore two rows only
    // Only row 1 is right: the text "1,012.50" matches 1012.5, and row 3 stays blank.
    EXPECT_EQ(Hijo(m.GradeItem(), "CORRECTAS"), "1");
    TModeloReactivo12 sinValores;
    // respuestas without a Valores child leaves every capture empty.
    ASSERT_TRUE(sinValores.Load(Documento({{"A", "1", "C", ""}}, "", "1", "<otra/>")));
    EXPECT_EQ(sinValores.Capturada(1), "");
}

TEST(Reactivo12, PipeInCaptionShiftsTheRecordFields) {
    TModeloReactivo12 m;
    ASSERT_TRUE(m.Load(Documento({{"a|b", "1", "C", ""}})));
    m.Captura(1, "1");
    const std::string califica = Guardado(m);
    // A "|" in the caption splits it into two fields and pushes each later field one place along.
    // The expected answer "1" lands in TIPO and the type "C" lands in ERROR.
    EXPECT_NE(califica.find("<TEXTO><![CDATA[a]]></TEXTO>"), std::string::npos) << califica;
    EXPECT_NE(califica.find("<RESPUESTA><![CDATA[b]]></RESPUESTA>"), std::string::npos) << califica;
    EXPECT_EQ(Hijo(califica, "TIPO"), "1");
    EXPECT_EQ(Hijo(califica, "ERROR"), "C");
    // Field 6 is now the answer; the mark, field 7, is dropped.
    EXPECT_NE(califica.find("<CAPTURA><![CDATA[]]></CAPTURA><CALIFICA>1</CALIFICA></PREGUNTA>"), std::string::npos) << califica;
}
