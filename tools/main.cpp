// tesvar-tool: builds and checks what the exam player reads.
#include "ToolCommand.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace tool {

static std::vector<ToolCommand>& Registry() {
    static std::vector<ToolCommand> commands;
    return commands;
}

const std::vector<ToolCommand>& Commands() { return Registry(); }

ToolCommandRegistration::ToolCommandRegistration(ToolCommand command) {
    Registry().push_back(std::move(command));
}

bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
    auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

bool TakeOption(std::vector<std::string>& args, const std::string& option, std::string& value) {
    auto it = std::find(args.begin(), args.end(), option);
    if (it == args.end()) return false;
    if (it + 1 == args.end()) throw UsageError("option " + option + " needs a value");
    value = *(it + 1);
    args.erase(it, it + 2);
    return true;
}

void ExpectPositional(const std::vector<std::string>& args, size_t min, size_t max, const std::string& usage) {
    for (const auto& a : args)
        if (a.size() > 1 && a.rfind("--", 0) == 0) throw UsageError("unknown option " + a + "; usage: " + usage);
    if (args.size() < min || args.size() > max) throw UsageError("wrong arguments; usage: " + usage);
}

static void PrintHelp(std::ostream& out) {
    out << "usage: tesvar-tool COMMAND [ARGS...]\n\n"
           "Builds and checks the files the TESVAR exam player reads.\n\ncommands:\n";
    auto sorted = Commands();
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.name < b.name; });
    for (const auto& c : sorted) {
        out << "  " << c.name << " - " << c.summary << "\n";
        size_t start = 0;
        while (start < c.usage.size()) {
            size_t end = c.usage.find('\n', start);
            if (end == std::string::npos) end = c.usage.size();
            out << "      tesvar-tool " << c.usage.substr(start, end - start) << "\n";
            start = end + 1;
        }
    }
}

}  // namespace tool

int main(int argc, char** argv) {
    using namespace tool;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintHelp(std::cerr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(std::cout);
        return 0;
    }
    const auto& commands = Commands();
    auto it = std::find_if(commands.begin(), commands.end(), [&](auto& c) { return c.name == args[0]; });
    if (it == commands.end()) {
        std::cerr << "tesvar-tool: unknown command '" << args[0] << "' (see tesvar-tool --help)\n";
        return 2;
    }
    args.erase(args.begin());
    try {
        return it->run(args);
    } catch (const UsageError& e) {
        std::cerr << "tesvar-tool " << it->name << ": " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "tesvar-tool " << it->name << ": " << e.what() << "\n";
        return 1;
    }
}
