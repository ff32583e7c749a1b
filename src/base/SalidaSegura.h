// Output files of the tools. A file a command writes must never be one of
// the files it reads (the user mistyped, or two names lead to one file), and
// must be a regular file: writing "over" a folder, a device, a pipe or a
// socket either does nothing or destroys something that is not ours. An
// output that is a symbolic link is refused rather than followed or replaced,
// so a link planted where the output goes cannot steer the write elsewhere.
// The write itself is the durable replace of DurableFile.h.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "DurableFile.h"

namespace salida {

// An output that may not be written, or a write that failed. The text names
// the output and the reason.
class ErrorSalida : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The files a run reads, by identity (device and inode), so that an output
// reached under another name (another path, a hard link, a symbolic link or
// a linked folder on the way) is still recognised as one of them.
class TEntradas {
public:
    // An input by path; links are followed. A path that does not exist (or
    // cannot be looked at) is not recorded: nothing can be written over it.
    void Agrega(const std::filesystem::path& entrada);
    // Every file below a folder, in all its subfolders.
    void AgregaCarpeta(const std::filesystem::path& carpeta);
    // The input that `archivo` is, by identity; empty when it is none.
    std::filesystem::path Coincide(const std::filesystem::path& archivo) const;
    bool Vacio() const { return ids_.empty(); }

private:
    std::map<std::pair<dev_t, ino_t>, std::filesystem::path> ids_;
};

// Throws ErrorSalida when `archivo` may not be replaced by a regular file:
// it is one of `entradas`, it is a symbolic link, or it exists and is not a
// regular file. An output that does not exist yet passes.
void CompruebaSalida(const std::filesystem::path& archivo, const TEntradas& entradas);

// Checks the output, then replaces it durably with what `produce` writes. The
// check is made again once the content is ready, just before the rename, so
// that a long production leaves no room for a swap. Any failure throws
// ErrorSalida naming the output; the old file is then untouched.
void EscribeSalida(const std::filesystem::path& archivo, const std::function<void(durable::Sink&)>& produce,
                   const TEntradas& entradas, const durable::WriteCall& writeCall = {});
void EscribeSalida(const std::filesystem::path& archivo, std::string_view bytes, const TEntradas& entradas,
                   const durable::WriteCall& writeCall = {});

}  // namespace salida
