/*
 * Tests the model of a pick-a-word item, in which question tokens inside HTML paragraphs open a
 * menu of wordings. The paragraph is rewritten each time a wording is picked. Documents are built
 * with the palabras_doc helpers around DosTokens, a text with two question tokens. The tests cover
 * the load, including paragraph rewriting and initial wordings drawn by rule from a seeded
 * TAzarMT. They also cover picking with Elegir, grading and the exact score report, saving and
 * restoring Selecciones with Visitados, the fixed layout used when pantalla keys cannot be read,
 * and documents that must fail to load.
 */
#include <gtest/gtest.h>

#include "UModeloPalabras.h"
#include "UTextoTokens.h"
#include "palabras_doc.h"

using namespace palabrasdoc;
using reactivos::TModeloReactivo4;

namespace {

const uint32_t kNormal = 0x0000FF, kContestada = 0x00FF00;  // "$0000FF" (red), "$00FF00"

// Shorthand for the coloured anchor the model writes into the paragraph.
std::string Color(const std::string& id, uint32_t c, const std::string& w) {
    return tokens::AnclaColor(id, c, w);
}

// One text "El <casa> es <roja>." with two question tokens.
Doc DosTokens() {
    Doc d;
    // Token 1 shows perro and offers the values after the title Elige, which is flagged 3. Token 2
    // has no wording of its own and expects roja.
    d.textos.push_back(Texto{"T9",
                             "El " + Ancla("1", "casa") + " es " + Ancla("2", "roja") + ".",
                             {Pregunta("1", "casa", "perro", {{"Elige", "3"}, {"perro", "0"}, {"casa", "1"}}),
                              Pregunta("2", "roja", "", {{"roja", "1"}, {"azul", "0"}})},
                             ""});
    return d;
}

}  // namespace

TEST(Reactivo4, ParagraphIsRewrittenWithColouredAndPlainAnchors) {
    Doc d = DosTokens();
    d.textos[0].parrafo += " Un " + Ancla("3", "gato") + " y " + Ancla("4", "z");
    // Token 3 has no values and opens nothing, while token 4 has a single value.
    d.textos[0].tokens.push_back(Token{"3", "gato", "", "0", {}});
    d.textos[0].tokens.push_back(Pregunta("4", "z", "\x14", {{"a", "1"}}));
    TModeloReactivo4 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    // Question tokens become coloured anchors holding their shown wording, token 3 stays plain
    // text, and a <BR> closes the paragraph. Token 2 shows roja, drawn from its only correct
    // value.
    EXPECT_EQ(m.Parrafo(), "El " + Color("1", kNormal, "perro") + " es " + Color("2", kNormal, "roja") +
                               ". Un gato y " + Color("4", kNormal, "\x97") + "<BR>");
    EXPECT_EQ(m.Titulo(0), "Elige");
    // The value flagged 3 becomes the menu title and is left out of the options.
    EXPECT_EQ(m.Tokens()[0].opciones, (std::vector<std::string>{"perro", "casa"}));
    // TokenDeEnlace maps an anchor href to a question token index, or to -1.
    EXPECT_EQ(m.TokenDeEnlace("1"), 0);
    EXPECT_EQ(m.TokenDeEnlace("3"), -1) << "a token that is no question opens nothing";
    EXPECT_EQ(m.TokenDeEnlace("nada"), -1);
}

TEST(Reactivo4, InitialWordingsAreDrawnFromTheGivenSourceAndRepeat) {
    // Rule 1 draws from the correct values: a single one is shown and right without a click.
    Doc d = DosTokens();
    TModeloReactivo4 m;
    // The source is assigned before Load, and the drawn wordings are already in place once Load
    // returns.
    reactivos::TAzarMT azar(7);
    m.AsignaAzar(&azar);
    ASSERT_TRUE(m.Load(Documento(d)));
    EXPECT_EQ(m.Tokens()[1].mostrada, "roja");
    m.GradeItem();
    // perro is wrong and roja is right, so one of the two tokens is right and the score is 0.5.
    EXPECT_EQ(m.Score(), 0.5);

    // Rule 3 draws from wrong and correct together; one seed gives the same picks.
    Doc d3 = DosTokens();
    d3.tipoSel = "3";
    // Six extra wrong values give rule 3 a pool to draw from.
    for (int i = 0; i < 6; ++i) d3.textos[0].tokens[1].valores.push_back({"v" + std::to_string(i), "0"});
    std::vector<std::string> vistas;
    for (int vez = 0; vez < 2; ++vez) {
        // The same seed on each load must yield the same wording.
        reactivos::TAzarMT a(12345);
        TModeloReactivo4 otro;
        otro.AsignaAzar(&a);
        ASSERT_TRUE(otro.Load(Documento(d3)));
        vistas.push_back(otro.Tokens()[1].mostrada);
    }
    EXPECT_EQ(vistas[0], vistas[1]);
    // Rule 2 with no wrong value to draw from shows nothing, never a crash.
    Doc d2 = DosTokens();
    d2.tipoSel = "2";
    // Only a correct value is left, so rule 2 has nothing to draw.
    d2.textos[0].tokens[1].valores = {{"roja", "1"}};
    TModeloReactivo4 vacio;
    ASSERT_TRUE(vacio.Load(Documento(d2)));
    EXPECT_EQ(vacio.Tokens()[1].mostrada, "");
}

TEST(Reactivo4, PickingRewritesEveryOccurrenceInTheAnsweredColour) {
    Doc d = DosTokens();
    d.textos[0].parrafo += " Otra " + Ancla("1", "casa") + ".";
    TModeloReactivo4 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    // Options are numbered from 1 in menu order, so option 2 is casa.
    m.Elegir(0, 2);
    EXPECT_EQ(m.Parrafo(), "El " + Color("1", kContestada, "casa") + " es " + Color("2", kNormal, "roja") +
                               ". Otra " + Color("1", kContestada, "casa") + ".<BR>");
    // visitado keeps the number of the last pick.
    EXPECT_EQ(m.Tokens()[0].visitado, "2");
    const std::string antes = m.Parrafo();
    m.Elegir(0, 2);
    EXPECT_EQ(m.Parrafo(), antes);
    m.Elegir(0, 1);
    EXPECT_NE(m.Parrafo().find(Color("1", kContestada, "perro")), std::string::npos);
    EXPECT_EQ(m.Parrafo().find(Color("1", kContestada, "casa")), std::string::npos);
    // Out of range picks change nothing.
    m.Elegir(0, 3);
    m.Elegir(5, 1);
    m.Elegir(0, 0);
    EXPECT_EQ(m.Tokens()[0].visitado, "1");
}

TEST(Reactivo4, GradingCountsRightQuestionTokens) {
    const struct {
        const char* caso;
        std::vector<std::string> valoresToken2;  // correct values of token 2, "!" marks a wrong one
        std::string mostrar2;
        std::string puntos;
        int correctas;
        double score;
    } casos[] = {
        {"both right", {"roja"}, "roja", "3", 2, 3},
        {"one of two", {"roja"}, "azul", "3", 1, 1.5},
        {"spaces around are ignored", {" roja "}, "roja  ", "1", 2, 1},
        {"two correct values are never right", {"roja", "granate"}, "roja", "2", 1, 1},
        {"0 points count as 1", {"roja"}, "azul", "0", 1, 0.5},
    };
    for (const auto& c : casos) {
        Doc d = DosTokens();
        d.puntos = c.puntos;
        // Token 1 is set to show its right value, so each case turns on token 2.
        d.textos[0].tokens[0].mostrar = "casa";
        auto& t2 = d.textos[0].tokens[1];
        t2.mostrar = c.mostrar2;
        t2.valores.clear();
        // Each listed value is written as correct, and azul is always added as the wrong one.
        for (const auto& v : c.valoresToken2) t2.valores.push_back({v, "1"});
        t2.valores.push_back({"azul", "0"});
        TModeloReactivo4 m;
        ASSERT_TRUE(m.Load(Documento(d))) << c.caso;
        const std::string s = m.GradeItem();
        EXPECT_EQ(Hijo(s, "TOTAL"), "2") << c.caso;
        EXPECT_EQ(Hijo(s, "CORRECTAS"), std::to_string(c.correctas)) << c.caso;
        // Score is puntos × right/2, e.g. one right of two with 3 points gives 1.5.
        EXPECT_DOUBLE_EQ(m.Score(), c.score) << c.caso;
    }
    // Nothing right scores 0; three tokens, one right, rounds to three decimals.
    Doc d = DosTokens();
    d.textos[0].tokens[1].mostrar = "azul";
    // A third question token that shows its wrong value, y.
    d.textos[0].tokens.push_back(Pregunta("5", "x", "y", {{"x", "1"}, {"y", "0"}}));
    TModeloReactivo4 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    m.GradeItem();
    EXPECT_EQ(m.Score(), 0);
    // Picking option 1, x, makes one of three tokens right, so 1/3 is printed to three decimals.
    m.Elegir(2, 1);
    EXPECT_EQ(Hijo(m.GradeItem(), "CALIFICACION"), "0.333");
}

TEST(Reactivo4, ScoreSectionAndAnswersAreWrittenAsGiven) {
    Doc d = DosTokens();
    // T10 adds a non-question token, which is saved but left out of the report.
    d.textos.push_back(Texto{"T10", Ancla("9", "x"), {Token{"9", "x", "x", "0", {}}}, ""});
    TModeloReactivo4 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    const std::string nada = m.GradeItem();
    // The report holds two ELEMENTO entries, one per question token.
    EXPECT_EQ(nada.find("<ELEMENTO>", nada.find("<ELEMENTO>") + 1) != std::string::npos, true);
    EXPECT_EQ(nada.find("<ELEMENTO>", nada.rfind("<ELEMENTO>") + 1), std::string::npos);
    EXPECT_EQ(Hijo(nada, "SELECCIONADA"), "<![CDATA[ ]]>") << "nothing picked: a single space";

    m.Elegir(0, 2);
    const std::string s = m.GradeItem();
    // The report is indented two spaces per level. An unpicked token shows a single space as
    // SELECCIONADA yet is still graded on its shown wording.
    EXPECT_EQ(
        s,
        "<CALIFICA>\n  <TOTAL>2</TOTAL>\n  <CORRECTAS>2</CORRECTAS>\n  <CALIFICACION>1</CALIFICACION>\n"
        "  <ELEMENTOS>\n    <ELEMENTO>\n      <ID_TEXTO>T10</ID_TEXTO>\n      <ID>1</ID>\n"
        "      <TEXTO><![CDATA[casa]]></TEXTO>\n      <CORRECTAS><![CDATA[casa]]></CORRECTAS>\n"
        "      <INCORRECTAS><![CDATA[perro]]></INCORRECTAS>\n      <MOSTRADA><![CDATA[casa]]></MOSTRADA>\n"
        "      <SELECCIONADA><![CDATA[casa]]></SELECCIONADA>\n      <CALIFICA>1</CALIFICA>\n    </ELEMENTO>\n"
        "    <ELEMENTO>\n      <ID_TEXTO>T10</ID_TEXTO>\n      <ID>2</ID>\n"
        "      <TEXTO><![CDATA[roja]]></TEXTO>\n      <CORRECTAS><![CDATA[roja]]></CORRECTAS>\n"
        "      <INCORRECTAS><![CDATA[azul]]></INCORRECTAS>\n      <MOSTRADA><![CDATA[roja]]></MOSTRADA>\n"
        "      <SELECCIONADA><![CDATA[ ]]></SELECCIONADA>\n      <CALIFICA>1</CALIFICA>\n    </ELEMENTO>\n"
        "  </ELEMENTOS>\n</CALIFICA>\n");

    std::string guardado;
    m.SaveAnswers(guardado);
    // Selecciones keeps the shown wording of every token, including the non-question x. Visitados
    // keeps the last pick number, which is 0 when the token was never picked.
    EXPECT_NE(guardado.find(
                  "<respuestas><Selecciones><seleccionado><![CDATA[casa]]></seleccionado>"
                  "<seleccionado><![CDATA[roja]]></seleccionado><seleccionado><![CDATA[x]]></seleccionado>"
                  "</Selecciones><Visitados><visitado>2</visitado><visitado>0</visitado>"
                  "<visitado>0</visitado></Visitados></respuestas>"),
              std::string::npos)
        << guardado;
}

TEST(Reactivo4, RestoredAnswersComeBackInTheAnsweredColour) {
    Doc d = DosTokens();
    d.respuestas =
        "<Selecciones><seleccionado><![CDATA[casa]]></seleccionado><seleccionado>otra</seleccionado></"
        "Selecciones>"
        "<Visitados><visitado>2</visitado><visitado>0</visitado></Visitados>";
    TModeloReactivo4 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    // Token 0 was visited with pick 2, so it takes its saved wording, casa.
    EXPECT_EQ(m.Tokens()[0].mostrada, "casa");
    EXPECT_EQ(m.Tokens()[1].mostrada, "roja") << "an unvisited token keeps its initial wording";
    EXPECT_EQ(m.Parrafo(),
              "El " + Color("1", kContestada, "casa") + " es " + Color("2", kNormal, "roja") + ".<BR>");
    // Picking after a restore replaces the restored wording.
    m.Elegir(0, 1);
    EXPECT_EQ(m.Parrafo().find(Color("1", kContestada, "casa")), std::string::npos);

    // Selecciones without Visitados: nothing counts as visited.
    Doc s = DosTokens();
    // Without Visitados the saved wording is ignored and token 0 keeps perro.
    s.respuestas = "<Selecciones><seleccionado>casa</seleccionado></Selecciones>";
    TModeloReactivo4 sin;
    ASSERT_TRUE(sin.Load(Documento(s)));
    EXPECT_EQ(sin.Tokens()[0].mostrada, "perro");
}

TEST(Reactivo4, UnreadableLayoutKeysGiveTheFixedPlaces) {
    // Each set breaks one layout key: an empty normal colour, an unreadable answered colour, or a
    // missing ColorCajas.
    const char* malos[] = {
        "<FontColorNormal></FontColorNormal><FontColorContestada>1</FontColorContestada><ColorCajas>1</"
        "ColorCajas>",
        "<FontColorNormal>1</FontColorNormal><FontColorContestada>verde</FontColorContestada><ColorCajas>1</"
        "ColorCajas>",
        "<FontColorNormal>1</FontColorNormal><FontColorContestada>1</FontColorContestada>",
    };
    for (const char* claves : malos) {
        Doc d = DosTokens();
        d.parrafoClaves = claves;
        TModeloReactivo4 m;
        ASSERT_TRUE(m.Load(Documento(d))) << claves;
        EXPECT_FALSE(m.LayoutLeido()) << claves;
        // The fallback puts the paragraph at y 160 and 700 wide, the instructions at x 8, and an
        // 800-wide background.
        EXPECT_EQ(m.PanelParrafo().rect.y, 160);
        EXPECT_EQ(m.PanelParrafo().rect.w, 700);
        EXPECT_EQ(m.PanelInstrucciones().rect.x, 8);
        EXPECT_EQ(m.RectFondo().w, 800);
        EXPECT_EQ(m.Menu().ancho, 0) << "the rest of the group is skipped";
    }
    Doc bien = DosTokens();
    // A readable layout plus a pnlElementos group with Largo.
    bien.pantallaExtra = "<pnlElementos><Largo>9</Largo></pnlElementos>";
    TModeloReactivo4 m;
    ASSERT_TRUE(m.Load(Documento(bien)));
    EXPECT_TRUE(m.LayoutLeido());
    // With the layout read, the paragraph sits at y 150 and the menu is 100 wide with a line
    // length of 9.
    EXPECT_EQ(m.PanelParrafo().rect.y, 150);
    EXPECT_EQ(m.Menu().ancho, 100);
    EXPECT_EQ(m.Menu().lineaLargo, 9);
    EXPECT_EQ(m.Menu().color, 0x808080u) << "absent menu colour: grey";
    EXPECT_FALSE(m.ColorTitulo());
}

TEST(Reactivo4, DocumentsThatLackWhatTheLoadNeedsFail) {
    // Each case breaks one piece of a valid document.
    const std::string bueno = Documento(DosTokens());
    const struct {
        const char* caso;
        std::string de, a;
    } casos[] = {
        {"no textos", "<textos>", "<otros>"},
        {"a text without parrafo", "<parrafo>", "<otro>"},
        {"a text without tokens", "<tokens>", "<fichas>"},
        {"a token without id", "<id>1</id>", ""},
        {"rule that is no number", "<tipo_sel_palabra>1", "<tipo_sel_palabra>x"},
    };
    for (const auto& c : casos) {
        std::string doc = bueno;
        doc.replace(doc.find(c.de), c.de.size(), c.a);
        // Renamed elements also get their closing tag renamed, so the document stays well formed.
        if (c.de == "<textos>") doc.replace(doc.find("</textos>"), 9, "</otros>");
        if (c.de == "<parrafo>") doc.replace(doc.find("</parrafo>"), 10, "</otro>");
        if (c.de == "<tokens>") doc.replace(doc.find("</tokens>"), 9, "</fichas>");
        TModeloReactivo4 m;
        // Every broken document makes Load throw TErrorReactivo.
        EXPECT_THROW(m.Load(doc), uxml::TErrorReactivo) << c.caso;
    }
    // A rule outside 1..3 keeps each question token's own wording.
    Doc d = DosTokens();
    // Rule 7 is outside 1..3, yet token 2 still shows roja.
    d.tipoSel = "7";
    TModeloReactivo4 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    EXPECT_EQ(m.Tokens()[1].mostrada, "roja");
}
