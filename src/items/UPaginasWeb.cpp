/*
 * Splits a page file's text into lines, finds the marker lines that start pages and groups
 * consecutive pages by title. Titulo and Contenido then read pages by number from the stored lines
 * and marker positions. PaginaDeEnlace turns a link target into a page number, and THistorial
 * keeps a tab's visited pages with one selected entry that Atras and Adelante move.
 */
#include "UPaginasWeb.h"

#include <stdexcept>

#include "NumeroTexto.h"
#include "Win1252.h"

namespace paginas {

namespace {

// Only a line beginning with exactly "<PAGINA" counts, so an indented or lower-case marker is page
// content.
bool EsMarca(const std::string& linea) { return linea.compare(0, 7, "<PAGINA") == 0; }

// Takes the text between the first '>' and the next '<', or to the line's end:
// "<PAGINA>Intro</PAGINA>" gives "Intro", and a line with no '>' gives an empty title.
std::string TituloDeMarca(const std::string& linea) {
    const size_t a = linea.find('>');
    if (a == std::string::npos) return {};
    const size_t b = linea.find('<', a + 1);
    return linea.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

}  // namespace

TArchivoPaginas::TArchivoPaginas(const std::string& texto, const std::string& carpetaBase) {
    std::string t;
    t.reserve(texto.size());
    // The dot and the backslash are replaced together, so ".\img\a.png" becomes the base folder
    // followed by "img\a.png".
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '.' && i + 1 < texto.size() && texto[i + 1] == '\\') {
            t += carpetaBase;
            ++i;
        } else {
            t += texto[i];
        }
    }
    std::string linea;
    // "\r\n", "\r" and "\n" each end one line; the extra pass at i == size flushes the last line,
    // dropped only when empty, so "a\r\nb\n" gives the lines "a" and "b".
    for (size_t i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == '\n' || t[i] == '\r') {
            if (i < t.size() || !linea.empty()) lineas_.push_back(linea);
            linea.clear();
            if (i + 1 < t.size() && t[i] == '\r' && t[i + 1] == '\n') ++i;
        } else {
            linea += t[i];
        }
    }
    for (size_t i = 0; i < lineas_.size(); ++i) {
        if (!EsMarca(lineas_[i])) continue;
        marcas_.push_back(i);
        titulos_.push_back(TituloDeMarca(lineas_[i]));
        const int pagina = static_cast<int>(marcas_.size());
        // A group starts at page 1 and at each page whose title differs from the page before; its
        // visibility comes only from that first page's marker, matched after upper-casing.
        if (pagina == 1 || titulos_[pagina - 1] != titulos_[pagina - 2]) {
            const bool visible = win1252::ToUpper(lineas_[i]).find("VISIBLE=\"TRUE\"") != std::string::npos;
            grupos_.push_back({pagina, visible});
        }
    }
}

const std::string& TArchivoPaginas::Titulo(int n) const {
    if (n < 1 || n > Paginas()) throw std::out_of_range("page " + std::to_string(n) + " does not exist");
    return titulos_[n - 1];
}

std::string TArchivoPaginas::Contenido(int n) const {
    // Called for its range check: it throws for a missing page before marcas_ is indexed.
    Titulo(n);
    // The last page runs to the end of the file.
    const size_t fin = n < Paginas() ? marcas_[n] : lineas_.size();
    std::string out;
    // Marker lines never belong to a page's content.
    for (size_t i = marcas_[n - 1] + 1; i < fin; ++i)
        if (!EsMarca(lineas_[i])) out += lineas_[i];
    return out;
}

std::optional<int> PaginaDeEnlace(const std::string& destino) {
    // The number is read from position 1 on, so "@12" gives 12, and text that does not convert
    // gives none instead of an exception.
    if (destino.find('@') == std::string::npos || destino.size() < 2) return std::nullopt;
    try {
        return numtext::StrToInt(destino.substr(1, 10));
    } catch (const numtext::ConversionError&) {
        return std::nullopt;
    }
}

void THistorial::Agregar(const std::string& archivo, int pagina) {
    // Adding drops the entries after the selected one before appending, and the new entry becomes
    // selected; with nothing selected (-1) the history starts over.
    entradas_.resize(static_cast<size_t>(sel_ + 1));
    entradas_.push_back(archivo + ";" + std::to_string(pagina));
    sel_ = static_cast<int>(entradas_.size()) - 1;
}

std::optional<int> THistorial::PaginaDe(int indice) const {
    // The entry's second ";" field; a file name holding ";" cannot confuse it
    // because the page is the last field.
    const std::string& e = entradas_[static_cast<size_t>(indice)];
    try {
        return numtext::StrToInt(e.substr(e.rfind(';') + 1));
    } catch (const numtext::ConversionError&) {
        return std::nullopt;
    }
}

std::optional<int> THistorial::Atras() {
    // Atras stops at the first entry, and Adelante also refuses while nothing is selected.
    if (sel_ <= 0) return std::nullopt;
    return PaginaDe(--sel_);
}

std::optional<int> THistorial::Adelante() {
    if (sel_ < 0 || sel_ + 1 >= static_cast<int>(entradas_.size())) return std::nullopt;
    return PaginaDe(++sel_);
}

}  // namespace paginas
