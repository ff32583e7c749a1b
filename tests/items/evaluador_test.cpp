/*
 * Tests formula evaluation. `EvaluaFormula` takes a formula and a comma-separated value list bound
 * to A, B, C and so on, and returns the result as text. Failures throw `TErrorEvaluador` carrying
 * a kind (`Tipo`) and a Spanish message. Two tables drive parameterised tests for results and for
 * errors. The remaining tests use `TEvaluador` directly: `Compila` parses once, `Calcula` computes
 * with the current variable values, and `Evalua` does both.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "NumeroTexto.h"
#include "UEvaluador.h"

using namespace reactivos;
using Tipo = TTipoErrorFormula;

namespace {

// One result case: the formula, its value list, and the exact expected text.
struct Caso {
    const char* formula;
    const char* valores;
    const char* resultado;
};

// Lets the test framework print a case readably when it fails.
std::ostream& operator<<(std::ostream& os, const Caso& c) {
    return os << '"' << c.formula << "\" over \"" << c.valores << '"';
}

// Formulas as the item types hand them over (value lists give A, B, C ...),
// the operators and functions, and how results are written.
const Caso kCasos[] = {
    // Value lists: variables in order, names in any case, unused ones allowed.
    {"A*B", "0.750,2", "1.5"},
    {"A-B", "40,25", "15"},
    {"a*b + C", "2,3,4", "10"},
    {"C", "1,2,3", "3"},
    {"A+B+C", "1,x,3", "4"},       // an unreadable field is 0
    {"A+B", " 2 , 3 ", "5"},       // blanks around a field
    {"A+B", "1,2,", "3"},          // a trailing comma adds no field
    {"A", "#nota,2", "2"},         // "#..." fields are comments, as in every record
    {"3/4", "", "0.75"},           // no variables at all
    {"Z", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26", "26"},
    // Precedence and signs.
    {"2+3*4", "", "14"},
    {"1-2-3", "", "-4"},
    {"8/4/2", "", "1"},
    {"2^3^2", "", "512"},
    {"-2^2", "", "-4"},
    {"2^-1", "", "0.5"},
    {"2*-3", "", "-6"},
    {"2--3", "", "5"},
    {"+3", "", "3"},
    {"(((1+2)))*2", "", "6"},
    // Functions and constants.
    {"sqrt(16)+abs(-2)", "", "6"},
    {"SIN(PI/2)", "", "1"},
    {"cos(0)+tan(0)", "", "1"},
    {"atan2(1,1)*4", "", "3.14159265358979"},
    {"log(1000)", "", "3"},
    {"log10(0.01)", "", "-2"},
    {"ln(_e)", "", "1"},
    {"log2(8)", "", "3"},
    {"exp(0)", "", "1"},
    {"pow(2,10)", "", "1024"},
    {"((A)^2)", "3", "9"},  // POW(X,2) as the equation items rewrite it
    {"min(3,1,2)+max(3,1,2)", "", "4"},
    {"sum(1,2,3)/avg(1,2,3)", "", "3"},
    {"avg(1E308,1E308)", "", "1E308"},
    {"rint(2.5)+rint(3.5)", "", "6"},
    {"sign(-3)", "", "-1"},
    {"_pi", "", "3.14159265358979"},
    // Numbers: "." decimals, exponents, whatever the locale.
    {".5+5.", "", "5.5"},
    {"2.5E+3", "", "2500"},
    {"3e-2", "", "0.03"},
    {"1E-400", "", "0"},
    // Result text: 15 significant digits, shortest form, scientific at the ends.
    {"A/B", "2,3", "0.666666666666667"},
    {"0.1+0.2", "", "0.3"},
    {"1/3*3", "", "1"},
    {"1E20*15", "", "1.5E21"},
    {"1/1000000", "", "1E-6"},
    {"0*-1", "", "0"},
    // Equations: a name alone on one side names the result.
    {"B=2*A+3", "2,7", "7"},
    {"2*A+3=B", "2", "7"},
    {" y = a ", "4", "4"},
};

class Valores : public ::testing::TestWithParam<Caso> {};

// Compares text, not numbers, so the formatting rules in the table are checked too.
TEST_P(Valores, GivesTheResultText) {
    const Caso& c = GetParam();
    EXPECT_EQ(EvaluaFormula(c.formula, c.valores), c.resultado);
}

INSTANTIATE_TEST_SUITE_P(Evaluador, Valores, ::testing::ValuesIn(kCasos));

// `formula` is a `std::string` so cases can hold NUL bytes and generated strings over 1000
// characters.
struct CasoError {
    std::string formula;
    const char* valores;
    Tipo tipo;
    const char* mensaje;  // a part of the message
};

std::ostream& operator<<(std::ostream& os, const CasoError& c) {
    // Prints at most 40 characters, so the 1001-character case does not flood the failure output.
    return os << '"' << c.formula.substr(0, 40) << "\" over \"" << c.valores << '"';
}

// Each case gives the expected kind and a piece of the message, matched as a substring.
const CasoError kErrores[] = {
    // Computing.
    {"1/0", "", Tipo::DivisionEntreCero, "no se puede calcular: división entre cero."},
    {"A/(B-3)", "2,3", Tipo::DivisionEntreCero, "división entre cero"},
    {"1/(1/0)", "", Tipo::DivisionEntreCero, "división entre cero"},  // not 1/inf = 0
    {"SQRT(-4)", "", Tipo::NoFinito, "SQRT(-4) no está definido"},
    {"ln(0)*0", "", Tipo::NoFinito, "LN(0) no está definido"},  // not NaN carried along
    {"asin(2)", "", Tipo::NoFinito, "ASIN(2) no está definido"},
    {"(-8)^(1/3)", "", Tipo::NoFinito, "(-8)^0.333333333333333 no está definido"},
    {"0^-1", "", Tipo::NoFinito, "0^(-1) no está definido"},
    {"exp(1000)", "", Tipo::NoFinito, "el resultado de EXP(1000) es demasiado grande"},
    {"10^400", "", Tipo::NoFinito, "demasiado grande"},
    {"A*10", "1E308", Tipo::NoFinito, "demasiado grande"},
    {"sum(1E308,1E308)", "", Tipo::NoFinito, "demasiado grande"},
    {"1E400-1E400", "", Tipo::NoFinito, "el número 1E400 es demasiado grande"},
    // Names.
    {"Q+1", "", Tipo::VariableDesconocida, "la variable \"Q\" no tiene valor (posición 1)"},
    {"A+D", "1,2,3", Tipo::VariableDesconocida, "\"D\""},
    {"2*x", "", Tipo::VariableDesconocida, "\"X\""},
    {"2E", "", Tipo::VariableDesconocida, "\"E\""},  // not an exponent without digits
    {"1+foo(2)", "", Tipo::FuncionDesconocida, "no existe la función \"FOO\" (posición 3)"},
    {"PI(2)", "", Tipo::FuncionDesconocida, "\"PI\""},
    // Syntax.
    {"", "", Tipo::Sintaxis, "La fórmula está vacía."},
    {"  \t ", "", Tipo::Sintaxis, "La fórmula está vacía."},
    {"2+", "", Tipo::Sintaxis, "\"2+\" no es válida: está incompleta"},
    {"sin(", "", Tipo::Sintaxis, "incompleta"},
    {"(2", "", Tipo::Sintaxis, "falta cerrar un paréntesis"},
    {"2)", "", Tipo::Sintaxis, "paréntesis está fuera de lugar (posición 2)"},
    {"2(3)", "", Tipo::Sintaxis, "paréntesis"},
    {"2**3", "", Tipo::Sintaxis, "el signo \"*\" está fuera de lugar (posición 3)"},
    {"--3", "", Tipo::Sintaxis, "fuera de lugar"},
    {"1,5", "", Tipo::Sintaxis, "el separador decimal es el punto"},
    {"A B", "1,2", Tipo::Sintaxis, "falta un signo de operación antes de \"B\""},
    {"2A", "1", Tipo::Sintaxis, "falta un signo de operación antes de \"A\""},
    {"1.5.2", "", Tipo::Sintaxis, "falta un signo de operación"},
    {"sin 2", "", Tipo::Sintaxis, "falta el paréntesis de la función \"SIN\""},
    {"atan2(1)", "", Tipo::Sintaxis, "faltan argumentos de la función \"ATAN2\""},
    {"atan2(1,2,3)", "", Tipo::Sintaxis, "sobran argumentos"},
    {"min()", "", Tipo::Sintaxis, "faltan argumentos"},
    {"A+B=5", "1,2", Tipo::Sintaxis, "el \"=\" debe tener una variable sola a un lado"},
    {"Y=X=3", "", Tipo::Sintaxis, "tiene más de un \"=\""},
    {"A==B", "1,2", Tipo::Sintaxis, "tiene más de un \"=\""},
    // Only the admitted characters reach the parser: no strings, no "?:",
    // no comparisons or logic, no control or non-ASCII bytes.
    {"1;2", "", Tipo::Sintaxis, "el carácter \";\" no se admite (posición 2)"},
    {"1?2:3", "", Tipo::Sintaxis, "\"?\" no se admite"},
    {"\"s\"", "", Tipo::Sintaxis, "no se admite"},
    {"A<B", "1,2", Tipo::Sintaxis, "\"<\" no se admite"},
    {"A&&B", "1,2", Tipo::Sintaxis, "\"&\" no se admite"},
    {"5%2", "", Tipo::Sintaxis, "\"%\" no se admite"},
    {"2\x01+1", "", Tipo::Sintaxis, "tiene un carácter que no se admite (posición 2)"},
    {std::string("2\0+1", 4), "", Tipo::Sintaxis, "(posición 2)"},
    {"\xF1+1", "", Tipo::Sintaxis, "tiene un carácter que no se admite (posición 1)"},
    // Bounds.
    {std::string(1001, '1'), "", Tipo::Excesiva, "tiene más de 1000 caracteres"},
    {std::string(101, '(') + "1" + std::string(101, ')'), "", Tipo::Excesiva, "más de 100 paréntesis anidados"},
};

class Errores : public ::testing::TestWithParam<CasoError> {};

// Any returned result is a failure. Otherwise both the kind and the message piece must match.
TEST_P(Errores, RaisesItsKindWithAMessage) {
    const CasoError& c = GetParam();
    try {
        const std::string r = EvaluaFormula(c.formula, c.valores);
        FAIL() << "gave " << r;
    } catch (const TErrorEvaluador& e) {
        EXPECT_EQ(e.Tipo(), c.tipo) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.mensaje), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Evaluador, Errores, ::testing::ValuesIn(kErrores));

// Elapsed seconds on the steady clock, which wall-clock changes cannot move.
double Tiempo(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

TEST(Evaluador, MessageQuotesTheFormulaInUtf8AndNamesWhatIsWrong) {
    try {
        // The byte 0xF1 is quoted back in UTF-8 ("año"), and its position counts from 1.
        EvaluaFormula("a\xF1o+1", "");  // "año" in Windows-1252
        FAIL();
    } catch (const TErrorEvaluador& e) {
        EXPECT_STREQ(e.what(),
                     "La fórmula \"año+1\" no es válida: tiene un carácter que no se admite (posición 2).");
    }
    try {
        EvaluaFormula("A/(B-C)", "1,2,2");
        FAIL();
    } catch (const TErrorEvaluador& e) {
        EXPECT_STREQ(e.what(), "La fórmula \"A/(B-C)\" no se puede calcular: división entre cero.");
    }
    // A long formula is quoted in part.
    try {
        // 70 ones plus "+" is quoted as its first 60 characters followed by "...".
        EvaluaFormula(std::string(70, '1') + "+", "");
        FAIL();
    } catch (const TErrorEvaluador& e) {
        EXPECT_NE(std::string(e.what()).find("\"" + std::string(60, '1') + "...\""), std::string::npos) << e.what();
    }
}

TEST(Evaluador, CompiledFormulaComputesAtEveryPointOfAGraph) {
    TEvaluador ev;
    ev.AsignaVariable("x", 0);
    ev.Compila("x^2 - 1");
    for (int x = -3; x <= 3; ++x) {
        ev.AsignaVariable("X", x);
        EXPECT_EQ(ev.Calcula(), x * x - 1) << x;
    }
}

TEST(Evaluador, ComputingErrorAtOnePointLeavesTheOthers) {
    TEvaluador ev;
    ev.AsignaVariable("X", 0);
    // Compiling does not compute, so division by zero only surfaces in `Calcula`. The compiled
    // formula stays usable afterwards.
    ev.Compila("1/X");  // reading does not compute
    try {
        ev.Calcula();
        FAIL();
    } catch (const TErrorEvaluador& e) {
        EXPECT_EQ(e.Tipo(), Tipo::DivisionEntreCero);
    }
    ev.AsignaVariable("X", 4);
    EXPECT_EQ(ev.Calcula(), 0.25);
}

TEST(Evaluador, CompiledFormulaThatLosesAVariableFailsByName) {
    TEvaluador ev;
    ev.AsignaValores("1,2");
    ev.Compila("A+B");
    EXPECT_EQ(ev.Calcula(), 3);
    // `AsignaValores` replaces every binding, so "5" leaves B unbound. The compiled formula then
    // fails naming B until B is bound again.
    ev.AsignaValores("5");  // unbinds B
    try {
        ev.Calcula();
        FAIL();
    } catch (const TErrorEvaluador& e) {
        EXPECT_EQ(e.Tipo(), Tipo::VariableDesconocida);
        EXPECT_NE(std::string(e.what()).find("\"B\""), std::string::npos) << e.what();
    }
    ev.AsignaValores("5,6");
    EXPECT_EQ(ev.Calcula(), 11);
}

TEST(Evaluador, FailedCompileLeavesNothingToCompute) {
    TEvaluador ev;
    ev.Compila("2");
    // A failed compile also discards the earlier compiled "2". `Calcula` then throws
    // `std::logic_error`, just as on an evaluator that never compiled.
    EXPECT_THROW(ev.Compila("2+"), TErrorEvaluador);
    EXPECT_THROW(ev.Calcula(), std::logic_error);
    TEvaluador nuevo;
    EXPECT_THROW(nuevo.Calcula(), std::logic_error);
}

TEST(Evaluador, RefusesNamesThatCannotBeVariablesAndValuesThatAreNotFinite) {
    TEvaluador ev;
    // Refused: empty names, names starting with a digit or holding a '-', a blank or a non-ASCII
    // byte, and the constant names PI and _e.
    for (const char* nombre : {"", "2X", "A-B", "A B", "\xF1", "PI", "_e"})
        EXPECT_THROW(ev.AsignaVariable(nombre, 1), std::invalid_argument) << nombre;
    EXPECT_THROW(ev.AsignaVariable("X", std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(ev.AsignaVariable("X", std::numeric_limits<double>::infinity()), std::invalid_argument);
    // Underscores and digits after the first letter are accepted, and lookup ignores case.
    ev.AsignaVariable("velocidad_2", 3);
    EXPECT_EQ(ev.Evalua("VELOCIDAD_2*2"), "6");
}

TEST(Evaluador, ValueListReplacesEveryVariable) {
    TEvaluador ev;
    ev.AsignaVariable("X", 1);
    ev.AsignaValores("1,2,3,4");
    EXPECT_EQ(ev.Evalua("D"), "4");
    ev.AsignaValores("7");
    EXPECT_EQ(ev.Evalua("A"), "7");
    EXPECT_THROW(ev.Evalua("D"), TErrorEvaluador);
    EXPECT_THROW(ev.Evalua("X"), TErrorEvaluador);
}

TEST(Evaluador, TwentySeventhValueGetsNoVariable) {
    std::string lista;
    // With 27 values, A to Z take the first 26 and the 27th has no name; "AA" is not a variable.
    for (int i = 1; i <= 27; ++i) lista += std::to_string(i) + ",";
    EXPECT_EQ(EvaluaFormula("Z", lista), "26");
    EXPECT_THROW(EvaluaFormula("AA", lista), TErrorEvaluador);
}

TEST(Evaluador, FormulasEqualUpToTheLastBitGiveTheSameText) {
    // Two ways of writing one function must compare equal as results.
    for (const char* x : {"7", "11", "13", "0.1"}) {
        // Results are compared as text, which holds 15 significant digits, so ways of writing one
        // function that differ in the last bit must give equal text.
        EXPECT_EQ(EvaluaFormula("A/3+A/3", x), EvaluaFormula("2*A/3", x)) << x;
        EXPECT_EQ(EvaluaFormula("(A+0.1)*3", x), EvaluaFormula("3*A+0.3", x)) << x;
    }
    // And the text reads back as the same number to 15 digits.
    const std::string t = EvaluaFormula("A/B", "2,3");
    // The 15-digit text read back as a number and written again gives the same text.
    EXPECT_EQ(TEvaluador::Texto(numtext::StrToFloat(t)), t);
}

TEST(Evaluador, DecimalPointWhateverTheLocale) {
    struct Coma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale takes ownership of the new facet. The old global locale is kept so it can be
    // restored.
    const std::locale antes = std::locale::global(std::locale(std::locale::classic(), new Coma));
    std::string r, r2;
    bool coma = false;
    try {
        r = EvaluaFormula("A*2.5", "1.5");
        r2 = EvaluaFormula("A/4", "1000");
        try {
            EvaluaFormula("1,5", "");
        } catch (const TErrorEvaluador&) {
            coma = true;
        }
    } catch (...) {
        // Restores the locale before rethrowing, so an unexpected exception does not leave later
        // tests under a comma locale.
        std::locale::global(antes);
        throw;
    }
    // Restored before the checks, so that a failing EXPECT runs under the usual locale.
    std::locale::global(antes);
    EXPECT_EQ(r, "3.75");
    EXPECT_EQ(r2, "250");
    EXPECT_TRUE(coma);
}

TEST(Evaluador, HostileTextIsRefusedQuickly) {
    // Far beyond the bounds, nothing is parsed: refused at once.
    const std::string enorme(1 << 22, '(');
    // About four million characters are far past the length limit and must be refused within one
    // second.
    EXPECT_LT(Tiempo([&] { EXPECT_THROW(EvaluaFormula(enorme, ""), TErrorEvaluador); }), 1.0);
    // At the bounds the formula is computed.
    const std::string profunda = std::string(100, '(') + "1" + std::string(100, ')');
    EXPECT_EQ(EvaluaFormula(profunda, ""), "1");
    std::string funciones;
    // Twenty SIN(COS( pairs make 40 nested parentheses, each with a function call.
    for (int i = 0; i < 20; ++i) funciones += "SIN(COS(";
    funciones += "A" + std::string(40, ')');
    EXPECT_NO_THROW(EvaluaFormula(funciones, "1"));
    std::string larga = "1";
    while (larga.size() + 2 <= TEvaluador::kLargoMaximo) larga += "+1";
    // `larga` is "1" followed by k copies of "+1", so its size is 2k+1 and its result is k+1 =
    // size/2+1. A size of 999, for instance, gives 500.
    EXPECT_EQ(EvaluaFormula(larga, ""), std::to_string(larga.size() / 2 + 1));
    std::string nombres;
    while (nombres.size() + 5 <= TEvaluador::kLargoMaximo) nombres += "A*B+";
    nombres += "A";
    EXPECT_LT(Tiempo([&] { EXPECT_NO_THROW(EvaluaFormula(nombres, "1,2")); }), 1.0);
    // A hundred-character name (the parser's own limit) is reported by name.
    try {
        EvaluaFormula(std::string(200, 'Q'), "");
        FAIL();
    } catch (const TErrorEvaluador& e) {
        EXPECT_EQ(e.Tipo(), Tipo::VariableDesconocida);
        // The 200-character name is not quoted in full: the message stays under 200 characters.
        EXPECT_LT(std::string(e.what()).size(), 200u) << e.what();
    }
}

TEST(Evaluador, EvaluatorsDoNotShareVariables) {
    TEvaluador uno, dos;
    uno.AsignaValores("1,2");
    dos.AsignaValores("10");
    EXPECT_EQ(uno.Evalua("A+B"), "3");
    // Each evaluator keeps its own bindings; B set in `uno` is unknown to `dos`.
    EXPECT_EQ(dos.Evalua("A"), "10");
    EXPECT_THROW(dos.Evalua("B"), TErrorEvaluador);
}

TEST(Evaluador, MovedEvaluatorKeepsItsFormulaAndValues) {
    // The parser points at the variables' values; a move must not leave it
    // pointing at the old place.
    TEvaluador a;
    a.AsignaValores("2,3");
    a.Compila("A*B");
    TEvaluador b(std::move(a));
    EXPECT_EQ(b.Calcula(), 6);
    // After the move, "a" rebinds A for the moved formula: 4*3 = 12. The move assignment then
    // keeps A = 4, so 4*5 = 20.
    b.AsignaVariable("a", 4);
    EXPECT_EQ(b.Calcula(), 12);
    TEvaluador c;
    c = std::move(b);
    c.AsignaVariable("B", 5);
    EXPECT_EQ(c.Calcula(), 20);
}
