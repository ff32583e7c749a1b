// Item type 6, text ordering: one text box per paragraph and an assembly
// area. Paragraphs put into the assembly area join into one running text in
// the order they were put there; a placed paragraph can be moved in front of
// another or taken out again. Each paragraph carries its right position.
//
// A text is held as one link, in the upper case that stored documents have:
// <A HREF="vHk"> paragraph</A> while it is in its
// box, <A href="k"> paragraph</A> while it is placed; the link target is what
// the pointer drags and where it drops.
#pragma once

#include <string>
#include <vector>

#include "UModeloReactivo.h"

namespace reactivos {

struct TTexto6 {
    std::string parrafo;  // without <p> and </p>
    std::string idTexto;  // the right position, from 1
    std::string version;
    bool colocado = false;
};

class TModeloReactivo6 : public TModeloReactivo {
public:
    const std::string& Instrucciones() const { return instrucciones_; }
    const TPanel& PanelInst() const { return pnlInst_; }
    // Text boxes panel and assembly area: place, font and link colours.
    const TPanel& PanelParrafos() const { return pnlParrafos_; }
    const TPanel& PanelArmado() const { return pnlArmado_; }
    uint32_t ColorSelParrafos() const { return colorSelParrafos_; }
    uint32_t ColorApagado() const { return colorApagado_; }
    uint32_t FondoParrafos() const { return fondoParrafos_; }
    uint32_t ColorSelArmado() const { return colorSelArmado_; }
    uint32_t FondoArmado() const { return fondoArmado_; }

    int Cantidad() const { return cantidad_; }  // text boxes
    int NumTextos() const { return static_cast<int>(textos_.size()); }
    const TTexto6& Texto(int k) const { return textos_[static_cast<size_t>(k - 1)]; }
    // Text k (from 1) as its link.
    std::string Html(int k) const;
    // The placed texts in assembly order.
    const std::vector<int>& Orden() const { return orden_; }
    // The assembly area: the placed texts joined.
    std::string HtmlArmado() const;

    // A drop, as the pointer gives it: `origen` the link under the pointer
    // when the button went down, `cubierto` the link under it when it came
    // up ("" over no link). Returns whether anything changed.
    bool Soltar(const std::string& origen, const std::string& cubierto);
    // The same operations by name: place text k at the end, take it out,
    // move placed text k to where placed text c stands.
    bool Colocar(int k);
    bool Quitar(int k);
    bool MoverA(int k, int c);

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    int Numero(const std::string& destino) const;  // placed text number, 0 for none

    std::string instrucciones_;
    TPanel pnlInst_, pnlParrafos_, pnlArmado_;
    uint32_t colorSelParrafos_ = 0, colorApagado_ = 0, fondoParrafos_ = 0xFFFFFF;
    uint32_t colorSelArmado_ = 0, fondoArmado_ = 0xFFFFFF;
    int cantidad_ = 0;
    bool dicotomico_ = false;
    std::vector<TTexto6> textos_;
    std::vector<int> orden_;
    std::vector<int> sel_;  // selected position per text at grading time
};

}  // namespace reactivos
