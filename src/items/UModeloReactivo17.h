// Item type 17, grouped word placement: word boxes in a start area are put
// into the row-by-row slots of group boxes; each group expects its own words
// in the order of their ids, after its locked leading slots. Optionally the
// start area's words can be used any number of times. The score is the share
// of expected slots holding the expected word, times the points.
//
// The state is two lists of "|" records, stored as they are:
//   box record   id | name | picture | Columnas | EspaciadoAncho |
//                EspaciadoLargo | LargoEncabezado | Corrimiento | slots
//                (slots separated by ","; a word index or "-1"; box 0 is the
//                start area)
//   word record  group id | word id | palabras | | arch_imagen
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "StringData.h"
#include "UCajas.h"
#include "UModeloReactivo.h"

namespace reactivos {

// The look of box k, from pantalla/Caja<k+1>.
struct TCaja17 {
    TRect rect;
    std::string texto;  // caption; the group's name when empty
    TEstiloCaja estilo;
    TPunto figura;  // where the group's own picture is drawn
};

class TModeloReactivo17 : public TModeloReactivo {
public:
    const std::string& TextoPanel() const { return textoPanel_; }
    const std::string& TextoReferencia() const { return textoReferencia_; }
    const std::string& ImagenReferencia() const { return imagenReferencia_; }
    const TPanel& PanelReferencia() const { return pnlReferencia_; }
    int PalabraAncho() const { return ancho_; }
    int PalabraLargo() const { return largo_; }
    const std::string& ImagenPalabras() const { return imagenPalabras_; }
    uint32_t ColorPalabras() const { return color_; }
    const TFuente& FuentePalabras() const { return fuentePalabras_; }
    const TLeyenda& LeyendaPalabras() const { return leyendaPalabras_; }
    bool Reutilizable() const { return nveces_; }

    int NumCajas() const { return static_cast<int>(cajas_.size()); }
    int NumPalabras() const { return static_cast<int>(palabras_.size()); }
    // Look of box b (none past the layout keys).
    TCaja17 Caja(int b) const;
    std::string Leyenda(int b) const;
    std::string FiguraCaja(int b) const { return cajas_[static_cast<size_t>(b)].Field(3); }
    std::string RegistroCaja(int b) const { return cajas_[static_cast<size_t>(b)].Join(); }
    std::string RegistroPalabra(int i) const { return palabras_[static_cast<size_t>(i)].Join(); }
    std::string Palabra(int i) const { return palabras_[static_cast<size_t>(i)].Field(3); }
    std::string ImagenPalabra(int i) const { return palabras_[static_cast<size_t>(i)].Field(5); }
    // The slots of box b: a word index or -1 each.
    std::vector<int> Slots(int b) const;
    TRect RectSlot(int b, int s) const;
    int MaxSlots() const { return maxSlots_; }

    // The examinee drops the word of slot s of box b with its centre at
    // `centro`; true when it moved.
    bool Soltar(int b, int s, TPunto centro);
    // The same word dropped on box `destino` (keyboard): into its first slot
    // that would take it.
    bool SoltarEnCaja(int b, int s, int destino);
    // Where the last move put the word (box, slot); for the start area with
    // reuse the slot is 0.
    std::pair<int, int> UltimoDestino() const { return ultimo_; }

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    void PonSlots(int b, const std::vector<int>& slots);
    int Campo(int b, int f) const;
    bool Mover(int b, int s, int destino, int t);
    bool EstadoValido() const;

    std::string textoPanel_, textoReferencia_, imagenReferencia_;
    TPanel pnlReferencia_;
    int ancho_ = 0, largo_ = 0;
    std::string imagenPalabras_;
    uint32_t color_ = 0x808080;
    TFuente fuentePalabras_;
    TLeyenda leyendaPalabras_;
    bool nveces_ = false;
    std::vector<TCaja17> layout_;
    std::vector<std::string> nombres_;  // group names by box (start area: empty)
    std::vector<TStringData> cajas_, palabras_;
    int maxSlots_ = 0;
    std::pair<int, int> ultimo_{-1, 0};
    std::vector<std::string> reporte_;  // one line per group, fields separated by 172
};

}  // namespace reactivos
