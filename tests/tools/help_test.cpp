#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <regex>
#include <sstream>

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

// Every subcommand answers --help (or -h) on stdout with its usage and a line
// for each option it takes, and succeeds without doing its work. The table
// is checked against the overview, so a new subcommand cannot be left out.
TEST(ToolCommandLine, EverySubcommandAnswersHelpWithUsageAndOptions) {
    const char* const kCommands[] = {
        "cat",     "check",       "constant",  "grade",   "items",   "list",
        "ls",      "make-demo",   "media",     "pack",    "preview", "preview-skins",
        "results", "skin-sample", "skin-view", "summary", "typeset", "unpack"};
    const auto overview = RunTool("--help");
    std::vector<std::string> listed;
    std::istringstream lines(overview.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  ", 0) == 0 && line[2] != ' ')
            listed.push_back(line.substr(2, line.find(" - ") - 2));
    EXPECT_EQ(listed, std::vector<std::string>(std::begin(kCommands), std::end(kCommands)));

    for (const std::string command : kCommands) {
        SCOPED_TRACE(command);
        for (const std::string flag : {"--help", "-h"}) {
            // Other arguments around the flag are not acted on.
            const auto r = RunTool(command + " " + flag + " /nonexistent/file");
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.out.rfind("usage: tesvar-tool " + command + " ", 0), 0u) << r.out;
            EXPECT_FALSE(std::filesystem::exists("/nonexistent/file"));
            // Each option of the usage line has its own described line.
            const std::string usage = r.out.substr(0, r.out.find('\n'));
            const std::regex optionPattern("--[a-z][a-z-]*");
            for (std::sregex_iterator m(usage.begin(), usage.end(), optionPattern), end; m != end; ++m) {
                const std::string option = m->str();
                const std::size_t described = r.out.find("\n  " + option + " ");
                ASSERT_NE(described, std::string::npos) << option << "\n" << r.out;
                const std::string text =
                    r.out.substr(described + 3 + option.size(),
                                 r.out.find('\n', described + 1) - described - 3 - option.size());
                EXPECT_NE(text.find_first_not_of(' '), std::string::npos) << option << " has no description";
            }
        }
    }
}
