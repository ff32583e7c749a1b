/*
 * Rewrites formula text character by character and keeps no state between calls. The examinee's
 * typed formula gets its implied products written out, and item formulas are renamed into the
 * evaluator's variables A and B. Digit runs and operator shapes are pulled out for grading, and
 * equation markup becomes plain exponents. The operator buttons rebuild the formula box's text and
 * caret from the current selection.
 */
#include "UFormulas.h"

#include <algorithm>

#include "UTextos.h"

namespace reactivos {

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }

// The letters that stand for variables or start the names the examinee may
// multiply: a product is implied next to them.
bool LetraProducto(char c) {
    switch (c) {
        case 'A': case 'B': case 'C': case 'N': case 'S': case 'T': case 'X': case 'Y': case 'Z':
        case 'a': case 'b': case 'c': case 'n': case 's': case 't': case 'x': case 'y': case 'z':
            return true;
        default:
            return false;
    }
}

char Mayuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string SinBlancos(std::string_view t) {
    std::string r;
    for (char c : t)
        if (c != ' ') r += c;
    return r;
}

// Each character is mapped at most once, X first, so a letter already turned into A or B is not
// looked at again. The two replacements then run in order: POW(X,2) becomes POW(A,2), then ((A,2),
// then ((A)^2). Every comma in the text becomes ")^".
std::string FormaEvaluador(std::string_view formula, char segunda, char tercera, char destinoTercera) {
    std::string r = MayusculasAscii(std::string(formula));
    for (char& c : r) {
        if (c == 'X') c = 'A';
        else if (c == segunda) c = 'B';
        else if (c == tercera) c = destinoTercera;
    }
    r = ReemplazaTodo(std::move(r), "POW", "(");
    return ReemplazaTodo(std::move(r), ",", ")^");
}

}  // namespace

std::string MultiplicacionImplicita(std::string_view texto) {
    // The text is trimmed and its blanks dropped before the scan, so "2 x" and "2x" both give 2*x.
    const std::string t = SinBlancos(Recorta(texto));
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (i == 0) {
            r += c;
            continue;
        }
        const char p = t[i - 1];
        bool por = false;
        // A "(" after w gets no "*" only when the two characters before the w are P and O in any
        // case. So pow( stays as it is, and any other w( becomes w*(.
        if (c == '(' && (p == 'w' || p == 'W')) {
            por = !(i >= 3 && Mayuscula(t[i - 3]) == 'P' && Mayuscula(t[i - 2]) == 'O');
        } else if (c == '(') {
            // Any other "(" gets "*" unless it follows an operator, "=" or another "(": 3(x gives
            // 3*(x, and )( gives )*(.
            por = std::string_view("(*+-/=^").find(p) == std::string_view::npos;
        } else if (LetraProducto(c) && (p == ')' || Digito(p))) {
            por = true;
        } else if (Digito(c)) {
            por = p == ')' || LetraProducto(p);
        } else if (LetraProducto(c)) {
            por = LetraProducto(p);
        }
        if (por) r += '*';
        r += c;
    }
    return r;
}

std::string FormaEvaluadorEcuacion(std::string_view formula) {
    // Z maps to B just as Y does, so an equation written in X and Z reads Z as the second
    // variable.
    std::string r = FormaEvaluador(formula, 'Y', 'Z', 'B');
    return r;
}

// Here N becomes A, the same variable as X.
std::string FormaEvaluadorFuncion(std::string_view formula) { return FormaEvaluador(formula, 'Y', 'N', 'A'); }

std::vector<std::string> NumerosDe(std::string_view texto) {
    std::vector<std::string> r;
    std::string actual;
    for (char c : texto) {
        if (Digito(c)) {
            actual += c;
        } else if (!actual.empty()) {
            r.push_back(std::move(actual));
            actual.clear();
        }
    }
    if (!actual.empty()) r.push_back(std::move(actual));
    return r;
}

bool MismosNumeros(std::string_view a, std::string_view b) {
    const std::vector<std::string> na = NumerosDe(a);
    std::vector<std::string> nb = NumerosDe(b);
    if (na.size() != nb.size()) return false;
    for (const std::string& n : na) {
        // Each match is erased from nb, so a repeated number must appear as often in both texts.
        // Tokens compare as text, so 02 and 2 differ.
        auto it = std::find(nb.begin(), nb.end(), n);
        if (it == nb.end()) return false;
        nb.erase(it);
    }
    return true;
}

std::string FirmaEstructura(std::string_view formula) {
    std::string t = MayusculasAscii(std::string(formula));
    // Variable letters become the digit 1 before the scan, so 2x is a single run and gives one @.
    // Since "*" and "." are dropped, 2.5*x also gives one @.
    for (char& c : t)
        if (std::string_view("XYZRABC").find(c) != std::string_view::npos) c = '1';
    std::string r;
    for (char c : t) {
        if (c == ' ') continue;
        if (Digito(c)) {
            if (r.empty() || r.back() != '@') r += '@';
        } else if (std::string_view("+/^()").find(c) != std::string_view::npos) {
            r += c;
        } else if (c == '-') {
            r += '+';
        }
    }
    return r;
}

std::string EcuacionPreparada(std::string_view ecuacion) {
    std::string t(ecuacion);
    // Only all-lower and all-upper tags are replaced. Each opening tag opens a parenthesis that
    // its closing tag shuts.
    t = ReemplazaTodo(std::move(t), "<sup>", "^(");
    t = ReemplazaTodo(std::move(t), "</sup>", ")");
    t = ReemplazaTodo(std::move(t), "<SUP>", "^(");
    t = ReemplazaTodo(std::move(t), "</SUP>", ")");
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == ' ') continue;
        const char m = Mayuscula(c);
        // The test reads t before blanks are skipped, so in "2 x" the character before x is a
        // blank and no "*" is added.
        if ((m == 'X' || m == 'Y') && i > 0 && t[i - 1] >= '1' && t[i - 1] <= '9') r += '*';
        r += c;
    }
    return r;
}

TEdicionFormula AplicaBoton(TBotonOperador boton, std::string_view texto, int selIni, int selLargo, int cursor) {
    const int n = static_cast<int>(texto.size());
    // Positions are clamped, selIni first, so the selection never reaches past the end: with texto
    // "ab", selIni 5 and selLargo 3 become 2 and 0.
    selIni = std::clamp(selIni, 0, n);
    selLargo = std::clamp(selLargo, 0, n - selIni);
    const std::string antes(texto.substr(0, selIni));
    const std::string sel(texto.substr(selIni, selLargo));
    const std::string despues(texto.substr(selIni + selLargo));
    const bool haySel = selLargo > 0;
    TEdicionFormula e;
    // The selected text is wrapped in parentheses with the operator after it: x+1 with the 1
    // selected and Por gives x+(1)*.
    auto envuelve = [&](const std::string& dentro, const std::string& tras) {
        return antes + "(" + dentro + ")" + tras + despues;
    };
    switch (boton) {
        case TBotonOperador::Por:
            // Without a selection, the operator is added at the end of the whole text, not at the
            // caret.
            e.texto = haySel ? envuelve(sel, "*") : std::string(texto) + "*";
            break;
        case TBotonOperador::Mas:
            e.texto = haySel ? envuelve(sel, "+") : std::string(texto) + "+";
            break;
        case TBotonOperador::Menos:
            e.texto = haySel ? envuelve(sel, "-") : std::string(texto) + "-";
            break;
        case TBotonOperador::Parentesis:
            e.texto = haySel ? envuelve(Recorta(sel), "") : Recorta(texto) + "( )";
            break;
        case TBotonOperador::Division:
            e.texto = haySel ? envuelve(sel, "/( )") : std::string(texto) + "( )/( )";
            break;
        case TBotonOperador::Exponente:
            e.texto = haySel ? envuelve(sel, "^") : std::string(texto) + "^";
            break;
    }
    // The caret goes to the end of the new text, except for Division, which keeps the given caret
    // clamped to the new text.
    e.cursor = boton == TBotonOperador::Division ? std::clamp(cursor, 0, static_cast<int>(e.texto.size()))
                                                 : static_cast<int>(e.texto.size());
    return e;
}

}  // namespace reactivos
