/*
 * A focusable HTML label for one phrase that can be carried. It paints its own background, swaps
 * the text colour while the pointer is over it, draws a dashed frame while carried and a two-tone
 * frame while focused. Mouse and key input are passed on as the presionado, soltado, activado and
 * tecla signals rather than acted on here.
 */
#include "UVisorFrase.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TVisorFrase::TVisorFrase(QWidget* parent) : THtmlLabel(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
}

void TVisorFrase::SetFondo(const QColor& fondo) {
    fondo_ = fondo;
    update();
}

void TVisorFrase::SetColores(const QColor& normal, const QColor& bajoPuntero) {
    normal_ = normal;
    bajo_ = bajoPuntero;
    Colorea();
}

void TVisorFrase::SetLlevada(bool llevada) {
    llevada_ = llevada;
    update();
}

void TVisorFrase::Colorea() { SetColorTexto(bajoPuntero_ ? bajo_ : normal_); }

void TVisorFrase::paintEvent(QPaintEvent* e) {
    {
        QPainter p(this);
        // The background painter is closed before the label paints, so two painters are never open
        // on the widget at once.
        p.fillRect(rect(), fondo_);
    }
    THtmlLabel::paintEvent(e);
    if (!llevada_ && !hasFocus()) return;
    QPainter p(this);
    if (llevada_) {
        p.setPen(QPen(normal_, 1, Qt::DashLine));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    if (hasFocus()) {
        // A frame that shows on light and dark lists alike.
        const QRect r = rect().adjusted(1, 1, -2, -2);
        p.setPen(QPen(Qt::black, 3));
        p.drawRect(r);
        p.setPen(QPen(QColor(255, 200, 0), 1));
        p.drawRect(r);
    }
}

void TVisorFrase::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // A press also takes keyboard focus, so keys then act on this phrase.
    setFocus(Qt::MouseFocusReason);
    emit presionado();
}

void TVisorFrase::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // The release point is given in global coordinates so the receiver can find the drop target
    // outside this label.
    emit soltado(mapToGlobal(e->position().toPoint()));
}

// Moves are accepted here so they stop at this label and never reach its parent.
void TVisorFrase::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

void TVisorFrase::enterEvent(QEnterEvent* e) {
    bajoPuntero_ = true;
    Colorea();
    THtmlLabel::enterEvent(e);
}

void TVisorFrase::leaveEvent(QEvent* e) {
    bajoPuntero_ = false;
    Colorea();
    THtmlLabel::leaveEvent(e);
}

void TVisorFrase::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            emit activado();
            break;
        case Qt::Key_Escape:
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            emit tecla(e->key());
            break;
        default:
            // Other keys, Tab among them, go to the label's normal handling.
            THtmlLabel::keyPressEvent(e);
    }
}

void TVisorFrase::focusInEvent(QFocusEvent* e) {
    update();
    THtmlLabel::focusInEvent(e);
}

void TVisorFrase::focusOutEvent(QFocusEvent* e) {
    update();
    THtmlLabel::focusOutEvent(e);
}
