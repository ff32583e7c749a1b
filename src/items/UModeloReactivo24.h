// Item type 24, area selection: two texts and a picture with polygon areas;
// each click toggles an area. Areas are right ("1"), wrong ("0") or neither,
// and belong to groups. Partial scoring gives each group whose right areas
// are all selected and whose wrong areas are all unselected an equal share;
// dichotomous scoring gives all points when every right area is selected.
#pragma once

#include <string>
#include <vector>

#include "UAreas.h"
#include "UModeloReactivo.h"

namespace reactivos {

struct TArea24 {
    std::string id;
    TPoligono poligono;
    std::string correcta;  // "1" right, "0" wrong, other: neither
    std::string grupo;     // "1" when absent or empty
    uint32_t color = 0;    // 0x00BBGGRR
};

class TModeloReactivo24 : public TModeloReactivo {
public:
    const std::string& Base() const { return base_; }
    const std::string& Texto() const { return texto_; }
    const TPanel& PanelBase() const { return pnlBase_; }
    const TPanel& PanelTextoInferior() const { return pnlTexto_; }
    const std::string& Imagen() const { return imagen_; }
    const TRect& PosImagen() const { return posImagen_; }
    bool Dicotomica() const { return dicotomica_; }
    const std::vector<TArea24>& Areas() const { return areas_; }

    // The examinee clicks area i (0-based): its selection toggles.
    void AlternarArea(int i);
    bool Seleccionada(int i) const;

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    void LeerAreas(pugi::xml_node raiz);

    std::string base_, texto_, imagen_;
    TPanel pnlBase_, pnlTexto_;
    TRect posImagen_;
    bool dicotomica_ = false;
    std::vector<TArea24> areas_;
    std::vector<std::string> seleccion_;  // "1"/"0" per area
};

}  // namespace reactivos
