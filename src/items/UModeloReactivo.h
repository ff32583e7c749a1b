// The part every item model shares: the document tree, the common keys
// (header, English flag, points, background, audio prompt, page button), the
// score section and the answer-saving steps. Each item type derives one
// model from TModeloReactivo and fills in the type's own steps; its window
// class only shows the model and forwards the examinee's input to it.
//
// Contract of a derived model:
//   LoadTipo(raiz)        read the type's data and layout keys (throws
//                         TErrorReactivo for a required element that is missing);
//                         types with an audio prompt call LeerAudio(), types
//                         with pages call LeerBotonPaginas().
//   RestoreAnswers(raiz)  restore the answer state from `respuestas`; a
//                         `respuestas` without the type's children leaves the
//                         item unanswered. Types that keep the play count call
//                         RestaurarCantPlay().
//   Calificar()           the score, TOTAL and CORRECTAS from the answer state.
//   EscribirDetalle(c)    append the type's detail element to `CALIFICA`.
//   WriteAnswers(r)       write the type's answer elements into `respuestas`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "UXML_Utils.h"

namespace reactivos {

struct TRect {
    int x = 0, y = 0, w = 0, h = 0;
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

struct TCalificacion {
    double score = 0;
    int total = 1;
    int correctas = 0;
};

// "a".."e" for 1..5.
char LetraOpcion(int n);

// The item media folder joined with a file name from a document ("\" as
// folder separator). None for an empty name and for a name that would reach
// outside the folder ("..", an absolute path, a drive letter).
std::optional<std::filesystem::path> RutaMedio(const std::filesystem::path& carpeta, std::string_view nombre);

class TModeloReactivo {
public:
    virtual ~TModeloReactivo() = default;
    virtual int Tipo() const = 0;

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
    virtual void RestoreAnswers(pugi::xml_node raiz) = 0;
    virtual TCalificacion Calificar() = 0;
    virtual void EscribirDetalle(pugi::xml_node califica) = 0;
    virtual void WriteAnswers(pugi::xml_node respuestas) = 0;
    // Types whose points are decimals read `puntos` with two decimals.
    virtual bool PuntosDecimales() const { return false; }

    void LeerAudio(pugi::xml_node raiz);
    void LeerBotonPaginas(pugi::xml_node base);
    void RestaurarCantPlay(std::optional<int> cuenta);

private:
    void Vaciar();

    pugi::xml_document doc_;
    bool cargado_ = false;
    std::string encabezado_;
    bool ingles_ = false;
    double puntos_ = 1;
    TFondo fondo_;
    std::optional<TAudioPrompt> audio_;
    std::optional<TBotonPaginas> paginas_;
    int cantPlay_ = 0;
    bool audioRestaurado_ = false;
    double score_ = 0;
    std::string scoreText_;
};

}  // namespace reactivos
