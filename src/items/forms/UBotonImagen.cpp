/*
 * Paints the stored picture scaled to the widget's whole rectangle, with the caption centred over
 * it, and repaints whenever either one is set. A left press marks the button as pressed and, with
 * `hunde_`, shifts it one pixel down and right. The matching release undoes the shift and emits
 * clic only when the pointer is still inside.
 */
#include "UBotonImagen.h"

#include <QMouseEvent>
#include <QPainter>

TBotonImagen::TBotonImagen(QWidget* parent, bool hunde) : QWidget(parent), hunde_(hunde) {
    setCursor(Qt::PointingHandCursor);
}

void TBotonImagen::SetImagen(const QPixmap& imagen) {
    imagen_ = imagen;
    update();
}

void TBotonImagen::SetTexto(const QString& texto) {
    texto_ = texto;
    update();
}

void TBotonImagen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!imagen_.isNull()) p.drawPixmap(rect(), imagen_);
    if (!texto_.isEmpty()) {
        p.setPen(palette().color(QPalette::ButtonText));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, texto_);
    }
}

void TBotonImagen::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    presionado_ = true;
    if (hunde_) move(pos() + QPoint(1, 1));
}

void TBotonImagen::mouseReleaseEvent(QMouseEvent* e) {
    // A release with no matching left press is ignored, so the shift is undone only as often as it
    // was applied.
    if (e->button() != Qt::LeftButton || !presionado_) return;
    presionado_ = false;
    if (hunde_) move(pos() - QPoint(1, 1));
    // The position is in widget coordinates, and rect() starts at the origin, so a drag off the
    // button cancels the click.
    if (rect().contains(e->position().toPoint())) emit clic();
}
