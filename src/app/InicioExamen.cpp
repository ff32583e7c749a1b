#include "InicioExamen.h"

#include <QStandardPaths>
#include <cctype>
#include <exception>
#include <map>
#include <set>
#include <fstream>

#include "Claves.h"
#include "MyIniFile.h"
#include "Win1252.h"

namespace {

std::string Mayusculas(std::string texto) {
    for (auto& c : texto) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return texto;
}

}  // namespace

bool ConfiguracionBienFormada(const std::vector<std::string>& lineas, const std::string& seccionSello) {
    const std::map<std::string, std::set<std::string>> conocidas = {
        {Mayusculas(seccionSello), {"SELLO"}},
        {"CONFIGURACION", {"INSTITUCION", "BLOQUEAR_AL_TERMINAR"}},
        {"INTERFACE", {"TITULO", "FICHA", "NOMBRE", "CARRERA", "INSTRUCCIONES", "PANTALLA_COMPLETA"}},
    };
    const std::set<std::string>* claves = nullptr;  // keys of the section being read, if the program reads it
    for (const auto& linea : lineas) {
        for (unsigned char c : linea)
            if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
        if (linea.empty()) continue;
        if (linea.front() == '[' && linea.back() == ']') {
            const auto s = conocidas.find(Mayusculas(linea.substr(1, linea.size() - 2)));
            claves = s == conocidas.end() ? nullptr : &s->second;
            continue;
        }
        if (!claves) continue;
        const auto igual = linea.find('=');
        if (igual == std::string::npos || !claves->count(linea.substr(0, igual))) return false;
    }
    return true;
}

std::optional<Configuracion> LeeConfiguracion(const std::filesystem::path& carpetaPrograma) {
    const auto archivo = carpetaPrograma / "Tesvar0.dat";
    if (!std::filesystem::is_regular_file(archivo)) return std::nullopt;
    try {
        const TMyIniFile ini(archivo, claves::Claves().ClaveInicio);
        // A damaged byte can leave the stamp whole and garble another line
        // (the institution read as empty moves every examinee's files): the
        // file is judged as text, not by its values, which may be empty.
        if (!ConfiguracionBienFormada(ini.Lines(), claves::SeccionSello())) return std::nullopt;
        if (ini.ReadString(claves::SeccionSello(), "SELLO", "A") != claves::ValorSello()) return std::nullopt;
        Configuracion c;
        c.institucion = ini.ReadString("CONFIGURACION", "INSTITUCION", "");
        const std::string bloqueo = Mayusculas(ini.ReadString("CONFIGURACION", "BLOQUEAR_AL_TERMINAR", "N"));
        c.bloquearAlTerminar = bloqueo == "S" || bloqueo == "SI" || bloqueo == "1";
        c.titulo = ini.ReadString("INTERFACE", "TITULO", "");
        c.ficha = ini.ReadString("INTERFACE", "FICHA", "");
        c.nombre = ini.ReadString("INTERFACE", "NOMBRE", "");
        c.carrera = ini.ReadString("INTERFACE", "CARRERA", "");
        c.instrucciones = ini.ReadString("INTERFACE", "INSTRUCCIONES", "");
        for (auto& ch : c.instrucciones)
            if (ch == '#') ch = '\r';
        // A value nobody would write tells a missing key from an empty one.
        const std::string completa = ini.ReadString("INTERFACE", "PANTALLA_COMPLETA", "\x01");
        if (completa != "\x01") c.pantallaCompleta = completa == "1";
        return c;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::filesystem::path CarpetaDatosUsuario() {
#ifdef _WIN32
    const QString base = qEnvironmentVariable("APPDATA");
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    if (base.isEmpty()) return {};
    std::filesystem::path ruta = base.toStdString();
    std::error_code ec;
    std::filesystem::create_directories(ruta, ec);
    return std::filesystem::is_directory(ruta, ec) ? ruta : std::filesystem::path();
}

namespace {
bool NombreDeCarpetaSeguro(const std::string& nombre) {
    if (nombre == "." || nombre == "..") return false;
    for (unsigned char c : nombre)
        if (c < 0x20 || c == '/' || c == '\\' || c == ':') return false;
    return true;
}
}  // namespace

CarpetaTrabajo PreparaCarpetaTrabajo(const std::filesystem::path& base, const std::string& institucion,
                                     const std::filesystem::path& carpetaPrograma) {
    CarpetaTrabajo r;
    if (base.empty() || !NombreDeCarpetaSeguro(institucion)) {
        r.fallo = FalloCarpeta::Directorio;
        return r;
    }
    const auto padre = base / "TESVAR";
    r.ruta = institucion.empty() ? padre : padre / win1252::ToPath(institucion);
    std::error_code ec;
    if (!std::filesystem::exists(r.ruta, ec)) {
        std::filesystem::create_directories(base, ec);  // the application-data folder itself, when missing
        std::filesystem::create_directory(padre, ec);
        std::filesystem::create_directory(r.ruta, ec);
        std::filesystem::create_directory(r.ruta / "DATOS_TEMP", ec);
        if (!std::filesystem::is_directory(r.ruta / "DATOS_TEMP")) {
            r.fallo = FalloCarpeta::Directorio;
            return r;
        }
    }
    const auto roster = r.ruta / "Tesvar1.dat";
    if (!std::filesystem::exists(roster, ec)) {
        if (!std::filesystem::copy_file(carpetaPrograma / "Tesvar1.dat", roster, ec) || ec)
            r.fallo = FalloCarpeta::ArchivoTrabajo;
    }
    return r;
}

const char* MensajeFallo(FalloCarpeta fallo) {
    switch (fallo) {
        case FalloCarpeta::Directorio: return "Error: No se puede crear el directorio de trabajo temporal";
        case FalloCarpeta::ArchivoTrabajo: return "Error: No se puede crear archivo de trabajo";
        case FalloCarpeta::Ninguno: break;
    }
    return "";
}

std::filesystem::path ArchivoEstado(const std::filesystem::path& carpetaTrabajo, const std::string& ficha) {
    return carpetaTrabajo / win1252::ToPath("F" + ficha + ".dat");
}

std::filesystem::path CarpetaMedios(const std::filesystem::path& carpetaTrabajo) {
    return carpetaTrabajo / "DATOS_TEMP";
}

std::optional<std::filesystem::path> PaqueteExamen(const std::filesystem::path& carpetaPrograma,
                                                   const std::string& numero) {
    if (numero.empty() || numero.size() > 6) return std::nullopt;
    for (unsigned char c : numero)
        if (!std::isdigit(c)) return std::nullopt;
    const int n = std::stoi(numero);
    if (n < 1) return std::nullopt;
    return carpetaPrograma / ("Tesvar" + std::to_string(n + 3) + ".dat");
}

std::filesystem::path ArchivoBloqueo(const std::filesystem::path& carpetaTrabajo, const std::string& ficha) {
    return carpetaTrabajo / win1252::ToPath("F" + ficha + ".lck");
}

bool SePuedeGuardar(const std::filesystem::path& estado) {
    {
        std::ofstream archivo(estado, std::ios::binary | std::ios::in | std::ios::out);
        if (!archivo) return false;
    }
    const auto prueba = estado.parent_path() / (estado.filename().string() + ".prueba");
    {
        std::ofstream nuevo(prueba, std::ios::binary | std::ios::trunc);
        if (!nuevo) return false;
    }
    std::error_code ec;
    return std::filesystem::remove(prueba, ec) && !ec;
}

bool FichaSegura(const std::string& ficha) {
    if (ficha.empty()) return false;
    for (unsigned char c : ficha) {
        const bool letraAlta = c >= 0xC0 && c != 0xD7 && c != 0xF7;
        if (!std::isalnum(c) && !letraAlta && c != 0x8A && c != 0x8C && c != 0x8E && c != 0x9A && c != 0x9C &&
            c != 0x9E && c != 0x9F)
            return false;
    }
    return true;
}

std::string TextoRuta(const std::filesystem::path& ruta) {
    const std::u8string u = ruta.u8string();
    return std::string(u.begin(), u.end());
}
