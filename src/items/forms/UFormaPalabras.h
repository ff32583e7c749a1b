// The form of the word-choice items (types 4 and 23): instructions, the
// paragraph panel with its tokens, and the pick menu. A click on a question
// token, or Enter/Space on the focused one, opens its menu; the picked
// choice is written into the text.
#pragma once

#include <QPoint>

#include "UFormaReactivo.h"
#include "UModeloPalabras.h"

class TTextoTokens;
class TMenuPalabras;

class TFormaPalabras : public TFormaReactivo {
    Q_OBJECT
public:
    using TFormaReactivo::TFormaReactivo;

    reactivos::TModeloPalabras& Modelo() override = 0;
    // The random source of the initial wordings; set before LoadItem.
    void AsignaAzar(reactivos::TAzar* azar) { Modelo().AsignaAzar(azar); }

    TTextoTokens* Parrafo() const { return parrafo_; }
    TMenuPalabras* Menu() const { return menu_; }
    // The token whose menu is open; -1 for none.
    int TokenDelMenu() const { return tokenMenu_; }

    // Opens the menu of the token at place i of the text, next to `puntero`
    // (item form coordinates).
    void AbrirMenu(int i, QPoint puntero, bool conFoco);

protected:
    void AntesDeCargar() override {
        if (Contexto().azar) Modelo().AsignaAzar(Contexto().azar);
    }
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    void mousePressEvent(QMouseEvent*) override;

private:
    void Elegido(int k);

    TTextoTokens* parrafo_ = nullptr;
    TMenuPalabras* menu_ = nullptr;
    int tokenMenu_ = -1;
    int lugarMenu_ = -1;
    bool menuConFoco_ = false;
    QPoint ultimoClic_{-1, -1};
};
