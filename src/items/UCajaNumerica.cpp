/*
 * Implements the rules of the numeric answer box. Admite filters text while the examinee types,
 * Numero reads a text's number through EsNumero and LeeNumero, and Muestra formats a number with
 * fixed places and comma thousands separators. When the box is left, AlSalir either formats the
 * text or keeps it as typed. ParaEditar strips the separators again, so Muestra's output can be
 * edited and read back.
 */
#include "UCajaNumerica.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "UXML_Utils.h"

namespace reactivos {

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool TCajaNumerica::Admite(std::string_view texto) const {
    // The capacity counts characters, so a sign and the point count toward it too.
    if (capacidad > 0 && static_cast<int>(texto.size()) > capacidad) return false;
    bool punto = false;
    int decimalesTecleados = 0;
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '-' || c == '+') {
            if (i != 0) return false;
        } else if (c == '.') {
            if (punto) return false;
            // In decimal mode with 2 decimales, "12.34" is admitted but "12.345" is not; floating
            // mode admits any number of decimals.
            if (modo == TModoNumerico::Decimal && decimales <= 0) return false;
            punto = true;
        } else if (Digito(c)) {
            if (punto) ++decimalesTecleados;
        } else {
            return false;
        }
    }
    return !(modo == TModoNumerico::Decimal && decimalesTecleados > decimales);
}

double TCajaNumerica::Numero(std::string_view texto) {
    std::string limpio;
    for (char c : texto)
        if (c != ',') limpio += c;
    size_t i = 0;
    while (i < limpio.size() && limpio[i] == ' ') ++i;
    size_t f = limpio.size();
    while (f > i && limpio[f - 1] == ' ') --f;
    const std::string_view v(limpio.data() + i, f - i);
    // Text that fails the syntax and a value that overflows to infinity both read as 0; "1,234.5"
    // reads as 1234.5.
    if (!EsNumero(v)) return 0;
    const double d = LeeNumero(v);
    return std::isfinite(d) ? d : 0;
}

std::string TCajaNumerica::Muestra(double valor) const {
    if (!std::isfinite(valor)) valor = 0;
    const int lugares = decimales < 0 ? 0 : decimales;
    std::string fijo = uxml::FormatFixed(valor, lugares);
    // The test is made on the rounded text, so 0.004 at two places, shown as "0.00", is blanked.
    if (blancoEnCero && TCajaNumerica::Numero(fijo) == 0) return {};
    // Thousands separators in the whole part.
    size_t inicio = (!fijo.empty() && fijo[0] == '-') ? 1 : 0;
    size_t finEntero = fijo.find('.');
    if (finEntero == std::string::npos) finEntero = fijo.size();
    std::string entero = fijo.substr(inicio, finEntero - inicio);
    std::string agrupado;
    for (size_t k = 0; k < entero.size(); ++k) {
        // A comma goes before each digit whose count of digits to its right is a multiple of
        // three: "1234567" becomes "1,234,567".
        if (k > 0 && (entero.size() - k) % 3 == 0) agrupado += ',';
        agrupado += entero[k];
    }
    return fijo.substr(0, inicio) + agrupado + fijo.substr(finEntero);
}

std::string TCajaNumerica::AlSalir(std::string_view tecleado) const {
    if (formatea) return Muestra(Numero(tecleado));
    // Text that is no number also reads as 0, so it is blanked here as well.
    if (blancoEnCero && Numero(tecleado) == 0) return {};
    return std::string(tecleado);
}

std::string TCajaNumerica::ParaEditar(std::string_view mostrado) {
    std::string s;
    for (char c : mostrado)
        if (c != ',') s += c;
    return s;
}

bool EsNumero(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digitos = 0;
    while (i < t.size() && Digito(t[i])) ++i, ++digitos;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && Digito(t[i])) ++i, ++digitos;
    }
    // At least one digit must appear before or after the point: ".5" and "5." pass, "." does not;
    // trailing blanks also fail.
    if (digitos == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exp = 0;
        while (i < t.size() && Digito(t[i])) ++i, ++exp;
        if (exp == 0) return false;
    }
    return i == t.size();
}

double LeeNumero(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    // from_chars accepts a leading '-' but not '+', so a '+' is skipped here.
    if (i < t.size() && t[i] == '+') ++i;
    double d = 0;
    const auto r = std::from_chars(t.data() + i, t.data() + t.size(), d);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the 64-bit float: the sign decides which way it overflows.
        const bool negativo = i < t.size() && t[i] == '-';
        const size_t e = t.find_first_of("eE");
        // A '-' after the exponent letter means the value underflows: "1e-400" gives 0, while
        // "-1e400" gives minus infinity.
        const bool diminuto = e != std::string_view::npos && t.find('-', e) != std::string_view::npos;
        if (diminuto) return negativo ? -0.0 : 0.0;
        return negativo ? -HUGE_VAL : HUGE_VAL;
    }
    return d;
}

}  // namespace reactivos
