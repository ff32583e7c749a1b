#include <gtest/gtest.h>

#include "NumeroTexto.h"
#include "ResumenCalificaciones.h"

namespace {

const std::string kInicio =
    "<font face=\"Arial\" ><table border=\"0\" width=\"465\"><thead><tr bgcolor=\"#f3a140\">"
    "<th>&Aacute;rea y asignatura</th><th>Calificaci&oacute;n (puntos)</th></tr></thead><tbody>";

std::string Fin(const std::string& total) {
    return "<tr bgcolor=\"#f3a140\"><td align=\"right\">Total</td><td><B>" + total +
           "</B></td></tr></tbody></table>";
}

std::string FilaArea(const std::string& nombre, const std::string& puntos) {
    return "<tr bgcolor=\"#d2cdbe\"><td>&nbsp;&nbsp;" + nombre + "</td><td>" + puntos + "</td></tr>";
}

std::string FilaTitulo(const std::string& nombre) {
    return "<tr bgcolor=\"#d2cdbe\"><td>" + nombre + "</td><td>&nbsp;</td></tr>";
}

}  // namespace

TEST(ScoreSummary, TenItemsOfOnePointInOneArea) {
    std::vector<std::string> areas = {"Matem&aacute;ticas,1,10,0"};
    const std::vector<std::string> puntajes(10, "1");
    EXPECT_EQ(ScoreSummary(puntajes, areas),
              kInicio + FilaArea("Matem&aacute;ticas", "10.00") + Fin("10.00"));
    EXPECT_EQ(areas[0], "Matem&aacute;ticas,1,10,10");
}

TEST(ScoreSummary, HeadingsOverlapsZerosAndRepeatedCalls) {
    // item 1: 0.5, item 2: empty (adds nothing), item 3: "0", item 4: 0.25
    const std::vector<std::string> puntajes = {"0.5", "", "0", "0.25"};
    std::vector<std::string> areas = {"Ciencias,0,0,1.5", "F&iacute;sica,1,2,0", "Qu&iacute;mica,2,4,0",
                                      "Todo,1,4,0"};
    const std::string html = ScoreSummary(puntajes, areas);
    EXPECT_EQ(areas, (std::vector<std::string>{"Ciencias,0,0,1.5", "F&iacute;sica,1,2,0.5",
                                               "Qu&iacute;mica,2,4,0.25", "Todo,1,4,0.75"}));
    // the heading's own field 4 counts toward the total; overlapping areas count twice
    EXPECT_EQ(html, kInicio + FilaTitulo("Ciencias") + FilaArea("F&iacute;sica", "0.50") +
                        FilaArea("Qu&iacute;mica", "0.25") + FilaArea("Todo", "0.75") + Fin("3.00"));

    ScoreSummary(puntajes, areas);
    EXPECT_EQ(areas[3], "Todo,1,4,1.5");
}

TEST(ScoreSummary, EmptyAreaListGivesHeaderAndZeroTotal) {
    std::vector<std::string> areas;
    EXPECT_EQ(ScoreSummary({"1", "2"}, areas), kInicio + Fin("0.00"));
}

TEST(ScoreSummary, UnreadableAreaLineGivesTheConversionError) {
    const std::vector<std::vector<std::string>> bad = {
        {"Sin puntos,1,2"},   // fewer than four fields
        {"Letras,uno,2,0"},   // first item not an integer
        {"Letras,1,2,cero"},  // score not a number
    };
    for (auto areas : bad)
        EXPECT_THROW(ScoreSummary({"1", "1"}, areas), numtext::ConversionError) << areas[0];
    std::vector<std::string> areas = {"A,1,2,0"};
    EXPECT_THROW(ScoreSummary({"1", "x"}, areas), numtext::ConversionError);
}
