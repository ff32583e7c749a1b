/*
 * Grades a short-answer item of up to four rows. LoadTipo reads rows from Pregunta1 onward until
 * the first blank caption. Each row carries its expected answer, type, tolerance and layout, plus
 * list entries for list rows. Typed answers go to capturas_ through Captura, and list choices to
 * elegidas_ through EligeLista. RespuestaComparada picks the one a row is judged on, and
 * FilaCorrecta compares it. Calificar stores one pipe-joined record per row in registros_, which
 * EscribirDetalle splits back into XML. Infinity is held as "&#8734;" inside and turned back into
 * "&infin;" wherever values are compared or reported.
 */
#include "UModeloReactivo12.h"

#include <algorithm>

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

constexpr std::string_view kInfinito = "&infin;";
constexpr std::string_view kInfinitoNumerico = "&#8734;";

// Read values are stored in the numeric form; AInfinito turns them back before comparing or
// reporting.
std::string AInfinitoNumerico(std::string s) { return ReemplazaTodo(std::move(s), kInfinito, kInfinitoNumerico); }
std::string AInfinito(std::string s) { return ReemplazaTodo(std::move(s), kInfinitoNumerico, kInfinito); }

// Reads the box font from the CajaFont* children under panel path k; each style flag is on only
// when its value is exactly 1.
TFuente LeerFuenteCaja(pugi::xml_node raiz, const std::string& k) {
    TFuente f;
    f.nombre = ReadText(raiz, k + "/CajaFontName");
    f.tamano = ReadInt(raiz, k + "/CajaFontSize");
    f.color = ucolor::ColorFromText(ReadText(raiz, k + "/CajaFontColor"));
    f.negrita = ReadInt(raiz, k + "/CajaFontBold") == 1;
    f.cursiva = ReadInt(raiz, k + "/CajaFontItalic") == 1;
    f.subrayada = ReadInt(raiz, k + "/CajaFontUnderline") == 1;
    return f;
}

std::vector<std::string> LeerLista(pugi::xml_node raiz, bool compartida, int n) {
    // A shared list is "listado1" and a per-row one is "listado<n>". Either falls back to
    // "listado", so row 3 without sharing tries "listado3", then "listado".
    pugi::xml_node lista = FindChild(compartida ? "listado1" : "listado" + std::to_string(n), raiz);
    if (!lista) lista = FindChild("listado", raiz);
    if (!lista) throw TErrorReactivo("question row " + std::to_string(n) + " is a list row without a list");
    std::vector<std::string> entradas;
    for (pugi::xml_node e = lista.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        // Non-element nodes are skipped, and an entry without texto throws.
        if (!FindChild("texto", e))
            throw TErrorReactivo("an entry of the list of row " + std::to_string(n) + " has no texto");
        entradas.push_back(AInfinitoNumerico(ReadText(e, "texto")));
    }
    return entradas;
}

}  // namespace

TCajaNumerica TModeloReactivo12::Caja() const {
    TCajaNumerica c;
    c.modo = TModoNumerico::Flotante;
    // Numeric boxes use two decimals and blank a zero; capacity is left at the type's default.
    c.decimales = 2;
    c.blancoEnCero = true;
    return c;
}

void TModeloReactivo12::LoadTipo(pugi::xml_node raiz) {
    base_ = ReemplazaTodo(ReadText(raiz, "base"), "<p>&nbsp;</p>", "");
    texto_ = ReemplazaTodo(ReadText(raiz, "texto"), "<p>&nbsp;</p>", "");
    pnlBase_ = LeerPanel(raiz, "pantalla/pnlBase");
    const bool compartida = ReadInt(raiz, "compartir_lista") == 1;
    numerico_ = ReadInt(raiz, "EditorNumerico") == 1;

    filas_.clear();
    // Reading stops at the first caption that trims to empty: with Pregunta2 blank, a Pregunta3 is
    // never read.
    for (int n = 1; n <= kMaxFilas; ++n) {
        const std::string sn = std::to_string(n);
        TFila12 f;
        f.pregunta = ReadText(raiz, "Pregunta" + sn);
        if (Recorta(f.pregunta).empty()) break;
        f.respuesta = AInfinitoNumerico(ReadText(raiz, "Respuesta" + sn));
        f.tipo = ReadText(raiz, "Tipo" + sn);
        f.error = ReadText(raiz, "Error" + sn);
        const std::string k = "pantalla/pnlPregunta" + sn;
        f.panel = LeerPanel(raiz, k);
        f.preguntaW = ReadInt(raiz, k + "/pregunta_w");
        f.fuenteCaja = LeerFuenteCaja(raiz, k);
        f.cajaColor = ucolor::ColorFromText(ReadText(raiz, k + "/CajaColor"));
        f.cajaColorBorde = ucolor::ColorFromText(ReadText(raiz, k + "/CajaColorBorde"));
        // Overwritten on every row, so the last row's colours remain.
        colorRespondida_ = f.cajaColor;
        colorFuenteRespondida_ = f.fuenteCaja.color;
        // Only tipo "S" rows read a list, and such a row without any list throws.
        if (f.EsLista()) f.lista = LeerLista(raiz, compartida, n);
        filas_.push_back(std::move(f));
    }
    imagenReferencia_ = ReadText(raiz, "arch_imagen");
    pnlReferencia_ = LeerRect(raiz, "pantalla/pnlReferencia");
    // Resets answers and the last grading's records.
    capturas_.fill({});
    elegidas_.fill(-1);
    registros_.clear();
}

bool TModeloReactivo12::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node valores = FindElement("respuestas/Valores", raiz);
    if (!valores) return false;
    int hijos = 0;
    for (pugi::xml_node c = valores.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) ++hijos;
    // Each row saved two elements (Captura and Lista): 5 children with 4 rows restores 2 rows.
    const int filas = std::min(hijos / 2, static_cast<int>(filas_.size()));
    for (int n = 1; n <= filas; ++n) {
        const std::string sn = std::to_string(n);
        // Goes through Captura, so numeric boxes are formatted again.
        Captura(n, ReadText(valores, "Captura" + sn));
        const std::string lista = ReadText(valores, "Lista" + sn);
        // An empty Lista text leaves the row's choice as it is.
        if (lista.empty()) continue;
        // An index that is no number, or names no entry, chooses none.
        int k = -1;
        try {
            k = uxml::TextToInt(lista);
        } catch (const TErrorReactivo&) {
        }
        // EligeLista turns an out-of-range index into -1, so the -1 that WriteAnswers saves
        // restores as no choice.
        EligeLista(n, k);
    }
    return true;
}

void TModeloReactivo12::Captura(int n, const std::string& tecleado) {
    if (!Valida(n)) return;
    // Numeric boxes keep the formatted text and free-text boxes keep the typed one.
    capturas_[n - 1] = numerico_ ? Caja().AlSalir(tecleado) : tecleado;
}

const std::string& TModeloReactivo12::Capturada(int n) const {
    // A static empty string lets a reference be returned for an invalid row.
    static const std::string vacio;
    return Valida(n) ? capturas_[n - 1] : vacio;
}

void TModeloReactivo12::EligeLista(int n, int k) {
    if (!Valida(n)) return;
    const int entradas = static_cast<int>(filas_[n - 1].lista.size());
    // With 3 entries, k = 3 or k = -2 stores -1.
    elegidas_[n - 1] = (k >= 0 && k < entradas) ? k : -1;
}

int TModeloReactivo12::Elegida(int n) const { return Valida(n) ? elegidas_[n - 1] : -1; }

std::string TModeloReactivo12::RespuestaComparada(int n) const {
    if (!Valida(n)) return {};
    const TFila12& f = filas_[n - 1];
    std::string r;
    // Only tipo "C" uses the typed text. Any other tipo, "S" included, uses the chosen entry, and
    // with none chosen the answer is empty.
    if (f.tipo != "C") {
        const int k = elegidas_[n - 1];
        if (k >= 0) r = f.lista[k];
    } else {
        r = capturas_[n - 1];
        // Commas are removed from numeric answers: "1,234.50" becomes "1234.50".
        if (numerico_) r = ReemplazaTodo(r, ",", "");
    }
    return AInfinito(r);
}

bool TModeloReactivo12::FilaCorrecta(int n) const {
    if (!Valida(n)) return false;
    const TFila12& f = filas_[n - 1];
    const std::string esperada = AInfinito(f.respuesta);
    const std::string respuesta = RespuestaComparada(n);
    // A numeric expected answer allows a closed tolerance: expected 3.5 with error 0.1 accepts 3.4
    // to 3.6. An empty tolerance means an exact match. A tolerance or answer that is not a number
    // makes the row wrong.
    if (EsNumero(esperada)) {
        const std::string tolerancia = Recorta(AInfinito(f.error));
        double t = 0;
        if (!tolerancia.empty()) {
            if (!EsNumero(tolerancia)) return false;
            t = LeeNumero(tolerancia);
        }
        if (!EsNumero(respuesta)) return false;
        const double e = LeeNumero(esperada), a = LeeNumero(respuesta);
        return e - t <= a && a <= e + t;
    }
    // Other answers are compared trimmed and with ASCII letters in upper case, so " abc" matches
    // "ABC".
    return Recorta(MayusculasAscii(respuesta)) == Recorta(MayusculasAscii(esperada));
}

TCalificacion TModeloReactivo12::Calificar() {
    TCalificacion c;
    registros_.clear();
    const int filas = static_cast<int>(filas_.size());
    for (int n = 1; n <= filas; ++n) {
        const TFila12& f = filas_[n - 1];
        const bool bien = FilaCorrecta(n);
        if (bien) ++c.correctas;
        // The six fields are joined with "|" in the order EscribirDetalle reads them back by
        // position: caption, expected answer, tipo, tolerance, answer, right flag.
        registros_.push_back(AInfinito(f.pregunta) + "|" + AInfinito(f.respuesta) + "|" + AInfinito(f.tipo) + "|" +
                             AInfinito(f.error) + "|" + RespuestaComparada(n) + "|" + (bien ? "1" : "0"));
    }
    c.total = filas;
    // Three of four rows right with 2 points give 0.75 × 2 = 1.5. No rows gives 0.
    c.score = filas > 0 ? uxml::RoundScore(static_cast<double>(c.correctas) / filas * Puntos()) : 0;
    return c;
}

void TModeloReactivo12::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node preguntas = califica.append_child("PREGUNTAS");
    // Reads the records of the last Calificar; before any grading nothing is written.
    for (const std::string& r : registros_) {
        TMyStringData campos("|");
        campos.Parse(r, "|");
        pugi::xml_node p = preguntas.append_child("PREGUNTA");
        uxml::AppendCData(p, "TEXTO", campos.Field(1));
        // The expected answer sits in a RESPUESTA element nested inside another RESPUESTA.
        uxml::AppendCData(p.append_child("RESPUESTA"), "RESPUESTA", campos.Field(2));
        uxml::AppendText(p, "TIPO", campos.Field(3));
        uxml::AppendText(p, "ERROR", campos.Field(4));
        uxml::AppendCData(p, "CAPTURA", campos.Field(5));
        uxml::AppendText(p, "CALIFICA", campos.Field(6));
    }
}

void TModeloReactivo12::WriteAnswers(pugi::xml_node respuestas) {
    pugi::xml_node valores = respuestas.append_child("Valores");
    for (int n = 1; n <= static_cast<int>(filas_.size()); ++n) {
        const std::string sn = std::to_string(n);
        // A list row has no typed answer.
        uxml::AppendText(valores, ("Captura" + sn).c_str(), filas_[n - 1].EsLista() ? std::string() : capturas_[n - 1]);
        // A row with no choice saves -1.
        uxml::AppendText(valores, ("Lista" + sn).c_str(), std::to_string(elegidas_[n - 1]));
    }
}

}  // namespace reactivos

REGISTRA_MODELO(12, reactivos::TModeloReactivo12)
