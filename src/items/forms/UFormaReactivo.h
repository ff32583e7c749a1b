// The base of every item form: the window the exam window embeds in its item
// area, and the part all item types share.
//
// The exam window creates a form with CrearFormaReactivo (UFabricaFormas),
// which hands it the item context, then calls LoadItem; afterwards GradeItem,
// Score and SaveAnswers any number of times; then destroys it.
//
// The base builds what every type shares: background, header, answer-type
// caption, the main text panel `pnlTexto` (placed and styled from the
// document; the type fills it), the audio panel and the page button.
//
// A derived form TFReactivoN:
//   - owns its model (a TModeloReactivo subclass) and returns it from Modelo();
//   - builds its widgets in ConstruirTipo() inside Contenido(), from the
//     model's layout data, loading pictures with CargaImagenMedio() /
//     CargaPictureMedio() and files with CargaStreamMedio() /
//     CargaTextoMedio();
//   - shows the restored answers in MostrarRespuestas();
//   - turns the examinee's input (mouse and keyboard) into model operations
//     and repaints; gives every token, box and field an accessible name;
//   - pushes what is being typed into the model in ConfirmaEdicion(), which
//     the base calls before every grading and saving;
//   - may enable an answer panel in AudioTerminado().
// Scoring, restoring and saving live in the model only.
#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "UContextoReactivo.h"
#include "UModeloReactivo.h"

class QLabel;
class THtmlLabel;
class TPanelAudio;
class TBotonImagen;

class TFormaReactivo : public QWidget {
    Q_OBJECT
public:
    // Size of the exam window's item area.
    static constexpr int kAncho = 620, kAlto = 540;

    explicit TFormaReactivo(TContextoReactivo contexto, QWidget* owner = nullptr);
    ~TFormaReactivo() override;

    virtual reactivos::TModeloReactivo& Modelo() = 0;
    const reactivos::TModeloReactivo& Modelo() const { return const_cast<TFormaReactivo*>(this)->Modelo(); }

    const TContextoReactivo& Contexto() const { return contexto_; }
    const std::filesystem::path& CarpetaMedios() const { return contexto_.carpetaMedios; }

    // The item form contract. LoadItem rebuilds the form from the document
    // (a stream of 9 bytes or fewer leaves it empty); errors of the document
    // are thrown (uxml::TErrorReactivo) and leave the form empty.
    void LoadItem(const std::string& stream);
    std::string GradeItem() {
        ConfirmaEdicion();
        return Modelo().GradeItem();
    }
    void SaveAnswers(std::string& stream) {
        ConfirmaEdicion();
        Modelo().SaveAnswers(stream);
    }
    double Score() const { return Modelo().Score(); }

    TPanelAudio* PanelAudio() const { return pnlAudio_; }

signals:
    // The examinee may have changed an answer: a click, a key, a drop or the
    // wheel reached the form or one of its controls, or the type called
    // Cambio(). Sent once the input was handled, at most once per turn of
    // the event loop; whoever saves compares the saved document to know
    // whether anything really changed.
    void RespuestaCambiada();

public:
    // The main text panel; none for a type without one, or before loading.
    THtmlLabel* PanelTexto() const { return pnlTexto_; }

protected:
    // Runs before the model loads a document (a type whose model picks from
    // the exam's random source while loading hands it over here).
    virtual void AntesDeCargar() {}
    virtual void ConstruirTipo() = 0;
    virtual void MostrarRespuestas() = 0;
    virtual void AudioTerminado() {}
    // Puts what the examinee is typing into the model (text boxes that do
    // not push every keystroke); called before every grading and saving.
    virtual void ConfirmaEdicion() {}
    // Whether the type shows the main text panel `pnlTexto`.
    virtual bool UsaPanelTexto() const { return true; }
    // A type whose answers change without input reaching the form (a timer,
    // the end of a prompt) says so here.
    void Cambio();
    // Shows a message to the examinee through the exam's notifier.
    void Avisa(TipoAviso tipo, const std::string& texto) const;

    // Parent of every control made at load time; rebuilt by each LoadItem.
    QWidget* Contenido() const { return contenido_; }

    std::optional<std::filesystem::path> Ruta(const std::string& nombre) const;
    bool CargaImagenMedio(QLabel* control, const std::string& nombre) const;
    QImage CargaPictureMedio(const std::string& nombre) const;  // null when it fails
    std::optional<std::string> CargaStreamMedio(const std::string& nombre) const;
    std::string CargaTextoMedio(const std::string& nombre) const;

    // Opens the page viewer on the item's page file (the page button's click).
    virtual void AbrirPaginas();

private:
    void ConstruirComun();
    void ConstruirPanelTexto();
    void ConstruirAudio();
    void ConstruirBotonPaginas();

    TContextoReactivo contexto_;
    QWidget* contenido_ = nullptr;
    THtmlLabel* pnlTexto_ = nullptr;
    QLabel* imgBack_ = nullptr;
    THtmlLabel* lblEncabezado_ = nullptr;
    THtmlLabel* lblHeader2_ = nullptr;
    QLabel* icono_ = nullptr;
    TPanelAudio* pnlAudio_ = nullptr;
    TBotonImagen* btnWeb_ = nullptr;
    bool cambioEnCola_ = false;
    class TVigiaEntrada;
    std::unique_ptr<TVigiaEntrada> vigia_;
};
