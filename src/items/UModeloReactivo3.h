// Item type 3, picture labelling: a picture with polygon areas and a grid of
// options (pictures with captions). The examinee drops each option on the
// area where it belongs; a placed option can move to another area or back to
// the grid. The score is the share of options lying on their own area.
//
// Option records are "placed|area it lies on|its own area" ("0|-1|i" in the
// grid) and are also the saved answers.
#pragma once

#include <string>
#include <vector>

#include "UAreas.h"
#include "UModeloReactivo.h"

namespace reactivos {

struct TArea3 {
    std::string titulo;
    bool visible = false;  // owns options
    std::string id;
    TPoligono poligono;
    TPunto centro;
};

struct TOpcion3 {
    int area = 0;             // its own area (index in Areas())
    std::string imagen;       // picture in the grid
    std::string imagenMarca;  // picture of its marker
};

struct TPanelOpciones3 {
    TRect rect;  // x, y, Ancho, Largo
    int columnas = 1;
    int opcionAncho = 0, opcionLargo = 0, espaciadoH = 0, espaciadoV = 0;
    int anchoImg = 0, largoImg = 0;
    TFuente fuente;  // never bold, italic or underlined
    uint32_t colorLinea = 0;
    uint32_t colorVacio = 0x404040;
};

class TModeloReactivo3 : public TModeloReactivo {
public:
    // 0 arrow + captions, 1 picture + captions, 2 picture, 3 arrow + icon.
    int Estilo() const { return estilo_; }
    bool MuestraTitulos() const { return estilo_ < 2; }
    bool MarcaConFlecha() const { return estilo_ == 0 || estilo_ == 3; }

    const std::string& Instrucciones() const { return instrucciones_; }
    const std::string& Texto() const { return texto_; }
    const std::string& TituloElementos() const { return titulo_; }
    const TPanel& PanelTextoVersion() const { return pnlTextoVersion_; }
    const TPanel& PanelTitulo() const { return pnlTitulo_; }
    const TRect& PosImagen() const { return posImagen_; }
    const std::string& Imagen() const { return imagen_; }
    const TPanelOpciones3& PanelOpciones() const { return pnlOpciones_; }

    const std::vector<TArea3>& Areas() const { return areas_; }
    const std::vector<TOpcion3>& Opciones() const { return opciones_; }
    const std::vector<std::string>& Registros() const { return registros_; }
    // The caption of option n: its area's titulo.
    const std::string& Titulo(int n) const { return areas_[opciones_[n].area].titulo; }

    // The area option n lies on; -1 in the grid.
    int AreaDe(int n) const;
    // The examinee drops option n on area a (a placed option moves).
    void Colocar(int n, int a);
    // The examinee drags a placed option back to the grid.
    void Regresar(int n);

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    bool Correcta(int n) const;

    int estilo_ = 0;
    std::string idReactivo_, instrucciones_, texto_, titulo_, imagen_;
    TPanel pnlTextoVersion_, pnlTitulo_;
    TRect posImagen_;
    TPanelOpciones3 pnlOpciones_;
    std::vector<TArea3> areas_;
    std::vector<TOpcion3> opciones_;
    std::vector<std::string> registros_;
};

}  // namespace reactivos
