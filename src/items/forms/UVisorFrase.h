// One phrase of a phrase list (phrase-to-gap matching): its HTML on the
// list's background, in the colour for placed or free phrases, another
// colour under the pointer, a frame while it is carried and one for the
// keyboard focus. It takes the focus with Tab; it reports the mouse button
// going down and up (the start and end of a drag) and its keys, and the
// form decides.
#pragma once

#include "UHtmlLabel.h"

class TVisorFrase : public THtmlLabel {
    Q_OBJECT
public:
    explicit TVisorFrase(QWidget* parent = nullptr);

    void SetFondo(const QColor& fondo);
    // The text colour, and the one under the pointer.
    void SetColores(const QColor& normal, const QColor& bajoPuntero);
    void SetLlevada(bool llevada);
    bool Llevada() const { return llevada_; }
    bool BajoPuntero() const { return bajoPuntero_; }

signals:
    void presionado();
    void soltado(QPoint global);
    // Enter or Space.
    void activado();
    void tecla(int key);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void Colorea();

    QColor fondo_ = Qt::transparent, normal_ = Qt::black, bajo_ = Qt::black;
    bool llevada_ = false, bajoPuntero_ = false;
};
