// The exam screen's background, the answering-help pictures, the photo, the
// grid pictures and the backgrounds of the login and report dialogs.
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "cmd_demo_art.h"

namespace demo {

namespace {

using namespace palette;
namespace fs = std::filesystem;

// Format_RGB32 has no alpha channel, so every picture from here is opaque. Shapes drawn later fall
// on the fill colour.
QImage NewImage(int w, int h, const QColor& fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// The size defines a square with corners rounded by a quarter of the size. The check mark's stroke
// width and points are fractions of the same size. With size 26 at (16, 10), the mark starts at
// about (22.2, 23.5).
void Logo(QPainter& p, const QPointF& at, int size) {
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(at.x(), at.y(), size, size), size * 0.25, size * 0.25);
    p.setPen(QPen(Qt::white, size * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;  // a check mark: the exam's sign
    tick.moveTo(at.x() + size * 0.24, at.y() + size * 0.52);
    tick.lineTo(at.x() + size * 0.43, at.y() + size * 0.70);
    tick.lineTo(at.x() + size * 0.76, at.y() + size * 0.30);
    p.drawPath(tick);
}

// The 800 x 600 screen gets a diagonal dark gradient first. The band, the item area's frame and
// the hint text are then painted over it.
QImage ScreenBackground() {
    QImage img = NewImage(800, 600, kScreen);
    QPainter p(&img);
    PrepareArt(p);
    QLinearGradient main(0, 0, 800, 600);
    main.setColorAt(0, QColor(20, 30, 52));
    main.setColorAt(1, QColor(11, 17, 32));
    p.fillRect(img.rect(), main);
    // The left column (clock, grid, number bar) and the bottom row (menu)
    // form one band around the item area.
    QPainterPath band;
    band.addRect(0, 0, 148, 600);
    band.addRect(0, 548, 800, 52);
    // The two rectangles overlap in the bottom-left corner, and a QPainterPath fills with the
    // odd-even rule by default. simplified() merges them into one outline, so the overlap is
    // filled instead of left as a hole.
    p.fillPath(band.simplified(), kPanelDeep);
    p.setPen(QPen(kPanelEdge, 1));
    // The lines sit on half-pixel coordinates, so each 1 px line covers exactly one column or row
    // of pixels.
    p.drawLine(QPointF(148.5, 0), QPointF(148.5, 547.5));
    p.drawLine(QPointF(148.5, 547.5), QPointF(800, 547.5));
    Logo(p, {16, 10}, 26);
    DrawTextIn(p, QRectF(48, 8, 96, 30), "TESVAR", ArtFont(19, true), kText,
               Qt::AlignLeft | Qt::AlignVCenter);
    // A soft shadow and frame around the item area (620 x 540 at 154, 0).
    for (int i = 1; i <= 4; ++i) {
        // Ring i lies i px outside the item area, with alpha 32, 24, 16 and 8, so the shadow fades
        // outward. The top edge at y = -1 is off the image, so no shadow shows above the item
        // area.
        p.setPen(QPen(QColor(0, 0, 0, 40 - i * 8), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(154 - i, -1, 620 + 2 * i - 1, 540 + i));
    }
    p.fillRect(QRect(154, 0, 620, 540), QColor(74, 74, 74));
    DrawTextIn(p, QRectF(154, 0, 620, 540),
               QString::fromUtf8("Elige un reactivo en la cuadrícula de la izquierda."), ArtFont(16),
               QColor(200, 205, 212), Qt::AlignCenter);
    return img;
}

// The card the login and report dialogs share: a rounded panel on the
// dialogs' transparent colour, with a line under the caption.
QImage DialogCard() {
    // Card corners outside the rounded panel keep the grey (72, 72, 72) fill. The line at y = 40.5
    // is the rule under the caption.
    QImage img = NewImage(500, 450, QColor(72, 72, 72));
    QPainter p(&img);
    PrepareArt(p);
    FillRoundPanel(p, QRectF(1, 1, 496, 443), 16, kPanel, kPanelDeep, kPanelEdge);
    p.setPen(QPen(kPanelEdge, 1));
    p.drawLine(QPointF(16, 40.5), QPointF(480, 40.5));
    return img;
}

// The subtitle goes under the name in the 22 px row at y = 80, to the right of the 40 px logo.
QImage DialogBackground(const QString& subtitle) {
    QImage img = DialogCard();
    QPainter p(&img);
    PrepareArt(p);
    Logo(p, {36, 56}, 40);
    DrawTextIn(p, QRectF(88, 52, 300, 28), "TESVAR", ArtFont(24, true), kText,
               Qt::AlignLeft | Qt::AlignVCenter);
    DrawTextIn(p, QRectF(88, 80, 380, 22), subtitle, ArtFont(13), kMuted, Qt::AlignLeft | Qt::AlignVCenter);
    return img;
}

// The score report: its table is a display of 481 x 353 at (8, 79) on
// RGB(41, 41, 41), so the header fits between the caption line and y = 79,
// and the table sits in a framed slot of its own grey.
QImage ReportBackground() {
    QImage img = DialogCard();
    QPainter p(&img);
    PrepareArt(p);
    Logo(p, {36, 47}, 24);
    const QFont titulo = ArtFont(17, true);
    DrawTextIn(p, QRectF(68, 45, 120, 28), "TESVAR", titulo, kText, Qt::AlignLeft | Qt::AlignVCenter);
    // The subtitle starts 10 px after the measured width of "TESVAR" in the title font. The gap
    // stays 10 px whatever width that font gives.
    const qreal ancho = QFontMetricsF(titulo).horizontalAdvance("TESVAR");
    DrawTextIn(p, QRectF(68 + ancho + 10, 45, 300, 28), QString::fromUtf8("Tu calificación por área"), ArtFont(13),
               kMuted, Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(QPen(kPanelEdge, 1));
    p.setBrush(QColor(41, 41, 41));
    // The slot spans 5.5..491.5 by 76.5..434.5. That leaves 2.5 px around the table display, which
    // spans 8..489 by 79..432.
    p.drawRoundedRect(QRectF(5.5, 76.5, 486, 358), 4, 4);
    return img;
}

QImage Photo() {
    QImage img = NewImage(125, 150, kPanel);
    QPainter p(&img);
    PrepareArt(p);
    QLinearGradient g(0, 0, 0, 150);
    g.setColorAt(0, QColor(186, 230, 253));
    g.setColorAt(1, QColor(125, 211, 252));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(51, 65, 85));
    // The shoulders ellipse reaches y = 194, past the 150 px image, so only its upper curve shows.
    p.drawEllipse(QRectF(18, 104, 89, 90));  // shoulders
    p.setBrush(QColor(234, 196, 160));
    p.drawEllipse(QRectF(38, 34, 49, 58));  // face
    p.setBrush(QColor(68, 45, 30));
    QPainterPath hair;
    hair.moveTo(37, 62);
    // The two cubic curves meet at (37, 62) and (88, 62). They make a cap that covers the top of
    // the face ellipse.
    hair.cubicTo(34, 24, 91, 22, 88, 62);
    hair.cubicTo(82, 44, 48, 40, 37, 62);
    p.drawPath(hair);
    DrawTextIn(p, QRectF(0, 132, 125, 16), "FOTO DEMO", ArtFont(9, true), QColor(255, 255, 255, 200),
               Qt::AlignCenter);
    return img;
}

void HelpFrame(QPainter& p, QSize s, const QString& heading) {
    p.fillRect(QRect(QPoint(0, 0), s), kPaper);
    p.fillRect(QRect(0, 0, s.width(), 34), kAccent);
    DrawTextIn(p, QRectF(14, 0, s.width() - 28, 34), heading, ArtFont(15, true), Qt::white,
               Qt::AlignLeft | Qt::AlignVCenter);
}

// Each step gets a numbered 20 px disc and a text box 30 px to its right. The text wraps within
// that box and up to 60 px tall. The next step starts below the measured text height plus 10 px,
// and never less than 22 + 10 = 32 px lower.
void Steps(QPainter& p, const QRectF& r, const QStringList& steps) {
    qreal y = r.top();
    int n = 1;
    for (const auto& s : steps) {
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(r.left(), y + 1, 20, 20));
        DrawTextIn(p, QRectF(r.left(), y + 1, 20, 20), QString::number(n++), ArtFont(12, true), Qt::white,
                   Qt::AlignCenter);
        const QRectF box(r.left() + 30, y, r.width() - 30, 60);
        const QRectF used =
            QFontMetricsF(ArtFont(13)).boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s);
        DrawTextIn(p, box, s, ArtFont(13), kInk, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        y += std::max<qreal>(used.height(), 22) + 10;
    }
}

void Option(QPainter& p, const QRectF& r, const QString& text, bool chosen) {
    // A chosen option gets a 2 px accent edge, a pale teal fill and a filled radio dot. The others
    // get a 1 px edge on white.
    p.setPen(QPen(chosen ? kAccent : kButtonEdge, chosen ? 2 : 1));
    p.setBrush(chosen ? QColor(204, 251, 241) : Qt::white);
    p.drawRoundedRect(r, 6, 6);
    p.setBrush(chosen ? kAccent : Qt::white);
    // The 14 px radio circle is centred on the option's middle row. It starts 8 px in, and the
    // label begins 30 px in.
    p.drawEllipse(QRectF(r.left() + 8, r.center().y() - 7, 14, 14));
    DrawTextIn(p, r.adjusted(30, 0, -6, 0), text, ArtFont(12), kInk, Qt::AlignLeft | Qt::AlignVCenter);
}

QImage ChoiceHelp() {
    QImage img = NewImage(440, 270, kPaper);
    QPainter p(&img);
    PrepareArt(p);
    HelpFrame(p, img.size(), QString::fromUtf8("Opción múltiple"));
    Steps(p, QRectF(14, 46, 230, 220),
          {QString::fromUtf8("Lee la pregunta y todas las opciones."),
           QString::fromUtf8("Haz clic en la opción que consideres correcta."),
           QString::fromUtf8("Puedes cambiarla mientras no finalices el examen."),
           QString::fromUtf8("Tu respuesta se guarda al pasar a otro reactivo.")});
    // The four options sit 40 px apart, and only "B) 18" is drawn as chosen to show the highlight.
    Option(p, QRectF(258, 60, 168, 32), "A) 12", false);
    Option(p, QRectF(258, 100, 168, 32), "B) 18", true);
    Option(p, QRectF(258, 140, 168, 32), "C) 24", false);
    Option(p, QRectF(258, 180, 168, 32), "D) 36", false);
    DrawTextIn(p, QRectF(258, 218, 168, 40), QString::fromUtf8("La opción elegida se resalta."), ArtFont(11),
               kMuted.darker(130), Qt::AlignCenter | Qt::TextWordWrap);
    return img;
}

QImage ListeningHelp() {
    QImage img = NewImage(440, 270, kPaper);
    QPainter p(&img);
    PrepareArt(p);
    HelpFrame(p, img.size(), QString::fromUtf8("Reactivo con audio"));
    Steps(p, QRectF(14, 46, 250, 220),
          {QString::fromUtf8("Pulsa el botón de reproducir para escuchar la pregunta."),
           QString::fromUtf8("Puedes escucharla otra vez si lo necesitas."),
           QString::fromUtf8("Observa la imagen de referencia."),
           QString::fromUtf8("Elige tu respuesta con un clic.")});
    // A sketch of the audio bar: play button and progress.
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(QRectF(284, 80, 44, 44));
    p.setBrush(Qt::white);
    QPainterPath play;
    play.moveTo(300, 91);
    play.lineTo(318, 102);
    play.lineTo(300, 113);
    play.closeSubpath();
    p.drawPath(play);
    p.setBrush(kButton);
    p.drawRoundedRect(QRectF(338, 97, 88, 10), 5, 5);
    p.setBrush(kAccent);
    // The accent part of the progress bar is drawn after the full grey track. It covers the
    // track's first 36 of its 88 px.
    p.drawRoundedRect(QRectF(338, 97, 36, 10), 5, 5);
    DrawTextIn(p, QRectF(284, 130, 142, 20), "0:03 / 0:08", ArtFont(12), kInk, Qt::AlignCenter);
    return img;
}

}  // namespace

// Each picture is written into skinsDir under the file name given with it. The two grid pictures
// come from MakeCellStrip and MakeGridBackground.
void WriteScreenPictures(const fs::path& skinsDir) {
    SaveImage(ScreenBackground(), skinsDir / "fondo_examen.png");
    SaveImage(DialogBackground(QString::fromUtf8("Identifícate para iniciar tu examen")),
              skinsDir / "fondo_ficha.png");
    SaveImage(ReportBackground(), skinsDir / "fondo_reporte.png");
    SaveImage(Photo(), skinsDir / "Foto.png");
    SaveImage(ChoiceHelp(), skinsDir / "Instruccion1.png");
    SaveImage(ListeningHelp(), skinsDir / "Instruccion2.png");
    SaveImage(MakeCellStrip(), skinsDir / "malla_botones.bmp");
    SaveImage(MakeGridBackground(), skinsDir / "malla_fondo.bmp");
}

}  // namespace demo
