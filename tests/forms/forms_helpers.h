// Shared by the item form tests: the fixture media enciphered with the media
// key into a scratch folder, as the exam window leaves them, a sound output
// that needs no device, and small helpers.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "UContextoReactivo.h"
#include "UReproductorAudio.h"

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

// A sound output without a device. It takes the whole prompt at once and
// "plays" it in real time, so progress and the end of a play behave as on a
// machine with sound; it can also be missing, take only one format, refuse
// to start or fail while playing. The test keeps the shared state after the
// player has taken the output.
class SalidaPrueba : public TSalidaAudio {
public:
    struct Estado {
        bool existe = true;
        std::optional<TFormatoPcm> unico;  // the only format it takes (and prefers); none: every one
        bool nombraSuFormato = true;       // false: it cannot tell which format it prefers
        bool arranca = true;
        bool falla = false;                  // stops with an error while playing
        std::vector<TFormatoPcm> iniciados;  // formats of the plays started
        std::string recibido;                // bytes of the last play
    };
    explicit SalidaPrueba(std::shared_ptr<Estado> estado) : e_(std::move(estado)) {}
    static std::unique_ptr<SalidaPrueba> Nueva(std::shared_ptr<Estado> estado) {
        return std::make_unique<SalidaPrueba>(std::move(estado));
    }

    bool Existe() const override { return e_->existe; }
    bool Acepta(const TFormatoPcm& f) const override { return !e_->unico || f == *e_->unico; }
    std::optional<TFormatoPcm> Preferido() const override {
        return e_->nombraSuFormato ? e_->unico : std::nullopt;
    }
    bool Iniciar(QIODevice* fuente, const TFormatoPcm& formato) override;
    void Detener() override { activa_ = false; }
    int64_t Microsegundos() const override;
    bool Inactiva() const override { return activa_ && Microsegundos() >= duracion_; }
    bool Fallo() const override { return activa_ && e_->falla; }

private:
    std::shared_ptr<Estado> e_;
    bool activa_ = false;
    int64_t duracion_ = 0;  // microseconds of what it received
    QElapsedTimer reloj_;
};

}  // namespace formtest
