// Item type 3, picture labelling: instructions, a text, the picture with its
// areas and the grid of options. An option is dragged (or picked up with
// Enter, carried with Tab and dropped with Enter) onto an area, where a
// marker with its caption on a thin line shows it; it can be dragged on to
// another area or back to the grid (Delete sends it back). A click without
// moving picks an option up too, and a click on an area, or on an empty box
// of the grid, then puts it down, so no answer needs a drag.
#pragma once

#include <QPixmap>
#include <vector>

#include "UFormaReactivo.h"
#include "UModeloReactivo3.h"

class QLabel;
class TImagenAreas;

class TFReactivo3 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo3(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo3& Modelo() override { return modelo_; }
    TImagenAreas* ImagenAreas() const { return imagen_; }

    // Drops option n at a point of the form: on an area it is placed there,
    // on a picture box of the grid it goes back; elsewhere nothing happens.
    void SoltarEn(int n, const QPoint& enForma);
    // The option picked up by keyboard or a click; -1 when none is.
    int Tomada() const { return tomada_; }

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Vista {
        QLabel* caja = nullptr;
        QLabel* imagen = nullptr;  // opcN
        QLabel* titulo = nullptr;  // lblOpN
        QLabel* marca = nullptr;   // ImgMarcaN
        QLabel* tituloMarca = nullptr;  // lblMOpN
        QLabel* icono = nullptr;   // ImgIconN
        QWidget* linea = nullptr;  // lineaN
        QPixmap imagenMarca;
    };
    void ConstruirOpciones();
    void Marcar(int n);
    void Desmarcar(int n);
    void AcomodaTitulo(int n);
    int OpcionDe(QObject* o) const;
    void Tomar(int n, bool porTeclado);
    void Soltar();
    void Resaltar(int n, bool si);
    int CajaDe(QObject* o) const;
    void TeclaArea(int area, bool suprimir);

    reactivos::TModeloReactivo3 modelo_;
    TImagenAreas* imagen_ = nullptr;
    QWidget* pnlOpciones_ = nullptr;
    QLabel* lblArea_ = nullptr;
    QPixmap flecha_;
    std::vector<Vista> vistas_;
    int arrastrada_ = -1;
    QPoint inicioArrastre_;  // global, to tell a click from a drag
    int tomada_ = -1;
};
