// The expression evaluator: formula texts from item documents and from the
// examinee's answer boxes, computed over named numeric variables.
//
// The formula language:
//   numbers     12, 2.5, .5, 3E-2: "." is the decimal separator whatever the
//               locale; "," only separates the arguments of a function
//   operators   + - * / ^ and parentheses; ^ binds tightest and to the right
//               (2^3^2 is 2^9, -2^2 is -4); a sign may follow an operator
//               (2*-3, 2^-1)
//   functions   SIN COS TAN ASIN ACOS ATAN SINH COSH TANH ASINH ACOSH ATANH
//               (radians), SQRT, EXP, LN (base e), LOG and LOG10 (base 10),
//               LOG2, ABS, SIGN, RINT (nearest whole number), ATAN2(y, x),
//               POW(x, y), and MIN, MAX, SUM, AVG of one or more arguments
//   constants   PI (also _PI), _E
//   variables   A, B, C ... bound in order to a value list, and any other
//               names a caller binds (X for a function graph)
//   equations   "Y = 2*X + 3" and "2*X + 3 = Y": a name alone on one side of
//               a single "=" names the result, and the value is that of the
//               other side; the name need not be bound
// Names are not case-sensitive: the formula is read in upper case.
//
// Formula texts are Windows-1252 bytes. Only ASCII letters, digits, blanks
// and the signs above are admitted, so no other byte reaches the parser.
// A formula longer than kLargoMaximo bytes or nested deeper than
// kAnidamientoMaximo parentheses is refused before it is parsed: no formula
// text can make the evaluator crash or run for long.
//
// Every failure throws TErrorEvaluador, whose message (UTF-8, ready for a
// message box) quotes the formula and says what is wrong with it. A result
// is always a finite number: division by zero, a function outside its domain
// (SQRT(-4), LN(0)), and a result too large for a 64-bit float are errors at
// the step where they happen, so no infinity or NaN is ever carried along.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace reactivos {

enum class TTipoErrorFormula {
    Sintaxis,             // empty, a misplaced sign, comma or parenthesis, a character not admitted
    VariableDesconocida,  // a name that is neither a bound variable nor a constant
    FuncionDesconocida,   // a name followed by "(" that is no function
    DivisionEntreCero,
    NoFinito,             // outside a function's domain, or too large
    Excesiva,             // too long or nested too deep
};

class TErrorEvaluador : public std::runtime_error {
public:
    TErrorEvaluador(TTipoErrorFormula tipo, const std::string& mensaje)
        : std::runtime_error(mensaje), tipo_(tipo) {}
    TTipoErrorFormula Tipo() const { return tipo_; }

private:
    TTipoErrorFormula tipo_;
};

class TEvaluador {
public:
    static constexpr std::size_t kLargoMaximo = 1000;
    static constexpr int kAnidamientoMaximo = 100;
    // Variables a value list can name: A to Z. Later fields get none.
    static constexpr int kMaxValores = 26;

    TEvaluador();
    ~TEvaluador();
    TEvaluador(const TEvaluador&) = delete;
    TEvaluador& operator=(const TEvaluador&) = delete;
    // A moved-from evaluator may only be destroyed or assigned to.
    TEvaluador(TEvaluador&&) noexcept;
    TEvaluador& operator=(TEvaluador&&) noexcept;

    // Unbinds every variable, then binds "A", "B", ... in order to the fields
    // of a comma-separated value list (split as delimited records are:
    // "#..." fields are comments, a trailing comma adds no field). Each
    // field is read as a decimal number, 0 when it is not one.
    void AsignaValores(std::string_view valores);

    // Binds a name (any case; a letter or "_", then letters, digits or "_")
    // to a value, or changes its value. Throws std::invalid_argument for a
    // name that is not one, is a constant, or for a value that is not finite.
    void AsignaVariable(std::string_view nombre, double valor);
    void BorraVariables();

    // Reads a formula so that Calcula can compute it any number of times as
    // the variables change (the points of a graph). Throws for a formula
    // that cannot be read (a number too large to hold included) or that
    // names a variable that is not bound; nothing is computed, so division
    // by zero and the like come from Calcula. A failed Compila leaves no
    // formula compiled.
    void Compila(std::string_view formula);
    // The compiled formula with the variables' current values. Throws
    // std::logic_error when no formula is compiled.
    double Calcula();

    // Compila and Calcula in one step.
    double Valor(std::string_view formula);
    // The same value as text (Texto).
    std::string Evalua(std::string_view formula);

    // How results are written: the shortest general form with up to 15
    // significant digits, "." as decimal separator ("3", "0.75",
    // "0.333333333333333", "1E-6", "1.5E20"). Reading the text back gives
    // the number to 15 digits, so two formulas that agree up to rounding in
    // the last bit give the same text.
    static std::string Texto(double valor);

private:
    struct Datos;
    std::unique_ptr<Datos> d_;
};

// Evaluate(formula, value list) → text, the step the item types share: a
// fresh evaluator, AsignaValores(valores), Evalua(formula).
std::string EvaluaFormula(std::string_view formula, std::string_view valores);

}  // namespace reactivos
