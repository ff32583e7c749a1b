// Item type 6, text ordering: a stack of text boxes and an assembly area,
// both HTML views whose paragraphs are links. The mouse drags a link from
// one view to another; the keyboard picks a text box (or the current
// paragraph of the assembly area) up with Space or Enter and drops it in the
// assembly area, where the arrows choose the paragraph to stand in front of;
// Delete takes the current paragraph out; Esc puts down. A click without
// moving picks up too: a click in the assembly area then puts a text box at
// its end or a paragraph in front of the one clicked, and a click on the
// text boxes takes a paragraph out; a second click on what is carried puts
// it down.
#pragma once

#include <vector>

#include "UFormaReactivo.h"
#include "UModeloReactivo6.h"

class THtmlLabel;

// A focusable frame around an HTML label: focus frame and raised look.
class TVistaEnlaces : public QWidget {
    Q_OBJECT
public:
    explicit TVistaEnlaces(QWidget* parent);
    THtmlLabel* Html() const { return html_; }
    void SetLevantada(bool l) {
        levantada_ = l;
        update();
    }
    bool Levantada() const { return levantada_; }
    void SetFondo(const QColor& c);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    THtmlLabel* html_;
    bool levantada_ = false;
    QColor fondo_ = Qt::white;
};

class TFReactivo6 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo6(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo6& Modelo() override { return modelo_; }
    // Text box k (from 1) and the assembly area.
    TVistaEnlaces* Caja(int k) const;
    TVistaEnlaces* Armado() const { return armado_; }
    // The link being carried by keyboard or a click; empty for none.
    const std::string& Levantado() const { return levantado_; }
    // The paragraph of the assembly area that the keyboard stands on (index
    // into the order list).
    int Actual() const { return actual_; }

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    bool UsaPanelTexto() const override { return false; }
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Mostrar();
    bool Tecla(QWidget* w, int tecla);
    void Levanta(const std::string& destino);
    void Clic(QWidget* vista, const std::string& enlace);
    QString EnlaceEnPantalla(QPoint global) const;

    reactivos::TModeloReactivo6 modelo_;
    std::vector<TVistaEnlaces*> cajas_;
    TVistaEnlaces* armado_ = nullptr;
    std::string origen_;  // mouse drag source
    QPoint inicio_;       // where the press was (global), to tell a click from a drag
    bool arrastrando_ = false;
    std::string levantado_;
    int actual_ = 0;
};
