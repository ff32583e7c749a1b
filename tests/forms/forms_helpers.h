// Shared by the item form tests: the fixture media enciphered with the media
// key into a scratch folder, as the exam window leaves them, and small waits.
#pragma once

#include <QString>
#include <string>

#include "TestPaths.h"
#include "UContextoReactivo.h"

namespace formtest {

// tests/data/items as a media folder: every file enciphered with the media key.
class CarpetaMedios {
public:
    CarpetaMedios();
    const std::filesystem::path& path() const { return dir_.path(); }
    void Quita(const std::string& nombre) const;

private:
    testsupport::TempDir dir_;
};

// The item context of a form reading `medios` with the installation's media key.
TContextoReactivo Contexto(const CarpetaMedios& medios);

std::string Fixture(const std::string& nombre);

// The fixture item with `buscar` replaced by `poner` (once, which must exist).
std::string Cambia(std::string doc, const std::string& buscar, const std::string& poner);

}  // namespace formtest
