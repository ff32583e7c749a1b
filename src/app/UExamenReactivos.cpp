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
#include "SkinFrame.h"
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

bool TFExamen::Login() {
    std::filesystem::path estado;
    {
        TFTestDialog dialogo(claves::ClaveFichas(), avisos_, this);
        dialogo.SetWorkingFolder(carpetaTrabajo_, carpetaPrograma_);
        dialogo.SetFondo(QPixmap(QString::fromStdString(TextoRuta(carpetaPrograma_ / "SKINS" / "fondo_ficha.png"))));
        dialogo.SetTextos(config_.titulo, config_.ficha, config_.nombre, config_.carrera, config_.instrucciones);
        dialogos_.Ejecuta(dialogo);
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
        if (!std::filesystem::exists(estado)) {
            const int numero = numtext::StrToInt(paquete_);
            const auto examen = carpetaPrograma_ / ("Tesvar" + std::to_string(numero + 3) + ".dat");
            if (!std::filesystem::exists(examen)) {
                Avisa(TipoAviso::Error, "Error de configuración EC001.");
                Avisa(TipoAviso::Error, "ERROR FATAL.");
                return false;
            }
            try {
                // A copy cut short must never be taken for the examinee's
                // package at the next start: it appears whole or not at all.
                durable::ReplaceFile(estado, archivos::LeeArchivo(examen));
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
    try {
        const std::string imagen = archivos::LeeArchivo(estado);
        if (paquetes_->OpenPackage(&imagen, passwordPaquete_))
            paquetes_->LogEvent(win1252::FromUtf8("\"MSG09: Se cargó ficha local.\"," + ficha_ + ",PRUEBAT1" +
                                                  Identificacion()));
        const std::string media = archivos::LeeArchivo(carpetaPrograma_ / "Tesvar3.dat");
        if (paquetes_->OpenMedia(&media, passwordPaquete_)) {
            std::filesystem::create_directories(CarpetaMedios(carpetaTrabajo_));
            paquetes_->ExportMedia(CarpetaMedios(carpetaTrabajo_));
        } else {
            Avisa(TipoAviso::Informacion, "No se puede cargar el archivo ");
        }
    } catch (const std::exception&) {
        // The exam goes on with what was opened.
    }
    NMalla21->onAviso = [this](const std::string& t) { Avisa(TipoAviso::Error, t); };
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
    return true;
}

void TFExamen::NMalla21SelCelda(int numero) {
    const int s = NMalla21->Seleccionada();
    if (s < 1 || s > ItemCount()) return;
    NMalla21->setEnabled(false);
    try {
        if (s != actual_) {
            if (inicioReloj_ != 0) {
                RecordItemVisit();
            } else {
                inicioReloj_ = reloj_() - static_cast<uint32_t>(minutos_) * tiempo::kMinuto;
                Reloj.start();
            }
            CalculadoraFrame->Reset();
            inicioReactivo_ = reloj_();
            actual_ = numero;
            paquetes_->StoreItemStatus(numero, "1");
            NMalla21->SetCellStatus(numero, 1);
            const bool calculadora = paquetes_->ItemField(numero, 4) == "S";
            NumReacFrame->SkinForm1->SetAreaText("NUM_REAC", 1, std::to_string(s));
            const int tipo = paquetes_->ItemType(s);
            if (tipo != 0) {
                PreparaMenu(numero, calculadora);
                pnlPreview->hide();
                ProcesaEventos();
                if (mostrado_ != 0) {
                    std::string stream;
                    if (SaveShownItem(stream)) {
                        if (stream.empty()) {
                            Avisa(TipoAviso::Advertencia, "No se pudo almacenar la respuesta al reactivo.");
                        } else {
                            try {
                                paquetes_->StoreItem(stream, mostrado_);
                            } catch (const std::exception&) {
                                Avisa(TipoAviso::Advertencia, "Reactivo No disponible.");
                            }
                        }
                    }
                    DestruyeForma();
                    ProcesaEventos();
                }
                mostrado_ = numero;
                tipoMostrado_ = tipo;
                // A failure of the disk (full, removed) leaves every answer in
                // memory; the examinee is told, and the next switch tries again.
                if (!paquetes_->SavePackage(ArchivoEstadoActual()))
                    Avisa(TipoAviso::Error, "Error al Grabar archivo " + TextoRuta(ArchivoEstadoActual()));
                std::string documento;
                if (paquetes_->FetchItem(numero, documento)) {
                    try {
                        ShowItem(tipo, documento);
                    } catch (...) {
                        // The item area stays hidden; nothing is reported.
                    }
                } else {
                    Avisa(TipoAviso::Advertencia, "No se encuentra este reactivo.");
                }
            }
        }
    } catch (const PaqueteNoAbierto&) {
        // Already shown by the package manager.
    } catch (const std::exception& e) {
        Avisa(TipoAviso::Error, e.what());
    }
    NMalla21->setEnabled(true);
}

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
        const QSize tamano = CargaImagen(
            AyudaInterfazFrame->Image1, carpetaPrograma_ / "SKINS" / ("Instruccion" + std::to_string(ayuda) + ".png"));
        AyudaInterfazFrame->ScrollBox1->setGeometry(40, 70, tamano.width(), tamano.height());
        AyudaInterfazFrame->ScrollBox1->show();
    } catch (...) {
        AyudaInterfazFrame->ScrollBox1->hide();
    }
}

void TFExamen::RecordItemVisit() {
    const int n = actual_;
    if (n == 0) return;
    const uint32_t ahora = reloj_();
    const std::string nombre = paquetes_->ItemName(n);
    double score = 0;
    try {
        score = GradeShownItem();
        paquetes_->StoreItemScore(n, numtext::FloatToStr(score));
    } catch (const std::exception&) {
        Avisa(TipoAviso::Simple, "Error al calificar el reactivo " + std::to_string(n));
        score = 0;
    }
    const std::string usa = paquetes_->ItemField(n, 4) == "S" ? "SI" : "NO";
    const auto segundos = tiempo::Segundos(ahora, inicioReactivo_);
    paquetes_->LogItemTime(n, nombre, segundos);
    paquetes_->LogItemVisit(n, nombre, despachador_->TrazaGuia().Texto(), despachador_->TrazaFormulario().Texto(),
                            CalculadoraFrame->Calculo().Traza(), usa, despachador_->TrazaAyuda().Texto(), segundos);
    paquetes_->LogItemScore(n, nombre, score);
    CalculadoraFrame->Calculo().LimpiaTraza();
    despachador_->LimpiaTrazas();
}

bool TFExamen::SaveShownItem(std::string& stream) {
    if (mostrado_ == 0 || !forma_) return false;
    try {
        stream.clear();
        forma_->SaveAnswers(stream);
        return true;
    } catch (...) {
        return false;
    }
}

double TFExamen::GradeShownItem() {
    if (!forma_) return 0;
    forma_->GradeItem();
    return forma_->Score();
}

void TFExamen::ShowItem(int tipo, const std::string& stream) {
    if (forma_) return;
    forma_ = CrearFormaReactivo(tipo, pnlPreview);
    if (!forma_) throw std::runtime_error("tipo de reactivo sin forma");
    forma_->hide();
    forma_->SetCarpetaMedios(CarpetaMedios(carpetaTrabajo_));
    forma_->SetNotificador(&avisos_);
    forma_->SetFetcher([](std::string& datos, const std::filesystem::path& ruta) {
        datos.clear();
        try {
            return std::filesystem::is_regular_file(ruta) && CargaStream(datos, ruta, false);
        } catch (...) {
            return false;
        }
    });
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

void TFExamen::RelojTimer() {
    Reloj.stop();
    const uint32_t a = reloj_() - inicioReloj_;
    minutos_ = static_cast<int>(a / tiempo::kMinuto);
    textoReloj_ = tiempo::TextoReloj(a);
    RelojFrame->SkinForm1->SetAreaText("RELOJ_TIEMPO", 1, textoReloj_);
    if (!finalizando_) Reloj.start();
}

void TFExamen::Finaliza() {
    RecordItemVisit();
    finalizando_ = true;
    Reloj.stop();
    FinalizarFrame->hide();
    MenuHorizontalFrame->hide();
    ProcesaEventos();
    try {
        Finish();
    } catch (const PaqueteNoAbierto&) {
        return;  // shown by the package manager; the window stays open
    } catch (const std::exception& e) {
        Avisa(TipoAviso::Error, e.what());
        return;
    }
    close();
}

void TFExamen::Finish() {
    terminado_ = true;
    if (actual_ != 0) {
        try {
            const uint32_t ahora = reloj_();
            paquetes_->LogItemTime(actual_, paquetes_->ItemName(actual_), tiempo::Segundos(ahora, inicioReactivo_));
            inicioReactivo_ = ahora;
            std::string stream;
            // An empty document would wipe the item's answers: it is not stored.
            if (SaveShownItem(stream) && !stream.empty()) {
                try {
                    paquetes_->StoreItem(stream, mostrado_);
                } catch (const std::exception&) {
                    Avisa(TipoAviso::Advertencia, "Reactivo No disponible.");
                }
            }
            DestruyeForma();
        } catch (...) {
        }
    }
    if (!paquetes_->SavePackage(ArchivoEstadoActual()))
        Avisa(TipoAviso::Error, "Error al Grabar archivo " + TextoRuta(ArchivoEstadoActual()));
    DestruyeForma();
    paquetes_->LogEvent("\"MSG08: Termina examen.\",FICHA,PRUEBAT1" + Identificacion());
    if (LoadAreaList()) MuestraReporte(win1252::ToUtf8(paquetes_->ScoreSummary(areas_)));
}

bool TFExamen::LoadAreaList() {
    const auto archivo = carpetaPrograma_ / "Tesvar_e.dat";
    if (!std::filesystem::exists(archivo)) return false;
    try {
        const TMyIniFile ini(archivo, claves::ClaveFichas());
        areas_.clear();
        for (int i = 1; i <= 1000; ++i) {
            const std::string linea = ini.ReadString(paquete_, "L" + std::to_string(i), "");
            if (linea.empty()) break;
            areas_.push_back(linea);
        }
        return true;
    } catch (...) {
        return false;
    }
}

void TFExamen::MuestraReporte(const std::string& html) {
    TFReporte reporte(this);
    reporte.SetHtml(html);
    dialogos_.Ejecuta(reporte);
}
