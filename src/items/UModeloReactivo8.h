// Item type 8, equation solution: one or two equations drawn typeset and
// one or two numeric boxes behind captions naming the unknowns; each box is
// right when its number equals the expected value exactly (the two roots of
// one equation in either order unless the item fixes it).
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "UCajaNumerica.h"
#include "UModeloFormulas.h"

namespace reactivos {

class TModeloReactivo8 : public TModeloReactivo {
public:
    static constexpr int kCapacidad = 7;

    const std::string& Base() const { return base_; }
    // Equation n (1 or 2) as the document gives it, and as the typesetter gets it.
    const std::string& Ecuacion(int n) const { return ecuaciones_[n == 2]; }
    std::string EcuacionPreparada(int n) const;
    const std::string& Leyenda(int n) const { return leyendas_[n == 2]; }
    double Esperado(int n) const { return esperados_[n == 2]; }
    // Boxes shown: 0, 1 or 2 (a larger count in the document shows two).
    int CantRespuestas() const { return std::clamp(cantRespuestas_, 0, 2); }
    bool Fijar() const { return fijar_ == 1; }
    const TPanel& PanelPregunta() const { return pnlPregunta_; }
    uint32_t FondoEcuacion() const { return fondoColor_; }
    const TPanel& PanelRespuesta(int n) const { return pnlRespuesta_[n == 2]; }
    int AnchoLeyenda(int n) const { return wLeyenda_[n == 2]; }

    // The rules of answer box n (its blank-when-zero switch changes).
    TCajaNumerica Caja(int n) const;
    // The examinee leaves box n with `tecleado` in it.
    void Escribe(int n, const std::string& tecleado);
    const std::string& Tecleado(int n) const { return tecleado_[n == 2]; }
    std::string Mostrado(int n) const { return Caja(n).AlSalir(Tecleado(n)); }

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    std::string base_;
    std::array<std::string, 2> ecuaciones_, leyendas_, tecleado_;
    std::array<double, 2> esperados_{};
    std::array<bool, 2> blancoEnCero_{true, true};
    int cantRespuestas_ = 0, fijar_ = 0;
    TPanel pnlPregunta_;
    uint32_t fondoColor_ = 0;
    std::array<TPanel, 2> pnlRespuesta_;
    std::array<int, 2> wLeyenda_{};
    // Of the last grading.
    std::array<bool, 2> bien_{};
};

}  // namespace reactivos
