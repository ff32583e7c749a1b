/*
 * Typesets a parsed formula tree into a tree of measured boxes and paints it. TComponedor::Nodo
 * walks the TNodo tree recursively. Each builder returns a TCaja with its width, ascent and
 * descent, and its children placed at offsets from its own baseline origin; y grows downwards, so
 * negative offsets lie above the baseline. Sizes come from three levels built once per Compone
 * call: level 0 for the text, smaller ones for scripts, nested fractions and root indices.
 * DibujaCaja then walks the finished tree, adding offsets and drawing glyphs, rules and paths in
 * one colour.
 */
#include "UComponedor.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace componedor {

using formula::TClaseNodo;
using formula::TNodo;

namespace {

const QString& FamiliaMatematica() {
    // Looked up once per run: the first installed family in the list, or empty when none is, which
    // HayFuenteMatematica reports.
    static const QString familia = [] {
        const QStringList instaladas = QFontDatabase::families();
        for (const char* f : {"Latin Modern Math", "STIX Math", "STIX Two Math", "DejaVu Math TeX Gyre"})
            if (instaladas.contains(QString::fromLatin1(f))) return QString::fromLatin1(f);
        return QString();
    }();
    return familia;
}

// The fonts and measures of one size level.
struct TNivel {
    QFont recta, cursiva;
    QFontMetricsF mRecta, mCursiva;
    // em is the size in pixels, xh the x-height, theta the rule thickness, and eje the height of
    // the maths axis above the baseline.
    double em, xh, theta, eje;

    explicit TNivel(const QFont& f)
        : recta(f), cursiva(f), mRecta(f), mCursiva(f), em(0), xh(0), theta(0), eje(0) {
        cursiva.setItalic(true);
        mCursiva = QFontMetricsF(cursiva);
        // A font sized in points has no pixel size, so the line height is used as the em.
        em = f.pixelSize() > 0 ? f.pixelSize() : mRecta.height();
        xh = mRecta.xHeight();
        // Rules are at least one pixel thick, whatever the font reports.
        theta = std::max(1.0, mRecta.lineWidth());
        // The maths axis: where the minus sign's bar stands.
        const QRectF menos = mRecta.tightBoundingRect(QString(QChar(0x2212)));
        // Qt's y grows downwards, so the bar's centre has negative y: a bar centred 5 pixels above
        // the baseline gives eje 5. Without ink for the minus sign, half the x-height is taken.
        eje = menos.isEmpty() ? xh / 2 : -menos.center().y();
    }
};

class TComponedor {
public:
    explicit TComponedor(const QFont& base) {
        QFont f = base;
        // The pixel size comes from the font, else from what the font engine resolves, else 16.
        double px = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
        if (px <= 0) px = 16;
        for (int i = 0; i < 3; ++i) {
            QFont n = f;
            // Each level scales the base size by kEscalas and is at least 6 pixels. Level fonts
            // are upright, and TNivel makes the italic copy.
            n.setPixelSize(std::max(6, static_cast<int>(std::lround(px * kEscalas[i]))));
            n.setItalic(false);
            niveles_[i].emplace(n);
        }
    }

    // nivel picks the size level (0 to 2). fracciones counts the fractions enclosing the node, and
    // only Fraccion reads it, to choose its size.
    TCaja Nodo(const TNodo& n, int nivel, int fracciones) {
        const TNivel& N = *niveles_[nivel];
        switch (n.clase) {
            case TClaseNodo::Numero:
                return Glifo(QString::fromLatin1(n.texto.c_str()), nivel, false);
            case TClaseNodo::Variable:
                return Glifo(QString::fromLatin1(n.texto.c_str()), nivel, true);
            case TClaseNodo::Constante:
                // Only "pi" becomes π; any other constant is drawn as e.
                return Glifo(n.texto == "pi" ? QString(QChar(0x03C0)) : QString("e"), nivel, false);
            case TClaseNodo::Funcion:
                return Funcion(n, nivel, fracciones);
            case TClaseNodo::Raiz:
                return Raiz(n, nivel, fracciones);
            case TClaseNodo::Absoluto:
                return Delimita(Nodo(n.hijos[0], nivel, fracciones), '|', '|', nivel);
            case TClaseNodo::Grupo:
                return Delimita(Nodo(n.hijos[0], nivel, fracciones), '(', ')', nivel);
            case TClaseNodo::Yuxtapuesto: {
                std::vector<TCaja> partes;
                for (size_t i = 0; i < n.hijos.size(); ++i) {
                    // Two numbers side by side keep a thin space, so 2 3 is not read 23.
                    if (i > 0 && n.hijos[i].clase == TClaseNodo::Numero &&
                        n.hijos[i - 1].clase == TClaseNodo::Numero)
                        partes.push_back(Espacio(3 * N.em / 18));
                    partes.push_back(Nodo(n.hijos[i], nivel, fracciones));
                }
                return Fila(std::move(partes));
            }
            case TClaseNodo::Binario:
                return Binario(n, nivel, fracciones);
            case TClaseNodo::Fraccion:
                return Fraccion(n, nivel, fracciones);
            case TClaseNodo::Potencia:
                return Script(n, nivel, fracciones, true);
            case TClaseNodo::Indice:
                return Script(n, nivel, fracciones, false);
            case TClaseNodo::Signo:
                // Anything but "-" is drawn as a plus sign; "-" uses the real minus sign.
                return Fila({Glifo(n.texto == "-" ? QString(QChar(0x2212)) : QString("+"), nivel, false),
                             Nodo(n.hijos[0], nivel, fracciones)});
        }
        return {};
    }

private:
    static TCaja Espacio(double ancho) {
        TCaja c;
        c.tipo = TTipoCaja::Espacio;
        c.ancho = ancho;
        return c;
    }

    // Parts go side by side on a shared baseline, each starting where the last one's advance ends.
    // Widths 10, 4 and 6 put them at 0, 10 and 14, for a total of 20. Ascent and descent are the
    // largest of the parts.
    static TCaja Fila(std::vector<TCaja> partes, TTipoCaja tipo = TTipoCaja::Fila) {
        TCaja c;
        c.tipo = tipo;
        double x = 0;
        for (TCaja& p : partes) {
            c.ascenso = std::max(c.ascenso, p.ascenso);
            c.descenso = std::max(c.descenso, p.descenso);
            const double w = p.ancho;
            c.hijos.push_back({x, 0, std::move(p)});
            x += w;
        }
        c.ancho = x;
        return c;
    }

    TCaja Glifo(const QString& texto, int nivel, bool cursiva) {
        const TNivel& N = *niveles_[nivel];
        TCaja c;
        c.tipo = TTipoCaja::Glifo;
        c.texto = texto;
        c.cursiva = cursiva;
        // A character missing from the level's font is taken from the maths font. The cached
        // metrics are reused only when the font stayed the level's own.
        c.fuente = FuenteConGlifos(cursiva ? N.cursiva : N.recta, texto);
        const QFontMetricsF m = c.fuente == N.recta ? N.mRecta : c.fuente == N.cursiva ? N.mCursiva
                                                                                    : QFontMetricsF(c.fuente);
        const QRectF tinta = m.tightBoundingRect(texto);
        c.ancho = m.horizontalAdvance(texto);
        // Letters and digits stand at least x-high, so a row of them keeps one line.
        c.ascenso = std::max(-tinta.top(), N.xh);
        // Depth never goes negative, so a glyph wholly above the baseline adds no descent.
        c.descenso = std::max(0.0, tinta.bottom());
        // An italic letter leans past its advance: the overhang is kept
        // as room so the next symbol does not touch it.
        if (cursiva) c.ancho = std::max(c.ancho, tinta.right());
        return c;
    }

    TCaja Operador(const QString& simbolo, double espacio, int nivel) {
        const TNivel& N = *niveles_[nivel];
        // Spaces are counted in eighteenths of an em and halved in scripts. A relation (5) at
        // level 0 with an 18-pixel em gets 5 pixels each side.
        const double s = (nivel == 0 ? espacio : espacio / 2) * N.em / 18;
        return Fila({Espacio(s), Glifo(simbolo, nivel, false), Espacio(s)});
    }

    TCaja Binario(const TNodo& n, int nivel, int fracciones) {
        const std::string& o = n.texto;
        QString simbolo;
        double espacio = 4;  // binary operators: a medium space each side; relations a thick one
        if (o == "+") simbolo = "+";
        else if (o == "-") simbolo = QChar(0x2212);
        else if (o == "*") simbolo = QChar(0x00B7);
        else {
            // Relations get the thicker space. Any operator not named above is drawn as its own
            // text.
            espacio = 5;
            simbolo = o == "<=" ? QString(QChar(0x2264))
                      : o == ">=" ? QString(QChar(0x2265))
                      : o == "<>" ? QString(QChar(0x2260))
                                  : QString::fromLatin1(o.c_str());
        }
        return Fila({Nodo(n.hijos[0], nivel, fracciones), Operador(simbolo, espacio, nivel),
                     Nodo(n.hijos[1], nivel, fracciones)});
    }

    // A fraction's or an exponent's parts lose the parentheses that only
    // group them in the typed text.
    static const TNodo& SinGrupo(const TNodo& n) { return n.clase == TClaseNodo::Grupo ? n.hijos[0] : n; }

    TCaja Fraccion(const TNodo& n, int nivel, int fracciones) {
        // The outermost fraction keeps the text size; nested ones shrink.
        const int sub = fracciones == 0 ? nivel : std::min(2, nivel + 1);
        const TNivel& N = *niveles_[nivel];
        TCaja num = Nodo(SinGrupo(n.hijos[0]), sub, fracciones + 1);
        TCaja den = Nodo(SinGrupo(n.hijos[1]), sub, fracciones + 1);
        const double theta = N.theta, hueco = (nivel == 0 ? 2.5 : 1.5) * theta;
        const double margen = 2 * N.em / 18;
        const double ancho = std::max(num.ancho, den.ancho) + 2 * margen;
        // The numerator's baseline sits high enough that its descent clears the bar's top by
        // hueco. With eje 5, theta 1, hueco 2.5 and descent 3, it stands 11 pixels above the
        // baseline. The denominator mirrors this below.
        const double subeNum = N.eje + theta / 2 + hueco + num.descenso;
        const double bajaDen = theta / 2 + hueco + den.ascenso - N.eje;
        TCaja barra;
        barra.tipo = TTipoCaja::Regla;
        barra.ancho = ancho;
        barra.ascenso = N.eje + theta / 2;
        // The bar lies wholly above the baseline, so this depth is negative and the rule spans
        // from eje + theta/2 down to eje − theta/2.
        barra.descenso = theta / 2 - N.eje;
        TCaja c;
        c.tipo = TTipoCaja::Fraccion;
        const double lado = N.em / 18;  // a little room either side of the bar
        c.ancho = ancho + 2 * lado;
        c.ascenso = subeNum + num.ascenso;
        c.descenso = bajaDen + den.descenso;
        // Numerator and denominator are centred over the bar, which starts after the side room.
        const double xn = lado + (ancho - num.ancho) / 2, xd = lado + (ancho - den.ancho) / 2;
        c.hijos.push_back({xn, -subeNum, std::move(num)});
        c.hijos.push_back({lado, 0, std::move(barra)});
        c.hijos.push_back({xd, bajaDen, std::move(den)});
        return c;
    }

    // Bases that read as one unit and need no parentheses under a script.
    static bool Atomico(const TNodo& n) {
        switch (n.clase) {
            case TClaseNodo::Numero: case TClaseNodo::Variable: case TClaseNodo::Constante:
            case TClaseNodo::Grupo: case TClaseNodo::Funcion: case TClaseNodo::Raiz:
            case TClaseNodo::Absoluto: case TClaseNodo::Indice:
                return true;
            default:
                return false;
        }
    }

    TCaja Script(const TNodo& n, int nivel, int fracciones, bool arriba) {
        const TNivel& N = *niveles_[nivel];
        const TNodo& b = n.hijos[0];
        TCaja base = Nodo(b, nivel, fracciones);
        // A compound base (x+1 raised by pow(x+1,2), a fraction) is bracketed.
        if (!Atomico(b)) base = Delimita(std::move(base), '(', ')', nivel);
        const int sub = std::min(2, nivel + 1);
        // The script is one level smaller. The fraction count is passed on unchanged, so a first
        // fraction inside an exponent keeps the exponent's level.
        TCaja s = Nodo(SinGrupo(n.hijos[1]), sub, fracciones);
        double y;
        if (arriba) {
            // The superscript rises by the largest of 0.4 em, its own depth plus a quarter
            // x-height, and the base's ascent less a quarter em. With em 20, x-height 10, depth 2
            // and base ascent 14, that is max(8, 4.5, 9) = 9, so y = -9.
            y = -std::max({0.40 * N.em, s.descenso + N.xh / 4, base.ascenso - 0.25 * N.em});
        } else {
            // The subscript drops by the largest of 0.247 em, its height above 0.8 x-height, and
            // the base's depth plus 0.05 em.
            y = std::max({0.247 * N.em, s.ascenso - 0.8 * N.xh, base.descenso + 0.05 * N.em});
        }
        TCaja c;
        c.tipo = arriba ? TTipoCaja::Potencia : TTipoCaja::Indice;
        const double xs = base.ancho;
        // A thirty-sixth of an em of room follows the script.
        c.ancho = xs + s.ancho + N.em / 36;
        c.ascenso = std::max(base.ascenso, s.ascenso - y);
        c.descenso = std::max(base.descenso, s.descenso + y);
        c.hijos.push_back({0, 0, std::move(base)});
        c.hijos.push_back({xs, y, std::move(s)});
        return c;
    }

    TCaja Funcion(const TNodo& n, int nivel, int fracciones) {
        const TNivel& N = *niveles_[nivel];
        QString nombre = QString::fromLatin1(n.texto.c_str());
        TCaja cabeza;
        // log10 and log2 show their base as an index.
        const QString min = nombre.toLower();
        // The prefix is the typed name's first three letters, keeping its case. The base 10 or 2
        // is a numeric node one level smaller, lowered as an index.
        if ((min == "log10" || min == "log2")) {
            const TNodo base{TClaseNodo::Numero, min == "log10" ? "10" : "2", {}};
            TCaja log = Glifo(nombre.left(3), nivel, false);
            TCaja i = Nodo(base, std::min(2, nivel + 1), fracciones);
            const double y = std::max(0.247 * N.em, i.ascenso - 0.8 * N.xh);
            cabeza.tipo = TTipoCaja::Indice;
            cabeza.ancho = log.ancho + i.ancho;
            cabeza.ascenso = log.ascenso;
            cabeza.descenso = std::max(log.descenso, i.descenso + y);
            const double w = log.ancho;
            cabeza.hijos.push_back({0, 0, std::move(log)});
            cabeza.hijos.push_back({w, y, std::move(i)});
        } else {
            cabeza = Glifo(nombre, nivel, false);
        }
        std::vector<TCaja> args;
        for (size_t i = 0; i < n.hijos.size(); ++i) {
            if (i > 0) {
                args.push_back(Glifo(",", nivel, false));
                args.push_back(Espacio(3 * N.em / 18));
            }
            args.push_back(Nodo(n.hijos[i], nivel, fracciones));
        }
        // Arguments are separated by a comma and a thin space, bracketed together, and set an
        // eighteenth of an em after the name.
        return Fila({std::move(cabeza), Espacio(N.em / 18), Delimita(Fila(std::move(args)), '(', ')', nivel)});
    }

    TCaja Raiz(const TNodo& n, int nivel, int fracciones) {
        const TNivel& N = *niveles_[nivel];
        TCaja r = Nodo(n.hijos[0], nivel, fracciones);
        const double theta = N.theta, hueco = theta + N.xh / 4;
        const double arriba = r.ascenso + hueco + theta / 2;  // centre of the bar above the baseline
        const double abajo = std::max(r.descenso, N.xh * 0.1);
        const double alto = arriba + abajo;
        // The hook's width is 0.45 of the sign's height, held between half and one em: a 30-pixel
        // sign with a 20-pixel em gets 13.5.
        const double ancho = std::clamp(alto * 0.45, 0.5 * N.em, 1.0 * N.em);
        const double margen = N.em / 12;
        TCaja signo;
        signo.tipo = TTipoCaja::Trazo;
        signo.grosor = theta * 1.1;
        QPainterPath& p = signo.trazo;
        // The path runs from a short rising tick down to the bottom point, up to the top at the
        // hook's width, then along the bar over the radicand with a margin each side. It is
        // stroked with a round pen of width grosor.
        p.moveTo(0, -alto * 0.35 + abajo);
        p.lineTo(ancho * 0.22, -alto * 0.45 + abajo);
        p.lineTo(ancho * 0.55, abajo);
        p.lineTo(ancho, -arriba);
        p.lineTo(ancho + margen + r.ancho + margen, -arriba);
        signo.ancho = ancho + 2 * margen + r.ancho;
        signo.ascenso = arriba + theta;
        signo.descenso = abajo + theta / 2;

        TCaja c;
        c.tipo = TTipoCaja::Raiz;
        double x0 = 0;
        std::optional<TCaja> indice;
        double yIndice = 0;
        if (n.hijos.size() > 1) {
            // The index is two levels smaller, clamped to the smallest.
            indice = Nodo(n.hijos[1], std::min(2, nivel + 2), fracciones);
            // The index sits in the crook of the sign, a little above half its height.
            x0 = std::max(0.0, indice->ancho - ancho * 0.45);
            // The index's depth ends 0.55 of the sign's height above the sign's bottom. x0 moves
            // the sign right by however much the index is wider than 0.45 of the hook.
            yIndice = abajo - alto * 0.55 - indice->descenso;
        }
        c.ancho = x0 + signo.ancho + N.em / 18;
        // A further rule thickness of room is kept above the sign.
        c.ascenso = signo.ascenso + theta;
        c.descenso = signo.descenso;
        const double xr = x0 + ancho + margen;
        c.hijos.push_back({x0, 0, std::move(signo)});
        c.hijos.push_back({xr, 0, std::move(r)});
        if (indice) {
            c.ascenso = std::max(c.ascenso, indice->ascenso - yIndice);
            const double xi = std::max(0.0, x0 + ancho * 0.45 - indice->ancho);
            c.hijos.push_back({xi, yIndice, std::move(*indice)});
        }
        return c;
    }

    // One delimiter as tall as `alto`, centred on the axis: the font's own
    // glyph while that is tall enough, else a drawn one.
    TCaja Delimitador(char d, double alto, int nivel) {
        const TNivel& N = *niveles_[nivel];
        const QString s(QChar::fromLatin1(d));
        TCaja g = Glifo(s, nivel, false);
        // The font's glyph is used when it reaches 98% of the wanted height.
        if (g.Alto() >= alto * 0.98) return g;
        TCaja c;
        c.tipo = TTipoCaja::Trazo;
        const double arriba = N.eje + alto / 2, abajo = alto / 2 - N.eje;
        const double grueso = std::max(N.theta, 0.07 * N.em);
        QPainterPath& p = c.trazo;
        if (d == '|') {
            c.ancho = g.ancho;
            const double x = g.ancho / 2;
            // A drawn bar is a filled rectangle centred in the glyph's width.
            p.addRect(QRectF(x - grueso / 2, -arriba, grueso, alto));
        } else {
            // Parentheses grow wider with height, from the glyph's width up to 0.6 em.
            c.ancho = std::max(g.ancho, std::min(0.12 * alto + 0.15 * N.em, 0.6 * N.em));
            const double w = c.ancho;
            const bool abre = d == '(';
            // X mirrors the shape for the closing parenthesis.
            auto X = [&](double x) { return abre ? x : w - x; };
            const double curva = alto * 0.22;
            p.moveTo(X(0.85 * w), -arriba);
            // Two curves form a closed crescent: the outer one from top to bottom, the inner one
            // back up, grueso × 1.6 further in. The filled shape is thick in the middle and
            // pointed at its ends.
            p.cubicTo(X(0.05 * w), -arriba + curva, X(0.05 * w), abajo - curva, X(0.85 * w), abajo);
            p.cubicTo(X(0.05 * w + grueso * 1.6), abajo - curva, X(0.05 * w + grueso * 1.6), -arriba + curva,
                      X(0.85 * w), -arriba);
            p.closeSubpath();
        }
        c.ascenso = arriba;
        c.descenso = abajo;
        return c;
    }

    TCaja Delimita(TCaja dentro, char abre, char cierra, int nivel) {
        const TNivel& N = *niveles_[nivel];
        // As tall as the content, symmetric about the axis.
        const double delta = std::max(dentro.ascenso - N.eje, dentro.descenso + N.eje);
        // The delimiter may fall short of full size by 9.9% or by 0.3 em, whichever leaves it
        // taller. With delta 10 and em 20, it is max(18.02, 14) = 18.02.
        const double alto = std::max(2 * delta * 0.901, 2 * delta - 0.3 * N.em);
        TCaja a = Delimitador(abre, alto, nivel);
        TCaja b = Delimitador(cierra, alto, nivel);
        return Fila({std::move(a), std::move(dentro), std::move(b)}, TTipoCaja::Delimitado);
    }

    std::array<std::optional<TNivel>, 3> niveles_;
};

void DibujaCaja(QPainter& p, const TCaja& c, QPointF o, const QColor& color) {
    switch (c.tipo) {
        case TTipoCaja::Glifo:
            p.setFont(c.fuente);
            p.setPen(color);
            p.drawText(o, c.texto);
            return;
        case TTipoCaja::Regla:
            // A rule is filled from its top, ascent above the origin, for its full height.
            p.fillRect(QRectF(o.x(), o.y() - c.ascenso, c.ancho, c.Alto()), color);
            return;
        case TTipoCaja::Trazo:
            if (c.grosor > 0) {
                // Paths with a thickness are stroked with round ends; others are filled as closed
                // shapes.
                p.strokePath(c.trazo.translated(o), QPen(color, c.grosor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            } else {
                p.fillPath(c.trazo.translated(o), color);
            }
            return;
        default:
            // Container boxes draw each child at its offset from this origin.
            for (const TCaja::THijo& h : c.hijos) DibujaCaja(p, h.caja, o + QPointF(h.x, h.y), color);
    }
}

}  // namespace

bool HayFuenteMatematica() { return !FamiliaMatematica().isEmpty(); }

QFont FuenteMatematica(double pixeles) {
    QFont f(FamiliaMatematica());
    // At least one pixel.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixeles))));
    return f;
}

QFont FuenteConGlifos(const QFont& fuente, const QString& texto) {
    const QFontMetricsF m(fuente);
    bool todos = true;
    for (QChar ch : texto) todos = todos && m.inFont(ch);
    // An empty text counts as found, so the font is returned unchanged. So is a font that lacks
    // glyphs when no maths font is installed.
    if (todos || !HayFuenteMatematica()) return fuente;
    const double px = fuente.pixelSize() > 0 ? fuente.pixelSize() : QFontInfo(fuente).pixelSize();
    // The maths font keeps the pixel size and the slant of the font it replaces.
    QFont f = FuenteMatematica(px);
    f.setItalic(fuente.italic());
    return f;
}

// A fresh composer per call, starting at level 0 with no enclosing fraction.
TCaja Compone(const TNodo& nodo, const QFont& fuente) { return TComponedor(fuente).Nodo(nodo, 0, 0); }

TCaja Compone(std::string_view texto, const QFont& fuente) { return Compone(formula::LeeFormula(texto), fuente); }

void Dibuja(QPainter& p, const TCaja& caja, QPointF origen, const QColor& color) {
    // save and restore keep the antialiasing hints out of the caller's later drawing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DibujaCaja(p, caja, origen, color);
    p.restore();
}

}  // namespace componedor
