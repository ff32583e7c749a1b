// The pictures the demo's item documents name: the item background, the
// option buttons, the audio button in its three states and the reference
// pictures of the items with a spoken prompt and of the reading items.
#include <QBuffer>
#include <QPainter>

#include "cmd_demo_art.h"

namespace demo {

namespace {

using namespace palette;

// Every picture starts here. The default transparent fill leaves everything outside the drawn
// shapes see-through, which the round option and audio buttons rely on. The backgrounds and
// reference pictures pass an opaque colour instead.
QImage Canvas(int w, int h, const QColor& fill = Qt::transparent) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// The picture is 620 x 540 on the same grey (74, 74, 74) that the exam screen background paints
// for its item area at (154, 0). The item area and this picture keep the same size and base
// colour.
QImage ItemBackground() {
    QImage img = Canvas(620, 540, QColor(74, 74, 74));
    QPainter p(&img);
    PrepareArt(p);
    // The gradient fills the whole image, so the base grey never shows. Its start and end points
    // share x, so the blend runs only from top to bottom across the 540 rows.
    QLinearGradient g(0, 0, 0, 540);
    g.setColorAt(0, QColor(51, 65, 85));
    g.setColorAt(1, QColor(30, 41, 59));
    p.fillRect(img.rect(), g);
    // A translucent dark strip 36 px tall lies over the top of the gradient. The next line puts a
    // 2 px accent rule at y = 36, directly under that strip.
    p.fillRect(QRect(0, 0, 620, 36), QColor(15, 23, 42, 160));
    p.fillRect(QRect(0, 36, 620, 2), kAccent);
    return img;
}

// The 26 px circle is inset 2 px in the 30 px image. That inset keeps the outer half of the 2 px
// pen inside the picture. A selected button gets the accent fill and the light edge, and an
// unselected one gets a dark fill and the plain button edge.
QImage OptionButton(bool selected) {
    QImage img = Canvas(30, 30);
    QPainter p(&img);
    PrepareArt(p);
    p.setPen(QPen(selected ? kAccentLight : kButtonEdge, 2));
    p.setBrush(selected ? kAccent : QColor(30, 41, 59));
    p.drawEllipse(QRectF(2, 2, 26, 26));
    return img;
}

QImage AudioButton(int state) {  // 0 ready, 1 playing, 2 used up
    QImage img = Canvas(36, 36);
    QPainter p(&img);
    PrepareArt(p);
    // Only 0 and 1 have their own colour. Any other state value, not just 2, is drawn grey.
    const QColor face = state == 0 ? kAccent : state == 1 ? kAmber : QColor(100, 116, 139);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(QRectF(1, 1, 34, 34));
    p.setBrush(Qt::white);
    // The pause bars appear only while the prompt plays. Every other state, including the used-up
    // grey one, shows the play triangle.
    if (state == 1) {  // pause bars while it plays
        p.drawRect(QRectF(12, 11, 4, 14));
        p.drawRect(QRectF(20, 11, 4, 14));
    } else {
        // The triangle spans x 14..26 and y 10..26. Its vertical middle is 18, the centre of the
        // 36 px button.
        QPainterPath play;
        play.moveTo(14, 10);
        play.lineTo(26, 18);
        play.lineTo(14, 26);
        play.closeSubpath();
        p.drawPath(play);
    }
    return img;
}

// This bar chart has its zero line at y = 160 and 2 px per visit. The grid lines for 0, 20, 40 and
// 60 fall at y 160, 120, 80 and 40. Their numbers sit right-aligned in a 28 px column left of the
// grid, which starts at x = 34.
QImage LibraryChart() {
    QImage img = Canvas(250, 190, Qt::white);
    QPainter p(&img);
    PrepareArt(p);
    DrawTextIn(p, QRectF(0, 4, 250, 18), QString::fromUtf8("Visitas a la biblioteca"), ArtFont(13, true),
               kInk, Qt::AlignCenter);
    // "Mié" holds a non-ASCII letter, so each day name goes through fromUtf8 rather than a plain
    // conversion.
    const char* days[] = {"Lun", "Mar", "Mié", "Jue", "Vie"};
    const int visits[] = {32, 45, 28, 60, 38};
    const qreal base = 160, scale = 2.0;
    p.setPen(QPen(kButtonEdge, 1));
    for (int v = 0; v <= 60; v += 20) {
        p.drawLine(QPointF(34, base - v * scale), QPointF(240, base - v * scale));
        DrawTextIn(p, QRectF(0, base - v * scale - 7, 28, 14), QString::number(v), ArtFont(10),
                   kMuted.darker(140), Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int i = 0; i < 5; ++i) {
        // Bar i starts at x = 44 + 40i and is 26 px wide. Thursday (i = 3, 60 visits) becomes the
        // rectangle (164, 40, 26, 120), and its top meets the 60 grid line. The last bar ends at x
        // = 230, short of the grid's end at 240.
        const QRectF bar(44 + i * 40, base - visits[i] * scale, 26, visits[i] * scale);
        p.fillRect(bar, QColor(37, 99, 235));
        // The 40 px label box starts 7 px left of the bar, so its centre is bar.left() + 13. That
        // is the centre of the 26 px bar.
        DrawTextIn(p, QRectF(bar.left() - 7, base + 4, 40, 16), QString::fromUtf8(days[i]), ArtFont(11), kInk,
                   Qt::AlignCenter);
    }
    return img;
}

// The loop wire is one rectangle, from x 40 to 210 and y 40 to 150. White patches then cut gaps in
// it where the battery and the resistor are drawn.
QImage Circuit() {
    QImage img = Canvas(250, 190, Qt::white);
    QPainter p(&img);
    PrepareArt(p);
    p.setPen(QPen(kInk, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(40, 40, 170, 110));
    // Battery on the left side.
    p.fillRect(QRectF(30, 80, 22, 30), Qt::white);
    // This is the battery's long thin plate at y = 88. The short thick plate comes next at y =
    // 100.
    p.drawLine(QPointF(28, 88), QPointF(52, 88));
    p.setPen(QPen(kInk, 5));
    p.drawLine(QPointF(34, 100), QPointF(46, 100));
    DrawTextIn(p, QRectF(58, 82, 40, 24), "9 V", ArtFont(14, true), kInk, Qt::AlignLeft | Qt::AlignVCenter);
    // Resistor on the top side.
    p.fillRect(QRectF(95, 30, 60, 20), Qt::white);
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath zigzag;
    zigzag.moveTo(95, 40);
    // Even i peaks at y = 32 and odd i at 48, with x going from 100 to 150 in steps of 10. The
    // next line closes the zigzag back on the wire at (155, 40), the right end of the white patch.
    for (int i = 0; i < 6; ++i) zigzag.lineTo(100 + i * 10, i % 2 ? 48 : 32);
    zigzag.lineTo(155, 40);
    p.drawPath(zigzag);
    DrawTextIn(p, QRectF(100, 8, 50, 20), "R = ?", ArtFont(14, true), kDanger, Qt::AlignCenter);
    // Ammeter on the right side.
    p.setPen(QPen(kInk, 3));
    p.setBrush(Qt::white);
    // The white brush hides the right-hand wire (x = 210) inside the meter's 16 px circle.
    p.drawEllipse(QPointF(210, 95), 16, 16);
    DrawTextIn(p, QRectF(194, 79, 32, 32), "A", ArtFont(15, true), kInk, Qt::AlignCenter);
    DrawTextIn(p, QRectF(150, 118, 50, 24), "3 A", ArtFont(14, true), kInk, Qt::AlignCenter);
    return img;
}

// The water cycle: sun, sea, rising vapour, a cloud and its rain.
QImage WaterCycle() {
    QImage img = Canvas(160, 120, QColor(224, 242, 254));
    QPainter p(&img);
    PrepareArt(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kAmber);
    p.drawEllipse(QPointF(28, 26), 15, 15);
    p.fillRect(QRectF(0, 92, 160, 28), QColor(37, 99, 235));
    p.setBrush(QColor(34, 139, 34));
    // The green triangle is a hill standing on the sea's top edge at y = 92. It rises to its peak
    // at (126, 52).
    p.drawPolygon(QPolygonF({QPointF(96, 92), QPointF(126, 52), QPointF(160, 92)}));
    p.setBrush(Qt::white);
    p.setPen(QPen(kButtonEdge, 1));
    // Four overlapping white ellipses make one cloud. The thin outline drawn on each shows the
    // bumps where they overlap.
    for (const QPointF c : {QPointF(92, 26), QPointF(108, 20), QPointF(122, 28), QPointF(104, 32)})
        p.drawEllipse(c, 14, 10);
    p.setPen(QPen(QColor(37, 99, 235), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(96 + i * 8, 44), QPointF(92 + i * 8, 54));
    p.setPen(QPen(kAccentDark, 2, Qt::DashLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(44 + i * 12, 88), QPointF(58 + i * 12, 50));
    DrawTextIn(p, QRectF(4, 96, 80, 20), QString::fromUtf8("mar"), ArtFont(12, true), Qt::white,
               Qt::AlignLeft | Qt::AlignVCenter);
    return img;
}

// A monarch butterfly: orange wings with black veins and white dots.
QImage Butterfly() {
    QImage img = Canvas(160, 120, QColor(236, 252, 203));
    QPainter p(&img);
    PrepareArt(p);
    const QColor naranja(234, 88, 12);
    p.setPen(QPen(kInk, 3));
    for (int lado : {-1, 1}) {
        QPainterPath ala;
        ala.moveTo(80, 58);
        // Every x offset is multiplied by lado, so one path drawn for -1 and +1 mirrors the wing
        // about the body line x = 80. The four curves form the forewing out to about ±66 and back
        // to the body, then the hindwing down to (±44, 104) and back.
        ala.cubicTo(80 + lado * 20, 8, 80 + lado * 72, 10, 80 + lado * 66, 50);
        ala.cubicTo(80 + lado * 62, 62, 80 + lado * 30, 62, 80, 60);
        ala.cubicTo(80 + lado * 30, 64, 80 + lado * 60, 80, 80 + lado * 44, 104);
        ala.cubicTo(80 + lado * 30, 112, 80 + lado * 8, 90, 80, 62);
        p.setBrush(naranja);
        p.drawPath(ala);
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(80, 58), QPointF(80 + lado * 50, 28));
        p.drawLine(QPointF(80, 62), QPointF(80 + lado * 38, 94));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(80 + lado * (52 + i * 5), 26 + i * 9), 2.5, 2.5);
        // Inside the loop the pen changes to 1.5 px for the veins and to none for the dots. The
        // pen has to go back to 3 px before the second wing's outline.
        p.setPen(QPen(kInk, 3));
    }
    p.setBrush(kInk);
    // The body is drawn after both wings so that it covers their inner ends.
    p.drawEllipse(QPointF(80, 62), 4, 22);
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(79, 42), QPointF(70, 26));
    p.drawLine(QPointF(81, 42), QPointF(90, 26));
    return img;
}

}  // namespace

// The image is encoded as PNG into an in-memory buffer. The bytes are returned as a std::string
// that carries binary data, including zero bytes, for the package entries.
std::string Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The result maps each file name that the item documents name to that picture's PNG bytes. The
// four function graphs share the size 233 x 161 and differ only in formula and colour.
std::map<std::string, std::string> PaintItemMedia() {
    std::map<std::string, std::string> media = {
        {"fondo_reactivo.png", Png(ItemBackground())},   {"opcion.png", Png(OptionButton(false))},
        {"opcion_sel.png", Png(OptionButton(true))},     {"audio_listo.png", Png(AudioButton(0))},
        {"audio_sonando.png", Png(AudioButton(1))},      {"audio_agotado.png", Png(AudioButton(2))},
        {"grafica_biblioteca.png", Png(LibraryChart())}, {"circuito.png", Png(Circuit())},
        {"ciclo_agua.png", Png(WaterCycle())},           {"mariposa.png", Png(Butterfly())},
        // Function graph items: the parabola and the line to choose from, and a line to name.
        {"funcion_parabola.png", Png(FunctionGraph(233, 161, "X^2-4", QColor(200, 30, 30)))},
        {"funcion_recta.png", Png(FunctionGraph(233, 161, "2-X", QColor(30, 90, 200)))},
        {"funcion_lineal.png", Png(FunctionGraph(233, 161, "2*X+1", QColor(20, 140, 60)))},
        {"funcion_cubica.png", Png(FunctionGraph(233, 161, "X^3/4", QColor(150, 40, 160)))},
    };
    // The box and number families add their pictures with operator[]. A name that repeats one from
    // this list would silently replace the earlier picture.
    PaintBoxMedia(media);
    PaintNumberMedia(media);
    return media;
}

}  // namespace demo
