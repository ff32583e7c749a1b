// Item type 23, word choice with a reference text: the word choice of type
// 4 with a reference text and a picture per text, several correct values
// per token, lists joined with "|", no title lines, decimal points and a
// shorter score section.
#pragma once

#include "UModeloPalabras.h"

namespace reactivos {

struct TReferencia23 {
    TRect rect;  // x, y of the box; w x h of the text inside it
    int scrollW = 0, scrollH = 0;
    TFuente fuente;
    // The visible size of the box: the scroll size, or the text's own size
    // (with no scroll bar that way) when the scroll size is below 1.
    int AnchoVisible() const { return scrollW < 1 ? rect.w : scrollW; }
    int AltoVisible() const { return scrollH < 1 ? rect.h : scrollH; }
};

class TModeloReactivo23 : public TModeloPalabras {
public:
    const std::string& TextoReferencia() const { return textoRef_; }
    const std::string& Imagen() const { return imagen_; }
    const TRect& PanelImagen() const { return pnlImagen_; }
    const TReferencia23& Referencia() const { return referencia_; }

protected:
    char Separador() const override { return '|'; }
    bool ConTitulos() const override { return false; }
    bool PuntosDecimales() const override { return true; }
    bool UsaPaginas() const override { return false; }
    void LeerTextoExtra(pugi::xml_node texto) override;
    void LeerLayoutExtra(pugi::xml_node raiz) override;
    void CompletaToken(TTokenPalabra& t) const override;
    bool Correcto(const TTokenPalabra& t) const override;
    void LoadTipo(pugi::xml_node raiz) override;
    void EscribirDetalle(pugi::xml_node califica) override;

private:
    std::string textoRef_, imagen_;
    TRect pnlImagen_;
    TReferencia23 referencia_;
};

}  // namespace reactivos
