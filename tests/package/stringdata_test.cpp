/*
 * Checks the delimited-record splitters TStringData and TMyStringData, whose fields are numbered
 * from 1. A trailing delimiter adds no field but a lone one makes one empty field, fields starting
 * with "#" are dropped, a delimiter longer than one character skips only one character after a
 * field, and an empty delimiter keeps the record whole. Join leaves out leading empty fields, and
 * edits outside the record are ignored by SetField and DeleteField but grow the record in
 * PutField.
 */
#include "StringData.h"

#include <gtest/gtest.h>

using Fields = std::vector<std::string>;

namespace {
Fields FieldsOf(const TStringData& d) {
    Fields f;
    for (int i = 1; i <= d.Count(); ++i) f.push_back(d.Field(i));
    return f;
}
}  // namespace

TEST(DelimitedRecord, Splits) {
    struct Case {
        const char* record;
        const char* delimiter;
        Fields fields;
    };
    const Case cases[] = {
        {"a|b|", "|", {"a", "b"}},
        {"a,,b", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {",", ",", {""}},
        {"a,#note,b", ",", {"a", "b"}},
        {"#note", ",", {}},
        {"a,#", ",", {"a"}},
        {"a", ",", {"a"}},
        {"R1.xml|1|0|0|1|0|0|2.5", "|", {"R1.xml", "1", "0", "0", "1", "0", "0", "2.5"}},
        // Longer delimiters end a field where they begin but skip one character.
        {"a::b", "::", {"a", ":b"}},
        {"a,b", "", {"a,b"}},
    };
    // Both classes must accept every case and agree on the field count.
    for (const auto& c : cases) {
        TStringData d;
        EXPECT_TRUE(d.SetText(c.record, c.delimiter)) << c.record;
        EXPECT_EQ(FieldsOf(d), c.fields) << c.record;
        EXPECT_EQ(d.Delimitador, c.delimiter);
        TMyStringData m;
        EXPECT_TRUE(m.Parse(c.record, c.delimiter)) << c.record;
        EXPECT_EQ(m.Count(), static_cast<int>(c.fields.size())) << c.record;
    }
}

TEST(DelimitedRecord, EmptyRecordHasNoFieldsAndParseFails) {
    TStringData d;
    d.SetText("a,b", ",");
    // An empty record fails yet still clears the fields of the earlier "a,b".
    EXPECT_FALSE(d.SetText("", ","));
    EXPECT_EQ(d.Count(), 0);
    TMyStringData m;
    EXPECT_FALSE(m.Parse("", "|"));
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.Join(), "");
}

TEST(DelimitedRecord, JoinDropsLeadingEmptyFieldsOnly) {
    struct Case {
        Fields fields;
        const char* record;
    };
    const Case cases[] = {
        {{"", "b"}, "b"}, {{"a", "", "c"}, "a,,c"}, {{"", "", "b", "", "c"}, "b,,c"}, {{"a", ""}, "a,"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        TStringData d;
        for (const auto& f : c.fields) d.AddField(f);
        EXPECT_EQ(d.Join(), c.record);
    }
}

TEST(DelimitedRecord, FieldAccessOutsideTheRecord) {
    TMyStringData m;
    m.Parse("a|b|c", "|");
    EXPECT_EQ(m.Field(10), "");
    EXPECT_EQ(m.Field(0), "");
    // Putting field 6 into three fields adds fields 4 and 5 empty, giving "a|b|c|||1".
    EXPECT_TRUE(m.PutField(6, "1"));
    EXPECT_EQ(m.Count(), 6);
    EXPECT_EQ(m.Join(), "a|b|c|||1");
    EXPECT_TRUE(m.PutField(2, "x"));
    EXPECT_EQ(m.Join(), "a|x|c|||1");
}

TEST(DelimitedRecord, ComponentEditsFields) {
    TStringData d;
    d.Parse("a,b,c");  // default delimiter ","
    d.SetField(2, "B");
    d.SetField(4, "ignored");
    EXPECT_EQ(d.Join(), "a,B,c");
    d.DeleteField(1);
    d.DeleteField(9);
    EXPECT_EQ(d.Join(), "B,c");
    d.AddField("d");
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(d.Field(3), "d");
    // Text still returns the parsed "a,b,c" after the edits, so it does not follow SetField,
    // DeleteField or AddField.
    EXPECT_EQ(d.Text(), "a,b,c");
}
