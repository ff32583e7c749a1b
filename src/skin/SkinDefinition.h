// Skin definition files: the INI texts that give every skinned panel its
// pictures, title, hot areas, texts, colours and hints. Reading them is kept
// apart from the widget so the rules (case-insensitive names, "$"/"0x"
// numbers, chained picture defaults, the splitting of hot-area lines) can be
// checked without a display.
//
// Texts stay Windows-1252 bytes; picture paths are turned into file-system
// names (UTF-8 here) because only the file system uses them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace skin {

// 32-bit colour number with red in the lowest byte, then green, then blue.
using TColor = std::uint32_t;

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontStyle&) const = default;
};

// A broken skin definition (a hot-area line that cannot be read, a picture
// that cannot be loaded). Loading stops and the text goes to the caller.
class SkinError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a number as the skin files write them: optional sign, then decimal
// digits or hexadecimal digits after "$" or "0x"; surrounding blanks are
// allowed. Anything else (or a value outside 32 bits) gives nothing.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// Splits a list the way hot-area lines are split: fields end at commas and at
// blanks (bytes below "!"); blanks around a comma are skipped; a field in
// double quotes may hold blanks and commas, and "" inside it stands for one
// quote. "a,,b" gives three fields, "a," two.
std::vector<std::string> SplitFields(std::string_view text);

// Style letters "B", "I", "S" (any case) in a field list.
FontStyle ParseFontStyle(std::string_view text);

// An INI text in memory: [section] headers and key=value lines. Section and
// key names are compared without regard to case; the first occurrence of a
// key wins; blanks around names and values are dropped; lines starting with
// ";" are comments.
class IniText {
public:
    IniText() = default;
    explicit IniText(std::string_view text);
    static IniText FromFile(const std::filesystem::path& path);  // a missing file is empty

    bool HasSection(std::string_view section) const;
    // The value of a key, or nothing when the section or key is missing.
    std::optional<std::string> Lookup(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;

private:
    using Section = std::vector<std::pair<std::string, std::string>>;
    std::vector<std::pair<std::string, Section>> sections_;
    const Section* Find(std::string_view section) const;
};

// Kind of a hot area.
enum class HotAreaKind : std::int32_t { Plain = -1, Radio = 0, Check = 1 };

// One hot area, in file order.
struct HotAreaInfoRec {
    std::string name;
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    bool toggle = false;
    bool down = false;
    std::int32_t group = 0;
    HotAreaKind kind = HotAreaKind::Plain;
    std::string tipo = "TEXTO";
    std::string text1;
    std::int32_t boxWidth = 0;
    std::string text2;
    std::int32_t boxWidth2 = 0;
    std::string fontName = "ARIAL";
    std::uint8_t fontSize = 10;
    FontStyle fontStyle;
    TColor upColor = 0x00FFFF, downColor = 0x00FFFF, hoverColor = 0x00FFFF, disabledColor = 0;
    std::string hint;

    // The rectangle covers x <= px < x + width, y <= py < y + height.
    // Computed in 64 bits: a damaged file may give any 32-bit numbers.
    bool Contains(int px, int py) const {
        return px >= x && px < std::int64_t{x} + width && py >= y && py < std::int64_t{y} + height;
    }
};

struct TitleInfoRec {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // move region
    bool moveWithRegion = true;
    std::int32_t x = 0, y = 0;
    std::string fontName = "ARIAL";
    TColor color = 0xFFFFFF;
    std::int32_t size = 10;
    FontStyle style;
    std::string titulo;

    // Edges included.
    bool InMoveRegion(int px, int py) const { return px >= left && px <= right && py >= top && py <= bottom; }
};

struct SkinDefinition {
    // Picture names as written (after the chained defaults) and, unless the
    // pictures come from the program itself, as file paths.
    std::string maskName, upName, downName, onName;
    bool loadFromResource = false;
    std::string maskPath, upPath, downPath, onPath;
    // False when the hover picture is the down picture (names compared with
    // regard to case): then there is no separate hover look.
    bool hoverLook = true;
    TitleInfoRec title;
    std::vector<HotAreaInfoRec> hotAreas;
};

// Parses one hot-area line (with its number, for the error text) and reads
// the area's own section. Throws SkinError for fewer than five fields or a
// rectangle that is not numeric.
HotAreaInfoRec ParseHotArea(const IniText& ini, int number);

// Reads a skin definition. `skinFile` gives the default picture folder; the
// text is read from it unless given. A missing file gives all defaults.
SkinDefinition ReadSkinDefinition(const std::filesystem::path& skinFile);
SkinDefinition ParseSkinDefinition(const IniText& ini, const std::filesystem::path& skinFile);

}  // namespace skin
