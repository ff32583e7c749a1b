#include <gtest/gtest.h>

#include "TestPaths.h"

using testsupport::RunTool;

TEST(ToolCommandLine, HelpListsCommandsAndSucceeds) {
    auto r = RunTool("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("usage: tesvar-tool"), std::string::npos);
}

TEST(ToolCommandLine, UnknownCommandFailsWithOneLineOnStderr) {
    auto r = RunTool("no-such-command");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}
