// Media files named by item documents. Packages are written on Windows, where
// "\" separates folders and LOGO.PNG and logo.png are one file; here the
// names are looked up the same way, and never outside the item media folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace reactivos {

// The file that `nombre` (Windows-1252, "\" or "/" between folders) means in
// `carpeta`. Each part of the name is matched exactly first, then without
// regard to case among the entries of its folder; when nothing on disk
// matches, the name is joined as written (a resource fetcher may still know
// it). None for an empty name and for a name that would reach outside the
// folder ("..", an absolute path, a drive letter).
std::optional<std::filesystem::path> RutaMedio(const std::filesystem::path& carpeta, std::string_view nombre);

}  // namespace reactivos
