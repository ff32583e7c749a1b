/*
 * Tests the model of a table item in which every row has a statement cell and a run of clickable
 * cells. Rows are shown in the order given by orden_renglones, and cells are indexed in that
 * display order, block by block. A row is right when its marked cells match the digits of its
 * correctas string. The tests cover display order, expected states, toggling, grading, saving and
 * reloading, and tables whose order, rows or cells are broken.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UModeloReactivo25.h"
#include "hijo_doc.h"

using reactivos::TModeloReactivo25;

namespace {

// A row with a statement cell and `celdas` clickable cells.
std::string Renglon(const std::string& texto, const std::string& correctas, int celdas = 2, int y = 0) {
    // Area 0 with tipo 2 is the statement cell, 100 wide and 20 high at height y. Areas 1..celdas
    // with tipo 3 are 20 by 20 cells laid out from x = 120 onward.
    std::string s = "<renglon><descripcion><![CDATA[" + texto + "]]></descripcion><correctas>" + correctas +
                    "</correctas><Areas><area><id>0</id><tipo>2</tipo><poly>0," + std::to_string(y) + ",100," +
                    std::to_string(y) + ",100," + std::to_string(y + 20) + ",0," + std::to_string(y + 20) +
                    "</poly></area>";
    for (int k = 1; k <= celdas; ++k) {
        const int x = 100 + 20 * k;
        s += "<area><id>" + std::to_string(k) + "</id><tipo>3</tipo><poly>" + std::to_string(x) + "," +
             std::to_string(y) + "," + std::to_string(x + 20) + "," + std::to_string(y) + "," +
             std::to_string(x + 20) + "," + std::to_string(y + 20) + "</poly></area>";
    }
    return s + "</Areas></renglon>";
}

std::string Documento(const std::string& renglones, const std::string& orden, const std::string& puntos = "3",
                      const std::string& resp = "") {
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><base>B</base><texto>T</texto>"
           "<orden_renglones>" +
           orden + "</orden_renglones><renglones>" + renglones + "</renglones><puntos>" + puntos +
           "</puntos><respuestas>" + resp + "</respuestas><pantalla/></datos>";
}

// Rows uno, dos and tres expect cell 1, no cells, and cells 1 and 2. Their y values keep the
// polygons apart.
const std::string kTres = Renglon("uno", "1", 2, 0) + Renglon("dos", "", 2, 20) + Renglon("tres", "12", 2, 40);

}  // namespace

TEST(Reactivo25, StatementsFollowTheOrderAndRowsExpectTheirCells) {
    TModeloReactivo25 m;
    // Order 3,1,2 shows tres first, then uno, then dos.
    ASSERT_TRUE(m.Load(Documento(kTres, "3,1,2")));
    EXPECT_EQ(m.Enunciado(0), "tres");
    EXPECT_EQ(m.Enunciado(1), "uno");
    EXPECT_EQ(m.Enunciado(2), "dos");
    EXPECT_EQ(m.CeldasPorRenglon(), 2);
    // Expected states follow display order, two per row: tres gives 1,1, uno gives 1,0 and dos
    // gives 0,0.
    EXPECT_EQ(m.Esperadas(), (std::vector<std::string>{"1", "1", "1", "0", "0", "0"}));
    ASSERT_EQ(m.Celdas().size(), 6u);
    // The fourth cell is the second cell of the second displayed block, so it has renglon 1 and
    // posicion 2.
    EXPECT_EQ(m.Celdas()[3].renglon, 1);
    EXPECT_EQ(m.Celdas()[3].posicion, 2);
    // Renglones keeps document order, so index 2 is tres, whose statement rectangle sits at y 40
    // and is 100 wide.
    ASSERT_EQ(m.Renglones()[2].textos.size(), 1u);
    EXPECT_EQ(m.Renglones()[2].textos[0].y, 40);
    EXPECT_EQ(m.Renglones()[2].textos[0].w, 100);
}

TEST(Reactivo25, GradesRowByRow) {
    const struct {
        const char* nombre;
        std::vector<int> clics;
        const char* correctas;
        const char* calificacion;
    } casos[] = {
        // Order 3,1,2: table row 1 expects both cells, row 2 cell 1, row 3 none.
        {"nothing marked: only the empty row is right", {}, "1", "1"},
        {"two rows of three right with 3 points", {0, 1, 2}, "3", "3"},
        {"both cells where one is right", {0, 1, 2, 3}, "2", "2"},
        {"a cell marked twice is unmarked", {0, 1, 2, 2}, "2", "2"},
        {"a mark in the empty row spoils it", {0, 1, 2, 4}, "2", "2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TModeloReactivo25 m;
        ASSERT_TRUE(m.Load(Documento(kTres, "3,1,2")));
        // Cell indexes run in display order: 0 and 1 belong to tres, 2 and 3 to uno, and 4 and 5
        // to dos.
        for (int i : c.clics) m.AlternarCelda(i);
        const std::string s = m.GradeItem();
        // TOTAL counts rows, and the grade is puntos times the share of right rows. With 3 points,
        // each right row is worth 1.
        EXPECT_EQ(Hijo(s, "TOTAL"), "3");
        EXPECT_EQ(Hijo(s, "CORRECTAS"), c.correctas);
        EXPECT_EQ(Hijo(s, "CALIFICACION"), c.calificacion);
    }
    TModeloReactivo25 m;
    // With 1 point, marking only the cells of tres leaves uno wrong. That makes 2 of 3 rows right,
    // and the grade prints with fifteen significant digits.
    ASSERT_TRUE(m.Load(Documento(kTres, "3,1,2", "1")));
    m.AlternarCelda(0);
    m.AlternarCelda(1);
    EXPECT_EQ(Hijo(m.GradeItem(), "CALIFICACION"), "0.666666666666667");
}

TEST(Reactivo25, AnswersSaveAndComeBack) {
    TModeloReactivo25 m;
    ASSERT_TRUE(m.Load(Documento(kTres, "3,1,2")));
    m.AlternarCelda(0);
    m.AlternarCelda(5);
    std::string guardado;
    // Saved answers hold one 0/1 per cell in display order.
    m.SaveAnswers(guardado);
    EXPECT_NE(guardado.find("<respuestas><seleccion><seleccion>1</seleccion><seleccion>0</seleccion><seleccion>0"
                            "</seleccion><seleccion>0</seleccion><seleccion>0</seleccion><seleccion>1</seleccion>"
                            "</seleccion></respuestas>"),
              std::string::npos)
        << guardado;
    TModeloReactivo25 otra;
    ASSERT_TRUE(otra.Load(guardado));
    EXPECT_TRUE(otra.Marcada(0));
    EXPECT_TRUE(otra.Marcada(5));
    EXPECT_FALSE(otra.Marcada(1));
}

TEST(Reactivo25, BrokenTablesNeverCrashOrHang) {
    // An order entry naming no row ends the load before the expected states.
    TModeloReactivo25 fuera;
    // Row 9 does not exist, so the second statement is empty and no row counts as right, not even
    // the empty one.
    ASSERT_TRUE(fuera.Load(Documento(kTres, "3,9,2")));
    EXPECT_EQ(fuera.Enunciado(0), "tres");
    EXPECT_EQ(fuera.Enunciado(1), "");
    EXPECT_EQ(Hijo(fuera.GradeItem(), "CORRECTAS"), "0");
    // Rows without clickable cells: no blocks, no endless walk.
    TModeloReactivo25 vacias;
    // Rows with no clickable cells still load and grade to 0.
    ASSERT_TRUE(vacias.Load(Documento(Renglon("a", "1", 0) + Renglon("b", "", 0), "1,2")));
    EXPECT_EQ(Hijo(vacias.GradeItem(), "CALIFICACION"), "0");
    // No rows at all.
    TModeloReactivo25 nada;
    ASSERT_TRUE(nada.Load(Documento("", "")));
    EXPECT_EQ(Hijo(nada.GradeItem(), "TOTAL"), "0");
    // A cell without poly stops the table there.
    TModeloReactivo25 sinPoly;
    // The only cell of the second row has no poly, so only the two cells of the first row are
    // kept.
    ASSERT_TRUE(sinPoly.Load(
        Documento(Renglon("a", "1") + "<renglon><descripcion>b</descripcion><correctas>1</correctas><Areas>"
                                      "<area><id>1</id><tipo>3</tipo></area></Areas></renglon>",
                  "1,2")));
    EXPECT_EQ(sinPoly.Celdas().size(), 2u);
    // Unequal rows: blocks no longer line up, yet grading ends.
    TModeloReactivo25 desigual;
    // From rows of three and one cells the model reports two cells per row and a total of two
    // rows, and grading still returns.
    ASSERT_TRUE(desigual.Load(Documento(Renglon("a", "1", 3) + Renglon("b", "1", 1), "1,2")));
    EXPECT_EQ(desigual.CeldasPorRenglon(), 2);
    EXPECT_EQ(Hijo(desigual.GradeItem(), "TOTAL"), "2");
}
