/*
 * Tests the phrase selection item. It loads a paragraph of linked phrases, each in one or more
 * groups or in group -1 for wrong phrases, toggles phrases with Alterna, and scores the selection
 * with GradeItem. The score comes from the best group's share relative to cant_frases, is all or
 * nothing when dicotomico is S, and stops counting a phrase for another group once it belongs to a
 * whole group. The tests also follow how Parrafo marks and unmarks links, how selections are saved
 * in selection order and restored, and which documents fail to load.
 */
#include <gtest/gtest.h>

#include "UModeloReactivo16.h"
#include "UTextoTokens.h"
#include "palabras_doc.h"

using palabrasdoc::Hijo;
using reactivos::TModeloReactivo16;

namespace {

// One phrase: its link id, its group list as written in the document, and its wording.
struct Frase {
    std::string id, grupo, palabra;
};

struct Doc16 {
    std::vector<Frase> frases;
    // Defaults: one text, three phrases to choose, partial credit, one point, and no saved
    // answers.
    std::string cantTextos = "1", cantFrases = "3", dicotomico = "N", puntos = "1", respuestas;
    std::string extraParrafo;  // appended to the paragraph
    // Mark colour and selected font colour as the document stores them; some tests replace them to
    // break the load.
    std::string colores =
        "<colorMarca>$00FFFF</colorMarca><FontcolorSeleccionado>clBlack</FontcolorSeleccionado>";
};

std::string Documento(const Doc16& d) {
    std::string parrafo, frases;
    for (const Frase& f : d.frases) {
        // Each phrase becomes a link named by its id and followed by a space, in list order.
        parrafo += "<a href=\"" + f.id + "\">" + f.palabra + "</a> ";
        frases += "<frase><id>" + f.id + "</id><grupo>" + f.grupo + "</grupo></frase>";
    }
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><instrucciones>Elige</instrucciones>"
           "<textos><texto><id_texto>T7</id_texto><parrafo><![CDATA[" +
           parrafo + d.extraParrafo + "]]></parrafo><frases>" + frases +
           "</frases></texto></textos><cant_textos>" + d.cantTextos + "</cant_textos><cant_frases>" +
           d.cantFrases + "</cant_frases><dicotomico>" + d.dicotomico + "</dicotomico><puntos>" + d.puntos +
           "</puntos><respuestas>" + d.respuestas +
           "</respuestas><pantalla><pnlParrafo><x>8</x><y>150</y><w>500</w><h>200</h>" + d.colores +
           "</pnlParrafo></pantalla></datos>";
}

// Group 1 of three phrases (a, b, c) and three wrong phrases (x, y, z).
Doc16 UnGrupo() {
    Doc16 d;
    for (const char* id : {"a", "b", "c"}) d.frases.push_back({id, "1", std::string("frase ") + id});
    for (const char* id : {"x", "y", "z"}) d.frases.push_back({id, "-1", std::string("otra ") + id});
    return d;
}

// Fails the test at the first id that Alterna refuses.
void Selecciona(TModeloReactivo16& m, const std::vector<std::string>& ids) {
    for (const auto& id : ids) ASSERT_TRUE(m.Alterna(id)) << id;
}

}  // namespace

TEST(Reactivo16, GradingOfOneGroupByTheSelection) {
    const struct {
        std::vector<std::string> seleccion;
        std::string dicotomico, calificacion, correctas;
    } casos[] = {
        {{"a", "b", "c"}, "N", "1", "3"},
        {{"c", "a", "b"}, "S", "1", "3"},      // order does not matter
        {{"a", "b", "x"}, "N", "0.667", "2"},  // two thirds of the best group
        {{"a", "b", "x"}, "S", "0", "0"},
        {{"a", "b"}, "N", "0.667", "2"},  // fewer than required: partial
        {{"x"}, "N", "0", "0"},           // the best group has nothing chosen
        {{}, "N", "0", "0"},
    };
    // TOTAL is cant_frases, and CORRECTAS counts the right phrases of the best group. CALIFICACION
    // is that count over cant_frases times the points, to three decimals, so 2 of 3 gives 0.667.
    // With dicotomico S the same a, b, x selection earns 0.
    for (const auto& c : casos) {
        Doc16 d = UnGrupo();
        d.dicotomico = c.dicotomico;
        TModeloReactivo16 m;
        ASSERT_TRUE(m.Load(Documento(d)));
        Selecciona(m, c.seleccion);
        const std::string s = m.GradeItem();
        const std::string caso = ::testing::PrintToString(c.seleccion) + " " + c.dicotomico;
        EXPECT_EQ(Hijo(s, "TOTAL"), "3") << caso;
        EXPECT_EQ(Hijo(s, "CORRECTAS"), c.correctas) << caso;
        EXPECT_EQ(Hijo(s, "CALIFICACION"), c.calificacion) << caso;
    }
}

TEST(Reactivo16, SelectionIsCappedAndASecondClickDeselects) {
    TModeloReactivo16 m;
    ASSERT_TRUE(m.Load(Documento(UnGrupo())));
    // Three picks fill the selection because cant_frases is 3, whichever phrases they are.
    Selecciona(m, {"a", "x", "b"});
    EXPECT_FALSE(m.Alterna("c")) << "a full selection takes no more";
    EXPECT_EQ(m.Seleccion(), (std::vector<std::string>{"a", "x", "b"}));
    // A second Alterna on a selected id removes it and keeps the others in their order.
    EXPECT_TRUE(m.Alterna("x"));
    EXPECT_EQ(m.Seleccion(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(m.Alterna("c"));
    EXPECT_EQ(m.Seleccion(), (std::vector<std::string>{"a", "b", "c"}));
    m.GradeItem();
    EXPECT_EQ(m.Score(), 1);
    // A link that names no phrase takes no place in the selection.
    Doc16 d = UnGrupo();
    d.extraParrafo = "<a href=\"nada\">ajena</a>";
    TModeloReactivo16 otro;
    ASSERT_TRUE(otro.Load(Documento(d)));
    // Alterna refuses an id that is linked in the paragraph but not listed among the phrases.
    EXPECT_FALSE(otro.Alterna("nada"));
    EXPECT_TRUE(otro.Seleccion().empty());
}

TEST(Reactivo16, APhraseSharedWithACompleteGroupNoLongerCountsForAnother) {
    // Groups 1 = {a, s} and 2 = {s, t}; s belongs to both; two phrases are
    // asked for, one group.
    Doc16 d;
    // Phrase s lists two groups, "1,2".
    d.frases = {{"a", "1", "A"}, {"s", "1,2", "S"}, {"t", "2", "T"}, {"x", "-1", "X"}};
    d.cantFrases = "2";
    {
        TModeloReactivo16 m;
        ASSERT_TRUE(m.Load(Documento(d)));
        // Group 1 is whole, so s is not counted for group 2 as well: CORRECTAS is 2, with full
        // marks.
        Selecciona(m, {"a", "s"});
        const std::string s = m.GradeItem();
        EXPECT_EQ(Hijo(s, "CALIFICACION"), "1") << "group 2 is not partly chosen because of s";
        EXPECT_EQ(Hijo(s, "CORRECTAS"), "2");
    }
    {
        // Without a complete group nothing is discounted: s counts for both,
        // and the first of equal shares (group 1, one of two) wins.
        TModeloReactivo16 m;
        ASSERT_TRUE(m.Load(Documento(d)));
        Selecciona(m, {"s", "x"});
        const std::string s = m.GradeItem();
        // Phrase s alone gives one of two in both groups, and 1 over cant_frases 2 gives 0.5.
        EXPECT_EQ(Hijo(s, "CALIFICACION"), "0.5");
        EXPECT_EQ(Hijo(s, "CORRECTAS"), "1");
    }
    {
        // a, s and t make both groups whole where one is asked for: not
        // right; the best share (group 1, whole) earns the points, with its
        // two phrases as CORRECTAS.
        d.cantFrases = "3";
        TModeloReactivo16 m;
        ASSERT_TRUE(m.Load(Documento(d)));
        Selecciona(m, {"a", "s", "t"});
        const std::string s = m.GradeItem();
        EXPECT_EQ(Hijo(s, "CALIFICACION"), "1");
        EXPECT_EQ(Hijo(s, "CORRECTAS"), "2");
    }
}

TEST(Reactivo16, TwoWholeGroupsAndMoreThanAllowedAfterARestore) {
    Doc16 d;
    d.frases = {{"a", "1", "A"}, {"b", "2", "B"}, {"c", "2", "C"}, {"x", "-1", "X"}};
    // Two texts allow two whole groups. Group 1 of one phrase plus group 2 of two fill the three
    // required, earning all 2.5 points.
    d.cantTextos = "2";
    d.puntos = "2.5";
    TModeloReactivo16 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    Selecciona(m, {"a", "b", "c"});
    EXPECT_EQ(Hijo(m.GradeItem(), "CALIFICACION"), "2.5");
    // Saved answers holding more than allowed earn nothing.
    d.respuestas =
        "<selecciones><categoria>a</categoria><categoria>b</categoria><categoria>c</categoria>"
        "<categoria>x</categoria></selecciones>";
    TModeloReactivo16 r;
    ASSERT_TRUE(r.Load(Documento(d)));
    // Restoring keeps all four saved ids, even though Alterna stops at three.
    EXPECT_EQ(r.Seleccion().size(), 4u);
    const std::string s = r.GradeItem();
    EXPECT_EQ(Hijo(s, "CALIFICACION"), "0");
    EXPECT_EQ(Hijo(s, "CORRECTAS"), "0");
}

TEST(Reactivo16, ParagraphMarksFollowTheSelection) {
    Doc16 d = UnGrupo();
    // A styled span, a non-breaking space and a line break follow the links.
    d.extraParrafo = "<span style=\"x\">con&nbsp;estilo</span>\r\n fin";
    TModeloReactivo16 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    const std::string limpio = m.Parrafo();
    // The span tags go, &nbsp; becomes a space, and the CR LF is dropped before the following
    // space. A <BR> follows the last word.
    EXPECT_NE(limpio.find("con estilo fin<BR>"), std::string::npos) << limpio;
    EXPECT_EQ(limpio.find("span"), std::string::npos);
    // Unselected links take the form that AnclaPlana gives.
    EXPECT_NE(limpio.find(tokens::AnclaPlana("b", "frase b")), std::string::npos);
    EXPECT_EQ(m.Frases()[1].palabra, "frase b");

    Selecciona(m, {"b"});
    // The document's $00FFFF is passed as 0x00FFFF, and clBlack as 0x000000.
    const std::string marcada = tokens::AnclaMarcada("b", 0x00FFFF, 0x000000, "frase b");
    EXPECT_NE(m.Parrafo().find(marcada), std::string::npos);
    // BGCOLOR comes out as #FFFF00: the red and blue bytes of 0x00FFFF trade places.
    EXPECT_NE(marcada.find("BGCOLOR=\"#FFFF00\" COLOR=\"#000000\""), std::string::npos);
    m.Alterna("b");
    EXPECT_EQ(m.Parrafo(), limpio) << "deselecting restores the text exactly";
}

TEST(Reactivo16, WordingsWithTagsAndSeparatorsSurviveMarksAndTheReport) {
    // A wording with a tag of its own is marked and unmarked any number of
    // times; wordings with "|" or a leading "#" reach the report whole.
    Doc16 d;
    d.frases = {{"1", "1", "<FONT COLOR=\"#FF0000\">roja</FONT> y azul"},
                {"2", "1", "uno | dos"},
                {"3", "-1", "#3 en la lista"}};
    TModeloReactivo16 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    const std::string limpio = m.Parrafo();
    // Two rounds check that marking a wording with its own FONT tag leaves nothing behind to
    // change the next round.
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(m.Alterna("1"));
        EXPECT_NE(m.Parrafo().find(tokens::AnclaMarcada("1", 0x00FFFF, 0, d.frases[0].palabra)),
                  std::string::npos);
        ASSERT_TRUE(m.Alterna("1"));
        EXPECT_EQ(m.Parrafo(), limpio);
    }
    Selecciona(m, {"2", "3"});
    const std::string s = m.GradeItem();
    // Each phrase's report fields are looked up after its own ID.
    const size_t f2 = s.find("<ID>2</ID>"), f3 = s.find("<ID>3</ID>");
    ASSERT_NE(f2, std::string::npos);
    ASSERT_NE(f3, std::string::npos);
    EXPECT_EQ(Hijo(s, "TEXTO", f2), "<![CDATA[uno | dos]]>");
    EXPECT_EQ(Hijo(s, "GRUPO", f2), "1");
    EXPECT_EQ(Hijo(s, "SELECCIONADO", f2), "1");
    // A right phrase that is selected gets CALIFICA 1.
    EXPECT_EQ(Hijo(s, "CALIFICA", f2), "1");
    EXPECT_EQ(Hijo(s, "TEXTO", f3), "<![CDATA[#3 en la lista]]>");
    EXPECT_EQ(Hijo(s, "GRUPO", f3), "-1");
    EXPECT_EQ(Hijo(s, "SELECCIONADO", f3), "1");
    EXPECT_EQ(Hijo(s, "CALIFICA", f3), "0") << "a wrong phrase earns no mark";
}

TEST(Reactivo16, ScoreSectionStartsWithTheTextIdAndAnswersComeBack) {
    TModeloReactivo16 m;
    ASSERT_TRUE(m.Load(Documento(UnGrupo())));
    Selecciona(m, {"c", "a"});
    const std::string s = m.GradeItem();
    // The score report opens with the text id before TOTAL, and CALIFICACION comes before the
    // per-phrase FRASES list.
    EXPECT_EQ(Hijo(s, "ID_TEXTO"), "T7");
    EXPECT_LT(s.find("<ID_TEXTO>"), s.find("<TOTAL>"));
    EXPECT_LT(s.find("<CALIFICACION>"), s.find("<FRASES>"));
    // The first TEXTO is phrase a's, so the list is not in selection order, where c came first.
    EXPECT_EQ(Hijo(s, "TEXTO"), "<![CDATA[frase a]]>");

    std::string guardado;
    m.SaveAnswers(guardado);
    // Selections are saved as categoria entries inside selecciones.
    const size_t c = guardado.find("<categoria>c</categoria>"), a = guardado.find("<categoria>a</categoria>");
    ASSERT_NE(c, std::string::npos) << guardado;
    EXPECT_LT(guardado.find("<selecciones>"), c);
    EXPECT_LT(c, a) << "in the order they were selected";
    TModeloReactivo16 r;
    // Loading the saved text restores the selection, the marked paragraph and the same score.
    ASSERT_TRUE(r.Load(guardado));
    EXPECT_EQ(r.Seleccion(), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(r.Parrafo(), m.Parrafo());
    r.GradeItem();
    EXPECT_EQ(r.Score(), m.Score());

    // Answers written straight into `respuestas` are the first selection, and
    // they are shown marked.
    Doc16 d = UnGrupo();
    // A bare categoria placed directly under respuestas, with no selecciones wrapper.
    d.respuestas = "<categoria>b</categoria>";
    TModeloReactivo16 directa;
    ASSERT_TRUE(directa.Load(Documento(d)));
    EXPECT_EQ(directa.Seleccion(), (std::vector<std::string>{"b"}));
    EXPECT_NE(directa.Parrafo().find("BGCOLOR"), std::string::npos);
}

TEST(Reactivo16, DocumentsThatCannotBeUsedFailToLoad) {
    // Builds the standard item with the first phrase's group list replaced.
    const auto conGrupo = [](const std::string& g) {
        Doc16 d = UnGrupo();
        d.frases[0].grupo = g;
        return Documento(d);
    };
    Doc16 sinColor = UnGrupo();
    sinColor.colores = "<colorMarca></colorMarca><FontcolorSeleccionado>clBlack</FontcolorSeleccionado>";
    Doc16 colorMalo = UnGrupo();
    colorMalo.colores = "<colorMarca>$00FFFF</colorMarca><FontcolorSeleccionado>rojo</FontcolorSeleccionado>";
    std::string sinTextos = Documento(UnGrupo());
    // Renaming a section's tags removes it; 8 and 9 are the lengths of "<textos>" and "</textos>".
    sinTextos.replace(sinTextos.find("<textos>"), 8, "<otros>");
    sinTextos.replace(sinTextos.find("</textos>"), 9, "</otros>");
    std::string sinFrases = Documento(UnGrupo());
    sinFrases.replace(sinFrases.find("<frases>"), 8, "<nada>");
    sinFrases.replace(sinFrases.find("</frases>"), 9, "</nada>");
    std::string sinParrafo = Documento(UnGrupo());
    sinParrafo.replace(sinParrafo.find("<parrafo>"), 9, "<otro>");
    sinParrafo.replace(sinParrafo.find("</parrafo>"), 10, "</otro>");
    const struct {
        const char* nombre;
        std::string doc;
    } casos[] = {
        {"group 20", conGrupo("20")},
        {"group -2", conGrupo("-2")},
        {"group word", conGrupo("1,uno")},
        {"empty group in a list", conGrupo("1,,2")},
        {"huge group", conGrupo("99999999999999999999")},
        {"empty mark colour", Documento(sinColor)},
        {"unknown colour name", Documento(colorMalo)},
        {"no textos", sinTextos},
        {"no frases", sinFrases},
        {"no parrafo", sinParrafo},
    };
    for (const auto& c : casos) {
        TModeloReactivo16 m;
        // Each unusable document throws and leaves the model not loaded.
        EXPECT_THROW(m.Load(c.doc), uxml::TErrorReactivo) << c.nombre;
        EXPECT_FALSE(m.Cargado()) << c.nombre;
    }
    // Groups with blanks, the bounds, and an empty group list load.
    for (const char* g : {" 1, 2", "19", "-1", "0", ""}) {
        TModeloReactivo16 m;
        EXPECT_NO_THROW(m.Load(conGrupo(g))) << g;
    }
}
