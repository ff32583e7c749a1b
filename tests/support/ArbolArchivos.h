// What a folder holds, read without following links, for tests that check a
// folder was left untouched: every path below it with its content, or with
// "-> target" for a link and "/" for a folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "TestPaths.h"

namespace testsupport {

inline std::map<std::string, std::string> ListaArbol(const std::filesystem::path& carpeta) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> arbol;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(carpeta, ec))) return arbol;
    for (fs::recursive_directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = fs::relative(it->path(), carpeta).string();
        if (it->is_symlink()) {
            arbol[nombre] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            arbol[nombre] = "/";
        } else {
            arbol[nombre] = ReadFileBytes(it->path());
        }
    }
    return arbol;
}

}  // namespace testsupport
