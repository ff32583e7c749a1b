// The file side of the exam window's start-up: the settings file and its
// stamp, the per-user working folder and its working copy of the roster.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct Configuracion {
    std::string institucion;
    std::string titulo, ficha, nombre, carrera;
    std::string instrucciones;  // "#" already turned into carriage returns
};

// The settings file Tesvar0.dat of the program folder, read under the start
// key. Nothing when it is missing, unreadable or its stamp is not the
// installation's.
std::optional<Configuracion> LeeConfiguracion(const std::filesystem::path& carpetaPrograma);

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

// A student number becomes part of a file name only when it is a plain word:
// letters and digits of the code page, nothing else.
bool FichaSegura(const std::string& ficha);

// A path as UTF-8 text, for messages and Qt.
std::string TextoRuta(const std::filesystem::path& ruta);
