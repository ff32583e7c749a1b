// Taking up earlier sittings: the event log that the state file keeps, the
// items still pending at finishing, and the read-only exam that a finished
// exam becomes when the settings lock it.
#include <algorithm>
#include <exception>

#include "DespachadorComandos.h"
#include "RegistrosExamen.h"
#include "SesionExamen.h"
#include "UPaquetes.h"

void TSesionExamen::Retoma() {
    const ResumenSesiones r = ResumeSesiones(paquetes_.Registros().Eventos());
    // Far beyond any exam, and within the 32-bit tick difference.
    const std::int64_t segundos = std::min<std::int64_t>(r.segundos, 4000000);
    previo_ = static_cast<uint32_t>(segundos) * tiempo::kSegundo;
    retomar_ = r.ultimoReactivo >= 1 && r.ultimoReactivo <= paquetes_.ItemCount() ? r.ultimoReactivo : 0;
    // One flipped byte can take the finish event out of the log, so the
    // state file keeps a mark of its own, and marks outside it outlive the
    // file itself: any one of them is enough.
    soloLectura_ =
        servicios_.bloqueaAlTerminar && (r.terminado || paquetes_.MarcaTerminado() ||
                                         (servicios_.terminadoFuera && servicios_.terminadoFuera()));
    if (previo_ != 0 || soloLectura_) {
        textoReloj_ = tiempo::TextoReloj(previo_);
        pantalla_.MuestraReloj(textoReloj_);
    }
}

void TSesionExamen::EscribeRegistros() {
    // An exam in which nothing was opened leaves the state file as it was,
    // unless its end must be kept for the lock.
    if (soloLectura_ || (actual_ == 0 && !servicios_.bloqueaAlTerminar)) return;
    try {
        const RegistrosExamen& registros = paquetes_.Registros();
        std::string texto;
        if (actual_ != 0 && !terminado_) {
            // The item on screen counts as left now: after a crash the next
            // sitting still knows where the examinee was and for how long.
            texto = registros.EventosConVisita(
                actual_, paquetes_.ItemName(actual_), despachador_.TrazaGuia().Texto(),
                despachador_.TrazaFormulario().Texto(), pantalla_.TrazaCalculadora(),
                paquetes_.ItemField(actual_, 4) == "S" ? "SI" : "NO", despachador_.TrazaAyuda().Texto(),
                tiempo::Segundos(servicios_.reloj(), inicioReactivo_));
        } else {
            texto = registros.Eventos().Text();
        }
        paquetes_.StoreRegistros(texto);
    } catch (const std::exception&) {
        // The answers are saved all the same; only the record of the sittings is older.
    }
}

void TSesionExamen::CambiaSoloLectura(int numero) {
    // The item is shown as it was stored: no status, no score, no save.
    actual_ = numero;
    pantalla_.MuestraNumeroReactivo(numero);
    const int tipo = paquetes_.ItemType(numero);
    if (tipo == 0) return;
    pantalla_.PreparaMenu(numero, paquetes_.ItemField(numero, 4) == "S");
    pantalla_.OcultaAreaReactivo();
    pantalla_.DestruyeForma();
    pantalla_.ProcesaEventos();
    mostrado_ = numero;
    cargado_ = false;
    std::string documento;
    if (!paquetes_.FetchItem(numero, documento)) {
        avisos_.Muestra(TipoAviso::Advertencia, "No se encuentra este reactivo.");
        return;
    }
    try {
        pantalla_.MuestraForma(tipo, documento);
        pantalla_.BloqueaForma();
        cargado_ = true;
    } catch (...) {
    }
}

ReactivosPendientes TSesionExamen::Pendientes() const {
    ReactivosPendientes p;
    for (int n = 1; n <= paquetes_.ItemCount(); ++n) {
        const std::string estado = paquetes_.ItemStatus(n);
        const bool sinContestar = estado == "0" || estado.empty();
        const bool marcado = estado == "2";
        p.sinContestar += sinContestar;
        p.marcados += marcado;
        if ((sinContestar || marcado) && p.primero == 0) p.primero = n;
    }
    return p;
}
