// Windows-1252: the 8-bit code page of every text in documents, files and
// containers. Texts stay as these bytes everywhere; they are converted to
// Unicode only at the widget and file-system boundary, through this pair.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace win1252 {

// A text as documents, files and containers hold it: Windows-1252 bytes. The
// type keeps such a text from reaching Qt as if it were UTF-8: it converts to
// a Qt string only through ToQString (Win1252Qt.h).
class TextoDoc {
public:
    TextoDoc() = default;
    explicit TextoDoc(std::string bytes) : bytes_(std::move(bytes)) {}
    const std::string& Bytes() const { return bytes_; }
    bool empty() const { return bytes_.empty(); }
    friend bool operator==(const TextoDoc&, const TextoDoc&) = default;

private:
    std::string bytes_;
};

// Unicode code point of one byte. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the same code point.
char32_t ToUnicode(unsigned char byte);

// Windows-1252 bytes -> UTF-8.
std::string ToUtf8(std::string_view bytes);

// UTF-8 -> Windows-1252 bytes; a character the code page cannot hold (or a
// malformed UTF-8 sequence) becomes `replacement`.
std::string FromUtf8(std::string_view utf8, char replacement = '?');

// A Windows-1252 name as a file-system path (through UTF-8), the one way
// names from containers and documents become file names.
std::filesystem::path ToPath(std::string_view bytes);

// Case mapping of the code page: ASCII letters, the accented Latin-1 letters
// (0xE0..0xFE without 0xF7 <-> 0xC0..0xDE without 0xD7) and the pairs
// š/Š, œ/Œ, ž/Ž, ÿ/Ÿ. Other bytes are left alone.
unsigned char ToUpper(unsigned char byte);
unsigned char ToLower(unsigned char byte);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// Case-insensitive comparison under that mapping: <0, 0, >0 like strcmp,
// ordering by the upper-cased bytes.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualsNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }

}  // namespace win1252
