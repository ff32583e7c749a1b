/*
 * Loads media bytes through a caller's fetcher or from disk and deciphers them in place by
 * subtracting the key bytes modulo 256, repeating the key along the data. CifraMedia adds the key
 * bytes instead, so enciphering and then deciphering with the same key gives the bytes back.
 * CargaStream turns every failure into false, while CargaTexto lets read errors out and normalises
 * line ends with UneLineasCRLF.
 */
#include "UCargaCrypt.h"

#include <algorithm>
#include <stdexcept>

#include "SinEnlaces.h"

namespace {

std::span<unsigned char> Span(std::string& s) {
    return {reinterpret_cast<unsigned char*>(s.data()), s.size()};
}

enum class Resultado { Cargado, NoEncontrado };

// Steps shared by every loader: fetch or read, then decipher. Throws on read
// errors and fetcher errors; the caller decides what they mean.
Resultado Carga(std::string& stream, const std::filesystem::path& path, std::string_view clave,
                const TResourceFetcher& fetcher) {
    // Cleared first so that a missing file leaves no old content; after a failed fetch, whatever
    // the fetcher put in is dropped too.
    stream.clear();
    if (fetcher) {
        if (!fetcher(stream, path)) {
            stream.clear();
            return Resultado::NoEncontrado;
        }
    } else {
        // Media files sit in a folder the examinee owns: a link there is
        // not a media file, and its target is never read.
        auto bytes = sinenlaces::Lee(path);
        if (!bytes) return Resultado::NoEncontrado;
        stream = std::move(*bytes);
    }
    DescifraMedia(stream, clave);
    return Resultado::Cargado;
}

}  // namespace

void DescifraMedia(std::span<unsigned char> bytes, std::string_view key) {
    if (key.empty()) return;
    size_t j = 0;
    for (unsigned char& b : bytes) {
        // The subtraction wraps modulo 256: byte 0x05 with key byte 0x10 becomes 0xF5.
        b = static_cast<unsigned char>(b - static_cast<unsigned char>(key[j]));
        if (++j == key.size()) j = 0;
    }
}

void CifraMedia(std::span<unsigned char> bytes, std::string_view key) {
    if (key.empty()) return;
    size_t j = 0;
    for (unsigned char& b : bytes) {
        b = static_cast<unsigned char>(b + static_cast<unsigned char>(key[j]));
        if (++j == key.size()) j = 0;
    }
}

void DescifraMedia(std::string& bytes, std::string_view key) { DescifraMedia(Span(bytes), key); }
void CifraMedia(std::string& bytes, std::string_view key) { CifraMedia(Span(bytes), key); }

bool CargaStream(std::string& stream, const std::filesystem::path& path, std::string_view clave,
                 const TResourceFetcher& fetcher) {
    try {
        return Carga(stream, path, clave, fetcher) == Resultado::Cargado;
    } catch (...) {
        stream.clear();
        return false;
    }
}

std::string CargaTexto(const std::filesystem::path& path, std::string_view clave,
                       const TResourceFetcher& fetcher) {
    std::string stream;
    if (Carga(stream, path, clave, fetcher) != Resultado::Cargado) return {};
    return UneLineasCRLF(stream);
}

std::string UneLineasCRLF(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        out.append(text.substr(i, end - i));
        out.append("\r\n");
        // A CR LF pair is stepped over as one break, but LF CR counts as two. Empty lines inside
        // are kept, so "a\r\n\nb" gives "a\r\n\r\nb\r\n", and the empty text gives the empty text.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        i = end + 1;
    }
    return out;
}
