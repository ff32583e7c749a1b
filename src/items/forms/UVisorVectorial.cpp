/*
 * Paints the vector viewer: the background colour fills the whole widget, the picture goes at its
 * top-left corner, and then each line is drawn in the order it was added, with a filled triangle
 * at each end that asks for one. Every setter stores its value and calls update(), so a change
 * shows on the next paint.
 */
#include "UVisorVectorial.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

TVisorVectorial::TVisorVectorial(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TVisorVectorial::SetImagen(const QImage& imagen) {
    imagen_ = imagen;
    update();
}

void TVisorVectorial::SetColorFondo(const QColor& color) {
    fondo_ = color;
    update();
}

void TVisorVectorial::QuitaObjetos() {
    lineas_.clear();
    update();
}

void TVisorVectorial::AgregaLinea(const TLinea& linea) {
    lineas_.push_back(linea);
    update();
}

// Returns the first line with that name. The pointer points into lineas_, so AgregaLinea or
// QuitaObjetos may invalidate it.
const TVisorVectorial::TLinea* TVisorVectorial::Linea(const QString& nombre) const {
    for (const TLinea& l : lineas_)
        if (l.nombre == nombre) return &l;
    return nullptr;
}

std::pair<QPointF, QPointF> TVisorVectorial::Barbas(QPointF desde, QPointF punta) {
    constexpr double kLargo = 10, kAngulo = 0.4;  // pixels, radians either side
    // The angle points back from the tip toward `desde`, and each barb lies 10 pixels along it,
    // turned 0.4 radians either way. For desde (0,0) and punta (10,0), a is pi, so the barbs fall
    // near (0.79,-3.89) and (0.79,3.89).
    const double a = std::atan2(desde.y() - punta.y(), desde.x() - punta.x());
    return {punta + QPointF(kLargo * std::cos(a + kAngulo), kLargo * std::sin(a + kAngulo)),
            punta + QPointF(kLargo * std::cos(a - kAngulo), kLargo * std::sin(a - kAngulo))};
}

void TVisorVectorial::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fondo_);
    if (!imagen_.isNull()) p.drawImage(0, 0, imagen_);
    p.setRenderHint(QPainter::Antialiasing);
    for (const TLinea& l : lineas_) {
        p.setPen(QPen(l.color, 1.5));
        p.setBrush(l.color);
        p.drawLine(l.linea);
        // A zero-length line has no direction to take an angle from, so it gets no arrowheads.
        if (l.linea.length() == 0) continue;
        auto flecha = [&](QPointF desde, QPointF punta) {
            const auto [b1, b2] = Barbas(desde, punta);
            QPainterPath t;
            t.moveTo(punta);
            t.lineTo(b1);
            t.lineTo(b2);
            t.closeSubpath();
            p.drawPath(t);
        };
        // The start arrow points at p1 and arrives from p2.
        if (l.flechaInicio) flecha(l.linea.p2(), l.linea.p1());
        if (l.flechaFin) flecha(l.linea.p1(), l.linea.p2());
    }
}
