// Item type 16, phrase selection: paragraphs of HTML in which some phrases
// are links. The examinee selects phrases (a second click deselects) up to a
// fixed number; selected phrases are marked with a background colour. Each
// phrase belongs to one or more numbered groups (group -1 holds the wrong
// phrases); the answer is right when the selection makes up exactly the
// required number of whole groups and nothing else, otherwise it earns the
// share of the best-covered group unless the item is all-or-nothing.
#pragma once

#include <string>
#include <vector>

#include "UModeloReactivo.h"

namespace reactivos {

struct TFrase16 {
    std::string id;
    std::string grupo;        // as written: comma-separated group numbers
    std::vector<int> grupos;  // the numbers, each from -1 to 19
    std::string palabra;      // the text of its anchor in the paragraph (empty: none found)
};

class TModeloReactivo16 : public TModeloReactivo {
public:
    static constexpr int kGrupoMin = -1, kGrupoMax = 19;

    const std::vector<TFrase16>& Frases() const { return frases_; }
    // The selected ids, in the order they were selected.
    const std::vector<std::string>& Seleccion() const { return seleccion_; }
    bool Seleccionada(const std::string& id) const;
    // The paragraph as now shown, selected phrases marked.
    const std::string& Parrafo() const { return parrafo_; }
    const std::string& IdTexto() const { return idTexto_; }
    const std::string& Instrucciones() const { return instrucciones_; }
    const TPanel& PanelParrafo() const { return pnlParrafo_; }
    uint32_t ColorMarca() const { return colorMarca_; }
    uint32_t ColorSeleccionado() const { return colorSeleccionado_; }
    int CantTextos() const { return cantTextos_; }
    int CantFrases() const { return cantFrases_; }
    bool Dicotomico() const { return dicotomico_ == "S"; }

    // The phrase a link of the paragraph names; -1 for none.
    int FraseDeEnlace(const std::string& destino) const;
    // A click on the link `destino`: deselects a selected phrase, selects
    // another while fewer than CantFrases() are selected. Links that name
    // no phrase are not selectable. True when the selection changed.
    bool Alterna(const std::string& destino);

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;
    bool PuntosDecimales() const override { return true; }

private:
    void Repinta();

    std::vector<TFrase16> frases_;
    std::vector<std::string> seleccion_;
    std::string parrafoBase_, parrafo_, idTexto_, instrucciones_, dicotomico_;
    TPanel pnlParrafo_;
    uint32_t colorMarca_ = 0, colorSeleccionado_ = 0;
    int cantTextos_ = 0, cantFrases_ = 0;
    // The report of the last grading: selected and mark of each phrase.
    std::vector<std::pair<bool, bool>> informe_;
};

// The paragraph HTML as the phrase item writes it: anchor tags in upper
// case, no line breaks, "&nbsp;" as a plain space.
std::string NormalizaParrafo16(std::string html);

}  // namespace reactivos
