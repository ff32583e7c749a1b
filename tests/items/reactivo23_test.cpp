/*
 * Tests the type-23 item. Each question token in a text offers a list of values, marked "1" for
 * correct and "0" for wrong, and the item's points are shared in proportion to the tokens answered
 * right. The palabrasdoc helpers build the document. The tests cover several correct values per
 * token, the rule that takes a token's own wording as correct when no value is marked, exact
 * comparison, the layout of the score section, values drawn from the random source, and the
 * reference text, picture and panel sizes.
 */
#include <gtest/gtest.h>

#include "UModeloReactivo23.h"
#include "UTextoTokens.h"
#include "palabras_doc.h"

using namespace palabrasdoc;
using reactivos::TModeloReactivo23;

namespace {

// Three question tokens; the second has two correct values.
Doc Tres() {
    Doc d;
    d.puntos = "1.5";
    // Points 1.5 spread over three tokens make each right token worth 0.5.
    d.textos.push_back(Texto{"R1",
                             Ancla("1", "uno") + " " + Ancla("2", "casa") + " " + Ancla("3", "tres"),
                             {Pregunta("1", "uno", "uno", {{"uno", "1"}, {"dos", "0"}}),
                              Pregunta("2", "casa", "hogar", {{"casa", "1"}, {"hogar", "1"}, {"cueva", "0"}}),
                              Pregunta("3", "tres", "seis", {{"seis", "0"}, {"tres", "0"}})},
                             "<texto_ref>Referencia</texto_ref><imagen>a.png</imagen>"});
    return d;
}

}  // namespace

TEST(Reactivo23, SeveralCorrectValuesAndTheOwnWordingRule) {
    TModeloReactivo23 m;
    ASSERT_TRUE(m.Load(Documento(Tres())));
    // Token 3 has no correct value: its wording "tres" is among the wrong
    // ones, so it becomes the correct one and leaves the wrong list.
    const auto& t3 = m.Tokens()[2];
    EXPECT_EQ(t3.correctas, (std::vector<std::string>{"tres"}));
    EXPECT_EQ(t3.incorrectas, (std::vector<std::string>{"seis"}));
    EXPECT_EQ(t3.opciones, (std::vector<std::string>{"seis", "tres"})) << "it stays a choice";
    // "hogar" is one of two correct values: right. Points 1.5, two of three right: 1.
    const std::string s = m.GradeItem();
    EXPECT_EQ(Hijo(s, "TOTAL"), "3");
    EXPECT_EQ(Hijo(s, "CORRECTAS"), "2");
    EXPECT_EQ(Hijo(s, "CALIFICACION"), "1");
    // In these calls options count from 1: Elegir(1, 3) picks cueva and Elegir(2, 2) picks tres.
    m.Elegir(2, 2);
    m.Elegir(1, 3);
    m.GradeItem();
    EXPECT_DOUBLE_EQ(m.Score(), 1);  // casa/hogar wrong now (cueva), tres right
    m.Elegir(1, 1);
    m.GradeItem();
    // Three of three right gives all 1.5 points.
    EXPECT_DOUBLE_EQ(m.Score(), 1.5);
}

TEST(Reactivo23, ExactComparisonWithoutTrimming) {
    Doc d = Tres();
    // The trailing space alone makes token 1 wrong, so 2 right answers drop to 1.
    d.textos[0].tokens[0].mostrar = "uno ";
    TModeloReactivo23 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    EXPECT_EQ(Hijo(m.GradeItem(), "CORRECTAS"), "1");
}

TEST(Reactivo23, ShortScoreSectionAndBarJoinedDraws) {
    TModeloReactivo23 m;
    ASSERT_TRUE(m.Load(Documento(Tres())));
    m.Elegir(0, 2);
    // One of three right gives 0.5 of 1.5. Tokens nobody chose are written as a single-space CDATA
    // and keep the grade of their shown value.
    EXPECT_EQ(
        m.GradeItem(),
        "<CALIFICA>\n  <TOTAL>3</TOTAL>\n  <CORRECTAS>1</CORRECTAS>\n  <CALIFICACION>0.5</CALIFICACION>\n"
        "  <ELEMENTOS>\n    <ELEMENTO>\n      <ID>1</ID>\n      "
        "<SELECCIONADA><![CDATA[dos]]></SELECCIONADA>\n"
        "      <CALIFICA>0</CALIFICA>\n    </ELEMENTO>\n    <ELEMENTO>\n      <ID>2</ID>\n"
        "      <SELECCIONADA><![CDATA[ ]]></SELECCIONADA>\n      <CALIFICA>1</CALIFICA>\n    </ELEMENTO>\n"
        "    <ELEMENTO>\n      <ID>3</ID>\n      <SELECCIONADA><![CDATA[ ]]></SELECCIONADA>\n"
        "      <CALIFICA>0</CALIFICA>\n    </ELEMENTO>\n  </ELEMENTOS>\n</CALIFICA>\n");
    // No title lines: a value marked "3" is a plain choice.
    Doc d = Tres();
    d.textos[0].tokens[0].valores.push_back({"Elige", "3"});
    TModeloReactivo23 t;
    ASSERT_TRUE(t.Load(Documento(d)));
    EXPECT_EQ(t.Titulo(0), "");
    EXPECT_EQ(t.Tokens()[0].opciones.back(), "Elige");
    // Draws come from the "|" lists: rule 1 with one correct value shows it.
    Doc r = Tres();
    r.textos[0].tokens[0].mostrar = "";
    reactivos::TAzarMT azar(3);
    TModeloReactivo23 a;
    // The source is set before Load, and by the time Load returns, the cleared shown value has
    // been filled.
    a.AsignaAzar(&azar);
    ASSERT_TRUE(a.Load(Documento(r)));
    EXPECT_EQ(a.Tokens()[0].mostrada, "uno");
}

TEST(Reactivo23, ReferenceTextPictureAndBoxSize) {
    Doc d = Tres();
    d.textos.push_back(
        Texto{"R2", Ancla("4", "x"), {Pregunta("4", "x", "x", {{"x", "1"}})}, "<imagen>b.png</imagen>"});
    d.pantallaExtra =
        "<pnlImagen><x>1</x><y>2</y><w>3</w><h>4</h></pnlImagen>"
        "<pnlTexto_ref><x>300</x><y>10</y><w>300</w><h>500</h><scroll_w>0</scroll_w><scroll_h>200</"
        "scroll_h></pnlTexto_ref>";
    TModeloReactivo23 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    EXPECT_EQ(m.TextoReferencia(), "Referencia") << "a text without one leaves the last one given";
    EXPECT_EQ(m.Imagen(), "b.png");
    EXPECT_EQ(m.PanelImagen().w, 3);
    // scroll_h 200 limits the visible height to 200, although the panel is 500 high.
    EXPECT_EQ(m.Referencia().AnchoVisible(), 300) << "scroll_w 0: the text's own width, no bar";
    EXPECT_EQ(m.Referencia().AltoVisible(), 200);
    // The id and the picture both come from the last text, R2.
    EXPECT_EQ(m.IdTexto(), "R2");
    EXPECT_FALSE(m.Paginas()) << "type 23 has no page button";
}
