// Where an entry of a container image keeps its content, for tests that
// damage one page of it on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"

namespace testsupport {

struct PaginasEntrada {
    std::vector<uint64_t> datos;  // file offsets of the data pages, in content order
    int64_t tamanoDatos = 0;      // data bytes per page
};

// Offsets in the image's bytes; the page's data start 32 bytes after its offset.
inline PaginasEntrada PaginasDeEntrada(const std::string& imagen, const std::string& password,
                                       const std::string& nombre) {
    TSingleFileSystem contenedor(password);
    contenedor.LoadFromBytes(std::vector<uint8_t>(imagen.begin(), imagen.end()));
    TSFSFileStream e(contenedor, nombre, fmSFSOpenRead);
    const auto& entrada = contenedor.Entry(e.Advanced().Raw().Slot());
    const auto mapa =
        contenedor.PageMaps().GetMaps(entrada, contenedor.PageMaps().DataPagesFor(entrada.size));
    PaginasEntrada p;
    p.tamanoDatos = contenedor.Pages().DataSize();
    for (int32_t n : mapa.dataPages) p.datos.push_back(contenedor.Pages().PageOffset(n));
    return p;
}

}  // namespace testsupport
