// The grid of item numbers on the left of the exam screen. Each cell stands
// for one item and shows by its picture whether the item is unanswered,
// answered or marked, and which cell is selected. The logic lives in
// ModeloMalla; this widget draws the cells into an off-screen picture, copies
// it to the screen and turns mouse presses into selections.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

#include "ModeloMalla.h"
#include "Notificador.h"

class TNMalla2 : public QWidget, private VistaMalla {
    Q_OBJECT
public:
    // A font of the cell numbers with its colour.
    struct Fuente {
        QFont font;
        QColor color;
    };

    explicit TNMalla2(QWidget* parent = nullptr);

    int NoBotones() const { return modelo_.NoBotones(); }
    void SetNoBotones(int v) { modelo_.SetNoBotones(v); }
    int Habilitados() const { return modelo_.Habilitados(); }
    void SetHabilitados(int v) { modelo_.SetHabilitados(v); }
    int Columnas() const { return modelo_.Columnas(); }
    void SetColumnas(int v) { modelo_.SetColumnas(v); }
    int AnchoBoton() const { return modelo_.AnchoBoton(); }
    void SetAnchoBoton(int v) { modelo_.SetAnchoBoton(v); }
    int LargoBoton() const { return modelo_.LargoBoton(); }
    void SetLargoBoton(int v) { modelo_.SetLargoBoton(v); }
    int Xdist() const { return modelo_.Xdist(); }
    void SetXdist(int v) { modelo_.SetXdist(v); }
    int Ydist() const { return modelo_.Ydist(); }
    void SetYdist(int v) { modelo_.SetYdist(v); }
    int Factor() const { return factor_; }
    void SetFactor(int v) { factor_ = v; }

    QColor Color() const { return color_; }
    void SetColor(const QColor& c);
    // The strip of seven cell pictures; the cell size follows it.
    const QImage& Botones() const { return botones_; }
    void SetBotones(const QImage& strip);
    const QImage& Fondo() const { return fondo_; }
    void SetFondo(const QImage& picture) { fondo_ = picture; }

    const Fuente& Font() const { return font_; }
    void SetFont(const Fuente& f);
    Fuente FontNoContestadoAbajo, FontContestadoArriba, FontContestadoAbajo;

    // (Sender, Numero, Valor): a cell was selected.
    std::function<void(TNMalla2* sender, int numero, int valor)> OnSelCelda;
    // The ordinary mouse release, after the selection, for every button.
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)> OnMouseUp;
    // Shows the refusal of an out-of-range value (an error box unless
    // replaced).
    // Where the grid's refusals go (the exam's notifier, as error messages);
    // without one the grid shows its own error box.
    void SetNotificador(Notificador* avisos) { avisos_ = avisos; }

    // Drawing operations first bring a pending full drawing up to date, so
    // what they draw is not painted over afterwards.
    void SetCellStatus(int n, int status);
    void StoreCellStatus(int n, int status) { modelo_.StoreCellStatus(n, status); }
    void RedrawCell(int n) {
        PintaSiHaceFalta();
        modelo_.RedrawCell(n);
    }
    void RedrawAll() {
        PintaSiHaceFalta();
        modelo_.RedrawAll();
    }
    int MoveByKey(int key);
    // A click on cell n made without the mouse (a screen reader's press):
    // the same press and release a left click at its centre makes.
    void Pulsa(int n);

    // Selects cell n as a click on it does (reporting it).
    void Selecciona(int n) {
        PintaSiHaceFalta();
        modelo_.Selecciona(n);
    }

    int CellStatus(int n) const { return modelo_.Status(n); }
    int Seleccionada() const { return modelo_.Seleccionada(); }
    int Cursor() const { return modelo_.Cursor(); }
    // Where cell n lies on the grid.
    QRect RectCelda(int n) const;
    // Cell n's state as a screen reader says it.
    static QString TextoEstado(int status);
    // The off-screen picture (brought up to date first).
    const QImage& Imagen();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // The arrows move to the neighbouring item and open it, Enter or Space
    // opens the item under the keyboard frame.
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    Notificador* avisos_ = nullptr;
    void DibujaCelda(int n, AspectoCelda aspecto, bool habilitada) override;
    void DibujaFondo() override;
    void Muestra() override { update(); }
    void CambiaTamano() override;
    void Aviso(const std::string& texto) override;
    void SelCelda(int numero, int valor) override;
    bool Visible() const override { return isVisible(); }
    void DibujaSinImagenes(QPainter& p, const QRect& r, int status, AspectoCelda aspecto);
    void PintaSiHaceFalta();

    ModeloMalla modelo_;
    int factor_ = 2;
    QColor color_;
    QImage botones_, fondo_, imagen_;
    Fuente font_;
    Fuente ultima_;  // the font last used for a number
    bool repintar_ = true;
};
