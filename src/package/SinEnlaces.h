// Files of the working folder and of the item media folder, opened without
// ever following a symbolic link. The examinee owns those folders: a link
// planted under a name the program reads or writes must not carry a read or
// a write to a file elsewhere (his own state file, a file outside the
// folder). A link in the way is never followed; where the program writes, it
// is replaced (the link itself goes, its target is untouched).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sinenlaces {

// A failure of the file system, with the path and the reason.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole content of `ruta` when its last part names a regular file itself:
// none when it is missing or is a link, a folder, a pipe or a device. Throws
// Error when the file is there but cannot be read.
std::optional<std::string> Lee(const std::filesystem::path& ruta);

// As Lee, for a file below `carpeta`: neither the folder itself nor any part
// of the path below it may be a link. A `ruta` that does not lie below
// `carpeta` is read as Lee reads it.
std::optional<std::string> LeeDentro(const std::filesystem::path& carpeta, const std::filesystem::path& ruta);

// The size of the regular file `relativo` below `carpeta`, reached as
// LeeDentro reaches it; none when it is missing or not a regular file there.
std::optional<std::uint64_t> TamanoDentro(const std::filesystem::path& carpeta,
                                          const std::filesystem::path& relativo);

// Writes `bytes` as the file `relativo` below `carpeta`, whole or not at all:
// the folders on the way are made, the content goes to a new file created
// exclusively beside the name, is flushed, and is renamed over the name. A
// link found where a folder of the way or the file should be is removed and
// replaced; nothing is written through one. Throws Error naming the path.
void EscribeDentro(const std::filesystem::path& carpeta, const std::filesystem::path& relativo,
                   std::string_view bytes);

// Whether `carpeta` takes a new file: an empty file is created exclusively
// under `nombre` (or, when something already has that name, under
// `nombre` + "-" + a random number) and removed again. Nothing that was
// there before, link or file, is opened, changed or removed.
bool AdmiteArchivoNuevo(const std::filesystem::path& carpeta, const std::string& nombre);

// Creates the file `ruta` with `contenido`, exclusively: a name already
// taken (by a file, a folder or a link) is left as it is. True when
// something has the name afterwards (made now or before).
bool CreaSiFalta(const std::filesystem::path& ruta, std::string_view contenido);

// Whether something (a file, a folder, a link) has the name `ruta`, without
// following it.
bool Existe(const std::filesystem::path& ruta);

// Whether `ruta` can be opened for writing as a regular file itself (not
// through a link). Nothing is changed.
bool AbreParaEscribir(const std::filesystem::path& ruta);

}  // namespace sinenlaces
