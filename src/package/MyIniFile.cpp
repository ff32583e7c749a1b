/*
 * Reads a list-cipher file's lines once, at construction, and answers key lookups by scanning them
 * in order.
 */
#include "MyIniFile.h"

#include "Win1252.h"
#include "uSimpleCrypt.h"

TMyIniFile::TMyIniFile(const std::filesystem::path& path, uint16_t listKey) : path_(path) {
    std::error_code ec;
    // A missing path, or an existence check that fails, leaves no lines, so every lookup returns
    // its default.
    if (std::filesystem::exists(path, ec)) LoadListCrypt(path, listKey, lines_);
}

std::string TMyIniFile::ReadString(std::string_view section, std::string_view key,
                                   std::string_view def) const {
    const std::string header = "[" + win1252::ToUpper(section) + "]";
    const std::string name = win1252::ToUpper(key);
    size_t i = 0;
    while (i < lines_.size() && !win1252::EqualsNoCase(lines_[i], header)) ++i;
    // With no matching header, i stops at lines_.size() and the increment passes the end, so def
    // is returned.
    for (++i; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            if (line.find(']') != std::string::npos) break;
            continue;
        }
        if (std::string_view(line).substr(0, eq) == name) {
            if (eq + 1 == line.size()) break;
            return line.substr(eq + 1);
        }
    }
    return std::string(def);
}
