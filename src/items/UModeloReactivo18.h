// Item type 18, word-to-picture placement: a paragraph whose tokens are
// links, and a picture with invisible polygon areas. The examinee places
// tokens on areas (a token's caption then covers its area) and may move them
// on or back to the paragraph. Distractor tokens are right when left in the
// paragraph; with several groups of tokens whole groups are scored.
//
// A token's placed area is the area's id (-1 while unplaced), which is also
// what the answers keep.
#pragma once

#include <string>
#include <vector>

#include "UAreas.h"
#include "UModeloReactivo.h"

namespace reactivos {

struct TArea18 {
    int id = 0;
    TPoligono poligono;
    bool distractor = false;
};

struct TToken18 {
    std::string id;  // the link target of its anchor
    std::string idTexto;
    std::string texto;  // wording
    int idArea = 0;     // the area it belongs to
    std::string grupo;
    bool distractor = false;  // that of its area; false when the area does not exist
    int colocada = -1;        // id of the area it lies on; -1 in the paragraph
};

class TModeloReactivo18 : public TModeloReactivo {
public:
    const std::string& Instrucciones() const { return instrucciones_; }
    // The paragraph as now shown: every text followed by "<BR>", tokens in
    // the normal or the placed colour.
    const std::string& Parrafo() const { return parrafo_; }
    const std::string& ImagenAreas() const { return imagen_; }
    const std::string& ImagenReferencia() const { return referencia_; }

    // Layout: the paragraph's scroll box and label, the area picture, the
    // reference picture and the caption font.
    const TRect& PosParrafo() const { return posParrafo_; }  // x, y and the box's size
    bool ScrollHorizontal() const { return scrollH_; }
    bool ScrollVertical() const { return scrollV_; }
    const TPanel& PanelParrafo() const { return pnlParrafo_; }
    uint32_t ColorNormal() const { return colorNormal_; }
    uint32_t ColorContestada() const { return colorContestada_; }
    const TRect& PosImagen() const { return posImagen_; }
    const TRect& PosReferencia() const { return posReferencia_; }
    const TFuente& FuenteElementos() const { return fuenteElementos_; }

    const std::vector<TArea18>& Areas() const { return areas_; }
    const std::vector<TToken18>& Tokens() const { return tokens_; }
    // The first token whose id is `destino`; -1 for none.
    int TokenDeEnlace(const std::string& destino) const;
    // The index of the first area with id `id`; -1 for none.
    int IndiceArea(int id) const;
    // Index of the area token t lies on; -1 in the paragraph or on an area
    // that does not exist.
    int AreaDe(int t) const;

    // The examinee drops token t on area k (an index of Areas()), whatever
    // the area and whatever lies there already.
    void Colocar(int t, int k);
    // The examinee drops token t on the paragraph.
    void Regresar(int t);

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;
    bool PuntosDecimales() const override { return true; }

private:
    void LeerLayout(pugi::xml_node raiz);
    void LeerDatos(pugi::xml_node raiz);
    // Rewrites the anchors of the paragraph for the tokens' present state.
    void Colorear();
    bool Correcto(const TToken18& t) const;

    std::string instrucciones_, parrafo_, imagen_, referencia_;
    bool dicotonica_ = false;
    TRect posParrafo_, posImagen_, posReferencia_;
    bool scrollH_ = true, scrollV_ = true;
    TPanel pnlParrafo_;
    uint32_t colorNormal_ = 0, colorContestada_ = 0;
    TFuente fuenteElementos_;
    std::vector<TArea18> areas_;
    std::vector<TToken18> tokens_;
    int areasPropias_ = 0;  // areas whose distractor is "0"
};

}  // namespace reactivos
