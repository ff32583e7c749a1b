// The pictures of the demo items with boxes: the start area the elements wait
// in, the boxes they are put into, and the cards of the values to sort. Each
// is painted at about the size the items stretch it to, so corners stay round.
#include <QPainter>

#include "cmd_demo_art.h"

namespace demo {

namespace {

using namespace palette;

QImage Transparent(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A box with a caption strip: a darker band at the top over which the
// items write the box's name in white.
QImage CaptionedBox(int w, int h, int strip, const QColor& body, const QColor& band) {
    QImage img = Transparent(w, h);
    QPainter p(&img);
    PrepareArt(p);
    const QRectF r(1, 1, w - 2, h - 2);
    FillRoundPanel(p, r, 10, body.lighter(112), body, kPanelEdge.lighter(130));
    QPainterPath clip;
    clip.addRoundedRect(r, 10, 10);
    p.setClipPath(clip);
    p.fillRect(QRectF(1, 1, w - 2, strip), band);
    p.setPen(QPen(kAccent, 2));
    p.drawLine(QPointF(1, strip + 1), QPointF(w - 1, strip + 1));
    return img;
}

// A start area: a sunken tray with a dashed edge, where things wait.
QImage Tray(int w, int h) {
    QImage img = Transparent(w, h);
    QPainter p(&img);
    PrepareArt(p);
    const QRectF r(1.5, 1.5, w - 3, h - 3);
    p.setPen(QPen(kButtonEdge, 1.5, Qt::DashLine));
    p.setBrush(QColor(15, 23, 42, 150));
    p.drawRoundedRect(r, 10, 10);
    return img;
}

// A target box: an empty slot with a soft inner edge.
QImage Slot(int w, int h) {
    QImage img = Transparent(w, h);
    QPainter p(&img);
    PrepareArt(p);
    p.setPen(QPen(kAccentLight, 2));
    p.setBrush(QColor(15, 23, 42, 170));
    p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 8, 8);
    return img;
}

// A value card, cream while it waits and teal once it stands in a box.
QImage Card(bool placed) {
    QImage img = Transparent(80, 50);
    QPainter p(&img);
    PrepareArt(p);
    const QColor top = placed ? QColor(204, 251, 241) : QColor(255, 251, 235);
    const QColor bottom = placed ? QColor(153, 246, 228) : QColor(253, 230, 138);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(3, 4, 76, 45), 7, 7);  // shadow
    FillRoundPanel(p, QRectF(1, 1, 76, 45), 7, top, bottom, placed ? kAccentDark : kAmber.darker(120));
    return img;
}

}  // namespace

void PaintBoxMedia(std::map<std::string, std::string>& media) {
    media["caja_inicio.png"] = Png(Tray(590, 120));
    media["caja_categoria.png"] = Png(CaptionedBox(190, 160, 32, kPanel, QColor(15, 23, 42)));
    media["caja_grupo.png"] = Png(CaptionedBox(580, 90, 32, kPanel, QColor(15, 23, 42)));
    media["caja_destino.png"] = Png(Slot(100, 70));
    media["ficha.png"] = Png(Card(false));
    media["ficha_sel.png"] = Png(Card(true));
}

}  // namespace demo
