// The pictures of the demo items with numeric answers: a pool, a ladder,
// regular polygons, the Cartesian plane the slope items draw their line on,
// and the solids whose dimensions the volume items lay over them.
#include <QPainter>
#include <QtMath>

#include "cmd_demo_art.h"

namespace demo {

namespace {

using namespace palette;

const QColor kLine(30, 41, 59);
const QColor kWater(56, 189, 248);
const QColor kSolid(186, 230, 253);

QImage White(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

QImage Pool() {
    QImage img = White(320, 180);
    QPainter p(&img);
    PrepareArt(p);
    // The pool in oblique view: the near long side below, the depth at the right.
    const QPolygonF top{{40, 60}, {230, 60}, {290, 28}, {100, 28}};
    const QPolygonF side{{40, 60}, {230, 60}, {230, 120}, {40, 120}};
    const QPolygonF end{{230, 60}, {290, 28}, {290, 88}, {230, 120}};
    p.setPen(QPen(kLine, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kWater.lighter(130));
    p.drawPolygon(top);
    p.setBrush(kWater);
    p.drawPolygon(side);
    p.setBrush(kWater.darker(115));
    p.drawPolygon(end);
    const QFont f = ArtFont(14, true);
    DrawTextIn(p, QRectF(40, 126, 190, 22), "12 m", f, kInk, Qt::AlignCenter);
    DrawTextIn(p, QRectF(262, 98, 60, 22), "6 m", f, kInk, Qt::AlignLeft | Qt::AlignVCenter);
    DrawTextIn(p, QRectF(0, 78, 38, 22), "1.5 m", ArtFont(12, true), kInk, Qt::AlignRight | Qt::AlignVCenter);
    DrawTextIn(p, QRectF(0, 150, 320, 24), QString::fromUtf8("Alberca llena hasta el borde"), ArtFont(12), kMuted.darker(150),
               Qt::AlignCenter);
    return img;
}

QImage Ladder() {
    QImage img = White(240, 240);
    QPainter p(&img);
    PrepareArt(p);
    p.fillRect(QRectF(20, 20, 24, 190), QColor(203, 213, 225));  // the wall
    p.setPen(QPen(kLine, 2));
    p.drawLine(QPointF(44, 20), QPointF(44, 210));
    p.drawLine(QPointF(20, 210), QPointF(225, 210));  // the floor
    // The ladder from (104, 210) on the floor to (44, 40) on the wall.
    p.setPen(QPen(QColor(180, 83, 9), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(104, 210), QPointF(46, 40));
    p.setPen(QPen(QColor(180, 83, 9), 3, Qt::SolidLine, Qt::RoundCap));
    const QPointF across(0.95 * 7, 0.32 * 7);  // across the ladder, for the rungs
    for (int i = 1; i < 8; ++i) {
        const qreal t = i / 8.0;
        const QPointF a(104 - 58 * t, 210 - 170 * t);
        p.drawLine(a - across, a + across);
    }
    p.setPen(QPen(kLine, 1.5));
    p.drawRect(QRectF(44, 198, 12, 12));  // right angle
    const QFont f = ArtFont(15, true);
    DrawTextIn(p, QRectF(84, 100, 70, 24), "6 m", f, kDanger, Qt::AlignLeft | Qt::AlignVCenter);
    DrawTextIn(p, QRectF(44, 212, 60, 24), "2 m", f, kInk, Qt::AlignCenter);
    DrawTextIn(p, QRectF(48, 110, 30, 24), "?", ArtFont(18, true), kAccentDark, Qt::AlignLeft | Qt::AlignVCenter);
    return img;
}

QPolygonF Regular(QPointF centre, qreal radius, int sides) {
    QPolygonF poly;
    for (int i = 0; i < sides; ++i) {
        const qreal a = -M_PI / 2 + 2 * M_PI * i / sides;
        poly << centre + QPointF(radius * qCos(a), radius * qSin(a));
    }
    return poly;
}

QImage Polygons() {
    QImage img = White(500, 180);
    QPainter p(&img);
    PrepareArt(p);
    const int sides[] = {5, 6, 8};
    const QColor fills[] = {QColor(253, 230, 138), QColor(167, 243, 208), QColor(191, 219, 254)};
    for (int i = 0; i < 3; ++i) {
        const QPointF c(90 + i * 160, 82);
        p.setPen(QPen(kLine, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(fills[i]);
        p.drawPolygon(Regular(c, 62, sides[i]));
        DrawTextIn(p, QRectF(c.x() - 40, 150, 80, 24), QString::fromUtf8("Figura %1").arg(i + 1), ArtFont(14, true),
                   kInk, Qt::AlignCenter);
    }
    return img;
}

// The plane of the slope items: they put the picture at its own size on a
// field of 326 x 325 with the origin at (163, 162) and 14 pixels per unit.
QImage Plane() {
    constexpr int kW = 326, kH = 325, kCx = 163, kCy = 162, kU = 14;
    QImage img = White(kW, kH);
    QPainter p(&img);
    p.setPen(QPen(QColor(226, 232, 240), 1));
    for (int k = -11; k <= 11; ++k) {
        p.drawLine(kCx + k * kU, 0, kCx + k * kU, kH);
        p.drawLine(0, kCy + k * kU, kW, kCy + k * kU);
    }
    PrepareArt(p);
    p.setPen(QPen(kLine, 1.5));
    p.drawLine(QPointF(4, kCy), QPointF(kW - 4, kCy));
    p.drawLine(QPointF(kCx, 4), QPointF(kCx, kH - 4));
    p.setBrush(kLine);
    p.drawPolygon(QPolygonF{{kW - 2.0, kCy}, {kW - 10.0, kCy - 4.0}, {kW - 10.0, kCy + 4.0}});
    p.drawPolygon(QPolygonF{{kCx, 2.0}, {kCx - 4.0, 10.0}, {kCx + 4.0, 10.0}});
    const QFont f = ArtFont(9);
    for (int k = -10; k <= 10; k += 2) {
        if (k == 0) continue;
        p.drawLine(QPointF(kCx + k * kU, kCy - 3), QPointF(kCx + k * kU, kCy + 3));
        p.drawLine(QPointF(kCx - 3, kCy - k * kU), QPointF(kCx + 3, kCy - k * kU));
        DrawTextIn(p, QRectF(kCx + k * kU - 12, kCy + 4, 24, 12), QString::number(k), f, kMuted.darker(160),
                   Qt::AlignCenter);
        DrawTextIn(p, QRectF(kCx - 30, kCy - k * kU - 6, 24, 12), QString::number(k), f, kMuted.darker(160),
                   Qt::AlignRight | Qt::AlignVCenter);
    }
    DrawTextIn(p, QRectF(kW - 22, kCy - 20, 16, 14), "x", ArtFont(12, true), kInk, Qt::AlignCenter);
    DrawTextIn(p, QRectF(kCx + 6, 2, 16, 14), "y", ArtFont(12, true), kInk, Qt::AlignCenter);
    return img;
}

// The solids are drawn where the volume items lay their dimension lines
// (viewer pixels), so the two must change together.
QImage Prism() {
    QImage img = White(380, 300);
    QPainter p(&img);
    PrepareArt(p);
    const QPolygonF front{{40, 100}, {240, 100}, {240, 220}, {40, 220}};
    const QPolygonF top{{40, 100}, {110, 45}, {310, 45}, {240, 100}};
    const QPolygonF right{{240, 100}, {310, 45}, {310, 165}, {240, 220}};
    p.setPen(QPen(kLine, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kSolid);
    p.drawPolygon(front);
    p.setBrush(kSolid.lighter(112));
    p.drawPolygon(top);
    p.setBrush(kSolid.darker(112));
    p.drawPolygon(right);
    p.setPen(QPen(kLine, 1.2, Qt::DashLine));
    p.drawLine(QPointF(110, 45), QPointF(110, 165));
    p.drawLine(QPointF(110, 165), QPointF(310, 165));
    p.drawLine(QPointF(110, 165), QPointF(40, 220));
    return img;
}

QImage Cylinder() {
    QImage img = White(380, 300);
    QPainter p(&img);
    PrepareArt(p);
    const QRectF top(74, 60, 152, 40), bottom(74, 240, 152, 40);
    QPainterPath body;
    body.moveTo(74, 80);
    body.lineTo(74, 260);
    body.arcTo(bottom, 180, 180);
    body.lineTo(226, 80);
    body.arcTo(top, 0, -180);
    p.setPen(QPen(kLine, 2));
    p.setBrush(kSolid.darker(106));
    p.drawPath(body);
    p.setBrush(kSolid.lighter(112));
    p.drawEllipse(top);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kLine, 1.2, Qt::DashLine));
    p.drawArc(bottom, 0, 180 * 16);  // the hidden back of the base
    p.setPen(Qt::NoPen);
    p.setBrush(kLine);
    p.drawEllipse(QPointF(150, 80), 3, 3);  // centre of the top
    return img;
}

}  // namespace

void PaintNumberMedia(std::map<std::string, std::string>& media) {
    media["alberca.png"] = Png(Pool());
    media["escalera.png"] = Png(Ladder());
    media["poligonos.png"] = Png(Polygons());
    media["plano.png"] = Png(Plane());
    media["prisma.png"] = Png(Prism());
    media["cilindro.png"] = Png(Cylinder());
}

}  // namespace demo
