/*
 * Loads a volume item: six dimension labels with their text and line coordinates, the expected
 * volume with its tolerance, and display texts. In those texts "#H1" to "#A3" and "#D" are
 * replaced by the label texts and the unit. The typed answer passes through a TCajaNumerica whose
 * blank-on-zero flag is kept by Salir and RestoreAnswers. Mostrado, the text that box shows, is
 * what Calificar grades and EscribirDetalle reports. Grading is all or nothing on the interval
 * volume plus or minus the error.
 */
#include "UModeloReactivo15.h"

#include <algorithm>
#include <cmath>

#include "StringData.h"
#include "UColor_Utils.h"
#include "UTextos.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::FindElement;
using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

namespace {

const char* const kNombres[6] = {"H1", "H2", "H3", "A1", "A2", "A3"};

}  // namespace

// Each "#" name is replaced by its dimension text, then "#D" by the unit. With H1 "3" and unit
// "cm", "#H1 #D" becomes "3 cm".
std::string TModeloReactivo15::PonValores(std::string texto) const {
    for (int i = 0; i < 6; ++i) texto = ReemplazaTodo(std::move(texto), std::string("#") + kNombres[i], cotas_[i].texto);
    return ReemplazaTodo(std::move(texto), "#D", unidad_);
}

void TModeloReactivo15::LoadTipo(pugi::xml_node raiz) {
    for (int i = 0; i < 6; ++i) {
        cotas_[i] = TCota15{};
        cotas_[i].nombre = kNombres[i];
        cotas_[i].linea = std::string("L") + kNombres[i];
        cotas_[i].texto = ReadText(raiz, std::string("Variable_") + kNombres[i]);
        cotas_[i].flechaInicio = i < 3;  // heights have arrowheads at both ends
    }
    unidad_ = ReadText(raiz, "Variable_D");
    respuesta_ = PonValores(ReadText(raiz, "Respuesta"));
    error_ = 0;
    // A missing or empty Error means zero tolerance, so only an exact number is right.
    if (const std::string e = ReadText(raiz, "Error"); !e.empty()) error_ = uxml::TextToFloat(e);
    // Volumen must exist; unlike the other fields it has no default.
    if (!FindChild("Volumen", raiz)) throw TErrorReactivo("item document has no Volumen");
    volumen_ = uxml::TextToFloat(ReadText(raiz, "Volumen"));

    auto prepara = [&](const char* clave) {
        // Empty paragraphs go first, then any remaining paragraph tags. CR becomes a space and LF
        // is dropped, so CRLF leaves one space.
        std::string t = PonValores(ReemplazaTodo(ReadText(raiz, clave), "<p>&nbsp;</p>", ""));
        for (const char* tag : {"<P>", "</P>", "<p>", "</p>"}) t = ReemplazaTodo(std::move(t), tag, "");
        t = ReemplazaTodo(std::move(t), "\r", " ");
        return ReemplazaTodo(std::move(t), "\n", "");
    };
    base_ = prepara("Base");
    pregunta_ = prepara("Pregunta");
    pnlPregunta_ = LeerPanel(raiz, "pantalla/pnlPregunta");

    const std::string k = "pantalla/pnlReferencia";
    visor_ = TVisor15{};
    visor_.rect = LeerRect(raiz, k);
    if (FindElement(k + "/ColorFondo", raiz)) visor_.colorFondo = ucolor::ColorFromText(ReadText(raiz, k + "/ColorFondo"));
    visor_.colorLineas = ucolor::ColorFromText(ReadText(raiz, k + "/ColorLineas"));
    const bool algunaCota = std::any_of(cotas_.begin(), cotas_.end(), [](const TCota15& c) { return !c.texto.empty(); });
    // FontSize is demanded only when at least one dimension will be drawn.
    if (algunaCota && !FindElement(k + "/FontSize", raiz)) throw TErrorReactivo("the figure has no FontSize");
    visor_.fuente = LeerFuente(raiz, k);
    figura_ = ReadText(raiz, "arch_imagen");

    pnlRespuesta_ = LeerPanel(raiz, "pantalla/pnlRespuesta");
    anchoLetrero_ = ReadInt(raiz, "pantalla/pnlRespuesta/AnchoLetrero");
    // Decimal places are kept between 0 and 15.
    decimales_ = std::clamp(ReadInt(raiz, "Decimales"), 0, 15);

    // For dimension i, fields 4i and 4i+1 give the text position, while 4i+2 and 4i+3 are not
    // read. Fields 24+4i to 24+4i+3 give the line's two end points; for i = 2 these are fields 8,
    // 9 and 32 to 35. Fields past 48 are ignored.
    const std::vector<std::string> campos = DivideRegistro(ReadText(raiz, "Coordenadas"), ",");
    if (static_cast<int>(campos.size()) < kCoordenadas)
        throw TErrorReactivo("Coordenadas holds fewer than 48 integers");
    std::array<int, kCoordenadas> v{};
    for (int i = 0; i < kCoordenadas; ++i) v[i] = uxml::TextToInt(Recorta(campos[i]));
    for (int i = 0; i < 6; ++i) {
        cotas_[i].x = v[4 * i];
        cotas_[i].y = v[4 * i + 1];
        cotas_[i].x1 = v[24 + 4 * i];
        cotas_[i].y1 = v[24 + 4 * i + 1];
        cotas_[i].x2 = v[24 + 4 * i + 2];
        cotas_[i].y2 = v[24 + 4 * i + 3];
    }
    tecleado_.clear();
    blanco_ = true;
    puntosTexto_ = "0";
}

TCajaNumerica TModeloReactivo15::Caja() const {
    TCajaNumerica c;
    c.modo = TModoNumerico::Flotante;
    c.decimales = decimales_;
    c.capacidad = 0;
    c.blancoEnCero = blanco_;
    return c;
}

// A text with no '0' sets blank-on-zero. A text with a '0' whose number is zero clears it, so the
// zero stays shown. Any other text leaves the flag as it was.
void TModeloReactivo15::Salir(const std::string& tecleado) {
    if (tecleado.find('0') == std::string::npos)
        blanco_ = true;
    else if (TCajaNumerica::Numero(tecleado) == 0)
        blanco_ = false;
    tecleado_ = Recorta(tecleado);
}

bool TModeloReactivo15::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node valores = FindElement("respuestas/Valores", raiz);
    if (!valores) return false;
    pugi::xml_node primero = valores.first_child();
    while (primero && primero.type() != pugi::node_element) primero = primero.next_sibling();
    tecleado_ = Recorta(primero ? uxml::OwnValue(primero) : std::string());
    // A saved "0" or "0.00" means the examinee typed a zero, so it is shown rather than blanked.
    blanco_ = !(tecleado_ == "0" || tecleado_ == "0.00");
    return true;
}

TCalificacion TModeloReactivo15::Calificar() {
    const std::string mostrado = Mostrado();
    const double numero = TCajaNumerica::Numero(mostrado);
    // The bounds are inclusive: volume 10 with error 0.5 accepts 9.5 through 10.5. An empty shown
    // text is never right.
    const bool bien = !mostrado.empty() && volumen_ - error_ <= numero && numero <= volumen_ + error_;
    puntosTexto_ = bien ? std::to_string(static_cast<long long>(std::trunc(Puntos()))) : "0";
    TCalificacion c;
    c.total = 1;
    // The score is read back from the truncated points text, so it matches what is written.
    c.score = uxml::TextToFloat(puntosTexto_);
    c.correctasTexto = puntosTexto_;
    c.calificacionTexto = puntosTexto_;
    return c;
}

void TModeloReactivo15::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node r = califica.append_child("RESPUESTAS").append_child("RESPUESTA");
    for (const TCota15& c : cotas_) uxml::AppendCData(r, c.nombre.c_str(), c.texto);
    uxml::AppendText(r, "VALOR_CORRECTO", uxml::FormatNumber(volumen_));
    uxml::AppendText(r, "VALOR_ERROR", uxml::FormatNumber(error_));
    uxml::AppendText(r, "RESPUESTA", Mostrado());
    uxml::AppendText(r, "CALIFICA", puntosTexto_);
}

void TModeloReactivo15::WriteAnswers(pugi::xml_node respuestas) {
    uxml::AppendText(respuestas.append_child("Valores"), "valor", tecleado_);
}

}  // namespace reactivos

REGISTRA_MODELO(15, reactivos::TModeloReactivo15)
