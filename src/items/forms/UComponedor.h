// The equation typesetter: a formula text laid out as a tree of boxes and
// drawn on a QPainter with a given font and colour.
//
// Layout (Compone) and drawing (Dibuja) are apart, so the layout can be
// checked from its numbers alone. Every box has a width, an ascent above its
// baseline and a descent below it, and places its children by offsets from
// its own left end on the baseline (y grows downwards, as on the screen).
//
// Fractions put the numerator over a bar on the maths axis and the
// denominator under it, each centred; powers raise their exponent and
// indices lower theirs, one size smaller (two levels at most); roots draw a
// radical sign as tall as their content with a bar over it; parentheses
// and absolute-value bars grow with what they hold; function names and
// numbers stand upright, variables in italics; "*" shows as a centred dot,
// "-" as a minus sign, "<=", ">=", "<>" as their relation signs. Symbols the
// given font lacks come from a maths font (Latin Modern Math, STIX Math or
// DejaVu Math TeX Gyre, whichever is installed); without any, the given
// font is used as it is.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QString>
#include <string_view>
#include <vector>

#include "UArbolFormula.h"

class QPainter;

namespace componedor {

enum class TTipoCaja {
    Fila,        // children side by side on one baseline
    Glifo,       // text in one font
    Regla,       // a filled bar covering the box (fraction bar)
    Trazo,       // a drawn shape (radical sign, tall delimiter)
    Fraccion,    // children: numerator, bar, denominator
    Potencia,    // children: base, exponent
    Indice,      // children: base, index
    Raiz,        // children: sign, radicand [, index]
    Delimitado,  // children: opening, content, closing
    Espacio,
};

struct TCaja {
    struct THijo;
    TTipoCaja tipo = TTipoCaja::Fila;
    double ancho = 0, ascenso = 0, descenso = 0;
    // Glifo
    QString texto;
    QFont fuente;
    bool cursiva = false;
    // Trazo: in box coordinates (left end on the baseline, y downwards);
    // filled when `grosor` is 0, else stroked with that width.
    QPainterPath trazo;
    double grosor = 0;
    std::vector<THijo> hijos;

    double Alto() const { return ascenso + descenso; }
};

struct TCaja::THijo {
    double x = 0, y = 0;  // the child's left end on its baseline, from the parent's
    TCaja caja;
};

// The size levels: text, script (exponents, indices) and script-script.
inline constexpr double kEscalas[] = {1.0, 0.71, 0.5041};

// The maths font at a pixel size; its family is empty when none is
// installed.
QFont FuenteMatematica(double pixeles);
bool HayFuenteMatematica();

// The font in which `texto` is drawn: `fuente` when it has every character,
// else the maths font of the same size (when that has them).
QFont FuenteConGlifos(const QFont& fuente, const QString& texto);

// Lays out a formula text. Throws formula::TErrorFormulaTexto for a text
// that cannot be read.
TCaja Compone(std::string_view texto, const QFont& fuente);
TCaja Compone(const formula::TNodo& nodo, const QFont& fuente);

// Draws a laid-out formula with its left end on the baseline at `origen`.
void Dibuja(QPainter& p, const TCaja& caja, QPointF origen, const QColor& color);
// The same with the top-left corner of the formula at `esquina`.
inline void DibujaEn(QPainter& p, const TCaja& caja, QPointF esquina, const QColor& color) {
    Dibuja(p, caja, esquina + QPointF(0, caja.ascenso), color);
}

}  // namespace componedor
