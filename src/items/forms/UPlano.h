// The plane picture of the line slope item: a white field with a black
// border, the item's picture at its own size over it, the two points marked,
// and the line through them drawn across the plane (x from -11 to 11),
// anti-aliased with Wu's algorithm.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

namespace plano {

// Pixel of plane point (x, y) on a W x H picture.
QPoint Pixel(int w, int h, double x, double y);

// Blends a Wu line from (x0, y0) to (x1, y1) into `imagen`: every plotted
// pixel becomes (1 - c) * existing + c * colour, c being its coverage.
void LineaWu(QImage& imagen, int x0, int y0, int x1, int y1, const QColor& color);

// The whole plane picture. X1 must differ from X2.
QImage DibujaPlano(int w, int h, const QImage& fondo, int x1, int y1, int x2, int y2);

}  // namespace plano
