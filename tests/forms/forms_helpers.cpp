#include "forms_helpers.h"

#include <gtest/gtest.h>

#include "Claves.h"
#include "UCargaCrypt.h"

namespace formtest {

std::string Fixture(const std::string& nombre) {
    return testsupport::ReadFileBytes(testsupport::RepoTestData() / "items" / nombre);
}

CarpetaMedios::CarpetaMedios() {
    for (const auto& e : std::filesystem::directory_iterator(testsupport::RepoTestData() / "items")) {
        std::string bytes = testsupport::ReadFileBytes(e.path());
        CifraMedia(bytes, claves::ClaveMediaPlana());
        testsupport::WriteFileBytes(dir_.path() / e.path().filename(), bytes);
    }
}

TContextoReactivo Contexto(const CarpetaMedios& medios) {
    TContextoReactivo c;
    c.carpetaMedios = medios.path();
    c.claveMedia = claves::ClaveMediaPlana();
    return c;
}

void CarpetaMedios::Quita(const std::string& nombre) const { std::filesystem::remove(dir_.path() / nombre); }

std::string Cambia(std::string doc, const std::string& buscar, const std::string& poner) {
    const size_t pos = doc.find(buscar);
    EXPECT_NE(pos, std::string::npos) << buscar;
    if (pos != std::string::npos) doc.replace(pos, buscar.size(), poner);
    return doc;
}

}  // namespace formtest
