/*
 * Checks an output path against the run's inputs and its file type, then writes it through the
 * durable replace. TEntradas records inputs by device and inode after following links, so
 * CompruebaSalida can spot an output reached under any other name. It then examines the path
 * itself with lstat. EscribeSalida runs the check before producing and again after, and turns
 * file-system failures into ErrorSalida.
 */
#include "SalidaSegura.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace salida {

namespace {

// Names the kind of a non-regular file for the refusal message; symbolic links never get here,
// because CompruebaSalida refuses them first.
const char* Clase(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

void TEntradas::Agrega(const std::filesystem::path& entrada) {
    struct stat st {};
    // stat follows links, so a link given as an input records the file it leads to. emplace keeps
    // the first path recorded for an identity, so a second name for the same file changes nothing.
    if (entrada.empty() || ::stat(entrada.c_str(), &st) != 0) return;
    ids_.emplace(std::make_pair(st.st_dev, st.st_ino), entrada);
}

void TEntradas::AgregaCarpeta(const std::filesystem::path& carpeta) {
    std::error_code ec;
    Agrega(carpeta);
    // Any error in the walk sets ec and ends it, keeping what was recorded so far; folders refused
    // for permission are skipped instead.
    for (auto it = std::filesystem::recursive_directory_iterator(
             carpeta, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        Agrega(it->path());
}

std::filesystem::path TEntradas::Coincide(const std::filesystem::path& archivo) const {
    struct stat st {};
    if (::stat(archivo.c_str(), &st) != 0) return {};
    const auto it = ids_.find({st.st_dev, st.st_ino});
    return it == ids_.end() ? std::filesystem::path() : it->second;
}

void CompruebaSalida(const std::filesystem::path& archivo, const TEntradas& entradas) {
    const std::string nombre = archivo.string();
    if (archivo.empty()) throw ErrorSalida("no output file named");
    // The identity first: an output that is an input through a link is
    // reported as the input it is, which says more than "a link".
    const std::filesystem::path entrada = entradas.Coincide(archivo);
    if (!entrada.empty())
        throw ErrorSalida(nombre + ": is " +
                          (entrada == archivo ? std::string("one of the files this command reads")
                                              : "the same file as " + entrada.string() + ", which this command reads") +
                          "; write the output to another file");
    struct stat st {};
    // lstat, not stat, so a link is seen as a link. An output that does not exist yet passes; any
    // other failure to look refuses it.
    if (::lstat(archivo.c_str(), &st) != 0) {
        if (errno == ENOENT) return;
        throw ErrorSalida(nombre + ": cannot be looked at: " + std::strerror(errno));
    }
    if (S_ISLNK(st.st_mode))
        throw ErrorSalida(nombre + ": is a symbolic link; give the file itself, not a link to it");
    if (!S_ISREG(st.st_mode))
        throw ErrorSalida(nombre + ": is " + Clase(st.st_mode) + ", not a regular file; nothing was written");
}

void EscribeSalida(const std::filesystem::path& archivo, const std::function<void(durable::Sink&)>& produce,
                   const TEntradas& entradas, const durable::WriteCall& writeCall) {
    CompruebaSalida(archivo, entradas);
    try {
        durable::ReplaceFile(
            archivo,
            [&](durable::Sink& sink) {
                produce(sink);
                // An ErrorSalida thrown here passes out of ReplaceFile unchanged, so the temporary
                // file is removed and the target keeps its old content.
                CompruebaSalida(archivo, entradas);
            },
            writeCall);
    } catch (const ErrorSalida&) {
        throw;
    } catch (const durable::FileError& e) {
        // Keeps the file-system message. Other exceptions from produce pass through unchanged.
        throw ErrorSalida(e.what());
    }
}

void EscribeSalida(const std::filesystem::path& archivo, std::string_view bytes, const TEntradas& entradas,
                   const durable::WriteCall& writeCall) {
    EscribeSalida(
        archivo, [&](durable::Sink& sink) { sink.Write(bytes.data(), bytes.size()); }, entradas, writeCall);
}

}  // namespace salida
