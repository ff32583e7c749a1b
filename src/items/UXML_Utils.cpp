/*
 * Loading goes through CleanItemText, then ParseDocument with escape handling off, so the tree
 * keeps the document's raw bytes; readers find nodes with FindElement and decode entities only
 * when a value is read, through OwnValue and DecodeEntities. Saving goes through SerializeDocument
 * and then TextoGuardado, which re-escapes whatever the next two clean-ups would alter. AppendText
 * writes values so that DecodeEntities gives them back unchanged. The numeric readers share
 * LeerConRespaldo and turn every conversion failure into TErrorReactivo. CompruebaCotas bounds the
 * size and nesting of a raw text, and RoundDecimal underlies both score rounding and
 * fixed-notation output.
 */
#include "UXML_Utils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "NumeroTexto.h"
#include "Win1252.h"

namespace uxml {

namespace {

// Replaces non-overlapping occurrences left to right and never rescans inserted text, so replacing
// "&amp;" by "&" turns "&amp;amp;" into "&amp;". An empty `from` would never advance, hence the
// early return.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (size_t pos; (pos = text.find(from, start)) != std::string::npos; start = pos + from.size()) {
        out.append(text, start, pos - start);
        out.append(to);
    }
    // With no match `text` is left as it is instead of being swapped with an empty buffer; `from`
    // is non-empty, so any match moves `start` past 0.
    if (start == 0) return;
    out.append(text, start, std::string::npos);
    text.swap(out);
}

// Appends each chunk pugixml hands over, in order, into one string.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// The value ReadText gives, and whether the element exists and has a child
// (both decide between 0 and an error for the numeric readers).
struct Lectura {
    bool existe = false;
    bool tieneHijo = false;
    std::string texto;
};

// Takes the element's own decoded text first and falls back to its first child only when that text
// is empty: a CDATA section is taken raw, and an element child gives its own text, so
// <x><v>3</v></x> reads "3". Other node kinds leave the text empty.
Lectura LeerConRespaldo(pugi::xml_node root, std::string_view path) {
    Lectura r;
    pugi::xml_node e = FindElement(path, root);
    if (!e) return r;
    r.existe = true;
    r.texto = OwnValue(e);
    pugi::xml_node first = e.first_child();
    r.tieneHijo = static_cast<bool>(first);
    if (r.texto.empty() && first) {
        switch (first.type()) {
            case pugi::node_cdata:
                r.texto = first.value();
                break;
            case pugi::node_pcdata:
                r.texto = DecodeEntities(first.value());
                break;
            case pugi::node_element:
                r.texto = OwnValue(first);
                break;
            default:
                break;
        }
    }
    return r;
}

}  // namespace

// The steps run in table order, each over the previous result. "&amp;" comes after the "&ldquo;"
// and "&#x1E;" steps, so "&amp;ldquo;" survives one pass as "&ldquo;" instead of becoming a quote;
// TextoGuardado depends on that order.
std::string CleanItemText(std::string text) {
    static const std::pair<std::string_view, std::string_view> kPasos[] = {
        {"\t", ""},       {"\n", ""},        {"\r", ""},        {"<a ", "<A "},       {"href", "HREF"},
        {"</a>", "</A>"}, {"&ldquo;", "\""}, {"&rdquo;", "\""}, {"&#x1F;", ""},       {"\x1F", ""},
        {"&#x1E;", ""},   {"\x1E", ""},      {"&amp;", "&"},    {"[INF]", "&infin;"},
    };
    for (const auto& [from, to] : kPasos) ReplaceAll(text, from, to);
    return text;
}

namespace {

bool EmpiezaCon(std::string_view texto, std::size_t desde, std::string_view prefijo) {
    return texto.compare(desde, prefijo.size(), prefijo) == 0;
}

// What the clean-up at loading replaces after a "&" (in text the saving one
// has already taken the layer the serializer added; in CDATA both apply).
bool LaLimpiezaCambia(std::string_view texto, std::size_t desde) {
    // These are the texts the clean-up's steps match after an "&". For example, "&amp;#x1F;" would
    // turn into "&#x1F;" at saving and then vanish at loading.
    static constexpr std::string_view kSiguen[] = {"amp;", "ldquo;", "rdquo;", "#x1F;", "#x1E;"};
    for (std::string_view s : kSiguen)
        if (EmpiezaCon(texto, desde, s)) return true;
    return false;
}

}  // namespace

// Walks the serializer's output once. Inside CDATA, every "&" that starts such a sequence becomes
// "&amp;amp;"; outside it, only a serializer-written "&amp;" followed by one does. Example: a tree
// value "&amp;" serializes as "&amp;amp;" and becomes "&amp;amp;amp;" here. The saving clean-up
// turns that into "&amp;amp;", and the loading clean-up gives "&amp;" again.
std::string TextoGuardado(const pugi::xml_document& doc) {
    const std::string escrito = SerializeDocument(doc);
    std::string r;
    r.reserve(escrito.size());
    static constexpr std::string_view kAbre = "<![CDATA[", kCierra = "]]>", kAmp = "&amp;";
    for (std::size_t i = 0; i < escrito.size();) {
        if (EmpiezaCon(escrito, i, kAbre)) {
            // The copy stops before "]]>", and the main loop then copies the closing marker byte
            // by byte. A section with no end runs to the end of the text.
            const std::size_t fin = std::min(escrito.find(kCierra, i + kAbre.size()), escrito.size());
            for (std::size_t j = i; j < fin; ++j) {
                // One clean-up at saving, one at loading: two more "amp;".
                if (escrito[j] == '&' && LaLimpiezaCambia(escrito, j + 1)) r += "&amp;amp;";
                else r += escrito[j];
            }
            i = fin;
            continue;
        }
        // Only the "&amp;" itself is rewritten; the "amp;", "ldquo;" and so on that follow are
        // copied by the next iterations.
        if (EmpiezaCon(escrito, i, kAmp) && LaLimpiezaCambia(escrito, i + kAmp.size())) {
            r += "&amp;amp;";
            i += kAmp.size();
            continue;
        }
        r += escrito[i++];
    }
    return CleanItemText(std::move(r));
}

namespace {

// Names are compared after lowering each character of `nombre`, so "BR" and "Li" match as well.
bool SinCierre(std::string_view nombre) {
    static const char* const kNombres[] = {"area",  "base",  "br",    "col",   "embed", "hr",    "img",
                                           "input", "link",  "meta",  "param", "source", "track", "wbr",
                                           "p",     "li",    "dt",    "dd",    "tr",    "td",    "th",
                                           "option", "tbody", "thead", "tfoot", "colgroup"};
    for (const char* n : kNombres)
        if (nombre.size() == std::strlen(n) &&
            std::equal(nombre.begin(), nombre.end(), n,
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return true;
    return false;
}

}  // namespace

// One pass over the raw text with no parsing. It counts opening tags written as "<" or "&lt;",
// never lets closing tags take the count below zero, and throws on the 257th nested open element.
// Escaped HTML inside texts therefore counts the same as real elements.
void CompruebaCotas(std::string_view texto) {
    if (texto.size() > kTamanoMaximo)
        throw TErrorReactivo("item document larger than " + std::to_string(kTamanoMaximo) + " bytes");
    int profundidad = 0;
    for (std::size_t i = 0; i < texto.size();) {
        std::size_t nombre;
        if (texto[i] == '<') {
            nombre = i + 1;
        } else if (texto.compare(i, 4, "&lt;") == 0) {
            nombre = i + 4;
        } else {
            ++i;
            continue;
        }
        const bool cierre = nombre < texto.size() && texto[nombre] == '/';
        if (cierre) ++nombre;
        std::size_t fin = nombre;
        while (fin < texto.size() && (std::isalnum(static_cast<unsigned char>(texto[fin])) || texto[fin] == '!' ||
                                      texto[fin] == '?' || texto[fin] == '-' || texto[fin] == ':'))
            ++fin;
        i = fin;
        // A "<" followed by a digit, space or symbol, as in "a < 3", opens no tag; `i` has already
        // moved past the scanned characters.
        if (fin == nombre || !(std::isalpha(static_cast<unsigned char>(texto[nombre])) || texto[nombre] == '!' ||
                               texto[nombre] == '?'))
            continue;  // "<" of a comparison, not a tag
        const std::string_view n = texto.substr(nombre, fin - nombre);
        // Declarations, comments and CDATA open nothing.
        if (n.front() == '!' || n.front() == '?' || SinCierre(n)) continue;
        // "<a/>": the element closes itself. The tag ends at the first ">"
        // or "&gt;" (attribute values with ">" are rare enough to ignore).
        bool vacio = false;
        // Looks for the end of this tag without crossing the next tag start. `i` jumps to the ">"
        // so attribute text is not rescanned, and a "/" right before ">" or "&gt;" makes the tag
        // self-closing.
        for (std::size_t j = fin; j < texto.size() && texto[j] != '<' && texto.compare(j, 4, "&lt;") != 0; ++j) {
            if (texto[j] == '>' || texto.compare(j, 4, "&gt;") == 0) {
                vacio = texto[j - 1] == '/';
                i = j;
                break;
            }
        }
        // Closing tags are not matched by name; any closing tag lowers the count.
        if (cierre) {
            if (profundidad > 0) --profundidad;
        } else if (!vacio && ++profundidad > kProfundidadMaxima) {
            throw TErrorReactivo("item document nests more than " + std::to_string(kProfundidadMaxima) +
                                 " elements");
        }
    }
}

pugi::xml_node Requerido(pugi::xml_node padre, const char* nombre, const char* de) {
    const pugi::xml_node e = FindChild(nombre, padre);
    if (!e) throw TErrorReactivo(std::string(de) + " has no " + nombre + " element");
    return e;
}

std::string ValorOCData(pugi::xml_node e) {
    std::string v = OwnValue(e);
    // Unlike LeerConRespaldo, this takes CDATA only when it is the very first child, and never
    // uses an element child.
    if (v.empty() && e.first_child() && e.first_child().type() == pugi::node_cdata) v = e.first_child().value();
    return v;
}

void ParseDocument(const std::string& text, pugi::xml_document& doc) {
    // No entity decoding and no character conversion: the tree keeps the
    // document's bytes, so a bare "&" left by the clean-up is harmless.
    const unsigned options = pugi::parse_default & ~pugi::parse_escapes;
    // An explicit encoding_utf8 stops pugixml from detecting or converting the encoding, so the
    // Windows-1252 bytes enter the tree unchanged.
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!r) throw TErrorReactivo(std::string("item document is not valid XML: ") + r.description());
    // A text holding only a declaration or comments parses without error but has no root, and the
    // readers all start at document_element.
    if (!doc.document_element()) throw TErrorReactivo("item document has no root element");
}

std::string SerializeDocument(const pugi::xml_document& doc) {
    StringWriter w;
    // The declaration is written by hand and pugixml's own is suppressed, so the text names
    // Windows-1252 to match its bytes. format_raw adds no line breaks or indentation.
    w.out.append(kDeclaracion);
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return w.out;
}

std::string SerializeElement(pugi::xml_node element) {
    StringWriter w;
    element.print(w, "  ", pugi::format_indent, pugi::encoding_utf8);
    return w.out;
}

pugi::xml_node FindChild(std::string_view name, pugi::xml_node element) {
    // Only element children are compared; text, CDATA and other nodes are skipped, and among
    // repeated names the first one wins.
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && win1252::EqualsNoCase(c.name(), name)) return c;
    return {};
}

// Each step narrows `node`, and a missing step empties it and ends the loop. Example:
// "identificacion/tipo_reactivo" finds identificacion under `start`, then tipo_reactivo under
// that. An empty step, as in "a//b", matches no element.
pugi::xml_node FindElement(std::string_view path, pugi::xml_node start) {
    pugi::xml_node node = start;
    while (node) {
        const size_t slash = path.find('/');
        node = FindChild(path.substr(0, slash), node);
        if (slash == std::string_view::npos) return node;
        path.remove_prefix(slash + 1);
    }
    return {};
}

std::string DecodeEntities(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out.push_back(raw[i]);
            continue;
        }
        // A reference must close within ten bytes of its "&", that is, a name of at most nine
        // characters. Otherwise, or with no ";" at all, the "&" is copied and the scan goes on
        // from the next byte.
        const size_t semi = raw.find(';', i + 1);
        if (semi == std::string_view::npos || semi - i > 10) {
            out.push_back('&');
            continue;
        }
        const std::string_view name = raw.substr(i + 1, semi - i - 1);
        std::string decoded;
        if (name == "lt")
            decoded = "<";
        else if (name == "gt")
            decoded = ">";
        else if (name == "amp")
            decoded = "&";
        else if (name == "quot")
            decoded = "\"";
        else if (name == "apos")
            decoded = "'";
        else if (name.size() > 1 && name[0] == '#') {
            // Decimal and hexadecimal forms give the same code, as with "&#233;" and "&#xE9;".
            // Zero, codes past the Unicode range, signs and stray characters leave the reference
            // as written.
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            unsigned long code = 0;
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            if (ec == std::errc() && p == digits.data() + digits.size() && !digits.empty() && code > 0 &&
                code < 0x110000) {
                // Only characters the code page holds become bytes; others stay
                // as references for the HTML labels to resolve.
                std::string utf8;
                const auto c = static_cast<char32_t>(code);
                // Codes from 0x10000 up get no UTF-8 here, so they always stay as references.
                if (c < 0x80)
                    utf8 = static_cast<char>(c);
                else if (c < 0x800)
                    utf8 = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
                else if (c < 0x10000)
                    utf8 = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
                const std::string bytes = utf8.empty() ? std::string() : win1252::FromUtf8(utf8, '\0');
                // Only a conversion that yields exactly one non-zero byte counts as a character
                // the code page holds.
                if (bytes.size() == 1 && bytes[0] != '\0') decoded = bytes;
            }
        }
        // Copying just the "&" lets the rest of the reference pass through as plain text. Decoding
        // is one pass, so "&amp;lt;" gives "&lt;", not "<".
        if (decoded.empty()) {
            out.push_back('&');
            continue;
        }
        out += decoded;
        i = semi;
    }
    return out;
}

std::string OwnValue(pugi::xml_node element) {
    std::string raw;
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata) raw += c.value();
    return DecodeEntities(raw);
}

std::string ReadText(pugi::xml_node root, std::string_view path) { return LeerConRespaldo(root, path).texto; }

std::string ReadTextAt(std::string_view path, pugi::xml_node element) {
    pugi::xml_node e = FindElement(path, element);
    return e ? OwnValue(e) : std::string();
}

int ReadInt(pugi::xml_node root, std::string_view path) {
    const Lectura r = LeerConRespaldo(root, path);
    // <n/> reaches TextToInt with an empty text and throws, while <n><![CDATA[]]></n> has a child
    // and reads 0.
    if (!r.existe || (r.texto.empty() && r.tieneHijo)) return 0;
    try {
        return TextToInt(r.texto);
    } catch (const TErrorReactivo&) {
        // The conversion message is replaced by one that names the path and the text that was
        // read.
        throw TErrorReactivo(std::string(path) + ": '" + r.texto + "' is not a valid integer value");
    }
}

double ReadFloat(pugi::xml_node root, std::string_view path, int precision, int decimals) {
    const Lectura r = LeerConRespaldo(root, path);
    if (!r.existe || (r.texto.empty() && r.tieneHijo)) return 0;
    try {
        // The value is rounded as soon as it is read: with precision 16 and 3 decimals,
        // "0.6666666" keeps "666", the next 6 rounds it up, and the result is 0.667.
        return RoundDecimal(TextToFloat(r.texto), precision, decimals);
    } catch (const TErrorReactivo&) {
        throw TErrorReactivo(std::string(path) + ": '" + r.texto + "' is not a valid floating point value");
    }
}

int TextToInt(std::string_view text) {
    try {
        std::string_view t = text;
        while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        const bool negativo = !t.empty() && t.front() == '-';
        if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
        if (t.empty() || t.front() != '$') return numtext::StrToInt(text);
        // "$" introduces hexadecimal, as colours are written.
        t.remove_prefix(1);
        unsigned long long v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 16);
        if (t.empty() || ec != std::errc() || p != t.data() + t.size() || v > 0xFFFFFFFFull)
            throw numtext::ConversionError("'" + std::string(text) + "' is not a valid integer value");
        // The hex digits are taken as 32 raw bits, so "$FFFFFFFF" reads -1 and "$FF0000" reads
        // 16711680. A leading "-" negates the result, so "-$10" gives -16, and any value above
        // 0xFFFFFFFF throws.
        const auto bits = static_cast<int32_t>(static_cast<uint32_t>(v));
        return negativo ? -bits : bits;
    } catch (const numtext::ConversionError& e) {
        throw TErrorReactivo(e.what());
    }
}

double TextToFloat(std::string_view text) {
    try {
        return numtext::StrToFloat(text);
    } catch (const numtext::ConversionError& e) {
        throw TErrorReactivo(e.what());
    }
}

// Works on decimal digits rather than the binary value. %.17e gives 18 significant digits, and the
// value is 0.d0d1…d17 × 10^(exp+1). Example: 1.005 with 2 decimals prints 1.00499999999999989e+00,
// so keep is 3, kept is "100", the next digit is 4, and the result is 1.0. For 0.0625 with 3
// decimals, keep is 2, kept is "62", and the next digit 5 makes it "63", giving 0.063.
double RoundDecimal(double value, int precision, int decimals) {
    // Zero, infinities and NaN come back unchanged, and -0 keeps its sign.
    if (!std::isfinite(value) || value == 0) return value;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));  // d.ddddddddddddddddde±XX
    std::string digits;
    digits.push_back(buf[0]);
    digits.append(buf + 2, 17);
    const int exp = std::atoi(std::strchr(buf, 'e') + 1);
    // Number = 0.d1d2...d18 x 10^(exp+1); `keep` leading digits survive.
    int keep = std::min(exp + 1 + decimals, precision);
    // When 18 or more digits are to be kept, no digit is cut.
    if (keep >= 18) return value;
    int scale = exp + 1;
    std::string kept;
    // The first digit lies beyond the last kept place, so 0.0004 with 2 decimals gives keep -1 and
    // returns 0.
    if (keep < 0) return 0.0;
    // The first digit sits right after the last kept place and decides alone: 0.006 with 2
    // decimals becomes "1" at scale -1, which is 0.01, while 0.004 gives 0.
    if (keep == 0) {
        if (digits[0] < '5') return 0.0;
        kept = "1";
        scale += 1;
    } else {
        kept = digits.substr(0, keep);
        if (digits[keep] >= '5') {
            // The carry runs through trailing nines, and when every kept digit is a nine the count
            // and exponent both grow. Example: 0.999 with 2 decimals turns "99" into "00", then
            // into "100" at scale 1, which is 1.0.
            int i = keep - 1;
            while (i >= 0 && kept[i] == '9') kept[i--] = '0';
            if (i < 0) {
                kept.insert(kept.begin(), '1');
                scale += 1;
            } else {
                ++kept[i];
            }
        }
    }
    // The result is rebuilt as decimal text and parsed, so it is the double nearest the rounded
    // decimal, with no error from scaling by powers of ten.
    const std::string text = "0." + kept + "e" + std::to_string(scale);
    double r = 0;
    std::from_chars(text.data(), text.data() + text.size(), r);
    return value < 0 ? -r : r;
}

// Three decimal places, within 16 significant digits.
double RoundScore(double value) { return RoundDecimal(value, 16, 3); }

std::string FormatFixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value)) return FormatNumber(value);
    // The rounded value is the double nearest to a number with `decimals`
    // places, so printing it with that many places gives exactly those digits.
    double r = RoundDecimal(value, 16, decimals);
    // Room for the 309 integer digits of the largest double plus a sign, a point and at most 30
    // decimals.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", std::min(decimals, 30), r);
    std::string text = buf;
    // A result made only of zeros loses its minus sign, so -0.0 with 2 places would otherwise
    // print "-0.00".
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string FormatNumber(double value) { return numtext::FloatToStr(value); }

pugi::xml_node AppendText(pugi::xml_node parent, const char* name, std::string_view value) {
    pugi::xml_node e = parent.append_child(name);
    // An empty value adds no text node, so the element has no child at all.
    if (value.empty()) return e;
    // Text is kept as written in the file and read through DecodeEntities, so
    // a "&" that would start a reference there is written as "&amp;" (a name
    // taken from CDATA may hold "&lt;" meant as those four characters).
    std::string crudo;
    crudo.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // An "&" is escaped only when the text up to the next ";" is something DecodeEntities
        // would change. "a &lt; b" is stored as "a &amp;lt; b" and reads back as "a &lt; b", while
        // "&nbsp;" and "R&D" are stored unchanged.
        if (value[i] == '&') {
            const std::size_t fin = value.find(';', i + 1);
            if (fin != std::string_view::npos) {
                const std::string_view ref = value.substr(i, fin - i + 1);
                if (DecodeEntities(ref) != ref) {
                    crudo += "&amp;";
                    continue;
                }
            }
        }
        crudo += value[i];
    }
    e.append_child(pugi::node_pcdata).set_value(crudo.c_str());
    return e;
}

pugi::xml_node AppendCData(pugi::xml_node parent, const char* name, std::string_view value) {
    pugi::xml_node e = parent.append_child(name);
    // The copy gives set_value a terminated string. The text is stored with no escaping, and
    // readers take CDATA exactly as written.
    e.append_child(pugi::node_cdata).set_value(std::string(value).c_str());
    return e;
}

void RemoveChildren(pugi::xml_node element) {
    while (pugi::xml_node c = element.first_child()) element.remove_child(c);
}

}  // namespace uxml
