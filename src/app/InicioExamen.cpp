/*
 * Reads the settings file, works out where each user's working files live, and names the
 * per-examinee files the exam window uses. LeeConfiguracion opens Tesvar0.dat under the start key
 * and rejects it by its text (ConfiguracionBienFormada) and its stamp before taking any value;
 * yes/no keys go through LeeSiNo, and values it cannot read become warnings. CarpetaDatosUsuario
 * gives the base under which PreparaCarpetaTrabajo builds TESVAR and the institution folder and
 * copies the roster in. The state, lock and finished-mark names are then built inside that folder
 * from the student number, which FichaSegura tests as a plain word.
 */
#include "InicioExamen.h"

#include <QStandardPaths>
#include <cctype>
#include <exception>
#include <map>
#include <set>

#include "Claves.h"
#include "MyIniFile.h"
#include "SinEnlaces.h"
#include "Win1252.h"

namespace {

// Byte by byte, through unsigned char, because passing a negative char to std::toupper is
// undefined; under the default C locale only ASCII letters change.
std::string Mayusculas(std::string texto) {
    for (auto& c : texto) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return texto;
}

// A vowel of the code page without its accent; other bytes as they are.
char SinAcento(unsigned char c) {
    // The byte is upper-cased first, so each range below covers the small and capital forms at
    // once; any byte outside the ranges comes back upper-cased but otherwise as it is.
    const unsigned char m = win1252::ToUpper(c);
    if (m >= 0xC0 && m <= 0xC5) return 'A';
    if (m >= 0xC8 && m <= 0xCB) return 'E';
    if (m >= 0xCC && m <= 0xCF) return 'I';
    if ((m >= 0xD2 && m <= 0xD6) || m == 0xD8) return 'O';
    if (m >= 0xD9 && m <= 0xDC) return 'U';
    return static_cast<char>(m);
}

}  // namespace

std::optional<bool> LeeSiNo(std::string valor) {
    // Written with a UTF-8 editor and encoded raw, "Sí" arrives as two bytes.
    const std::string desdeUtf8 = win1252::FromUtf8(valor, '\x01');
    // FromUtf8 gets '\x01' as its second argument, and the converted text replaces the raw value
    // only when that byte does not appear in it; otherwise the bytes are kept as read.
    if (desdeUtf8.find('\x01') == std::string::npos) valor = desdeUtf8;
    // Blanks are trimmed from both ends before and again inside the quotes, so `  " no " ` reduces
    // to NO and reads as false.
    const auto blanco = [](unsigned char c) { return c == ' ' || c == '\t' || c == 0xA0; };
    std::size_t inicio = 0, fin = valor.size();
    while (inicio < fin && blanco(valor[inicio])) ++inicio;
    while (fin > inicio && blanco(valor[fin - 1])) --fin;
    // Only one pair of quotes is dropped, and only when both ends have one: `""` becomes the empty
    // word (false), while `"S` keeps its quote and reads as none.
    if (fin - inicio >= 2 && valor[inicio] == '"' && valor[fin - 1] == '"') {
        ++inicio, --fin;
        while (inicio < fin && blanco(valor[inicio])) ++inicio;
        while (fin > inicio && blanco(valor[fin - 1])) --fin;
    }
    std::string palabra;
    // Every byte goes through SinAcento, so case and accents stop mattering and the comparison
    // below is against upper-case plain words.
    for (std::size_t i = inicio; i < fin; ++i) palabra += SinAcento(static_cast<unsigned char>(valor[i]));
    static const std::set<std::string> si = {"S", "SI", "1", "YES", "Y", "TRUE"};
    static const std::set<std::string> no = {"", "N", "NO", "0", "FALSE"};
    if (si.count(palabra)) return true;
    // The empty word is in the no set, so a blank or missing value reads as false; a word such as
    // "QUIZA" is in neither set and returns nullopt.
    if (no.count(palabra)) return false;
    return std::nullopt;
}

bool ConfiguracionBienFormada(const std::vector<std::string>& lineas, const std::string& seccionSello) {
    // Section names are matched after upper-casing, but key names are compared exactly as written:
    // "titulo=x" or "TITULO =x" in [INTERFACE] makes the whole file fail.
    const std::map<std::string, std::set<std::string>> conocidas = {
        {Mayusculas(seccionSello), {"SELLO"}},
        {"CONFIGURACION", {"INSTITUCION", "BLOQUEAR_AL_TERMINAR"}},
        {"INTERFACE", {"TITULO", "FICHA", "NOMBRE", "CARRERA", "INSTRUCCIONES", "PANTALLA_COMPLETA"}},
    };
    const std::set<std::string>* claves = nullptr;  // keys of the section being read, if the program reads it
    for (const auto& linea : lineas) {
        // The control-character test runs before any other check, so it applies to every line,
        // including blank-free lines of sections the program ignores.
        for (unsigned char c : linea)
            if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
        if (linea.empty()) continue;
        // A line counts as a header only when it both starts with '[' and ends with ']'; a broken
        // header inside a known section has no '=' and fails below.
        if (linea.front() == '[' && linea.back() == ']') {
            const auto s = conocidas.find(Mayusculas(linea.substr(1, linea.size() - 2)));
            claves = s == conocidas.end() ? nullptr : &s->second;
            continue;
        }
        // Lines before the first header and lines of unknown sections are not checked for keys.
        if (!claves) continue;
        const auto igual = linea.find('=');
        if (igual == std::string::npos || !claves->count(linea.substr(0, igual))) return false;
    }
    return true;
}

std::optional<Configuracion> LeeConfiguracion(const std::filesystem::path& carpetaPrograma) {
    const auto archivo = carpetaPrograma / "Tesvar0.dat";
    // A missing file, or a folder under that name, gives no settings without opening anything.
    if (!std::filesystem::is_regular_file(archivo)) return std::nullopt;
    try {
        const TMyIniFile ini(archivo, claves::Claves().ClaveInicio);
        // A damaged byte can leave the stamp whole and garble another line
        // (the institution read as empty moves every examinee's files): the
        // file is judged as text, not by its values, which may be empty.
        if (!ConfiguracionBienFormada(ini.Lines(), claves::SeccionSello())) return std::nullopt;
        // The stamp is compared only after the text check, so a well-formed file with a foreign
        // stamp still gives nothing.
        if (ini.ReadString(claves::SeccionSello(), "SELLO", "A") != claves::ValorSello()) return std::nullopt;
        Configuracion c;
        c.institucion = ini.ReadString("CONFIGURACION", "INSTITUCION", "");
        const std::string bloqueo = ini.ReadString("CONFIGURACION", "BLOQUEAR_AL_TERMINAR", "N");
        if (const auto si = LeeSiNo(bloqueo)) {
            c.bloquearAlTerminar = *si;
        } else {
            // Someone meant to set the lock: a word not understood keeps it on.
            c.bloquearAlTerminar = true;
            c.avisos.push_back(
                "El valor «" + win1252::ToUtf8(bloqueo) +
                "» de BLOQUEAR_AL_TERMINAR en [CONFIGURACION] no se reconoce (se espera S o N). "
                "El examen terminado queda bloqueado; corrija el archivo de configuración.");
        }
        c.titulo = ini.ReadString("INTERFACE", "TITULO", "");
        c.ficha = ini.ReadString("INTERFACE", "FICHA", "");
        c.nombre = ini.ReadString("INTERFACE", "NOMBRE", "");
        c.carrera = ini.ReadString("INTERFACE", "CARRERA", "");
        c.instrucciones = ini.ReadString("INTERFACE", "INSTRUCCIONES", "");
        // '#' stands for a line break inside the one-line value; each is replaced in place, so the
        // text keeps its length.
        for (auto& ch : c.instrucciones)
            if (ch == '#') ch = '\r';
        // A value nobody would write tells a missing key from an empty one.
        const std::string completa = ini.ReadString("INTERFACE", "PANTALLA_COMPLETA", "\x01");
        // Blanks only read as no value, as an empty one does.
        if (completa != "\x01" && completa.find_first_not_of(" \t") != std::string::npos) {
            // A value that is neither yes nor no leaves pantallaCompleta empty, the same as a
            // missing key, and adds the warning below.
            c.pantallaCompleta = LeeSiNo(completa);
            if (!c.pantallaCompleta)
                c.avisos.push_back(
                    "El valor «" + win1252::ToUtf8(completa) +
                    "» de PANTALLA_COMPLETA en [INTERFACE] no se reconoce (se espera 1 o 0). "
                    "La pantalla se elige según su tamaño; corrija el archivo de configuración.");
        }
        // The lines above, reading of the file included, run inside the try, so any std::exception
        // they throw makes the settings missing rather than ending the start-up.
        return c;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Creation errors are ignored; what decides the result is whether the folder is there afterwards.
std::filesystem::path CarpetaDatosUsuario() {
#ifdef _WIN32
    const QString base = qEnvironmentVariable("APPDATA");
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    // No environment value or data location gives an empty path, which PreparaCarpetaTrabajo
    // refuses as a folder it cannot make.
    if (base.isEmpty()) return {};
    std::filesystem::path ruta = base.toStdString();
    std::error_code ec;
    std::filesystem::create_directories(ruta, ec);
    return std::filesystem::is_directory(ruta, ec) ? ruta : std::filesystem::path();
}

namespace {
// An empty name passes, and the institution then adds no level under TESVAR.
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
    // Folders are made only when the working folder is missing; when it already exists nothing
    // under it is created or checked.
    if (!std::filesystem::exists(r.ruta, ec)) {
        std::filesystem::create_directories(base, ec);  // the application-data folder itself, when missing
        std::filesystem::create_directory(padre, ec);
        std::filesystem::create_directory(r.ruta, ec);
        std::filesystem::create_directory(r.ruta / "DATOS_TEMP", ec);
        // Each create call's error is ignored; only this final test decides, since DATOS_TEMP
        // exists only if every level above it does.
        if (!std::filesystem::is_directory(r.ruta / "DATOS_TEMP")) {
            r.fallo = FalloCarpeta::Directorio;
            return r;
        }
    }
    const auto roster = r.ruta / "Tesvar1.dat";
    // The roster is copied only once: a working copy already there, even an older one, is kept.
    if (!std::filesystem::exists(roster, ec)) {
        // A failed copy still returns the folder's path with ArchivoTrabajo set, so callers must
        // look at fallo before using it.
        if (!std::filesystem::copy_file(carpetaPrograma / "Tesvar1.dat", roster, ec) || ec)
            r.fallo = FalloCarpeta::ArchivoTrabajo;
    }
    return r;
}

const char* MensajeFallo(FalloCarpeta fallo) {
    switch (fallo) {
        case FalloCarpeta::Directorio: return "Error: No se puede crear el directorio de trabajo temporal";
        case FalloCarpeta::ArchivoTrabajo: return "Error: No se puede crear archivo de trabajo";
        // Ninguno has no message and falls through to the empty string.
        case FalloCarpeta::Ninguno: break;
    }
    return "";
}

std::filesystem::path ArchivoEstado(const std::filesystem::path& carpetaTrabajo, const std::string& ficha) {
    // The ficha goes into the name as given: ficha "123" gives F123.dat; FichaSegura tells whether
    // a ficha is fit for this.
    return carpetaTrabajo / win1252::ToPath("F" + ficha + ".dat");
}

std::filesystem::path CarpetaMedios(const std::filesystem::path& carpetaTrabajo) {
    return carpetaTrabajo / "DATOS_TEMP";
}

std::optional<std::filesystem::path> PaqueteExamen(const std::filesystem::path& carpetaPrograma,
                                                   const std::string& numero) {
    // At most six digits keep std::stoi inside int; signs and blanks fail the digit test, so stoi
    // never throws here.
    if (numero.empty() || numero.size() > 6) return std::nullopt;
    for (unsigned char c : numero)
        if (!std::isdigit(c)) return std::nullopt;
    const int n = std::stoi(numero);
    // "000" and "0" give 0 and are refused; "7" gives Tesvar10.dat, and "1" gives Tesvar4.dat.
    if (n < 1) return std::nullopt;
    return carpetaPrograma / ("Tesvar" + std::to_string(n + 3) + ".dat");
}

std::filesystem::path ArchivoBloqueo(const std::filesystem::path& carpetaTrabajo, const std::string& ficha) {
    return carpetaTrabajo / win1252::ToPath("F" + ficha + ".lck");
}

std::vector<std::filesystem::path> MarcasTerminado(const std::filesystem::path& carpetaTrabajo,
                                                   const std::filesystem::path& carpetaPrograma,
                                                   const std::string& ficha) {
    const auto nombre = win1252::ToPath("F" + ficha + ".fin");
    // The working-folder mark comes first and the program-folder mark second; both share one file
    // name.
    return {carpetaTrabajo / nombre, carpetaPrograma / "TERMINADOS" / nombre};
}

bool HayMarcaTerminado(const std::vector<std::filesystem::path>& marcas) {
    // Either mark is enough: an empty list gives false.
    for (const auto& m : marcas)
        if (sinenlaces::Existe(m)) return true;
    return false;
}

int EscribeMarcasTerminado(const std::vector<std::filesystem::path>& marcas, const std::string& texto) {
    int escritas = 0;
    for (const auto& m : marcas) {
        std::error_code ec;
        // The program folder's may not be writable: then that mark is not kept.
        std::filesystem::create_directory(m.parent_path(), ec);
        // The count adds one for each mark CreaSiFalta reports, so a caller can tell how many of
        // the two places hold a mark.
        escritas += sinenlaces::CreaSiFalta(m, texto);
    }
    return escritas;
}

bool SePuedeGuardar(const std::filesystem::path& estado) {
    // The state file itself, as every save writes it: a link in its place
    // would carry the saves to its target, so it counts as not writable.
    if (!sinenlaces::AbreParaEscribir(estado)) return false;
    // The probe is created exclusively under a name nothing has: whatever
    // was planted under the usual name, link or file, is neither opened nor
    // removed.
    return sinenlaces::AdmiteArchivoNuevo(estado.parent_path(), estado.filename().string() + ".prueba");
}

bool FichaSegura(const std::string& ficha) {
    if (ficha.empty()) return false;
    for (unsigned char c : ficha) {
        // Bytes from 0xC0 up count as letters except the two named exclusions; below that, only
        // std::isalnum (ASCII under the C locale) and the listed bytes pass, so any space, dot or
        // separator rejects the whole ficha.
        const bool letraAlta = c >= 0xC0 && c != 0xD7 && c != 0xF7;
        if (!std::isalnum(c) && !letraAlta && c != 0x8A && c != 0x8C && c != 0x8E && c != 0x9A && c != 0x9C &&
            c != 0x9E && c != 0x9F)
            return false;
    }
    return true;
}

std::string TextoRuta(const std::filesystem::path& ruta) {
    // The UTF-8 bytes of the path are copied unchanged into a std::string.
    const std::u8string u = ruta.u8string();
    return std::string(u.begin(), u.end());
}
