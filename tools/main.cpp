// tesvar-tool: builds and checks what the exam player reads.
#include <algorithm>
#include <cctype>
#include <exception>
#include <iostream>

#include "ToolCommand.h"

namespace tool {

// Runs the command-line front end. Each command file holds a static ToolCommandRegistration that
// appends its ToolCommand to a function-local registry, so the vector is constructed on first use
// whatever order the files' statics run in. main chooses the command by its first argument, strips
// that argument and passes the rest to the command's run function. That function takes its options
// with TakeFlag and TakeOption, then calls ExpectPositional to reject leftovers. General help
// lists the commands sorted by name; per-command help finds the options in the usage text and
// looks each one up in kOptionHelp.
static std::vector<ToolCommand>& Registry() {
    static std::vector<ToolCommand> commands;
    return commands;
}

const std::vector<ToolCommand>& Commands() { return Registry(); }

ToolCommandRegistration::ToolCommandRegistration(ToolCommand command) {
    Registry().push_back(std::move(command));
}

// Only the first occurrence is removed; a repeated flag leaves later copies behind, which
// ExpectPositional then reports as unknown options.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
    auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

// Only the first occurrence is taken, and the next word is its value even if it starts with "--";
// {"--size", "30", "x"} gives value "30" and leaves {"x"}. When the option is absent, value keeps
// the caller's default.
bool TakeOption(std::vector<std::string>& args, const std::string& option, std::string& value) {
    auto it = std::find(args.begin(), args.end(), option);
    if (it == args.end()) return false;
    if (it + 1 == args.end()) throw UsageError("option " + option + " needs a value");
    value = *(it + 1);
    args.erase(it, it + 2);
    return true;
}

void ExpectPositional(const std::vector<std::string>& args, size_t min, size_t max,
                      const std::string& usage) {
    // Any remaining word of two or more characters that begins with "--" is an unknown option,
    // while a lone "-" passes as a positional argument.
    for (const auto& a : args)
        if (a.size() > 1 && a.rfind("--", 0) == 0)
            throw UsageError("unknown option " + a + "; usage: " + usage);
    if (args.size() < min || args.size() > max) throw UsageError("wrong arguments; usage: " + usage);
}

static void PrintHelp(std::ostream& out) {
    out << "usage: tesvar-tool COMMAND [ARGS...]\n\n"
           "Builds and checks the files the TESVAR exam player reads.\n\ncommands:\n";
    // The list is copied, so sorting it leaves the registry order that main searches unchanged.
    auto sorted = Commands();
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.name < b.name; });
    for (const auto& c : sorted) {
        out << "  " << c.name << " - " << c.summary << "\n";
        size_t start = 0;
        // A usage text may hold several lines; each is printed on its own line behind
        // "tesvar-tool", and a trailing newline adds no empty line.
        while (start < c.usage.size()) {
            size_t end = c.usage.find('\n', start);
            if (end == std::string::npos) end = c.usage.size();
            out << "      tesvar-tool " << c.usage.substr(start, end - start) << "\n";
            start = end + 1;
        }
    }
}

// What each option means, for `tesvar-tool COMMAND --help`. A row with a
// command name serves that command only (the same option name means
// something else there).
struct OptionHelp {
    const char* command;  // empty: every command
    const char* option;
    const char* text;
};
const OptionHelp kOptionHelp[] = {
    {"", "--password", "the container's password; without it the installation's package password is used"},
    {"pack", "--password", "enciphers the new image with this password (none: not enciphered)"},
    {"", "--keys", "the installation's key file (default: the keys compiled into the program)"},
    {"skin-view", "--keys", "keys of the calculator to press in turn, e.g. \"2 + 3 =\""},
    {"", "--program-folder",
     "the installation's program folder, whose key file is used (summary also looks for the roster there)"},
    {"", "--compression", "compression type of every entry, 0 (none) to 255"},
    {"", "--text", "plain text instead of HTML"},
    {"", "--pdf", "also write the score report (examinee, date, points and maximum points) as a PDF file"},
    {"", "--roster",
     "the roster that gives the package number (default: Tesvar1.dat beside the state file, "
     "then in --program-folder)"},
    {"", "--csv", "comma-separated values (the default)"},
    {"", "--json", "a JSON array of objects"},
    {"", "--key", "the list key: the roster's, the settings file's, or a number from 0 to 65535"},
    {"list", "--raw", "plain text as Windows-1252 bytes instead of UTF-8"},
    {"constant", "--raw", "the plain text is taken as Windows-1252 bytes instead of UTF-8"},
    {"", "--stamp", "put the installation's stamp section at the top of the settings file"},
    {"", "--start", "the start key: main, media or a number from 0 to 65535"},
    {"", "--media", "the folder of the item's pictures and sounds"},
    {"", "--plain-media", "the media files are not enciphered"},
    {"", "--save", "write the document with the answers to this file on close"},
    {"", "--close-after", "close the window after so many milliseconds"},
    {"", "--quit-after", "close the window after so many milliseconds"},
    {"", "--enable", "hot areas that react (default: all)"},
    {"", "--click", "click these hot areas in turn"},
    {"", "--hover", "put the pointer over this hot area"},
    {"", "--grid", "show the item number grid with the pictures of this folder"},
    {"", "--calculator", "show the calculator panel with this skin"},
    {"", "--font", "font family of the formulas"},
    {"", "--size", "font size in pixels"},
    {"", "--out", "the picture to write"},
    {"", "--scene", "which screen to draw"},
    {"", "--sources", "the demo sources (default: the ones the tool was built with)"},
};

// A row matching both the command and the option is returned wherever it stands; otherwise the
// text of the last general row for the option is used, or null when there is none. For example,
// ("pack", "--password") gives the enciphering text, while ("show", "--password") gives the
// container's password text.
const char* OptionText(const std::string& command, const std::string& option) {
    const char* general = nullptr;
    for (const auto& row : kOptionHelp) {
        if (option != row.option) continue;
        if (command == row.command) return row.text;
        if (!*row.command) general = row.text;
    }
    return general;
}

// The options named in a usage text ("--name"), each once, in order.
std::vector<std::string> OptionsOf(const std::string& usage) {
    std::vector<std::string> options;
    // Every "--" in the usage text starts a candidate name made of letters, digits and hyphens.
    for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < usage.size() &&
               (std::isalnum(static_cast<unsigned char>(usage[end])) || usage[end] == '-'))
            ++end;
        const std::string option = usage.substr(at, end - at);
        // A bare "--" with no name is dropped, and a name already seen is not added again.
        if (option.size() > 2 && std::find(options.begin(), options.end(), option) == options.end())
            options.push_back(option);
        // Setting at to end - 2 makes the next search, which starts at at + 2, resume just past
        // the name; in "--enable all", "--enable" ends at 8 and the search goes on from 8.
        at = end - 2;
    }
    return options;
}

void PrintCommandHelp(const ToolCommand& c, std::ostream& out) {
    std::size_t start = 0;
    while (start < c.usage.size()) {
        std::size_t end = c.usage.find('\n', start);
        if (end == std::string::npos) end = c.usage.size();
        // The first usage line gets "usage: " and the following lines get seven spaces of the same
        // width, so the lines stay aligned.
        out << (start == 0 ? "usage: " : "       ") << "tesvar-tool " << c.usage.substr(start, end - start)
            << "\n";
        start = end + 1;
    }
    out << "\n" << c.summary << "\n";
    const auto options = OptionsOf(c.usage);
    if (options.empty()) return;
    out << "\noptions:\n";
    for (const auto& option : options) {
        const char* text = OptionText(c.name, option);
        // Texts start in column 18 after the two-space indent: "--out" (5 characters) gets 13
        // spaces, a name of 18 or more characters gets one space, and an option with no text is
        // printed bare.
        out << "  " << option
            << (text ? std::string(option.size() < 18 ? 18 - option.size() : 1, ' ') + text : "") << "\n";
    }
}

}  // namespace tool

int main(int argc, char** argv) {
    using namespace tool;
    // The program name is dropped, so args[0] is the command.
    std::vector<std::string> args(argv + 1, argv + argc);
    // With no arguments at all, the help goes to standard error and the exit status is 2, as for
    // other usage mistakes.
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
    // "--help" or "-h" anywhere after the command shows its help instead of running it, even where
    // it would have been an option's value.
    if (std::find_if(args.begin(), args.end(), [](auto& a) { return a == "--help" || a == "-h"; }) !=
        args.end()) {
        PrintCommandHelp(*it, std::cout);
        return 0;
    }
    try {
        const int rc = it->run(args);
        // What never reached standard output (a full disk behind a
        // redirection, a closed pipe) is a failure, never a success.
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "tesvar-tool " << it->name << ": cannot write to standard output\n";
            return 1;
        }
        return rc;
    } catch (const UsageError& e) {
        std::cerr << "tesvar-tool " << it->name << ": " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "tesvar-tool " << it->name << ": " << e.what() << "\n";
        return 1;
    }
}
