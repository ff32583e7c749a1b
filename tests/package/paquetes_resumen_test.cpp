/*
 * Tests ScoreSummary and the CalcularResumen and ResumenHtml pair that build an HTML table of
 * points per area from item scores. Each area line holds a name, a first item, a last item and
 * points, with items numbered from 1. A first item of 0 marks a heading row. ScoreSummary adds
 * each range's scores into the fourth field of the caller's vector, so repeated calls keep adding.
 * Given the most points per item, CalcularResumen also sums each area's maximum, and ResumenHtml
 * then adds a third column.
 */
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

// Area rows are indented with two non-breaking spaces. Heading rows, built by FilaTitulo, are not
// indented and show a blank score.
std::string FilaArea(const std::string& nombre, const std::string& puntos) {
    return "<tr bgcolor=\"#d2cdbe\"><td>&nbsp;&nbsp;" + nombre + "</td><td>" + puntos + "</td></tr>";
}

std::string FilaTitulo(const std::string& nombre) {
    return "<tr bgcolor=\"#d2cdbe\"><td>" + nombre + "</td><td>&nbsp;</td></tr>";
}

}  // namespace

TEST(ScoreSummary, TenItemsOfOnePointInOneArea) {
    // Items 1 to 10 each score 1, so the area row shows 10.00 and its fourth field goes from 0 to
    // 10.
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
    // With no area lines only the header and a 0.00 total row remain.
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
    // A score that is not a number throws as well, here item 2 inside area A's range.
    EXPECT_THROW(ScoreSummary({"1", "x"}, areas), numtext::ConversionError);
}

// Each area's maximum is the sum of the most points of the items in its
// range that exist; headings have none; the table gets a third column.
TEST(ScoreSummary, MaximumPointsPerAreaOverItsItems) {
    const std::vector<std::string> puntajes = {"2", "0.5", "", "1"};
    const std::vector<double> maximos = {2, 1, 3, 1.5};
    std::vector<std::string> areas = {"Ciencias,0,0,1.5", "Uno y dos,1,2,0", "Tres a nueve,3,9,0",
                                      "Todo,1,4,0", "Fuera,7,9,0"};
    const Resumen r = CalcularResumen(puntajes, areas, maximos);
    ASSERT_TRUE(r.conMaximos);
    ASSERT_EQ(r.filas.size(), 5u);
    const double esperados[] = {0, 3, 4.5, 7.5, 0};
    for (std::size_t i = 0; i < r.filas.size(); ++i) EXPECT_DOUBLE_EQ(r.filas[i].maximo, esperados[i]) << i;
    EXPECT_DOUBLE_EQ(r.totalMaximo, 15);
    EXPECT_DOUBLE_EQ(r.total, 1.5 + 2.5 + 1 + 3.5);

    const std::string html = ResumenHtml(r);
    EXPECT_NE(html.find("<th>Calificaci&oacute;n (puntos)</th><th>M&aacute;ximo (puntos)</th></tr>"),
              std::string::npos);
    EXPECT_NE(html.find("<td>&nbsp;&nbsp;Uno y dos</td><td>2.50</td><td>3.00</td></tr>"), std::string::npos)
        << html;
    EXPECT_NE(html.find("<td>Ciencias</td><td>&nbsp;</td><td>&nbsp;</td></tr>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td><B>8.50</B></td><td><B>15.00</B></td></tr></tbody>"), std::string::npos) << html;

    // Without maxima the table is the two-column one.
    std::vector<std::string> una = {"Uno,1,1,0"}, otra = una;
    // Two copies of the area list are needed because each call adds into the one it is given.
    EXPECT_EQ(ResumenHtml(CalcularResumen(puntajes, una)), ScoreSummary(puntajes, otra));
}
