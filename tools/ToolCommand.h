// Subcommands of tesvar-tool. Each group lives in its own file and registers
// itself with a static ToolCommandRegistration, so adding a subcommand never
// touches another group's file.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tool {

struct ToolCommand {
    std::string name;     // first word after "tesvar-tool", e.g. "list"
    std::string usage;    // one or more lines shown by --help, without the program name
    std::string summary;  // one line for the overview
    // Arguments after the command name. Returns the process exit code.
    std::function<int(const std::vector<std::string>& args)> run;
};

const std::vector<ToolCommand>& Commands();

struct ToolCommandRegistration {
    explicit ToolCommandRegistration(ToolCommand command);
};

// Thrown for wrong use (missing or unknown arguments); main prints the text
// on one line of stderr and exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown for a failure of the work itself (missing file, bad data); main
// prints the text on one line of stderr and exits with 1.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Options of the form "--name value" or "--flag", taken out of args in place.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag);
bool TakeOption(std::vector<std::string>& args, const std::string& option, std::string& value);
// Fails with a UsageError when unknown options remain or the count is wrong.
void ExpectPositional(const std::vector<std::string>& args, size_t min, size_t max, const std::string& usage);

}  // namespace tool
