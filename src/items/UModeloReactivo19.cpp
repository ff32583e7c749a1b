/*
 * Loads a fraction-figure item, keeps each area's shading as "1" or "0" beside its polygon and id,
 * and grades the shading, the typed fraction or both. LoadTipo fills the figure, the areas and the
 * answer panel, and for kind 1 sets the numerator from valor_a. RestoreAnswers then lays a saved
 * fraction and shading over that. AlternarArea and SetNumerador change the answer. Calificar
 * judges it and stores the recorded answers and points, and EscribirDetalle writes only those
 * stored values, so it reflects the last grading.
 */
#include "UModeloReactivo19.h"

#include <cmath>
#include <optional>

#include "UColor_Utils.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::ReadText;
using uxml::TErrorReactivo;

void TModeloReactivo19::LoadTipo(pugi::xml_node raiz) {
    ids_.clear();
    poligonos_.clear();
    sombreado_.clear();
    colorSobre_ = colorClick_ = colorMarcada_ = 0;
    const std::string k = "pantalla/pnlRespuesta";
    pnlRespuesta_ = {};
    // Only the rect is taken from this read. The fonts and border are filled inside the guarded
    // block below, so a failure there leaves them at their reset values.
    pnlRespuesta_.rect = LeerPanelConDefecto(raiz, k, {48, 128, 161, 51}).rect;
    // Each step of the figure's load is guarded: a broken colour or area ends
    // it there, and the areas read so far still work.
    try {
        base_ = ReadText(raiz, "base");
        clase_ = ReadText(raiz, "tipo");
        valorA_ = ReadText(raiz, "valor_a");
        valorB_ = ReadText(raiz, "valor_b");
        // The denominator starts as valor_b. RestoreAnswers may replace it with a saved one.
        denominador_ = valorB_;
        imagen_ = ReadText(raiz, "arch_imagen");
        posImagen_ = LeerRect(raiz, "pantalla/pnlImagen");
        colorSobre_ = ColorDeConstante(ReadText(raiz, "pantalla/pnlImagen/ColorMouseSobre"));
        colorClick_ = ColorDeConstante(ReadText(raiz, "pantalla/pnlImagen/ColorMouseClick"));
        colorMarcada_ = ColorDeConstante(ReadText(raiz, "pantalla/pnlImagen/ColorMarcada"));
        for (pugi::xml_node a : HijosElemento(FindChild("areas", raiz))) {
            const std::string id = IdRequerido(a, "id");
            TPoligono p = LeerPoligono(HijoRequerido(a, "poly"), true);
            const std::string sel = HijoRequerido(a, "seleccionada");
            ids_.push_back(id);
            poligonos_.push_back(std::move(p));
            // Any value of seleccionada other than "1" starts the area unshaded. The shading list
            // therefore holds only "1" and "0", and it stays index-aligned with poligonos_ and
            // ids_.
            sombreado_.push_back(sel == "1" ? "1" : "0");
        }
        pnlRespuesta_.fuente = LeerFuente(raiz, k);
        pnlRespuesta_.caja.nombre = ReadText(raiz, k + "/CajaFontName");
        pnlRespuesta_.caja.tamano = uxml::ReadInt(raiz, k + "/CajaFontSize");
        pnlRespuesta_.caja.color = ucolor::ColorFromText(ReadText(raiz, k + "/CajaFontColor"));
        pnlRespuesta_.caja.negrita = uxml::ReadInt(raiz, k + "/CajaFontBold") == 1;
        pnlRespuesta_.caja.cursiva = uxml::ReadInt(raiz, k + "/CajaFontItalic") == 1;
        pnlRespuesta_.caja.subrayada = uxml::ReadInt(raiz, k + "/CajaFontUnderline") == 1;
        pnlRespuesta_.colorBorde = ucolor::ColorFromText(ReadText(raiz, k + "/CajaColorBorde"));
        // For kind 1 the numerator becomes valor_a. A throw earlier in the block skips this step
        // and leaves the numerator as it was.
        if (!EscribeNumerador()) numerador_ = valorA_;
    } catch (const TErrorReactivo&) {
    }
}

bool TModeloReactivo19::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node respuestas = FindChild("respuestas", raiz);
    const pugi::xml_node guardada = FindChild("seleccion", respuestas);
    if (!guardada) return false;
    const auto hijos = HijosElemento(respuestas);
    // The fraction is read by position, not by name: the first two element children. WriteAnswers
    // writes these as Valor_A and Valor_B, ahead of the seleccion list.
    if (hijos.size() > 0) numerador_ = uxml::OwnValue(hijos[0]);
    if (hijos.size() > 1) denominador_ = uxml::OwnValue(hijos[1]);
    // A short list restores what it has; the other areas keep their shading.
    size_t i = 0;
    for (pugi::xml_node c : HijosElemento(guardada)) {
        // Saved entries beyond the area count are dropped.
        if (i >= sombreado_.size()) break;
        sombreado_[i++] = uxml::OwnValue(c) == "1" ? "1" : "0";
    }
    return true;
}

void TModeloReactivo19::AlternarArea(int i) {
    // Does nothing for kind 2, which does not shade, and does nothing for an index outside the
    // areas.
    if (!Sombrea() || i < 0 || i >= static_cast<int>(sombreado_.size())) return;
    sombreado_[i] = sombreado_[i] == "1" ? "0" : "1";
}

bool TModeloReactivo19::Sombreada(int i) const {
    return i >= 0 && i < static_cast<int>(sombreado_.size()) && sombreado_[i] == "1";
}

namespace {

// a / b in fixed notation with 3 decimals; none when either is no number or
// the quotient is not finite.
std::optional<std::string> Fraccion(double a, double b) {
    // With b = 0 the quotient is infinite, or NaN for 0/0, and no fraction results. Both 1/3 and
    // 2/6 give "0.333".
    const double q = a / b;
    if (!std::isfinite(q)) return std::nullopt;
    return uxml::FormatFixed(q, 3);
}

}  // namespace

TCalificacion TModeloReactivo19::Calificar() {
    otorgados_ = "0";
    respuestaA_.clear();
    respuestaB_.clear();
    bool gana = false;
    if (clase_ == "1" || clase_ == "3") {
        int sombreadas = 0;
        for (const std::string& s : sombreado_)
            if (s == "1") ++sombreadas;
        // The counts are recorded even when the check below throws. For example, 3 of 6 areas
        // shaded records "3" and "6".
        respuestaA_ = std::to_string(sombreadas);
        respuestaB_ = std::to_string(sombreado_.size());
        // Without integer values or areas the shading cannot be judged: it
        // earns nothing instead of failing the grading (and the save).
        try {
            const auto meta = Fraccion(uxml::TextToInt(valorA_), uxml::TextToInt(valorB_));
            const auto hecho = Fraccion(sombreadas, static_cast<double>(sombreado_.size()));
            // Both sides pass through the same three-decimal text before comparing. For example,
            // values 2 and 4 give "0.500", and 3 of 6 areas shaded also gives "0.500", so the item
            // is won.
            if (meta && hecho && uxml::TextToFloat(*meta) == uxml::TextToFloat(*hecho)) gana = true;
        } catch (const TErrorReactivo&) {
        }
    }
    if (EscribeNumerador()) {
        // For kind 3 the typed fraction replaces the shading counts in the recorded answer, even
        // when the shading has already won.
        respuestaA_ = numerador_;
        respuestaB_ = denominador_;
        try {
            // An empty entry, or a denominator of zero or below, earns nothing here. A non-number
            // throws and is caught.
            if (!numerador_.empty() && !denominador_.empty() && uxml::TextToFloat(denominador_) > 0) {
                const auto meta = Fraccion(uxml::TextToFloat(valorA_), uxml::TextToFloat(valorB_));
                const auto dada = Fraccion(uxml::TextToFloat(numerador_), uxml::TextToFloat(denominador_));
                // Unlike the shading check, this one compares the three-decimal strings directly.
                if (meta && dada && *meta == *dada) gana = true;
            }
        } catch (const TErrorReactivo&) {
        }
    }
    TCalificacion c;
    c.total = 1;
    c.score = gana ? Puntos() : 0;
    // Kept as text so that EscribirDetalle writes the result of this grading.
    otorgados_ = uxml::FormatNumber(c.score);
    c.correctasTexto = otorgados_;
    c.calificacionTexto = otorgados_;
    return c;
}

void TModeloReactivo19::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node r = califica.append_child("RESPUESTAS").append_child("RESPUESTA");
    uxml::AppendText(r, "TIPO", clase_);
    uxml::AppendText(r, "VALOR_A", valorA_);
    uxml::AppendText(r, "VALOR_B", valorB_);
    uxml::AppendText(r, "RESPUESTA_A", respuestaA_);
    uxml::AppendText(r, "RESPUESTA_B", respuestaB_);
    uxml::AppendText(r, "CALIFICA", otorgados_);
}

void TModeloReactivo19::WriteAnswers(pugi::xml_node respuestas) {
    uxml::AppendText(respuestas, "Valor_A", numerador_);
    uxml::AppendText(respuestas, "Valor_B", denominador_);
    pugi::xml_node lista = respuestas.append_child("seleccion");
    for (const std::string& s : sombreado_) uxml::AppendText(lista, "seleccion", s);
}

}  // namespace reactivos

REGISTRA_MODELO(19, reactivos::TModeloReactivo19)
