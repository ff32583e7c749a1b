/*
 * Grades a computed numeric item: comma-separated values are put into the statement and into up to
 * kFilas row formulas, each formula is evaluated once at load to get its right answer, and the
 * examinee types a number or a fraction per row, with a unit when the item uses units. LoadTipo
 * fills filas_ and resets the typed state; Escribe, EligeUnidad and RestoreAnswers change that
 * state. Calificar reads it through Mostrado, builds one "|" record per graded row in registros_,
 * and EscribirDetalle splits those records into elements, so it needs Calificar to run first.
 */
#include "UModeloReactivo7.h"

#include <algorithm>
#include <cmath>

#include "StringData.h"
#include "UColor_Utils.h"
#include "UEvaluador.h"
#include "UTextos.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::FindElement;
using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

namespace {

// Each style flag is set only when its stored value is exactly 1.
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

// Text that cannot be read as a number counts as 0, both when sorting RANGO( parts and when
// formatting a computed value.
double NumeroDeTexto(const std::string& t) {
    try {
        return uxml::TextToFloat(t);
    } catch (const TErrorReactivo&) {
        return 0;
    }
}

}  // namespace

// An evaluator error is passed to avisoEvaluador when one is set and becomes an empty result,
// which callers treat as failure.
std::string TModeloReactivo7::Evalua(const std::string& formula, const std::string& valores) const {
    try {
        return EvaluaFormula(formula, valores);
    } catch (const TErrorEvaluador& e) {
        if (avisoEvaluador) avisoEvaluador(e.what());
        return {};
    }
}

// Only the first RANGO( is rewritten, found without regard to case; a missing ")" makes the rest
// of the formula its contents.
std::string TModeloReactivo7::ReescribeRango(const std::string& formula, const std::vector<std::string>& valores) {
    const size_t inicio = MayusculasAscii(formula).find("RANGO(");
    if (inicio == std::string::npos) return formula;
    const size_t abre = inicio + 6;
    size_t cierra = formula.find(')', abre);
    if (cierra == std::string::npos) cierra = formula.size();
    std::string dentro = formula.substr(abre, cierra - abre);
    // Letters A to Z stand for the values in order; a value beyond the 26th has no letter.
    for (size_t i = 0; i < valores.size() && i < 26; ++i)
        dentro = ReemplazaTodo(std::move(dentro), std::string(1, static_cast<char>('A' + i)), valores[i]);
    std::vector<std::string> partes = DivideRegistro(dentro, ",");
    std::stable_sort(partes.begin(), partes.end(),
                     [](const std::string& a, const std::string& b) { return NumeroDeTexto(a) < NumeroDeTexto(b); });
    // Position v / 2, halves to even, counted from 1.
    const long posicion = std::lrint(static_cast<double>(valores.size()) / 2.0);
    // No values gives position 0, and fewer parts than the position is also rejected.
    if (posicion < 1 || posicion > static_cast<long>(partes.size()))
        throw TErrorReactivo("RANGO( in formula '" + formula + "' has no part at position " + std::to_string(posicion));
    const std::string despues = cierra < formula.size() ? formula.substr(cierra + 1) : std::string();
    // The whole "RANGO(...)" including its ")" is replaced by the chosen part.
    return formula.substr(0, inicio) + partes[posicion - 1] + despues;
}

void TModeloReactivo7::LoadTipo(pugi::xml_node raiz) {
    base_ = ReadText(raiz, "base");
    problema_ = ReadText(raiz, "problema");
    valores_ = ReadText(raiz, "valores");
    const std::vector<std::string> valores = DivideRegistro(valores_, ",");
    std::vector<std::string> lista;
    for (size_t i = 0; i < valores.size(); ++i) {
        // Values past the 26th all use marker "#Z", so only the first of them replaces it.
        const std::string marca = std::string("#") + static_cast<char>('A' + std::min<size_t>(i, 25));
        base_ = ReemplazaTodo(std::move(base_), marca, valores[i]);
        problema_ = ReemplazaTodo(std::move(problema_), marca, valores[i]);
        std::string v = valores[i];
        // A value with "/" is evaluated and kept with 3 decimals, so "1/4" becomes the text of
        // 0.25 at 3 decimals; a failed evaluation leaves an empty entry.
        if (v.find('/') != std::string::npos) {
            const std::string r = Evalua(v, "");
            v = r.empty() ? r : uxml::FormatFixed(NumeroDeTexto(r), 3);
        }
        lista.push_back(v);
    }
    listaValores_.clear();
    for (size_t i = 0; i < lista.size(); ++i) listaValores_ += (i ? "," : "") + lista[i];

    imagen_ = ReadText(raiz, "arch_imagen");
    pnlPregunta_ = LeerPanel(raiz, "pantalla/pnlPregunta");
    pnlReferencia_ = LeerRect(raiz, "pantalla/pnlReferencia");
    // Digit counts are kept to 0..15 and the answer count to 0..kFilas.
    enteros_ = std::clamp(ReadInt(raiz, "enteros"), 0, 15);
    decimales_ = std::clamp(ReadInt(raiz, "decimales"), 0, 15);
    cantRespuestas_ = std::clamp(ReadInt(raiz, "cant_respuestas"), 0, kFilas);
    tipoRespuesta_ = ReadText(raiz, "tipo_respuesta");
    catUnidades_ = ReadText(raiz, "cat_unidades");
    unidades_ = DivideRegistro(ReadText(raiz, "unidades"), ",");

    const std::string errorComun = ReadText(raiz, "rango_error");
    for (int n = 1; n <= kFilas; ++n) {
        const std::string sn = std::to_string(n);
        TFila7& f = filas_[n - 1];
        f = TFila7{};
        const std::string k = "pantalla/pnlRespuesta" + sn;
        f.panel = LeerPanel(raiz, k);
        // The four widths are read only when w_Leyenda is positive; otherwise the defaults of
        // TFila7 stay.
        if (ReadInt(raiz, k + "/w_Leyenda") > 0) {
            f.wLeyenda = ReadInt(raiz, k + "/w_Leyenda");
            f.wFraccional = ReadInt(raiz, k + "/w_Fraccional");
            f.wNumerico = ReadInt(raiz, k + "/w_Numerico");
            f.wUnidades = ReadInt(raiz, k + "/w_Unidades");
        }
        f.fuenteCaja = LeerFuenteCaja(raiz, k);
        f.cajaColor = ucolor::ColorFromText(ReadText(raiz, k + "/CajaColor"));
        f.cajaColorSinRespuesta = ucolor::ColorFromText(ReadText(raiz, k + "/CajaColorSinRespuesta"));
        f.cajaColorBorde = ucolor::ColorFromText(ReadText(raiz, k + "/CajaColorBorde"));
        f.unidad = ReadText(raiz, "unidad" + sn);
        f.leyenda = ReadText(raiz, "Leyenda" + sn);
        if (n == 1) f.leyenda = Recorta(f.leyenda);
        f.formula = Recorta(ReadText(raiz, "formula" + sn));
        // A row without a formula is skipped here and in Calificar, so it is never graded.
        if (f.formula.empty()) continue;
        // The formula is stored after the RANGO( rewrite, so the graded records show the rewritten
        // form.
        f.formula = ReescribeRango(f.formula, valores);
        const std::string r = Evalua(f.formula, listaValores_);
        if (r.empty()) throw TErrorReactivo("formula" + sn + " '" + f.formula + "' could not be computed");
        // The right answer is rounded to 3 decimals, the same rounding Calificar applies to a
        // fraction answer.
        f.correcto = uxml::RoundDecimal(uxml::TextToFloat(r), 16, 3);
        f.error = ReadText(raiz, "rango_error" + sn);
        // A row without its own tolerance falls back to the common rango_error.
        if (f.error.empty()) f.error = errorComun;
    }
    // Resets all typed state, so reloading starts with empty boxes, blank zero display and no
    // unit.
    for (auto& b : blanco_) b.fill(true);
    for (auto& t : tecleado_) t.fill({});
    unidad_.fill(-1);
    registros_.clear();
}

TCajaNumerica TModeloReactivo7::Caja(int fila, TCaja7 caja) const {
    TCajaNumerica c;
    c.modo = TModoNumerico::Flotante;
    c.decimales = decimales_;
    // Capacity is two characters more than the integer and decimal digits together.
    c.capacidad = enteros_ + decimales_ + 2;
    c.blancoEnCero = Valida(fila) ? blanco_[fila - 1][static_cast<int>(caja)] : true;
    return c;
}

void TModeloReactivo7::Escribe(int fila, TCaja7 caja, const std::string& tecleado) {
    if (!Valida(fila)) return;
    const int i = static_cast<int>(caja);
    // Typing with no "0" at all restores blank-when-zero; typing a value that reads as 0, such as
    // "0.0", makes the box show its zero; "10" leaves the flag as it was.
    if (tecleado.find('0') == std::string::npos)
        blanco_[fila - 1][i] = true;
    else if (TCajaNumerica::Numero(tecleado) == 0)
        blanco_[fila - 1][i] = false;
    tecleado_[fila - 1][i] = tecleado;
}

const std::string& TModeloReactivo7::Tecleado(int fila, TCaja7 caja) const {
    static const std::string vacio;
    return Valida(fila) ? tecleado_[fila - 1][static_cast<int>(caja)] : vacio;
}

std::string TModeloReactivo7::Mostrado(int fila, TCaja7 caja) const {
    if (!Valida(fila)) return {};
    const std::string& t = tecleado_[fila - 1][static_cast<int>(caja)];
    // An untouched box shows nothing, whatever its blank-when-zero.
    return Recorta(t).empty() ? std::string() : Caja(fila, caja).AlSalir(t);
}

void TModeloReactivo7::EligeUnidad(int fila, int k) {
    if (!Valida(fila)) return;
    // Any index outside the unit list means no unit chosen.
    unidad_[fila - 1] = (k >= 0 && k < static_cast<int>(unidades_.size())) ? k : -1;
}

int TModeloReactivo7::UnidadElegida(int fila) const { return Valida(fila) ? unidad_[fila - 1] : -1; }

std::string TModeloReactivo7::TextoUnidadElegida(int fila) const {
    const int k = UnidadElegida(fila);
    return k >= 0 ? unidades_[k] : std::string();
}

bool TModeloReactivo7::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node valores = FindElement("respuestas/Valores", raiz);
    if (!valores) return false;
    int n = 0;
    // Only element children count, and at most kFilas of them; each holds typed numerator,
    // denominator and number, then a unit index, split by "|".
    for (pugi::xml_node c = valores.first_child(); c && n < kFilas; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        ++n;
        const std::vector<std::string> campos = DivideRegistro(uxml::OwnValue(c), "|");
        for (int i = 0; i < 3; ++i) {
            const std::string v = i < static_cast<int>(campos.size()) ? Recorta(campos[i]) : std::string();
            tecleado_[n - 1][i] = v;
            // Only exactly "0" or "0.00" makes the restored box show its zero.
            blanco_[n - 1][i] = !(v == "0" || v == "0.00");
        }
        int k = -1;
        // A missing or unreadable unit index leaves -1, and EligeUnidad also turns an out-of-range
        // one into -1.
        if (campos.size() > 3) try {
                k = uxml::TextToInt(Recorta(campos[3]));
            } catch (const TErrorReactivo&) {
            }
        EligeUnidad(n, k);
    }
    return true;
}

TCalificacion TModeloReactivo7::Calificar() {
    TCalificacion c;
    registros_.clear();
    int partes = 0, bien = 0;
    for (int n = 1; n <= kFilas; ++n) {
        const TFila7& f = filas_[n - 1];
        if (f.formula.empty()) continue;
        ++partes;
        double credito = 0;
        const std::string a = Mostrado(n, TCaja7::Numerador), b = Mostrado(n, TCaja7::Denominador),
                          num = Mostrado(n, TCaja7::Numero);
        bool existe = false;
        double valor = 0;
        if (Fraccion()) {
            // A fraction counts as answered only with both boxes filled; a denominator of zero or
            // less gives value 0, which is still checked against the tolerance.
            existe = !Recorta(a).empty() && !Recorta(b).empty();
            const double den = TCajaNumerica::Numero(b);
            valor = den > 0 ? uxml::RoundDecimal(TCajaNumerica::Numero(a) / den, 16, 3) : 0;
        } else {
            existe = !Recorta(num).empty();
            valor = TCajaNumerica::Numero(num);
        }
        if (existe) {
            // An answered row whose tolerance is empty is an error in the item, not a wrong
            // answer.
            if (Recorta(f.error).empty())
                throw TErrorReactivo("row " + std::to_string(n) + " has an answer but no tolerance");
            const double t = uxml::TextToFloat(f.error);
            // The interval is closed: with right answer 2.5 and tolerance 0.1, any value from 2.4
            // to 2.6 earns credit.
            if (f.correcto - t <= valor && valor <= f.correcto + t) {
                credito = 0.5;
                ++bien;
            }
        }
        // With units each row is two parts worth 0.5 each; without them a right value is worth the
        // whole row.
        if (ConUnidades()) {
            ++partes;
            if (Recorta(TextoUnidadElegida(n)) == Recorta(f.unidad)) {
                credito += 0.5;
                ++bien;
            }
        } else if (credito == 0.5) {
            credito = 1;
        }
        // Ten "|" fields in the order of the names in EscribirDetalle; without units the unit
        // field is a single space.
        registros_.push_back(std::to_string(n) + "|" + f.formula + "|" + valores_ + "|" + f.unidad + "|" + f.error +
                             "|" + a + "|" + b + "|" + num + "|" + (ConUnidades() ? TextoUnidadElegida(n) : " ") +
                             "|" + uxml::FormatFixed(credito, 3));
    }
    c.total = partes;
    c.correctas = bien;
    // No right part gives 0 without dividing, which also covers an item with no graded rows.
    c.score = bien >= 1 ? uxml::RoundScore(static_cast<double>(bien) / partes * Puntos()) : 0;
    return c;
}

void TModeloReactivo7::EscribirDetalle(pugi::xml_node califica) {
    uxml::AppendText(califica, "TIPO_RESPUESTA", tipoRespuesta_);
    uxml::AppendText(califica, "USA_UNIDADES", catUnidades_);
    pugi::xml_node lista = califica.append_child("RESPUESTAS");
    const char* nombres[] = {"ID_RESPUESTA", "FORMULA",     "VALORES",       "UNIDADES",      "ERROR",
                             "RESP_FRAC_A",  "RESP_FRAC_B", "RESP_NUMERICO", "RESP_UNIDADES", "CALIFICA"};
    // Field is taken from 1, so field i+1 fills the i-th name.
    for (const std::string& r : registros_) {
        TMyStringData campos("|");
        campos.Parse(r, "|");
        pugi::xml_node e = lista.append_child("RESPUESTA");
        // Units are HTML: they go as CDATA.
        for (int i = 0; i < 10; ++i)
            if (i == 3 || i == 8)
                uxml::AppendCData(e, nombres[i], campos.Field(i + 1));
            else
                uxml::AppendText(e, nombres[i], campos.Field(i + 1));
    }
}

void TModeloReactivo7::WriteAnswers(pugi::xml_node respuestas) {
    pugi::xml_node valores = respuestas.append_child("Valores");
    // All kFilas rows are written, including rows with no formula, each with its unit index or -1.
    for (int n = 0; n < kFilas; ++n)
        uxml::AppendText(valores, "valor",
                         tecleado_[n][0] + "|" + tecleado_[n][1] + "|" + tecleado_[n][2] + "|" +
                             std::to_string(unidad_[n]));
}

}  // namespace reactivos

REGISTRA_MODELO(7, reactivos::TModeloReactivo7)
