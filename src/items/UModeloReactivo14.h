// Item type 14, list sorting: one box per value of a list (numbers or
// fractions) starts in a start area; the examinee puts them into a row or
// grid of target boxes in ascending order. Right only when the whole
// sequence is right.
//
// The state is two lists of "," records, stored as they are:
//   box record    k, " ", "1", then the indexes of the values it holds (box 0:
//                 the start area, in arrival order; a target box holds at most
//                 one)
//   value record  i + 1, i + 1, value, "0"
#pragma once

#include <string>
#include <vector>

#include "StringData.h"
#include "UCajas.h"
#include "UModeloReactivo.h"

namespace reactivos {

struct TLayout14 {
    TRect inicio;
    int inicioColumnas = 0, inicioEspAncho = 0;
    TEstiloCaja estiloInicio;
    int finalX = 0, finalY = 0, finalAncho = 0, finalColumnas = 0, finalEspAncho = 0, finalEspLargo = 0;
    int cajaAncho = 0, cajaLargo = 0, cajaColumnas = 0, cajaEspAncho = 0;
    TEstiloCaja estiloCajas;
    int elementosX = 0, elementoAncho = 0, elementoLargo = 0;
    std::string imagen1, imagen2;
    TFuente fuenteElementos;
};

// A comma-separated list as the lists of documents are written: values may
// be enclosed in double quotes (a doubled quote inside stands for one), and
// blanks outside quotes separate values too.
std::vector<std::string> DivideLista(const std::string& texto);
// The values joined with ","; a value holding a blank, a comma or a double
// quote is enclosed in double quotes.
std::string UneLista(const std::vector<std::string>& valores);
// A decimal number or a fraction "a/b"; throws uxml::TErrorReactivo otherwise.
double ValorNumerico(const std::string& texto);

class TModeloReactivo14 : public TModeloReactivo {
public:
    const std::string& TextoPanel() const { return textoPanel_; }
    const TLayout14& Layout() const { return layout_; }

    int NumValores() const { return static_cast<int>(valores_.size()); }
    int NumCajas() const { return static_cast<int>(cajas_.size()); }
    std::string Valor(int i) const { return valores_[static_cast<size_t>(i)].Field(3); }
    const TRect& RectCaja(int k) const { return rects_[static_cast<size_t>(k)]; }
    std::string RegistroCaja(int k) const { return cajas_[static_cast<size_t>(k)].Join(); }
    std::string RegistroValor(int i) const { return valores_[static_cast<size_t>(i)].Join(); }
    // The box that holds value i (-1 when none does) and its place there (from
    // 1).
    int CajaDe(int i) const;
    int SlotDe(int i) const;
    TRect RectValor(int i) const;
    // The value in target box k; -1 when it is empty.
    int ValorEn(int k) const;

    // The examinee drops value i with its centre at `centro`.
    bool Soltar(int i, TPunto centro);
    // The same drop onto box k (keyboard); box 0 is the start area.
    bool SoltarEnCaja(int i, int k);

    // The right sequence: the values in ascending order.
    std::vector<std::string> SecuenciaCorrecta() const;

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    void Inicial();
    void Distribuir();
    std::vector<int> Slots(int k) const;
    void PonSlots(int k, const std::vector<int>& slots);
    bool EstadoValido() const;

    std::string textoPanel_, lista_;
    std::vector<std::string> lista_valores_;
    TLayout14 layout_;
    std::vector<TStringData> cajas_, valores_;
    std::vector<TRect> rects_;
    std::string correcta_, respuesta_;
};

}  // namespace reactivos
