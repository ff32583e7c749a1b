// Item type 12, short answer: an upper and a lower text, an optional
// reference picture and up to four question rows, each answered by typing
// into a box (a number or free text) or by choosing an entry of a list. A
// row is right when its answer equals the expected one: within a tolerance
// when the expected answer is a number, otherwise as text without regard to
// the case of ASCII letters. The score is the share of right rows.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "UCajaNumerica.h"
#include "UModeloReactivo.h"

namespace reactivos {

struct TFila12 {
    std::string pregunta;    // caption, as read
    std::string respuesta;   // expected answer ("&infin;" written "&#8734;")
    std::string tipo;        // "S": list; anything else: answer box
    std::string error;       // tolerance text, as read
    std::vector<std::string> lista;  // entries of a list row (HTML)
    TPanel panel;            // pantalla/pnlPregunta<n>
    int preguntaW = 0;       // width of the caption
    TFuente fuenteCaja;      // font of the box and the list
    uint32_t cajaColor = 0, cajaColorBorde = 0;
    bool EsLista() const { return tipo == "S"; }
};

class TModeloReactivo12 : public TModeloReactivo {
public:
    static constexpr int kMaxFilas = 4;

    const std::string& Base() const { return base_; }
    const std::string& Texto() const { return texto_; }
    const TPanel& PanelBase() const { return pnlBase_; }
    const std::vector<TFila12>& Filas() const { return filas_; }
    bool EditorNumerico() const { return numerico_; }
    // The rules of a numeric answer box of this type.
    TCajaNumerica Caja() const;
    // Background and font colour of an answered list (of the last row read).
    uint32_t ColorRespondida() const { return colorRespondida_; }
    uint32_t ColorFuenteRespondida() const { return colorFuenteRespondida_; }
    const std::string& ImagenReferencia() const { return imagenReferencia_; }
    const TRect& PanelReferencia() const { return pnlReferencia_; }

    // The examinee leaves answer box n (1-based) with `tecleado` in it: a
    // numeric box shows it as a number, a free-text box as typed.
    void Captura(int n, const std::string& tecleado);
    const std::string& Capturada(int n) const;
    // The examinee chooses entry k (from 0) of list n; -1 chooses none.
    void EligeLista(int n, int k);
    int Elegida(int n) const;

    // The answer of row n as it is compared.
    std::string RespuestaComparada(int n) const;
    // Whether row n is right.
    bool FilaCorrecta(int n) const;

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    bool Valida(int n) const { return n >= 1 && n <= static_cast<int>(filas_.size()); }

    std::string base_, texto_;
    TPanel pnlBase_;
    std::vector<TFila12> filas_;
    bool numerico_ = false;
    uint32_t colorRespondida_ = 0, colorFuenteRespondida_ = 0;
    std::string imagenReferencia_;
    TRect pnlReferencia_;
    std::array<std::string, kMaxFilas> capturas_;
    std::array<int, kMaxFilas> elegidas_{-1, -1, -1, -1};
    std::vector<std::string> registros_;  // row records of the last grading
};

}  // namespace reactivos
