/*
 * Implements the shared form test helpers. CarpetaMedios copies each entry of tests/data/items,
 * enciphered with the plain media key, into its own temporary folder, and Contexto points an item
 * context at that folder with the same key. SalidaPrueba drains its whole source when it starts,
 * derives a play length from the byte count, and then reports elapsed wall time capped at that
 * length.
 */
#include "forms_helpers.h"

#include <gtest/gtest.h>

#include <QIODevice>
#include <algorithm>

#include "Claves.h"
#include "UCargaCrypt.h"

namespace formtest {

std::string Fixture(const std::string& nombre) {
    return testsupport::ReadFixture(testsupport::RepoTestData() / "items" / nombre);
}

CarpetaMedios::CarpetaMedios() {
    for (const auto& e : std::filesystem::directory_iterator(testsupport::RepoTestData() / "items")) {
        std::string bytes = testsupport::ReadFileBytes(e.path());
        // Enciphered in place before writing, so the copy keeps the fixture's file name.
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

// Lets a test take one media file away; a name that is not there only makes remove return false.
void CarpetaMedios::Quita(const std::string& nombre) const { std::filesystem::remove(dir_.path() / nombre); }

std::string Cambia(std::string doc, const std::string& buscar, const std::string& poner) {
    const size_t pos = doc.find(buscar);
    // A missing `buscar` fails the test without stopping it, and the document comes back
    // unchanged.
    EXPECT_NE(pos, std::string::npos) << buscar;
    if (pos != std::string::npos) doc.replace(pos, buscar.size(), poner);
    return doc;
}

bool SalidaPrueba::Iniciar(QIODevice* fuente, const TFormatoPcm& formato) {
    // A refused start records nothing and leaves the previous bytes in place.
    if (!e_->existe || !e_->arranca || !Acepta(formato)) return false;
    e_->iniciados.push_back(formato);
    e_->recibido.clear();
    char buf[4096];
    for (qint64 n; (n = fuente->read(buf, sizeof buf)) > 0;) e_->recibido.append(buf, static_cast<size_t>(n));
    // Whole frames times a million over the rate: for example, 88200 bytes at 2 bytes per frame
    // and 44100 Hz give 1000000 microseconds.
    duracion_ = static_cast<int64_t>(e_->recibido.size() / static_cast<size_t>(formato.BytesPorFrame())) *
                1000000 / formato.frecuencia;
    activa_ = true;
    reloj_.start();
    return true;
}

int64_t SalidaPrueba::Microsegundos() const {
    // The cap is what makes Inactiva turn true once the full length has elapsed.
    return activa_ ? std::min<int64_t>(reloj_.nsecsElapsed() / 1000, duracion_) : 0;
}

}  // namespace formtest
