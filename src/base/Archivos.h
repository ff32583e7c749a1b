// Whole-file reads. Whole-file writes go through durable::ReplaceFile.
#pragma once

#include <filesystem>
#include <string>

namespace archivos {

// The whole file as bytes. Throws std::runtime_error naming the path when the
// file cannot be opened or read.
std::string LeeArchivo(const std::filesystem::path& path);

}  // namespace archivos
