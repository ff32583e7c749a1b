// The exam window's login, item switch, exam clock and finishing.
#include <QApplication>
#include <QPixmap>
#include <QScrollArea>
#include <exception>

#include "Archivos.h"
#include "CalculadoraSkinFrame.h"
#include "Claves.h"
#include "DurableFile.h"
#include "MultipleSkinFrame.h"
#include "MyIniFile.h"
#include "Nmalla2.h"
#include "NumeroTexto.h"
#include "SfsJournal.h"
#include "SinEnlaces.h"
#include "SkinFrame.h"
#include "TareaTrasMostrarse.h"
#include "UExamen.h"
#include "UFabricaFormas.h"
#include "UFormaReactivo.h"
#include "UPaquetes.h"
#include "UReiniciar.h"
#include "UReporte.h"
#include "UUtils.h"
#include "Win1252.h"
#include "uSimpleCrypt.h"

namespace {

std::string Identificacion() {
    const auto& v = uutils::ValoresEjecucion();
    return ",GUID," + v.IdEjecucion + ",HARDWAREID," + v.IdHardware;
}

}  // namespace

bool TFExamen::Login(std::function<void()> antes) {
    std::filesystem::path estado;
    const auto AvisaAbiertoEnOtraVentana = [this] {
        Avisa(TipoAviso::Error, "La ficha " + win1252::ToUtf8(ficha_) +
                                    " ya tiene un examen abierto en otra ventana. Sólo puede haber uno a la "
                                    "vez; avise al aplicador.");
    };
    {
        TFTestDialog dialogo(claves::ClaveFichas(), avisos_, this);
        dialogo.SetWorkingFolder(carpetaTrabajo_, carpetaPrograma_);
        dialogo.SetFondo(
            QPixmap(QString::fromStdString(TextoRuta(carpetaPrograma_ / "SKINS" / "fondo_ficha.png"))));
        dialogo.SetTextos(config_.titulo, config_.ficha, config_.nombre, config_.carrera,
                          config_.instrucciones);
        TareaTrasMostrarse previos(dialogo, std::move(antes));
        dialogos_.Ejecuta(dialogo);
        previos.Termina();
        if (dialogo.Resultado() != 1) return false;
        // The dialog admits letters and digits only; a number that is anything
        // else never becomes a file name.
        if (!FichaSegura(dialogo.Ficha())) {
            Avisa(TipoAviso::Error, "ERROR FATAL.");
            return false;
        }
        ficha_ = dialogo.Ficha();
        nombre_ = dialogo.Nombre();
        paquete_ = dialogo.Paquete();
        estado = ArchivoEstadoActual();
        // Two windows on one student number would each drop the other's
        // answers at every save: the second one is turned away. Either of
        // two locks says another window is open: the lock file, and the lock
        // a window holds on the state file itself (OpenStateFile below),
        // which a deleted lock file does not undo. A lock file that cannot
        // be had at all (a folder, a link) says nothing either way.
        auto bloqueo = std::make_unique<BloqueoExclusivo>(ArchivoBloqueo(carpetaTrabajo_, ficha_));
        if (bloqueo->Ocupado()) {
            AvisaAbiertoEnOtraVentana();
            return false;
        }
        bloqueo_ = std::move(bloqueo);
        paquetes_->SetExclusivo(true);
        if (!std::filesystem::exists(estado)) {
            // Under the lock a finished exam never starts afresh: its state
            // file is gone, but a finished mark outside it is not.
            if (config_.bloquearAlTerminar &&
                HayMarcaTerminado(MarcasTerminado(carpetaTrabajo_, carpetaPrograma_, ficha_))) {
                Avisa(TipoAviso::Error, "La ficha " + win1252::ToUtf8(ficha_) +
                                            " ya terminó su examen, y su archivo de respuestas no está en " +
                                            TextoRuta(estado.parent_path()) +
                                            ". No se puede iniciar un examen nuevo; avise al aplicador.");
                return false;
            }
            // A journal left beside a state file that is gone belongs to no
            // file: it is set aside and never touches the new copy made
            // below. Beside a file, OpenStateFile rolls it back under the
            // file's lock.
            try {
                std::string aviso;
                sfs::RollBackJournal(estado, {}, &aviso);
            } catch (const std::exception&) {
            }
            const auto examen = PaqueteExamen(carpetaPrograma_, paquete_);
            if (!examen || !std::filesystem::is_regular_file(*examen)) {
                Avisa(TipoAviso::Error, "Error de configuración EC001.");
                Avisa(TipoAviso::Error, "ERROR FATAL.");
                return false;
            }
            try {
                // A copy cut short must never be taken for the examinee's
                // package at the next start: it appears whole or not at all.
                durable::ReplaceFile(estado, archivos::LeeArchivo(*examen));
            } catch (const std::exception&) {
                Avisa(TipoAviso::Error, "No se puede grabar Ficha, intentelo de nuevo.");
                Avisa(TipoAviso::Error, "ERROR FATAL.");
                return false;
            }
        }
    }
    if (!std::filesystem::exists(estado)) {
        Avisa(TipoAviso::Error, "No se encuentra el archivo Ficha, intelo de nuevo.");
        Avisa(TipoAviso::Error, "ERROR FATAL.");
        return false;
    }
    // An exam whose answers could never reach the disk is not started.
    if (!SePuedeGuardar(estado)) {
        Avisa(TipoAviso::Error, "No se pueden guardar las respuestas de la ficha " + win1252::ToUtf8(ficha_) +
                                    " en " + TextoRuta(estado.parent_path()) +
                                    ". No se puede iniciar el examen; avise al aplicador.");
        return false;
    }
    bool abierto = false;
    try {
        abierto = paquetes_->OpenStateFile(estado, passwordPaquete_);
    } catch (const sfs::FileLockedError&) {
        AvisaAbiertoEnOtraVentana();
        return false;
    } catch (const std::exception&) {
    }
    if (!abierto) {
        // Kept as it is: it may still hold answers that can be recovered.
        Avisa(TipoAviso::Error, "El archivo de respuestas de la ficha " + win1252::ToUtf8(ficha_) + " (" +
                                    TextoRuta(estado) +
                                    ") está dañado y no se puede abrir. Se conserva sin cambios; avise al "
                                    "aplicador.");
        return false;
    }
    paquetes_->LogEvent(win1252::FromUtf8("\"MSG09: Se cargó ficha local.\"," + ficha_ + ",PRUEBAT1" +
                                          Identificacion()));
    try {
        const std::string media = archivos::LeeArchivo(carpetaPrograma_ / "Tesvar3.dat");
        if (paquetes_->OpenMedia(&media, passwordPaquete_)) {
            std::filesystem::create_directories(CarpetaMedios(carpetaTrabajo_));
            paquetes_->ExportMedia(CarpetaMedios(carpetaTrabajo_));
        } else {
            Avisa(TipoAviso::Informacion, "No se puede cargar el archivo ");
        }
    } catch (const std::exception&) {
        // The exam goes on with the media that could be written.
    }
    NMalla21->SetNotificador(&avisos_);
    NMalla21->SetNoBotones(180);
    NMalla21->SetHabilitados(paquetes_->ItemCount());
    for (int i = 1; i <= paquetes_->ItemCount(); ++i) {
        const std::string s = paquetes_->ItemStatus(i);
        if (s == "1") NMalla21->StoreCellStatus(i, 1);
        if (s == "2") NMalla21->StoreCellStatus(i, 2);
    }
    NMalla21->RedrawAll();
    EntradasPersonales();
    paquetes_->LogEvent("\"MSG03: Entrar nuevamente al examen.\",FICHA," + ficha_ + Identificacion());
    sesion_->Retoma();
    if (sesion_->SoloLectura()) sesion_->MuestraReporte();
    return true;
}

void TFExamen::NMalla21SelCelda(int numero) {
    if (sesion_) sesion_->SeleccionaReactivo(numero);
}

void TFExamen::RelojTimer() {
    if (sesion_) sesion_->Tick();
}

void TFExamen::Finaliza() {
    if (!examenAbierto_) {
        // Nothing was opened, so nothing is saved or scored.
        close();
        return;
    }
    if (sesion_) sesion_->Finaliza();
}

const std::string& TFExamen::TextoReloj() const {
    static const std::string vacio;
    return sesion_ ? sesion_->TextoReloj() : vacio;
}

// ---- the exam screen as the session sees it ----

void TFExamen::HabilitaNavegacion(bool habilitada) {
    // The grid and the number bar's arrows both ask for switches.
    NMalla21->setEnabled(habilitada);
    if (NumReacFrame) NumReacFrame->setEnabled(habilitada);
}

void TFExamen::MuestraNumeroReactivo(int numero) {
    NumReacFrame->SkinForm1->SetAreaText("NUM_REAC", 1, std::to_string(numero));
}

void TFExamen::MarcaAbierto(int numero) { NMalla21->SetCellStatus(numero, 1); }

void TFExamen::RestauraCelda(int numero, const std::string& estado) {
    NMalla21->SetCellStatus(numero, estado == "1" ? 1 : estado == "2" ? 2 : 0);
}

void TFExamen::OcultaAreaReactivo() { pnlPreview->hide(); }

void TFExamen::ReiniciaCalculadora() { CalculadoraFrame->Reset(); }

std::string TFExamen::TrazaCalculadora() const { return CalculadoraFrame->Calculo().Traza(); }

void TFExamen::LimpiaTrazaCalculadora() { CalculadoraFrame->Calculo().LimpiaTraza(); }

void TFExamen::ArrancaReloj() { Reloj.start(); }

void TFExamen::ParaReloj() { Reloj.stop(); }

void TFExamen::MuestraReloj(const std::string& texto) {
    RelojFrame->SkinForm1->SetAreaText("RELOJ_TIEMPO", 1, texto);
}

void TFExamen::OcultaParaFinalizar() {
    MuestraPendientes(false);
    FinalizarFrame->hide();
    MenuHorizontalFrame->hide();
}

void TFExamen::Cierra() { close(); }

void TFExamen::PreparaMenu(int numero, bool calculadora) {
    const int ayuda = paquetes_->ItemHelpNumber(numero);
    std::vector<std::string> validos;
    if (ayuda != 0) validos = {"MENU_HORIZONTAL_RESPONDER", "MENU_HORIZONTAL_GUIA"};
    validos.push_back("MENU_HORIZONTAL_FORMULARIO");
    validos.push_back("MENU_HORIZONTAL_NOMBRE");
    if (calculadora) validos.push_back("MENU_HORIZONTAL_CALCULADORA");
    validos.push_back("MENU_HORIZONTAL_FINALIZAR");
    MenuHorizontalFrame->SetBotonesValidos(validos);
    if (!calculadora) {
        CalculadoraFrame->hide();
        if (ayuda != 0) SetAreaDownMenu("MENU_HORIZONTAL_CALCULADORA", false);
    }
    RedibujaMenu();
    if (ayuda == 0) return;
    // A missing or unreadable picture just leaves the panel without one.
    try {
        const QSize tamano =
            CargaImagen(AyudaInterfazFrame->Image1,
                        carpetaPrograma_ / "SKINS" / ("Instruccion" + std::to_string(ayuda) + ".png"));
        AyudaInterfazFrame->ScrollBox1->setGeometry(40, 70, tamano.width(), tamano.height());
        AyudaInterfazFrame->ScrollBox1->show();
    } catch (...) {
        AyudaInterfazFrame->ScrollBox1->hide();
    }
}

double TFExamen::CalificaForma() {
    if (!forma_) return 0;
    forma_->GradeItem();
    return forma_->Score();
}

void TFExamen::GuardaForma(std::string& stream) {
    if (forma_) forma_->SaveAnswers(stream);
}

void TFExamen::MuestraForma(int tipo, const std::string& stream) {
    if (forma_) return;
    TContextoReactivo contexto;
    contexto.carpetaMedios = CarpetaMedios(carpetaTrabajo_);
    // No part of a media path below the media folder may be a link: the
    // examinee owns the folder, and what an item shows comes from it.
    contexto.fetcher = [carpeta = contexto.carpetaMedios](std::string& datos,
                                                          const std::filesystem::path& ruta) {
        datos.clear();
        try {
            auto bytes = sinenlaces::LeeDentro(carpeta, ruta);
            if (bytes) datos = std::move(*bytes);
            return bytes.has_value();
        } catch (...) {
            return false;
        }
    };
    contexto.claveMedia = claves::ClaveMediaPlana();
    contexto.avisos = &avisos_;
    contexto.azar = &azar_;
    forma_ = CrearFormaReactivo(tipo, contexto, pnlPreview);
    if (!forma_) throw std::runtime_error("tipo de reactivo sin forma");
    connect(forma_, &TFormaReactivo::RespuestaCambiada, this, &TFExamen::FormaCambiada);
    forma_->hide();
    forma_->LoadItem(stream);
    forma_->move(0, 0);
    forma_->resize(forma_->width(), 540);
    pnlPreview->show();
    forma_->show();
}

void TFExamen::DestruyeForma() {
    delete forma_;
    forma_ = nullptr;
}

std::optional<std::vector<std::string>> TFExamen::LoadAreaList() {
    const auto archivo = carpetaPrograma_ / "Tesvar_e.dat";
    if (!std::filesystem::exists(archivo)) return std::nullopt;
    try {
        const TMyIniFile ini(archivo, claves::ClaveFichas());
        areas_.clear();
        for (int i = 1; i <= 1000; ++i) {
            const std::string linea = ini.ReadString(paquete_, "L" + std::to_string(i), "");
            if (linea.empty()) break;
            areas_.push_back(linea);
        }
        return areas_;
    } catch (...) {
        return std::nullopt;
    }
}

void TFExamen::MuestraReporte(const std::string& html) {
    TFReporte reporte(this);
    reporte.SetFondo(QPixmap(QString::fromStdString(TextoRuta(carpetaPrograma_ / "SKINS" / "fondo_reporte.png"))));
    reporte.SetDatos({win1252::ToUtf8(nombre_), win1252::ToUtf8(ficha_), FechaHoy(), html});
    // Beside the state file, where the school collects its records.
    reporte.SetArchivoPdf(carpetaTrabajo_ / win1252::ToPath("Reporte" + ficha_ + ".pdf"));
    dialogos_.Ejecuta(reporte);
}
