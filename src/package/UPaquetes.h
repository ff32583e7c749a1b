// The package manager: holds the examinee's state file image and the media
// package in memory, serves the exam window the items one by one, takes back
// every answered item document, keeps the item table "Reactivos.cfg" up to
// date, writes the state file, and keeps the run's event records.
//
// Memory streams are std::string byte buffers, as everywhere in the package
// layer. Item numbers run from 1 to ItemCount(); a number outside that range
// throws ListIndexError ("List index out of bounds (%d)") from every item
// operation except when the item table is empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Notificador.h"
#include "RegistrosExamen.h"
#include "TablaReactivos.h"

class TSingleFileSystem;

// The text of an entry as far as its pages can be read: a data page that does
// not read (a wrong checksum, damage) costs only the lines it touches; the
// line it cut short goes, and a kLineaIlegible line stands where it was.
// Throws when the entry cannot be opened at all.
std::string LeeTextoLegible(TSingleFileSystem& fs, const std::string& nombre);

// SavePackage refused to write: the package in memory did not open, so
// writing it would put a damaged or empty image over the examinee's file.
class PaqueteNoAbierto : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TFPaquetes {
public:
    // `hora` gives the time of day for the event log (default: local time).
    explicit TFPaquetes(std::function<std::string()> hora = {});
    ~TFPaquetes();
    TFPaquetes(const TFPaquetes&) = delete;
    TFPaquetes& operator=(const TFPaquetes&) = delete;

    // Where the package manager's messages go (UTF-8 texts), such as
    // SavePackage's "Error al Grabar archivo " + the error's text; none: nowhere.
    void SetNotificador(Notificador* avisos) { avisos_ = avisos; }

    // Opens the state file image (the whole file's bytes) with the package
    // password and loads the item table when the package holds it. True when
    // the root folder holds at least one ordinary file. A package that did not
    // open is never saved (SavePackage refuses).
    bool OpenPackage(const std::string* stream, const std::string& password);
    // Opens the examinee's state file itself: a hot journal beside it is
    // rolled back first (one that belongs to another file is set aside, and
    // the event log says so), and the package stays bound to the file, so
    // that SavePackage to it writes only what changed. False as OpenPackage,
    // and when the file cannot be read. See SetExclusivo for a file another
    // window holds.
    bool OpenStateFile(const std::filesystem::path& file, const std::string& password);
    // With exclusive use (the exam window's), OpenStateFile keeps the file
    // locked until another package is opened or the manager is destroyed,
    // and throws sfs::FileLockedError when another process keeps it locked
    // for more than two seconds (another window has it open). Without it, a
    // file another window holds is read as that window last saved it, and
    // saving to it fails.
    void SetExclusivo(bool exclusivo) { exclusivo_ = exclusivo; }
    // Opens the media package the same way; no item table.
    bool OpenMedia(const std::string* stream, const std::string& password);
    // Writes every media file, through all subfolders, into `folder`, each
    // whole or not at all; a file already there is kept when its size is its
    // entry's and written again otherwise (one cut short by a full disk at an
    // earlier login). No symbolic link is followed: a link under a media
    // name, a subfolder's or the folder's own is replaced, its target left
    // untouched. False when no media package is open; throws ESFSError
    // naming the files that could not be written.
    bool ExportMedia(const std::filesystem::path& folder);

    int ItemCount() const { return itemCount_; }
    std::string ItemName(int numero) const;
    int ItemType(int numero) const;        // field 2; throws numtext::ConversionError
    int ItemHelpNumber(int numero) const;  // field 5; throws numtext::ConversionError
    std::string ItemStatus(int numero) const;
    std::string ItemField(int numero, int k) const;
    // In the item table in memory only; nothing is written into the package.
    void SetItemField(int numero, int k, const std::string& texto);

    // Set field 6 (status) or field 8 (score) and write the whole item table
    // into the package image. False when no package is open; errors of the
    // container pass to the caller.
    bool StoreItemStatus(int numero, const std::string& texto);
    bool StoreItemScore(int numero, const std::string& puntaje);

    // The item's document into `stream`. False when no package is open, the
    // entry is missing or empty, or on any error.
    bool FetchItem(int numero, std::string& stream);
    // Replaces the item's document in the package image. False when no package
    // is open; errors of the container (a missing entry among them) pass on.
    bool StoreItem(const std::string& stream, int numero);

    // Writes the package image to the file durably: when it answers true the
    // file on disk holds the image, and a crash at any moment before leaves
    // the state of the last save that answered true (TSingleFileSystem::
    // CommitToFile: the changed pages under a rollback journal once the file
    // is in step with the package, else the whole file atomically). An error of the image, or a package
    // that did not open, is shown as "Error al Grabar archivo " + its text and
    // thrown; a failure of the file system answers false.
    bool SavePackage(const std::filesystem::path& file);

    // The event records of the run.
    void LogEvent(const std::string& evento) { registros_.LogEvent(evento); }
    void LogItemVisit(int numero, const std::string& nombre, const std::string& guia,
                      const std::string& formulario, const std::string& calculadora,
                      const std::string& usaCalculadora, const std::string& comoResponder,
                      std::int64_t segundos) {
        registros_.LogItemVisit(numero, nombre, guia, formulario, calculadora, usaCalculadora, comoResponder,
                                segundos);
    }
    void LogItemTime(int numero, const std::string& nombre, std::int64_t segundos) {
        registros_.LogItemTime(numero, nombre, segundos);
    }
    void LogItemScore(int numero, const std::string& nombre, double calificacion) {
        registros_.LogItemScore(numero, nombre, calificacion);
    }
    const RegistrosExamen& Registros() const { return registros_; }
    // Writes the event log text into the package's "Secuencia.txt" entry
    // (created when missing), from which the next opening takes the log of
    // earlier sittings. False when no package is open; container errors
    // pass to the caller.
    bool StoreRegistros(const std::string& texto);
    // The finished mark: an entry of its own, written with the finish beside
    // the event log, so that the end of the exam survives damage to the log.
    // MarcaTerminado tells whether the open package holds it (a package from
    // before the mark existed holds none); StoreMarcaTerminado writes it,
    // with the finish event's text, into the package image. False when no
    // package is open; container errors pass to the caller.
    bool MarcaTerminado() const;
    bool StoreMarcaTerminado(const std::string& texto);

    // The score table of the area lines ("name,first,last,score"); the area
    // lines are changed in place. Conversion errors pass to the caller.
    std::string ScoreSummary(std::vector<std::string>& areas) const;
    // The score text of every item (field 8), item 1 first.
    std::vector<std::string> Puntajes() const;

    // The container of the state file, for tools and tests; null before OpenPackage.
    TSingleFileSystem* Paquete() const { return paquete_.get(); }
    bool PaqueteAbierto() const { return paqueteAbierto_; }

private:
    bool AbrePaquete(const std::string& password, const std::function<void(TSingleFileSystem&)>& carga);
    bool StoreItemField(int numero, int k, const std::string& texto);
    void WriteItemTable();

    std::unique_ptr<TSingleFileSystem> paquete_;
    std::unique_ptr<TSingleFileSystem> media_;
    bool paqueteAbierto_ = false;
    bool exclusivo_ = false;
    TablaReactivos tabla_;
    int itemCount_ = 0;
    RegistrosExamen registros_;
    Notificador* avisos_ = nullptr;
};
