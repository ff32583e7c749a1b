#include "UPaquetes.h"

#include <set>

#include "DurableFile.h"
#include "NumeroTexto.h"
#include "ResumenCalificaciones.h"
#include "SfsError.h"
#include "SfsFormat.h"
#include "SinEnlaces.h"
#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"
#include "Win1252.h"

namespace {

constexpr const char* kTablaReactivos = "Reactivos.cfg";
constexpr const char* kSecuencia = "Secuencia.txt";
constexpr int kCampoEstado = 6;
constexpr int kCampoPuntaje = 8;

// A container in memory as every package of the exam is opened: page size
// 4096, extent size 8, no default compression.
std::unique_ptr<TSingleFileSystem> NuevoContenedor(const std::string& password) {
    return std::make_unique<TSingleFileSystem>(password, 4096, 8, 0);
}

// Whether the root folder holds at least one ordinary file.
bool TieneArchivos(TSingleFileSystem& fs) {
    TSearchRec rec;
    const bool hay = fs.FindFirst("*.*", sfs::kAttrArchive, rec) == 0;
    fs.FindClose(rec);
    return hay;
}

// Frees the container in the role, holds a new one loaded from the image
// (also when loading fails) and tells whether it opened. A password that does
// not open the key block counts as not opened: its directory is noise, and
// pages written with its key would spoil the file for the right password.
bool AbreContenedor(std::unique_ptr<TSingleFileSystem>& rol, const std::string& password,
                    const std::function<void(TSingleFileSystem&)>& carga) {
    try {
        rol.reset();
        rol = NuevoContenedor(password);
        carga(*rol);
        return rol->PasswordValid() && TieneArchivos(*rol);
    } catch (const sfs::FileLockedError&) {
        throw;  // not a damaged package: open elsewhere
    } catch (const std::exception&) {
        return false;
    }
}

std::string LeeEntrada(TSingleFileSystem& fs, const std::string& nombre) {
    return TSFSFileStream(fs, nombre, fmSFSOpenRead).ReadAll();
}

// The entry's content becomes exactly `contenido`; the entry must exist.
void EscribeEntrada(TSingleFileSystem& fs, const std::string& nombre, const std::string& contenido) {
    TSFSFileStream entrada(fs, nombre, fmSFSOpenReadWrite);
    TMemoryStream fuente(contenido);
    entrada.LoadFromStream(fuente);
}

// A name that may become one file-system name below the media folder.
bool NombreExportable(const std::string& nombre) {
    if (nombre.empty() || nombre == "." || nombre == "..") return false;
    return nombre.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

// Every attribute: ordinary files, folders and the rest.
constexpr uint32_t kTodosLosAtributos = sfs::kAttrReadOnly | sfs::kAttrHidden | sfs::kAttrSystem |
                                        sfs::kAttrVolume | sfs::kAttrDirectory | sfs::kAttrArchive;

}  // namespace

TFPaquetes::TFPaquetes(std::function<std::string()> hora) : registros_(std::move(hora)) {}

TFPaquetes::~TFPaquetes() = default;

bool TFPaquetes::OpenPackage(const std::string* stream, const std::string& password) {
    if (!stream) return false;
    return AbrePaquete(password, [stream](TSingleFileSystem& fs) {
        fs.LoadFromBytes(std::vector<uint8_t>(stream->begin(), stream->end()));
    });
}

bool TFPaquetes::OpenStateFile(const std::filesystem::path& file, const std::string& password) {
    paqueteAbierto_ = false;
    std::string aviso;
    const bool abierto = AbrePaquete(password, [&](TSingleFileSystem& fs) {
        // With exclusive use, held locked until the package manager lets it
        // go: no second window and no tool writes under it. A tool holds the
        // lock for a moment while it rolls back a journal; that is waited for.
        fs.SetExclusive(exclusivo_, std::chrono::seconds(2));
        fs.OpenFile(file);
        aviso = fs.JournalWarning();
    });
    if (abierto && !aviso.empty()) LogEvent("\"Diario del archivo: " + win1252::FromUtf8(aviso) + "\"");
    return abierto;
}

bool TFPaquetes::AbrePaquete(const std::string& password, const std::function<void(TSingleFileSystem&)>& carga) {
    paqueteAbierto_ = AbreContenedor(paquete_, password, carga);
    if (!paqueteAbierto_) return false;
    try {
        // A package without an item table has no items: a table kept from an
        // earlier package would name entries this one does not hold.
        tabla_.Clear();
        if (paquete_->FileExists(kTablaReactivos)) tabla_.Load(LeeEntrada(*paquete_, kTablaReactivos));
        itemCount_ = tabla_.Count();
    } catch (const std::exception&) {
        paqueteAbierto_ = false;
    }
    if (paqueteAbierto_) {
        // The log of earlier sittings; an unreadable one is no reason to
        // keep the examinee out of his answers.
        try {
            if (paquete_->FileExists(kSecuencia))
                registros_.RetomaEventos(LeeTextoLegible(*paquete_, kSecuencia));
        } catch (const std::exception&) {
        }
    }
    return paqueteAbierto_;
}

bool TFPaquetes::OpenMedia(const std::string* stream, const std::string& password) {
    if (!stream) return false;
    return AbreContenedor(media_, password, [stream](TSingleFileSystem& fs) {
        fs.LoadFromBytes(std::vector<uint8_t>(stream->begin(), stream->end()));
    });
}

bool TFPaquetes::ExportMedia(const std::filesystem::path& folder) {
    if (!media_) return false;
    // The media folder belongs to the examinee: each file is reached below
    // it without following a link, so a link planted under a media name (or
    // a folder's) is replaced by the file, and its target is never written.
    struct Pendiente {
        std::string carpeta;             // container path: "" or ending in a backslash
        std::filesystem::path relativa;  // below `folder`
    };
    std::vector<Pendiente> carpetas{{"", {}}};
    std::set<std::string> vistas, escritas;  // folder paths listed, files written
    std::vector<std::string> problemas;
    while (!carpetas.empty()) {
        const Pendiente actual = carpetas.back();
        carpetas.pop_back();
        TSearchRec rec;
        for (int rc = media_->FindFirst(actual.carpeta + "*", kTodosLosAtributos, rec); rc == 0;
             rc = media_->FindNext(rec)) {
            const std::string entrada = actual.carpeta + rec.Name;
            if (!NombreExportable(rec.Name)) {
                problemas.push_back("'" + entrada + "': its path leaves the target folder");
                continue;
            }
            const auto relativa = actual.relativa / win1252::ToPath(rec.Name);
            if (rec.Attr & sfs::kAttrDirectory) {
                // A folder whose parents loop would be listed without end.
                if (vistas.insert(win1252::ToUpper(entrada)).second && vistas.size() < 100000)
                    carpetas.push_back({entrada + "\\", relativa});
                continue;
            }
            if (!escritas.insert(relativa.lexically_normal().string()).second) {
                problemas.push_back("'" + entrada + "': another entry has the same name");
                continue;
            }
            try {
                TSFSFileStream stream(*media_, entrada, fmSFSOpenRead);
                // One cut short by a full disk at an earlier login has another size.
                const auto tamano = sinenlaces::TamanoDentro(folder, relativa);
                if (tamano && static_cast<int64_t>(*tamano) == stream.GetSize()) continue;
                sinenlaces::EscribeDentro(folder, relativa, stream.ReadAll());
            } catch (const std::exception& e) {
                problemas.push_back("'" + entrada + "': " + e.what());
            }
        }
        media_->FindClose(rec);
    }
    if (!problemas.empty()) {
        std::string texto = "TFPaquetes.ExportMedia - " + std::to_string(problemas.size()) +
                            (problemas.size() == 1 ? " entry" : " entries") + " not exported:";
        for (const auto& p : problemas) texto += "\n  " + p;
        throw ESFSError(texto);
    }
    return true;
}

std::string TFPaquetes::ItemName(int numero) const { return tabla_.Empty() ? "" : tabla_.Field(numero, 1); }

int TFPaquetes::ItemType(int numero) const {
    return tabla_.Empty() ? 0 : numtext::StrToInt(tabla_.Field(numero, 2));
}

int TFPaquetes::ItemHelpNumber(int numero) const {
    return tabla_.Empty() ? 0 : numtext::StrToInt(tabla_.Field(numero, 5));
}

std::string TFPaquetes::ItemStatus(int numero) const {
    if (tabla_.Empty()) return "";
    const std::string estado = tabla_.Field(numero, kCampoEstado);
    return estado.empty() ? "0" : estado;
}

std::string TFPaquetes::ItemField(int numero, int k) const {
    return tabla_.Empty() ? "" : tabla_.FieldOrZero(numero, k);
}

void TFPaquetes::SetItemField(int numero, int k, const std::string& texto) {
    tabla_.SetField(numero, k, texto);
}

bool TFPaquetes::StoreItemField(int numero, int k, const std::string& texto) {
    if (!paqueteAbierto_) return false;
    tabla_.PutField(numero, k, texto);
    EscribeEntrada(*paquete_, kTablaReactivos, tabla_.Text());
    return true;
}

bool TFPaquetes::StoreItemStatus(int numero, const std::string& texto) {
    return StoreItemField(numero, kCampoEstado, texto);
}

bool TFPaquetes::StoreItemScore(int numero, const std::string& puntaje) {
    return StoreItemField(numero, kCampoPuntaje, puntaje);
}

bool TFPaquetes::FetchItem(int numero, std::string& stream) {
    try {
        if (!paqueteAbierto_) return false;
        const std::string nombre = ItemName(numero);
        if (!paquete_->FileExists(nombre)) return false;
        stream = LeeEntrada(*paquete_, nombre);
        return !stream.empty();
    } catch (const std::exception&) {
        return false;
    }
}

bool TFPaquetes::StoreItem(const std::string& stream, int numero) {
    if (!paqueteAbierto_) return false;
    EscribeEntrada(*paquete_, ItemName(numero), stream);
    return true;
}

bool TFPaquetes::StoreRegistros(const std::string& texto) {
    if (!paqueteAbierto_) return false;
    if (paquete_->FileExists(kSecuencia)) {
        try {
            EscribeEntrada(*paquete_, kSecuencia, texto);
            return true;
        } catch (const std::exception&) {
            // A log whose first page does not read cannot even be opened to
            // be rewritten: it is replaced by a new entry on new pages, so
            // that the next sitting reads it sound.
            if (!paquete_->DeleteFile(kSecuencia)) throw;
        }
    }
    TMemoryStream fuente(texto);
    TSFSFileStream(*paquete_, kSecuencia, fmSFSCreate).LoadFromStream(fuente);
    return true;
}

bool TFPaquetes::SavePackage(const std::filesystem::path& file) {
    const auto avisa = [&](const std::string& texto) {
        // Paths are already UTF-8 here, as the notifier takes them.
        if (avisos_) avisos_->Muestra(TipoAviso::Error, "Error al Grabar archivo " + texto);
    };
    if (!paqueteAbierto_) {
        const PaqueteNoAbierto error("TFPaquetes.SavePackage - el paquete no se pudo abrir; " +
                                     file.string() + " se conserva sin cambios.");
        avisa(error.what());
        throw error;
    }
    try {
        // The image in memory is exactly what goes to disk. Once the file is
        // in step with it, only the blocks changed since the last save are
        // written, under a rollback journal; the first save of a package not
        // read from this file replaces the file whole.
        paquete_->CommitToFile(file);
        return true;
    } catch (const durable::FileError&) {
        return false;
    } catch (const std::exception& e) {
        avisa(e.what());
        throw;
    }
}

std::vector<std::string> TFPaquetes::Puntajes() const {
    std::vector<std::string> puntajes;
    for (int n = 1; n <= tabla_.Count(); ++n) puntajes.push_back(tabla_.Field(n, kCampoPuntaje));
    return puntajes;
}

std::string TFPaquetes::ScoreSummary(std::vector<std::string>& areas) const {
    return ::ScoreSummary(Puntajes(), areas);
}
