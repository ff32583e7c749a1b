/*
 * Tests the text helpers in tokens: anchor tags with or without colour, substring replacement,
 * finding anchors, stripping paired tags, splitting, joining, trimming and reading colours from
 * numbers or names. Each test calls the free functions directly on literal input and compares the
 * exact output.
 */
#include <gtest/gtest.h>

#include "UTextoTokens.h"

using namespace tokens;

TEST(TextoTokens, AnchorFormsAreWrittenExactly) {
    EXPECT_EQ(AnclaPlana("7", "casa"), "<A HREF=\"7\">casa</A>");
    // The colour's low byte is written first in the HTML form, so 0x2BC1FF becomes #FFC12B.
    EXPECT_EQ(AnclaColor("7", 0x2BC1FF, "casa"), "<A HREF=\"7\"><FONT COLOR=\"#FFC12B\">casa</FONT></A>");
    // AnclaMarcada writes the background colour before the text colour, both in one FONT tag.
    EXPECT_EQ(AnclaMarcada("7", 0x00FFFF, 0x000000, "la casa"),
              "<A HREF=\"7\"><FONT BGCOLOR=\"#FFFF00\" COLOR=\"#000000\">la casa</FONT></A>");
}

TEST(TextoTokens, ReplaceAllDoesNotRescanWhatItPutIn) {
    std::string t = "aXbXc";
    // The return value counts replacements. The scan resumes after the inserted text, so each X
    // becomes XX once and the new X's are not replaced again.
    EXPECT_EQ(ReemplazaTodo(t, "X", "XX"), 2);
    EXPECT_EQ(t, "aXXbXXc");
    std::string sin = "abc";
    // An empty search string replaces nothing and returns 0, leaving the text unchanged.
    EXPECT_EQ(ReemplazaTodo(sin, "", "z"), 0);
    EXPECT_EQ(ReemplazaTodo(sin, "q", "z"), 0);
    EXPECT_EQ(sin, "abc");
}

TEST(TextoTokens, LinksAreFoundInOrderAndBrokenTailsAreIgnored) {
    // The third anchor has no closing </A>, so it is dropped. A link's word keeps inner markup
    // such as <B>, and extra attributes after HREF are allowed.
    const auto e = Enlaces(
        "Uno <A HREF=\"a\">x y</A>, <A HREF=\"b\" TARGET=\"q\"><B>z</B></A> <A HREF=\"c\">sin cierre");
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].destino, "a");
    EXPECT_EQ(e[0].palabra, "x y");
    EXPECT_EQ(e[1].destino, "b");
    EXPECT_EQ(e[1].palabra, "<B>z</B>");
    EXPECT_TRUE(Enlaces("<A HREF=\"sin comilla").empty());
}

TEST(TextoTokens, TagRemovalKeepsTheTextBetween) {
    EXPECT_EQ(QuitaEtiquetas("a<span class=\"x\">b</span>c<span>d</span>", "<span", "</span>"), "abcd");
    EXPECT_EQ(QuitaEtiquetas("<FONT BGCOLOR=\"#1\" COLOR=\"#2\">w</FONT> <FONT COLOR=\"#3\">v</FONT>",
                             "<FONT BGCOLOR", "</FONT>"),
              "w <FONT COLOR=\"#3\">v</FONT>");
    // An opening tag without its closing tag leaves the whole text unchanged.
    EXPECT_EQ(QuitaEtiquetas("a<span sin fin", "<span", "</span>"), "a<span sin fin");
}

TEST(TextoTokens, SplitJoinAndTrim) {
    EXPECT_TRUE(Divide("", '#').empty());
    // Adjacent separators yield an empty piece, while an empty input yields no pieces at all.
    EXPECT_EQ(Divide("a##b", '#'), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Une({"a", "b"}, '|'), "a|b");
    EXPECT_EQ(QuitaEspacios("  a b  "), "a b");
    EXPECT_EQ(QuitaEspacios("   "), "");
}

TEST(TextoTokens, WideColoursReadNumbersAndNames) {
    const struct {
        const char* texto;
        std::optional<uint32_t> color;
    } casos[] = {
        {"$2BC1FF", 0x2BC1FF},         {"255", 0xFF},           {"clRed", 0x0000FF},
        {"CLWHITE", 0xFFFFFF},         {"clBtnFace", 0xF0F0F0}, {"", std::nullopt},
        {"rojo", std::nullopt},        {"$", std::nullopt},     {"12x", std::nullopt},
        {"99999999999", std::nullopt},
    };
    // A "$" prefix reads hex, names beginning "cl" match regardless of case, and anything
    // unparsable yields nullopt. That includes a bare "$", trailing letters and a number too large
    // for 32 bits.
    for (const auto& c : casos) EXPECT_EQ(ColorAmplio(c.texto), c.color) << c.texto;
}
