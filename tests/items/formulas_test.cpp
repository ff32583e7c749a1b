/*
 * Checks the formula helpers of the items: how implicit products are rewritten, the evaluator
 * forms of equations and functions and their values, number tokens and structure signatures, how
 * equations are prepared, operator buttons that edit a formula text, and reading formulas aloud.
 * Most tests are tables of inputs and expected outputs run in a loop, and each failing row is
 * named by SCOPED_TRACE or a streamed message. The implicit-product test runs three calls on each
 * row. MultiplicacionImplicita rewrites the typed text, FormaEvaluadorEcuacion turns the result
 * into the evaluator form, and EvaluaFormula computes it with the value list "2,3".
 */
#include <gtest/gtest.h>

#include <optional>

#include "UArbolFormula.h"
#include "UEvaluador.h"
#include "UFormulas.h"

using namespace reactivos;

TEST(Formulas, ImplicitMultiplicationRewritesAndEvaluates) {
    // x = 2, y = 3: the value list "2,3" binds A and B, which the evaluator
    // form makes of x and y.
    const struct {
        const char* tecleado;
        const char* reescrito;
        std::optional<std::string> valor;  // none: the evaluator refuses it
    } casos[] = {
        {"2x", "2*x", "4"},
        {"3(x+1)", "3*(x+1)", "9"},
        {"(x+1)(x-1)", "(x+1)*(x-1)", "3"},
        {"x y", "x*y", "6"},
        {"xy", "x*y", "6"},
        {" 2 x + 1 ", "2*x+1", "5"},
        {"2x^2", "2*x^2", "8"},
        {"(x+1)2", "(x+1)*2", "6"},
        {"x2", "x*2", "4"},
        {"10x", "10*x", "20"},
        {"2.5x", "2.5*x", "5"},
        {"-x(x+1)", "-x*(x+1)", "-6"},
        {"(x)(y)", "(x)*(y)", "6"},
        {"pow(x,2)", "pow(x,2)", "4"},
        {"POW(x,3)", "POW(x,3)", "8"},
        {"2pow(x,2)", "2pow(x,2)", std::nullopt},  // "pow" implies no product
        {"y=2x+3", "y=2*x+3", "7"},
        {"x/(2y)", "x/(2*y)", "0.333333333333333"},
        // Only the listed letters imply a product; a function name then
        // takes a "*" before its parenthesis, and the evaluator refuses it.
        {"sin(x)", "sin*(x)", std::nullopt},
        {"tan(x)", "t*a*n*(x)", std::nullopt},
    };
    // Each row checks the rewrite and then its value. For example, "2x" becomes "2*x" and gives
    // "4" with x = 2, and "x/(2y)" gives 2/6 printed to 15 digits.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        const std::string r = MultiplicacionImplicita(c.tecleado);
        EXPECT_EQ(r, c.reescrito);
        // valor starts empty, so a row whose evaluation throws TErrorEvaluador compares equal to
        // std::nullopt.
        std::optional<std::string> valor;
        try {
            valor = EvaluaFormula(FormaEvaluadorEcuacion(r), "2,3");
        } catch (const TErrorEvaluador&) {
        }
        EXPECT_EQ(valor, c.valor);
    }
    // Empty text and blank-only text both rewrite to an empty string, just as the spaces of " 2 x
    // + 1 " are dropped.
    EXPECT_EQ(MultiplicacionImplicita(""), "");
    EXPECT_EQ(MultiplicacionImplicita("   "), "");
}

TEST(Formulas, EvaluatorFormsOfTheTwoItemTypes) {
    // The expected strings show x becoming A and both y and z becoming B in the equation form,
    // while the function form turns n into A; in both forms pow(x,2) is rewritten as ((A)^2).
    EXPECT_EQ(FormaEvaluadorEcuacion("y=pow(x,2)+z"), "B=((A)^2)+B");
    EXPECT_EQ(FormaEvaluadorFuncion("y=pow(x,2)+3n"), "B=((A)^2)+3A");
    // 12 = 3 × 4, so the A that N becomes takes the first value of the list "4,1,1".
    EXPECT_EQ(EvaluaFormula(FormaEvaluadorFuncion("3*N"), "4,1,1"), "12");
}

TEST(Formulas, NumberTokensAndStructureSignatures) {
    // The decimal point splits "2.5" into two tokens, "2" and "5", which are followed by "10".
    EXPECT_EQ(NumerosDe("2.5x+10"), (std::vector<std::string>{"2", "5", "10"}));
    const struct {
        const char *a, *b;
        bool mismos;
    } pares[] = {{"y=2x+3", "y=3+2x", true}, {"2*(X+1)", "2x+2", false}, {"2*(X+1)", "2(x+1)", true},
                 {"2+2+3", "3+2+2", true},   {"2+2+3", "2+3+3", false}, {"x", "y", true}};
    // The tokens are compared regardless of order but with their counts. "2+2+3" matches "3+2+2"
    // but not "2+3+3", two formulas without numbers ("x", "y") match, and "2*(X+1)" gives {2,1}
    // against {2,2} for "2x+2".
    for (const auto& p : pares) EXPECT_EQ(MismosNumeros(p.a, p.b), p.mismos) << p.a << " / " << p.b;

    const struct {
        const char *formula, *firma;
    } firmas[] = {{"2x+3", "@+@"},        {"5y-1", "@+@"},           {"(x+1)^2", "(@+@)^@"},
                  {"3*x", "@"},           {"x^2+2x+1", "@^@+@+@"},   {"(x + 1) / 2", "(@+@)/@"},
                  {"sqrt(r)", "@(@)"},     {"", ""}};
    // Each operand, including a product such as "3*x", becomes one "@", and spaces are dropped.
    // "+", "^", "/" and parentheses are kept, and "5y-1" shows a minus written as "+".
    for (const auto& f : firmas) EXPECT_EQ(FirmaEstructura(f.formula), f.firma) << f.formula;
}

TEST(Formulas, EquationsOfTheSolutionItemArePrepared) {
    const struct {
        const char *ecuacion, *preparada;
    } casos[] = {{"2x+3y=5", "2*x+3*y=5"},
                 {"10x = 20", "10x=20"},
                 {"2 x = 4", "2x=4"},
                 {"x<sup>2</sup>-5x+6=0", "x^(2)-5*x+6=0"},
                 {"X<SUP>2</SUP> + 9Y", "X^(2)+9*Y"}};
    // In these rows a "*" goes only between a single digit and a letter: "2x" and "9Y" gain one,
    // but "10x" and "2 x" only lose their spaces. A <sup> element in either case becomes ^( … ).
    for (const auto& c : casos) EXPECT_EQ(EcuacionPreparada(c.ecuacion), c.preparada) << c.ecuacion;
}

TEST(Formulas, OperatorButtonsWrapTheSelectionOrAppend) {
    using B = TBotonOperador;
    const struct {
        B boton;
        const char* texto;
        int selIni, selLargo, cursor;
        const char* resultado;
        int cursorDespues;  // -1: end of text
    } casos[] = {
        {B::Division, "x+1", 0, 3, 3, "(x+1)/( )", 3},
        {B::Division, "x+1", 0, 0, 1, "x+1( )/( )", 1},
        {B::Por, "2x+1", 0, 2, 2, "(2x)*+1", -1},
        {B::Mas, "a", 0, 0, 1, "a+", -1},
        {B::Menos, "ab", 1, 1, 2, "a(b)-", -1},
        {B::Parentesis, " x+1 ", 0, 0, 0, "x+1( )", -1},
        {B::Parentesis, "2 x+1 ", 1, 4, 5, "2(x+1) ", -1},
        {B::Exponente, "x", 0, 1, 1, "(x)^", -1},
        {B::Exponente, "x", 0, 0, 1, "x^", -1},
    };
    // Each row applies one button to a text with a selection (start, length) and a cursor. A
    // non-empty selection is wrapped in parentheses and the operator follows it ("(2x)*+1"); with
    // no selection the operator is appended to the trimmed text. In both Division rows the cursor
    // stays where it was; the other rows expect it at the end.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resultado);
        const TEdicionFormula e = AplicaBoton(c.boton, c.texto, c.selIni, c.selLargo, c.cursor);
        EXPECT_EQ(e.texto, c.resultado);
        // -1 in a row means the end of the edited text, so it is resolved here against the length
        // of e.texto.
        EXPECT_EQ(e.cursor, c.cursorDespues < 0 ? static_cast<int>(e.texto.size()) : c.cursorDespues);
    }
}

TEST(Formulas, FormulasAreReadAloud) {
    const struct {
        const char *texto, *hablado;
    } casos[] = {
        {"2*x+1", "2 por x m\xE1s 1"},
        {"x^2-1", "x al cuadrado menos 1"},
        {"(x+1)/2", "fracci\xF3n: x m\xE1s 1, entre 2, fin de fracci\xF3n"},
        {"1/x", "1 entre x"},
        {"sqrt(x)", "ra\xEDz cuadrada de x"},
        {"pow(x+1,3)", "abre par\xE9ntesis x m\xE1s 1 cierra par\xE9ntesis al cubo"},
        {"y>=-2", "y mayor o igual que menos 2"},
    };
    // LeeFormula parses the text into a tree and FormulaHablada renders that tree as words.
    // "(x+1)/2" gets an opening and a closing phrase around a compound fraction, while "1/x" is
    // read inline.
    for (const auto& c : casos) EXPECT_EQ(formula::FormulaHablada(formula::LeeFormula(c.texto)), c.hablado);
}
