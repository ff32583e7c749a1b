/*
 * Parses formula text into a TNodo tree by recursive descent, and reads such a tree aloud.
 * LeeFormula rejects overlong text and any character outside the language before TLector runs.
 * TLector moves a single cursor through the text, with one method per precedence level. It throws
 * TErrorFormulaTexto, quoting the whole text, at the first problem, and a depth counter bounds the
 * recursion. Habla then turns a tree into Spanish words node by node.
 */
#include "UArbolFormula.h"

#include <algorithm>
#include <cctype>

namespace formula {

namespace {

bool Letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digito(char c) { return c >= '0' && c <= '9'; }

std::string Minusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

TNodo Hoja(TClaseNodo clase, std::string texto) { return TNodo{clase, std::move(texto), {}}; }
TNodo Nodo(TClaseNodo clase, std::string texto, std::vector<TNodo> hijos) {
    return TNodo{clase, std::move(texto), std::move(hijos)};
}

// Each method reads one level, returns its tree and leaves i_ after what it consumed; Mira skips
// blanks before each token. From loosest to tightest: Relacion, Suma, Producto, Signo, Potencia,
// Postfijo, Primario.
class TLector {
public:
    explicit TLector(std::string_view t) : t_(t) {}

    // The whole text must be one relation; anything left over, such as a surplus ')', fails.
    TNodo Todo() {
        TNodo n = Relacion();
        Blancos();
        if (i_ < t_.size()) Falla(std::string("unexpected \"") + t_[i_] + "\"");
        return n;
    }

private:
    // Placed in Relacion, Signo and Potencia, which every parenthesis, run of signs and chain of
    // exponents passes through. A guard that would raise the count past kAnidamientoMaximoFormula
    // throws before the stack grows further.
    struct TProfundidad {
        explicit TProfundidad(TLector& l) : l_(l) {
            if (++l_.profundidad_ > kAnidamientoMaximoFormula) l_.Falla("nested too deep");
        }
        ~TProfundidad() { --l_.profundidad_; }
        TLector& l_;
    };

    [[noreturn]] void Falla(const std::string& que) const {
        throw TErrorFormulaTexto("formula \"" + std::string(t_) + "\": " + que);
    }
    void Blancos() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t')) ++i_;
    }
    char Mira() {
        Blancos();
        return i_ < t_.size() ? t_[i_] : '\0';
    }
    bool Toma(char c) {
        if (Mira() != c) return false;
        ++i_;
        return true;
    }
    void Exige(char c) {
        if (!Toma(c)) Falla(std::string("\"") + c + "\" expected");
    }
    // Whether the next token can start an operand written right after
    // another one with no operator between (2x, xy, 2(x+1)).
    bool EmpiezaOperando() {
        const char c = Mira();
        return Letra(c) || Digito(c) || c == '.' || c == '(' || c == '_';
    }

    TNodo Relacion() {
        TProfundidad p(*this);
        TNodo izq = Suma();
        for (;;) {
            std::string op;
            const char c = Mira();
            if (c == '=' || c == '<' || c == '>') {
                ++i_;
                op = c;
                // The second character is read straight from t_, so "< =" is not "<=" and fails on
                // the '='. Relations chain to the left: a<b<c gives (a<b)<c.
                if (c == '<' && i_ < t_.size() && (t_[i_] == '=' || t_[i_] == '>')) op += t_[i_++];
                else if (c == '>' && i_ < t_.size() && t_[i_] == '=') op += t_[i_++];
            } else {
                return izq;
            }
            TNodo der = Suma();
            izq = Nodo(TClaseNodo::Binario, op, {std::move(izq), std::move(der)});
        }
    }

    TNodo Suma() {
        TNodo izq = Producto();
        for (;;) {
            const char c = Mira();
            if (c != '+' && c != '-') return izq;
            ++i_;
            TNodo der = Producto();
            izq = Nodo(TClaseNodo::Binario, std::string(1, c), {std::move(izq), std::move(der)});
        }
    }

    TNodo Producto() {
        TNodo izq = Signo();
        for (;;) {
            const char c = Mira();
            if (c == '*' || c == '/') {
                ++i_;
                TNodo der = Signo();
                izq = c == '*' ? Nodo(TClaseNodo::Binario, "*", {std::move(izq), std::move(der)})
                               : Nodo(TClaseNodo::Fraccion, "", {std::move(izq), std::move(der)});
            } else if (EmpiezaOperando()) {
                TNodo der = Potencia();
                if (izq.clase == TClaseNodo::Yuxtapuesto) {
                    izq.hijos.push_back(std::move(der));
                } else {
                    izq = Nodo(TClaseNodo::Yuxtapuesto, "", {std::move(izq), std::move(der)});
                }
            } else {
                return izq;
            }
        }
    }

    TNodo Signo() {
        TProfundidad p(*this);
        const char c = Mira();
        if (c == '-' || c == '+') {
            ++i_;
            // The operand is read by Signo again, so signs can repeat (--x), and then by Potencia,
            // so the power binds tighter.
            return Nodo(TClaseNodo::Signo, std::string(1, c), {Signo()});
        }
        return Potencia();
    }

    TNodo Potencia() {
        TProfundidad p(*this);
        TNodo base = Postfijo();
        if (!Toma('^')) return base;
        // The exponent is read by Signo, which allows x^-2 and makes ^ right-associative: 2^3^4
        // gives 2^(3^4).
        TNodo exponente = Signo();
        return Nodo(TClaseNodo::Potencia, "", {std::move(base), std::move(exponente)});
    }

    TNodo Postfijo() {
        TNodo base = Primario();
        // Only a '_' directly followed by a letter or digit makes an index. The index is one
        // letter or a number, and indexes stack: x_1_2 gives (x_1)_2, while x_ab gives x_a
        // followed by the factor b.
        while (Mira() == '_' && i_ + 1 < t_.size() && (Letra(t_[i_ + 1]) || Digito(t_[i_ + 1]))) {
            ++i_;
            TNodo indice = Digito(t_[i_]) ? Numero() : Hoja(TClaseNodo::Variable, std::string(1, t_[i_++]));
            base = Nodo(TClaseNodo::Indice, "", {std::move(base), std::move(indice)});
        }
        return base;
    }

    TNodo Numero() {
        const size_t ini = i_;
        while (i_ < t_.size() && Digito(t_[i_])) ++i_;
        if (i_ < t_.size() && t_[i_] == '.') {
            ++i_;
            while (i_ < t_.size() && Digito(t_[i_])) ++i_;
        }
        // Digits, then an optional point and more digits: "5." and ".5" pass, but a point alone
        // does not.
        if (i_ - ini == 1 && t_[ini] == '.') Falla("a lone \".\"");
        return Hoja(TClaseNodo::Numero, std::string(t_.substr(ini, i_ - ini)));
    }

    std::vector<TNodo> Argumentos() {
        std::vector<TNodo> args;
        Exige('(');
        // At least one argument; each is a whole relation.
        if (Mira() == ')') Falla("a function without arguments");
        do args.push_back(Relacion());
        while (Toma(','));
        Exige(')');
        return args;
    }

    TNodo Primario() {
        const char c = Mira();
        if (Digito(c) || c == '.') return Numero();
        if (c == '(') {
            ++i_;
            if (Mira() == ')') Falla("empty parentheses");
            TNodo dentro = Relacion();
            Exige(')');
            return Nodo(TClaseNodo::Grupo, "", {std::move(dentro)});
        }
        if (Letra(c) || c == '_') return Nombre();
        // LeeFormula admits no NUL byte, so '\0' from Mira can only mean the end of the text.
        if (c == '\0') Falla("an operand is missing at the end");
        Falla(std::string("unexpected \"") + c + "\"");
    }

    TNodo Nombre() {
        const size_t ini = i_;
        if (t_[i_] == '_') ++i_;
        while (i_ < t_.size() && Letra(t_[i_])) ++i_;
        std::string nombre(t_.substr(ini, i_ - ini));
        std::string min = Minusculas(nombre);
        // Names that end in digits: log10, log2, atan2.
        if ((min == "log" || min == "atan") && i_ < t_.size() && Digito(t_[i_])) {
            size_t j = i_;
            while (j < t_.size() && Digito(t_[j])) ++j;
            const std::string largo = min + std::string(t_.substr(i_, j - i_));
            if (EsNombreFuncion(largo)) {
                nombre += std::string(t_.substr(i_, j - i_));
                min = largo;
                i_ = j;
            }
        }
        if (min == "_") Falla("a lone \"_\"");
        // A function needs its parenthesis. Names match in any case, and Funcion keeps the name as
        // written.
        if (Mira() == '(' && EsNombreFuncion(min)) {
            std::vector<TNodo> args = Argumentos();
            auto exige = [&](size_t n) {
                if (args.size() != n) Falla(nombre + " takes " + std::to_string(n) + " arguments");
            };
            // sqrt and root share Raiz and differ by their number of children; pow builds the same
            // Potencia as ^.
            if (min == "sqrt") {
                exige(1);
                return Nodo(TClaseNodo::Raiz, "", std::move(args));
            }
            if (min == "root") {
                exige(2);
                return Nodo(TClaseNodo::Raiz, "", std::move(args));
            }
            if (min == "abs") {
                exige(1);
                return Nodo(TClaseNodo::Absoluto, "", std::move(args));
            }
            if (min == "pow") {
                exige(2);
                return Nodo(TClaseNodo::Potencia, "", std::move(args));
            }
            return Nodo(TClaseNodo::Funcion, nombre, std::move(args));
        }
        // pi in any case, _pi and _e are constants; any other name that starts with '_' fails.
        if (min == "pi" || min == "_pi") return Hoja(TClaseNodo::Constante, "pi");
        if (min == "_e") return Hoja(TClaseNodo::Constante, "e");
        if (nombre[0] == '_') Falla("unknown name " + nombre);
        if (nombre.size() == 1) return Hoja(TClaseNodo::Variable, nombre);
        // Any other run of letters is a product of one-letter variables: sinx, with no
        // parenthesis, gives s, i, n, x.
        std::vector<TNodo> letras;
        for (char l : nombre) letras.push_back(Hoja(TClaseNodo::Variable, std::string(1, l)));
        return Nodo(TClaseNodo::Yuxtapuesto, "", std::move(letras));
    }

    std::string_view t_;
    size_t i_ = 0;
    int profundidad_ = 0;
};

}  // namespace

bool EsNombreFuncion(std::string_view nombre) {
    static const char* const kNombres[] = {
        "sin",  "cos",   "tan",   "asin", "acos", "atan", "sinh", "cosh", "tanh", "asinh", "acosh",
        "atanh", "sqrt", "exp",   "ln",   "log",  "log10", "log2", "abs", "sign", "rint",  "atan2",
        "pow",  "min",   "max",   "sum",  "avg",  "root", "sen",  "tg"};
    const std::string m = Minusculas(nombre);
    // Compares the lower-cased name with a fixed list; Nombre uses it to decide whether a name
    // before '(' is a function.
    return std::any_of(std::begin(kNombres), std::end(kNombres), [&](const char* n) { return m == n; });
}

TNodo LeeFormula(std::string_view texto) {
    // Checked before parsing, so TLector sees only ASCII letters, digits, blanks and the operator
    // characters. The error names the first other byte by its value.
    if (texto.size() > kLargoMaximoFormula) throw TErrorFormulaTexto("formula too long");
    for (char c : texto) {
        const auto u = static_cast<unsigned char>(c);
        const bool admitido = Letra(c) || Digito(c) || std::string_view(" \t.+-*/^=<>(),_").find(c) !=
                                                                  std::string_view::npos;
        if (!admitido) throw TErrorFormulaTexto("formula holds character " + std::to_string(u));
    }
    return TLector(texto).Todo();
}

namespace {

std::string Habla(const TNodo& n);

std::string Lista(const std::vector<TNodo>& hijos, const char* sep) {
    std::string r;
    for (const TNodo& h : hijos) r += (r.empty() ? "" : sep) + Habla(h);
    return r;
}

const TNodo& SinGrupo(const TNodo& n) { return n.clase == TClaseNodo::Grupo ? n.hijos[0] : n; }

bool Simple(const TNodo& n) {
    return n.clase == TClaseNodo::Numero || n.clase == TClaseNodo::Variable || n.clase == TClaseNodo::Constante;
}

// The accented letters are single-byte escapes, so the spoken text comes out in the same
// Windows-1252 bytes as the formula text.
std::string Habla(const TNodo& n) {
    switch (n.clase) {
        case TClaseNodo::Numero:
        case TClaseNodo::Variable:
            return n.texto;
        case TClaseNodo::Constante:
            return n.texto;
        case TClaseNodo::Funcion:
            return n.texto + " de " + Lista(n.hijos, " coma ");
        case TClaseNodo::Raiz:
            // With two children, as from root(x, 3), the index is read before the radicand.
            if (n.hijos.size() == 2) return "ra\xEDz de \xEDndice " + Habla(n.hijos[1]) + " de " + Habla(n.hijos[0]);
            return "ra\xEDz cuadrada de " + Habla(n.hijos[0]);
        case TClaseNodo::Absoluto:
            return "valor absoluto de " + Habla(n.hijos[0]);
        case TClaseNodo::Grupo:
            return "abre par\xE9ntesis " + Habla(n.hijos[0]) + " cierra par\xE9ntesis";
        case TClaseNodo::Yuxtapuesto:
            return Lista(n.hijos, " ");
        case TClaseNodo::Binario: {
            const std::string& o = n.texto;
            // An operator that matches none before, which from the reader can only be "<>", falls
            // to the last phrase.
            const char* p = o == "+"    ? " m\xE1s "
                            : o == "-"  ? " menos "
                            : o == "*"  ? " por "
                            : o == "="  ? " igual a "
                            : o == "<"  ? " menor que "
                            : o == ">"  ? " mayor que "
                            : o == "<=" ? " menor o igual que "
                            : o == ">=" ? " mayor o igual que "
                                        : " distinto de ";
            return Habla(n.hijos[0]) + p + Habla(n.hijos[1]);
        }
        case TClaseNodo::Fraccion: {
            // The parentheses that only group a numerator or denominator are not read.
            const TNodo& a = SinGrupo(n.hijos[0]);
            const TNodo& b = SinGrupo(n.hijos[1]);
            // Two plain parts make a short phrase. Anything larger is framed with a start and an
            // end, so the listener hears where the fraction stops.
            if (Simple(a) && Simple(b)) return Habla(a) + " entre " + Habla(b);
            return "fracci\xF3n: " + Habla(a) + ", entre " + Habla(b) + ", fin de fracci\xF3n";
        }
        case TClaseNodo::Potencia: {
            const TNodo& e = SinGrupo(n.hijos[1]);
            const TNodo& b = n.hijos[0];
            // A base that is neither plain nor already parenthesised, such as the sum in pow(x+1,
            // 2), gets spoken parentheses so the exponent is heard to apply to all of it.
            const std::string base = Simple(b) || b.clase == TClaseNodo::Grupo
                                         ? Habla(b)
                                         : "abre par\xE9ntesis " + Habla(b) + " cierra par\xE9ntesis";
            // Only the literal texts "2" and "3" get the square and cube phrases; "2.0" is read as
            // a general exponent.
            if (e.clase == TClaseNodo::Numero && e.texto == "2") return base + " al cuadrado";
            if (e.clase == TClaseNodo::Numero && e.texto == "3") return base + " al cubo";
            return base + " elevado a " + Habla(SinGrupo(e));
        }
        case TClaseNodo::Indice:
            return Habla(n.hijos[0]) + " sub " + Habla(n.hijos[1]);
        case TClaseNodo::Signo:
            return (n.texto == "-" ? "menos " : "m\xE1s ") + Habla(n.hijos[0]);
    }
    return {};
}

}  // namespace

std::string FormulaHablada(const TNodo& nodo) { return Habla(nodo); }

}  // namespace formula
