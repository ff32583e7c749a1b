/*
 * Exercises the ordering item. List text is split and joined with CSV-style quoting, and values
 * are dragged by index onto target boxes or back to the start area. Each test loads a document
 * from Documento, moves values with Soltar or SoltarEnCaja at points from Caja, then reads
 * RegistroCaja, RectValor, ValorEn or the SaveAnswers output. The item is right only when each box
 * holds the value in ascending numeric order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UModeloReactivo14.h"
#include "hijo_doc.h"

using reactivos::TModeloReactivo14;
using reactivos::TPunto;

namespace {

// Target box k lies at (25 + (k - 1) * 110, 120), 100 x 60.
std::string Documento(const std::string& lista = "3, 1/2, 10, -2", const std::string& puntos = "2",
                      const std::string& respuestas = "", const std::string& finalColumnas = "4") {
    // Only the list, points, saved answers and the target area's column count vary. The start area
    // spans x 20 to 520 and y 300 to 360, which is why kInicio falls inside it.
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" "
           "?><datos><base><![CDATA[<p>Ordena</p><p>&nbsp;</p>]]></base>"
           "<LISTA>" +
           lista + "</LISTA><puntos>" + puntos + "</puntos><respuestas>" + respuestas +
           "</respuestas><pantalla>"
           "<pnlInicio><x>20</x><y>300</y><Ancho>500</Ancho><Largo>60</"
           "Largo><Columnas>4</Columnas>"
           "<EspaciadoAncho>10</EspaciadoAncho></pnlInicio>"
           "<pnlFinal><x>20</x><y>100</y><Ancho>580</Ancho><Columnas>" +
           finalColumnas +
           "</Columnas><EspaciadoAncho>10</EspaciadoAncho><EspaciadoLargo>10</"
           "EspaciadoLargo></pnlFinal>"
           "<pnlCajas><Ancho>100</Ancho><Largo>60</Largo><Columnas>1</Columnas></"
           "pnlCajas>"
           "<pnlElementos><x>5</x><Ancho>80</Ancho><Largo>40</Largo></"
           "pnlElementos></pantalla></datos>";
}

// Centre of target box k: 50 right of its left edge and 30 below its top. For example, box 2 gives
// (185, 150).
TPunto Caja(int k) { return {25 + (k - 1) * 110 + 50, 150}; }
const TPunto kInicio{300, 330};

}  // namespace

TEST(Reactivo14, ListsAreSplitAndJoinedAsDocumentsWriteThem) {
    using V = std::vector<std::string>;
    EXPECT_EQ(reactivos::DivideLista("3, 1/2, 10, -2"), (V{"3", "1/2", "10", "-2"}));
    // Unquoted items are trimmed, quotes keep commas and spaces, a doubled quote yields one quote,
    // and a trailing comma adds a final empty item.
    EXPECT_EQ(reactivos::DivideLista(" \"1 000\",\"a,b\" c,,\"x\"\"y\","),
              (V{"1 000", "a,b", "c", "", "x\"y", ""}));
    EXPECT_EQ(reactivos::DivideLista(""), V{});
    // The items holding a space, a comma or a quote come out quoted, with the inner quote doubled;
    // "-2" stays bare.
    EXPECT_EQ(reactivos::UneLista({"-2", " ", "a,b", "x\"y"}), "-2,\" \",\"a,b\",\"x\"\"y\"");
    EXPECT_DOUBLE_EQ(reactivos::ValorNumerico("1/2"), 0.5);
    EXPECT_DOUBLE_EQ(reactivos::ValorNumerico("-2.5"), -2.5);
    // Words and zero denominators raise the item error type.
    EXPECT_THROW(reactivos::ValorNumerico("dos"), uxml::TErrorReactivo);
    EXPECT_THROW(reactivos::ValorNumerico("1/0"), uxml::TErrorReactivo);
}

TEST(Reactivo14, RightOnlyWhenTheWholeSequenceIsRight) {
    // Values: 0 "3", 1 "1/2", 2 "10", 3 "-2".
    const struct {
        const char* nombre;
        std::vector<std::pair<int, int>> movs;  // value, target box
        const char* respuesta;
        const char* calificacion;
    } casos[] = {
        {"all in order", {{3, 1}, {1, 2}, {0, 3}, {2, 4}}, "-2,1/2,3,10", "2"},
        {"one box empty", {{3, 1}, {1, 2}, {2, 4}}, "-2,1/2,\" \",10", "0"},
        {"two swapped", {{3, 1}, {0, 2}, {1, 3}, {2, 4}}, "-2,3,1/2,10", "0"},
        {"nothing placed", {}, "\" \",\" \",\" \",\" \"", "0"},
    };
    // The right order is -2, 1/2, 3, 10 because values compare numerically. An empty box shows in
    // RESPUESTA as a quoted space, and any mismatch scores 0.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TModeloReactivo14 m;
        ASSERT_TRUE(m.Load(Documento()));
        for (auto [v, k] : c.movs) EXPECT_TRUE(m.Soltar(v, Caja(k)));
        std::string s;
        m.SaveAnswers(s);
        EXPECT_EQ(Hijo(s, "TOTAL"), "1");
        EXPECT_EQ(Hijo(s, "CORRECTAS"), c.calificacion);
        EXPECT_EQ(Hijo(s, "CALIFICACION"), c.calificacion);
        EXPECT_NE(s.find("<RESPUESTAS><RESPUESTA><LISTA><![CDATA[3, 1/2, 10, -2]]></LISTA>"
                         "<VALOR_CORRECTO><![CDATA[-2,1/2,3,10]]></"
                         "VALOR_CORRECTO><RESPUESTA><![CDATA[" +
                         std::string(c.respuesta) + "]]></RESPUESTA><CALIFICA>" + c.calificacion +
                         "</CALIFICA></RESPUESTA></RESPUESTAS>"),
                  std::string::npos)
            << s;
    }
}

TEST(Reactivo14, DropsSwapBetweenTargetsAndBounceFromTheStartArea) {
    TModeloReactivo14 m;
    ASSERT_TRUE(m.Load(Documento()));
    // A start area record gives the area's number, a blank and a 1, then the value indices it
    // holds; here they are 3, 2, 1, 0.
    EXPECT_EQ(m.RegistroCaja(0), "0, ,1,3,2,1,0");
    EXPECT_EQ(m.RegistroValor(1), "2,2,1/2,0");
    ASSERT_TRUE(m.Soltar(0, Caja(1)));
    ASSERT_TRUE(m.Soltar(1, Caja(2)));
    EXPECT_EQ(m.RegistroCaja(0), "0, ,1,3,2") << "leaving closes the gap";
    EXPECT_FALSE(m.Soltar(2, Caja(1))) << "from the start area onto a filled box";
    EXPECT_TRUE(m.Soltar(0, Caja(2))) << "between two target boxes: swap";
    // After the swap, box 1 holds value 1 and box 2 holds value 0.
    EXPECT_EQ(m.RegistroCaja(1), "1, ,1,1");
    EXPECT_EQ(m.RegistroCaja(2), "2, ,1,0");
    EXPECT_FALSE(m.Soltar(0, Caja(2))) << "its own box";
    EXPECT_FALSE(m.Soltar(0, {5, 5})) << "no box";
    // Returning value 0 empties box 2 and puts 0 last in the start record.
    EXPECT_TRUE(m.Soltar(0, kInicio));
    EXPECT_EQ(m.RegistroCaja(0), "0, ,1,3,2,0") << "appended to the start area";
    EXPECT_EQ(m.RegistroCaja(2), "2, ,1");
    // Value 0 is third in the start area. Its left edge is area x 20, plus element offset 5, plus
    // two steps of 90 (width 80 plus spacing 10).
    EXPECT_EQ(m.RectValor(0).x, 20 + 5 + 2 * 90);
    // Box 1 starts at x 25 and is 100 wide, so an 80-wide value sits 10 in.
    EXPECT_EQ(m.RectValor(1).x, 25 + 10) << "centred in a one-column box";
    // SoltarEnCaja places by box number rather than by point; box 2 is empty again at this point.
    EXPECT_TRUE(m.SoltarEnCaja(3, 2));
    EXPECT_EQ(m.ValorEn(2), 3);
}

TEST(Reactivo14, OneColumnOfTargetsIsCentredInTheArea) {
    TModeloReactivo14 m;
    ASSERT_TRUE(m.Load(Documento("1,2", "1", "", "1")));
    // With one column, the 100-wide box is centred in the 580-wide area at x 20: 20 + 290 - 50 =
    // 260. The next box is one row lower: 60 high plus 10 spacing.
    EXPECT_EQ(m.RectCaja(1).x, 20 + 290 - 50);
    EXPECT_EQ(m.RectCaja(2).y, 120 + 70);
}

TEST(Reactivo14, SavedRecordsRestoreAndNonsenseLeavesItUnanswered) {
    TModeloReactivo14 m;
    ASSERT_TRUE(m.Load(Documento()));
    // Leaves value 3 in box 1 and value 1 in box 4, so the start record keeps 2 and 0.
    m.Soltar(3, Caja(1));
    m.Soltar(1, Caja(4));
    std::string guardado;
    m.SaveAnswers(guardado);
    EXPECT_NE(guardado.find("<respuestas><Categorias><categoria>0, "
                            ",1,2,0</categoria><categoria>1, ,1,3</categoria>"
                            "<categoria>2, ,1</categoria><categoria>3, "
                            ",1</categoria><categoria>4, ,1,1</categoria>"
                            "</Categorias><Elementos><elemento>1,1,3,0</elemento>"),
              std::string::npos)
        << guardado;
    TModeloReactivo14 otra;
    // The saved text is itself a loadable document, so the placement comes back from it.
    ASSERT_TRUE(otra.Load(guardado));
    EXPECT_EQ(otra.ValorEn(1), 3);
    EXPECT_EQ(otra.ValorEn(4), 1);

    // Each record set is inconsistent: a value repeated in the start area, an unknown value index
    // with boxes missing, or two values in one box. Each must leave the initial start area as it
    // was.
    for (const char* r : {"<Categorias><categoria>0, ,1,0,0,1,2</categoria></Categorias>",
                          "<Categorias><categoria>0, ,1,9</categoria><categoria>1, "
                          ",1</categoria></Categorias>",
                          "<Categorias><categoria>0, ,1</categoria><categoria>1, "
                          ",1,0,1</categoria>"
                          "<categoria>2, ,1,2,3</categoria><categoria>3, "
                          ",1</categoria><categoria>4, ,1</categoria></Categorias>"}) {
        SCOPED_TRACE(r);
        TModeloReactivo14 x;
        ASSERT_TRUE(x.Load(Documento("3, 1/2, 10, -2", "2", r)));
        EXPECT_EQ(x.RegistroCaja(0), "0, ,1,3,2,1,0");
    }
}

TEST(Reactivo14, BadListsFailAtLoadOrAtGrading) {
    TModeloReactivo14 vacia;
    // An empty list is refused at load, but a non-numeric item fails only when grading needs
    // numeric order.
    EXPECT_THROW(vacia.Load(Documento("")), uxml::TErrorReactivo);
    TModeloReactivo14 m;
    ASSERT_TRUE(m.Load(Documento("1, dos, 3")));
    EXPECT_THROW(m.GradeItem(), uxml::TErrorReactivo);
}
