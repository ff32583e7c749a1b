// Text steps on formulas typed by the examinee and formulas of the equation
// and function graph items: the implicit multiplication pass, the
// evaluator forms, the number tokens and structure signatures used in
// grading, the preparation of the equations of the equation solution item,
// and the operator buttons of the formula box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reactivos {

// Blanks removed, then "*" written where a product is implied: before "("
// after a number, letter or ")" (but "pow(" stays as it is), before the
// letters A B C N S T X Y Z after ")" or a digit, before a digit after ")"
// or one of those letters, and between two of those letters.
// 2x -> 2*x, 3(x+1) -> 3*(x+1), (x+1)(x-1) -> (x+1)*(x-1), x y -> x*y.
std::string MultiplicacionImplicita(std::string_view texto);

// The formula in the evaluator's terms: upper case; X and (equation item) Y
// and Z, or (function graph item) Y and N, become the variables A and B;
// POW(a,b) becomes ((a)^b) by turning "POW" into "(" and "," into ")^".
std::string FormaEvaluadorEcuacion(std::string_view formula);
std::string FormaEvaluadorFuncion(std::string_view formula);

// The maximal runs of digits of a text, in order (2.5x+10: 2, 5, 10).
std::vector<std::string> NumerosDe(std::string_view texto);
// Whether two texts have the same number tokens, paired in any order.
bool MismosNumeros(std::string_view a, std::string_view b);

// The shape of a typed formula: letters X Y Z R A B C count as numbers,
// each run of numbers is "@", "+ / ^ ( )" stay, "-" is "+", the rest goes.
// 2x+3 and 5y-1 give "@+@"; (x+1)^2 gives "(@+@)^@"; 3*x gives "@".
std::string FirmaEstructura(std::string_view formula);

// An equation of the equation solution item as the typesetter gets it:
// <sup>..</sup> as ^(..), blanks dropped, "*" before an x or y that follows
// one of the digits 1 to 9 (10x and "2 x" keep theirs).
std::string EcuacionPreparada(std::string_view ecuacion);

// The operator buttons of the formula box.
enum class TBotonOperador { Por, Mas, Menos, Parentesis, Division, Exponente };

struct TEdicionFormula {
    std::string texto;
    int cursor = 0;  // caret position afterwards
};

// A button pressed with `texto` in the box, `selIni`/`selLargo` selected
// (selLargo 0: nothing selected) and the caret at `cursor`. Positions count
// characters of the text.
TEdicionFormula AplicaBoton(TBotonOperador boton, std::string_view texto, int selIni, int selLargo, int cursor);

}  // namespace reactivos
