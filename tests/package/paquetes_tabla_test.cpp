/*
 * Checks TablaReactivos, a table of bar-separated item lines numbered from 1. Loading splits text
 * at CR, LF or CR LF and drops blank or whitespace-only lines, and Text writes every kept line
 * back ending in CR LF. Item numbers outside the table raise ListIndexError naming the zero-based
 * index. PutField pads a short line with empty fields, SetField pads it with zeros, and Field and
 * FieldOrZero read fields as the record splitter parses them.
 */
#include <gtest/gtest.h>

#include "TablaReactivos.h"

TEST(TablaReactivos, LinesEndWithAnyBreakOnReadingAndCrLfOnWriting) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        // Blank lines name no item and are skipped.
        {"a\n\nb\r\n", {"a", "b"}},
        {"a\r\r\nb", {"a", "b"}},
        {"\r\n", {}},
        {"a\r\n \t\r\nb\r\n\r\n", {"a", "b"}},
    };
    // Each case starts from a fresh table and the expected text is rebuilt from the kept lines, so
    // "a\r\r\nb" must come back as "a\r\nb\r\n", with the empty line between the CR and the CR LF
    // gone.
    for (const auto& c : cases) {
        TablaReactivos t;
        t.Load(c.text);
        ASSERT_EQ(t.Count(), static_cast<int>(c.lines.size())) << c.text;
        std::string expected;
        for (int i = 0; i < t.Count(); ++i) {
            EXPECT_EQ(t.Line(i + 1), c.lines[static_cast<std::size_t>(i)]);
            expected += c.lines[static_cast<std::size_t>(i)] + "\r\n";
        }
        EXPECT_EQ(t.Text(), expected);
    }
}

TEST(TablaReactivos, AStatusStoredAfterABlankLineLandsOnTheItemsLine) {
    TablaReactivos t;
    t.Load("R1.xml|1|x|S|0\r\n\r\nR2.xml|1|x|S|0\r\n");
    // Item 2 is the second non-blank line, so the status goes to R2's line and the written text
    // loses the blank line.
    t.PutField(2, 6, "1");
    EXPECT_EQ(t.Text(), "R1.xml|1|x|S|0\r\nR2.xml|1|x|S|0|1\r\n");
}

TEST(TablaReactivos, ItemNumberOutsideTheTableNamesTheLineIndex) {
    TablaReactivos t;
    t.Load("R1.xml|1\r\nR2.xml|3\r\n");
    // The message shows n - 1: item 0 names -1, item 3 names 2 and item -5 names -6.
    for (int n : {0, 3, -5}) {
        try {
            t.Field(n, 1);
            ADD_FAILURE() << n;
        } catch (const ListIndexError& e) {
            EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(n - 1) + ")");
        }
    }
    EXPECT_THROW(t.SetField(3, 6, "1"), ListIndexError);
    EXPECT_THROW(t.PutField(0, 6, "1"), ListIndexError);
}

TEST(TablaReactivos, FieldsFollowTheRecordSplitter) {
    TablaReactivos t;
    t.Load("R1.xml|1|x|S|0\r\nR2.xml|5|x|N|2|1|y|0.5\r\nR3.xml|7|#nota|S\r\n");
    EXPECT_EQ(t.Field(2, 8), "0.5");
    EXPECT_EQ(t.Field(1, 6), "");
    // Field 6 is past the end and field 5 holds "0", so both answers are "0" for different
    // reasons.
    EXPECT_EQ(t.FieldOrZero(1, 6), "0");
    EXPECT_EQ(t.FieldOrZero(1, 5), "0");
    // a field beginning with "#" is a comment and is not counted
    EXPECT_EQ(t.Field(3, 3), "S");
    // With "#nota" skipped the line has three fields, so field 4 is missing and reads as "0".
    EXPECT_EQ(t.FieldOrZero(3, 4), "0");
}

TEST(TablaReactivos, StoringAFieldGrowsTheLineWithEmptyFields) {
    TablaReactivos t;
    t.Load("R1.xml|1|x|S|0\r\nR2.xml|1|x|S\r\n");
    t.PutField(1, 6, "2");
    EXPECT_EQ(t.Line(1), "R1.xml|1|x|S|0|2");
    t.PutField(2, 6, "1");
    // The four-field line gets an empty field 5 before the stored field 6.
    EXPECT_EQ(t.Line(2), "R2.xml|1|x|S||1");
    t.PutField(2, 8, "0.75");
    EXPECT_EQ(t.Line(2), "R2.xml|1|x|S||1||0.75");
    t.PutField(1, 6, "1");
    EXPECT_EQ(t.Line(1), "R1.xml|1|x|S|0|1");
}

TEST(TablaReactivos, SettingAFieldInMemoryFillsWithZeros) {
    const struct {
        const char* line;
        int k;
        const char* expected;
    } cases[] = {
        {"R3.xml|1|x|S", 6, "R3.xml|1|x|S|0|1"},
        {"R3.xml|1|x|S|2|0", 6, "R3.xml|1|x|S|2|1"},
        {"|1|x", 1, "1|1|x"},  // empty first fields are kept as places
        {"||x", 4, "||x|1"},
        {"a|b|", 5, "a|b||0|1"},  // a trailing bar ends an empty field
        {"a", 2, "a|1"},
    };
    for (const auto& c : cases) {
        TablaReactivos t;
        // The second line checks that the edit stays on its own line.
        t.Load(std::string(c.line) + "\r\notra\r\n");
        t.SetField(1, c.k, "1");
        EXPECT_EQ(t.Line(1), c.expected) << c.line;
        EXPECT_EQ(t.Line(2), "otra");
    }
    // A blank line is no item: the field lands on the next line.
    TablaReactivos t;
    t.Load("\r\notra\r\n");
    t.SetField(1, 2, "1");
    EXPECT_EQ(t.Text(), "otra|1\r\n");
}
