// Graphs of functions on a Cartesian plane, painted for the demo's function
// graph items: a white field with a light grid, the axes with their unit
// marks from -5 to 5, and the curve of a formula in X computed point by
// point with the item evaluator.
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "UEvaluador.h"
#include "cmd_demo_art.h"

namespace demo {

QImage FunctionGraph(int w, int h, const std::string& formula, const QColor& color) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr double kRango = 6;  // the plane shows -6..6 across its width
    const double escala = w / (2 * kRango);
    auto px = [&](double x, double y) { return QPointF(w / 2.0 + x * escala, h / 2.0 - y * escala); };
    p.setPen(QPen(QColor(225, 225, 235), 1));
    for (int k = -12; k <= 12; ++k) {
        p.drawLine(px(k, -kRango * 2), px(k, kRango * 2));
        p.drawLine(px(-kRango, k), px(kRango, k));
    }
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(px(-kRango, 0), px(kRango, 0));
    p.drawLine(px(0, -kRango * 2), px(0, kRango * 2));
    QFont f("Arial");
    f.setPixelSize(9);
    p.setFont(f);
    for (int k = -5; k <= 5; ++k) {
        if (k == 0) continue;
        p.drawLine(px(k, 0) + QPointF(0, -3), px(k, 0) + QPointF(0, 3));
        p.drawLine(px(0, k) + QPointF(-3, 0), px(0, k) + QPointF(3, 0));
        if (k % 2 == 0) {
            p.drawText(px(k, 0) + QPointF(-4, 13), QString::number(k));
            // A number too near the top or bottom edge would be cut off.
            if (std::abs(k) * escala < h / 2.0 - 8) p.drawText(px(0, k) + QPointF(5, 4), QString::number(k));
        }
    }
    p.drawText(px(kRango, 0) + QPointF(-10, -5), "x");
    // The axis name stands left of the axis, below the caption a graph to
    // choose from wears at its top and clear of the numbers on the right.
    p.drawText(px(0, 0) + QPointF(-10, -h / 2.0 + 30), "y");
    reactivos::TEvaluador ev;
    ev.AsignaVariable("X", 0);
    ev.Compila(formula);
    QPainterPath curva;
    bool dentro = false;
    for (int i = 0; i <= w; ++i) {
        const double x = (i - w / 2.0) / escala;
        ev.AsignaVariable("X", x);
        double y = 0;
        try {
            y = ev.Calcula();
        } catch (const std::exception&) {
            dentro = false;
            continue;
        }
        const QPointF q = px(x, std::clamp(y, -100.0, 100.0));
        if (dentro)
            curva.lineTo(q);
        else
            curva.moveTo(q);
        dentro = true;
    }
    p.setClipRect(img.rect());
    p.setPen(QPen(color, 2.5));
    p.drawPath(curva);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    return img;
}

}  // namespace demo
