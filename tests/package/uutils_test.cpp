/*
 * Checks the run values, a fresh GUID as run identifier and an empty hardware identifier, and that
 * the clock formats print two-digit fields.
 */
#include "UUtils.h"

#include <gtest/gtest.h>

#include <regex>

TEST(RunValues, RunIdentifierIsAnUpperCaseGuidInBraces) {
    ASSERT_TRUE(uutils::InicializaValoresEjecucion());
    const auto& v = uutils::ValoresEjecucion();
    static const std::regex guid(
        R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})");
    EXPECT_TRUE(std::regex_match(v.IdEjecucion, guid)) << v.IdEjecucion;
    EXPECT_TRUE(v.IdHardware.empty());
    EXPECT_NE(uutils::NuevoGUID(), uutils::NuevoGUID());
}

TEST(RunValues, LogTimeFormatHasTwoDigitFields) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so this is 5 January 2026.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 4;
    t.tm_sec = 9;
    EXPECT_EQ(uutils::FormatoHora(t), "07:04:09");
    EXPECT_EQ(uutils::FormatoFecha(t), "2026-01-05");
    t.tm_hour = 23;
    EXPECT_EQ(uutils::FormatoHora(t), "23:04:09");
    static const std::regex hora(R"(\d\d:\d\d:\d\d)");
    EXPECT_TRUE(std::regex_match(uutils::HoraActual(), hora));
}
