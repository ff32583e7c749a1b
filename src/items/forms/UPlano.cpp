/*
 * Draws the line-slope plane. Pixel maps plane units to pixels, with the origin at the picture
 * centre, y pointing up and (h/2)/11 pixels per unit. LineaWu blends an anti-aliased line into the
 * image pixel by pixel. DibujaPlano paints the field, border, item picture and both point markers
 * with QPainter, then draws two Wu lines from the second point, out to x = 11 and x = -11.
 */
#include "UPlano.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace plano {

namespace {

// Integer division: with h = 300, 150/11 gives 13 pixels per unit.
int Unidad(int h) { return (h / 2) / 11; }

// Halves to even, as the endpoints and the blended channels round.
int RedondeaPar(double v) { return static_cast<int>(std::nearbyint(v)); }

void Mezcla(QImage& img, int x, int y, double c, const QColor& color) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height() || c <= 0) return;
    if (c > 1) c = 1;
    const QColor e = img.pixelColor(x, y);
    // Coverage 0.25 of red over white gives green and blue of 0.75*255 = 191.25, so 191, and red
    // stays 255.
    auto canal = [c](int a, int b) { return RedondeaPar((1 - c) * a + c * b); };
    img.setPixelColor(x, y, QColor(canal(e.red(), color.red()), canal(e.green(), color.green()),
                                   canal(e.blue(), color.blue())));
}

double Frac(double v) { return v - std::floor(v); }

}  // namespace

QPoint Pixel(int w, int h, double x, double y) {
    const int u = Unidad(h);
    // Points far off the picture stay off it without overflowing.
    auto acota = [](double v) { return static_cast<int>(std::clamp(std::trunc(v), -1e6, 1e6)); };
    // Example: on 400x300, u is 13, so (2,3) maps to (200+26, 150-39) = (226,111).
    return QPoint(w / 2 + acota(u * x), h / 2 - acota(u * y));
}

void LineaWu(QImage& img, int x0i, int y0i, int x1i, int y1i, const QColor& color) {
    double x0 = x0i, y0 = y0i, x1 = x1i, y1 = y1i;
    // Steep lines swap axes so the loop steps along the longer one; plot swaps them back.
    const bool empinada = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (empinada) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const double dx = x1 - x0, dy = y1 - y0;
    // dx is zero only when both points coincide, since a line that is not steep with dx 0 has dy
    // 0.
    const double gradiente = dx == 0 ? 0 : dy / dx;
    auto plot = [&](int x, int y, double c) {
        if (empinada)
            Mezcla(img, y, x, c, color);
        else
            Mezcla(img, x, y, c, color);
    };
    // First endpoint.
    int xe = RedondeaPar(x0);
    double ye = y0 + gradiente * (xe - x0);
    // The endpoints are integers, so Frac(x + 0.5) is 0.5 and each endpoint is drawn at half
    // coverage.
    double xgap = 1 - Frac(x0 + 0.5);
    const int xp1 = xe;
    const int yp1 = static_cast<int>(std::floor(ye));
    plot(xp1, yp1, (1 - Frac(ye)) * xgap);
    plot(xp1, yp1 + 1, Frac(ye) * xgap);
    double intery = ye + gradiente;
    // Second endpoint.
    xe = RedondeaPar(x1);
    ye = y1 + gradiente * (xe - x1);
    xgap = Frac(x1 + 0.5);
    const int xp2 = xe;
    const int yp2 = static_cast<int>(std::floor(ye));
    plot(xp2, yp2, (1 - Frac(ye)) * xgap);
    plot(xp2, yp2 + 1, Frac(ye) * xgap);
    // The pixels between; a line far outside the picture costs no more than its width.
    const int limite = (empinada ? img.height() : img.width()) + 1;
    // The loop is held to columns -1 through width+1, with intery advanced over the skipped steps.
    // For xp1 = -1000, it jumps 998 gradients.
    const int desde = std::max(xp1 + 1, -1), hasta = std::min(xp2 - 1, limite);
    intery += gradiente * (desde - (xp1 + 1));
    for (int x = desde; x <= hasta; ++x) {
        const int y = static_cast<int>(std::floor(intery));
        plot(x, y, 1 - Frac(intery));
        plot(x, y + 1, Frac(intery));
        intery += gradiente;
    }
}

QImage DibujaPlano(int w, int h, const QImage& fondo, int x1, int y1, int x2, int y2) {
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    {
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(0, 0, img.width() - 1, img.height() - 1);
        if (!fondo.isNull()) p.drawImage(0, 0, fondo);
        p.setPen(QPen(QColor(0, 0, 255), 2));
        p.setBrush(QColor(0, 255, 0));
        // Each marker is a 7x7 ellipse centred on the point's pixel.
        for (const QPoint& c : {Pixel(w, h, x1, y1), Pixel(w, h, x2, y2)})
            p.drawEllipse(QRect(c.x() - 3, c.y() - 3, 7, 7));
    }
    // This is the slope in plane units: (1,1) and (3,5) give 2.
    const double m = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
    const int u = Unidad(h);
    const int cx = w / 2, cy = h / 2;
    const QPoint p2 = Pixel(w, h, x2, y2);
    // Values far beyond the picture are held where the segment still ends off it.
    auto acota = [](double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); };
    const QColor rojo(255, 0, 0);
    // The right end sits at x = 11, y = m*(11-x1)+y1. With the slope above and u = 13, that is y
    // 21 and pixel row 150-273 = -123, above the picture, so Mezcla drops the off-picture pixels.
    LineaWu(img, p2.x(), p2.y(), cx + acota(std::trunc(u * 11.0)), cy - acota(std::trunc(u * (m * (11 - x1) + y1))),
            rojo);
    LineaWu(img, p2.x(), p2.y(), cx + acota(std::trunc(u * -11.0)),
            cy - acota(std::trunc(u * (m * (-11 - x1) + y1))), rojo);
    return img;
}

}  // namespace plano
