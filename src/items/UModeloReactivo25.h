// Item type 25, table marking: a picture laid out as a table; each row has a
// statement cell and clickable cells. The statements fill the rows in a given
// order; the examinee marks the cells that apply in every row. A row is right
// when its marks are exactly its right cells; the score is the share of right
// rows times the points.
#pragma once

#include <string>
#include <vector>

#include "UAreas.h"
#include "UModeloReactivo.h"

namespace reactivos {

struct TRenglon25 {
    std::string descripcion;
    std::string correctas;       // cell k is right when the text of k occurs in it
    std::vector<TRect> textos;   // the row's statement cells (bounding boxes)
};

struct TCelda25 {
    std::string id;
    TPoligono poligono;
    int renglon = 0;   // document row, 0-based
    int posicion = 1;  // 1-based within its row
};

class TModeloReactivo25 : public TModeloReactivo {
public:
    const std::string& Base() const { return base_; }
    const std::string& Texto() const { return texto_; }
    const TPanel& PanelBase() const { return pnlBase_; }
    const TPanel& PanelTextoInferior() const { return pnlTexto_; }
    const std::string& Imagen() const { return imagen_; }
    const TRect& PosImagen() const { return posImagen_; }
    uint32_t ColorSobre() const { return colorSobre_; }
    uint32_t ColorTexto() const { return colorTexto_; }
    uint32_t ColorMarcada() const { return colorMarcada_; }

    const std::vector<TRenglon25>& Renglones() const { return renglones_; }
    const std::vector<TCelda25>& Celdas() const { return celdas_; }
    // The statement shown in table row p (0-based): that of the row the p-th
    // entry of orden_renglones names; empty when there is no such entry.
    std::string Enunciado(int p) const;
    int CeldasPorRenglon() const { return celdasPorRenglon_; }
    const std::vector<std::string>& Esperadas() const { return esperadas_; }

    // The examinee clicks clickable cell i (0-based, document order).
    void AlternarCelda(int i);
    bool Marcada(int i) const;

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    void LeerTabla(pugi::xml_node raiz);

    std::string base_, texto_, imagen_;
    TPanel pnlBase_, pnlTexto_;
    TRect posImagen_;
    uint32_t colorSobre_ = 0, colorTexto_ = 0, colorMarcada_ = 0;
    std::vector<TRenglon25> renglones_;
    std::vector<TCelda25> celdas_;
    std::vector<int> orden_;  // 1-based document rows
    int celdasPorRenglon_ = 0;
    std::vector<std::string> esperadas_;
    std::vector<std::string> marcas_;
};

}  // namespace reactivos
