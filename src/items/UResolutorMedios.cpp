/*
 * Resolves a media name one folder part at a time against the disk, falling back to a
 * case-insensitive search of each folder, and refuses names that climb out of the base folder.
 */
#include "UResolutorMedios.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "Win1252.h"

namespace reactivos {

namespace {

// The entry of `carpeta` whose name equals `parte` without regard to case;
// empty when there is none (or the folder cannot be read).
std::filesystem::path BuscaSinMayusculas(const std::filesystem::path& carpeta, const std::string& parte) {
    std::error_code ec;
    std::filesystem::directory_iterator it(carpeta, ec), fin;
    // Errors end the search instead of throwing; entry names are converted from UTF-8 to
    // Windows-1252 before comparing, and only the found entry's own name is returned.
    for (; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = win1252::FromUtf8(it->path().filename().string());
        if (win1252::EqualsNoCase(nombre, parte)) return it->path().filename();
    }
    return {};
}

}  // namespace

std::optional<std::filesystem::path> RutaMedio(const std::filesystem::path& carpeta,
                                               std::string_view nombre) {
    if (nombre.empty()) return std::nullopt;
    std::string relativo(nombre);
    std::replace(relativo.begin(), relativo.end(), '\\', '/');
    // Checked after the backslashes are turned, so "\a" and "C:\a" are both refused.
    if (relativo.front() == '/' || (relativo.size() > 1 && relativo[1] == ':')) return std::nullopt;

    std::filesystem::path ruta = carpeta;
    bool enDisco = true;  // every part so far exists on disk
    size_t i = 0;
    while (i <= relativo.size()) {
        size_t fin = relativo.find('/', i);
        if (fin == std::string::npos) fin = relativo.size();
        const std::string parte = relativo.substr(i, fin - i);
        i = fin + 1;
        // Empty and "." parts are skipped, so "img//a.png" resolves as "img/a.png" and "./a.png"
        // as "a.png".
        if (parte.empty() || parte == ".") continue;
        if (parte == "..") return std::nullopt;
        const std::filesystem::path escrito = win1252::ToPath(parte);
        std::error_code ec;
        if (enDisco && !std::filesystem::exists(ruta / escrito, ec)) {
            const std::filesystem::path hallado = BuscaSinMayusculas(ruta, parte);
            if (!hallado.empty()) {
                ruta /= hallado;
                continue;
            }
            // After the first part that nothing matches, later parts are joined as written without
            // lookup, since their folder is not on disk: "Img/LOGO.png" finds "img/logo.png" by
            // case, but a missing "Img" keeps "LOGO.png" as written.
            enDisco = false;
        }
        ruta /= escrito;
    }
    return ruta;
}

}  // namespace reactivos
