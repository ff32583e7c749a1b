// Item type 10, line slope: a plane with two marked points and the line
// through them; the examinee types the line's slope, right within a
// tolerance of the slope rounded to two decimals.
#pragma once

#include <array>
#include <string>

#include "UCajaNumerica.h"
#include "UModeloReactivo.h"

namespace reactivos {

class TModeloReactivo10 : public TModeloReactivo {
public:
    static constexpr int kDigitosEnteros = 3, kDecimales = 2;
    // The three boxes: numerator and denominator (never shown), the answer.
    enum { kNumerador = 0, kDenominador = 1, kRespuesta = 2 };

    const std::string& Base() const { return base_; }
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    double Tolerancia() const { return error_; }
    const std::string& ImagenPlano() const { return imagen_; }
    const TRect& PanelReferencia() const { return pnlReferencia_; }
    const TPanel& PanelRespuesta() const { return pnlRespuesta_; }
    // The slope, not rounded.
    double Pendiente() const;
    // The slope rounded to two decimals.
    double PendienteCorrecta() const;

    TCajaNumerica Caja(int caja) const;
    // The examinee leaves box `caja` with `texto` in it.
    void Escribe(int caja, const std::string& texto);
    // The box's text as shown.
    std::string Mostrado(int caja) const;

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    bool Valida(int caja) const { return caja >= 0 && caja < 3; }

    std::string base_, imagen_;
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    double error_ = 0;
    TRect pnlReferencia_;
    TPanel pnlRespuesta_;
    std::array<std::string, 3> texto_{};
    std::array<bool, 3> blanco_{true, true, true};
    std::string puntosTexto_ = "0";
};

}  // namespace reactivos
