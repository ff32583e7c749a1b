/*
 * Holds the process's key set and reads overrides for it. The compiled defaults are built once,
 * and Activas keeps a changeable copy of them that Claves returns and UsaClaves replaces.
 * LeeArchivoClaves parses NAME=value lines over a base set, and ClavesInstalacion applies the file
 * only when it exists. The decipher helpers run SimpleDecrypt on one stored constant with its
 * start key and the string cipher's constants.
 */
#include "Claves.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "Archivos.h"
#include "uSimpleCrypt.h"

namespace claves {

namespace {

template <size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

TClaves Compiladas() {
    TClaves k;
    k.Cadena = {40503, 13849};
    k.Lista = {27893, 50821};
    k.ClaveInicio = 47213;
    k.ClaveInicioMedia = 21187;
    k.PasswordPaquete = Bytes("\xEC\x80\xFF\x34\xFA\xB4\xFA\xF8");
    k.ClaveMedia = Bytes("\x3F\x0C\x64\x9F\xFF\xFF\x2A\xB5");
    k.ClaveFichas = Bytes("\x8B\x32\x8C\xC6\x8B");
    k.SeccionSello = Bytes("\xF1\x43\x90\xB1\xB2\xD6\xAA\xE1\x3F\x44\x50");
    k.ValorSello = Bytes("\xEC\xC5\x3F\x5C\xCE\xA0");
    return k;
}

TClaves& Activas() {
    // This function-local static is initialised on first use from the compiled values, so Claves()
    // before any UsaClaves returns them.
    static TClaves k = ClavesCompiladas();
    return k;
}

// Accepts decimal text, or hex after a 0x or 0X prefix. It fails on empty text, a sign, trailing
// characters or a value above 65535. For example, "0x1F" gives 31 and "70000" fails. "0x" alone is
// read as decimal and fails at the 'x'.
bool LeeNumero(std::string_view text, uint16_t& out) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || ec != std::errc() || ptr != end || value > 0xFFFF) return false;
    out = static_cast<uint16_t>(value);
    return true;
}

std::string_view Recorta(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

const TClaves& ClavesCompiladas() {
    static const TClaves k = Compiladas();
    return k;
}

const TClaves& Claves() { return Activas(); }

void UsaClaves(const TClaves& claves) { Activas() = claves; }

TClaves LeeArchivoClaves(const std::filesystem::path& file, const TClaves& base) {
    TClaves k = base;
    const std::string text = archivos::LeeArchivo(file);
    const std::string where = "key file " + file.string() + ", line ";
    size_t start = 0;
    int lineNo = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = Recorta(std::string_view(text).substr(start, end - start));
        // start moves past the newline. lineNo counts every line from 1, skipped lines included,
        // for the error texts.
        start = end + 1;
        ++lineNo;
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            throw std::runtime_error(where + std::to_string(lineNo) + ": expected NAME=value");
        const std::string name(Recorta(line.substr(0, eq)));
        const std::string value(Recorta(line.substr(eq + 1)));
        const std::string at = where + std::to_string(lineNo) + ": ";

        // The name selects a pointer into k, to either a number field or a byte field. Names are
        // case-sensitive, and a repeated name overwrites the earlier value, so the last line wins.
        uint16_t* number = name == "M1"                ? &k.Cadena.Multiplicador
                           : name == "A1"              ? &k.Cadena.Sumando
                           : name == "M2"              ? &k.Lista.Multiplicador
                           : name == "A2"              ? &k.Lista.Sumando
                           : name == "START_KEY"       ? &k.ClaveInicio
                           : name == "MEDIA_START_KEY" ? &k.ClaveInicioMedia
                                                       : nullptr;
        std::string* bytes = name == "PACKAGE_PASSWORD" ? &k.PasswordPaquete
                             : name == "MEDIA_KEY"      ? &k.ClaveMedia
                             : name == "ROSTER_KEY"     ? &k.ClaveFichas
                             : name == "STAMP_SECTION"  ? &k.SeccionSello
                             : name == "STAMP_VALUE"    ? &k.ValorSello
                                                        : nullptr;
        if (number) {
            if (!LeeNumero(value, *number))
                throw std::runtime_error(at + name + " must be a number from 0 to 65535");
        } else if (bytes) {
            // FromHex's invalid_argument becomes a runtime_error that names the key and line,
            // never the value.
            try {
                *bytes = FromHex(value);
            } catch (const std::invalid_argument&) {
                throw std::runtime_error(at + name + " must be hexadecimal bytes");
            }
            // An empty hex value is refused even though FromHex accepts it.
            if (bytes->empty()) throw std::runtime_error(at + name + " must not be empty");
        } else {
            throw std::runtime_error(at + "unknown key name " + name);
        }
    }
    return k;
}

TClaves ClavesInstalacion(const std::filesystem::path& programFolder) {
    const std::filesystem::path file = programFolder / ArchivoClaves;
    std::error_code ec;
    // A missing file, or an error while checking for it, yields the compiled values.
    if (!std::filesystem::exists(file, ec)) return ClavesCompiladas();
    return LeeArchivoClaves(file, ClavesCompiladas());
}

std::string PasswordPaquete(const TClaves& k) {
    return SimpleDecrypt(k.PasswordPaquete, k.ClaveInicio, k.Cadena);
}
std::string ClaveMediaPlana(const TClaves& k) {
    return SimpleDecrypt(k.ClaveMedia, k.ClaveInicioMedia, k.Cadena);
}
std::string SeccionSello(const TClaves& k) { return SimpleDecrypt(k.SeccionSello, k.ClaveInicio, k.Cadena); }
std::string ValorSello(const TClaves& k) { return SimpleDecrypt(k.ValorSello, k.ClaveInicio, k.Cadena); }

uint16_t ClaveFichas(const TClaves& k) {
    uint16_t key = 0;
    const std::string text = SimpleDecrypt(k.ClaveFichas, k.ClaveInicio, k.Cadena);
    // The deciphered text must be plain decimal. A 0x prefix is refused here, although LeeNumero
    // would accept it.
    if (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0 || !LeeNumero(text, key))
        throw std::runtime_error("the roster key does not decipher to a number from 0 to 65535");
    return key;
}

std::string ToHex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        // The high nibble comes first, so byte 0x3C gives "3C".
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::string FromHex(const std::string& hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Odd length fails before any output. Each pair of digits, in either case, forms one byte:
    // "3c" gives 0x3C. Empty text gives no bytes.
    if (hex.size() % 2 != 0) throw std::invalid_argument("odd number of hex digits");
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) throw std::invalid_argument("not a hex digit");
        out.push_back(static_cast<char>(hi << 4 | lo));
    }
    return out;
}

}  // namespace claves
