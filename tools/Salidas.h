// Every file tesvar-tool writes goes through here: the run's inputs are
// recorded as each command reads them, and an output that is one of them,
// a symbolic link, or anything but a regular file is refused before a byte
// is written (salida::CompruebaSalida). Writes are durable replaces.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

#include "SalidaSegura.h"

namespace tool {

// The files this run reads. One process runs one command, so one set serves.
salida::TEntradas& Entradas();
// Records an input file (links followed; a missing one is skipped).
void RegistraEntrada(const std::filesystem::path& archivo);
// Records every file below a folder.
void RegistraCarpeta(const std::filesystem::path& carpeta);

// Throws ToolError when `archivo` may not be written (see above).
void CompruebaSalida(const std::filesystem::path& archivo);
// Checks and durably replaces `archivo`; every failure is a ToolError.
void EscribeArchivo(const std::filesystem::path& archivo, std::string_view bytes);
void EscribeArchivo(const std::filesystem::path& archivo, std::span<const uint8_t> bytes);
void EscribeArchivo(const std::filesystem::path& archivo, const std::function<void(durable::Sink&)>& produce);

}  // namespace tool
