#include "UExamen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTime>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "CalculadoraSkinFrame.h"
#include "Claves.h"
#include "ImagenDiferida.h"
#include "IndicadorGuardado.h"
#include "MultipleSkinFrame.h"
#include "Nmalla2.h"
#include "PanelFinalizar.h"
#include "SkinFrame.h"
#include "TecladoExamen.h"
#include "UFormaReactivo.h"
#include "UPaquetes.h"
#include "UUtils.h"
#include "Win1252Qt.h"

namespace {

QString Ruta(const std::filesystem::path& p) { return QString::fromStdString(TextoRuta(p)); }

}  // namespace

QSize CargaImagen(QLabel* destino, const std::filesystem::path& ruta) {
    const QSize tamano = PonImagenDiferida(destino, Ruta(ruta));
    if (!tamano.isValid()) throw std::runtime_error("No se puede abrir el archivo " + TextoRuta(ruta));
    destino->resize(tamano);
    return tamano;
}

namespace {

const std::vector<std::string> kTeclasCalculadora = {
    "CALCULADORA_0",    "CALCULADORA_1",     "CALCULADORA_2",     "CALCULADORA_3",
    "CALCULADORA_4",    "CALCULADORA_5",     "CALCULADORA_6",     "CALCULADORA_7",
    "CALCULADORA_8",    "CALCULADORA_9",     "CALCULADORA_PUNTO", "CALCULADORA_SUMA",
    "CALCULADORA_RESTA", "CALCULADORA_MULTIPLICACION", "CALCULADORA_DIVISION", "CALCULADORA_POTENCIA",
    "CALCULADORA_SEN",  "CALCULADORA_COS",   "CALCULADORA_TAN",   "CALCULADORA_RAIZ",
    "CALCULADORA_MASMENOS", "CALCULADORA_IGUAL", "CALCULADORA_C",  "CALCULADORA_BORRA",
    "CALCULADORA_EXP",  "CALCULADORA_LOG"};

// The saved indicator: a thin line in the strip between the item area and the
// menu bar, at its left end where the calculator's usual place leaves it
// clear; a failure goes over the foot of the item area, on its left, where
// the finish confirmation (from x = 465) and its buttons stay clear of it.
const QRect kLineaGuardado(160, 540, 300, 15);
const QRect kAvisoGuardado(160, 472, 296, 64);
// Milliseconds: the pause after a change before it is saved, and the longest
// a change waits while changes keep coming.
constexpr qint64 kEsperaGuardado = 300;
constexpr qint64 kEsperaMaximaGuardado = 900;

}  // namespace

TFExamen::TFExamen(std::filesystem::path carpetaPrograma, ServiciosExamen servicios, QWidget* parent)
    : QWidget(parent),
      carpetaPrograma_(std::move(carpetaPrograma)),
      avisosPropios_(this),
      avisos_(servicios.avisos ? *servicios.avisos : avisosPropios_),
      dialogos_(servicios.dialogos ? *servicios.dialogos : dialogosPropios_),
      reloj_(servicios.reloj ? servicios.reloj : tiempo::TickCountDelSistema),
      carpetaDatosUsuario_(servicios.carpetaDatosUsuario),
      pantallaCompleta_(servicios.pantallaCompleta),
      pantalla_(servicios.pantalla),
      completaSiNoCabe_(servicios.completaSiNoCabe) {
    setObjectName("FExamen");
    setWindowTitle(QStringLiteral("TESVAR"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette negro = palette();
    negro.setColor(QPalette::Window, Qt::black);
    setPalette(negro);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(50, 0, 800, 600);
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(negro);
    CoolForm1 = new QLabel(Panel1);
    CoolForm1->setGeometry(0, 0, 800, 600);

    NMalla21 = new TNMalla2(Panel1);
    NMalla21->setObjectName("NMalla21");
    NMalla21->move(21, 78);
    // The grid appears when the guide closes on an exam; a start-up that
    // stops before the login leaves no grid of items that don't exist.
    NMalla21->hide();
    NMalla21->OnSelCelda = [this](TNMalla2*, int numero, int) { NMalla21SelCelda(numero); };

    pnlPreview = new QWidget(Panel1);
    pnlPreview->setObjectName("pnlPreview");
    pnlPreview->setGeometry(154, 0, 620, 540);
    pnlPreview->setAutoFillBackground(true);
    QPalette gris = palette();
    gris.setColor(QPalette::Window, QColor(74, 74, 74));
    pnlPreview->setPalette(gris);

    Reloj.setInterval(1000);
    connect(&Reloj, &QTimer::timeout, this, &TFExamen::RelojTimer);

    lblGuardado = new TIndicadorGuardado(Panel1, kLineaGuardado, kAvisoGuardado);
    guardadoDiferido_.setSingleShot(true);
    const auto guarda = [this] {
        if (sesion_) sesion_->GuardaSinSalir();
    };
    connect(&guardadoDiferido_, &QTimer::timeout, this, guarda);
    revisionGuardado_.setInterval(1000);
    connect(&revisionGuardado_, &QTimer::timeout, this, guarda);
    revisionGuardado_.start();
}

void TFExamen::FormaCambiada() {
    if (!sesion_) return;
    sesion_->AnotaCambio();
    if (!guardadoDiferido_.isActive()) primerCambio_.start();
    const qint64 resta = kEsperaMaximaGuardado - primerCambio_.elapsed();
    guardadoDiferido_.start(static_cast<int>(std::clamp<qint64>(resta, 0, kEsperaGuardado)));
}

void TFExamen::MuestraGuardado(EstadoGuardado estado) { lblGuardado->Muestra(estado); }

TFExamen::~TFExamen() {
    Reloj.stop();
    DestruyeForma();
}

std::filesystem::path TFExamen::ArchivoEstadoActual() const { return ArchivoEstado(carpetaTrabajo_, ficha_); }

void TFExamen::Avisa(TipoAviso tipo, const std::string& texto) { avisos_.Muestra(tipo, texto); }

bool TFExamen::FormCreate() {
    ficha_ = "DEMO";
    nombre_.clear();
    const auto config = LeeConfiguracion(carpetaPrograma_);
    if (!config) {
        Avisa(TipoAviso::Simple, "Error: No se encuentra archivo de datos.");
        return false;
    }
    config_ = *config;
    // A value the settings file holds but the program does not understand
    // is said, not silently taken for another.
    for (const auto& aviso : config_.avisos) Avisa(TipoAviso::Advertencia, aviso);
    const auto base = carpetaDatosUsuario_.empty() ? CarpetaDatosUsuario() : carpetaDatosUsuario_;
    areas_.clear();
    const auto carpeta = PreparaCarpetaTrabajo(base, config_.institucion, carpetaPrograma_);
    if (carpeta.fallo != FalloCarpeta::Ninguno) {
        Avisa(TipoAviso::Advertencia, MensajeFallo(carpeta.fallo));
        return false;
    }
    carpetaTrabajo_ = carpeta.ruta;

    paquetes_ = std::make_unique<TFPaquetes>();
    paquetes_->SetNotificador(&avisos_);
    despachador_ = std::make_unique<DespachadorComandos>(static_cast<PantallaExamen&>(*this),
                                                         static_cast<ExamenEnCurso&>(*this), carpetaPrograma_, reloj_);
    {
        ServiciosSesion s;
        s.reloj = reloj_;
        s.archivoEstado = [this] { return ArchivoEstadoActual(); };
        s.areas = [this] { return LoadAreaList(); };
        s.bloqueaAlTerminar = config_.bloquearAlTerminar;
        s.terminadoFuera = [this] {
            return HayMarcaTerminado(MarcasTerminado(carpetaTrabajo_, carpetaPrograma_, ficha_));
        };
        s.marcaTerminado = [this](const std::string& evento) {
            EscribeMarcasTerminado(MarcasTerminado(carpetaTrabajo_, carpetaPrograma_, ficha_),
                                   evento + "\r\n");
        };
        sesion_ = std::make_unique<TSesionExamen>(*paquetes_, *despachador_, static_cast<PantallaSesion&>(*this),
                                                  avisos_, std::move(s));
    }
    if (!encuadre_) {
        // The command line decides, then the settings; left to us, a screen
        // too short for the window gets the exam over the whole of it.
        QRect disponible = pantalla_;
        if (disponible.isEmpty() && QGuiApplication::primaryScreen())
            disponible = QGuiApplication::primaryScreen()->availableGeometry();
        const bool completa = pantallaCompleta_ ? *pantallaCompleta_
                              : config_.pantallaCompleta ? *config_.pantallaCompleta
                                                         : completaSiNoCabe_ && VentanaNoCabe(disponible);
        encuadre_ = CreaEncuadre(*this, *Panel1, completa, pantalla_);
    }

    // From here on an error shows its own text and leaves the window as far
    // as it was built, without an exam.
    try {
        std::function<void()> pasos = [this] {
            ConstruyePaneles();
            new TTecladoExamen(*this);  // the window's child
            passwordPaquete_ = claves::PasswordPaquete();
            despachador_->IniciaGuia();
            EntradasPersonales();
            azar_ = reactivos::TAzarMT(static_cast<uint32_t>(QTime::currentTime().msec()));
        };
        // On screen these steps run while the login dialog waits for the
        // examinee, so that it appears at once; dialogs answered by a script
        // get them first, in their written order.
        if (&dialogos_ != &dialogosPropios_) std::exchange(pasos, nullptr)();
        const bool sigue = Login(std::move(pasos));
        examenAbierto_ = sigue;
        return sigue;
    } catch (const std::exception& e) {
        Avisa(TipoAviso::Error, e.what());
        return true;
    }
}

void TFExamen::ConstruyePaneles() {
    const auto skins = carpetaPrograma_ / "SKINS";
    PonImagenDiferida(CoolForm1, Ruta(skins / "fondo_examen.png"));

    // The grid's pictures: its cell strip and background texture.
    QImage celdas(Ruta(skins / "malla_botones.bmp")), textura(Ruta(skins / "malla_fondo.bmp"));
    if (!celdas.isNull()) NMalla21->SetBotones(celdas);
    if (!textura.isNull()) NMalla21->SetFondo(textura);
    // The exam grid's own layout: 180 cells of 20 x 12 in five columns
    // (a picture strip assigned at run time would size the cells by itself).
    NMalla21->SetNoBotones(180);
    NMalla21->SetColumnas(5);
    NMalla21->SetAnchoBoton(20);
    NMalla21->SetLargoBoton(12);
    NMalla21->SetXdist(-2);
    NMalla21->SetYdist(-6);
    // Unanswered items are numbered in white, to read on the dark cells.
    QFont numeros(QStringLiteral("Arial"));
    numeros.setBold(true);
    numeros.setPixelSize(11);
    NMalla21->SetFont({numeros, Qt::white});
    NMalla21->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        despachador_->NMalla21MouseUp(b == Qt::RightButton);
    };

    auto despacha = [this](const std::string& id, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        try {
            despachador_->DispatchCommand(id);
        } catch (const std::exception& e) {
            Avisa(TipoAviso::Error, e.what());
        }
    };
    // A panel is put on the screen only once its skin has loaded: after a
    // skin error the panels from there on are missing (null), and every use
    // of a panel checks for it, so the window still opens as far as it was
    // built and closes cleanly.
    auto prepara = [&](auto* marco, const char* nombre, const char* archivo, std::vector<std::string> validos,
                       bool easyMove, int x, int y, bool visible) {
        marco->setObjectName(nombre);
        marco->hide();
        marco->LoadSkin(Ruta(skins / archivo));
        marco->SkinForm1->OnMouseUpNotify = despacha;
        marco->SetBotonesValidos(validos);
        marco->SkinForm1->SetEasyMove(easyMove);
        marco->move(x, y);
        marco->setVisible(visible);
    };
    auto construye = [&](auto*& destino, const char* nombre, const char* archivo, std::vector<std::string> validos,
                         bool easyMove, int x, int y, bool visible) {
        using Marco = std::remove_pointer_t<std::remove_reference_t<decltype(destino)>>;
        auto marco = std::make_unique<Marco>(Panel1);
        prepara(marco.get(), nombre, archivo, std::move(validos), easyMove, x, y, visible);
        destino = marco.release();
    };

    construye(NumReacFrame, "NumReacFrame", "skin_num_reac.ini", {"NUM_REAC_IZQ", "NUM_REAC_DER", "NUM_REAC"}, false,
              16, 547, false);
    construye(MenuHorizontalFrame, "MenuHorizontalFrame", "skin_menu_horizontal.ini", {"MENU_HORIZONTAL_GUIA"},
              false, 130, 554, true);
    construye(AyudaInterfazFrame, "AyudaInterfazFrame", "skin_ayuda_forma_responder.ini", {}, true, 138, 148, false);
    AyudaInterfazFrame->ScrollBox1->move(40, 50);
    AyudaInterfazFrame->SubSkinFrame1->hide();
    AyudaInterfazFrame->SubSkinFrame2->hide();
    construye(GuiaFrame, "GuiaFrame", "skin_ayuda.ini", {"AYUDA_SIGUIENTE", "AYUDA_NUM_DIAPOSITIVA", "AYUDA_CERRAR"},
              true, 1, 1, true);
    GuiaFrame->ScrollBox1->move(20, 60);
    GuiaFrame->SubSkinFrame1->hide();
    GuiaFrame->SubSkinFrame2->hide();
    {
        // The finish confirmation is the only way to end the exam and to
        // close the window: a skin that cannot draw it gives way to a plain
        // panel, and the screen is built on.
        TSkinFrame* piel = nullptr;
        std::optional<std::string> falta;
        try {
            construye(piel, "FinalizarFrame", "skin_finalizar_ventana.ini",
                      {"FINALIZAR_ACEPTAR", "FINALIZAR_CANCELAR"}, false, 465, 400, false);
            falta = FaltaEnPielFinalizar(*piel);
            if (falta)
                Avisa(TipoAviso::Advertencia, "skin_finalizar_ventana.ini " + *falta +
                                                  ": el panel para finalizar se muestra sin su apariencia.");
        } catch (const std::exception& e) {
            Avisa(TipoAviso::Error, e.what());
            falta = e.what();
        }
        if (!falta) {
            FinalizarFrame = piel;
        } else {
            std::string cancelar, aceptar;
            if (piel)
                for (const auto& a : piel->SkinForm1->HotAreas()) {
                    if (a.name == "FINALIZAR_CANCELAR") cancelar = a.text1;
                    if (a.name == "FINALIZAR_ACEPTAR") aceptar = a.text1;
                }
            delete piel;
            auto* simple = new TPanelFinalizar(Panel1, MenuHorizontalFrame, cancelar, aceptar);
            simple->OnBoton = [despacha](const std::string& id) { despacha(id, Qt::LeftButton, {}, 0, 0); };
            simple->hide();
            simple->move(465, 400);
            FinalizarFrame = simple;
        }
        lblGuardado->Evita(FinalizarFrame);
    }
    construye(InfoPersonalFrame, "InfoPersonalFrame", "skin_info_personal.ini", {"INFO_PERSONAL_CERRAR"}, true, 345,
              255, false);
    construye(FormularioFrame, "FormularioFrame", "skin_formulario.ini", {}, true, 260, 195, false);
    FormularioFrame->ScrollBox1->setGeometry(207, 60, 290, 271);
    FormularioFrame->ScrollBox1->hide();
    FormularioFrame->SubSkinFrame2->hide();
    // The sheet buttons are part of the formula panel; without their skin the
    // panel has no buttons.
    prepara(FormularioFrame->SubSkinFrame1, "SubSkinFrame1", "skin_formulario_nivel1.ini",
            {"FORMULARIO_NIVEL1_FACTORESDECONVERSION", "FORMULARIO_NIVEL1_FISICA", "FORMULARIO_NIVEL1_MATEMATICAS",
             "FORMULARIO_NIVEL1_QUIMICA"},
            true, 11, 62, true);
    {
        auto calculadora = std::make_unique<TSkinFrameCalculator>(Panel1);
        calculadora->setObjectName("CalculadoraFrame");
        calculadora->hide();
        calculadora->SetNotificador(&avisos_);
        calculadora->LoadSkin(Ruta(skins / "skin_calculadora.ini"));
        calculadora->SetBotonesValidos(kTeclasCalculadora);
        calculadora->SkinForm1->SetEasyMove(true);
        calculadora->move(440, 271);
        CalculadoraFrame = calculadora.release();
    }
    construye(RelojFrame, "RelojFrame", "skin_reloj.ini", {"RELOJ_TIEMPO", "RELOJ_PAQUETES"}, false, 21, 45, true);
}

void TFExamen::EntradasPersonales() {
    MenuHorizontalFrame->SkinForm1->SetAreaText("MENU_HORIZONTAL_NOMBRE", 1, ficha_);
    MenuHorizontalFrame->SkinForm1->SetAreaText("MENU_HORIZONTAL_NOMBRE", 2, "");
    const auto etiquetas = InfoPersonalFrame->Labels();
    for (size_t i = 0; i < etiquetas.size(); ++i) {
        etiquetas[i]->setText(i == 0 ? win1252::ToQString(ficha_) : QString());
        etiquetas[i]->raise();
        etiquetas[i]->show();
    }
    QLabel* foto = InfoPersonalFrame->Image1;
    QPixmap retrato;
    if (std::filesystem::exists(carpetaPrograma_ / "SKINS" / "Foto.png") &&
        retrato.load(Ruta(carpetaPrograma_ / "SKINS" / "Foto.png")))
        foto->setPixmap(retrato);
    foto->setScaledContents(true);
    foto->resize(125, 150);
    foto->raise();
}

void TFExamen::showEvent(QShowEvent* e) {
    if (encuadre_) {
        encuadre_->Coloca();
    } else {
        Panel1->setGeometry(50, 0, 800, 600);
        Panel1->show();
    }
    QWidget::showEvent(e);
}

void TFExamen::closeEvent(QCloseEvent* e) {
    // Without an exam (the start-up stopped before the login) there is
    // nothing to finish or save: the window just closes.
    if (Terminado() || !examenAbierto_) {
        e->accept();
        return;
    }
    e->ignore();
    // Not in the middle of a switch or of finishing: the request is dropped,
    // and the examinee can ask again once the item is on screen.
    if (sesion_ && sesion_->EnCambio()) return;
    if (despachador_) despachador_->DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
}

// ---- the exam screen as the dispatcher sees it ----

QWidget* TFExamen::PanelDe(Panel panel) const {
    switch (panel) {
        case Panel::Calculadora: return CalculadoraFrame;
        case Panel::Formulario: return FormularioFrame;
        case Panel::InfoPersonal: return InfoPersonalFrame;
        case Panel::AyudaInterfaz: return AyudaInterfazFrame;
        case Panel::Guia: return GuiaFrame;
        case Panel::Finalizar: return FinalizarFrame;
        case Panel::Malla: return NMalla21;
        case Panel::NumReac: return NumReacFrame;
        case Panel::Reloj: return RelojFrame;
        case Panel::AreaReactivo: return pnlPreview;
    }
    return nullptr;
}

bool TFExamen::Visible(Panel panel) const {
    const QWidget* w = PanelDe(panel);
    return w && !w->isHidden();
}

void TFExamen::Muestra(Panel panel, bool visible) {
    QWidget* w = PanelDe(panel);
    if (!w) return;
    w->setVisible(visible);
    // A panel that opens comes to the front (the guide covers the screen);
    // the grid and the item area stay beneath the panels.
    if (visible && panel != Panel::Malla && panel != Panel::AreaReactivo) w->raise();
    if (panel == Panel::Finalizar) MuestraPendientes(visible);
}

void TFExamen::HabilitaMalla(bool habilitada) { NMalla21->setEnabled(habilitada); }

// A panel whose skin failed to load is missing: what would go to it is
// dropped.
std::vector<std::string> TFExamen::BotonesValidosMenu() const {
    return MenuHorizontalFrame ? MenuHorizontalFrame->BotonesValidos() : std::vector<std::string>{};
}

void TFExamen::SetBotonesValidosMenu(const std::vector<std::string>& areas) {
    if (MenuHorizontalFrame) MenuHorizontalFrame->SetBotonesValidos(areas);
}

void TFExamen::SetAreaDownMenu(const std::string& area, bool down) {
    if (MenuHorizontalFrame) MenuHorizontalFrame->SkinForm1->SetAreaDown(area, down);
}

void TFExamen::RedibujaMenu() {
    if (MenuHorizontalFrame) MenuHorizontalFrame->SkinForm1->Redraw();
}

void TFExamen::SetBotonesValidosGuia(const std::vector<std::string>& areas) {
    if (GuiaFrame) GuiaFrame->SetBotonesValidos(areas);
}

void TFExamen::SetTextoGuia(const std::string& area, const std::string& texto) {
    if (GuiaFrame) GuiaFrame->SetAreaText(area, 1, texto);
}

void TFExamen::CargaDiapositiva(const std::string& ruta) {
    if (!GuiaFrame) return;
    const QSize tamano = CargaImagen(GuiaFrame->Image1, ruta);
    GuiaFrame->ScrollBox1->setGeometry(20, 60, tamano.width(), tamano.height());
    GuiaFrame->ScrollBox1->show();
}

void TFExamen::MuestraHojaFormulario(const std::string& ruta) {
    if (!FormularioFrame) return;
    CargaImagen(FormularioFrame->Image1, ruta);
    FormularioFrame->ScrollBox1->verticalScrollBar()->setValue(0);
    FormularioFrame->ScrollBox1->show();
}

int TFExamen::CeldaSeleccionada() const { return NMalla21->Seleccionada(); }

void TFExamen::MoveByKey(int tecla) { NMalla21->MoveByKey(tecla); }

void TFExamen::MarcaCelda(int celda, int estado) {
    NMalla21->SetCellStatus(celda, estado);
    NMalla21->RedrawCell(celda);
}

void TFExamen::ProcesaEventos() { QApplication::processEvents(); }

int TFExamen::ItemCount() const { return paquetes_ ? paquetes_->ItemCount() : 0; }

void TFExamen::StoreItemStatus(int reactivo, const std::string& estado) { paquetes_->StoreItemStatus(reactivo, estado); }
