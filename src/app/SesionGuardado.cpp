// Saving the item on screen while the examinee stays on it, and the state
// the saved indicator shows.
#include <exception>

#include "NumeroTexto.h"
#include "SesionExamen.h"
#include "UPaquetes.h"

EstadoGuardado TSesionExamen::GuardaSinSalir() {
    // During a switch or finishing, those save the item themselves.
    if (soloLectura_ || enCambio_ || finalizando_ || terminado_ || mostrado_ == 0 || mostrado_ != actual_ || !pantalla_.HayForma())
        return guardado_;
    std::string documento;
    if (!SaveShownItem(documento) || documento.empty()) return guardado_;
    if (documento != ultimoDocumento_) {
        try {
            paquetes_.StoreItem(documento, mostrado_);
        } catch (const std::exception&) {
            MarcaGuardado(EstadoGuardado::Fallo);
            return guardado_;
        }
        ultimoDocumento_ = documento;
        paquetePendiente_ = true;
        // The score goes with the answers, so that the file never holds
        // answers graded by an older score; a grading error leaves the
        // score of the last visit, as leaving the item does.
        try {
            paquetes_.StoreItemScore(mostrado_, numtext::FloatToStr(pantalla_.CalificaForma()));
        } catch (const std::exception&) {
        }
    }
    if (!paquetePendiente_) {
        if (guardado_ == EstadoGuardado::Pendiente) MarcaGuardado(EstadoGuardado::Guardado);
        return guardado_;
    }
    bool ok = false;
    try {
        EscribeRegistros();
        ok = paquetes_.SavePackage(servicios_.archivoEstado());
    } catch (const std::exception&) {
        // Shown by the package manager; the answers stay in memory.
    }
    AnotaGuardado(ok);
    return guardado_;
}

void TSesionExamen::AnotaCambio() {
    if (mostrado_ != 0 && guardado_ != EstadoGuardado::Fallo) MarcaGuardado(EstadoGuardado::Pendiente);
}

void TSesionExamen::RecuerdaDocumento() {
    // What the form saves right after loading, so that only a real change
    // of the answers is stored and written again.
    ultimoDocumento_.clear();
    SaveShownItem(ultimoDocumento_);
}

void TSesionExamen::AnotaGuardado(bool ok) {
    paquetePendiente_ = !ok;
    MarcaGuardado(ok ? EstadoGuardado::Guardado : EstadoGuardado::Fallo);
}

void TSesionExamen::MarcaGuardado(EstadoGuardado estado) {
    guardado_ = estado;
    pantalla_.MuestraGuardado(estado);
}
