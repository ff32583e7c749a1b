/*
 * Wraps the salida checks for the tool. One process-wide set collects every file the command
 * reads, and each write is checked against that set. Inputs must therefore be registered before
 * the first write. salida's errors are rethrown as ToolError, so main reports them with exit 1.
 */
#include "Salidas.h"

#include "ToolCommand.h"

namespace tool {

salida::TEntradas& Entradas() {
    // A function-local static is built on first call, so no registration depends on the order of
    // static initialisation.
    static salida::TEntradas entradas;
    return entradas;
}

void RegistraEntrada(const std::filesystem::path& archivo) { Entradas().Agrega(archivo); }

void RegistraCarpeta(const std::filesystem::path& carpeta) { Entradas().AgregaCarpeta(carpeta); }

void CompruebaSalida(const std::filesystem::path& archivo) {
    try {
        salida::CompruebaSalida(archivo, Entradas());
    } catch (const salida::ErrorSalida& e) {
        throw ToolError(e.what());
    }
}

void EscribeArchivo(const std::filesystem::path& archivo, const std::function<void(durable::Sink&)>& produce) {
    try {
        salida::EscribeSalida(archivo, produce, Entradas());
    } catch (const salida::ErrorSalida& e) {
        throw ToolError(e.what());
    }
}

void EscribeArchivo(const std::filesystem::path& archivo, std::string_view bytes) {
    EscribeArchivo(archivo, [&](durable::Sink& sink) { sink.Write(bytes.data(), bytes.size()); });
}

void EscribeArchivo(const std::filesystem::path& archivo, std::span<const uint8_t> bytes) {
    EscribeArchivo(archivo, [&](durable::Sink& sink) { sink.Write(bytes.data(), bytes.size()); });
}

}  // namespace tool
