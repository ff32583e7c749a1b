// Item type 26, phrase-to-gap matching: a text whose tokens are links, and a
// list of phrases. The examinee puts phrases on tokens (each token holds at
// most one phrase, each phrase lies on at most one token); a token then
// shows its phrase in the answered colour, and the phrase is listed in the
// colour for placed phrases. The score is the share of tokens that hold the
// phrase they expect.
#pragma once

#include <string>
#include <vector>

#include "UModeloReactivo.h"

namespace reactivos {

struct TToken26 {
    std::string id;                // the link target of its anchor
    std::string seleccion;         // its wording in the text
    std::string idFrase;           // the phrase it expects; "0": none
    std::string respuesta = "-1";  // the phrase it holds; "-1": none
    bool Cuenta() const { return idFrase != "0"; }
    bool Ocupado() const { return respuesta != "-1"; }
};

struct TFrase26 {
    std::string id, texto;  // texto is HTML
};

struct TPanelFrases26 {
    TRect rect;
    TFuente fuente;  // name, size and colour of the phrases
    uint32_t colorContestada = 0, colorSel = 0, colorFondo = 0;
};

class TModeloReactivo26 : public TModeloReactivo {
public:
    const std::vector<TToken26>& Tokens() const { return tokens_; }
    const std::vector<TFrase26>& Frases() const { return frases_; }
    // The text as now shown: tokens coloured, placed phrases in their place.
    const std::string& Texto() const { return texto_; }
    const std::string& Instrucciones() const { return instrucciones_; }
    const std::string& IdTexto() const { return idTexto_; }
    bool Dicotomica() const { return dicotomica_ == "1"; }

    // Places; when a key of the layout could not be read, the fixed places
    // (LayoutLeido() false).
    bool LayoutLeido() const { return layoutLeido_; }
    const TRect& RectFondo() const { return rectFondo_; }
    const TPanel& PanelInstrucciones() const { return pnlInst_; }
    const TPanel& PanelTokens() const { return pnlTokens_; }
    const TPanelFrases26& PanelFrases() const { return pnlFrases_; }
    uint32_t ColorNormal() const { return colorNormal_; }
    uint32_t ColorContestada() const { return colorContestada_; }

    // The token a link of the text names; -1 for none.
    int TokenDeEnlace(const std::string& destino) const;
    // The phrase token t holds (index into Frases()); -1 for none.
    int FraseEn(int t) const;
    // The token phrase p lies on; -1 for none.
    int TokenDe(int p) const;
    // Puts phrase p on token t when t holds no phrase, taking p off any
    // token that held it. True when something changed.
    bool Colocar(int p, int t);
    // Takes the phrase off token t. True when it held one.
    bool Quitar(int t);

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void WriteAnswers(pugi::xml_node respuestas) override;
    std::string ArchivoAudio(pugi::xml_node raiz) const override;

private:
    void LeerLayout(pugi::xml_node raiz);
    void Colorea();

    std::vector<TToken26> tokens_;
    std::vector<TFrase26> frases_;
    std::string textoBase_, texto_, instrucciones_, idTexto_, dicotomica_;
    bool layoutLeido_ = true;
    TRect rectFondo_;
    TPanel pnlInst_, pnlTokens_;
    TPanelFrases26 pnlFrases_;
    uint32_t colorNormal_ = 0, colorContestada_ = 0;
};

}  // namespace reactivos
