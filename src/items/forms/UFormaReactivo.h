// The base of every item form: the window the exam window embeds in its item
// area, and the part all item types share.
//
// The exam window creates a form with CrearFormaReactivo (UFabricaFormas),
// then SetCarpetaMedios, SetFetcher, LoadItem; afterwards GradeItem, Score
// and SaveAnswers any number of times; then destroys it.
//
// A derived form TFReactivoN:
//   - owns its model (a TModeloReactivo subclass) and returns it from Modelo();
//   - builds its widgets in ConstruirTipo() inside Contenido(), from the
//     model's layout data, loading pictures with CargaImagenMedio() /
//     CargaPictureMedio() and files with CargaStreamMedio() /
//     CargaTextoMedio();
//   - shows the restored answers in MostrarRespuestas();
//   - turns the examinee's input into model operations and repaints;
//   - may enable an answer panel in AudioTerminado().
// Scoring, restoring and saving live in the model only.
#pragma once

#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>

#include "Notificador.h"
#include "UCargaCrypt.h"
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

    explicit TFormaReactivo(QWidget* owner = nullptr);
    ~TFormaReactivo() override;

    virtual reactivos::TModeloReactivo& Modelo() = 0;
    const reactivos::TModeloReactivo& Modelo() const { return const_cast<TFormaReactivo*>(this)->Modelo(); }

    // The item media folder that media file names are joined to.
    void SetCarpetaMedios(const std::filesystem::path& carpeta) { carpetaMedios_ = carpeta; }
    const std::filesystem::path& CarpetaMedios() const { return carpetaMedios_; }
    // The exam window's resource fetcher (it captures the window); none reads
    // media straight from disk.
    void SetFetcher(TResourceFetcher fetcher) { fetcher_ = std::move(fetcher); }
    // Media are deciphered with the media key; an author's preview of plain
    // files switches that off.
    void SetDescifrar(bool descifrar) { descifrar_ = descifrar; }
    // Where the form's messages to the examinee go (the exam window's
    // notifier); without one they only reach the log.
    void SetNotificador(Notificador* avisos) { avisos_ = avisos; }

    // The item form contract. LoadItem rebuilds the form from the document
    // (a stream of 9 bytes or fewer leaves it empty); errors of the document
    // are thrown (uxml::TErrorReactivo) and leave the form empty.
    void LoadItem(const std::string& stream);
    std::string GradeItem() { return Modelo().GradeItem(); }
    void SaveAnswers(std::string& stream) { Modelo().SaveAnswers(stream); }
    double Score() const { return Modelo().Score(); }

    TPanelAudio* PanelAudio() const { return pnlAudio_; }

protected:
    virtual void ConstruirTipo() = 0;
    virtual void MostrarRespuestas() = 0;
    virtual void AudioTerminado() {}

    // Parent of every control made at load time; rebuilt by each LoadItem.
    QWidget* Contenido() const { return contenido_; }

    std::optional<std::filesystem::path> Ruta(const std::string& nombre) const;
    bool CargaImagenMedio(QLabel* control, const std::string& nombre) const;
    QImage CargaPictureMedio(const std::string& nombre) const;  // null when it fails
    std::optional<std::string> CargaStreamMedio(const std::string& nombre) const;
    std::string CargaTextoMedio(const std::string& nombre) const;

    // Opens the page viewer on the item's page file (the page button's click).
    virtual void AbrirPaginas();
    void Avisa(TipoAviso tipo, const std::string& texto) const;

private:
    void ConstruirComun();
    void ConstruirAudio();
    void ConstruirBotonPaginas();

    std::filesystem::path carpetaMedios_;
    TResourceFetcher fetcher_;
    bool descifrar_ = true;
    Notificador* avisos_ = nullptr;
    QWidget* contenido_ = nullptr;
    QLabel* imgBack_ = nullptr;
    THtmlLabel* lblEncabezado_ = nullptr;
    THtmlLabel* lblHeader2_ = nullptr;
    QLabel* icono_ = nullptr;
    TPanelAudio* pnlAudio_ = nullptr;
    TBotonImagen* btnWeb_ = nullptr;
};
