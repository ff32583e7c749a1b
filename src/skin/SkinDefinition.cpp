/*
 * Reads a skin file, an INI text in Windows-1252, into a SkinDefinition holding the bitmap names
 * and paths, the title settings and every hot area with its text, font and colours. IniText splits
 * the text into sections of key/value pairs kept in file order and looked up without regard to
 * case. ReadString and ReadInteger fall back to the default when a key is missing, and ReadInteger
 * also when its value does not parse. ParseInteger accepts decimal numbers and, after $ or 0x,
 * hexadecimal ones, while SplitFields splits comma lists that may contain quoted fields.
 * ParseHotArea throws SkinError on a malformed hot area line; other bad values become defaults.
 */
#include "SkinDefinition.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "Win1252.h"

namespace skin {

namespace {

// Control characters and space count as blank, but NUL does not, because SplitFields treats 0 as
// the end of the text.
bool IsBlank(unsigned char c) { return c >= 1 && c <= ' '; }

std::string_view Trim(std::string_view s) {
    // NUL bytes are trimmed along with blanks.
    while (!s.empty() && (IsBlank(static_cast<unsigned char>(s.front())) || s.front() == '\0'))
        s.remove_prefix(1);
    while (!s.empty() && (IsBlank(static_cast<unsigned char>(s.back())) || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A name from the skin file (Windows-1252, "\" as separator) as a name of
// this file system.
std::string FileSystemName(std::string_view bytes) {
    std::string name = win1252::ToUtf8(bytes);
#ifndef _WIN32
    std::replace(name.begin(), name.end(), '\\', '/');
#endif
    return name;
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    // The sign comes before any hex prefix, so "-$10" gives -16.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t value = 0;
    if (!text.empty() && text.front() == '$') {
        text.remove_prefix(1);
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    } else {
        if (text.empty()) return std::nullopt;
        for (char c : text) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - '0');
            // The limit 0x80000000 lets "-2147483648" through; the positive case is checked after
            // the loop, so "2147483648" is rejected.
            if (value > 0x80000000ull) return std::nullopt;
        }
        if (!negative && value > 0x7FFFFFFFull) return std::nullopt;
        // The negation is done in 64 bits before narrowing, so negating 0x80000000 cannot
        // overflow.
        return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                                  : static_cast<std::int64_t>(value));
    }
    // Hexadecimal: the full 32 bits are allowed, so $FFFFFFFF is -1.
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        const int h = HexValue(c);
        if (h < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(h);
        // The check runs after each digit, so leading zeros are accepted but any value beyond 32
        // bits is rejected as soon as it appears.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    auto bits = static_cast<std::uint32_t>(value);
    // The negation wraps modulo 2^32: "-$1" gives 0xFFFFFFFF, which is -1.
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

std::vector<std::string> SplitFields(std::string_view text) {
    std::vector<std::string> fields;
    size_t p = 0;
    const size_t n = text.size();
    // at returns 0 past the end, so both the end of the text and an embedded NUL end the parsing.
    auto at = [&](size_t i) -> unsigned char { return i < n ? static_cast<unsigned char>(text[i]) : 0; };
    while (IsBlank(at(p))) ++p;
    while (at(p) != 0) {
        std::string field;
        // Inside quotes a doubled quote stands for one quote and an unclosed quote takes the rest
        // of the text; `"a""b",c` gives a"b and c.
        if (at(p) == '"') {
            ++p;
            while (at(p) != 0) {
                if (at(p) == '"') {
                    if (at(p + 1) == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += static_cast<char>(at(p++));
            }
        } else {
            const size_t start = p;
            while (at(p) > ' ' && at(p) != ',') ++p;
            field.assign(text.substr(start, p - start));
        }
        fields.push_back(std::move(field));
        while (IsBlank(at(p))) ++p;
        if (at(p) == ',') {
            // A comma that is the text's last character adds an empty last field, so "a," gives
            // two fields and ",," gives three empty ones.
            if (at(p + 1) == 0) fields.emplace_back();
            do {
                ++p;
            } while (IsBlank(at(p)));
        }
    }
    return fields;
}

FontStyle ParseFontStyle(std::string_view text) {
    FontStyle style;
    for (const auto& f : SplitFields(text)) {
        const std::string letter = win1252::ToUpper(f);
        if (letter == "B") style.bold = true;
        if (letter == "I") style.italic = true;
        if (letter == "S") style.underline = true;
    }
    return style;
}

IniText::IniText(std::string_view text) {
    Section* current = nullptr;
    size_t pos = 0;
    // The test uses <= so that a last line without a newline is still read.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // The name runs from after '[' to the ']' or, without one, to the end of the line;
            // close - 1 is its length because it starts at 1.
            const std::string name(
                Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
            current = nullptr;
            // A repeated header in any case reopens the existing section, so its keys are appended
            // to it.
            for (auto& s : sections_)
                if (win1252::EqualsNoCase(s.first, name)) current = &s.second;
            if (!current) current = &sections_.emplace_back(name, Section{}).second;
            continue;
        }
        const size_t eq = line.find('=');
        // Lines before the first section and lines without '=' are skipped.
        if (!current || eq == std::string_view::npos) continue;
        current->emplace_back(std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))));
    }
}

IniText IniText::FromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file yields an empty IniText, so every later read returns its
    // default.
    if (!in) return IniText();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return IniText(bytes);
}

const IniText::Section* IniText::Find(std::string_view section) const {
    for (const auto& s : sections_)
        if (win1252::EqualsNoCase(s.first, section)) return &s.second;
    return nullptr;
}

bool IniText::HasSection(std::string_view section) const { return Find(section) != nullptr; }

std::optional<std::string> IniText::Lookup(std::string_view section, std::string_view key) const {
    if (const Section* s = Find(section))
        for (const auto& kv : *s)
            if (win1252::EqualsNoCase(kv.first, key)) return kv.second;
    return std::nullopt;
}

std::string IniText::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    auto v = Lookup(section, key);
    return v ? *v : std::string(def);
}

std::int32_t IniText::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const {
    auto v = Lookup(section, key);
    if (!v) return def;
    // A value that is present but does not parse, such as "abc", also gives the default.
    return ParseInteger(*v).value_or(def);
}

HotAreaInfoRec ParseHotArea(const IniText& ini, int number) {
    // A missing numbered line becomes an area named NOT_DEFINED at 0,0 with zero size instead of
    // an error.
    const std::string line = ini.ReadString("HOTAREAINFO", std::to_string(number), "NOT_DEFINED, 0, 0, 0, 0");
    const auto fields = SplitFields(line);
    const std::string where = "hot area " + std::to_string(number) + " (\"" + line + "\")";
    if (fields.size() < 5) throw SkinError(where + ": a hot area needs a name and four numbers");
    auto number_at = [&](size_t i) {
        auto v = ParseInteger(fields[i]);
        if (!v) throw SkinError(where + ": '" + fields[i] + "' is not a valid integer value");
        return *v;
    };
    HotAreaInfoRec a;
    a.name = fields[0];
    a.x = number_at(1);
    a.y = number_at(2);
    a.width = number_at(3);
    a.height = number_at(4);
    // Only exactly eight fields make a toggle; lines with six, seven or nine fields are read as
    // plain areas. Radio needs exactly "RADIO", and the area is down unless the last field is
    // exactly "FALSE".
    if (fields.size() == 8) {
        a.toggle = true;
        a.kind = fields[5] == "RADIO" ? HotAreaKind::Radio : HotAreaKind::Check;
        a.group = number_at(6);
        a.down = fields[7] != "FALSE";
    }
    const std::string& s = a.name;
    // An area's own settings come from the section named after it.
    a.tipo = ini.ReadString(s, "TIPO", "TEXTO");
    a.text1 = ini.ReadString(s, "TEXTO", "");
    a.text2 = ini.ReadString(s, "TEXTO2", "");
    a.boxWidth = ini.ReadInteger(s, "ANCHO_MAX", 0);
    a.boxWidth2 = ini.ReadInteger(s, "ANCHO_MAX2", 0);
    a.fontName = ini.ReadString(s, "FONT", "ARIAL");
    // The size is clamped to 0..255 so that it fits the byte it is stored in.
    a.fontSize = static_cast<std::uint8_t>(std::clamp(ini.ReadInteger(s, "SIZE", 10), 0, 255));
    a.fontStyle = ParseFontStyle(ini.ReadString(s, "ESTILO", ""));
    a.upColor = static_cast<TColor>(ini.ReadInteger(s, "COLOR_ARR", 0x00FFFF));
    a.downColor = static_cast<TColor>(ini.ReadInteger(s, "COLOR_ABJ", 0x00FFFF));
    a.hoverColor = static_cast<TColor>(ini.ReadInteger(s, "COLOR_ON", 0x00FFFF));
    a.disabledColor = static_cast<TColor>(ini.ReadInteger(s, "COLOR_DESHAB", 0));
    a.hint = ini.ReadString(s, "HINT", "");
    return a;
}

SkinDefinition ReadSkinDefinition(const std::filesystem::path& skinFile) {
    return ParseSkinDefinition(IniText::FromFile(skinFile), skinFile);
}

SkinDefinition ParseSkinDefinition(const IniText& ini, const std::filesystem::path& skinFile) {
    SkinDefinition d;
    std::string folder = skinFile.parent_path().string();
    // A skin file named without a folder keeps its pictures beside it too.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const auto bitmapPath = ini.Lookup("BITMAPINFO", "BitmapPath");
    // BitmapPath replaces the folder entirely and is joined with no separator added, so it has to
    // end in one itself.
    const std::string prefix = bitmapPath ? FileSystemName(*bitmapPath) : folder;

    TitleInfoRec& t = d.title;
    // MoveWithRegion defaults to on, but when TITLEINFO exists and MoveRegion is not exactly four
    // integers it is turned off.
    t.moveWithRegion = ini.ReadInteger("TITLEINFO", "MoveWithRegion", 1) != 0;
    if (ini.HasSection("TITLEINFO")) {
        const auto region = SplitFields(ini.ReadString("TITLEINFO", "MoveRegion", ""));
        std::vector<std::int32_t> numbers;
        for (const auto& f : region)
            if (auto v = ParseInteger(f)) numbers.push_back(*v);
        if (region.size() == 4 && numbers.size() == 4) {
            t.left = numbers[0];
            t.top = numbers[1];
            t.right = numbers[2];
            t.bottom = numbers[3];
        } else {
            t.moveWithRegion = false;
        }
        t.x = ini.ReadInteger("TITLEINFO", "X", 0);
        t.y = ini.ReadInteger("TITLEINFO", "Y", 0);
        t.size = ini.ReadInteger("TITLEINFO", "SIZE", 10);
        t.fontName = ini.ReadString("TITLEINFO", "FONT", "ARIAL");
        t.color = static_cast<TColor>(ini.ReadInteger("TITLEINFO", "COLOR", 0xFFFFFF));
        t.titulo = ini.ReadString("TITLEINFO", "TITULO", "");
        t.style = ParseFontStyle(ini.ReadString("TITLEINFO", "ESTILO", ""));
    }

    // Each missing bitmap name falls back to the one before it: down to up, on to down.
    d.maskName = ini.ReadString("BITMAPINFO", "MaskBitmap", "ERROR");
    d.upName = ini.ReadString("BITMAPINFO", "MouseUpBitmap", d.maskName);
    d.downName = ini.ReadString("BITMAPINFO", "MouseDownBitmap", d.upName);
    d.onName = ini.ReadString("BITMAPINFO", "MouseOnBitmap", d.downName);
    // Without a MouseOnBitmap the on name equals the down name, so there is no separate hover
    // look.
    d.hoverLook = d.onName != d.downName;

    // A damaged count must not make the panel eat the memory of the machine;
    // no real panel comes near this many areas.
    constexpr std::int32_t kMaxHotAreas = 10000;
    // A count of 0 or less gives no areas; the areas are numbered from 1 to count.
    const std::int32_t count = std::min(ini.ReadInteger("HOTAREAINFO", "Count", 0), kMaxHotAreas);
    for (std::int32_t i = 1; i <= count; ++i) d.hotAreas.push_back(ParseHotArea(ini, i));

    // Only the exact uppercase "TRUE" counts.
    d.loadFromResource = ini.ReadString("BITMAPINFO", "LoadFromResource", "FALSE") == "TRUE";
    if (d.loadFromResource) {
        // Resource names are kept as written, with no prefix and no separator conversion.
        d.maskPath = d.maskName;
        d.upPath = d.upName;
        d.downPath = d.downName;
        d.onPath = d.onName;
    } else {
        d.maskPath = prefix + FileSystemName(d.maskName);
        d.upPath = prefix + FileSystemName(d.upName);
        d.downPath = prefix + FileSystemName(d.downName);
        d.onPath = prefix + FileSystemName(d.onName);
    }
    return d;
}

}  // namespace skin
