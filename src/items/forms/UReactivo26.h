// Item type 26, phrase-to-gap matching: a text with gaps (tokens) and a list
// of phrases. Mouse: press a phrase (or a gap holding one), release over a
// free gap to put it there, or over the list to take it back; a click
// without moving picks it up, and a click on a gap or the list then drops
// it. Keyboard: Enter or Space on a phrase of the list picks it up (Enter
// again, or Esc, puts it down); Enter on a gap puts the carried phrase
// there, or picks up the phrase the gap holds; Enter on the list then takes
// it back; Delete on a gap takes its phrase back.
#pragma once

#include <vector>

#include "UFormaReactivo.h"
#include "UModeloReactivo26.h"

class TTextoTokens;
class TVisorFrase;
class THtmlLabel;

class TFReactivo26 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo26(TContextoReactivo contexto, QWidget* owner = nullptr);
    reactivos::TModeloReactivo26& Modelo() override { return modelo_; }

    TTextoTokens* Texto() const { return texto_; }
    QWidget* PanelFrases() const { return panelFrases_; }
    int CantidadVisores() const { return static_cast<int>(visores_.size()); }
    TVisorFrase* Visor(int k) const { return visores_[k]; }
    // The phrase being carried (dragged or picked up); -1 for none.
    int FraseLlevada() const { return frase_; }
    bool Llevando() const { return llevando_; }

protected:
    bool UsaPanelTexto() const override { return false; }
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void ConstruirFrases();
    int TokenDeLugar(int i) const;
    // The mouse: a press on a phrase or a gap, a release anywhere.
    void PresionaFrase(int k);
    void PresionaToken(int i);
    void Suelta(QPoint global);
    // The keyboard (and the click route).
    void ActivaFrase(int k);
    void ActivaToken(int i);
    void Lleva(int frase, int token);
    void SueltaEnToken(int t);
    void SueltaEnLista();
    void Cancela();

    reactivos::TModeloReactivo26 modelo_;
    THtmlLabel* instrucciones_ = nullptr;
    TTextoTokens* texto_ = nullptr;
    QWidget* panelFrases_ = nullptr;
    std::vector<TVisorFrase*> visores_;
    // What is carried: the phrase and the gap it comes from (-1: the list).
    int frase_ = -1, origen_ = -1;
    bool arrastrando_ = false;  // the button is down
    bool llevando_ = false;     // picked up, waiting for a drop
    bool ignoraSoltar_ = false;
};
