/*
 * Implements the calculator's key handling. Pulsa maps a hot-area name to Digito, Punto,
 * CambiaSigno, Borra, Limpia or Operacion, and all of them edit the one Estado held in s_. Typed
 * digits build the display text. An operator key folds that text into the accumulator through
 * OperacionSinProteger, which applies the previously pending operation with Binaria and functions
 * with Funcion. Operacion snapshots s_ first, so an ErrorCalculadora thrown anywhere below
 * restores the state from before the key. Results pass through Comprobado and Formatea, and each
 * computed result is appended to the trace.
 */
#include "Calculadora.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "Win1252.h"

namespace {

const char* const kInvalida = "Invalid floating point operation";
const char* const kDesbordamiento = "Floating point overflow";
const char* const kDivisionCero = "Floating point division by zero";

// value = ±d0.d1d2... × 10^exponent rounded to `precision` digits, trailing
// zeros dropped.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// to_chars in scientific form with precision-1 fractional digits gives exactly `precision`
// significant digits, already rounded. For example, 1234.5 at 12 gives "1.23450000000e+03", which
// is read here as digits "12345" after trimming and exponent 3.
Decimal ToDecimal(long double v, int precision) {
    char buf[80];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
    Decimal d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    if (p < r.ptr) std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, d.exponent);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// General format: fixed notation when the integer part has at most
// `precision` digits and the magnitude is at least 0.00001.
std::string GeneralFormat(long double v, int precision, int exponentDigits) {
    if (v == 0) return "0";
    const Decimal d = ToDecimal(v, precision);
    std::string out = d.negative ? "-" : "";
    // Scientific form is used when the exponent reaches the precision or falls below -5. With 12
    // digits and 4 exponent digits, 1e12 prints "1E0012" and 1e-6 prints "1E-0006". A positive
    // exponent gets no sign.
    if (d.exponent >= precision || d.exponent < -5) {
        out += d.digits.substr(0, 1);
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        std::string e = std::to_string(d.exponent < 0 ? -d.exponent : d.exponent);
        if (static_cast<int>(e.size()) < exponentDigits) e.insert(0, exponentDigits - e.size(), '0');
        return out + "E" + (d.exponent < 0 ? "-" : "") + e;
    }
    // Small magnitudes get leading zeros: 0.00001234 has exponent -5, so it becomes "0." plus four
    // zeros plus "1234".
    if (d.exponent < 0) return out + "0." + std::string(-d.exponent - 1, '0') + d.digits;
    const size_t intDigits = static_cast<size_t>(d.exponent) + 1;
    // Trailing zeros cut by ToDecimal are put back for integers: 1200 is digits "12" with exponent
    // 3, so two zeros are padded. 1234.5 is split after intDigits = 4.
    if (d.digits.size() <= intDigits) return out + d.digits + std::string(intDigits - d.digits.size(), '0');
    return out + d.digits.substr(0, intDigits) + "." + d.digits.substr(intDigits);
}

long double Valor(const std::string& text) {
    long double v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    // The whole text must parse. A trailing character or an empty string throws instead of
    // yielding a partial value.
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e)
        throw ErrorCalculadora("'" + text + "' is not a valid floating point value");
    return v;
}

// A result the calculator can show; anything else is the platform's
// floating-point error.
long double Comprobado(long double v) {
    if (std::isnan(v)) throw ErrorCalculadora(kInvalida);
    if (std::isinf(v)) throw ErrorCalculadora(kDesbordamiento);
    return v;
}

// Sine and cosine of whole quarter turns are exact, so cos 90 is 0 and not
// a remainder of rounding π.
bool QuartoDeVuelta(long double grados, int& cuarto) {
    // fmod keeps the sign of the angle, so -90 gives q = -1 and the double modulo maps it to
    // quarter 3 (sine -1). 450 gives 90 and quarter 1.
    const long double r = std::fmod(grados, 360.0L);
    const long double q = r / 90.0L;
    if (q != std::trunc(q)) return false;
    cuarto = (static_cast<int>(q) % 4 + 4) % 4;
    return true;
}

}  // namespace

std::string Calculadora::Formatea(long double v) { return GeneralFormat(v, 12, 4); }

void Calculadora::Reset() {
    // The trace is moved aside and back, so the fresh Estado does not clear it.
    std::string traza = std::move(s_.traza);
    s_ = Estado{};
    s_.traza = std::move(traza);
}

void Calculadora::AgregaTraza(const std::string& entrada) {
    if (!s_.traza.empty()) s_.traza += ";";
    s_.traza += entrada;
}

void Calculadora::Pulsa(std::string_view nombreArea) {
    const std::string n = win1252::ToUpper(nombreArea);
    const std::string prefijo = "CALCULADORA_";
    if (n.rfind(prefijo, 0) != 0) return;
    const std::string tecla = n.substr(prefijo.size());
    if (tecla.size() == 1 && tecla[0] >= '0' && tecla[0] <= '9') return Digito(tecla[0] - '0');
    struct Op {
        const char* nombre;
        char op;
    };
    static const Op ops[] = {{"SUMA", '+'},     {"RESTA", '-'},    {"MULTIPLICACION", '*'},
                             {"DIVISION", '/'}, {"POTENCIA", '^'}, {"EXP", 'e'},
                             {"IGUAL", '='},    {"RAIZ", 'r'},     {"SEN", 's'},
                             {"COS", 'c'},      {"TAN", 't'},      {"LOG", 'l'}};
    for (const auto& o : ops)
        if (tecla == o.nombre) return Operacion(o.op);
    if (tecla == "PUNTO") return Punto();
    if (tecla == "MASMENOS") return CambiaSigno();
    if (tecla == "C") return Limpia();
    if (tecla == "BORRA") return Borra();
}

// Works on a copy, so a digit refused below leaves s_ as it was.
void Calculadora::Digito(int d) {
    Estado e = s_;
    if (e.entrada != "NUMS") {
        e.display = "0";
        e.punto = false;
    }
    e.display += static_cast<char>('0' + d);
    if (!e.punto) {
        // The typed number is kept in its shortest form ("0" then 5 shows 5).
        // A digit that would push it beyond 15 significant digits, where it
        // could only be shown in scientific notation, is not taken.
        e.display = GeneralFormat(Valor(e.display), 15, 0);
        if (e.display.find('E') != std::string::npos) return;
    }
    // After '-' was taken as a sign (entrada NEG), the display was reset to "0" above, so the sign
    // is put back in front of the new digits.
    if (e.entrada == "NEG") e.display.insert(0, "-");
    e.entrada = "NUMS";
    s_ = std::move(e);
}

void Calculadora::Punto() {
    if (s_.entrada != "NUMS") s_.display = "0";
    if (!s_.punto) s_.display += ".";
    s_.punto = true;
    s_.entrada = "NUMS";
}

void Calculadora::CambiaSigno() {
    const long double v = Valor(s_.display);
    if (v > 0)
        s_.display.insert(0, "-");
    else if (v < 0)
        s_.display.erase(0, 1);
    else
        s_.display = "0";
}

void Calculadora::Borra() {
    // Only while a number or a leading sign is being typed; after an operator or a result nothing
    // happens. Deleting the last digit of "-5" also drops the '-'. An empty display returns to "0"
    // with no entry in progress.
    if (s_.entrada != "NUMS" && s_.entrada != "NEG") return;
    if (!s_.display.empty()) s_.display.pop_back();
    if (!s_.display.empty() && s_.display.back() == '-') s_.display.pop_back();
    if (s_.display.empty()) {
        s_.display = "0";
        s_.entrada = "None";
    }
}

void Calculadora::Limpia() {
    Reset();
    AgregaTraza("OPERADOR_C");
}

void Calculadora::Operacion(char o) {
    // The whole Estado is copied, so any ErrorCalculadora, including one from Valor, restores the
    // display, accumulator, pending operator and trace before it is rethrown to the panel.
    const Estado antes = s_;
    try {
        OperacionSinProteger(o);
    } catch (...) {
        s_ = antes;
        throw;
    }
}

long double Calculadora::Funcion(char f, long double x) {
    const long double rad = x * std::numbers::pi_v<long double> / 180.0L;
    long double r = 0;
    const char* nombre = "";
    int cuarto = 0;
    switch (f) {
        case 'r':
            nombre = "sqrt";
            if (x < 0) throw ErrorCalculadora(kInvalida);
            r = std::sqrt(x);
            break;
        case 's':
            nombre = "sen";
            r = QuartoDeVuelta(x, cuarto) ? (cuarto == 1 ? 1 : cuarto == 3 ? -1 : 0) : std::sin(rad);
            break;
        case 'c':
            nombre = "cos";
            r = QuartoDeVuelta(x, cuarto) ? (cuarto == 0 ? 1 : cuarto == 2 ? -1 : 0) : std::cos(rad);
            break;
        case 't':
            nombre = "tan";
            if (QuartoDeVuelta(x, cuarto)) {
                if (cuarto % 2 == 1) throw ErrorCalculadora(kInvalida);
                r = 0;
            } else {
                r = std::tan(rad);
            }
            break;
        case 'l':
            nombre = "log10";
            if (x < 0) throw ErrorCalculadora(kInvalida);
            if (x == 0) throw ErrorCalculadora(kDivisionCero);
            r = std::log10(x);
            break;
        default:
            return x;
    }
    r = Comprobado(r);
    if (r == 0) r = 0;  // no "-0" in the display
    AgregaTraza(std::string(nombre) + "(" + Formatea(x) + ")=" + Formatea(r));
    return r;
}

// Applies the pending operator to the accumulator and the operand. Pending '+' with 2 and 3 stores
// 5 and traces "2+3=5". 'e' with 2 and 3 gives 2000, traced as "2Exp3=2000".
void Calculadora::Binaria(char o) {
    const long double a = s_.acumulador;
    const long double b = s_.operando;
    long double r = a;
    std::string signo(1, o);
    switch (o) {
        case '+':
            r = a + b;
            break;
        case '-':
            r = a - b;
            break;
        case '*':
            r = a * b;
            break;
        case '/':
            // Division by zero is not thrown: the message goes through onAviso, the accumulator
            // keeps the first number and nothing is traced.
            if (b == 0) {
                if (onAviso) onAviso(kDivisionEntreCero);
                return;
            }
            r = a / b;
            break;
        case '^':
            if (a < 0 && b != std::trunc(b)) throw ErrorCalculadora(kInvalida);
            if (a == 0 && b < 0) throw ErrorCalculadora(kDivisionCero);
            r = std::pow(a, b);
            break;
        case 'e':
            signo = "Exp";
            r = a * std::pow(10.0L, b);
            break;
        case '=':
        case 'r':
            // After '=' or a square root, the next typed number replaces the result, so the
            // accumulator just takes the operand.
            s_.acumulador = b;
            return;
        default:
            return;  // a function letter or no operation: nothing waits
    }
    s_.acumulador = Comprobado(r);
    AgregaTraza(Formatea(a) + signo + Formatea(b) + "=" + Formatea(s_.acumulador));
}

void Calculadora::OperacionSinProteger(char o) {
    const std::string ultima = s_.display;
    const bool esFuncion = o == 'r' || o == 's' || o == 'c' || o == 't' || o == 'l';
    if (s_.entrada == "NUMS") ++s_.numeros;
    if (s_.numeros == 0) {
        if (o == '-' && s_.entrada != "NEG") {
            s_.display.insert(0, "-");
            s_.entrada = "NEG";
        }
    } else if (s_.numeros == 1) {
        s_.acumulador = Valor(s_.display);
        // A '-' right after another operator is a sign for the coming number. For 5 * - 3 =, '*'
        // stays pending, Digito shows "-3", and '=' gives -15.
        if (o == '-' && s_.entrada != "NUMS" && s_.pendiente != '=') s_.entrada = "NEG";
        if (esFuncion) s_.acumulador = Funcion(o, s_.acumulador);
        s_.display = Formatea(s_.acumulador);
    } else {
        // Second number: the pending operation combines the two numbers. For 9 + 7 r, '+' gives 16
        // and the square root then gives 4. The count drops back to 1, so the result becomes the
        // next first operand.
        s_.operando = Valor(ultima);
        Binaria(s_.pendiente);
        if (o == 'r') s_.acumulador = Funcion('r', s_.acumulador);
        s_.display = Formatea(s_.acumulador);
        s_.numeros = 1;
    }
    if (s_.entrada != "NEG") {
        s_.entrada = "None";
        s_.pendiente = o;
        s_.punto = false;
    }
}
