/*
 * Tests for the ordering item model TModeloReactivo6. Texts enter an ordered list through Colocar,
 * or through Soltar, which takes the link that was dragged and the link it was dropped on. The
 * order is then scored, saved and reloaded. Unplaced texts have links made of vH plus their
 * document position, while placed texts link by that position alone. Soltar uses this prefix to
 * tell a move from the text boxes from a move within the list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UModeloReactivo6.h"

using reactivos::TModeloReactivo6;

namespace {

// Three texts whose right positions are 2, 3, 1 in document order.
std::string Documento(const std::string& dicotomico = "<dicotomico>N</dicotomico>",
                      const std::string& puntos = "3", const std::string& respuestas = "",
                      const std::string& cantidad = "3") {
    // The four parameters are spliced in verbatim, and \xF3 is one byte in the declared
    // Windows-1252 encoding.
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" "
           "?><datos><instrucciones>Ordena</instrucciones>"
           "<cantidad>" +
           cantidad +
           "</cantidad><textos>"
           "<texto><parrafo><![CDATA[<p>En 1810 empez\xF3 la "
           "guerra.</p>]]></parrafo><id_texto>2</id_texto><version>A</version></"
           "texto>"
           "<texto><parrafo>Termin\xF3 en "
           "1821.</parrafo><id_texto>3</id_texto><version>B</version></texto>"
           "<texto><parrafo><![CDATA[<P>Antes hubo una "
           "colonia.</P>]]></parrafo><id_texto>1</id_texto><version>C</version></"
           "texto>"
           "</textos>" +
           dicotomico + "<puntos>" + puntos + "</puntos><respuestas>" + respuestas +
           "</respuestas><pantalla><pnlTexto><x>10</x></pnlTexto></pantalla></"
           "datos>";
}

std::string Hijo(const std::string& texto, const std::string& etiqueta, size_t desde = 0) {
    const auto a = texto.find("<" + etiqueta + ">", desde);
    const auto b = texto.find("</" + etiqueta + ">", a);
    if (a == std::string::npos || b == std::string::npos) return "<none>";
    return texto.substr(a + etiqueta.size() + 2, b - a - etiqueta.size() - 2);
}

}  // namespace

TEST(Reactivo6, ScoresTextsAtTheirPosition) {
    // At 3 points over 3 texts each text in its right position is worth 1. In the order 3 2 1 only
    // text 3 is in place, and in all-or-nothing mode two right out of three still scores 0.
    const struct {
        const char* nombre;
        std::string dicotomico;
        std::vector<int> orden;
        const char* correctas;
        const char* calificacion;
    } casos[] = {
        {"nothing placed", "", {}, "0", "0"},
        {"right order 3 1 2", "", {3, 1, 2}, "3", "3"},
        {"two of three, partial", "<dicotomico>N</dicotomico>", {3, 2, 1}, "1", "1"},
        {"two of three right, partial", "<dicotomico>N</dicotomico>", {3, 1}, "2", "2"},
        {"two of three right, all or nothing", "<dicotomico>S</dicotomico>", {3, 1}, "2", "0"},
        {"all right, all or nothing", "<dicotomico>S</dicotomico>", {3, 1, 2}, "3", "3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TModeloReactivo6 m;
        ASSERT_TRUE(m.Load(Documento(c.dicotomico)));
        // Dragging text k from the text boxes onto no link appends it to the order.
        for (int k : c.orden) EXPECT_TRUE(m.Soltar("vH" + std::to_string(k), ""));
        const std::string s = m.GradeItem();
        EXPECT_EQ(Hijo(s, "TOTAL"), "3");
        EXPECT_EQ(Hijo(s, "CORRECTAS"), c.correctas);
        EXPECT_EQ(Hijo(s, "CALIFICACION"), c.calificacion);
    }
    TModeloReactivo6 dos;
    // One point, two of three texts in place: 2 / 3 rounds to 0.667.
    ASSERT_TRUE(dos.Load(Documento("", "1")));
    dos.Colocar(3);
    dos.Colocar(1);
    EXPECT_EQ(Hijo(dos.GradeItem(), "CALIFICACION"), "0.667");
}

TEST(Reactivo6, ScoreSectionCarriesEachTextWithItsLink) {
    TModeloReactivo6 m;
    ASSERT_TRUE(m.Load(Documento()));
    m.Colocar(3);
    std::string s;
    m.SaveAnswers(s);
    // The first text, id_texto 2, is unplaced, so its link keeps the vH prefix, its paragraph tags
    // give way to the link, and ORDEN_SEL is 0.
    EXPECT_NE(s.find("<TEXTOS><TEXTO><ID_TEXTO>2</ID_TEXTO><ID_VERSION>A</ID_VERSION>"
                     "<TEXTO><![CDATA[<A HREF=\"vH1\"> En 1810 empez\xF3 la "
                     "guerra.</A>]]></TEXTO>"
                     "<ORDEN_SEL>0</ORDEN_SEL><CALIFICA>0</CALIFICA></TEXTO>"),
              std::string::npos)
        << s;
    // The third text, id_texto 1, is placed first. Its link is its document position 3, and
    // ORDEN_SEL 1 equals id_texto, so CALIFICA is 1.
    EXPECT_NE(s.find("<ID_TEXTO>1</ID_TEXTO><ID_VERSION>C</"
                     "ID_VERSION><TEXTO><![CDATA[<A HREF=\"3\"> Antes hubo una "
                     "colonia.</A>]]></TEXTO><ORDEN_SEL>1</"
                     "ORDEN_SEL><CALIFICA>1</CALIFICA>"),
              std::string::npos);
}

TEST(Reactivo6, DropsFollowTheLinkUnderThePointer) {
    TModeloReactivo6 m;
    ASSERT_TRUE(m.Load(Documento()));
    EXPECT_TRUE(m.Soltar("vH1", ""));
    EXPECT_TRUE(m.Soltar("vH2", ""));
    EXPECT_TRUE(m.Soltar("vH3", ""));
    EXPECT_EQ(m.Orden(), (std::vector<int>{1, 2, 3}));
    // Text 3 takes text 1's position and the others shift along: 1 2 3 becomes 3 1 2.
    EXPECT_TRUE(m.Soltar("3", "1")) << "a placed text onto another moves it there";
    EXPECT_EQ(m.Orden(), (std::vector<int>{3, 1, 2}));
    // From 3 1 2, text 3 dropped on text 2 goes to the last position, giving 1 2 3 again.
    EXPECT_TRUE(m.Soltar("3", "2"));
    EXPECT_EQ(m.Orden(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(m.Soltar("vH1", "2")) << "a text box onto a placed text";
    EXPECT_FALSE(m.Soltar("2", "2")) << "a click on the link";
    EXPECT_FALSE(m.Soltar("vH2", "")) << "already placed";
    // The assembled HTML is the placed texts' link HTML joined in list order.
    EXPECT_EQ(m.HtmlArmado(), m.Html(1) + m.Html(2) + m.Html(3));
    EXPECT_TRUE(m.Soltar("1", "")) << "a placed text dropped off every link is taken out";
    EXPECT_EQ(m.Html(1), "<A HREF=\"vH1\"> En 1810 empez\xF3 la guerra.</A>") << "its paragraph unchanged";
    EXPECT_EQ(m.Orden(), (std::vector<int>{2, 3}));
    EXPECT_FALSE(m.Soltar("", "")) << "nothing dragged";
    // A vH link that names no text, or has no number after the prefix, is refused.
    EXPECT_FALSE(m.Soltar("vH9", ""));
    EXPECT_FALSE(m.Soltar("vHx", ""));
}

TEST(Reactivo6, SavedOrderComesBackAndBadEntriesArePassedOver) {
    TModeloReactivo6 m;
    ASSERT_TRUE(m.Load(Documento()));
    m.Colocar(2);
    m.Colocar(3);
    std::string guardado;
    m.SaveAnswers(guardado);
    // The saved answers list the placed texts' document positions in order.
    EXPECT_NE(guardado.find("<respuestas><OrdenTextos><orden>2</orden><orden>3</"
                            "orden></OrdenTextos></respuestas>"),
              std::string::npos);
    TModeloReactivo6 otra;
    ASSERT_TRUE(otra.Load(guardado));
    EXPECT_EQ(otra.Orden(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(otra.Texto(2).colocado);
    EXPECT_FALSE(otra.Texto(1).colocado);

    TModeloReactivo6 mala;
    ASSERT_TRUE(mala.Load(Documento("", "3",
                                    "<OrdenTextos><orden>2</orden><orden>2</"
                                    "orden><orden>7</orden><orden>x</orden>"
                                    "<orden>-1</orden><orden>1</orden></OrdenTextos>")));
    // Reloading passes over the repeated 2, 7 past the three texts, x and -1, and keeps 2 then 1.
    EXPECT_EQ(mala.Orden(), (std::vector<int>{2, 1}));
}

TEST(Reactivo6, FewerBoxesThanTextsAndBrokenDocuments) {
    TModeloReactivo6 m;
    // cantidad 2 gives two boxes for three texts.
    ASSERT_TRUE(m.Load(Documento("", "3", "", "2")));
    EXPECT_FALSE(m.Colocar(3)) << "a text without a box cannot be placed";
    // TOTAL still counts all three texts.
    EXPECT_EQ(Hijo(m.GradeItem(), "TOTAL"), "3");
    TModeloReactivo6 x;
    // More boxes than texts fails to load.
    EXPECT_THROW(x.Load(Documento("", "3", "", "4")), uxml::TErrorReactivo);
    std::string sinTextos = Documento();
    sinTextos.replace(sinTextos.find("<textos>"),
                      sinTextos.find("</textos>") + 9 - sinTextos.find("<textos>"), "<textos></textos>");
    EXPECT_THROW(x.Load(sinTextos), uxml::TErrorReactivo);
    std::string sinId = Documento();
    // 22 is the length of <id_texto>3</id_texto>, so the second text loses its id.
    sinId.replace(sinId.find("<id_texto>3</id_texto>"), 22, "");
    EXPECT_THROW(x.Load(sinId), uxml::TErrorReactivo);
}
