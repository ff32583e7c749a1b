// Item type 5, classification: element boxes (words or pictures) start in a
// start area and are dragged into the free slots of category boxes. Elements
// of hidden categories are distractors, right when they stay in the start
// area. The score is the share of elements in their right place times the
// points.
//
// The state is two lists of "|" records, kept and stored as they are:
//   box record      id | name | visible | slot 1 | slot 2 | ...   (box 0: the
//                   start area; a slot holds an element index or "-1")
//   element record  own category id | id | name | box index | imagen1 | imagen2
#pragma once

#include <string>
#include <vector>

#include "StringData.h"
#include "UCajas.h"
#include "UModeloReactivo.h"

namespace reactivos {

// The slot grid of a box.
struct TGrillaCajas {
    int columnas = 0, espaciadoAncho = 0, espaciadoLargo = 0;
    int largoEncabezado = 0;  // caption strip above the first row; 0 means 25
    int corrimiento = 0;      // extra offset of the slots to the right
};

struct TLayout5 {
    TRect inicio;  // x, y, Ancho, Largo
    TGrillaCajas grillaInicio;
    TEstiloCaja estiloInicio;  // caption font is the category font
    int gruposX = 0, gruposY = 0, gruposAncho = 0, gruposColumnas = 0, gruposEspAncho = 0, gruposEspLargo = 0;
    int categoriaAncho = 0, categoriaLargo = 0;
    TGrillaCajas grillaCategoria;
    TEstiloCaja estiloCategoria;
    int elementosX = 0, elementoAncho = 0, elementoLargo = 0;
    std::string elementosImagen1, elementosImagen2;  // common pictures
    Posicion posicion = Posicion::Estirada;
    uint32_t color = 0x808080, colorSel = 0x808080;
    TFuente fuenteElementos;
    TLeyenda leyendaElementos;
    TRect referenciaImg, referenciaTxt;
    TFuente fuenteReferencia;
};

class TModeloReactivo5 : public TModeloReactivo {
public:
    static constexpr int kMaxSlots = 100;

    const std::string& TextoPanel() const { return textoPanel_; }
    const std::string& TextoReferencia() const { return textoReferencia_; }
    const std::string& ImagenReferencia() const { return imagenReferencia_; }
    const TLayout5& Layout() const { return layout_; }

    int NumCajas() const { return static_cast<int>(cajas_.size()); }
    int NumElementos() const { return static_cast<int>(elementos_.size()); }
    // Box k: its place (empty for a hidden category), caption and record.
    bool CajaVisible(int k) const;
    const TRect& RectCaja(int k) const { return rects_[static_cast<size_t>(k)]; }
    std::string NombreCaja(int k) const { return cajas_[static_cast<size_t>(k)].Field(2); }
    std::string RegistroCaja(int k) const { return cajas_[static_cast<size_t>(k)].Join(); }
    // Slot s (from 1) of box k.
    TRect RectSlot(int k, int s) const;

    std::string NombreElemento(int i) const { return elementos_[static_cast<size_t>(i)].Field(3); }
    std::string Imagen1Elemento(int i) const { return elementos_[static_cast<size_t>(i)].Field(5); }
    std::string Imagen2Elemento(int i) const { return elementos_[static_cast<size_t>(i)].Field(6); }
    std::string RegistroElemento(int i) const { return elementos_[static_cast<size_t>(i)].Join(); }
    // The box and slot that hold element i (box -1 when none does).
    int CajaDe(int i) const;
    int SlotDe(int i) const;
    // The place of element i: the rectangle of its slot.
    TRect RectElemento(int i) const;

    // The examinee drops element i with its centre at `centro`: it moves
    // into the free slot of the box under it, or stays where it was.
    // Returns whether it moved.
    bool Soltar(int i, TPunto centro);
    // Keyboard drop: element i into the first free slot of box k that a
    // drop could reach. Returns whether it moved.
    bool SoltarEnCaja(int i, int k);

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    void LeerLayout(pugi::xml_node raiz);
    void LeerListas(pugi::xml_node raiz);
    void Distribuir();
    void Crecer(int k, int s);
    // The slot of box k under `p` that a drop may use; 0 for none.
    int SlotEn(int k, TPunto p) const;
    int Slot(int k, int s) const;  // element index in slot s of box k, -1 when free
    void Mover(int i, int k, int s);
    bool EstadoValido() const;
    const TGrillaCajas& Grilla(int k) const {
        return k == 0 ? layout_.grillaInicio : layout_.grillaCategoria;
    }

    std::string textoPanel_, textoReferencia_, imagenReferencia_;
    TLayout5 layout_;
    std::vector<TStringData> cajas_, elementos_;
    std::vector<TRect> rects_;
    // Per element at grading time: (distractor, right, own name, placed id, placed name).
    struct TDetalle {
        bool distractor = false, correcto = false;
        std::string nombreCatego, idSel, nombreSel;
    };
    std::vector<TDetalle> detalle_;
};

}  // namespace reactivos
