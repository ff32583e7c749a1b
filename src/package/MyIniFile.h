// Read-only INI reader over a list cipher file (the settings file, the score
// areas file). It never writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TMyIniFile {
public:
    // Reads the file's lines with LoadListCrypt under `listKey` when a file
    // exists at `path`; otherwise there are no lines. Throws
    // std::runtime_error when an existing file cannot be read.
    TMyIniFile(const std::filesystem::path& path, uint16_t listKey);
    // Over lines already in memory.
    explicit TMyIniFile(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // The value of `key` in `section`, or `def` when there is none or it is
    // empty. The section line "[NAME]" is matched without regard to case;
    // a line's name (the text before its first "=") must equal the key in
    // upper case exactly. A line without "=" that holds "]" ends the section.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;

    const std::vector<std::string>& Lines() const { return lines_; }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::vector<std::string> lines_;
};
