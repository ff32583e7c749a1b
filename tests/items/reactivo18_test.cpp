/*
 * Checks TModeloReactivo18, an item in which word tokens from a paragraph are placed onto polygon
 * areas of an image and graded by whether each lands on its own area. Area and Token write single
 * elements, AreasMuestra and TokensMuestra build the shared sample layout, and Documento wraps
 * them with the paragraph, colours and optional saved answers. Tests place tokens with Colocar,
 * which takes an area index that IndiceArea finds from an id, or send them back with Regresar.
 * They then read GradeItem, Parrafo, SaveAnswers or the state after a reload.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UModeloReactivo18.h"
#include "hijo_doc.h"

using reactivos::TModeloReactivo18;

namespace {

std::string Area(int id, const char* distractor) {
    const int x = 20 * id;
    return "<area><id>" + std::to_string(id) + "</id><titulo>x</titulo><poly>" + std::to_string(x) + ",0," +
           std::to_string(x + 10) + ",0," + std::to_string(x + 10) + ",10</poly><distractor>" + distractor +
           "</distractor></area>";
}

// grupo defaults to empty, leaving the token in no group; every token refers to paragraph 7, the
// only text in Documento.
std::string Token(const std::string& id, const std::string& texto, int area, const std::string& grupo = "") {
    return "<token><id>" + id + "</id><id_texto>7</id_texto><texto><![CDATA[" + texto + "]]></texto><id_area>" +
           std::to_string(area) + "</id_area><id_grupo>" + grupo + "</id_grupo></token>";
}

// The sample layout: right areas 1..3, wrong areas 4..12; tokens a, b, c
// belong to areas 1, 2, 3; d and e are distractors (their areas are wrong).
std::string AreasMuestra() {
    std::string s;
    for (int id = 1; id <= 12; ++id) s += Area(id, id <= 3 ? "0" : "1");
    return s;
}

std::string TokensMuestra(const std::string& g1 = "", const std::string& g2 = "") {
    return Token("a", "uno", 1, g1) + Token("b", "dos", 2, g1) + Token("c", "tres", 3, g2) + Token("d", "cuatro", 4, g2) +
           Token("e", "cinco", 5, g2);
}

std::string Documento(const std::string& areas, const std::string& tokens, const std::string& dicotonica = "0",
                      const std::string& puntos = "3", const std::string& resp = "") {
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><instrucciones>I</instrucciones><dicotonica>" +
           dicotonica + "</dicotonica><areas>" + areas +
           "</areas><textos><texto><id_texto>7</id_texto><parrafo><![CDATA[<p><a href=\"a\">uno</a> <a "
           "href=\"b\">dos</a> <a href=\"c\">tres</a> <a href=\"d\">cuatro</a> <a href=\"e\">cinco</a> x<sup>2</sup>"
           "</p>]]></parrafo><arch_imagen>recta.png</arch_imagen><arch_referencia></arch_referencia><tokens>" +
           tokens + "</tokens></texto></textos><puntos>" + puntos + "</puntos><respuestas>" + resp +
           "</respuestas><pantalla><pnlParrafo><FontColorNormal>$0000FF</FontColorNormal><FontColorContestada>"
           "clGreen</FontColorContestada></pnlParrafo></pantalla></datos>";
}

}  // namespace

TEST(Reactivo18, GradesTheSampleLayoutAndGroups) {
    // TOTAL is 3, the tokens whose area is not a distractor. Across these cases INCORRECTAS is
    // TOTAL minus the tokens placed (3 − 4 = −1 with a distractor placed), CORRECTAS counts
    // own-area placements, and a placed distractor cancels one right token while a misplaced
    // proper token costs nothing. Dichotomous mode with one group gives all the points or none.
    // With two groups each holds half the points and, in these cases, earns them only when its
    // proper tokens are right and none of its distractors is placed.
    const struct {
        const char* nombre;
        std::string tokens;
        const char* dicotonica;
        std::vector<std::pair<int, int>> colocar;  // token, area id (-1: back to the paragraph)
        const char* calificacion;
        const char* correctas;
        const char* incorrectas;
    } casos[] = {
        {"nothing placed", TokensMuestra(), "0", {}, "0", "0", "3"},
        {"all on their areas, distractors left", TokensMuestra(), "0", {{0, 1}, {1, 2}, {2, 3}}, "3", "3", "0"},
        {"a distractor placed too: (3+0+3-4)/3", TokensMuestra(), "0", {{0, 1}, {1, 2}, {2, 3}, {3, 9}}, "2", "3",
         "-1"},
        {"one right, one wrong: (0+1)/3", TokensMuestra(), "0", {{0, 1}, {1, 7}}, "1", "1", "1"},
        {"more placed than belong, negative share is 0", TokensMuestra(), "0",
         {{0, 4}, {1, 5}, {2, 6}, {3, 1}, {4, 2}}, "0", "0", "-2"},
        {"two on one area is allowed", TokensMuestra(), "0", {{0, 1}, {1, 1}}, "1", "1", "1"},
        {"moved back to the paragraph", TokensMuestra(), "0", {{0, 1}, {1, 2}, {2, 3}, {2, -1}}, "2", "2", "1"},
        {"dichotomous, one group, not all right", TokensMuestra(), "1", {{0, 1}, {1, 2}}, "0", "2", "1"},
        {"dichotomous, one group, all right", TokensMuestra(), "1", {{0, 1}, {1, 2}, {2, 3}}, "3", "3", "0"},
        // Group g1 = a, b; group g2 = c, d, e.
        {"two groups, one wholly right", TokensMuestra("g1", "g2"), "0", {{0, 1}, {1, 2}}, "1.5", "2", "1"},
        {"two groups, dichotomous changes nothing", TokensMuestra("g1", "g2"), "1", {{0, 1}, {1, 2}}, "1.5", "2",
         "1"},
        {"two groups, a distractor spoils its group", TokensMuestra("g1", "g2"), "0",
         {{0, 1}, {1, 2}, {2, 3}, {4, 1}}, "1.5", "3", "-1"},
        {"two groups, nothing placed", TokensMuestra("g1", "g2"), "0", {}, "0", "0", "3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TModeloReactivo18 m;
        ASSERT_TRUE(m.Load(Documento(AreasMuestra(), c.tokens, c.dicotonica)));
        ASSERT_EQ(m.Tokens().size(), 5u);
        // A negative id in the table means Regresar rather than a placement.
        for (auto [t, id] : c.colocar) id < 0 ? m.Regresar(t) : m.Colocar(t, m.IndiceArea(id));
        const std::string s = m.GradeItem();
        EXPECT_EQ(Hijo(s, "TOTAL"), "3");
        EXPECT_EQ(Hijo(s, "CORRECTAS"), c.correctas);
        EXPECT_EQ(Hijo(s, "INCORRECTAS"), c.incorrectas);
        EXPECT_EQ(Hijo(s, "CALIFICACION"), c.calificacion);
        // The score text must list INCORRECTAS before CALIFICACION.
        EXPECT_LT(s.find("<INCORRECTAS>"), s.find("<CALIFICACION>"));
    }
}

TEST(Reactivo18, PointsAreDecimalsAndSharesRoundToThreePlaces) {
    TModeloReactivo18 m;
    ASSERT_TRUE(m.Load(Documento(AreasMuestra(), TokensMuestra(), "0", "1.5")));
    // Area index 0 is area 1, token a's own area: one of three right gives 1.5 × 1/3 = 0.5, and
    // with 1 point 1/3 prints rounded to 0.333.
    m.Colocar(0, 0);
    EXPECT_EQ(Hijo(m.GradeItem(), "CALIFICACION"), "0.5");
    TModeloReactivo18 tercio;
    ASSERT_TRUE(tercio.Load(Documento(AreasMuestra(), TokensMuestra(), "0", "1")));
    tercio.Colocar(0, 0);
    EXPECT_EQ(Hijo(tercio.GradeItem(), "CALIFICACION"), "0.333");
}

TEST(Reactivo18, ParagraphTakesThePlacedColourAndBack) {
    TModeloReactivo18 m;
    ASSERT_TRUE(m.Load(Documento(AreasMuestra(), TokensMuestra())));
    // The paragraph is rebuilt with upper-case tags and each token link coloured. The bytes of
    // $0000FF come out reversed as #FF0000, and clGreen becomes #008000 once the token is placed.
    const std::string normal = "<A HREF=\"a\"><FONT COLOR=\"#FF0000\">uno</FONT></A>";
    const std::string puesta = "<A HREF=\"a\"><FONT COLOR=\"#008000\">uno</FONT></A>";
    EXPECT_NE(m.Parrafo().find(normal), std::string::npos) << m.Parrafo();
    EXPECT_NE(m.Parrafo().find("x<SUP>2</SUP></p><BR>"), std::string::npos) << m.Parrafo();
    // Area index 4 is not token a's own area, yet the link still turns green: the colour marks
    // placement, not correctness.
    m.Colocar(0, 4);
    EXPECT_NE(m.Parrafo().find(puesta), std::string::npos);
    EXPECT_EQ(m.Parrafo().find(normal), std::string::npos);
    m.Regresar(0);
    EXPECT_NE(m.Parrafo().find(normal), std::string::npos);
    EXPECT_EQ(m.Parrafo().find(puesta), std::string::npos);
}

TEST(Reactivo18, PositionsAreSavedReportedAndRestored) {
    TModeloReactivo18 m;
    ASSERT_TRUE(m.Load(Documento(AreasMuestra(), TokensMuestra())));
    m.Colocar(0, m.IndiceArea(1));
    m.Colocar(3, m.IndiceArea(9));
    std::string guardado;
    m.SaveAnswers(guardado);
    // One posicion per token in token order, holding the id of the area it sits on or -1.
    EXPECT_NE(guardado.find("<respuestas><posiciones><posicion>1</posicion><posicion>-1</posicion><posicion>-1"
                            "</posicion><posicion>9</posicion><posicion>-1</posicion></posiciones></respuestas>"),
              std::string::npos)
        << guardado;
    // The score detail gives each token's own area, the area chosen, its distractor flag and
    // whether it earned credit.
    EXPECT_NE(guardado.find("<TEXTOS><TEXTO><ID_PALABRA>a</ID_PALABRA><ID_TEXTO>7</ID_TEXTO><TEXTO><![CDATA[uno]]>"
                            "</TEXTO><ID_AREA>1</ID_AREA><AREA_SEL>1</AREA_SEL><DISTRACTOR>0</DISTRACTOR><CALIFICA>1"
                            "</CALIFICA></TEXTO>"),
              std::string::npos)
        << guardado;
    EXPECT_NE(guardado.find("<ID_PALABRA>d</ID_PALABRA><ID_TEXTO>7</ID_TEXTO><TEXTO><![CDATA[cuatro]]></TEXTO>"
                            "<ID_AREA>4</ID_AREA><AREA_SEL>9</AREA_SEL><DISTRACTOR>1</DISTRACTOR><CALIFICA>0"),
              std::string::npos);
    TModeloReactivo18 otra;
    ASSERT_TRUE(otra.Load(guardado));
    EXPECT_EQ(otra.Tokens()[0].colocada, 1);
    EXPECT_EQ(otra.Tokens()[3].colocada, 9);
    // AreaDe turns the restored id 9 back into area index 8.
    EXPECT_EQ(otra.AreaDe(3), 8);
    EXPECT_EQ(otra.Tokens()[1].colocada, -1);
    EXPECT_NE(otra.Parrafo().find("<A HREF=\"d\"><FONT COLOR=\"#008000\">cuatro</FONT></A>"), std::string::npos);

    // Saved values that name no area or are no number never crash.
    TModeloReactivo18 raros;
    ASSERT_TRUE(raros.Load(Documento(AreasMuestra(), TokensMuestra(), "0", "3",
                                     "<posiciones><posicion>77</posicion><posicion>x</posicion></posiciones>")));
    // An id that names no area is kept as it is but maps to no area and earns nothing; a value
    // that is no number restores as -1.
    EXPECT_EQ(raros.Tokens()[0].colocada, 77);
    EXPECT_EQ(raros.AreaDe(0), -1);
    EXPECT_EQ(raros.Tokens()[1].colocada, -1);
    EXPECT_EQ(Hijo(raros.GradeItem(), "CORRECTAS"), "0");
}

TEST(Reactivo18, BrokenDocumentsStopTheBuildingButNeverTheItem) {
    // No area that a token belongs to: placing something earns nothing
    // instead of dividing by zero.
    TModeloReactivo18 sinPropias;
    ASSERT_TRUE(sinPropias.Load(Documento(Area(1, "1") + Area(2, "1"), Token("a", "uno", 1) + Token("b", "dos", 9))));
    // A token is a distractor only when its area exists and is flagged; area 9 does not exist, so
    // b is not one.
    EXPECT_TRUE(sinPropias.Tokens()[0].distractor);
    EXPECT_FALSE(sinPropias.Tokens()[1].distractor);  // its area does not exist
    sinPropias.Colocar(1, 0);
    EXPECT_EQ(Hijo(sinPropias.GradeItem(), "CALIFICACION"), "0");

    // An area without poly ends the building there: no tokens are read, but
    // the answers are still restored over what was.
    TModeloReactivo18 rota;
    ASSERT_TRUE(rota.Load(Documento(Area(1, "0") + "<area><id>2</id></area>", TokensMuestra(), "0", "3",
                                    "<posiciones><posicion>1</posicion></posiciones>")));
    EXPECT_EQ(rota.Areas().size(), 1u);
    EXPECT_TRUE(rota.Tokens().empty());
    EXPECT_EQ(Hijo(rota.GradeItem(), "TOTAL"), "0");

    // A token whose area id is no number ends the table at that token.
    TModeloReactivo18 token;
    ASSERT_TRUE(token.Load(Documento(AreasMuestra(), Token("a", "uno", 1) +
                                                         "<token><id>b</id><id_texto>1</id_texto><id_area>dos"
                                                         "</id_area></token>")));
    // Tokens read before the bad one are kept.
    EXPECT_EQ(token.Tokens().size(), 1u);
}
