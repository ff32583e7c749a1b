/*
 * Reads a file whole into a string of raw bytes, throwing std::runtime_error with the path and the
 * system's error text when it can't.
 */
#include "Archivos.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace archivos {

std::string LeeArchivo(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string() + ": " + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading to the end sets eof, not bad, so only a real read error throws.
    if (in.bad()) throw std::runtime_error("cannot read " + path.string() + ": " + std::strerror(errno));
    return bytes;
}

}  // namespace archivos
