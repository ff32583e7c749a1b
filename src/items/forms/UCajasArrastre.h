// The boxes of the item types in which elements are put into places
// (classification, list sorting, grouped word placement), and the one
// controller that moves them by mouse and by keyboard.
//
// TCaja draws a box: a picture (placed, tiled or stretched) or a fill
// colour, a caption at its place, optionally a second picture at a point,
// the keyboard focus, and a raised look while it is being carried.
//
// TArrastre turns input into the form's operations. Mouse: press on an
// element, move, release drops it with its centre at the release place; a
// click without moving picks it up instead, and a click on a target then
// drops it there (a route without dragging). Keyboard: Tab and the arrows
// move the focus over elements and targets; Space or Enter picks the focused
// element up, and on a target (or on an element standing in one) drops it
// there; Esc puts it down again; Delete sends a placed element back to the
// start area.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "UCajas.h"

class TCaja : public QWidget {
    Q_OBJECT
public:
    explicit TCaja(QWidget* parent = nullptr);

    // Picture over the box (none: no picture), placed as `posicion` says.
    void SetImagen(const QPixmap& imagen, reactivos::Posicion posicion = reactivos::Posicion::Estirada);
    // Fill where no picture is (none: transparent).
    void SetColor(std::optional<QColor> color);
    // A second picture drawn unscaled with its top left at `donde`.
    void SetFigura(const QPixmap& figura, QPoint donde);
    void SetLeyenda(const QString& texto, const reactivos::TLeyenda& lugar, const QFont& fuente,
                    const QColor& color);
    QString Leyenda() const { return leyenda_; }
    const QPixmap& Imagen() const { return imagen_; }
    std::optional<QColor> Color() const { return color_; }

    // A thin frame, for boxes that have no picture to show where they are.
    void SetMarco(bool marco) {
        marco_ = marco;
        update();
    }

    void SetLevantada(bool levantada);
    bool Levantada() const { return levantada_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap imagen_, figura_;
    reactivos::Posicion posicion_ = reactivos::Posicion::Estirada;
    std::optional<QColor> color_;
    QPoint dondeFigura_;
    QString leyenda_;
    reactivos::TLeyenda lugar_;
    QColor colorLeyenda_ = Qt::black;
    bool levantada_ = false;
    bool marco_ = false;
};

// Plain text of a caption that may hold HTML (Windows-1252 bytes).
QString TextoPlanoCaja(const std::string& texto);

// Box i of a form's list; none when out of range.
inline TCaja* CajaEn(const std::vector<TCaja*>& cajas, int i) {
    return i >= 0 && i < static_cast<int>(cajas.size()) ? cajas[static_cast<size_t>(i)] : nullptr;
}

class TArrastre : public QObject {
    Q_OBJECT
public:
    struct Acciones {
        // The element was dropped with its centre at a point of its parent;
        // true when it moved.
        std::function<bool(int elemento, QPoint centro)> soltar;
        // Keyboard or click drop of an element on a target.
        std::function<bool(int elemento, int destino)> soltarEn;
        // Delete: the element back to the start area.
        std::function<bool(int elemento)> devolver;
        // The target an element stands in (a drop on it is a drop there).
        std::function<int(int elemento)> destinoDe;
        // Put every element where the model has it; afterwards the form
        // may name the element to be focused (the one that moved).
        std::function<void()> redistribuir;
    };

    // The actions of a model whose elements go into numbered boxes, box 0
    // being the start area (Soltar, SoltarEnCaja, CajaDe).
    template <class Modelo>
    static Acciones DeCajas(Modelo& m, std::function<void()> redistribuir) {
        Acciones a;
        a.soltar = [&m](int i, QPoint c) { return m.Soltar(i, {c.x(), c.y()}); };
        a.soltarEn = [&m](int i, int k) { return m.SoltarEnCaja(i, k); };
        a.devolver = [&m](int i) { return m.SoltarEnCaja(i, 0); };
        a.destinoDe = [&m](int i) { return m.CajaDe(i); };
        a.redistribuir = std::move(redistribuir);
        return a;
    }

    explicit TArrastre(QObject* parent = nullptr) : QObject(parent) {}
    void SetAcciones(Acciones a) { acciones_ = std::move(a); }

    void AgregaElemento(TCaja* caja, int elemento);
    void AgregaDestino(TCaja* caja, int destino);
    // Forgets every element (before the form makes them again).
    void QuitaElementos();
    TCaja* Elemento(int elemento) const;

    // The element being carried; -1 for none.
    int Levantado() const { return levantado_; }
    void Levanta(int elemento);
    void Cancela();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool Tecla(TCaja* caja, QKeyEvent* e);
    bool Raton(TCaja* caja, QEvent* e);
    void SueltaEn(int destino);
    void MueveFoco(TCaja* desde, int paso);
    void Redistribuye();

    Acciones acciones_;
    std::map<TCaja*, int> elementos_, destinos_;
    int levantado_ = -1;
    // Mouse drag in progress.
    QPointer<TCaja> arrastrada_;
    int idArrastrado_ = -1;
    QPoint origen_, presion_;
    bool movida_ = false;
};
