// The text of the token items: paragraphs of HTML in which some words or
// phrases, the tokens, are links whose target is the token's id. These are
// the plain-text operations on such paragraphs: the anchor forms the items
// write, replacing them, finding the links and their wordings, removing
// tags, and the wider colour texts (numbers or colour names) their layouts
// use. No widget is involved, so every rule is testable on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace tokens {

// "<A HREF="id">wording</A>"
std::string AnclaPlana(std::string_view id, std::string_view palabra);
// "<A HREF="id"><FONT COLOR="#RRGGBB">wording</FONT></A>"
std::string AnclaColor(std::string_view id, uint32_t color, std::string_view palabra);
// "<A HREF="id"><FONT BGCOLOR="#..." COLOR="#...">wording</FONT></A>"
std::string AnclaMarcada(std::string_view id, uint32_t fondo, uint32_t texto, std::string_view palabra);

// Replaces every occurrence of `de` (not empty) by `a`, left to right, never
// rescanning what was put in. Returns the number of replacements.
int ReemplazaTodo(std::string& texto, std::string_view de, std::string_view a);

// One link of a paragraph: its target and the text between its opening tag
// and the next "</A>".
struct TEnlace {
    std::string destino;
    std::string palabra;
};
// The links written "<A HREF=" + quote ... in the order they appear.
std::vector<TEnlace> Enlaces(std::string_view html);

// Removes every tag that starts with `apertura` (up to its ">") together
// with the next `cierre` after it, keeping the text between them.
std::string QuitaEtiquetas(std::string html, std::string_view apertura, std::string_view cierre);

// Splits at `sep`; an empty text gives no parts.
std::vector<std::string> Divide(std::string_view texto, char sep);
std::string Une(const std::vector<std::string>& partes, char sep);

// Leading and trailing blanks (spaces only) removed.
std::string QuitaEspacios(std::string_view texto);

// A colour written as a number (decimal, or hexadecimal after "$") or as a
// colour name such as "clRed" or "clBtnFace"; none for empty or unreadable
// text. 0x00BBGGRR.
std::optional<uint32_t> ColorAmplio(std::string_view texto);
// The colour of `clave` under `raiz`, which must be readable as one;
// throws uxml::TErrorReactivo otherwise.
uint32_t ColorRequerido(pugi::xml_node raiz, const std::string& clave);

}  // namespace tokens
