// tesvar-tool list | media | constant: the system's own ciphers, for the
// people who prepare an installation (settings file, roster, programme list,
// score areas, media files, stored constants).
#include <cctype>
#include <cstddef>
#include <iostream>
#include <iterator>

#include "Archivos.h"
#include "Claves.h"
#include "Instalacion.h"
#include "Salidas.h"
#include "ToolCommand.h"
#include "UCargaCrypt.h"
#include "Win1252.h"
#include "uSimpleCrypt.h"

namespace tool {
namespace {

// Each usage string serves the registration below, ExpectPositional's message and the Run
// function's UsageError texts.
const char* const kListUsage =
    "list encode|decode --key roster|settings|NUMBER [--raw] [--stamp] [--keys FILE | --program-folder DIR] "
    "IN OUT";
const char* const kMediaUsage = "media encode|decode [--keys FILE | --program-folder DIR] IN OUT";
const char* const kConstantUsage =
    "constant encode [--start main|media|NUMBER] [--raw] [--keys FILE | --program-folder DIR]  (plain text "
    "on stdin)";

// Accepts only plain decimal digits up to 65535. std::stoul alone would take leading spaces, a
// sign or trailing characters, so the first character must be a digit and the whole text must be
// used: "12a", " 7", "-1" and "70000" are all refused.
uint16_t ParseNumber(const std::string& text, const std::string& what) {
    size_t used = 0;
    unsigned long v = 0;
    try {
        v = std::stoul(text, &used, 10);
    } catch (const std::exception&) {
        // On invalid_argument or out_of_range, used is set to 0, so the check below refuses the
        // text.
        used = 0;
    }
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])) || used != text.size() ||
        v > 0xFFFF)
        throw UsageError(what + " must be roster, settings or a number from 0 to 65535");
    return static_cast<uint16_t>(v);
}

std::string ReadInput(const std::string& path) {
    // Registered before reading, so a later output naming the same file is refused instead of
    // overwriting its own input.
    RegistraEntrada(path);
    try {
        return archivos::LeeArchivo(path);
    } catch (const std::runtime_error& e) {
        throw ToolError(e.what());
    }
}

void WriteOutput(const std::string& path, const std::string& bytes) {
    // "-" sends the bytes to stdout, which goes through none of the output checks. The flush comes
    // before the stream test so that a failed write is seen here.
    if (path == "-") {
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::cout.flush();
        if (!std::cout) throw ToolError("cannot write to standard output");
        return;
    }
    EscribeArchivo(path, bytes);
}

// One line of a UTF-8 text as Windows-1252 bytes; refuses what the code page
// cannot hold instead of storing a '?' in its place.
std::string ToWin1252(const std::string& utf8, size_t lineNo, const std::string& source) {
    std::string bytes = win1252::FromUtf8(utf8);
    // Round-trip check: text that comes back unchanged was fully representable, for example "é"
    // becomes one byte and converts back. A character the conversion replaces comes back different
    // and is refused.
    if (win1252::ToUtf8(bytes) != utf8)
        throw ToolError(
            source + ", line " + std::to_string(lineNo) +
            ": not UTF-8, or holds a character Windows-1252 cannot store (use --raw for Windows-1252 input)");
    return bytes;
}

// Lines of a plain text file: LF ends a line, a CR before it is dropped, and a
// final line end adds no empty line.
std::vector<std::string> SplitLines(std::string text, bool raw, const std::string& source) {
    // A leading UTF-8 byte order mark is dropped only for UTF-8 input; with --raw the bytes stay
    // as they are.
    if (!raw && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    size_t start = 0;
    // "a\r\nb\n" gives ["a", "b"], "a\n\nb" gives ["a", "", "b"], and empty text gives no lines.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(raw ? line : ToWin1252(line, lines.size() + 1, source));
        start = end + 1;
    }
    return lines;
}

// Takes every stamp section out of a settings file's lines: the stamp is an
// installation secret and is never shown. A section ends, as the player reads
// it, at the next line without "=" that holds "]".
bool QuitaSeccionSello(std::vector<std::string>& lines, const std::string& section) {
    const std::string header = "[" + win1252::ToUpper(section) + "]";
    bool removed = false;
    for (size_t i = 0; i < lines.size();) {
        if (!win1252::EqualsNoCase(lines[i], header)) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        // The scan starts after the header, so the header never ends its own section. A line such
        // as "A=[x]" holds "=" and does not end it either. With no ending line, the section runs
        // to the end of the file.
        while (end < lines.size() &&
               !(lines[end].find('=') == std::string::npos && lines[end].find(']') != std::string::npos))
            ++end;
        // The ending line is kept and i is not advanced, so that line is tested as a header next
        // and a repeated stamp section is removed too.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i),
                    lines.begin() + static_cast<std::ptrdiff_t>(end));
        removed = true;
    }
    return removed;
}

// Every option is taken out before ExpectPositional, which would otherwise see the options as
// unknown.
int RunList(std::vector<std::string> args) {
    const bool raw = TakeFlag(args, "--raw");
    const bool stamp = TakeFlag(args, "--stamp");
    std::string keyName;
    const bool hasKey = TakeOption(args, "--key", keyName);
    const claves::TClaves keys = TakeKeys(args);
    ExpectPositional(args, 3, 3, kListUsage);
    const std::string& direction = args[0];
    if (direction != "encode" && direction != "decode")
        throw UsageError("unknown subcommand '" + direction + "'; usage: " + kListUsage);
    if (!hasKey) throw UsageError(std::string("--key is required; usage: ") + kListUsage);
    if (stamp && (direction != "encode" || keyName != "settings"))
        throw UsageError("--stamp goes with list encode --key settings");

    uint16_t listKey;
    // The roster key is derived from the keys and can fail; its runtime_error becomes a ToolError
    // (exit 1), while a bad number is a UsageError (exit 2).
    if (keyName == "settings") {
        listKey = keys.ClaveInicio;
    } else if (keyName == "roster") {
        try {
            listKey = claves::ClaveFichas(keys);
        } catch (const std::runtime_error& e) {
            throw ToolError(e.what());
        }
    } else {
        listKey = ParseNumber(keyName, "--key");
    }

    const std::string input = ReadInput(args[1]);
    std::string output;
    if (direction == "encode") {
        std::vector<std::string> lines = SplitLines(input, raw, args[1]);
        // The stamp section goes first, with its name and value taken from the keys, and is
        // enciphered with the rest; decode below takes it out again.
        if (stamp)
            lines.insert(lines.begin(),
                         {"[" + claves::SeccionSello(keys) + "]", "SELLO=" + claves::ValorSello(keys)});
        output = CifraLista(lines, listKey, keys.Lista);
    } else {
        std::vector<std::string> lines = DescifraLista(input, listKey, keys.Lista);
        // The notice goes to stderr, so it never mixes with a deciphered file written to standard
        // output.
        if (keyName == "settings" && QuitaSeccionSello(lines, claves::SeccionSello(keys)))
            std::cerr
                << "tesvar-tool list: the stamp section is left out; encode with --stamp to put it back\n";
        for (const std::string& line : lines) {
            // Every line, the last included, ends with LF, and SplitLines adds no empty line for
            // that final LF.
            output += raw ? line : win1252::ToUtf8(line);
            output += '\n';
        }
    }
    WriteOutput(args[2], output);
    return 0;
}

int RunMedia(std::vector<std::string> args) {
    const claves::TClaves keys = TakeKeys(args);
    ExpectPositional(args, 3, 3, kMediaUsage);
    const std::string& direction = args[0];
    if (direction != "encode" && direction != "decode")
        throw UsageError("unknown subcommand '" + direction + "'; usage: " + kMediaUsage);
    std::string bytes = ReadInput(args[1]);
    const std::string mediaKey = claves::ClaveMediaPlana(keys);
    // The media cipher works on the bytes in place; both directions use the same flat media key.
    if (direction == "encode")
        CifraMedia(bytes, mediaKey);
    else
        DescifraMedia(bytes, mediaKey);
    WriteOutput(args[2], bytes);
    return 0;
}

int RunConstant(std::vector<std::string> args) {
    const bool raw = TakeFlag(args, "--raw");
    std::string start = "main";
    TakeOption(args, "--start", start);
    const claves::TClaves keys = TakeKeys(args);
    ExpectPositional(args, 1, 1, kConstantUsage);
    if (args[0] != "encode")
        throw UsageError("unknown subcommand '" + args[0] + "'; usage: " + kConstantUsage);
    // "main" and "media" pick the keys' stored start keys; any other text must be a number, as for
    // --key.
    const uint16_t startKey = start == "main"    ? keys.ClaveInicio
                              : start == "media" ? keys.ClaveInicioMedia
                                                 : ParseNumber(start, "--start");

    // The plain text comes on stdin so that it stays out of the process list
    // and the shell history.
    std::string plain((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    // At most one trailing LF and then one CR are removed, so "abc\r\n" becomes "abc". Any line
    // break still left means more than one line.
    if (!plain.empty() && plain.back() == '\n') plain.pop_back();
    if (!plain.empty() && plain.back() == '\r') plain.pop_back();
    if (plain.empty()) throw ToolError("no plain text on standard input");
    if (plain.find('\n') != std::string::npos) throw ToolError("the plain text must be one line");
    if (!raw) plain = ToWin1252(plain, 1, "standard input");
    std::cout << claves::ToHex(SimpleEncrypt(plain, startKey, keys.Cadena)) << "\n";
    return 0;
}

// These objects register the subcommands while static objects are constructed, before main runs.
const ToolCommandRegistration listCommand({
    "list",
    kListUsage,
    "encipher or decipher a list cipher file (settings, roster, programmes, score areas); plain text is "
    "UTF-8 "
    "unless --raw; OUT may be - for standard output",
    RunList,
});

const ToolCommandRegistration mediaCommand({
    "media",
    kMediaUsage,
    "encipher or decipher a media file with the installation's media key; OUT may be - for standard output",
    RunMedia,
});

const ToolCommandRegistration constantCommand({
    "constant",
    kConstantUsage,
    "print the stored enciphered form (hex, for the key file) of the plain text read from stdin",
    RunConstant,
});

}  // namespace
}  // namespace tool
