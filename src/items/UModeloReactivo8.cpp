/*
 * Loads, records and grades the equation-solution item. LoadTipo fills the texts, expected values,
 * panels and per-box state from the item document. Escribe and the blank-when-zero switches decide
 * what each box shows, and Calificar compares that shown text with the expected values, keeping
 * per-box results in bien_ for EscribirDetalle to write afterwards. WriteAnswers saves the two
 * typed texts in order and RestoreAnswers reads them back by position. Box and equation number 2
 * maps to index 1, and any other number maps to index 0.
 */
#include "UModeloReactivo8.h"

#include "UColor_Utils.h"
#include "UFormulas.h"
#include "UTextos.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

void TModeloReactivo8::LoadTipo(pugi::xml_node raiz) {
    const std::string variable1 = ReadText(raiz, "variable1");
    const std::string variable2 = ReadText(raiz, "variable2");
    esperados_ = {uxml::ReadFloat(raiz, "valor1", 16, 3), uxml::ReadFloat(raiz, "valor2", 16, 3)};
    // "#A" in the base text becomes variable1, but "#B" is replaced only when variable2 is given,
    // so an item with one unknown keeps any "#B" as written.
    base_ = ReemplazaTodo(TextoSinVacios(raiz, "base"), "#A", variable1);
    if (!variable2.empty()) base_ = ReemplazaTodo(std::move(base_), "#B", variable2);
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        // Empty-paragraph markup is removed from the trimmed equation, so an equation holding
        // nothing else ends up empty, and Calificar reads an empty first or present second
        // equation as a system.
        ecuaciones_[i] = ReemplazaTodo(Recorta(ReadText(raiz, "Ecuacion" + n + "/texto")), "<p>&nbsp;</p>", "");
        leyendas_[i] = ReadText(raiz, "Leyenda" + n);
        const std::string k = "pantalla/pnlRespuesta" + n;
        pnlRespuesta_[i] = LeerPanelODefecto(raiz, k, i == 0 ? TRect{136, 328, 147, 26} : TRect{136, 372, 145, 26});
        wLeyenda_[i] = ReadInt(raiz, k + "/wLeyenda");
        // A missing or non-positive width falls back to 72 for box 1 and 70 for box 2.
        if (wLeyenda_[i] <= 0) wLeyenda_[i] = i == 0 ? 72 : 70;
        // Loading resets each box's typed text, its blank-when-zero switch and its last result.
        tecleado_[i].clear();
        blancoEnCero_[i] = true;
        bien_[i] = false;
    }
    pnlPregunta_ = LeerPanelODefecto(raiz, "pantalla/pnlPregunta", {18, 120, 583, 89});
    fondoColor_ = ucolor::ColorFromText(ReadText(raiz, "pantalla/pnlPregunta/FondoColor"));
    cantRespuestas_ = ReadInt(raiz, "cant_respuestas");
    fijar_ = ReadInt(raiz, "fijar");
}

// The qualified name reaches the free function; unqualified, the call would find this member
// again.
std::string TModeloReactivo8::EcuacionPreparada(int n) const { return reactivos::EcuacionPreparada(Ecuacion(n)); }

TCajaNumerica TModeloReactivo8::Caja(int n) const {
    TCajaNumerica c;
    c.modo = TModoNumerico::Flotante;
    c.capacidad = kCapacidad;
    c.decimales = 2;
    c.blancoEnCero = blancoEnCero_[n == 2];
    return c;
}

// The switch changes only on the typed text: with no '0' in it a zero is blanked again, a text
// worth 0 such as "0" or "0.0" keeps the zero visible, and a non-zero text holding a '0' such as
// "10" leaves the switch as it was.
void TModeloReactivo8::Escribe(int n, const std::string& tecleado) {
    const int i = n == 2;
    tecleado_[i] = tecleado;
    // A typed zero stays visible (0.00), so an expected 0 can be answered.
    if (tecleado.find('0') == std::string::npos)
        blancoEnCero_[i] = true;
    else if (TCajaNumerica::Numero(tecleado) == 0)
        blancoEnCero_[i] = false;
}

bool TModeloReactivo8::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node valores = uxml::FindElement("respuestas/Valores", raiz);
    if (!valores) return false;
    const auto nodos = NodosDeValor(valores);
    if (nodos.size() < 2) throw TErrorReactivo("the saved answers hold fewer than two values");
    for (int i = 0; i < 2; ++i) {
        tecleado_[i] = Recorta(ValorDeNodo(nodos[i]));
        // Only a saved "0" restores a visible zero; any other text, "0.0" included, restores the
        // switch to blank.
        blancoEnCero_[i] = tecleado_[i] != "0";
    }
    return true;
}

TCalificacion TModeloReactivo8::Calificar() {
    bien_ = {false, false};
    double numero[2];
    for (int i = 0; i < 2; ++i) {
        // An empty box never matches an expected 0.
        numero[i] = Mostrado(i + 1).empty() ? -100000 : TCajaNumerica::Numero(tecleado_[i]);
    }
    // sistema is true when there is no first equation or there is a second one, and then each box
    // is checked against its own value; one equation with one box checks box 1 alone, and one
    // equation with two boxes takes the roots in either order unless fijar is 1.
    const bool sistema = ecuaciones_[0].empty() || !ecuaciones_[1].empty();
    if (sistema || (cantRespuestas_ != 1 && fijar_ == 1)) {
        bien_[0] = numero[0] == esperados_[0];
        bien_[1] = numero[1] == esperados_[1];
    } else if (cantRespuestas_ == 1) {
        bien_[0] = numero[0] == esperados_[0];
    } else {
        // Values compare as formatted text, and a matched value is removed so it cannot serve
        // twice: with expected 2 and 3, answers 3 and 2 are both right, while answers 2 and 2 get
        // only the first right.
        std::vector<std::string> lista = {uxml::FormatNumber(esperados_[0]), uxml::FormatNumber(esperados_[1])};
        for (int i = 0; i < 2; ++i) {
            auto it = std::find(lista.begin(), lista.end(), uxml::FormatNumber(numero[i]));
            if (it != lista.end()) {
                bien_[i] = true;
                lista.erase(it);
            }
        }
    }
    // The bools add as 0 or 1; with 2 boxes, one right and Puntos() of 10, the score is RoundScore
    // of 1.0 / 2 * 10, that is of 5.
    const int correctas = bien_[0] + bien_[1];
    TCalificacion c;
    c.total = cantRespuestas_;
    c.correctas = correctas;
    // No box shown: nothing can be earned (and nothing is divided by 0).
    c.score = correctas == 0 || cantRespuestas_ <= 0
                  ? 0
                  : uxml::RoundScore(static_cast<double>(correctas) / cantRespuestas_ * Puntos());
    return c;
}

void TModeloReactivo8::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node r = califica.append_child("RESPUESTAS").append_child("RESPUESTA");
    // The second expected value and answer are written empty unless the document asks for exactly
    // two boxes, while both formulas and both results are written in every case.
    const bool dos = cantRespuestas_ == 2;
    uxml::AppendCData(r, "FORMULA1", ecuaciones_[0]);
    uxml::AppendCData(r, "FORMULA2", ecuaciones_[1]);
    uxml::AppendText(r, "VALOR1", uxml::FormatNumber(esperados_[0]));
    uxml::AppendText(r, "VALOR2", dos ? uxml::FormatNumber(esperados_[1]) : std::string());
    uxml::AppendText(r, "RESPUESTA1", Recorta(Mostrado(1)));
    uxml::AppendText(r, "RESPUESTA2", dos ? Recorta(Mostrado(2)) : std::string());
    uxml::AppendText(r, "CALIFICA1", bien_[0] ? "1" : "0");
    uxml::AppendText(r, "CALIFICA2", bien_[1] ? "1" : "0");
}

// Both typed texts are saved raw, box 1 first, as the two "valor" children that RestoreAnswers
// reads back by position.
void TModeloReactivo8::WriteAnswers(pugi::xml_node respuestas) {
    pugi::xml_node v = respuestas.append_child("Valores");
    uxml::AppendText(v, "valor", tecleado_[0]);
    uxml::AppendText(v, "valor", tecleado_[1]);
}

}  // namespace reactivos

REGISTRA_MODELO(8, reactivos::TModeloReactivo8)
