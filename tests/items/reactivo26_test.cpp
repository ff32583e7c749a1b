/*
 * Tests the model of a fill-the-gap item in which phrases are placed onto tokens of one or more
 * HTML texts. Documento builds the XML from plain structs, writing each token both as an anchor in
 * the text and as a token record naming the phrase it expects. Cuatro supplies the usual fixture.
 * The model is driven through Colocar and Quitar, then its rendered text, grade, saved answers,
 * reloads and panel layout are compared with expected values. Broken colour keys and documents
 * lacking texts are covered too.
 */
#include <gtest/gtest.h>

#include "UModeloReactivo26.h"
#include "UTextoTokens.h"
#include "palabras_doc.h"

using palabrasdoc::Hijo;
using reactivos::TModeloReactivo26;

namespace {

struct Token {
    // idFrase names the phrase the token expects, and "0" marks a gap that expects none.
    std::string id, seleccion, idFrase;
};
struct Frase {
    std::string id, texto;
};
struct Texto {
    std::vector<Token> tokens;
    std::vector<Frase> frases;
    // Raw XML placed right after id_texto, used here for arch_audio.
    std::string extra;  // arch_audio ...
};

struct Doc26 {
    std::vector<Texto> textos;
    // A dicotomica of "1" selects all-or-nothing grading. respuestas is pasted raw into the
    // respuestas element.
    std::string dicotomica = "0", puntos = "1", respuestas;
    // The token colours live inside pnlTexto, and tests swap this string to make the layout
    // unreadable.
    std::string colores =
        "<FontColorNormal>$0000FF</FontColorNormal><FontColorContestada>$00FF00</FontColorContestada>";
};

std::string Documento(const Doc26& d) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"Windows-1252\" "
        "?><datos><instrucciones>Lleva</instrucciones><textos>";
    int n = 0;
    for (const Texto& t : d.textos) {
        // Each text is numbered from 1 and prefixed "Texto n:". Each token adds a space and an
        // anchor whose href is the token id.
        std::string html = "Texto " + std::to_string(++n) + ":";
        std::string tokens, frases;
        for (const Token& k : t.tokens) {
            html += " <a href=\"" + k.id + "\">" + k.seleccion + "</a>";
            tokens += "<token><id>" + k.id + "</id><seleccion><![CDATA[" + k.seleccion +
                      "]]></seleccion><id_frase>" + k.idFrase + "</id_frase></token>";
        }
        for (const Frase& f : t.frases)
            frases +=
                "<frase><id_frase>" + f.id + "</id_frase><texto><![CDATA[" + f.texto + "]]></texto></frase>";
        // Texts get the ids X1, X2 and so on, in order.
        s += "<texto><id_texto>X" + std::to_string(n) + "</id_texto>" + t.extra + "<texto><![CDATA[" + html +
             "]]></texto><tokens>" + tokens + "</tokens><frases>" + frases + "</frases></texto>";
    }
    return s + "</textos><dicotomica>" + d.dicotomica + "</dicotomica><puntos>" + d.puntos +
           "</puntos><respuestas>" + d.respuestas +
           "</respuestas><pantalla><pnlInst><x>10</x><y>20</y><w>300</w><h>40</h></pnlInst><pnlTexto><x>10</"
           "x><y>70</y>"
           "<w>400</w><h>200</h>" +
           d.colores +
           "</pnlTexto><pnlParrafos><x>10</x><y>300</y><w>200</w><h>120</h><FontColor>$000000</FontColor>"
           "<FontColorContestada>$808080</FontColorContestada><colorFondo>$F0F0F0</colorFondo></pnlParrafos>"
           "</pantalla></datos>";
}

// Four gaps; the last expects no phrase. Phrases a, b, c and a spare d.
Doc26 Cuatro() {
    Doc26 d;
    d.textos.push_back({{{"t1", "___", "a"}, {"t2", "___", "b"}, {"t3", "___", "c"}, {"t4", "...", "0"}},
                        {{"a", "uno"}, {"b", "dos"}, {"c", "tres"}, {"d", "cuatro"}},
                        ""});
    return d;
}

std::vector<std::string> Respuestas(const TModeloReactivo26& m) {
    std::vector<std::string> r;
    // Each token's respuesta is the id of the phrase on it, or "-1" when the token is empty.
    for (const auto& t : m.Tokens()) r.push_back(t.respuesta);
    return r;
}

}  // namespace

TEST(Reactivo26, GradingCountsTheTokensThatExpectAPhrase) {
    const struct {
        std::vector<std::pair<int, int>> colocar;  // phrase, token
        std::string dicotomica, puntos, correctas, calificacion;
    } casos[] = {
        {{{0, 0}, {1, 1}}, "0", "1", "2", "0.667"},
        {{{0, 0}, {1, 1}}, "1", "1", "2", "0"},
        {{{0, 0}, {1, 1}, {2, 2}}, "1", "2", "3", "2"},
        {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "0", "3", "3", "3"},  // a phrase on the free gap costs nothing
        {{{1, 0}, {0, 1}}, "0", "1", "0", "0"},
        {{}, "0", "1", "0", "0"},
    };
    for (const auto& c : casos) {
        Doc26 d = Cuatro();
        d.dicotomica = c.dicotomica;
        d.puntos = c.puntos;
        TModeloReactivo26 m;
        ASSERT_TRUE(m.Load(Documento(d)));
        // Colocar takes a phrase index and then a token index, and every placement in these cases
        // must be accepted.
        for (const auto& [p, t] : c.colocar) ASSERT_TRUE(m.Colocar(p, t));
        const std::string s = m.GradeItem();
        const std::string caso = ::testing::PrintToString(c.colocar) + " dicotomica " + c.dicotomica;
        // TOTAL counts only the three tokens that expect a phrase, so t4 never adds to it.
        EXPECT_EQ(Hijo(s, "TOTAL"), "3") << caso;
        EXPECT_EQ(Hijo(s, "CORRECTAS"), c.correctas) << caso;
        // Partial grading gives puntos × right/3 to three decimals, e.g. 1 × 2/3 = 0.667.
        // Dichotomous grading gives the full puntos when all three are right and 0 otherwise.
        EXPECT_EQ(Hijo(s, "CALIFICACION"), c.calificacion) << caso;
        EXPECT_EQ(s.find("<CALIFICACION>") < s.find("</CALIFICA>"), true);
        // The report carries no ELEMENTOS element.
        EXPECT_EQ(Hijo(s, "ELEMENTOS"), "<none>") << "no detail element";
    }
}

TEST(Reactivo26, PhrasesMoveBetweenTokensAndBackToTheList) {
    TModeloReactivo26 m;
    ASSERT_TRUE(m.Load(Documento(Cuatro())));
    // TokenDe maps a phrase to its token, and FraseEn maps a token to its phrase.
    EXPECT_TRUE(m.Colocar(0, 1));
    EXPECT_EQ(m.TokenDe(0), 1);
    EXPECT_EQ(m.FraseEn(1), 0);
    EXPECT_FALSE(m.Colocar(2, 1)) << "a token holds one phrase";
    EXPECT_TRUE(m.Colocar(0, 2)) << "a placed phrase moves, its old token is freed";
    // After the move only the third token holds phrase a.
    EXPECT_EQ(Respuestas(m), (std::vector<std::string>{"-1", "-1", "a", "-1"}));
    EXPECT_FALSE(m.Colocar(0, 2)) << "dropped on its own token: nothing";
    // Quitar frees the token and returns false when the token is already empty.
    EXPECT_TRUE(m.Quitar(2));
    EXPECT_FALSE(m.Quitar(2));
    EXPECT_EQ(m.TokenDe(0), -1);
    // Indexes below zero or past the four phrases or four tokens are refused.
    for (auto [p, t] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 4}})
        EXPECT_FALSE(m.Colocar(p, t)) << p << "," << t;
}

TEST(Reactivo26, TheTextShowsPlacedPhrasesInTheAnsweredColour) {
    TModeloReactivo26 m;
    ASSERT_TRUE(m.Load(Documento(Cuatro())));
    // Untouched tokens show their seleccion text in the normal colour, separated by single spaces,
    // and the text ends in <BR>.
    const std::string inicial = m.Texto();
    EXPECT_EQ(inicial, "Texto 1: " + tokens::AnclaColor("t1", 0x0000FF, "___") + " " +
                           tokens::AnclaColor("t2", 0x0000FF, "___") + " " +
                           tokens::AnclaColor("t3", 0x0000FF, "___") + " " +
                           tokens::AnclaColor("t4", 0x0000FF, "...") + "<BR>");
    m.Colocar(3, 0);
    // A filled token shows the phrase text in the answered colour, while the other tokens keep
    // their gap.
    EXPECT_NE(m.Texto().find(tokens::AnclaColor("t1", 0x00FF00, "cuatro")), std::string::npos);
    EXPECT_NE(m.Texto().find(tokens::AnclaColor("t2", 0x0000FF, "___")), std::string::npos);
    m.Colocar(3, 1);
    // Moving the phrase to t2 gives t1 back its blank in the normal colour.
    EXPECT_NE(m.Texto().find(tokens::AnclaColor("t1", 0x0000FF, "___")), std::string::npos);
    m.Quitar(1);
    EXPECT_EQ(m.Texto(), inicial);
}

TEST(Reactivo26, AnswersAreSavedPerTokenAndComeBack) {
    TModeloReactivo26 m;
    ASSERT_TRUE(m.Load(Documento(Cuatro())));
    m.Colocar(2, 2);
    m.Colocar(0, 0);
    std::string guardado;
    m.SaveAnswers(guardado);
    // Answers are stored under selecciones as one respuesta per token, and the first one holds
    // phrase a.
    const size_t s = guardado.find("<selecciones>");
    ASSERT_NE(s, std::string::npos);
    EXPECT_EQ(Hijo(guardado, "respuesta", s), "a");
    TModeloReactivo26 r;
    // Reloading the saved document brings back the same placements and the same rendered text.
    ASSERT_TRUE(r.Load(guardado));
    EXPECT_EQ(Respuestas(r), (std::vector<std::string>{"a", "-1", "c", "-1"}));
    EXPECT_EQ(r.Texto(), m.Texto());
    r.GradeItem();
    EXPECT_EQ(r.Score(), m.Score());

    // Fewer saved answers than tokens leave the rest free; more are ignored.
    Doc26 d = Cuatro();
    // Only the first token gets a saved answer here.
    d.respuestas = "<selecciones><respuesta>b</respuesta></selecciones>";
    TModeloReactivo26 corto;
    ASSERT_TRUE(corto.Load(Documento(d)));
    EXPECT_EQ(Respuestas(corto), (std::vector<std::string>{"b", "-1", "-1", "-1"}));
    d.respuestas = "<selecciones>";
    // Six answers are given for four tokens, and the extras add no tokens.
    for (int i = 0; i < 6; ++i) d.respuestas += "<respuesta>c</respuesta>";
    d.respuestas += "</selecciones>";
    TModeloReactivo26 largo;
    ASSERT_TRUE(largo.Load(Documento(d)));
    EXPECT_EQ(largo.Tokens().size(), 4u);
}

TEST(Reactivo26, EveryTextGivesItsTokensAndPhrasesAndTheLastOneItsAudio) {
    Doc26 d = Cuatro();
    d.textos[0].extra = "<arch_audio>pregunta.mp3</arch_audio>";
    // The second text has one gap, u1, expecting its own phrase e. Tokens and phrases of both
    // texts are joined in document order.
    d.textos.push_back({{{"u1", "___", "e"}}, {{"e", "cinco"}}, ""});
    TModeloReactivo26 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    EXPECT_EQ(m.Tokens().size(), 5u);
    ASSERT_EQ(m.Frases().size(), 5u);
    EXPECT_EQ(m.Frases()[4].texto, "cinco");
    // IdTexto and Audio are taken from the last text.
    EXPECT_EQ(m.IdTexto(), "X2");
    EXPECT_FALSE(m.Audio()) << "the last text names no audio";
    EXPECT_TRUE(m.Colocar(0, 4)) << "a phrase of the first text fits a gap of the second";
    // Swapping puts the text with arch_audio last, so its audio is read.
    std::swap(d.textos[0], d.textos[1]);
    TModeloReactivo26 otro;
    ASSERT_TRUE(otro.Load(Documento(d)));
    ASSERT_TRUE(otro.Audio());
    EXPECT_EQ(otro.Audio()->archivo, "pregunta.mp3");
}

TEST(Reactivo26, AnUnreadableTokenColourGivesTheFixedPlacesButKeepsThePhraseList) {
    // The first set lacks FontColorNormal and the second has an unreadable one. Both make the
    // layout fall back to fixed rectangles.
    for (const char* colores :
         {"<FontColorContestada>$00FF00</FontColorContestada>",
          "<FontColorNormal>azulado</FontColorNormal><FontColorContestada>1</FontColorContestada>"}) {
        Doc26 d = Cuatro();
        d.colores = colores;
        TModeloReactivo26 m;
        ASSERT_TRUE(m.Load(Documento(d))) << colores;
        // LayoutLeido reports whether the pantalla keys were read, and here they were not.
        EXPECT_FALSE(m.LayoutLeido());
        EXPECT_EQ(m.RectFondo().w, 800);
        EXPECT_EQ(m.PanelInstrucciones().rect.x, 8);
        EXPECT_EQ(m.PanelInstrucciones().rect.w, 700);
        EXPECT_EQ(m.PanelTokens().rect.y, 160);
        EXPECT_EQ(m.PanelTokens().rect.h, 300);
        // The phrases panel is still taken from pnlParrafos even though the token colours failed.
        EXPECT_EQ(m.PanelFrases().rect.y, 300) << "the phrases can still be reached";
        EXPECT_EQ(m.PanelFrases().colorFondo, 0xF0F0F0u);
    }
    TModeloReactivo26 bien;
    ASSERT_TRUE(bien.Load(Documento(Cuatro())));
    EXPECT_TRUE(bien.LayoutLeido());
    // With readable colours the token panel comes from pnlTexto at y 70, and the answered colour
    // comes from $00FF00.
    EXPECT_EQ(bien.PanelTokens().rect.y, 70);
    EXPECT_EQ(bien.ColorContestada(), 0x00FF00u);
}

TEST(Reactivo26, ADocumentWithoutTextsFailsToLoad) {
    std::string doc = Documento(Cuatro());
    // Renaming the textos element makes Load throw TErrorReactivo rather than return false.
    doc.replace(doc.find("<textos>"), 8, "<otros>");
    doc.replace(doc.find("</textos>"), 9, "</otros>");
    TModeloReactivo26 m;
    EXPECT_THROW(m.Load(doc), uxml::TErrorReactivo);
    // A text without tokens or phrases is only an empty text.
    Doc26 vacio;
    // A default-constructed Texto has no tokens and no phrases.
    vacio.textos.push_back({});
    TModeloReactivo26 v;
    ASSERT_TRUE(v.Load(Documento(vacio)));
    // An empty text gives a total of 0 and a score of 0.
    EXPECT_EQ(v.GradeItem().find("<TOTAL>0</TOTAL>") != std::string::npos, true);
    EXPECT_EQ(v.Score(), 0);
}
