// Item type 15, volume: a figure with up to six labelled dimensions (H1 to
// H3, A1 to A3, each a text and a line with arrowheads); the examinee types
// the volume, right within a tolerance of the expected one.
#pragma once

#include <array>
#include <string>

#include "UCajaNumerica.h"
#include "UModeloReactivo.h"

namespace reactivos {

// One dimension drawn on the figure.
struct TCota15 {
    std::string nombre;       // "H1" … "A3"
    std::string texto;        // HTML; empty: not drawn
    int x = 0, y = 0;         // top left of the text
    std::string linea;        // "LH1" … "LA3"
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool flechaInicio = false, flechaFin = true;
};

struct TVisor15 {
    TRect rect;
    uint32_t colorFondo = 0xFFFFFF;
    uint32_t colorLineas = 0;
    TFuente fuente;  // of the dimension texts
};

class TModeloReactivo15 : public TModeloReactivo {
public:
    static constexpr int kCoordenadas = 48;

    const std::string& Base() const { return base_; }
    const std::string& Pregunta() const { return pregunta_; }
    const std::string& Respuesta() const { return respuesta_; }
    const std::string& Unidad() const { return unidad_; }
    double Volumen() const { return volumen_; }
    double Error() const { return error_; }
    int Decimales() const { return decimales_; }
    const std::array<TCota15, 6>& Cotas() const { return cotas_; }
    const TVisor15& Visor() const { return visor_; }
    const std::string& Figura() const { return figura_; }
    const TPanel& PanelPregunta() const { return pnlPregunta_; }
    const TPanel& PanelRespuesta() const { return pnlRespuesta_; }
    int AnchoLetrero() const { return anchoLetrero_; }

    TCajaNumerica Caja() const;
    void Salir(const std::string& tecleado);
    const std::string& Tecleado() const { return tecleado_; }
    std::string Mostrado() const { return Caja().AlSalir(tecleado_); }

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    std::string PonValores(std::string texto) const;

    std::string base_, pregunta_, respuesta_, unidad_, figura_;
    double volumen_ = 0, error_ = 0;
    int decimales_ = 0;
    std::array<TCota15, 6> cotas_;
    TVisor15 visor_;
    TPanel pnlPregunta_, pnlRespuesta_;
    int anchoLetrero_ = 0;
    std::string tecleado_;
    bool blanco_ = true;
    std::string puntosTexto_ = "0";
};

}  // namespace reactivos
