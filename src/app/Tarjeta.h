// The dark rounded card that the login dialog and the score report paint
// when no background picture is given.
#pragma once

#include <QBitmap>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

// The scale the window was drawn up to (full screen), 1 otherwise.
inline double EscalaTarjeta(const QWidget& ventana) {
    const QVariant k = ventana.property("escalaVentana");
    return k.isValid() ? k.toDouble() : 1.0;
}

inline QPainterPath FormaTarjeta(const QWidget& ventana) {
    const double radio = 14 * EscalaTarjeta(ventana);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(0.5, 0.5, ventana.width() - 1, ventana.height() - 1), radio, radio);
    return forma;
}

// Paints `fondo` when it has a picture, else the card with an accent line at
// height `lineaY` under the caption (both at the window's scale).
inline void PintaTarjeta(QWidget& ventana, const QPixmap& fondo, int lineaY) {
    QPainter p(&ventana);
    if (!fondo.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRect(QPoint(0, 0), fondo.size() * EscalaTarjeta(ventana)), fondo);
        return;
    }
    const double k = EscalaTarjeta(ventana);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath forma = FormaTarjeta(ventana);
    QLinearGradient degradado(0, 0, 0, ventana.height());
    degradado.setColorAt(0, QColor(58, 58, 58));
    degradado.setColorAt(1, QColor(34, 34, 34));
    p.fillPath(forma, degradado);
    p.setPen(QPen(QColor(96, 96, 96), k));
    p.drawPath(forma);
    const int x = static_cast<int>(36 * k);
    p.fillRect(QRect(x, static_cast<int>(lineaY * k), ventana.width() - 2 * x, static_cast<int>(2 * k)),
               QColor(184, 215, 0));
}

// The window's outline cut to the card (or to the picture's own shape), so
// nothing of a square window shows behind the rounded corners where the
// desktop draws no transparency.
inline void RecortaTarjeta(QWidget& ventana, const QPixmap& fondo) {
    if (!fondo.isNull()) {
        if (fondo.hasAlphaChannel()) {
            const double k = EscalaTarjeta(ventana);
            const QPixmap forma = k == 1.0 ? fondo : fondo.scaled(fondo.size() * k);
            ventana.setMask(forma.mask());
        } else {
            ventana.clearMask();
        }
        return;
    }
    ventana.setMask(QRegion(FormaTarjeta(ventana).toFillPolygon().toPolygon()));
}
