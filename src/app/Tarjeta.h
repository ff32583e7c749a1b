// The dark rounded card that the login dialog and the score report paint
// when no background picture is given.
#pragma once

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

// Paints `fondo` when it has a picture, else the card with an accent line at
// height `lineaY` under the caption.
inline void PintaTarjeta(QWidget& ventana, const QPixmap& fondo, int lineaY) {
    QPainter p(&ventana);
    if (!fondo.isNull()) {
        p.drawPixmap(0, 0, fondo);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(0.5, 0.5, ventana.width() - 1, ventana.height() - 1), 14, 14);
    QLinearGradient degradado(0, 0, 0, ventana.height());
    degradado.setColorAt(0, QColor(58, 58, 58));
    degradado.setColorAt(1, QColor(34, 34, 34));
    p.fillPath(forma, degradado);
    p.setPen(QPen(QColor(96, 96, 96), 1));
    p.drawPath(forma);
    p.fillRect(QRect(36, lineaY, ventana.width() - 72, 2), QColor(184, 215, 0));
}
