/*
 * Carries the steps every item model shares. Load empties the model, parses the stream, and reads
 * the common keys and the audio prompt before handing the root to the derived LoadTipo. It then
 * demands respuestas and restores the answers and, where kept, the play count; only then is the
 * model marked loaded. GradeItem rebuilds CALIFICA from the derived Calificar, and SaveAnswers
 * grades before rewriting respuestas and serialising the document.
 */
#include "UModeloReactivo.h"

#include <algorithm>

#include "UColor_Utils.h"
#include "Win1252.h"

namespace reactivos {

using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

TRect LeerRect(pugi::xml_node raiz, const std::string& clave) {
    return {ReadInt(raiz, clave + "/x"), ReadInt(raiz, clave + "/y"), ReadInt(raiz, clave + "/w"),
            ReadInt(raiz, clave + "/h")};
}

TFuente LeerFuente(pugi::xml_node raiz, const std::string& clave) {
    TFuente f;
    f.nombre = ReadText(raiz, clave + "/FontName");
    f.tamano = ReadInt(raiz, clave + "/FontSize");
    f.color = ucolor::ColorFromText(ReadText(raiz, clave + "/FontColor"));
    f.negrita = ReadInt(raiz, clave + "/FontBold") == 1;
    f.cursiva = ReadInt(raiz, clave + "/FontItalic") == 1;
    f.subrayada = ReadInt(raiz, clave + "/FontUnderline") == 1;
    return f;
}

TPanel LeerPanel(pugi::xml_node raiz, const std::string& clave) {
    return {LeerRect(raiz, clave), LeerFuente(raiz, clave)};
}

// This indexes "abcde", so 1 gives 'a' and 5 gives 'e'; anything else, 0 included, gives a space.
char LetraOpcion(int n) { return (n >= 1 && n <= 5) ? "abcde"[n - 1] : ' '; }

// tipo_ is not touched, so the type number survives reloading.
void TModeloReactivo::Vaciar() {
    doc_.reset();
    cargado_ = false;
    encabezado_.clear();
    ingles_ = false;
    puntos_ = 1;
    fondo_ = {};
    pnlTexto_ = {};
    audio_.reset();
    paginas_.reset();
    cantPlay_ = 0;
    audioRestaurado_ = false;
}

bool TModeloReactivo::Load(const std::string& stream) {
    Vaciar();
    // Vaciar has already run, so a short stream leaves an empty, unloaded model.
    if (stream.size() <= 9) return false;
    uxml::CompruebaCotas(stream);
    uxml::ParseDocument(uxml::CleanItemText(stream), doc_);
    const pugi::xml_node raiz = Raiz();

    fondo_.imagen = ReadText(raiz, "pantalla/ImgBack/imagen");
    fondo_.rect = LeerRect(raiz, "pantalla/ImgBack");
    encabezado_ = ReadText(raiz, "identificacion/encabezado");
    ingles_ = ReadText(raiz, "ingles") == "1";
    puntos_ = PuntosDecimales() ? uxml::ReadFloat(raiz, "puntos", 6, 2) : ReadInt(raiz, "puntos");
    // A puntos of 0 becomes 1, so Calificar never scales a score by zero.
    if (puntos_ == 0) puntos_ = 1;
    pnlTexto_ = LeerPanel(raiz, "pantalla/pnlTexto");
    // LeerAudio runs before LoadTipo, so an ArchivoAudio override can read only the tree, not
    // state the derived model fills in.
    LeerAudio(raiz);

    LoadTipo(raiz);
    if (!uxml::FindChild("respuestas", raiz)) throw TErrorReactivo("item document has no respuestas element");
    // The play count is restored only when RestoreAnswers found the type's answers, matching
    // SaveAnswers, which writes CantPlay after them.
    if (RestoreAnswers(raiz) && GuardaCantPlay()) RestaurarCantPlay(raiz);
    cargado_ = true;
    return true;
}

std::string TModeloReactivo::GradeItem() {
    if (!cargado_) throw TErrorReactivo("no item document is loaded");
    const TCalificacion c = Calificar();
    score_ = c.score;

    pugi::xml_node raiz = Raiz();
    pugi::xml_node califica = uxml::FindChild("CALIFICA", raiz);
    if (!califica) {
        const pugi::xml_node pantalla = uxml::FindChild("pantalla", raiz);
        if (!pantalla) throw TErrorReactivo("item document has neither CALIFICA nor pantalla");
        // A missing CALIFICA is created just before pantalla; emptying it next makes repeated
        // grading replace the section rather than pile up children.
        califica = raiz.insert_child_before("CALIFICA", pantalla);
    }
    uxml::RemoveChildren(califica);
    EscribirCalificacion(califica, c);
    EscribirDetalle(califica);
    scoreText_ = uxml::SerializeElement(califica);
    return scoreText_;
}

void TModeloReactivo::EscribirCalificacion(pugi::xml_node califica, const TCalificacion& c) {
    for (const auto& [nombre, valor] : c.antesDeTotal) uxml::AppendText(califica, nombre.c_str(), valor);
    uxml::AppendText(califica, "TOTAL", std::to_string(c.total));
    uxml::AppendText(califica, "CORRECTAS",
                     c.correctasTexto ? *c.correctasTexto : std::to_string(c.correctas));
    if (c.incorrectas) uxml::AppendText(califica, "INCORRECTAS", std::to_string(*c.incorrectas));
    std::string calificacion;
    // A given text wins over the number; otherwise decimalesFijos 2 gives fixed notation with two
    // decimals, and -1 gives the general form.
    if (c.calificacionTexto)
        calificacion = *c.calificacionTexto;
    else if (c.decimalesFijos >= 0)
        calificacion = uxml::FormatFixed(c.score, c.decimalesFijos);
    else
        calificacion = uxml::FormatNumber(c.score);
    uxml::AppendText(califica, "CALIFICACION", calificacion);
}

void TModeloReactivo::SaveAnswers(std::string& stream) {
    // Grading first refreshes CALIFICA and throws for an unloaded model before respuestas is
    // touched.
    GradeItem();
    const pugi::xml_node respuestas = uxml::FindChild("respuestas", Raiz());
    if (!respuestas) throw TErrorReactivo("item document has no respuestas element");
    uxml::RemoveChildren(respuestas);
    WriteAnswers(respuestas);
    if (GuardaCantPlay()) uxml::AppendText(respuestas, "CantPlay", std::to_string(cantPlay_));
    stream = uxml::TextoGuardado(doc_);
}

EstadoAudio TModeloReactivo::EstadoAudioSegunCuenta(bool hayAudio) const {
    if (!hayAudio || !audio_) return EstadoAudio::Ninguno;
    // With limite 2, counts 0 and 1 give Listo and 2 or more give Agotado; a limite of 0 is
    // Agotado at once. Reproduciendo is never returned here.
    return cantPlay_ < audio_->limite ? EstadoAudio::Listo : EstadoAudio::Agotado;
}

std::string TModeloReactivo::ArchivoAudio(pugi::xml_node raiz) const { return ReadText(raiz, "arch_audio"); }

void TModeloReactivo::LeerAudio(pugi::xml_node raiz) {
    const std::string archivo = ArchivoAudio(raiz);
    if (archivo.empty()) return;
    TAudioPrompt a;
    a.archivo = archivo;
    const std::string k = "pantalla/pnlAudio";
    a.rect.x = ReadInt(raiz, k + "/x");
    // x and y are read outside the try, so an error there still fails the whole Load.
    a.rect.y = ReadInt(raiz, k + "/y");
    // A broken bar key leaves a plain button panel instead of stopping the load.
    try {
        a.rect.w = ReadInt(raiz, k + "/w");
        a.rect.h = ReadInt(raiz, k + "/h");
        a.barraW = ReadInt(raiz, k + "/barraW");
        a.barraH = ReadInt(raiz, k + "/barraH");
        a.barraColor1 = ucolor::ColorFromText(ReadText(raiz, k + "/barraColor1"));
        a.barraColor2 = ucolor::ColorFromText(ReadText(raiz, k + "/barraColor2"));
        a.barraColorTexto = ucolor::ColorFromText(ReadText(raiz, k + "/barraColorTexto"));
    } catch (const TErrorReactivo&) {
        a.tamanoLeido = false;
        a.barraW = 0;
    }
    a.limite = ReadInt(raiz, "VecesPlay");
    // The top-level VecesPlay wins, and only a 0 there falls back to the panel's own key.
    if (a.limite == 0) a.limite = ReadInt(raiz, k + "/VecesPlay");
    a.imagen1 = ReadText(raiz, k + "/imagen1");
    a.imagen2 = ReadText(raiz, k + "/imagen2");
    a.imagen3 = ReadText(raiz, k + "/imagen3");
    audio_ = a;
}

void TModeloReactivo::LeerBotonPaginas(pugi::xml_node base) {
    const std::string archivo = uxml::ReadTextAt("arch_pagina", base);
    if (archivo.empty()) return;
    const pugi::xml_node raiz = Raiz();
    // The file comes from the text node passed in, but the button's place and picture are read
    // from the document root.
    paginas_ =
        TBotonPaginas{archivo, LeerRect(raiz, "pantalla/pnlWeb"), ReadText(raiz, "pantalla/pnlWeb/imagen")};
}

void TModeloReactivo::RestaurarCantPlay(pugi::xml_node raiz) {
    if (uxml::FindElement("respuestas/CantPlay", raiz)) cantPlay_ = ReadInt(raiz, "respuestas/CantPlay");
    // This is set even when CantPlay is absent, in which case the count stays 0 from Vaciar.
    audioRestaurado_ = true;
}

}  // namespace reactivos
