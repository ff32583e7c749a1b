// Item document helpers: the clean-up of document texts, case-insensitive
// path lookup, value readers, decimal rounding and number formatting.
//
// Item documents are kept as Windows-1252 bytes from end to end: pugixml
// parses them without any character conversion, and every text these helpers
// return is the document's own bytes. Entity references are left in the tree
// as written and decoded only when a value is read (see DecodeEntities), so
// that HTML entities such as "&infin;" and "&nbsp;" reach the labels intact.
#pragma once

#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace uxml {

// A document that cannot be loaded, graded or saved as it stands: a numeric
// key holding no number, a required element that is missing. The exam window
// catches it; the examinee's saved answers are never touched by it.
class TErrorReactivo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The declaration every written item document starts with.
inline constexpr std::string_view kDeclaracion = "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?>";

// The whole-text clean-up run before parsing and after saving: tabs, CR and
// LF removed, anchor tags in upper case, curly quotes straightened, the
// record and unit separators dropped, "&amp;" unescaped, "[INF]" as infinity.
std::string CleanItemText(std::string text);

// The text a saved document is stored as: the serialized tree, cleaned up as
// above. The clean-up runs at saving and again at the next load, so a "&"
// whose following text the second clean-up would change ("&amp;", "&ldquo;",
// "&#x1E;" …) is escaped once more first (twice in CDATA, which the
// serializer leaves alone). Values then read back as they were written, and a
// stored text without such sequences is byte for byte what the plain clean-up
// gives.
std::string TextoGuardado(const pugi::xml_document& doc);

// Item documents carry HTML that the rich-text engine lays out, and its time
// grows steeply with nesting (thousands of nested elements freeze the exam
// for minutes). A document, with the HTML of its texts counted whether written
// raw, in CDATA or escaped as "&lt;", may nest at most kProfundidadMaxima
// elements (void elements and those whose end tag may be left out, like p and
// li, don't count) and hold at most kTamanoMaximo bytes; beyond that it throws
// TErrorReactivo, so the item fails to load and the exam goes on.
constexpr int kProfundidadMaxima = 256;
constexpr std::size_t kTamanoMaximo = 4u << 20;
void CompruebaCotas(std::string_view texto);

// The child `nombre` of `padre`; throws TErrorReactivo naming `de` when it
// is missing.
pugi::xml_node Requerido(pugi::xml_node padre, const char* nombre, const char* de);

// Calls f for every element child of `padre`, in document order.
template <typename F>
void PorCadaElemento(pugi::xml_node padre, F f) {
    for (pugi::xml_node c = padre.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) f(c);
}

// An element's own value, else its first child's when that is a CDATA section.
std::string ValorOCData(pugi::xml_node e);

// Parses a cleaned document text. Throws TErrorReactivo when it is not XML.
void ParseDocument(const std::string& text, pugi::xml_document& doc);

// The whole document with the declaration, as one text (not yet cleaned).
std::string SerializeDocument(const pugi::xml_document& doc);

// One element and its subtree as XML text, indented two spaces per level.
std::string SerializeElement(pugi::xml_node element);

// First child element whose name equals `name` without regard to case.
pugi::xml_node FindChild(std::string_view name, pugi::xml_node element);

// "a/b/c" looked up child by child from `start`; an empty node when any step
// is missing.
pugi::xml_node FindElement(std::string_view path, pugi::xml_node start);

// Decodes the five predefined XML entities and numeric character references
// that name a Windows-1252 character; any other "&...;" stays as written.
std::string DecodeEntities(std::string_view raw);

// The element's own text (its character data, not CDATA), decoded.
std::string OwnValue(pugi::xml_node element);

// Value readers. `root` is the document's root element (`datos`); paths
// start there. ReadText falls back to the first child's value (normally a
// CDATA section) when the element's own value is empty.
std::string ReadText(pugi::xml_node root, std::string_view path);
std::string ReadTextAt(std::string_view path, pugi::xml_node element);

// A missing element, or one whose first child is empty, reads 0; a present
// element with no value and no child, or with text that is not a number,
// throws TErrorReactivo.
int ReadInt(pugi::xml_node root, std::string_view path);
double ReadFloat(pugi::xml_node root, std::string_view path, int precision, int decimals);

// Text to number with "." as the decimal separator, whatever the locale.
// Throw TErrorReactivo for text that is not a number.
int TextToInt(std::string_view text);
double TextToFloat(std::string_view text);

// Rounds like fixed-notation formatting does: the first 18 significant
// digits of the number (the last one rounded to nearest), then at
// `decimals` places (and at `precision` significant digits), a following 5
// or more rounding the magnitude up. RoundScore is the three-decimal case.
double RoundDecimal(double value, int precision, int decimals);
double RoundScore(double value);

// Fixed notation with `decimals` places, "." as separator, rounded exactly
// as RoundDecimal rounds (precision 16): 1.005 gives "1.00", 0.0625 with 3
// places "0.063". A zero result is written without a sign.
std::string FormatFixed(double value, int decimals);

// The shortest general form with up to 15 significant digits and "." as
// decimal separator: "1", "0", "-0.25", "0.667", "1E-5".
std::string FormatNumber(double value);

// Appends <name>value</name> (text) or <name><![CDATA[value]]></name>.
pugi::xml_node AppendText(pugi::xml_node parent, const char* name, std::string_view value);
pugi::xml_node AppendCData(pugi::xml_node parent, const char* name, std::string_view value);

// Removes every child node of `element`.
void RemoveChildren(pugi::xml_node element);

}  // namespace uxml
