// The pictures of the demo's picture-area items (package 5): a plant and the
// water cycle to label, a pH scale and the layers of the atmosphere to place
// words on, a garden and a cake to shade, cards to select and two tables to
// mark. The item documents give the areas in these pictures' pixels, so the
// geometry below and the documents' polygons go together.
#include <QBuffer>
#include <QPainter>
#include <QtMath>

#include "cmd_demo_art.h"

namespace demo {

namespace {

using namespace palette;

QImage Canvas(int w, int h, const QColor& fill) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

const QColor kSky{224, 242, 254};
const QColor kSoil{146, 100, 62};
const QColor kLeaf{34, 139, 34};
const QColor kWater{37, 99, 235};

void Sun(QPainter& p, QPointF c, qreal r) {
    p.setPen(QPen(kAmber, 3, Qt::SolidLine, Qt::RoundCap));
    for (int a = 0; a < 360; a += 45) {
        const qreal t = qDegreesToRadians(double(a));
        p.drawLine(c + QPointF(std::cos(t), std::sin(t)) * (r + 4), c + QPointF(std::cos(t), std::sin(t)) * (r + 12));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 204, 21));
    p.drawEllipse(c, r, r);
}

// A plant: flower (135..205, 15..85), leaves (70..150 and 190..270, 100..140),
// stem (156..184, 145..195), roots (120..220, 200..250) and a sun (260..320,
// 15..75), on 340 x 260.
QImage Planta() {
    QImage img = Canvas(340, 260, kSky);
    QPainter p(&img);
    PrepareArt(p);
    p.fillRect(QRectF(0, 195, 340, 65), kSoil);
    Sun(p, {290, 45}, 22);
    p.setPen(QPen(QColor(22, 101, 52), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(170, 80), QPointF(170, 196));
    p.setPen(QPen(QColor(22, 101, 52), 2));
    p.setBrush(kLeaf);
    p.save();
    p.translate(128, 120);
    p.rotate(-15);
    p.drawEllipse(QPointF(0, 0), 40, 15);
    p.restore();
    p.save();
    p.translate(212, 118);
    p.rotate(15);
    p.drawEllipse(QPointF(0, 0), 40, 15);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 72, 153));
    for (int a = 0; a < 360; a += 60) {
        const qreal t = qDegreesToRadians(double(a));
        p.drawEllipse(QPointF(170 + 18 * std::cos(t), 50 + 18 * std::sin(t)), 13, 13);
    }
    p.setBrush(QColor(250, 204, 21));
    p.drawEllipse(QPointF(170, 50), 11, 11);
    p.setPen(QPen(QColor(245, 222, 179), 3, Qt::SolidLine, Qt::RoundCap));
    for (int dx : {-40, -20, 0, 20, 40}) {
        QPainterPath raiz;
        raiz.moveTo(170, 197);
        raiz.cubicTo(170 + dx * 0.3, 215, 170 + dx, 225, 170 + dx * 1.2, 246);
        p.setBrush(Qt::NoBrush);
        p.drawPath(raiz);
    }
    return img;
}

// The water cycle on 340 x 240: a sun (10..70, 10..70), a cloud (170..280,
// 25..80) with rain below (190..260, 85..130), evaporation over the sea
// (60..140, 110..180) and a river down the mountain (240..310, 170..235).
QImage CicloAgua() {
    QImage img = Canvas(340, 240, kSky);
    QPainter p(&img);
    PrepareArt(p);
    Sun(p, {40, 40}, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 113, 108));
    p.drawPolygon(QPolygonF({QPointF(170, 240), QPointF(270, 115), QPointF(340, 190), QPointF(340, 240)}));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(252, 138), QPointF(270, 115), QPointF(290, 137), QPointF(272, 130)}));
    p.setBrush(kWater);
    p.drawRect(QRectF(0, 190, 200, 50));
    p.setPen(QPen(QColor(96, 165, 250), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath rio;
    rio.moveTo(290, 150);
    rio.cubicTo(300, 180, 250, 190, 265, 232);
    p.setBrush(Qt::NoBrush);
    p.drawPath(rio);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(148, 163, 184));
    for (const auto& [x, y, r] : std::initializer_list<std::tuple<qreal, qreal, qreal>>{
             {195, 58, 20}, {222, 45, 26}, {252, 55, 22}, {230, 64, 18}})
        p.drawEllipse(QPointF(x, y), r, r);
    p.setPen(QPen(kWater, 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 6; ++i) p.drawLine(QPointF(198 + i * 11, 90 + (i % 2) * 8), QPointF(193 + i * 11, 104 + (i % 2) * 8));
    for (int i = 0; i < 6; ++i) p.drawLine(QPointF(200 + i * 11, 112 + (i % 2) * 6), QPointF(195 + i * 11, 126 + (i % 2) * 6));
    p.setPen(QPen(QColor(248, 113, 113), 2, Qt::DashLine, Qt::RoundCap));
    for (int x : {75, 100, 125}) {
        QPainterPath vapor;
        vapor.moveTo(x, 182);
        vapor.cubicTo(x - 8, 160, x + 8, 140, x, 118);
        p.drawPath(vapor);
        p.drawLine(QPointF(x, 118), QPointF(x - 5, 126));
        p.drawLine(QPointF(x, 118), QPointF(x + 5, 126));
    }
    return img;
}

// A small option picture: a round badge in `color` with a drawn sign.
QImage Ficha(const QColor& color, const QString& signo) {
    QImage img = Canvas(40, 40, Qt::transparent);
    QPainter p(&img);
    PrepareArt(p);
    p.setPen(QPen(color.darker(140), 2));
    p.setBrush(color);
    p.drawRoundedRect(QRectF(2, 2, 36, 36), 8, 8);
    DrawTextIn(p, QRectF(2, 2, 36, 36), signo, ArtFont(18, true), Qt::white, Qt::AlignCenter);
    return img;
}

// The pH scale, 0 to 14, ticks every 30 pixels from x 20 on a bar at y
// 70..90, and dashed slots of 56 x 40 (y 20..60) above the ticks of 2, 4, 7,
// 10 and 12 (460 x 120).
QImage EscalaPh() {
    QImage img = Canvas(460, 120, kPaper);
    QPainter p(&img);
    PrepareArt(p);
    QLinearGradient g(20, 0, 440, 0);
    g.setColorAt(0, QColor(220, 38, 38));
    g.setColorAt(0.3, QColor(250, 204, 21));
    g.setColorAt(0.5, QColor(34, 197, 94));
    g.setColorAt(0.75, QColor(59, 130, 246));
    g.setColorAt(1, QColor(124, 58, 237));
    p.setPen(QPen(kInk, 1));
    p.setBrush(g);
    p.drawRect(QRectF(20, 70, 420, 20));
    for (int k = 0; k <= 14; ++k) {
        const qreal x = 20 + 30 * k;
        p.setPen(QPen(kInk, 2));
        p.drawLine(QPointF(x, 66), QPointF(x, 94));
        DrawTextIn(p, QRectF(x - 12, 96, 24, 18), QString::number(k), ArtFont(12, true), kInk, Qt::AlignCenter);
    }
    p.setPen(QPen(kMuted.darker(130), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    for (int k : {2, 4, 7, 10, 12}) {
        const qreal x = 20 + 30 * k;
        p.drawRoundedRect(QRectF(x - 28, 20, 56, 40), 4, 4);
        p.drawLine(QPointF(x, 60), QPointF(x, 66));
    }
    DrawTextIn(p, QRectF(20, 0, 140, 18), QString::fromUtf8("ácido"), ArtFont(12), kDanger, Qt::AlignLeft);
    DrawTextIn(p, QRectF(300, 0, 140, 18), QString::fromUtf8("básico"), ArtFont(12), QColor(91, 33, 182),
               Qt::AlignRight);
    return img;
}

// The layers of the atmosphere on 360 x 260, one band each (thermosphere
// 0..60, mesosphere 60..120, stratosphere 120..180, troposphere 180..230,
// ground 230..260) with a dashed slot (236..350) beside each layer and a
// slot on the ground (236..350, 234..256).
QImage Atmosfera() {
    QImage img = Canvas(360, 260, kPaper);
    QPainter p(&img);
    PrepareArt(p);
    const QColor bandas[] = {QColor(30, 27, 75), QColor(49, 46, 129), QColor(67, 56, 202), QColor(96, 165, 250)};
    const int cortes[] = {0, 60, 120, 180, 230};
    for (int i = 0; i < 4; ++i) p.fillRect(QRectF(0, cortes[i], 230, cortes[i + 1] - cortes[i]), bandas[i]);
    p.fillRect(QRectF(0, 230, 360, 30), kSoil);
    // A satellite, a shooting star, an airplane and a mountain.
    p.setPen(QPen(Qt::white, 2));
    p.drawRect(QRectF(40, 24, 14, 10));
    p.drawLine(QPointF(30, 29), QPointF(64, 29));
    p.setPen(QPen(QColor(253, 224, 71), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(120, 70), QPointF(150, 95));
    p.setBrush(QColor(253, 224, 71));
    p.drawEllipse(QPointF(152, 97), 3, 3);
    p.setPen(QPen(QColor(226, 232, 240), 1, Qt::DotLine));
    p.drawLine(QPointF(0, 150), QPointF(230, 150));
    DrawTextIn(p, QRectF(10, 135, 120, 14), "ozono", ArtFont(11), QColor(226, 232, 240), Qt::AlignLeft);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(150, 200), QPointF(180, 196), QPointF(186, 190), QPointF(190, 196),
                             QPointF(196, 198), QPointF(180, 204)}));
    p.setBrush(QColor(87, 83, 78));
    p.drawPolygon(QPolygonF({QPointF(20, 230), QPointF(70, 185), QPointF(110, 230)}));
    p.setPen(QPen(kMuted.darker(150), 1, Qt::DashLine));
    p.setBrush(Qt::white);
    for (int i = 0; i < 4; ++i) {
        const QRectF slot(236, cortes[i] + 10, 114, cortes[i + 1] - cortes[i] - 20);
        p.drawRoundedRect(slot, 4, 4);
        p.drawLine(QPointF(230, slot.center().y()), QPointF(236, slot.center().y()));
    }
    p.drawRoundedRect(QRectF(236, 234, 114, 22), 4, 4);
    return img;
}

// A garden of 4 x 2 plots of 60 x 60 (241 x 121).
QImage Huerto() {
    QImage img = Canvas(241, 121, QColor(180, 132, 88));
    QPainter p(&img);
    PrepareArt(p);
    p.setPen(QPen(QColor(120, 80, 40), 1, Qt::DotLine));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 1; k < 4; ++k)
                p.drawLine(QPointF(c * 60 + 8, r * 60 + k * 15), QPointF(c * 60 + 52, r * 60 + k * 15));
    p.setPen(QPen(QColor(63, 98, 18), 2));
    for (int c = 0; c <= 4; ++c) p.drawLine(QPointF(c * 60, 0), QPointF(c * 60, 120));
    for (int r = 0; r <= 2; ++r) p.drawLine(QPointF(0, r * 60), QPointF(240, r * 60));
    return img;
}

// A round cake cut in six equal slices: centre (100, 100), radius 90 (201 x 201).
QImage Pastel() {
    QImage img = Canvas(201, 201, kPaper);
    QPainter p(&img);
    PrepareArt(p);
    p.setPen(QPen(QColor(120, 53, 15), 3));
    p.setBrush(QColor(254, 243, 199));
    p.drawEllipse(QPointF(100, 100), 90, 90);
    for (int k = 0; k < 6; ++k) {
        const qreal t = qDegreesToRadians(60.0 * k);
        p.drawLine(QPointF(100, 100), QPointF(100 + 90 * std::cos(t), 100 + 90 * std::sin(t)));
    }
    return img;
}

// Six cards, 3 x 2, of 130 x 110 at (5 + 140 c, 5 + 120 r) on 420 x 240.
QImage Tarjetas(const QStringList& nombres, const QList<QColor>& colores) {
    QImage img = Canvas(420, 240, kPaper);
    QPainter p(&img);
    PrepareArt(p);
    for (int i = 0; i < 6; ++i) {
        const QRectF r(5 + 140 * (i % 3), 5 + 120 * (i / 3), 130, 110);
        p.setPen(QPen(kButtonEdge, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(r, 10, 10);
        p.setPen(Qt::NoPen);
        p.setBrush(colores[i]);
        p.drawEllipse(QPointF(r.center().x(), r.top() + 38), 24, 24);
        DrawTextIn(p, QRectF(r.left(), r.top() + 70, r.width(), 30), nombres[i], ArtFont(17, true), kInk,
                   Qt::AlignCenter);
    }
    return img;
}

// A table: the statements' column (200 wide, left blank for the item's own
// texts), one column of 90 per heading, a heading row of 30 and rows of 40.
QImage Tabla(const QStringList& columnas, int renglones) {
    const int w = 200 + 90 * static_cast<int>(columnas.size()) + 1, h = 30 + 40 * renglones + 1;
    QImage img = Canvas(w, h, Qt::white);
    QPainter p(&img);
    PrepareArt(p);
    p.fillRect(QRectF(0, 0, w, 30), kAccent);
    for (int r = 0; r < renglones; ++r)
        if (r % 2) p.fillRect(QRectF(0, 30 + 40 * r, w, 40), QColor(241, 245, 249));
    DrawTextIn(p, QRectF(8, 0, 192, 30), QString::fromUtf8("Enunciado"), ArtFont(14, true), Qt::white,
               Qt::AlignLeft | Qt::AlignVCenter);
    for (int k = 0; k < columnas.size(); ++k)
        DrawTextIn(p, QRectF(200 + 90 * k, 0, 90, 30), columnas[k], ArtFont(14, true), Qt::white, Qt::AlignCenter);
    p.setPen(QPen(kButtonEdge, 1));
    for (int r = 0; r <= renglones; ++r) p.drawLine(QPointF(0, 30.5 + 40 * r), QPointF(w, 30.5 + 40 * r));
    for (int k = 0; k <= columnas.size(); ++k) p.drawLine(QPointF(200.5 + 90 * k, 0), QPointF(200.5 + 90 * k, h));
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    // An empty box in each cell shows where to click.
    for (int r = 0; r < renglones; ++r)
        for (int k = 0; k < columnas.size(); ++k) p.drawRect(QRectF(200 + 90 * k + 36.5, 30 + 40 * r + 11.5, 17, 17));
    return img;
}

}  // namespace

std::map<std::string, std::string> PaintAreaItemMedia() {
    return {
        {"planta.png", Png(Planta())},
        {"ciclo_agua_etapas.png", Png(CicloAgua())},
        {"op_flor.png", Png(Ficha(QColor(236, 72, 153), "F"))},
        {"op_hoja.png", Png(Ficha(kLeaf, "H"))},
        {"op_tallo.png", Png(Ficha(QColor(22, 101, 52), "T"))},
        {"op_raiz.png", Png(Ficha(kSoil, "R"))},
        {"op_evaporacion.png", Png(Ficha(QColor(220, 38, 38), QString::fromUtf8("↑")))},
        {"op_condensacion.png", Png(Ficha(QColor(100, 116, 139), QString::fromUtf8("☁")))},
        {"op_precipitacion.png", Png(Ficha(kWater, QString::fromUtf8("↓")))},
        {"op_escurrimiento.png", Png(Ficha(QColor(14, 165, 233), QString::fromUtf8("≈")))},
        {"escala_ph.png", Png(EscalaPh())},
        {"atmosfera.png", Png(Atmosfera())},
        {"huerto.png", Png(Huerto())},
        {"pastel.png", Png(Pastel())},
        {"vertebrados.png",
         Png(Tarjetas({"Pez", "Rana", QString::fromUtf8("Araña"), QString::fromUtf8("Águila"), "Lombriz", "Gato"},
                      {QColor(14, 165, 233), kLeaf, kInk, QColor(146, 64, 14), QColor(244, 114, 182),
                       QColor(251, 146, 60)}))},
        {"energias.png",
         Png(Tarjetas({"Sol", "Viento", QString::fromUtf8("Petróleo"), QString::fromUtf8("Carbón"), "Agua",
                       "Gas natural"},
                      {QColor(250, 204, 21), QColor(125, 211, 252), kInk, QColor(68, 64, 60), kWater,
                       QColor(249, 115, 22)}))},
        {"tabla_seres.png", Png(Tabla({"Productor", "Consumidor"}, 4))},
        {"tabla_estados.png", Png(Tabla({QString::fromUtf8("Sólido"), QString::fromUtf8("Líquido"), "Gas"}, 4))},
    };
}

}  // namespace demo
