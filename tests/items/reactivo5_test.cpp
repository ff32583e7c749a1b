/*
 * Tests for the classification item model TModeloReactivo5. Each test builds a document from the
 * Doc5 fields, loads it, and drops elements by point (Soltar) or by box (SoltarEnCaja). It then
 * reads the results back through the box and element records, the slot rectangles, GradeItem and
 * SaveAnswers. Box 0 is the start area, captioned with enca_elementos, and boxes 1 to 3 follow the
 * categories. Drops change the slot state that the records and the score both read, so every test
 * loads its own model.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UModeloReactivo5.h"

using reactivos::TModeloReactivo5;
using reactivos::TPunto;

namespace {

// Categories A (id 1) and B (id 2) are shown, D (id 3) is hidden: elements
// a1 a2 b1 b2 d1 d2 are 0..5. Category A lies at (15, 60) 200 x 100 with
// slots 80 x 30 in two columns from (20, 80): two rows fit, the third does
// not. B lies at (225, 60). The start area's slots start at (15, 325).
struct Doc5 {
    // Each field is spliced verbatim into Documento, so a test changes one part of an otherwise
    // fixed item; puntos is text so that non-numeric points can be tried.
    std::string puntos = "3";
    std::string respuestas;
    std::string extra;
    // Start area height and column count: 60 and 6 columns give one row of six slots.
    std::string inicioLargo = "60";
    std::string inicioColumnas = "6";
    // The CDATA name checks that d 2 keeps its inner space through records and saving.
    std::string categoriaD =
        "<categoria><id>3</id><nombre>D</nombre><visible>0</visible><elementos>"
        "<elemento><id>31</id><nombre>d1</nombre></elemento>"
        "<elemento><id>32</id><nombre><![CDATA[d 2]]></nombre></elemento></elementos></categoria>";
};

// A's slots begin at its corner plus pnlCategoria's EspaciadoAncho 5 and LargoEncabezado 20, which
// gives (20, 80). The second column starts at 20 + 80 + 5 = 105, and the rows start at y 80, 115
// and 150.
std::string Documento(const Doc5& d) {
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos>"
           "<instrucciones><![CDATA[<p>Clasifica</p><p>&nbsp;</p>]]></instrucciones>"
           "<enca_elementos>Palabras</enca_elementos><categorias>"
           "<categoria><id>1</id><nombre>A</nombre><visible>1</visible><elementos>"
           "<elemento><id>11</id><nombre>a1</nombre><imagen1></imagen1><imagen2/></elemento>"
           "<elemento><id>12</id><nombre>a2</nombre></elemento></elementos></categoria>"
           "<categoria><id>2</id><nombre><![CDATA[B]]></nombre><visible>1</visible><elementos>"
           "<elemento><id>21</id><nombre>b1</nombre></elemento>"
           "<elemento><id>22</id><nombre>b2</nombre></elemento></elementos></categoria>" +
           d.categoriaD + "</categorias>" + d.extra + "<puntos>" + d.puntos + "</puntos><respuestas>" +
           d.respuestas +
           "</respuestas><pantalla>"
           "<pnlInicio><x>10</x><y>300</y><Ancho>600</Ancho><Largo>" +
           d.inicioLargo + "</Largo><Columnas>" + d.inicioColumnas +
           "</Columnas><EspaciadoAncho>5</EspaciadoAncho><EspaciadoLargo>5</EspaciadoLargo></pnlInicio>"
           "<pnlGruposCategorias><x>10</x><y>40</y><Ancho>600</Ancho><Columnas>2</Columnas>"
           "<EspaciadoAncho>10</EspaciadoAncho><EspaciadoLargo>10</EspaciadoLargo></pnlGruposCategorias>"
           "<pnlCategoria><Ancho>200</Ancho><Largo>100</Largo><Columnas>2</Columnas><EspaciadoAncho>5</"
           "EspaciadoAncho>"
           "<EspaciadoLargo>5</EspaciadoLargo><LargoEncabezado>20</LargoEncabezado></pnlCategoria>"
           "<pnlElementos><x>5</x><Ancho>80</Ancho><Largo>30</Largo></pnlElementos>"
           "</pantalla></datos>";
}

// Centre of slot s of box k.
TPunto Centro(const TModeloReactivo5& m, int k, int s) {
    // Integer halving: slot 1 of A, 80 x 30 at (20, 80), has centre (60, 95).
    const auto r = m.RectSlot(k, s);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

std::string Hijo(const std::string& texto, const std::string& etiqueta, size_t desde = 0) {
    const auto a = texto.find("<" + etiqueta + ">", desde);
    const auto b = texto.find("</" + etiqueta + ">", a);
    if (a == std::string::npos || b == std::string::npos) return "<none>";
    return texto.substr(a + etiqueta.size() + 2, b - a - etiqueta.size() - 2);
}

// One drop: element index, box index with 0 for the start area, and 1-based slot in that box.
struct Mov {
    int elemento, caja, slot;
};

}  // namespace

TEST(Reactivo5, ScoresTheShareOfElementsInTheirPlace) {
    // Each case gives the drops, the count of the six elements in their own box, and the score,
    // which is that count / 6 x puntos. One wrong category leaves a1 and the two start-area
    // distractors right: 3 / 6 x 3 = 1.5. At 2 points, 2 / 6 x 2 rounds to 0.667 with three
    // decimals.
    const struct {
        const char* nombre;
        std::string puntos;
        std::vector<Mov> movs;
        const char* correctas;
        const char* calificacion;
    } casos[] = {
        {"nothing moved: only the distractors are right", "3", {}, "2", "1"},
        {"all in place", "3", {{0, 1, 1}, {1, 1, 2}, {2, 2, 1}, {3, 2, 3}}, "6", "3"},
        {"one in the wrong category", "3", {{0, 1, 1}, {2, 1, 2}}, "3", "1.5"},
        {"a distractor put into a category is wrong", "3", {{4, 1, 1}}, "1", "0.5"},
        {"two thirds rounded", "2", {}, "2", "0.667"},
        {"no right element scores 0", "3", {{4, 1, 1}, {5, 2, 1}}, "0", "0"},
        {"points 0 count as 1", "0", {{0, 1, 1}, {1, 1, 2}, {2, 2, 1}, {3, 2, 2}}, "6", "1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Doc5 d;
        d.puntos = c.puntos;
        TModeloReactivo5 m;
        ASSERT_TRUE(m.Load(Documento(d)));
        // Drops aim at slot centres so each lands inside a slot; every one must succeed for the
        // case's counts to hold.
        for (const Mov& mv : c.movs) EXPECT_TRUE(m.Soltar(mv.elemento, Centro(m, mv.caja, mv.slot)));
        const std::string califica = m.GradeItem();
        // TOTAL stays 6 in every case, so the hidden category's two elements are counted too.
        EXPECT_EQ(Hijo(califica, "TOTAL"), "6");
        EXPECT_EQ(Hijo(califica, "CORRECTAS"), c.correctas);
        EXPECT_EQ(Hijo(califica, "CALIFICACION"), c.calificacion);
    }
}

TEST(Reactivo5, ScoreSectionReportsEveryElement) {
    TModeloReactivo5 m;
    ASSERT_TRUE(m.Load(Documento({})));
    ASSERT_TRUE(m.Soltar(2, Centro(m, 1, 1)));  // b1 into A
    std::string s;
    m.SaveAnswers(s);
    // a1 was never moved, so its selected category is the start area, 0 with the caption Palabras,
    // and it scores 0.
    EXPECT_NE(s.find("<ELEMENTO><ID>11</ID><TEXTO><![CDATA[a1]]></TEXTO><ID_CATEGO>1</ID_CATEGO>"
                     "<TEXTO_CATEGO><![CDATA[A]]></TEXTO_CATEGO><ID_CATEGO_SEL>0</ID_CATEGO_SEL>"
                     "<TEXTO_CATEGO_SEL><![CDATA[Palabras]]></TEXTO_CATEGO_SEL><DISTRACTOR>0</DISTRACTOR>"
                     "<CALIFICA>0</CALIFICA></ELEMENTO>"),
              std::string::npos)
        << s;
    // b1 moved into A reports A as its selected category and scores 0.
    EXPECT_NE(
        s.find("<ID>21</ID><TEXTO><![CDATA[b1]]></TEXTO><ID_CATEGO>2</ID_CATEGO><TEXTO_CATEGO><![CDATA[B]]>"
               "</TEXTO_CATEGO><ID_CATEGO_SEL>1</ID_CATEGO_SEL><TEXTO_CATEGO_SEL><![CDATA[A]]>"
               "</TEXTO_CATEGO_SEL><DISTRACTOR>0</DISTRACTOR><CALIFICA>0</CALIFICA>"),
        std::string::npos);
    // A distractor left in the start area counts as placed in its own category.
    EXPECT_NE(
        s.find("<ID>32</ID><TEXTO><![CDATA[d 2]]></TEXTO><ID_CATEGO>3</ID_CATEGO><TEXTO_CATEGO><![CDATA[D]]>"
               "</TEXTO_CATEGO><ID_CATEGO_SEL>3</ID_CATEGO_SEL><TEXTO_CATEGO_SEL><![CDATA[D]]>"
               "</TEXTO_CATEGO_SEL><DISTRACTOR>1</DISTRACTOR><CALIFICA>1</CALIFICA>"),
        std::string::npos);
}

TEST(Reactivo5, BuildsRecordsWithTheStartAreaHoldingTheLastElementFirst) {
    TModeloReactivo5 m;
    ASSERT_TRUE(m.Load(Documento({})));
    ASSERT_EQ(m.NumCajas(), 4);
    // Fields are box index, caption and visible flag, then the element index held in each slot;
    // the start area lists elements last first, so a1, index 0, is in slot 6.
    EXPECT_EQ(m.RegistroCaja(0), "0|Palabras|1|5|4|3|2|1|0");
    // A category box that has held no element has no slot fields.
    EXPECT_EQ(m.RegistroCaja(1), "1|A|1");
    EXPECT_EQ(m.RegistroCaja(3), "3|D|0");
    // Fields are category id, element id, name and the box now holding the element, 0 for the
    // start area.
    EXPECT_EQ(m.RegistroElemento(0), "1|11|a1|0");
    EXPECT_EQ(m.RegistroElemento(5), "3|32|d 2|0");
    EXPECT_TRUE(m.CajaVisible(1));
    EXPECT_FALSE(m.CajaVisible(3));
    EXPECT_EQ(m.RectCaja(1).x, 15);
    EXPECT_EQ(m.RectCaja(2).x, 225);
    EXPECT_EQ(m.RectElemento(5).x, 15);   // slot 1 of the start area
    // Each slot steps 80 + 5 to the right, so slot 6 is at 15 + 5 x 85 = 440.
    EXPECT_EQ(m.RectElemento(0).x, 440);  // slot 6
    // The trailing paragraph holding only &nbsp; is not part of the panel text.
    EXPECT_EQ(m.TextoPanel(), "<p>Clasifica</p>");
}

TEST(Reactivo5, DropsThatDoNotFitPutTheElementBack) {
    TModeloReactivo5 m;
    ASSERT_TRUE(m.Load(Documento({})));
    ASSERT_TRUE(m.Soltar(0, Centro(m, 1, 1)));
    // Both records are taken before the refused drops, and each refusal must leave them unchanged.
    const std::string antes = m.RegistroCaja(1) + m.RegistroCaja(0);
    EXPECT_FALSE(m.Soltar(0, Centro(m, 1, 2))) << "its own category, though slot 2 is free";
    EXPECT_FALSE(m.Soltar(1, Centro(m, 1, 1))) << "a taken slot";
    // x 102 falls in the 5-wide gap between the first column, 20 to 100, and the second, from 105.
    EXPECT_FALSE(m.Soltar(1, {102, 95})) << "between two slots";
    // The third row would span y 150 to 180, past the box bottom at 60 + 100 = 160.
    EXPECT_FALSE(m.Soltar(1, {60, 158})) << "the third row, which reaches below the box";
    EXPECT_FALSE(m.Soltar(1, {5, 5})) << "outside every box";
    EXPECT_EQ(m.RegistroCaja(1) + m.RegistroCaja(0), antes);
}

TEST(Reactivo5, MovingBackLeavesAFreeSlotAndUsesTheSlotUnderTheDrop) {
    TModeloReactivo5 m;
    ASSERT_TRUE(m.Load(Documento({})));
    ASSERT_TRUE(m.Soltar(0, Centro(m, 1, 1)));  // a1 out of start slot 6
    ASSERT_TRUE(m.Soltar(3, Centro(m, 2, 2)));  // b2 out of start slot 3
    ASSERT_TRUE(m.Soltar(0, Centro(m, 0, 3)));  // a1 back, into slot 3
    // The freed slot stays in A's record as -1 instead of being dropped.
    EXPECT_EQ(m.RegistroCaja(1), "1|A|1|-1");
    EXPECT_EQ(m.RegistroCaja(2), "2|B|1|-1|3");
    // a1 took start slot 3, which b2 had left, and its old slot 6 stays -1.
    EXPECT_EQ(m.RegistroCaja(0), "0|Palabras|1|5|4|0|2|1|-1");
    EXPECT_EQ(m.RegistroElemento(0), "1|11|a1|0");
    // b2's last field is 2, the box that now holds it.
    EXPECT_EQ(m.RegistroElemento(3), "2|22|b2|2");
    EXPECT_FALSE(m.Soltar(1, Centro(m, 0, 7))) << "the start area has only as many slots as elements";
}

TEST(Reactivo5, KeyboardDropTakesTheFirstReachableFreeSlot) {
    TModeloReactivo5 m;
    ASSERT_TRUE(m.Load(Documento({})));
    // Elements 0 to 3 fill A's four reachable slots in order, two per row.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(m.SoltarEnCaja(i, 1));
    EXPECT_EQ(m.RegistroCaja(1), "1|A|1|0|1|2|3");
    EXPECT_FALSE(m.SoltarEnCaja(4, 1)) << "the third row is out of reach";
    EXPECT_FALSE(m.SoltarEnCaja(4, 3)) << "a hidden category has no box";
    EXPECT_FALSE(m.SoltarEnCaja(0, 1)) << "already there";
    EXPECT_TRUE(m.SoltarEnCaja(1, 0));
    // Elements 0 to 3 came from start slots 6, 5, 4 and 3, so slots 3 to 6 were free.
    EXPECT_EQ(m.RegistroCaja(0), "0|Palabras|1|5|4|1|-1|-1|-1") << "slot 3 was the first free one";
    EXPECT_EQ(m.SlotDe(1), 3);
}

TEST(Reactivo5, SavedRecordsComeBackExactly) {
    TModeloReactivo5 m;
    ASSERT_TRUE(m.Load(Documento({})));
    m.Soltar(0, Centro(m, 1, 2));
    // b1 visits B slot 3 and returns to start slot 6, so B's record keeps three fields, all -1,
    // and start slot 4, b1's old place, is empty.
    m.Soltar(2, Centro(m, 2, 3));
    m.Soltar(2, Centro(m, 0, 6));
    std::string guardado;
    m.SaveAnswers(guardado);
    EXPECT_NE(
        guardado.find("<respuestas><Categorias><categoria>0|Palabras|1|5|4|3|-1|1|2</categoria>"
                      "<categoria>1|A|1|-1|0</categoria><categoria>2|B|1|-1|-1|-1</categoria>"
                      "<categoria>3|D|0</categoria></Categorias><Elementos><elemento>1|11|a1|1</elemento>"),
        std::string::npos)
        << guardado;
    TModeloReactivo5 otra;
    // The saved text is itself a loadable document with the answers inside, and reloading it gives
    // the same records and grade.
    ASSERT_TRUE(otra.Load(guardado));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(otra.RegistroCaja(k), m.RegistroCaja(k));
    EXPECT_EQ(otra.RegistroElemento(2), "2|21|b1|0");
    EXPECT_EQ(otra.Score(), 0);
    EXPECT_EQ(otra.GradeItem(), m.GradeItem());
}

TEST(Reactivo5, NonsenseAnswersLeaveTheItemUnanswered) {
    // Each saved answer is unusable: a slot naming element 99, element 0 listed twice, an element
    // inside the hidden category's box, no boxes at all, and an element record that cannot be
    // read. Loading still succeeds, and the start area keeps its default order.
    const char* casos[] = {
        "<Categorias><categoria>0|P|1|0|1|2|3|4|99</categoria></Categorias>",
        "<Categorias><categoria>0|P|1|0|0|2|3|4|5</categoria><categoria>1|A|1|1</categoria></Categorias>",
        "<Categorias><categoria>0|P|1|5|4|3|2|1</categoria><categoria>3|D|0|0</categoria></Categorias>",
        "<Categorias></Categorias>",
        "<Categorias><categoria>0|P|1|5|4|3|2|1|0</categoria></Categorias><Elementos><elemento>x</elemento></"
        "Elementos>",
    };
    for (const char* r : casos) {
        SCOPED_TRACE(r);
        Doc5 d;
        d.respuestas = r;
        TModeloReactivo5 m;
        ASSERT_TRUE(m.Load(Documento(d)));
        EXPECT_EQ(m.RegistroCaja(0), "0|Palabras|1|5|4|3|2|1|0");
        EXPECT_EQ(m.NumCajas(), 4);
        std::string s;
        m.SaveAnswers(s);
    }
}

TEST(Reactivo5, BrokenDocumentsFailToLoad) {
    // Each pair replaces the first occurrence of its first text with the second. The cases drop
    // category A's id and visible flag, empty its name, drop a1's id, rename categorias and give
    // non-numeric points.
    const std::pair<std::string, std::string> casos[] = {
        {"<id>1</id>", ""},
        {"<visible>1</visible>", ""},
        {"<nombre>A</nombre>", "<nombre></nombre>"},
        {"<id>11</id>", ""},
        {"<categorias>", "<categoriasX>"},
        {"<puntos>3</puntos>", "<puntos>tres</puntos>"},
    };
    for (const auto& [de, a] : casos) {
        SCOPED_TRACE(de);
        std::string doc = Documento({});
        doc.replace(doc.find(de), de.size(), a);
        // The closing tag is renamed too, so the document stays well-formed and only the missing
        // categorias list is at fault.
        if (de == "<categorias>") doc.replace(doc.find("</categorias>"), 13, "</categoriasX>");
        TModeloReactivo5 m;
        EXPECT_THROW(m.Load(doc), uxml::TErrorReactivo);
        // A failed load leaves the model reporting that nothing is loaded.
        EXPECT_FALSE(m.Cargado());
    }
    std::string sinElementos = Documento({});
    const auto a = sinElementos.find("<elementos>"), b = sinElementos.find("</elementos>");
    // 12 is the length of </elementos>, so category A's whole element list is removed.
    sinElementos.erase(a, b + 12 - a);
    TModeloReactivo5 m;
    EXPECT_THROW(m.Load(sinElementos), uxml::TErrorReactivo);
}

TEST(Reactivo5, OrderListsReorderCategoriesAndElements) {
    Doc5 d;
    // Listed categories and elements come first, in list order, and the unlisted ones follow, so
    // a2 comes right after a1.
    d.extra =
        "<orden_categos><c><id>2</id></c><c><id>1</id></c></orden_categos>"
        "<orden_elementos><e><id>22</id></e><e><id>11</id></e></orden_elementos>";
    TModeloReactivo5 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    EXPECT_EQ(m.RegistroCaja(1), "2|B|1");
    EXPECT_EQ(m.RegistroCaja(2), "1|A|1");
    EXPECT_EQ(m.RegistroCaja(3), "3|D|0") << "an unlisted category keeps a place after the listed ones";
    EXPECT_EQ(m.NombreElemento(0), "b2");
    EXPECT_EQ(m.NombreElemento(1), "a1");
    EXPECT_EQ(m.NombreElemento(2), "a2");
    EXPECT_EQ(m.RectCaja(1).x, 15) << "B is now the first box";
}

TEST(Reactivo5, StartAreaGrowsUntilAllItsSlotsFit) {
    Doc5 d;
    d.inicioLargo = "40";
    d.inicioColumnas = "2";  // three rows of 30 + 5 below a caption strip of 25
    TModeloReactivo5 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    // Six elements in two columns need three rows: 25 + 3 x 30 + 2 x 5 = 125. The height of 40
    // therefore grows in steps of 35, to 145.
    EXPECT_GE(m.RectCaja(0).h, 25 + 3 * 30 + 2 * 5);
    EXPECT_EQ((m.RectCaja(0).h - 40) % 35, 0) << "grows by Largo + 5 at a time";
    d.inicioColumnas = "0";  // no columns is one centred column
    TModeloReactivo5 m0;
    ASSERT_TRUE(m0.Load(Documento(d)));
    // With one column the slot is centred: 10 + 600 / 2 - 80 / 2 = 270.
    EXPECT_EQ(m0.RectElemento(5).x, 10 + 300 - 40);
}

TEST(Reactivo5, AnUnansweredItemSavedAndReloadedSavesTheSame) {
    // Element records end in empty picture fields; the first save must
    // already be the form that a reload keeps.
    TModeloReactivo5 m;
    ASSERT_TRUE(m.Load(Documento({})));
    std::string primero, segundo;
    m.SaveAnswers(primero);
    TModeloReactivo5 otra;
    ASSERT_TRUE(otra.Load(primero));
    otra.SaveAnswers(segundo);
    EXPECT_EQ(segundo, primero);
}
