#include "UEvaluador.h"

#include <muParserBase.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "NumeroTexto.h"
#include "StringData.h"
#include "Win1252.h"

namespace reactivos {

namespace {

using mu::value_type;

constexpr double kPi = 3.141592653589793238462643;
constexpr double kE = 2.718281828459045235360287;

bool EsLetra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool EsDigito(char c) { return c >= '0' && c <= '9'; }
bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The only bytes a formula may hold; everything else is refused before the
// parser sees it (quotes, "?:", control and non-ASCII bytes among them).
bool Admitido(char c) {
    return EsLetra(c) || EsDigito(c) || EsBlanco(c) || std::string_view("+-*/^(),.=").find(c) != std::string_view::npos;
}

// ---------------------------------------------------------------------------
// Number literals: digits with at most one "." (at least one digit), then an
// exponent only when "E" is followed by digits (with an optional sign).

std::size_t LongitudNumero(std::string_view s) {
    std::size_t i = 0, digitos = 0;
    while (i < s.size() && EsDigito(s[i])) ++i, ++digitos;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && EsDigito(s[i])) ++i, ++digitos;
    }
    if (digitos == 0) return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && EsDigito(s[j])) {
            while (j < s.size() && EsDigito(s[j])) ++j;
            i = j;
        }
    }
    return i;
}

// A detail of a computing failure travels through the parser as the token
// of a ParserError, the parser's own exception type, so that the parser's
// state is reset on the way out as for its own errors.
[[noreturn]] void NoFinito(const std::string& detalle) { throw mu::ParserError(mu::ecDOMAIN_ERROR, detalle); }
[[noreturn]] void DivisionEntreCero() { throw mu::ParserError(mu::ecDIV_BY_ZERO, std::string()); }

std::string Numero(double v) { return numtext::FloatToStr(v); }

// The value of a literal found by LongitudNumero, read whatever the locale.
double ValorNumero(std::string_view literal) {
    std::string limpio(literal);
    if (limpio.front() == '.') limpio.insert(limpio.begin(), '0');
    const std::size_t punto = limpio.find('.');
    if (punto != std::string::npos && (punto + 1 == limpio.size() || !EsDigito(limpio[punto + 1])))
        limpio.erase(punto, 1);  // "5." and "5.E3"
    double v = 0;
    const auto [fin, ec] = std::from_chars(limpio.data(), limpio.data() + limpio.size(), v);
    if (ec == std::errc() && fin == limpio.data() + limpio.size()) return v;
    // Out of range: too small reads as 0, too large is an error. The order
    // of magnitude decides: the first significant digit's place plus the
    // exponent.
    const std::size_t e = limpio.find_first_of("Ee");
    const std::string mantisa = limpio.substr(0, e);
    long long exponente = 0;
    if (e != std::string::npos) {
        std::size_t j = e + 1;
        const bool negativo = limpio[j] == '-';
        if (limpio[j] == '+' || limpio[j] == '-') ++j;
        for (; j < limpio.size(); ++j) exponente = std::min(exponente * 10 + (limpio[j] - '0'), 1000000LL);
        if (negativo) exponente = -exponente;
    }
    const std::size_t pm = std::min(mantisa.find('.'), mantisa.size());
    const std::size_t primero = mantisa.find_first_of("123456789");
    if (primero == std::string::npos) return 0;
    const long long lugar = primero < pm ? static_cast<long long>(pm - primero) - 1
                                         : -static_cast<long long>(primero - pm);
    if (lugar + exponente < 0) return 0;
    NoFinito("el número " + std::string(literal.substr(0, 30)) + (literal.size() > 30 ? "..." : "") +
             " es demasiado grande");
}

// The parser's value recognition callback.
int LeeValor(const mu::char_type* expr, int* pos, value_type* valor) {
    const std::string_view s(expr);
    const std::size_t n = LongitudNumero(s);
    if (n == 0) return 0;
    *valor = ValorNumero(s.substr(0, n));
    *pos += static_cast<int>(n);
    return 1;
}

// ---------------------------------------------------------------------------
// Operators and functions. Each checks its own result, so a non-finite
// value is reported where it arises with the step that made it.

std::string Parentesis(double v) { return v < 0 ? "(" + Numero(v) + ")" : Numero(v); }

// `paso` writes the step for the message; it runs only on failure, so the
// cost of a sound step is one test.
template <class Paso>
value_type Verifica(value_type r, bool polo, Paso paso) {
    if (std::isfinite(r)) return r;
    if (std::isnan(r) || polo) NoFinito(paso() + " no está definido");
    NoFinito("el resultado de " + paso() + " es demasiado grande");
}

value_type Suma(value_type a, value_type b) {
    return Verifica(a + b, false, [&] { return Numero(a) + " + " + Parentesis(b); });
}
value_type Resta(value_type a, value_type b) {
    return Verifica(a - b, false, [&] { return Numero(a) + " - " + Parentesis(b); });
}
value_type Producto(value_type a, value_type b) {
    return Verifica(a * b, false, [&] { return Parentesis(a) + " * " + Parentesis(b); });
}
value_type Cociente(value_type a, value_type b) {
    if (b == 0) DivisionEntreCero();
    return Verifica(a / b, false, [&] { return Parentesis(a) + " / " + Parentesis(b); });
}
value_type Potencia(value_type a, value_type b) {
    // 0 to a negative power is a pole, not an overflow.
    return Verifica(std::pow(a, b), a == 0, [&] { return Parentesis(a) + "^" + Parentesis(b); });
}
value_type Menos(value_type a) { return -a; }
value_type Mas(value_type a) { return a; }

struct TFuncion1 {
    const char* nombre;
    double (*f)(double);
    bool polo;  // its infinities are poles (LN(0)), not overflows (EXP(1000))
};

const TFuncion1 kFunciones1[] = {
    {"SIN", [](double x) { return std::sin(x); }, false},
    {"COS", [](double x) { return std::cos(x); }, false},
    {"TAN", [](double x) { return std::tan(x); }, false},
    {"ASIN", [](double x) { return std::asin(x); }, false},
    {"ACOS", [](double x) { return std::acos(x); }, false},
    {"ATAN", [](double x) { return std::atan(x); }, false},
    {"SINH", [](double x) { return std::sinh(x); }, false},
    {"COSH", [](double x) { return std::cosh(x); }, false},
    {"TANH", [](double x) { return std::tanh(x); }, false},
    {"ASINH", [](double x) { return std::asinh(x); }, false},
    {"ACOSH", [](double x) { return std::acosh(x); }, false},
    {"ATANH", [](double x) { return std::atanh(x); }, true},
    {"SQRT", [](double x) { return std::sqrt(x); }, false},
    {"EXP", [](double x) { return std::exp(x); }, false},
    {"LN", [](double x) { return std::log(x); }, true},
    {"LOG", [](double x) { return std::log10(x); }, true},
    {"LOG10", [](double x) { return std::log10(x); }, true},
    {"LOG2", [](double x) { return std::log2(x); }, true},
    {"ABS", [](double x) { return std::fabs(x); }, false},
    {"SIGN", [](double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; }, false},
    {"RINT", [](double x) { return std::nearbyint(x); }, false},
};

value_type Llama1(void* datos, value_type x) {
    const auto* f = static_cast<const TFuncion1*>(datos);
    return Verifica(f->f(x), f->polo, [&] { return std::string(f->nombre) + "(" + Numero(x) + ")"; });
}

value_type Atan2(value_type y, value_type x) { return std::atan2(y, x); }
value_type Pow(value_type a, value_type b) {
    return Verifica(std::pow(a, b), a == 0, [&] { return "POW(" + Numero(a) + ", " + Numero(b) + ")"; });
}

// The parser refuses these functions without arguments; the check keeps an
// empty call from reading outside its arguments all the same.
void AlMenosUno(int n) {
    if (n < 1) throw mu::ParserError(mu::ecTOO_FEW_PARAMS, std::string());
}
value_type Minimo(const value_type* v, int n) {
    AlMenosUno(n);
    return *std::min_element(v, v + n);
}
value_type Maximo(const value_type* v, int n) {
    AlMenosUno(n);
    return *std::max_element(v, v + n);
}
value_type Total(const value_type* v, int n) {
    double s = 0;
    for (int i = 0; i < n; ++i) s += v[i];
    return Verifica(s, false, [] { return std::string("SUM"); });
}
value_type Promedio(const value_type* v, int n) {
    AlMenosUno(n);
    // Summing the shares keeps the mean of large values from overflowing.
    double s = 0;
    for (int i = 0; i < n; ++i) s += v[i] / n;
    return Verifica(s, false, [] { return std::string("AVG"); });
}

class TParser final : public mu::ParserBase {
public:
    TParser() {
        AddValIdent(LeeValor);
        Init();
    }

    // Reads the formula into the parser's code without computing it; throws
    // mu::ParserError as computing would for a formula it cannot read.
    void SoloLee() const { GetUsedVar(); }

private:
    void InitCharSets() override {
        DefineNameChars("0123456789_ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        DefineOprtChars("+-*/^");
        DefineInfixOprtChars("+-");
    }

    // No function or operator is folded ahead of time: every computing
    // failure then comes from Calcula, never from Compila.
    void InitFun() override {
        for (const TFuncion1& f : kFunciones1)
            DefineFunUserData(f.nombre, Llama1, const_cast<TFuncion1*>(&f), false);
        DefineFun("ATAN2", Atan2, false);
        DefineFun("POW", Pow, false);
        DefineFun("MIN", Minimo, false);
        DefineFun("MAX", Maximo, false);
        DefineFun("SUM", Total, false);
        DefineFun("AVG", Promedio, false);
    }

    void InitConst() override {
        DefineConst("PI", kPi);
        DefineConst("_PI", kPi);
        DefineConst("_E", kE);
    }

    void InitOprt() override {
        // The parser's own operators cannot be checked; ours replace them
        // (and leave out its comparisons, logic and assignment).
        EnableBuiltInOprt(false);
        DefineInfixOprt("-", Menos, mu::prINFIX, false);
        DefineInfixOprt("+", Mas, mu::prINFIX, false);
        DefineOprt("+", Suma, mu::prADD_SUB, mu::oaLEFT, false);
        DefineOprt("-", Resta, mu::prADD_SUB, mu::oaLEFT, false);
        DefineOprt("*", Producto, mu::prMUL_DIV, mu::oaLEFT, false);
        DefineOprt("/", Cociente, mu::prMUL_DIV, mu::oaLEFT, false);
        DefineOprt("^", Potencia, mu::prPOW, mu::oaRIGHT, false);
    }
};

bool EsNombre(std::string_view s) {
    if (s.empty() || !EsLetra(s.front())) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return EsLetra(c) || EsDigito(c); });
}

std::string_view Recorta(std::string_view s) {
    while (!s.empty() && EsBlanco(s.front())) s.remove_prefix(1);
    while (!s.empty() && EsBlanco(s.back())) s.remove_suffix(1);
    return s;
}

std::string Mayusculas(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A name or sign quoted in a message: the formula's own ASCII, cut short.
std::string Cita(std::string_view s) {
    if (s.size() > 30) return "\"" + std::string(s.substr(0, 30)) + "...\"";
    return "\"" + std::string(s) + "\"";
}

std::string EnPosicion(long long pos, std::size_t largo) {
    if (pos < 0 || static_cast<std::size_t>(pos) >= largo) return "";
    return " (posición " + std::to_string(pos + 1) + ")";
}

}  // namespace

// ---------------------------------------------------------------------------

struct TEvaluador::Datos {
    TParser parser;
    // The parser keeps pointers to the values: map nodes never move.
    std::map<std::string, double> variables;
    std::string formula;  // as given, for the messages
    bool compilada = false;

    [[noreturn]] void Falla(TTipoErrorFormula tipo, const std::string& detalle) const {
        if (Recorta(formula).empty() && tipo == TTipoErrorFormula::Sintaxis)
            throw TErrorEvaluador(tipo, "La fórmula está vacía.");
        std::string cita = formula.substr(0, 60);
        if (formula.size() > 60) cita += "...";
        // A control byte (a NUL above all) would cut or garble the message.
        for (char& c : cita)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        const bool calculo = tipo == TTipoErrorFormula::DivisionEntreCero || tipo == TTipoErrorFormula::NoFinito;
        throw TErrorEvaluador(tipo, "La fórmula \"" + win1252::ToUtf8(cita) + "\"" +
                                        (calculo ? " no se puede calcular: " : " no es válida: ") + detalle + ".");
    }

    [[noreturn]] void Falla(const mu::ParserError& e) const {
        using T = TTipoErrorFormula;
        const std::string& tok = e.GetToken();
        const std::string en = EnPosicion(e.GetPos(), formula.size());
        switch (e.GetCode()) {
            case mu::ecDIV_BY_ZERO: Falla(T::DivisionEntreCero, "división entre cero");
            case mu::ecDOMAIN_ERROR: Falla(T::NoFinito, tok);
            case mu::ecUNASSIGNABLE_TOKEN:
                // After a compiled formula has lost a variable it names.
                if (EsNombre(tok)) Falla(T::VariableDesconocida, "la variable " + Cita(tok) + " no tiene valor" + en);
                // The parser names a run of signs by the rest of the text.
                Falla(T::Sintaxis, "el signo " + Cita(Recorta(tok).substr(0, 1)) + " está fuera de lugar" + en);
            case mu::ecUNEXPECTED_OPERATOR: Falla(T::Sintaxis, "el signo " + Cita(tok) + " está fuera de lugar" + en);
            case mu::ecUNEXPECTED_EOF:
            case mu::ecEMPTY_EXPRESSION: Falla(T::Sintaxis, "está incompleta");
            case mu::ecUNEXPECTED_ARG_SEP:
                Falla(T::Sintaxis, "la coma está fuera de lugar" + en + "; el separador decimal es el punto");
            case mu::ecUNEXPECTED_ARG:
            case mu::ecUNEXPECTED_VAL:
            case mu::ecUNEXPECTED_VAR:
            case mu::ecUNEXPECTED_FUN: Falla(T::Sintaxis, "falta un signo de operación antes de " + Cita(tok) + en);
            case mu::ecUNEXPECTED_PARENS: Falla(T::Sintaxis, "un paréntesis está fuera de lugar" + en);
            case mu::ecMISSING_PARENS: Falla(T::Sintaxis, "falta cerrar un paréntesis");
            case mu::ecTOO_MANY_PARAMS: Falla(T::Sintaxis, "sobran argumentos de la función " + Cita(tok) + en);
            case mu::ecTOO_FEW_PARAMS: Falla(T::Sintaxis, "faltan argumentos de la función " + Cita(tok) + en);
            case mu::ecEXPRESSION_TOO_LONG: Falla(T::Excesiva, "es demasiado larga");
            case mu::ecIDENTIFIER_TOO_LONG: Falla(T::Excesiva, "tiene un nombre demasiado largo" + en);
            default: Falla(T::Sintaxis, "no se puede leer" + en);
        }
    }

    // The text handed to the parser: the formula in upper case, with the
    // name and "=" of an equation blanked out so that positions still match.
    std::string Prepara() const {
        using T = TTipoErrorFormula;
        if (formula.size() > kLargoMaximo)
            Falla(T::Excesiva, "tiene más de " + std::to_string(kLargoMaximo) + " caracteres");
        int nivel = 0;
        std::size_t igual = std::string::npos;
        for (std::size_t i = 0; i < formula.size(); ++i) {
            const char c = formula[i];
            if (!Admitido(c)) {
                const bool visible = c > ' ' && c < 0x7F;
                Falla(T::Sintaxis, (visible ? "el carácter " + Cita(std::string(1, c)) + " no se admite"
                                            : std::string("tiene un carácter que no se admite")) +
                                       EnPosicion(static_cast<long long>(i), formula.size()));
            }
            if (c == '(' && ++nivel > kAnidamientoMaximo)
                Falla(T::Excesiva, "tiene más de " + std::to_string(kAnidamientoMaximo) + " paréntesis anidados");
            if (c == ')') --nivel;
            if (c == '=') {
                if (igual != std::string::npos)
                    Falla(T::Sintaxis, "tiene más de un \"=\"" + EnPosicion(static_cast<long long>(i), formula.size()));
                igual = i;
            }
        }
        if (Recorta(formula).empty()) Falla(T::Sintaxis, "");
        std::string texto = Mayusculas(formula);
        if (igual != std::string::npos) {
            const std::string_view t(texto);
            if (EsNombre(Recorta(t.substr(0, igual))))
                std::fill(texto.begin(), texto.begin() + static_cast<std::ptrdiff_t>(igual) + 1, ' ');
            else if (EsNombre(Recorta(t.substr(igual + 1))))
                std::fill(texto.begin() + static_cast<std::ptrdiff_t>(igual), texto.end(), ' ');
            else
                Falla(T::Sintaxis, "el \"=\" debe tener una variable sola a un lado" +
                                       EnPosicion(static_cast<long long>(igual), formula.size()));
        }
        return texto;
    }

    // Every name must be known before the parser reads the text, so that an
    // unknown one is reported by its name and place instead of as a
    // misplaced token.
    void RevisaNombres(const std::string& texto) const {
        using T = TTipoErrorFormula;
        const auto& funciones = parser.GetFunDef();
        const auto& constantes = parser.GetConst();
        std::size_t i = 0;
        while (i < texto.size()) {
            const char c = texto[i];
            if (EsDigito(c) || c == '.') {
                i += std::max<std::size_t>(1, LongitudNumero(std::string_view(texto).substr(i)));
                continue;
            }
            if (!EsLetra(c)) {
                ++i;
                continue;
            }
            const std::size_t inicio = i;
            while (i < texto.size() && (EsLetra(texto[i]) || EsDigito(texto[i]))) ++i;
            const std::string nombre = texto.substr(inicio, i - inicio);
            std::size_t j = i;
            while (j < texto.size() && EsBlanco(texto[j])) ++j;
            const std::string en = EnPosicion(static_cast<long long>(inicio), formula.size());
            if (j < texto.size() && texto[j] == '(') {
                if (!funciones.count(nombre)) Falla(T::FuncionDesconocida, "no existe la función " + Cita(nombre) + en);
            } else if (funciones.count(nombre) && !variables.count(nombre)) {
                Falla(T::Sintaxis, "falta el paréntesis de la función " + Cita(nombre) + en);
            } else if (!variables.count(nombre) && !constantes.count(nombre)) {
                Falla(T::VariableDesconocida, "la variable " + Cita(nombre) + " no tiene valor" + en);
            }
        }
    }
};

TEvaluador::TEvaluador() : d_(std::make_unique<Datos>()) {}
TEvaluador::~TEvaluador() = default;
// The parser and the values it points at move together, untouched.
TEvaluador::TEvaluador(TEvaluador&&) noexcept = default;
TEvaluador& TEvaluador::operator=(TEvaluador&&) noexcept = default;

void TEvaluador::AsignaValores(std::string_view valores) {
    BorraVariables();
    const std::vector<std::string> campos = DivideRegistro(valores, ",");
    for (std::size_t i = 0; i < campos.size() && i < kMaxValores; ++i) {
        double v = 0;
        try {
            v = numtext::StrToFloat(campos[i]);
        } catch (const numtext::ConversionError&) {
            v = 0;
        }
        AsignaVariable(std::string(1, static_cast<char>('A' + i)), v);
    }
}

void TEvaluador::AsignaVariable(std::string_view nombre, double valor) {
    const std::string n = Mayusculas(std::string(nombre));
    if (!EsNombre(n) || n.size() > static_cast<std::size_t>(mu::MaxLenIdentifier))
        throw std::invalid_argument("'" + n + "' is not a variable name");
    if (!std::isfinite(valor)) throw std::invalid_argument("the value of '" + n + "' is not finite");
    if (d_->parser.GetConst().count(n)) throw std::invalid_argument("'" + n + "' is a constant");
    auto [it, nueva] = d_->variables.emplace(n, valor);
    it->second = valor;
    if (!nueva) return;  // the parser already points at it
    try {
        d_->parser.DefineVar(n, &it->second);
    } catch (const mu::ParserError& e) {
        d_->variables.erase(it);
        throw std::invalid_argument("'" + n + "' cannot be a variable: " + e.GetMsg());
    }
}

void TEvaluador::BorraVariables() {
    d_->parser.ClearVar();
    d_->variables.clear();
}

void TEvaluador::Compila(std::string_view formula) {
    d_->compilada = false;
    d_->formula = std::string(formula);
    const std::string texto = d_->Prepara();
    d_->RevisaNombres(texto);
    try {
        d_->parser.SetExpr(texto);
        d_->parser.SoloLee();
    } catch (const mu::ParserError& e) {
        d_->Falla(e);
    }
    if (d_->parser.GetNumResults() > 1)
        d_->Falla(TTipoErrorFormula::Sintaxis,
                  "la coma solo separa los argumentos de una función; el separador decimal es el punto");
    d_->compilada = true;
}

double TEvaluador::Calcula() {
    if (!d_->compilada) throw std::logic_error("no formula compiled");
    double r = 0;
    try {
        r = d_->parser.Eval();
    } catch (const mu::ParserError& e) {
        d_->Falla(e);
    }
    // Every step checks its own result; this only guards the guarantee.
    if (!std::isfinite(r)) d_->Falla(TTipoErrorFormula::NoFinito, "el resultado no es un número finito");
    return r == 0 ? 0.0 : r;  // no "-0"
}

double TEvaluador::Valor(std::string_view formula) {
    Compila(formula);
    return Calcula();
}

std::string TEvaluador::Evalua(std::string_view formula) { return Texto(Valor(formula)); }

std::string TEvaluador::Texto(double valor) { return numtext::FloatToStr(valor); }

std::string EvaluaFormula(std::string_view formula, std::string_view valores) {
    TEvaluador evaluador;
    evaluador.AsignaValores(valores);
    return evaluador.Evalua(formula);
}

}  // namespace reactivos
