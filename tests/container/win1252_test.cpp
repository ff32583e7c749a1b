#include <gtest/gtest.h>

#include "Win1252.h"

TEST(Win1252, HighControlBytesRoundTripThroughUtf8) {
    // Every byte must survive the trip, including the 0x80..0x9F block that
    // Latin-1 would get wrong (€, curly quotes, Š, Ÿ) and the undefined bytes.
    std::string all;
    for (int i = 1; i < 256; ++i) all.push_back(static_cast<char>(i));
    EXPECT_EQ(win1252::FromUtf8(win1252::ToUtf8(all)), all);
    EXPECT_EQ(win1252::ToUtf8("\x80\x93\xF1"), "\u20AC\u201C\u00F1");
}

TEST(Win1252, FromUtf8ReplacesWhatTheCodePageCannotHold) {
    EXPECT_EQ(win1252::FromUtf8("a\u4E2Db"), "a?b");
    EXPECT_EQ(win1252::FromUtf8("a\xC3"), "a?");  // cut sequence
}

TEST(Win1252, CaseFoldingCoversAccentedAndHighLetters) {
    struct Case { const char* lower; const char* upper; };
    const Case cases[] = {
        {"abc", "ABC"}, {"\xE1\xE9\xED\xF3\xFA\xF1", "\xC1\xC9\xCD\xD3\xDA\xD1"},
        {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"}, {"\xF7\xDF\xB5", "\xF7\xDF\xB5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win1252::ToUpper(c.lower), c.upper) << c.lower;
        EXPECT_EQ(win1252::ToLower(c.upper), std::string(c.lower) == "\xF7\xDF\xB5" ? c.upper : c.lower);
        EXPECT_TRUE(win1252::EqualsNoCase(c.lower, c.upper));
    }
    EXPECT_LT(win1252::CompareNoCase("a", "B"), 0);
    EXPECT_LT(win1252::CompareNoCase("ab", "ABC"), 0);
    EXPECT_FALSE(win1252::EqualsNoCase("\xD7", "\xF7"));  // × and ÷ are not a pair
}
