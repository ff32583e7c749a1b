/*
 * Checks the skin-sample subcommand: run into a fresh temporary folder, its two skin definitions
 * must match the kept test data byte for byte. A second test checks that skin-sample and skin-view
 * without arguments exit with 2.
 */
#include <gtest/gtest.h>

#include "TestPaths.h"

using namespace testsupport;

// The sample skins kept as test data are exactly what the generator makes.
TEST(SkinSample, GeneratorRemakesTheKeptSkinDefinitions) {
    TempDir dir;
    auto r = RunTool("skin-sample " + Quote(dir.path()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* ini : {"skin_muestra.ini", "skin_calculadora.ini"})
        EXPECT_EQ(ReadFileBytes(dir / ini), ReadFileBytes(RepoTestData() / "skin" / ini)) << ini;
    // The pictures are only checked for being non-empty, not compared.
    for (const char* picture : {"muestra_mask.png", "calculadora_encima.png", "malla_botones.png"})
        EXPECT_FALSE(ReadFileBytes(dir / picture).empty()) << picture;
}

TEST(SkinSample, WrongUseIsAUsageError) {
    EXPECT_EQ(RunTool("skin-sample").exitCode, 2);
    EXPECT_EQ(RunTool("skin-view").exitCode, 2);
}
