// The file side of the exam window's start-up: the settings file and its
// stamp, the per-user working folder and its working copy of the roster.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Configuracion {
    std::string institucion;
    std::string titulo, ficha, nombre, carrera;
    std::string instrucciones;  // "#" already turned into carriage returns
    // CONFIGURACION BLOQUEAR_AL_TERMINAR (a yes, see LeeSiNo): a finished
    // exam opens again read-only, with its report, and is never started
    // afresh. Off when the key is missing or a no; on, with a warning, for a
    // value not understood.
    bool bloquearAlTerminar = false;
    // [INTERFACE] PANTALLA_COMPLETA: a yes, the exam over the whole screen; a
    // no, in a window; missing, empty or not understood (with a warning),
    // in a window where it fits.
    std::optional<bool> pantallaCompleta;
    // What the start-up tells the supervisor about values it did not
    // understand (UTF-8 texts).
    std::vector<std::string> avisos;
};

// A yes/no value of the settings file as people write it: blanks and double
// quotes around it are dropped, and letters are compared without regard to
// case or accents. Yes: S, SI, 1, YES, Y, TRUE ("Sí" too); no: N, NO, 0,
// FALSE and the empty value. Anything else: none.
std::optional<bool> LeeSiNo(std::string valor);

// The settings file Tesvar0.dat of the program folder, read under the start
// key. Nothing when it is missing, unreadable or its stamp is not the
// installation's.
std::optional<Configuracion> LeeConfiguracion(const std::filesystem::path& carpetaPrograma);

// Whether the settings file's lines are still the text they were written as:
// no control characters, and in every section the program reads (the stamp
// section, CONFIGURACION, INTERFACE) only "KEY=value" lines of keys it knows.
// Other sections and blank lines are free.
bool ConfiguracionBienFormada(const std::vector<std::string>& lineas, const std::string& seccionSello);

// The user's application-data folder: XDG data home on Linux, roaming AppData
// on Windows. Created when missing; empty on failure.
std::filesystem::path CarpetaDatosUsuario();

enum class FalloCarpeta { Ninguno, Directorio, ArchivoTrabajo };

struct CarpetaTrabajo {
    std::filesystem::path ruta;  // base + "TESVAR" [+ institution]
    FalloCarpeta fallo = FalloCarpeta::Ninguno;
};

// Builds (when missing) the working folder under `base` and copies the
// program folder's roster into it when it has none. An existing working
// folder and its roster are used as they are. An institution name that would
// reach outside the parent folder is refused like a folder that can't be made.
CarpetaTrabajo PreparaCarpetaTrabajo(const std::filesystem::path& base, const std::string& institucion,
                                     const std::filesystem::path& carpetaPrograma);

// The message of each failure, as the start-up shows it.
const char* MensajeFallo(FalloCarpeta fallo);

// The examinee's state file and the item media folder.
std::filesystem::path ArchivoEstado(const std::filesystem::path& carpetaTrabajo, const std::string& ficha);
std::filesystem::path CarpetaMedios(const std::filesystem::path& carpetaTrabajo);

// The exam package of a roster's package number: Tesvar<n + 3>.dat for a
// number of decimal digits that is at least 1. Anything else (0, -3, "abc",
// empty) would name the media package, the settings file or nothing: none.
std::optional<std::filesystem::path> PaqueteExamen(const std::filesystem::path& carpetaPrograma,
                                                   const std::string& numero);

// The file whose lock keeps a second exam window off the examinee's state file.
std::filesystem::path ArchivoBloqueo(const std::filesystem::path& carpetaTrabajo, const std::string& ficha);

// The finished marks kept outside the examinee's state file under the
// settings' lock: "F<number>.fin" beside the state file in the working
// folder, and the same name in the program folder's "TERMINADOS" folder (a
// place the examinee does not own where the installation is set up so).
std::vector<std::filesystem::path> MarcasTerminado(const std::filesystem::path& carpetaTrabajo,
                                                   const std::filesystem::path& carpetaPrograma,
                                                   const std::string& ficha);
// Whether any of the marks is there (anything under its name counts; a link
// is not followed).
bool HayMarcaTerminado(const std::vector<std::filesystem::path>& marcas);
// Writes every mark that can be written, each a new file created exclusively
// (never through a link) holding `texto`; a mark already there stays as it
// is. The number of marks now there.
int EscribeMarcasTerminado(const std::vector<std::filesystem::path>& marcas, const std::string& texto);

// Whether the state file can be saved as every switch saves it: the file
// itself (not a link) opens for writing and its folder takes a new file (the
// durable replace writes one beside it and renames it). Nothing that was in
// the folder is changed, whatever has the probe's name.
bool SePuedeGuardar(const std::filesystem::path& estado);

// A student number becomes part of a file name only when it is a plain word:
// letters and digits of the code page, nothing else.
bool FichaSegura(const std::string& ficha);

// A path as UTF-8 text, for messages and Qt.
std::string TextoRuta(const std::filesystem::path& ruta);
