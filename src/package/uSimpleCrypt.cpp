/*
 * Implements one byte cipher over a 16-bit state. Each byte is XORed with the state's high byte,
 * and the state then advances using the enciphered byte, so both directions run through the same
 * sequence of states. SimpleDecrypt and SimpleEncrypt apply the cipher to one string. CifraLista
 * and DescifraLista join lines with CR LF, or split them again, inside one enciphered stream.
 * SaveListCrypt and LoadListCrypt wrap the list forms around file writing and reading with the
 * Lista step. Output length always equals input length.
 */
#include "uSimpleCrypt.h"

#include "Archivos.h"
#include "DurableFile.h"

namespace {

// Ciphertext feedback: the state always advances with the enciphered byte.
inline uint16_t Avanza(uint16_t state, unsigned char enciphered, claves::TPasoCifrado paso) {
    // The sum and product are taken in 32 bits and masked to 16, so the state wraps modulo 65536,
    // and the low 16 bits are right even if the product wraps. For example, state 0x0100, byte
    // 0x41, multiplier 3 and addend 5 give 968, which is 0x03C8.
    const uint32_t s = (static_cast<uint32_t>(state) + enciphered) * paso.Multiplicador + paso.Sumando;
    return static_cast<uint16_t>(s & 0xFFFFu);
}

inline unsigned char Descifra(uint16_t& state, unsigned char c, claves::TPasoCifrado paso) {
    // Advancing with the incoming ciphertext byte matches Cifra, which advances with the byte it
    // produces.
    const auto p = static_cast<unsigned char>(c ^ (state >> 8));
    state = Avanza(state, c, paso);
    return p;
}

inline unsigned char Cifra(uint16_t& state, unsigned char p, claves::TPasoCifrado paso) {
    const auto c = static_cast<unsigned char>(p ^ (state >> 8));
    state = Avanza(state, c, paso);
    return c;
}

}  // namespace

// This form uses the installation's Cadena step.
std::string SimpleDecrypt(std::string_view enciphered, uint16_t startKey) {
    return SimpleDecrypt(enciphered, startKey, claves::Claves().Cadena);
}

std::string SimpleDecrypt(std::string_view enciphered, uint16_t startKey, claves::TPasoCifrado paso) {
    std::string out(enciphered);
    uint16_t state = startKey;
    // Bytes are replaced in place, one step per byte.
    for (char& ch : out) ch = static_cast<char>(Descifra(state, static_cast<unsigned char>(ch), paso));
    return out;
}

std::string SimpleEncrypt(std::string_view plain, uint16_t startKey, claves::TPasoCifrado paso) {
    std::string out(plain);
    uint16_t state = startKey;
    for (char& ch : out) ch = static_cast<char>(Cifra(state, static_cast<unsigned char>(ch), paso));
    return out;
}

std::string CifraLista(const std::vector<std::string>& lines, uint16_t listKey, claves::TPasoCifrado paso) {
    std::string out;
    uint16_t state = listKey;
    // A single state runs across all lines and separators, so a line enciphers differently
    // depending on what came before it.
    auto put = [&](unsigned char p) { out.push_back(static_cast<char>(Cifra(state, p, paso))); };
    for (size_t i = 0; i < lines.size(); ++i) {
        // CR LF is put only between lines, so an empty list gives an empty string.
        if (i > 0) {
            put('\r');
            put('\n');
        }
        for (char ch : lines[i]) put(static_cast<unsigned char>(ch));
    }
    return out;
}

std::vector<std::string> DescifraLista(std::string_view bytes, uint16_t listKey, claves::TPasoCifrado paso) {
    std::vector<std::string> lines;
    std::string line;
    uint16_t state = listKey;
    for (char ch : bytes) {
        const unsigned char p = Descifra(state, static_cast<unsigned char>(ch), paso);
        // Every LF ends a line, so empty lines in the middle are kept. A CR is dropped wherever it
        // appears, not only before an LF.
        if (p == '\n') {
            lines.push_back(std::move(line));
            line.clear();
        } else if (p != '\r') {
            line.push_back(static_cast<char>(p));
        }
    }
    // A trailing empty line does not come back. For example, {"a", ""} enciphers as "a\r\n" and
    // deciphers as {"a"}.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

void SaveListCrypt(const std::filesystem::path& path, uint16_t listKey,
                   const std::vector<std::string>& lines) {
    durable::ReplaceFile(path, CifraLista(lines, listKey, claves::Claves().Lista));
}

void LoadListCrypt(const std::filesystem::path& path, uint16_t listKey, std::vector<std::string>& lines) {
    // Clearing first leaves `lines` empty if reading the file throws.
    lines.clear();
    lines = DescifraLista(archivos::LeeArchivo(path), listKey, claves::Claves().Lista);
}
