#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "UAzar.h"

using namespace reactivos;

namespace {
std::vector<uint32_t> Picks(uint32_t semilla, uint32_t n, int cuantos) {
    TAzarMT azar(semilla);
    std::vector<uint32_t> v;
    for (int i = 0; i < cuantos; ++i) v.push_back(azar.Siguiente(n));
    return v;
}
}  // namespace

TEST(Azar, SameSeedRepeatsThePicksAnotherSeedDoesNot) {
    EXPECT_EQ(Picks(1234, 20, 100), Picks(1234, 20, 100));
    EXPECT_NE(Picks(1234, 20, 100), Picks(1235, 20, 100));
}

TEST(Azar, PicksAreTheTwisterStreamOnEveryPlatform) {
    // The standard fixes std::mt19937's output; 3499211612 is its first value
    // for the seed 5489. With n = 2^32 - 1 no draw is thrown away, so this
    // pins the bounded draw to the raw stream, not to a library's distribution.
    TAzarMT azar(5489);
    EXPECT_EQ(azar.Siguiente(UINT32_MAX), 3499211612u);
    EXPECT_EQ(TAzarMT(5489).Siguiente(6), 3499211612u % 6);
}

TEST(Azar, PicksStayInRangeAndEmptyRangesGiveZero) {
    TAzarMT azar(7);
    EXPECT_EQ(azar.Siguiente(0), 0u);
    EXPECT_EQ(azar.Siguiente(1), 0u);
    for (const uint32_t n : {2u, 3u, 6u, 20u, 1000u, 0x80000001u, UINT32_MAX})
        for (int i = 0; i < 1000; ++i) ASSERT_LT(azar.Siguiente(n), n) << n;
}

TEST(Azar, EveryValueIsEquallyLikely) {
    // Six faces, 60000 draws: each count within 4.4 standard deviations of
    // 10000 (the seed is fixed, so the check cannot flicker).
    TAzarMT azar(2024);
    std::array<int, 6> cuenta{};
    for (int i = 0; i < 60000; ++i) ++cuenta[azar.Siguiente(6)];
    for (int c : cuenta) EXPECT_NEAR(c, 10000, 400);
    // A bound just above 2^31, where a plain remainder would give the lower
    // half twice the weight of the upper half.
    int bajos = 0;
    for (int i = 0; i < 20000; ++i) bajos += azar.Siguiente(0xC0000000u) < 0x40000000u;
    EXPECT_NEAR(bajos, 20000 / 3, 300);
}

TEST(Azar, EntreCoversBothEnds) {
    TAzarMT azar(99);
    bool uno = false, veinte = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = azar.Entre(1, 20);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 20);
        uno |= v == 1;
        veinte |= v == 20;
    }
    EXPECT_TRUE(uno && veinte);
    EXPECT_EQ(azar.Entre(-3, -3), -3);
    EXPECT_EQ(azar.Entre(5, 2), 5);
    const int v = azar.Entre(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
}
