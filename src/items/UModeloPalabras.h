// The word choice in a text (item types 4 and 23): paragraphs of HTML whose
// tokens are links; a click on a question token opens a menu of its
// choices, and the picked choice is written into the text in the answered
// colour. Type 23 differs in a few rules (lists joined with "|", several
// correct values, no title lines, a reference text and picture, a shorter
// score section); the variant hooks below carry them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UAzar.h"
#include "UModeloReactivo.h"

namespace reactivos {

struct TTokenPalabra {
    std::string id;
    std::string elegido;    // "1": a question token
    std::string seleccion;  // the wording written in the paragraph
    std::vector<std::string> correctas, incorrectas, titulos;
    std::vector<std::string> opciones;  // correct and wrong values in document order
    std::string mostrada;               // the wording now shown in its place
    std::string visitado = "0";         // "0", or the picked choice (from 1)
    bool Pregunta() const { return elegido == "1"; }
    bool Visitado() const { return visitado != "0"; }
};

struct TMenuPalabras {
    int ancho = 0, largo = 0;
    int espacioIzquierda = 0, espacioArriba = 0, inc = 0;
    uint32_t color = 0x808080;
    std::string imagen;
    int lineaAncho = 0, lineaLargo = 0;  // pnlElementos/Ancho, Largo
    TFuente fuente;                      // pnlElementos
    uint32_t colorSel = 0x808080;
};

class TModeloPalabras : public TModeloReactivo {
public:
    // Where the initial wordings are drawn from; none: a source seeded from
    // the clock for each text. Set before Load.
    void AsignaAzar(TAzar* azar) { azar_ = azar; }

    const std::vector<TTokenPalabra>& Tokens() const { return tokens_; }
    // The paragraph text as now shown, anchors rewritten.
    const std::string& Parrafo() const { return parrafo_; }
    const std::string& IdTexto() const { return idTexto_; }

    // Places and colours; when a key of the layout group could not be read,
    // the fallback places (LayoutLeido() false).
    const TPanel& PanelParrafo() const { return pnlParrafo_; }
    const TRect& RectFondo() const { return rectFondo_; }
    const TPanel& PanelInstrucciones() const { return pnlInstrucciones_; }
    bool LayoutLeido() const { return layoutLeido_; }
    uint32_t ColorNormal() const { return colorNormal_; }
    uint32_t ColorContestada() const { return colorContestada_; }
    uint32_t ColorCajas() const { return colorCajas_; }
    std::optional<uint32_t> ColorTitulo() const { return colorTitulo_; }
    const TMenuPalabras& Menu() const { return menu_; }
    const std::string& Instrucciones() const { return instrucciones_; }
    int TipoSelPalabra() const { return tipoSel_; }

    // The question token a link of the paragraph opens; -1 for none.
    int TokenDeEnlace(const std::string& destino) const;
    // The title line of a token's menu ("#"-joined titles), empty for none.
    std::string Titulo(int t) const;
    // Picks choice k (from 1) of token t.
    void Elegir(int t, int k);
    // A choice as the menu shows it ("&nbsp;" as two spaces).
    static std::string TextoOpcion(const std::string& opcion);

protected:
    // Variant hooks.
    virtual char Separador() const { return '#'; }
    virtual bool ConTitulos() const { return true; }
    // Reads what the variant adds to a text, and to the layout group.
    virtual void LeerTextoExtra(pugi::xml_node /*texto*/) {}
    virtual void LeerLayoutExtra(pugi::xml_node /*raiz*/) {}
    // Completes a question token once its values are read.
    virtual void CompletaToken(TTokenPalabra& /*t*/) const {}
    virtual bool Correcto(const TTokenPalabra& t) const;
    virtual bool UsaPaginas() const { return true; }

    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void WriteAnswers(pugi::xml_node respuestas) override;
    std::string ArchivoAudio(pugi::xml_node raiz) const override;

    std::string Lista(const std::vector<std::string>& v) const;

private:
    void LeerLayout(pugi::xml_node raiz);
    std::string Inicial(const TTokenPalabra& t, TAzar& azar) const;
    void Reescribir();

    TAzar* azar_ = nullptr;
    std::vector<TTokenPalabra> tokens_;
    std::string parrafo_, idTexto_, instrucciones_;
    int tipoSel_ = 0;
    TPanel pnlParrafo_, pnlInstrucciones_;
    TRect rectFondo_;
    bool layoutLeido_ = true;
    uint32_t colorNormal_ = 0, colorContestada_ = 0, colorCajas_ = 0;
    std::optional<uint32_t> colorTitulo_;
    TMenuPalabras menu_;
};

// Type 4: the list of correct values must equal the shown wording.
class TModeloReactivo4 : public TModeloPalabras {
protected:
    void EscribirDetalle(pugi::xml_node califica) override;
};

}  // namespace reactivos
