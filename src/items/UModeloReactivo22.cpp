/*
 * Grades a formula the examinee types for item type 22. LoadTipo reads the texts, the answer mode,
 * the sample lists, the accepted structures and the tolerance. Calificar draws sample points when
 * the item gives none, then lets Otorga judge the answer by mode. Every mode that can succeed ends
 * in CompruebaMuestras, which evaluates a formula through Evalua at each sample point and compares
 * the result with the expected values. Modes 1 and 2 compute those expected values from the
 * reference equation when the item lists none, and the drawn and computed lists are kept for later
 * gradings of the same model.
 */
#include "UModeloReactivo22.h"

#include <algorithm>
#include <cmath>

#include "StringData.h"
#include "UCajaNumerica.h"
#include "UColor_Utils.h"
#include "UEvaluador.h"
#include "UFormulas.h"
#include "UTextos.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::ReadInt;
using uxml::ReadText;

namespace {

bool Contiene(const std::string& t, std::string_view s) { return t.find(s) != std::string::npos; }

// Removes the B= and =B markers, so "B=2*X" becomes "2*X" and an answer written for B can be
// compared with a plain reference.
std::string SinIgualdadesB(std::string t) {
    t = ReemplazaTodo(std::move(t), "B=", "");
    return ReemplazaTodo(std::move(t), "=B", "");
}

std::string SinBlancos(std::string t) {
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    return t;
}

}  // namespace

TModeloReactivo22::TModeloReactivo22() = default;
TModeloReactivo22::~TModeloReactivo22() = default;

void TModeloReactivo22::LoadTipo(pugi::xml_node raiz) {
    base_ = TextoSinVacios(raiz, "base");
    problema_ = TextoSinVacios(raiz, "problema");
    ecuacion_ = TextoSinVacios(raiz, "ecuacion");
    muestraEcuacion_ = ReadText(raiz, "muestra_ecuacion");
    modo_ = ReadInt(raiz, "tipo_respuesta");
    valoresX_ = ReadText(raiz, "valores_x");
    valoresY_ = ReadText(raiz, "valores_Y");
    valoresFx_ = ReadText(raiz, "valores_fx");
    // Cleared before reading because the loop appends; each structure is stored trimmed, since
    // mode 4 of Otorga compares signatures with these entries exactly.
    estructuras_.clear();
    for (const std::string& e : DivideRegistro(ReadText(raiz, "Estructuras"), ",")) estructuras_.push_back(Recorta(e));
    // Without an error element the tolerance is 0, so a sample value must equal the expected one
    // after rounding.
    tolerancia_ = FindChild("error", raiz) ? uxml::ReadFloat(raiz, "error", 16, 10) : 0;
    idOrden_ = ReadText(raiz, "id_orden");
    imagen_ = ReadText(raiz, "imagen");

    pnlProblema_ = LeerPanelODefecto(raiz, "pantalla/pnlProblema", {10, 112, 583, 89});
    pnlEcuacion_ = LeerPanelODefecto(raiz, "pantalla/pnlEcuacion", {169, 81, 184, 96});
    fondoEcuacion_ = ucolor::ColorFromText(ReadText(raiz, "pantalla/pnlEcuacion/ColorFondo"));
    pnlRespuesta1_ = LeerPanelFormula(raiz, "pantalla/pnlRespuesta1", {112, 221, 321, 81});
    pnlRespuesta2_ = LeerPanelFormula(raiz, "pantalla/pnlRespuesta2", {112, 326, 401, 137});
    muestraBotones_ = ReadInt(raiz, "pantalla/pnlRespuesta2/Muestra_botones") == 1;
    pnlImagen_ = LeerPanelODefecto(raiz, "pantalla/pnlImagen", {387, 51, 233, 161}).rect;
    // A new load drops any earlier answer and grade; the sample lists above are replaced by what
    // the item gives, an empty text included, which makes Calificar draw x and y values.
    formula_.clear();
    otorgado_ = "0";
}

// Returns false only when no saved Valores element exists; with one but no value node, the answer
// becomes empty and the restore still succeeds.
bool TModeloReactivo22::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node valores = uxml::FindElement("respuestas/Valores", raiz);
    if (!valores) return false;
    const auto nodos = NodosDeValor(valores);
    formula_ = nodos.empty() ? std::string() : ValorDeNodo(nodos.front());
    return true;
}

// An exception from the evaluator or from the number conversion is treated like a refusal and
// gives the empty text that callers check for.
std::string TModeloReactivo22::Evalua(const std::string& formula, const std::string& valores) {
    if (formula.empty() || valores.empty()) return {};
    try {
        return uxml::FormatFixed(uxml::TextToFloat(EvaluaFormula(formula, valores)), 5);
    } catch (const std::exception&) {
        return {};
    }
}

// Point i is x[i], followed by y[i] when a y list exists. The formula fails at the first point
// that does not evaluate, that has no expected value, or whose value lies outside expected ±
// tolerance (inclusive); with expected 7 and tolerance 0.01, 7.005 passes and 7.02 fails. An empty
// x list or any exception also fails.
bool TModeloReactivo22::CompruebaMuestras(const std::string& formula) const {
    try {
        const std::vector<std::string> xs = DivideRegistro(valoresX_, ",");
        if (xs.empty()) return false;
        const std::vector<std::string> ys = DivideRegistro(valoresY_, ",");
        const std::vector<std::string> fx = DivideRegistro(valoresFx_, ",");
        const std::string f = FormaEvaluadorEcuacion(formula);
        for (size_t i = 0; i < xs.size(); ++i) {
            std::string lista = xs[i];
            // When the y list is shorter than the x list, the point ends in an empty y, as in
            // "2,".
            if (!ys.empty()) lista += "," + (i < ys.size() ? ys[i] : std::string());
            const std::string r = Evalua(f, lista);
            if (r.empty() || i >= fx.size()) return false;
            const double valor = uxml::RoundDecimal(uxml::TextToFloat(r), 16, 5);
            const double esperado = uxml::RoundDecimal(uxml::TextToFloat(Recorta(fx[i])), 16, 5);
            if (!(esperado - tolerancia_ <= valor && valor <= esperado + tolerancia_)) return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TModeloReactivo22::SorteaMuestras() {
    // An item that lists its own x values keeps them; otherwise the draw happens only once,
    // because the lists filled here stop every later call.
    if (!valoresX_.empty()) return;
    // Without an exam source, the model creates one and owns it through azarPropio_; azar_ only
    // points to it.
    if (!azar_) {
        if (!azarPropio_) azarPropio_ = std::make_unique<TAzarMT>(22);
        azar_ = azarPropio_.get();
    }
    static const int kValores[] = {-3, -2, -1, 1, 2, 3};
    // Zero is not among the candidates, so no drawn x or y is 0.
    auto saca = [&] { return kValores[azar_->Siguiente(6)]; };
    std::vector<int> xs, ys;
    // Draws three distinct x values by redrawing repeats, for example "2,-1,3".
    while (xs.size() < 3) {
        int v = saca();
        while (std::find(xs.begin(), xs.end(), v) != xs.end()) v = saca();
        xs.push_back(v);
    }
    while (ys.size() < 3) {
        int v = saca();
        // The three y values are distinct, and only the first must also differ from every x; with
        // x "2,-1,3", the y list "1,-3,2" is possible.
        while (std::find(ys.begin(), ys.end(), v) != ys.end() ||
               (ys.empty() && std::find(xs.begin(), xs.end(), v) != xs.end()))
            v = saca();
        ys.push_back(v);
    }
    auto une = [](const std::vector<int>& v) {
        std::string s;
        for (int n : v) s += (s.empty() ? "" : ",") + std::to_string(n);
        return s;
    };
    valoresX_ = une(xs);
    valoresY_ = une(ys);
}

void TModeloReactivo22::CalculaEsperados(const std::string& referencia) {
    // Runs only in modes 1 and 2, and only when the item gave no expected values; once filled, the
    // list is reused by later gradings.
    if (!valoresFx_.empty() || (modo_ != 1 && modo_ != 2)) return;
    const std::vector<std::string> xs = DivideRegistro(valoresX_, ",");
    const std::vector<std::string> ys = DivideRegistro(valoresY_, ",");
    std::string fx;
    // Only the first three points count. A missing or blank y is passed as "0", so x "2" is
    // evaluated at "2,0". A refused evaluation leaves an empty entry in the list.
    for (size_t i = 0; i < xs.size() && i < 3; ++i) {
        const std::string y = i < ys.size() && !Recorta(ys[i]).empty() ? ys[i] : "0";
        fx += (i == 0 ? "" : ",") + Evalua(referencia, xs[i] + "," + y);
    }
    valoresFx_ = fx;
}

bool TModeloReactivo22::Otorga() {
    const std::string t = Recorta(formula_);
    switch (modo_) {
        case 1: {
            // Trimmed, upper-cased and without spaces, so the Y= test below does not depend on
            // case or blanks.
            const std::string ref = SinBlancos(MayusculasAscii(Recorta(ecuacion_)));
            const bool conY = Contiene(ref, "Y=") || Contiene(ref, "=Y");
            const std::string r = FormaEvaluadorEcuacion(ref);
            if (r.empty()) return false;
            // Expected values are filled before the empty-answer check, so even a blank answer
            // leaves valoresFx_ computed.
            CalculaEsperados(r);
            if (t.empty()) return false;
            std::string s = FormaEvaluadorEcuacion(MayusculasAscii(MultiplicacionImplicita(t)));
            // A bare number is refused even when it would give the sample values.
            if (EsNumero(s)) return false;
            if (s == r) return true;
            // When the reference defines Y, the answer must name B on one side of its equals sign.
            if (conY && !Contiene(s, "B=") && !Contiene(s, "=B")) return false;
            s = SinIgualdadesB(std::move(s));
            // Unless the forms match exactly, the stripped answer must give the sample values and
            // MismosNumeros must hold for it and the stripped reference.
            return CompruebaMuestras(s) && MismosNumeros(s, SinIgualdadesB(r));
        }
        case 2: {
            const std::string r = FormaEvaluadorEcuacion(MayusculasAscii(ecuacion_));
            if (r.empty()) return false;
            CalculaEsperados(r);
            if (t.empty()) return false;
            const std::string s = FormaEvaluadorEcuacion(MayusculasAscii(MultiplicacionImplicita(t)));
            // Mode 2 wants a different answer: it must not be the reference form, must give the
            // sample values, and MismosNumeros must fail against the reference.
            return s != r && CompruebaMuestras(s) && !MismosNumeros(s, r);
        }
        case 3: {
            // Modes 3 and 4 compute no expected values, so they depend on the item's own
            // valores_fx.
            if (t.empty()) return false;
            const std::string s = MayusculasAscii(MultiplicacionImplicita(t));
            const size_t igual = s.find('=');
            if (igual == std::string::npos) return false;
            // The left side is compared with at most 100 characters of the right side; equal
            // sides, such as "X=X", are refused.
            if (s.substr(0, igual) == s.substr(igual + 1, 100)) return false;
            if (!Contiene(s, "X") && !Contiene(s, "Y")) return false;
            return CompruebaMuestras(s);
        }
        case 4: {
            if (t.empty()) return false;
            const std::string firma = FirmaEstructura(t);
            if (std::find(estructuras_.begin(), estructuras_.end(), firma) == estructuras_.end()) return false;
            return CompruebaMuestras(MultiplicacionImplicita(t));
        }
        default:
            return false;
    }
}

TCalificacion TModeloReactivo22::Calificar() {
    otorgado_ = "0";
    // Sample points must exist before Otorga, because CompruebaMuestras fails on an empty x list.
    SorteaMuestras();
    bool bien = false;
    try {
        bien = Otorga();
    } catch (const std::exception&) {
        bien = false;
    }
    // Puntos() is cut to a whole number, so 2.5 points would be stored as "2"; the score below is
    // read back from this text.
    if (bien) otorgado_ = std::to_string(static_cast<long long>(Puntos()));
    TCalificacion c;
    c.total = 1;
    c.score = uxml::TextToFloat(otorgado_);
    c.correctasTexto = otorgado_;
    c.calificacionTexto = otorgado_;
    return c;
}

void TModeloReactivo22::EscribirDetalle(pugi::xml_node califica) {
    // Writes the grade that the last Calificar left in otorgado_.
    pugi::xml_node r = califica.append_child("RESPUESTAS").append_child("RESPUESTA");
    uxml::AppendText(r, "ID", idOrden_);
    uxml::AppendText(r, "MUESTRA_ECUACION", muestraEcuacion_);
    uxml::AppendCData(r, "ECUACION", ecuacion_);
    uxml::AppendCData(r, "RESPUESTA", Recorta(formula_));
    uxml::AppendText(r, "CALIFICA", otorgado_);
}

void TModeloReactivo22::WriteAnswers(pugi::xml_node respuestas) {
    // Saves the trimmed formula under Valores, the element that RestoreAnswers looks for under
    // respuestas.
    AgregaCData(respuestas.append_child("Valores"), Recorta(formula_));
}

}  // namespace reactivos

REGISTRA_MODELO(22, reactivos::TModeloReactivo22)
