// Item type 18, word-to-picture placement: a paragraph whose tokens are
// dragged onto the invisible areas of a picture, where the token's caption
// covers its area. A caption can be dragged on to another area or back onto
// the paragraph. By keyboard: Enter on a token (or a caption) picks it up,
// Tab walks the areas, Enter drops it, Delete sends it back, Escape lets go.
// A click on a token also picks it up, and a click on an area then drops it.
#pragma once

#include <vector>

#include "UFormaReactivo.h"
#include "UModeloReactivo18.h"

class QLabel;
class TImagenAreas;
class TTextoTokens;

class TFReactivo18 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo18(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo18& Modelo() override { return modelo_; }
    TImagenAreas* ImagenAreas() const { return imagen_; }
    TTextoTokens* Parrafo() const { return parrafo_; }
    // The caption of token t (lblMOp<t>).
    QLabel* Titulo(int t) const;
    // The token picked up (by keyboard or a click); -1 when none is.
    int Tomado() const { return tomado_; }

    // Drops token t at a point of the form: on an area it is placed there, on
    // the paragraph it goes back; anywhere else nothing changes.
    void SoltarEn(int t, const QPoint& enForma);

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int TokenDeOcurrencia(int i) const;
    int TokenDeTitulo(QObject* o) const;
    void Tomar(int t, bool porTeclado);
    void Soltar();
    void AreaElegida(int k, bool porTeclado);
    void AreaSuprimida(int k);
    void Indicador(const QPoint& enForma);

    reactivos::TModeloReactivo18 modelo_;
    TTextoTokens* parrafo_ = nullptr;
    TImagenAreas* imagen_ = nullptr;
    QLabel* lblArea_ = nullptr;
    std::vector<QLabel*> titulos_;
    int arrastrado_ = -1;
    int tomado_ = -1;
};
