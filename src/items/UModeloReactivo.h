// The part every item model shares: the document tree, the common keys
// (header, English flag, points, background, audio prompt, page button), the
// score section and the answer-saving steps. Each item type derives one
// model from TModeloReactivo and fills in the type's own steps; its window
// class only shows the model and forwards the examinee's input to it.
//
// A model is made through the item type table (UTiposReactivo), which also
// gives it its type number. The base reads and writes everything the types
// share: header, English flag, points, background, the main text panel
// `pnlTexto`, the audio prompt (`arch_audio`) and, for the types that keep it,
// the play count in `respuestas`. A derived model handles only its own
// elements:
//   LoadTipo(raiz)        read the type's data and layout keys (throws
//                         TErrorReactivo for a required element that is missing);
//                         types with pages call LeerBotonPaginas().
//   RestoreAnswers(raiz)  restore the answer state from `respuestas`; returns
//                         false when `respuestas` lacks the type's children
//                         (the item is then unanswered).
//   Calificar()           the score and the shape of the score section
//                         (TCalificacion) from the answer state.
//   EscribirDetalle(c)    append the type's detail element to `CALIFICA`
//                         (none by default).
//   WriteAnswers(r)       write the type's answer elements into `respuestas`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "UResolutorMedios.h"
#include "UXML_Utils.h"

namespace reactivos {

struct TRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A point in form or picture pixels.
struct TPunto {
    int x = 0, y = 0;
    bool operator==(const TPunto&) const = default;
};

struct TFuente {
    std::string nombre;  // empty: the form's own font
    int tamano = 0;      // points; 0: the form's own size
    uint32_t color = 0;  // 0x00BBGGRR
    bool negrita = false, cursiva = false, subrayada = false;
};

// Place and font of one child of `pantalla`, e.g. "pantalla/pnlPregunta".
struct TPanel {
    TRect rect;
    TFuente fuente;
};

TRect LeerRect(pugi::xml_node raiz, const std::string& clave);
TFuente LeerFuente(pugi::xml_node raiz, const std::string& clave);
TPanel LeerPanel(pugi::xml_node raiz, const std::string& clave);

struct TFondo {
    std::string imagen;  // pantalla/ImgBack/imagen, stretched over `rect`
    TRect rect;
};

// The spoken prompt and its panel (`pnlAudio`).
struct TAudioPrompt {
    std::string archivo;         // arch_audio
    int limite = 0;              // VecesPlay, else pantalla/pnlAudio/VecesPlay
    TRect rect;                  // place of the panel; w x h is the button picture
    int barraW = 0, barraH = 0;  // barraW 0: no bar and no time label
    uint32_t barraColor1 = 0, barraColor2 = 0, barraColorTexto = 0;
    std::string imagen1, imagen2, imagen3;  // ready, playing, used up
    bool tamanoLeido = true;                // false when the bar keys could not be read
};

enum class EstadoAudio { Ninguno, Listo, Reproduciendo, Agotado };

// The page button (`pnlWeb`) that opens the page viewer.
struct TBotonPaginas {
    std::string archivo;  // arch_pagina
    TRect rect;
    std::string imagen;  // empty: the button stays hidden
};

// The score and the shape of the score section. The common order is TOTAL,
// CORRECTAS, CALIFICACION, then the type's detail; the optional members
// cover the types whose section differs.
struct TCalificacion {
    double score = 0;
    int total = 1;
    int correctas = 0;
    // Children written before TOTAL, in order (name, value).
    std::vector<std::pair<std::string, std::string>> antesDeTotal;
    // CORRECTAS as a text of its own where it is not a count (awarded points).
    std::optional<std::string> correctasTexto;
    // INCORRECTAS, written between CORRECTAS and CALIFICACION.
    std::optional<int> incorrectas;
    // CALIFICACION in fixed notation with this many decimals (rounded as
    // RoundScore rounds); -1: the shortest general form.
    int decimalesFijos = -1;
    // CALIFICACION as a text of its own (e.g. the same text as CORRECTAS).
    std::optional<std::string> calificacionTexto;
};

// "a".."e" for 1..5.
char LetraOpcion(int n);

class TModeloReactivo {
public:
    virtual ~TModeloReactivo() = default;
    // The item type number, given by the type table; 0 for a model made
    // outside it.
    int Tipo() const { return tipo_; }

    // Discards any document held, then parses, reads and restores. Returns
    // false, leaving the model empty, for a stream of 9 bytes or fewer.
    // Throws TErrorReactivo for a document that cannot be loaded; the model
    // then stays unloaded, so it can be neither graded nor saved.
    bool Load(const std::string& stream);
    bool Cargado() const { return cargado_; }

    // Grades and rewrites the score section; returns its XML text.
    std::string GradeItem();
    // Grades, writes the answers, and replaces `stream` by the whole answered
    // document as one cleaned line.
    void SaveAnswers(std::string& stream);
    double Score() const { return score_; }
    const std::string& ScoreText() const { return scoreText_; }

    const std::string& Encabezado() const { return encabezado_; }
    bool Ingles() const { return ingles_; }
    double Puntos() const { return puntos_; }
    const TFondo& Fondo() const { return fondo_; }
    // The main text panel (`pantalla/pnlTexto`): place and font. Types that
    // have none (multiple choice) read zeros here.
    const TPanel& PanelTexto() const { return pnlTexto_; }
    const std::optional<TAudioPrompt>& Audio() const { return audio_; }
    const std::optional<TBotonPaginas>& Paginas() const { return paginas_; }
    pugi::xml_node Raiz() const { return doc_.document_element(); }

    // Audio prompt: plays completed, and the button state they lead to.
    int CantPlay() const { return cantPlay_; }
    void AudioReproducido() { ++cantPlay_; }
    // Whether the saved answers restored the play count (the state then
    // follows the count at once instead of starting ready).
    bool AudioRestaurado() const { return audioRestaurado_; }
    EstadoAudio EstadoAudioSegunCuenta(bool hayAudio) const;

protected:
    virtual void LoadTipo(pugi::xml_node raiz) = 0;
    virtual bool RestoreAnswers(pugi::xml_node raiz) = 0;
    virtual TCalificacion Calificar() = 0;
    virtual void EscribirDetalle(pugi::xml_node /*califica*/) {}
    virtual void WriteAnswers(pugi::xml_node respuestas) = 0;
    // Types whose points are decimals read `puntos` with two decimals.
    virtual bool PuntosDecimales() const { return false; }
    // Types that keep the audio play count in their answers (`CantPlay`,
    // after the type's own answer elements; restored only with them).
    virtual bool GuardaCantPlay() const { return false; }

    void LeerBotonPaginas(pugi::xml_node base);
    // The audio prompt's file; types that keep it inside their texts name
    // it from there.
    virtual std::string ArchivoAudio(pugi::xml_node raiz) const;

private:
    friend std::unique_ptr<TModeloReactivo> CrearModeloReactivo(int tipo);
    friend void AsignaTipoReactivo(TModeloReactivo& modelo, int tipo);
    void Vaciar();
    void LeerAudio(pugi::xml_node raiz);
    void RestaurarCantPlay(pugi::xml_node raiz);
    void EscribirCalificacion(pugi::xml_node califica, const TCalificacion& c);

    int tipo_ = 0;
    pugi::xml_document doc_;
    bool cargado_ = false;
    std::string encabezado_;
    bool ingles_ = false;
    double puntos_ = 1;
    TFondo fondo_;
    TPanel pnlTexto_;
    std::optional<TAudioPrompt> audio_;
    std::optional<TBotonPaginas> paginas_;
    int cantPlay_ = 0;
    bool audioRestaurado_ = false;
    double score_ = 0;
    std::string scoreText_;
};

}  // namespace reactivos
