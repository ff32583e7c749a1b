/*
 * Tests the model of a click-on-areas item. Documents with polygon areas sorted into groups are
 * loaded, areas are toggled by index, and the graded XML, the saved answers and the parsed area
 * list are checked. In partial grading each group holds an equal share of the points. A group
 * earns its share when all its right areas are on and all its wrong areas are off. Saved documents
 * are loaded into a fresh model to check the round trip.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UModeloReactivo24.h"
#include "hijo_doc.h"

using reactivos::TModeloReactivo24;

namespace {

// Areas A, B (right, group 1), C (right, group 2), D (wrong, group 2).
std::string Documento(const std::string& dicotonica, const std::string& areas = "", const std::string& resp = "",
                      const std::string& puntos = "2", const std::string& colores = "") {
    // An empty areas argument selects the default four areas. Any other string replaces them
    // whole, so tests of odd lists pass every area they need.
    const std::string lista =
        areas.empty() ? "<area><id>1</id><poly>0,0,10,0,10,10,0,10</poly><correcta>1</correcta><grupo>1</grupo></area>"
                        "<area><id>2</id><poly>20,0,30,0,30,10,20,10</poly><correcta>1</correcta><grupo>1</grupo></area>"
                        "<area><id>3</id><poly>40,0,50,0,50,10</poly><correcta>1</correcta><grupo>2</grupo></area>"
                        "<area><id>4</id><poly>60,0,70,0,70,10</poly><correcta>0</correcta><grupo>2</grupo></area>"
                      : areas;
    // Every argument is pasted in raw, so callers can inject empty, missing or unreadable
    // elements.
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><base>B</base><texto>T</texto>"
           "<dicotonica>" +
           dicotonica + "</dicotonica><areas>" + lista + "</areas><puntos>" + puntos + "</puntos><respuestas>" + resp +
           "</respuestas><pantalla><pnlColor>" + colores + "</pnlColor></pantalla></datos>";
}

}  // namespace

TEST(Reactivo24, GradesGroupsPartiallyAndDichotomously) {
    const struct {
        const char* nombre;
        const char* dicotonica;
        std::vector<int> clics;  // 0 = A .. 3 = D
        const char* calificacion;
        const char* correctas;
        const char* incorrectas;
    } casos[] = {
        {"A B C: both groups", "0", {0, 1, 2}, "2.00", "3", "0"},
        {"A B C D: group 2 spoiled", "0", {0, 1, 2, 3}, "1.00", "3", "1"},
        {"A C: only group 2", "0", {0, 2}, "1.00", "2", "0"},
        {"nothing", "0", {}, "0.00", "0", "0"},
        {"clicking twice unselects", "0", {0, 1, 2, 2}, "1.00", "2", "0"},
        {"dichotomous A B C D", "1", {0, 1, 2, 3}, "2", "3", "1"},
        {"dichotomous A C", "1", {0, 2}, "0", "2", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TModeloReactivo24 m;
        ASSERT_TRUE(m.Load(Documento(c.dicotonica)));
        // Each index toggles its area, so an index given twice leaves that area unselected, as the
        // fifth case shows.
        for (int i : c.clics) m.AlternarArea(i);
        const std::string s = m.GradeItem();
        // TOTAL counts the right areas A, B and C, not the groups or the clicks.
        EXPECT_EQ(Hijo(s, "TOTAL"), "3");
        EXPECT_EQ(Hijo(s, "CORRECTAS"), c.correctas);
        EXPECT_EQ(Hijo(s, "INCORRECTAS"), c.incorrectas);
        // In partial mode the grade is puntos times the share of groups earned. A C earns only
        // group 2, giving 2 × 1/2 = 1.00. The dichotomous rows expect a bare integer: 2 for A B C
        // D and 0 for A C.
        EXPECT_EQ(Hijo(s, "CALIFICACION"), c.calificacion);
        // The report must list INCORRECTAS before CALIFICACION.
        EXPECT_LT(s.find("<INCORRECTAS>"), s.find("<CALIFICACION>"));
    }
}

TEST(Reactivo24, GroupOfWrongAreasEarnsWhenUntouchedAndSharesRoundToTwoDecimals) {
    // Area 1 has an empty group, area 2 is alone in group 7 and wrong, and area 3 is in group x.
    // That makes three groups, each worth 2/3 of the two points.
    const std::string areas =
        "<area><id>1</id><poly>0,0,9,0,9,9</poly><correcta>1</correcta><grupo></grupo></area>"
        "<area><id>2</id><poly>0,0,9,0,9,9</poly><correcta>0</correcta><grupo>7</grupo></area>"
        "<area><id>3</id><poly>0,0,9,0,9,9</poly><correcta>1</correcta><grupo>x</grupo></area>";
    TModeloReactivo24 m;
    ASSERT_TRUE(m.Load(Documento("0", areas, "", "2")));
    m.AlternarArea(0);  // group "1" (empty) earns 2/3; group 7 earns 2/3 untouched
    EXPECT_EQ(Hijo(m.GradeItem(), "CALIFICACION"), "1.33");
    // Score returns the same value rounded to two decimals, so 4/3 becomes 1.33.
    EXPECT_DOUBLE_EQ(m.Score(), 1.33);
    // With area 3 on as well, all three groups are earned: 2.00.
    m.AlternarArea(2);
    EXPECT_EQ(Hijo(m.GradeItem(), "CALIFICACION"), "2.00");
    // Turning on the wrong area spoils group 7, which drops one share and leaves 1.33.
    m.AlternarArea(1);
    EXPECT_EQ(Hijo(m.GradeItem(), "CALIFICACION"), "1.33");
}

TEST(Reactivo24, AnswersSaveRestoreAndShortListsStayUnselected) {
    TModeloReactivo24 m;
    ASSERT_TRUE(m.Load(Documento("0")));
    m.AlternarArea(1);
    m.AlternarArea(3);
    std::string guardado;
    // SaveAnswers writes the whole document with one 0/1 per area in area order, followed by the
    // score section.
    m.SaveAnswers(guardado);
    EXPECT_NE(guardado.find("<respuestas><seleccion><seleccion>0</seleccion><seleccion>1</seleccion>"
                            "<seleccion>0</seleccion><seleccion>1</seleccion></seleccion></respuestas>"),
              std::string::npos)
        << guardado;
    // Only B of group 1 and the wrong D are on, so no group is earned. The grade is 0.00 even
    // though one right area counts.
    EXPECT_NE(guardado.find("<CALIFICA><TOTAL>3</TOTAL><CORRECTAS>1</CORRECTAS><INCORRECTAS>1</INCORRECTAS>"
                            "<CALIFICACION>0.00</CALIFICACION></CALIFICA><pantalla>"),
              std::string::npos);
    TModeloReactivo24 otra;
    // Loading the saved text restores the selections.
    ASSERT_TRUE(otra.Load(guardado));
    EXPECT_TRUE(otra.Seleccionada(1));
    EXPECT_TRUE(otra.Seleccionada(3));
    EXPECT_FALSE(otra.Seleccionada(0));

    // A saved list shorter than the areas restores what it has and grades.
    TModeloReactivo24 corta;
    // A one-entry selection list marks only area 0, and the areas without an entry stay off.
    ASSERT_TRUE(corta.Load(Documento("0", "", "<seleccion><seleccion>1</seleccion></seleccion>")));
    EXPECT_TRUE(corta.Seleccionada(0));
    EXPECT_FALSE(corta.Seleccionada(3));
    EXPECT_EQ(Hijo(corta.GradeItem(), "CORRECTAS"), "1");
}

TEST(Reactivo24, BrokenAreaEndsTheListAndColoursCarryForward) {
    const std::string areas =
        "<area><id>1</id><poly>0,0,9,0,9,9</poly><correcta>1</correcta></area>"
        "<area><id>2</id><poly>0,0,9,0,9,9</poly><correcta>1</correcta></area>"
        "<area><id>3</id><poly>0,0,9,0,9,9</poly><correcta>1</correcta></area>"
        "<area><id>x</id><poly>0,0,9,0,9,9</poly><correcta>1</correcta></area>"
        "<area><id>5</id><poly>0,0,9,0,9,9</poly><correcta>1</correcta></area>";
    TModeloReactivo24 m;
    // The fourth area has a non-numeric id, so reading stops there and keeps three areas. None of
    // these areas names a group.
    ASSERT_TRUE(m.Load(Documento("0", areas, "", "1", "<Color2>clRed</Color2>")));
    ASSERT_EQ(m.Areas().size(), 3u);
    // Color2 names only the second area, with clRed read as 0x0000FF. The first area keeps 0 and
    // the third takes the colour of the one before it.
    EXPECT_EQ(m.Areas()[0].color, 0u);
    EXPECT_EQ(m.Areas()[1].color, 0x0000FFu);
    EXPECT_EQ(m.Areas()[2].color, 0x0000FFu);
    // An area with no grupo element reads as group "1".
    EXPECT_EQ(m.Areas()[2].grupo, "1");

    // An unreadable colour stops the list at its area; no poly, no area.
    TModeloReactivo24 color;
    // clNada cannot be read, so the list ends at the second area and only the first is kept.
    ASSERT_TRUE(color.Load(Documento("0", areas, "", "1", "<Color2>clNada</Color2>")));
    EXPECT_EQ(color.Areas().size(), 1u);
    TModeloReactivo24 sinPoly;
    // An area lacking poly is not kept, and grading the empty list still yields 0.00.
    ASSERT_TRUE(sinPoly.Load(Documento("0", "<area><id>1</id></area>")));
    EXPECT_TRUE(sinPoly.Areas().empty());
    EXPECT_EQ(Hijo(sinPoly.GradeItem(), "CALIFICACION"), "0.00");
    TModeloReactivo24 sinAreas;
    // A document with no areas element loads and reports a total of zero.
    ASSERT_TRUE(sinAreas.Load("<?xml version=\"1.0\" ?><datos><respuestas/><pantalla/></datos>"));
    EXPECT_EQ(Hijo(sinAreas.GradeItem(), "TOTAL"), "0");
}
