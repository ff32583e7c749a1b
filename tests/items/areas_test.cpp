/*
 * Checks the area helpers: parsing coordinate lists into polygons, point-in-polygon tests, finding
 * which area holds a point, and the centre and bounding rectangle of a polygon. It also checks
 * parsing of colour names and numbers, and tinting a colour toward white by a percentage.
 */
#include <gtest/gtest.h>

#include "UAreas.h"
#include "UXML_Utils.h"

using namespace reactivos;

TEST(Areas, PolygonListsParseOnceWithOddAndBlankRules) {
    // A trailing odd coordinate ("5") is dropped; pairs become points.
    EXPECT_EQ(LeerPoligono("1,2,3,4,5"), (TPoligono{{1, 2}, {3, 4}}));
    EXPECT_EQ(LeerPoligono(" 10 , 20,30,40 "), (TPoligono{{10, 20}, {30, 40}}));
    EXPECT_EQ(LeerPoligono("1,2,3,4,"), (TPoligono{{1, 2}, {3, 4}}));
    // With the second argument true, blanks also separate coordinates.
    EXPECT_EQ(LeerPoligono("1 2  3,4", true), (TPoligono{{1, 2}, {3, 4}}));
    EXPECT_TRUE(LeerPoligono("").empty());
    EXPECT_THROW(LeerPoligono("1,x,3,4"), uxml::TErrorReactivo);
    EXPECT_THROW(LeerPoligono("1,,3,4"), uxml::TErrorReactivo);
    EXPECT_THROW(LeerPoligono("1 2,3,4"), uxml::TErrorReactivo);  // blanks do not separate here
    // A coordinate too large to read throws an error.
    EXPECT_THROW(LeerPoligono("99999999999,1"), uxml::TErrorReactivo);
}

TEST(Areas, HitTestingCentreAndBounds) {
    const TPoligono cuadro{{10, 10}, {50, 10}, {50, 40}, {10, 40}};
    const TPoligono triangulo{{60, 0}, {100, 0}, {80, 30}};
    EXPECT_TRUE(Contiene(cuadro, 20, 20));
    EXPECT_FALSE(Contiene(cuadro, 55, 20));
    EXPECT_TRUE(Contiene(triangulo, 80, 10));
    EXPECT_FALSE(Contiene(triangulo, 62, 25));
    EXPECT_FALSE(Contiene(TPoligono{{0, 0}, {9, 9}}, 4, 4));  // too few points: no area
    // `AreaEn` gives the index of the area holding the point, or -1 when none does.
    EXPECT_EQ(AreaEn({cuadro, triangulo}, 80, 5), 1);
    EXPECT_EQ(AreaEn({cuadro, triangulo}, 5, 5), -1);
    // Mean of the corners: x = (10+50+50+10)/4 = 30, y = (10+10+40+40)/4 = 25.
    EXPECT_EQ(Centro(cuadro), (TPunto{30, 25}));
    // A closing point repeating the first counts twice; the mean is floored.
    EXPECT_EQ(Centro(TPoligono{{0, 0}, {3, 0}, {3, 3}, {0, 0}}), (TPunto{1, 0}));
    // (-1+0)/2 = -0.5 floors to -1, not 0.
    EXPECT_EQ(Centro(TPoligono{{-1, -1}, {0, 0}}), (TPunto{-1, -1}));
    // The bounds run from the smallest corner: w = 100-60 = 40, h = 30-0 = 30.
    const TRect r = Limites(triangulo);
    EXPECT_EQ(r.x, 60);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.w, 40);
    EXPECT_EQ(r.h, 30);
}

TEST(Areas, ColourConstantsAndTint) {
    // Names are matched in any case; "$" introduces hex and a bare number is decimal. An empty or
    // unknown name throws.
    EXPECT_EQ(ColorDeConstante("clRed"), 0x0000FFu);
    EXPECT_EQ(ColorDeConstante("CLBLUE"), 0xFF0000u);
    EXPECT_EQ(ColorDeConstante("clSkyBlue"), 0xF0CAA6u);
    EXPECT_EQ(ColorDeConstante("$2BC1FF"), 0x2BC1FFu);
    EXPECT_EQ(ColorDeConstante("255"), 0xFFu);
    EXPECT_THROW(ColorDeConstante(""), uxml::TErrorReactivo);
    EXPECT_THROW(ColorDeConstante("clRojo"), uxml::TErrorReactivo);
    // (255 - v) * 25 / 100 rounded: 0 -> 64 (63.75), 128 -> 160 (31.75), 255 stays.
    EXPECT_EQ(Aclara(0x00FF80, 25), 0x40FFA0u);
    // Every channel here is 0, so each one becomes 64, that is 0x40.
    EXPECT_EQ(Aclara(0x000000, 25), 0x404040u);
}
