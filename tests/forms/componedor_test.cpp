/*
 * Tests the formula typesetter: Compone turns formula text into a tree of TCaja boxes. Each box
 * has a type, a width, an ascent and a descent, and each child sits at an offset from its parent's
 * baseline. The helpers walk the tree, adding up offsets to give each box a place relative to the
 * formula's baseline, and pick boxes by type. The tests check the geometry of fractions, scripts,
 * delimiters and roots, the choice of text and fonts, rejected input, the drawn ink, and how the
 * preview widget TVistaFormula shrinks a formula that does not fit.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <functional>

#include "UCajaFormula.h"
#include "UComponedor.h"

using componedor::Compone;
using componedor::TCaja;
using componedor::TTipoCaja;

namespace {

// A box of the tree with its place: the left end of its baseline, from the
// formula's own.
struct Lugar {
    // Left null when no box was found; Primera returns this empty place and tests ASSERT on `caja`
    // first.
    const TCaja* caja = nullptr;
    double x = 0, y = 0;
    // y grows downward as in Qt, so the top is the baseline minus the ascent.
    double Arriba() const { return y - caja->ascenso; }
    double Abajo() const { return y + caja->descenso; }
};

// Visits a box before its children, depth-first, passing each box its place as the parent's place
// plus the child's offset.
void Recorre(const TCaja& c, double x, double y, const std::function<void(const Lugar&)>& f) {
    f({&c, x, y});
    for (const auto& h : c.hijos) Recorre(h.caja, x + h.x, y + h.y, f);
}

// Collects matches in visiting order; tests that compare glyph lists depend on that order.
std::vector<Lugar> Todas(const TCaja& c, TTipoCaja tipo) {
    std::vector<Lugar> r;
    Recorre(c, 0, 0, [&](const Lugar& l) {
        if (l.caja->tipo == tipo) r.push_back(l);
    });
    return r;
}

Lugar Primera(const TCaja& c, TTipoCaja tipo) {
    auto r = Todas(c, tipo);
    return r.empty() ? Lugar{} : r.front();
}

// at() throws if the box has fewer children than expected, instead of reading past the end.
Lugar Hijo(const Lugar& l, size_t i) {
    const auto& h = l.caja->hijos.at(i);
    return {&h.caja, l.x + h.x, l.y + h.y};
}

// The size is set in pixels so expected sizes follow from it directly, such as 14 px exponents
// from a 20 px font.
QFont Fuente(int px) {
    QFont f("Arial");
    f.setPixelSize(px);
    return f;
}

}  // namespace

// A fraction has exactly three children: numerator, bar (a Regla) and denominator. A negative bar
// top means the bar lies above the baseline.
TEST(Componedor, FractionBarLiesBetweenNumeratorAndDenominatorOnTheAxis) {
    for (const char* texto : {"(x+1)/(x-1)", "1/2", "(x^2+1)/y", "a/(b/(c+d))"}) {
        SCOPED_TRACE(texto);
        const TCaja c = Compone(texto, Fuente(20));
        const Lugar f = Primera(c, TTipoCaja::Fraccion);
        ASSERT_TRUE(f.caja);
        ASSERT_EQ(f.caja->hijos.size(), 3u);
        const Lugar num = Hijo(f, 0), barra = Hijo(f, 1), den = Hijo(f, 2);
        EXPECT_EQ(barra.caja->tipo, TTipoCaja::Regla);
        EXPECT_LT(num.Abajo(), barra.Arriba());
        EXPECT_GT(den.Arriba(), barra.Abajo());
        // The bar stands above the baseline (on the axis) and spans both parts.
        EXPECT_LT(barra.Arriba(), 0);
        // The bar is at least as wide as each part.
        EXPECT_GE(barra.caja->ancho, num.caja->ancho);
        EXPECT_GE(barra.caja->ancho, den.caja->ancho);
        // The narrower part is centred over the bar.
        const Lugar& estrecha = num.caja->ancho < den.caja->ancho ? num : den;
        // The centres must agree within half a pixel.
        EXPECT_NEAR(estrecha.x + estrecha.caja->ancho / 2, barra.x + barra.caja->ancho / 2, 0.5);
        // The grouping parentheses of a part are not drawn.
        if (std::string(texto) == "(x+1)/(x-1)") {
            EXPECT_TRUE(Todas(c, TTipoCaja::Delimitado).empty());
        }
    }
}

// A script starts at or after the right end of its base. An exponent sits and ends above the
// baseline, while an index sits below it.
TEST(Componedor, ExponentsAreRaisedAndIndicesLoweredInASmallerSize) {
    const struct {
        const char* texto;
        TTipoCaja tipo;
    } casos[] = {{"x^2", TTipoCaja::Potencia}, {"(x+1)^(n-1)", TTipoCaja::Potencia},
                 {"2^-3", TTipoCaja::Potencia}, {"pow(x+1,2)", TTipoCaja::Potencia},
                 {"x_1", TTipoCaja::Indice}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        const TCaja c = Compone(caso.texto, Fuente(20));
        const Lugar s = Primera(c, caso.tipo);
        ASSERT_TRUE(s.caja);
        const Lugar base = Hijo(s, 0), script = Hijo(s, 1);
        EXPECT_GE(script.x, base.x + base.caja->ancho - 0.01);
        if (caso.tipo == TTipoCaja::Potencia) {
            EXPECT_LT(script.y, 0);
            EXPECT_LT(script.Abajo(), 0) << "the exponent stands wholly above the baseline";
        } else {
            EXPECT_GT(script.y, 0);
        }
        const auto glifos = Todas(*script.caja, TTipoCaja::Glifo);
        ASSERT_FALSE(glifos.empty());
        // 20 x 0.71 is 14.2, which gives 14 px.
        EXPECT_EQ(glifos.front().caja->fuente.pixelSize(), 14);  // 20 x 0.71
    }
    // A compound base raised by pow() is bracketed.
    EXPECT_EQ(Todas(Compone("pow(x+1,2)", Fuente(20)), TTipoCaja::Delimitado).size(), 1u);
    // An exponent of an exponent is smaller again, and no smaller after that.
    const auto glifos = Todas(Compone("x^y^z^w", Fuente(20)), TTipoCaja::Glifo);
    // A second level gives 20 x 0.71 x 0.71, about 10 px, and the fourth glyph shows the size
    // stops shrinking there.
    ASSERT_EQ(glifos.size(), 4u);
    EXPECT_EQ(glifos[2].caja->fuente.pixelSize(), 10);
    EXPECT_EQ(glifos[3].caja->fuente.pixelSize(), 10);
}

// The opening delimiter is at least 0.85 of its content's height, matches the closing one within
// 0.01, and both lie outside the content horizontally. Across the nested parenthesis cases the
// height never decreases; the abs case is left out of that ordering.
TEST(Componedor, ParenthesesAndBarsGrowWithTheirContentAboutTheAxis) {
    double anterior = 0;
    for (const char* texto : {"(x)", "(x^2)", "((x+1)/(x-1))", "((1+1/(1+x))/(2+3/(x^2+1)))", "abs(1/(1+x))"}) {
        SCOPED_TRACE(texto);
        const TCaja c = Compone(texto, Fuente(20));
        const Lugar d = Primera(c, TTipoCaja::Delimitado);
        ASSERT_TRUE(d.caja);
        const Lugar abre = Hijo(d, 0), dentro = Hijo(d, 1), cierra = Hijo(d, 2);
        EXPECT_GE(abre.caja->Alto(), 0.85 * dentro.caja->Alto());
        EXPECT_NEAR(abre.caja->Alto(), cierra.caja->Alto(), 0.01);
        EXPECT_LE(abre.x + abre.caja->ancho, dentro.x + 0.01);
        EXPECT_GE(cierra.x, dentro.x + dentro.caja->ancho - 0.01);
        if (std::string(texto) != "abs(1/(1+x))") {
            EXPECT_GE(abre.caja->Alto(), anterior);
            anterior = abre.caja->Alto();
        }
        // Only drawn delimiters are checked against the bar of 1/2, within one pixel of its
        // centre.
        if (abre.caja->tipo == TTipoCaja::Trazo) {
            // A drawn delimiter is centred on the axis, where a fraction's bar lies.
            const TCaja mitad = Compone("1/2", Fuente(20));
            const Lugar barra = Primera(mitad, TTipoCaja::Regla);
            ASSERT_TRUE(barra.caja);
            const double centro = (abre.Arriba() + abre.Abajo()) / 2;
            EXPECT_NEAR(centro, (barra.Arriba() + barra.Abajo()) / 2, 1.0);
        }
    }
}

// Glyphs come in visiting order with their text and italic flag. Function names, digits, operators
// and pi are upright, and variables are italic. Operators become signs: * gives ·, - gives −, <=
// gives ≤ and <> gives ≠. log10 splits into "log" and "10".
TEST(Componedor, NamesUprightVariablesItalicOperatorsAsMathSigns) {
    const struct {
        const char* texto;
        std::vector<std::pair<QString, bool>> glifos;  // text, italic
    } casos[] = {
        {"sin(x)", {{"sin", false}, {"(", false}, {"x", true}, {")", false}}},
        {"2*x-1", {{"2", false}, {QString::fromUtf8("·"), false}, {"x", true}, {QString::fromUtf8("−"), false},
                   {"1", false}}},
        {"xy<=3", {{"x", true}, {"y", true}, {QString::fromUtf8("≤"), false}, {"3", false}}},
        {"a<>b", {{"a", true}, {QString::fromUtf8("≠"), false}, {"b", true}}},
        {"2*pi", {{"2", false}, {QString::fromUtf8("·"), false}, {QString::fromUtf8("π"), false}}},
        {"log10(x)", {{"log", false}, {"10", false}, {"(", false}, {"x", true}, {")", false}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        const auto glifos = Todas(Compone(caso.texto, Fuente(18)), TTipoCaja::Glifo);
        ASSERT_EQ(glifos.size(), caso.glifos.size());
        for (size_t i = 0; i < glifos.size(); ++i) {
            EXPECT_EQ(glifos[i].caja->texto, caso.glifos[i].first);
            EXPECT_EQ(glifos[i].caja->fuente.italic(), caso.glifos[i].second) << glifos[i].caja->texto.toStdString();
        }
    }
}

// The sign is a Trazo whose path is moved to the sign's place before measuring. Its top must clear
// the radicand by over 1 px, its bottom must reach the radicand's bottom, and it must extend past
// the radicand's right end. The radicand starts at least 0.4 x 20 = 8 px right of the sign's left
// edge.
TEST(Componedor, RootBarClearsItsContent) {
    for (const char* texto : {"sqrt(x)", "sqrt((x+1)/2)", "root(x^2+1,3)"}) {
        SCOPED_TRACE(texto);
        const TCaja c = Compone(texto, Fuente(20));
        const Lugar r = Primera(c, TTipoCaja::Raiz);
        ASSERT_TRUE(r.caja);
        const Lugar signo = Hijo(r, 0), radicando = Hijo(r, 1);
        ASSERT_EQ(signo.caja->tipo, TTipoCaja::Trazo);
        const QRectF trazo = signo.caja->trazo.boundingRect().translated(signo.x, signo.y);
        EXPECT_LT(trazo.top(), radicando.Arriba() - 1) << "the bar stands above the radicand";
        EXPECT_GE(trazo.bottom(), radicando.Abajo() - 0.01);
        EXPECT_GE(trazo.right(), radicando.x + radicando.caja->ancho);
        EXPECT_GE(radicando.x, trazo.left() + 0.4 * 20);
    }
}

// At both sizes each child's ascent and descent stay within its parent's, allowing 0.01 of
// rounding.
TEST(Componedor, BoxesEncloseTheirChildrenAndScaleWithTheFont) {
    const char* texto = "y=(2*x^2+3)/(x-1)+sqrt((x+1)/2)-abs(x)";
    for (int px : {12, 20}) {
        const TCaja c = Compone(texto, Fuente(px));
        Recorre(c, 0, 0, [](const Lugar& l) {
            for (const auto& h : l.caja->hijos) {
                EXPECT_LE(-h.y + h.caja.ascenso, l.caja->ascenso + 0.01);
                EXPECT_LE(h.y + h.caja.descenso, l.caja->descenso + 0.01);
            }
        });
    }
    const TCaja chica = Compone(texto, Fuente(15)), grande = Compone(texto, Fuente(30));
    // Doubling the font from 15 to 30 px must roughly double width and height, within the given
    // tolerances.
    EXPECT_NEAR(grande.ancho / chica.ancho, 2.0, 0.12);
    EXPECT_NEAR(grande.Alto() / chica.Alto(), 2.0, 0.15);
}

// Unbalanced brackets, doubled or trailing operators, empty calls, missing arguments, unknown
// characters and a bare dot all throw TErrorFormulaTexto.
TEST(Componedor, TextsItCannotBuildThrow) {
    for (const char* texto : {"", "(2+", "x)", "2**3", "2+", "/3", "sqrt()", "pow(2)", "2$3", "()", "_q",
                              "x^", "."}) {
        SCOPED_TRACE(texto);
        EXPECT_THROW(Compone(texto, Fuente(16)), formula::TErrorFormulaTexto);
    }
    // Nesting 200 deep and 2000 characters of input are also rejected with the same error.
    EXPECT_THROW(Compone(std::string(200, '(') + "x" + std::string(200, ')'), Fuente(16)),
                 formula::TErrorFormulaTexto);
    EXPECT_THROW(Compone(std::string(2000, 'x'), Fuente(16)), formula::TErrorFormulaTexto);
}

// Drawing at (10,10) on white, every non-white pixel must be redder than green, more than 200 must
// be inked, and none may fall more than a pixel outside the box.
TEST(Componedor, DrawsInkInTheGivenColourWithinItsBox) {
    const TCaja c = Compone("(x+1)/(x-1)+sqrt(2)", Fuente(20));
    QImage img(static_cast<int>(c.ancho) + 20, static_cast<int>(c.Alto()) + 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    componedor::DibujaEn(p, c, QPointF(10, 10), QColor(200, 0, 0));
    p.end();
    int tinta = 0, fuera = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor px = img.pixelColor(x, y);
            if (px == Qt::white) continue;
            EXPECT_GT(px.red(), px.green());  // red ink blended on white
            ++tinta;
            if (x < 9 || y < 9 || x > 11 + c.ancho || y > 11 + c.Alto()) ++fuera;
        }
    EXPECT_GT(tinta, 200);
    EXPECT_EQ(fuera, 0);
}

TEST(Componedor, SymbolsTheTextFontLacksComeFromTheMathsFont) {
    // The test is skipped when no maths font is installed, since there is nothing to fall back to.
    if (!componedor::HayFuenteMatematica()) GTEST_SKIP() << "no maths font installed";
    QFont f("Arial");
    f.setPixelSize(20);
    // A text the font can show keeps the font unchanged.
    EXPECT_EQ(componedor::FuenteConGlifos(f, "x"), f);
    // No text font carries the mathematical italic letters.
    const QString italica = QString::fromUcs4(U"\U0001D465");
    // This mathematical italic letter needs the maths font, and the fallback keeps the 20 px size.
    const QFont m = componedor::FuenteConGlifos(f, italica);
    EXPECT_EQ(m.family(), componedor::FuenteMatematica(20).family());
    EXPECT_EQ(m.pixelSize(), 20);
}

// The preview of the formula box is 209 by 128 pixels in the demo's items:
// a formula longer or taller than its picture is drawn smaller, whole,
// inside the margins, instead of running past the edge; one that fits
// keeps its size.
TEST(Componedor, PreviewDrawsAFormulaTooLargeForItSmallerAndWhole) {
    // Each case states whether the formula fits a 209-pixel-wide picture of the given height.
    const struct {
        const char* texto;
        int alto;  // of the picture
        bool cabe;
    } casos[] = {
        {"y=2*x+3", 128, true},
        {"y=(3*x^2+x-17)/(x^3+4)-(x+1/(x-2))^2+5*x^3", 128, false},
        {"1/(1+1/(1+1/(1+1/(1+x))))", 128, true},
        {"1/(1+1/(1+1/(1+1/(1+x))))", 70, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        TVistaFormula vista;
        vista.resize(209, caso.alto);
        QFont f("Arial");
        f.setPointSize(18);
        vista.SetFuente(f, QColor(200, 0, 0));
        vista.SetFondo(Qt::white);
        vista.Muestra(caso.texto);
        ASSERT_TRUE(vista.Compuesta());
        const TCaja& c = *vista.Caja();
        // A margin of 10 px on every side leaves 209 - 20 = 189 px of width and the height minus
        // 20 px. The formula fits when both of its sides are within these.
        EXPECT_EQ(c.ancho <= 189 && c.Alto() <= caso.alto - 20, caso.cabe) << c.ancho << " x " << c.Alto();
        // A formula that fits keeps scale 1; one that does not is drawn at a smaller scale.
        if (caso.cabe)
            EXPECT_EQ(vista.Escala(), 1.0);
        else
            EXPECT_LT(vista.Escala(), 1.0);
        const QImage img = vista.grab().toImage();
        int tinta = 0, fuera = 0, derecha = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if (img.pixelColor(x, y) == Qt::white) continue;
                ++tinta;
                derecha = std::max(derecha, x);
                // Antialiasing and an italic overhang may touch a pixel or two past 10.
                if (x < 6 || y < 6 || x > img.width() - 6 || y > img.height() - 6) ++fuera;
            }
        // The check for margin ink uses 6 px rather than 10, leaving room for antialiasing and
        // italic overhang.
        EXPECT_GT(tinta, 100);
        // When height / (alto - 20) is less than width / 189, the width is the side that limits
        // the scale. In that case the shrunk ink must reach within 20 px of the right edge.
        EXPECT_EQ(fuera, 0) << "ink in the margins: the formula is cut off";
        // A shrunk formula spans the picture's width, not a corner of it.
        if (!caso.cabe && c.Alto() * 189 < c.ancho * (caso.alto - 20)) EXPECT_GT(derecha, img.width() - 20);
    }
}
