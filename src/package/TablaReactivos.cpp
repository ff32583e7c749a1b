/*
 * Holds the item table as a list of non-blank lines and reads and writes its "|"-separated fields
 * by line number from 1. Field, FieldOrZero and PutField go through the record splitter, so
 * comment fields are not counted and PutField's line follows that splitter's joining rules.
 * SetField parts the line itself and keeps every field as it stands. Both writers change the line
 * in place through LineRef, and Text rebuilds the whole table for storing.
 */
#include "TablaReactivos.h"

#include "StringData.h"

ListIndexError::ListIndexError(long long index)
    : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}

namespace {
// A blank line names no item; kept, it would become a broken item line at the
// first status stored into it.
bool EnBlanco(std::string_view linea) { return linea.find_first_not_of(" \t") == std::string_view::npos; }
}  // namespace

void TablaReactivos::Load(std::string_view text) {
    lineas_.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        const std::string_view linea =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!EnBlanco(linea)) lineas_.emplace_back(linea);
        if (end == std::string_view::npos) break;
        // A CR directly followed by LF is one break, so "a\r\n\r\nb" yields the lines "a" and "b",
        // and the empty line between them is dropped as blank.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

std::string TablaReactivos::Text() const {
    std::string out;
    for (const auto& l : lineas_) out += l + "\r\n";
    return out;
}

const std::string& TablaReactivos::Line(int numero) const {
    // Computed in long long so that subtracting 1 from the smallest int cannot overflow; the error
    // reports this zero-based index.
    const long long index = static_cast<long long>(numero) - 1;
    if (index < 0 || index >= static_cast<long long>(lineas_.size())) throw ListIndexError(index);
    return lineas_[static_cast<std::size_t>(index)];
}

std::string& TablaReactivos::LineRef(int numero) { return const_cast<std::string&>(Line(numero)); }

std::string TablaReactivos::Field(int numero, int k) const {
    TMyStringData campos;
    campos.Parse(Line(numero), "|");
    return campos.Field(k);
}

std::string TablaReactivos::FieldOrZero(int numero, int k) const {
    TMyStringData campos;
    campos.Parse(Line(numero), "|");
    // For "a|b|" the splitter finds two fields, so k = 3 gives "0" here where Field gives "".
    return campos.Count() < k ? "0" : campos.Field(k);
}

void TablaReactivos::PutField(int numero, int k, const std::string& texto) {
    std::string& linea = LineRef(numero);
    TMyStringData campos;
    campos.Parse(linea, "|");
    campos.PutField(k, texto);
    linea = campos.Join();
}

void TablaReactivos::SetField(int numero, int k, const std::string& texto) {
    std::string& linea = LineRef(numero);
    std::vector<std::string> campos;
    if (!linea.empty()) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t bar = linea.find('|', start);
            campos.push_back(linea.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
    }
    while (static_cast<int>(campos.size()) < k) campos.emplace_back("0");
    // An empty line gives no parts, so k = 3 turns it into "0|0|T". The line "a|b|" keeps its
    // empty last part, and k = 4 gives "a|b||T".
    if (k >= 1) campos[static_cast<std::size_t>(k) - 1] = texto;
    std::string unida;
    for (std::size_t i = 0; i < campos.size(); ++i) unida += (i ? "|" : "") + campos[i];
    linea = unida;
}
