#include "SesionExamen.h"

#include <algorithm>
#include <exception>

#include "DespachadorComandos.h"
#include "NumeroTexto.h"
#include "ReporteExamen.h"
#include "UPaquetes.h"
#include "UUtils.h"
#include "Win1252.h"

namespace {

std::string Identificacion() {
    const auto& v = uutils::ValoresEjecucion();
    return ",GUID," + v.IdEjecucion + ",HARDWAREID," + v.IdHardware;
}

}  // namespace

TSesionExamen::TSesionExamen(TFPaquetes& paquetes, DespachadorComandos& despachador, PantallaSesion& pantalla,
                             Notificador& avisos, ServiciosSesion servicios)
    : paquetes_(paquetes),
      despachador_(despachador),
      pantalla_(pantalla),
      avisos_(avisos),
      servicios_(std::move(servicios)) {}

void TSesionExamen::SeleccionaReactivo(int numero) {
    if (numero < 1 || numero > paquetes_.ItemCount() || terminado_) return;
    if (enCambio_) {
        pendiente_ = numero;
        return;
    }
    enCambio_ = true;
    pantalla_.HabilitaNavegacion(false);
    for (int siguiente = numero; siguiente != 0;) {
        pendiente_ = 0;
        try {
            CambiaA(siguiente);
        } catch (const PaqueteNoAbierto&) {
            // Already shown by the package manager.
        } catch (const std::exception& e) {
            avisos_.Muestra(TipoAviso::Error, e.what());
        }
        siguiente = pendiente_;
    }
    enCambio_ = false;
    pantalla_.HabilitaNavegacion(true);
    if (finalizarPendiente_) {
        finalizarPendiente_ = false;
        Finaliza();
    }
}

void TSesionExamen::CambiaA(int numero) {
    if (numero == actual_) return;
    if (soloLectura_) {
        CambiaSoloLectura(numero);
        return;
    }
    if (inicioReloj_ != 0) {
        RecordItemVisit();
    } else {
        // The clock goes on from the time of the earlier sittings.
        const uint32_t transcurrido = std::max(static_cast<uint32_t>(minutos_) * tiempo::kMinuto, previo_);
        inicioReloj_ = servicios_.reloj() - transcurrido;
        if (inicioReloj_ == 0) inicioReloj_ = static_cast<uint32_t>(-1);  // 0 means "not running"
        pantalla_.ArrancaReloj();
    }
    pantalla_.ReiniciaCalculadora();
    inicioReactivo_ = servicios_.reloj();
    actual_ = numero;
    const std::string estadoAnterior = paquetes_.ItemStatus(numero);
    paquetes_.StoreItemStatus(numero, "1");
    pantalla_.MarcaAbierto(numero);
    const bool calculadora = paquetes_.ItemField(numero, 4) == "S";
    pantalla_.MuestraNumeroReactivo(numero);
    const int tipo = paquetes_.ItemType(numero);
    if (tipo == 0) return;
    pantalla_.PreparaMenu(numero, calculadora);
    pantalla_.OcultaAreaReactivo();
    pantalla_.ProcesaEventos();
    if (mostrado_ != 0) {
        std::string stream;
        if (SaveShownItem(stream)) {
            if (stream.empty()) {
                avisos_.Muestra(TipoAviso::Advertencia, "No se pudo almacenar la respuesta al reactivo.");
            } else {
                try {
                    paquetes_.StoreItem(stream, mostrado_);
                } catch (const std::exception&) {
                    avisos_.Muestra(TipoAviso::Advertencia, "Reactivo No disponible.");
                }
            }
        }
        pantalla_.DestruyeForma();
        pantalla_.ProcesaEventos();
    }
    mostrado_ = numero;
    cargado_ = false;
    GuardaPaquete();
    std::string documento;
    if (paquetes_.FetchItem(numero, documento)) {
        try {
            pantalla_.MuestraForma(tipo, documento);
            cargado_ = true;
            RecuerdaDocumento();
        } catch (...) {
            // The item area stays hidden; nothing is reported.
        }
    } else {
        avisos_.Muestra(TipoAviso::Advertencia, "No se encuentra este reactivo.");
    }
    if (!cargado_) {
        // Nothing of it was seen, so nothing of it changes: a damaged item
        // keeps the status of its last good visit.
        paquetes_.StoreItemStatus(numero, estadoAnterior);
        pantalla_.RestauraCelda(numero, estadoAnterior);
        GuardaPaquete();
    }
}

bool TSesionExamen::GuardaPaquete() {
    EscribeRegistros();
    // A failure of the disk (full, removed) leaves every answer in memory;
    // the examinee is told, and the next switch tries again.
    const auto archivo = servicios_.archivoEstado();
    bool ok = false;
    try {
        ok = paquetes_.SavePackage(archivo);
    } catch (...) {
        AnotaGuardado(false);
        throw;
    }
    AnotaGuardado(ok);
    if (ok) return true;
    avisos_.Muestra(TipoAviso::Error, "Error al Grabar archivo " + archivo.string());
    return false;
}

bool TSesionExamen::GuardaAlFinalizar() {
    // After finishing there is no later switch to try again: the exam stays
    // open with the answers in memory until the save succeeds, or until the
    // supervisor, asked twice, chooses to end without it.
    while (!GuardaPaquete()) {
        if (avisos_.Pregunta("No se pudieron guardar tus respuestas. No cierres el programa y llama al "
                             "aplicador.\n\n¿Intentar guardar de nuevo?"))
            continue;
        if (avisos_.Pregunta("¿Terminar el examen SIN guardar? Las respuestas que no se guardaron se "
                             "perderán."))
            return false;
    }
    return true;
}

void TSesionExamen::RecordItemVisit() {
    const int n = actual_;
    if (n == 0) return;
    const uint32_t ahora = servicios_.reloj();
    const std::string nombre = paquetes_.ItemName(n);
    double score = 0;
    try {
        // The visit belongs to the item on screen; its form grades it. An
        // item whose form never loaded got no answer now: its stored score,
        // the only trace of an earlier answer, stays.
        if (pantalla_.HayForma() && mostrado_ == n && cargado_) {
            score = pantalla_.CalificaForma();
            paquetes_.StoreItemScore(n, numtext::FloatToStr(score));
        } else {
            score = numtext::StrToFloat(paquetes_.ItemField(n, 8));
        }
    } catch (const std::exception&) {
        avisos_.Muestra(TipoAviso::Simple, "Error al calificar el reactivo " + std::to_string(n));
        score = 0;
    }
    const std::string usa = paquetes_.ItemField(n, 4) == "S" ? "SI" : "NO";
    const auto segundos = tiempo::Segundos(ahora, inicioReactivo_);
    paquetes_.LogItemTime(n, nombre, segundos);
    paquetes_.LogItemVisit(n, nombre, despachador_.TrazaGuia().Texto(),
                           despachador_.TrazaFormulario().Texto(), pantalla_.TrazaCalculadora(), usa,
                           despachador_.TrazaAyuda().Texto(), segundos);
    paquetes_.LogItemScore(n, nombre, score);
    pantalla_.LimpiaTrazaCalculadora();
    despachador_.LimpiaTrazas();
}

bool TSesionExamen::SaveShownItem(std::string& stream) {
    if (mostrado_ == 0 || !pantalla_.HayForma()) return false;
    try {
        stream.clear();
        pantalla_.GuardaForma(stream);
        return true;
    } catch (...) {
        return false;
    }
}

void TSesionExamen::Tick() {
    pantalla_.ParaReloj();
    const uint32_t a = servicios_.reloj() - inicioReloj_;
    minutos_ = static_cast<int>(a / tiempo::kMinuto);
    textoReloj_ = tiempo::TextoReloj(a);
    pantalla_.MuestraReloj(textoReloj_);
    if (!finalizando_) pantalla_.ArrancaReloj();
}

void TSesionExamen::Finaliza() {
    if (terminado_) return;
    if (enCambio_) {
        finalizarPendiente_ = true;
        return;
    }
    if (soloLectura_) {
        // Nothing was changed, so nothing is saved: the report, and the end.
        terminado_ = finalizando_ = true;
        pantalla_.OcultaParaFinalizar();
        pantalla_.DestruyeForma();
        try {
            MuestraReporte();
        } catch (const std::exception& e) {
            avisos_.Muestra(TipoAviso::Error, e.what());
            return;
        }
        pantalla_.Cierra();
        return;
    }
    enCambio_ = true;  // no switch may start while the exam finishes
    RecordItemVisit();
    finalizando_ = true;
    pantalla_.ParaReloj();
    pantalla_.OcultaParaFinalizar();
    pantalla_.ProcesaEventos();
    try {
        Finish();
    } catch (const PaqueteNoAbierto&) {
        enCambio_ = false;
        return;  // shown by the package manager; the window stays open
    } catch (const std::exception& e) {
        avisos_.Muestra(TipoAviso::Error, e.what());
        enCambio_ = false;
        return;
    }
    enCambio_ = false;
    pantalla_.Cierra();
}

void TSesionExamen::Finish() {
    terminado_ = true;
    if (actual_ != 0) {
        try {
            const uint32_t ahora = servicios_.reloj();
            paquetes_.LogItemTime(actual_, paquetes_.ItemName(actual_),
                                  tiempo::Segundos(ahora, inicioReactivo_));
            inicioReactivo_ = ahora;
            std::string stream;
            // An empty document would wipe the item's answers: it is not stored.
            if (SaveShownItem(stream) && !stream.empty()) {
                try {
                    paquetes_.StoreItem(stream, mostrado_);
                } catch (const std::exception&) {
                    avisos_.Muestra(TipoAviso::Advertencia, "Reactivo No disponible.");
                }
            }
        } catch (...) {
        }
    }
    pantalla_.DestruyeForma();
    // Logged before the last save, so that the state file knows the exam
    // ended; the state file's own mark goes with it, and, under the lock,
    // the marks outside it.
    const std::string evento = "\"MSG08: Termina examen.\",FICHA,PRUEBAT1" + Identificacion();
    paquetes_.LogEvent(evento);
    try {
        paquetes_.StoreMarcaTerminado(evento + "\r\n");
    } catch (const std::exception&) {
        // The log still says it, and the marks outside the file.
    }
    if (servicios_.bloqueaAlTerminar && servicios_.marcaTerminado) servicios_.marcaTerminado(evento);
    GuardaAlFinalizar();
    MuestraReporte();
}

void TSesionExamen::MuestraReporte() {
    if (auto areas = servicios_.areas())
        pantalla_.MuestraReporte(win1252::ToUtf8(TablaReporte(paquetes_, *areas)));
}
