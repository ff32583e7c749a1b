// A formula text read into a tree for typesetting: what the equation
// typesetter lays out and draws, and what a screen reader is told.
//
// The language is the one the item documents and the examinee's formula
// boxes use (see UEvaluador.h), read for display rather than computing:
//   numbers      12, 2.5, .5
//   names        a run of letters; a function name followed by "(" is a
//                function (sin, cos, sqrt, pow, abs, root, log10 ...), "pi"
//                is the constant, "_e" the base of natural logarithms;
//                any other run is a product of single-letter variables
//                written side by side (xy), "x_1" is an index
//   operators    + - * / ^ = < > and the unary sign; "/" makes a fraction,
//                "^" a power (right-associative, binding tighter than a
//                sign: -x^2 is -(x^2)); "<=", ">=", "<>" are relations
//   groups       ( ) and "," between the arguments of a function
// Case is kept: "X" stays an upper-case X on screen.
//
// Anything else (an unbalanced parenthesis, an operator without an operand,
// a character outside the language, a text too long or nested too deep)
// throws TErrorFormulaTexto: the caller then leaves its picture blank or
// shows the text as it is.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formula {

class TErrorFormulaTexto : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TClaseNodo {
    Numero,      // texto: the digits as written
    Variable,    // texto: one letter
    Constante,   // texto: "pi" or "e"
    Funcion,     // texto: the name as written; hijos: the arguments
    Raiz,        // hijos: radicand [, index]
    Absoluto,    // hijos: the argument
    Grupo,       // a parenthesised part; hijos: the content
    Yuxtapuesto, // a product written side by side (xy, 2x not rewritten); hijos: factors
    Binario,     // texto: "+", "-", "*", "=", "<", ">", "<=", ">=", "<>"; hijos: left, right
    Fraccion,    // hijos: numerator, denominator
    Potencia,    // hijos: base, exponent
    Indice,      // hijos: base, index (x_1)
    Signo,       // texto: "-" or "+"; hijos: the operand
};

struct TNodo {
    TClaseNodo clase = TClaseNodo::Numero;
    std::string texto;
    std::vector<TNodo> hijos;
};

// Longest text and deepest nesting read; longer or deeper texts throw.
inline constexpr std::size_t kLargoMaximoFormula = 1000;
inline constexpr int kAnidamientoMaximoFormula = 60;

// Reads a formula text (Windows-1252 bytes; blanks between tokens ignored).
TNodo LeeFormula(std::string_view texto);

// Whether a name followed by "(" is read as a function (any case).
bool EsNombreFuncion(std::string_view nombre);

// The formula as it is read aloud, in Spanish ("2 por x más 1",
// "x elevado a 2", "fracción: x más 1, entre 2").
std::string FormulaHablada(const TNodo& nodo);

}  // namespace formula
