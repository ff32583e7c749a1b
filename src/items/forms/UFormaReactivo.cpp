#include "UFormaReactivo.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "UBotonImagen.h"
#include "UCargaImagenes.h"
#include "UHtmlLabel.h"
#include "UPanelAudio.h"
#include "UVistaComun.h"
#include "UfWeb.h"
#include "Win1252Qt.h"

namespace {

constexpr const char* kSinSalidaDeAudio =
    "No se pudo reproducir el audio porque este equipo no tiene una salida de sonido disponible. "
    "Esta reproducción no se contó. Avise al aplicador.";

// The small answer-type icon beside the caption: a white pencil on a blue
// rounded square.
QPixmap IconoTipoRespuesta() {
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 110, 190));
    p.setPen(QPen(QColor(220, 230, 245), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, 21, 21), 4, 4);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 16), QPointF(15, 7));
    p.setPen(QPen(QColor(255, 200, 80), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 7), QPointF(16.5, 5.5));
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(QPointF(4.5, 18), QPointF(9, 18));
    return pm;
}

}  // namespace

// Watches the whole program's input on the form's behalf. It is an object of
// its own because a type's eventFilter override is meant for the controls it
// was installed on: handed every event of the program, a type that takes a
// press or an arrow key as its own would take it from the item grid, the
// menus and every other control outside the form.
class TFormaReactivo::TVigiaEntrada : public QObject {
public:
    explicit TVigiaEntrada(TFormaReactivo& forma) : forma_(forma) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        switch (evento->type()) {
            case QEvent::MouseButtonRelease:
            case QEvent::KeyRelease:
            case QEvent::Drop:
            case QEvent::Wheel:
            case QEvent::InputMethod:
                if (auto* w = qobject_cast<QWidget*>(objeto); w && (w == &forma_ || forma_.isAncestorOf(w)))
                    forma_.Cambio();
                break;
            default:
                break;
        }
        // Only watches: the event goes on to whoever it was meant for.
        return false;
    }

private:
    TFormaReactivo& forma_;
};

TFormaReactivo::TFormaReactivo(TContextoReactivo contexto, QWidget* owner)
    : QWidget(owner), contexto_(std::move(contexto)) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(74, 74, 74));
    setPalette(pal);
    resize(kAncho, kAlto);
    // Every edit path of every type starts with input to one of the form's
    // controls; watching it here spares each type its own notification.
    vigia_ = std::make_unique<TVigiaEntrada>(*this);
}

void TFormaReactivo::Cambio() {
    if (cambioEnCola_) return;
    cambioEnCola_ = true;
    // After the event that caused it has been handled by the control.
    QTimer::singleShot(0, this, [this] {
        cambioEnCola_ = false;
        emit RespuestaCambiada();
    });
}

TFormaReactivo::~TFormaReactivo() {
    // No more watching while the controls are being destroyed.
    vigia_.reset();
    // The audio panel stops its prompt as it is destroyed with the form.
    QApplication::restoreOverrideCursor();
}

std::optional<std::filesystem::path> TFormaReactivo::Ruta(const std::string& nombre) const {
    return reactivos::RutaMedio(contexto_.carpetaMedios, nombre);
}

bool TFormaReactivo::CargaImagenMedio(QLabel* control, const std::string& nombre) const {
    const auto ruta = Ruta(nombre);
    return ruta && CargaImagen(control, *ruta, contexto_.Clave(), contexto_.fetcher);
}

QImage TFormaReactivo::CargaPictureMedio(const std::string& nombre) const {
    QImage img;
    const auto ruta = Ruta(nombre);
    if (ruta) CargaPicture(img, *ruta, contexto_.Clave(), contexto_.fetcher);
    return img;
}

std::optional<std::string> TFormaReactivo::CargaStreamMedio(const std::string& nombre) const {
    const auto ruta = Ruta(nombre);
    std::string stream;
    if (!ruta || !CargaStream(stream, *ruta, contexto_.Clave(), contexto_.fetcher)) return std::nullopt;
    return stream;
}

std::string TFormaReactivo::CargaTextoMedio(const std::string& nombre) const {
    const auto ruta = Ruta(nombre);
    return ruta ? CargaTexto(*ruta, contexto_.Clave(), contexto_.fetcher) : std::string();
}

void TFormaReactivo::Avisa(TipoAviso tipo, const std::string& texto) const {
    // Without a notifier (an author's preview) the message only reaches the log.
    if (contexto_.avisos)
        contexto_.avisos->Muestra(tipo, texto);
    else
        qWarning("%s", texto.c_str());
}

void TFormaReactivo::LoadItem(const std::string& stream) {
    delete contenido_;
    contenido_ = nullptr;
    pnlAudio_ = nullptr;
    btnWeb_ = nullptr;
    imgBack_ = nullptr;
    pnlTexto_ = nullptr;
    AntesDeCargar();
    if (!Modelo().Load(stream)) return;

    contenido_ = new QWidget(this);
    contenido_->setObjectName("contenido");
    contenido_->setGeometry(0, 0, kAncho, kAlto);
    ConstruirComun();
    if (UsaPanelTexto()) ConstruirPanelTexto();
    ConstruirTipo();
    ConstruirAudio();
    ConstruirBotonPaginas();
    MostrarRespuestas();
    contenido_->show();
}

void TFormaReactivo::ConstruirComun() {
    const reactivos::TModeloReactivo& m = Modelo();

    imgBack_ = new QLabel(contenido_);
    imgBack_->setObjectName("ImgBack");
    imgBack_->setScaledContents(true);
    imgBack_->setGeometry(vista::RectQt(m.Fondo().rect));
    if (!m.Fondo().imagen.empty()) CargaImagenMedio(imgBack_, m.Fondo().imagen);
    imgBack_->lower();

    lblEncabezado_ = new THtmlLabel(contenido_);
    lblEncabezado_->setObjectName("lblEncabezado");
    lblEncabezado_->setGeometry(8, 6, 466, 28);
    lblEncabezado_->SetHtml(m.Encabezado());

    lblHeader2_ = new THtmlLabel(contenido_);
    lblHeader2_->setObjectName("lblHeader2");
    lblHeader2_->setGeometry(480, 8, 112, 20);
    lblHeader2_->SetHtmlQt(m.Ingles() ? "<font color=\"#FFFFFF\">Type of answer</font>"
                                      : " <font color=\"#FFFFFF\">Tipo de respuesta</font> ");

    icono_ = new QLabel(contenido_);
    icono_->setObjectName("imgTipoRespuesta");
    icono_->setGeometry(594, 5, 22, 22);
    icono_->setPixmap(IconoTipoRespuesta());
}

void TFormaReactivo::ConstruirPanelTexto() {
    const reactivos::TPanel& p = Modelo().PanelTexto();
    pnlTexto_ = new THtmlLabel(contenido_);
    pnlTexto_->setObjectName("pnlTexto");
    pnlTexto_->setGeometry(vista::RectQt(p.rect));
    pnlTexto_->setFont(vista::FuenteQt(p.fuente, font()));
    pnlTexto_->SetColorTexto(vista::ColorQt(p.fuente.color));
}

void TFormaReactivo::ConstruirAudio() {
    const auto& audio = Modelo().Audio();
    if (!audio) return;
    pnlAudio_ = new TPanelAudio(contenido_);
    pnlAudio_->Construir(
        *audio,
        [this](const std::string& nombre) {
            const QImage img = nombre.empty() ? QImage() : CargaPictureMedio(nombre);
            return QPixmap::fromImage(img);
        },
        CargaStreamMedio(audio->archivo));
    if (Modelo().AudioRestaurado())
        pnlAudio_->SetEstado(Modelo().EstadoAudioSegunCuenta(pnlAudio_->HayStream()));
    connect(pnlAudio_, &TPanelAudio::sinSalida, this,
            [this] { Avisa(TipoAviso::Advertencia, kSinSalidaDeAudio); });
    connect(pnlAudio_, &TPanelAudio::reproduccionTerminada, this, [this] {
        Modelo().AudioReproducido();
        AudioTerminado();
        pnlAudio_->SetEstado(Modelo().EstadoAudioSegunCuenta(pnlAudio_->HayStream()));
    });
}

void TFormaReactivo::ConstruirBotonPaginas() {
    const auto& paginas = Modelo().Paginas();
    if (!paginas) return;
    btnWeb_ = new TBotonImagen(contenido_, true);
    btnWeb_->setObjectName("btnWeb");
    btnWeb_->setGeometry(vista::RectQt(paginas->rect));
    btnWeb_->hide();
    if (!paginas->imagen.empty()) {
        const QImage img = CargaPictureMedio(paginas->imagen);
        if (!img.isNull()) {
            btnWeb_->SetImagen(QPixmap::fromImage(img));
            btnWeb_->show();
        }
    }
    connect(btnWeb_, &TBotonImagen::clic, this, &TFormaReactivo::AbrirPaginas);
}

void TFormaReactivo::AbrirPaginas() {
    const auto& paginas = Modelo().Paginas();
    if (!paginas) return;
    // A page file that is missing, unreadable or named outside the media
    // folder is reported as the exam window reports a file it cannot open;
    // the viewer is not shown.
    const auto ruta = Ruta(paginas->archivo);
    auto noSeAbre = [this](const std::string& nombre) {
        Avisa(TipoAviso::Error, "No se puede abrir el archivo " + nombre);
    };
    if (!ruta) {
        noSeAbre(win1252::ToUtf8(paginas->archivo));
        return;
    }
    TfWeb web(this);
    try {
        web.Open(*ruta, contexto_.carpetaMedios, contexto_.Clave());
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
        const std::u8string nombre = ruta->u8string();
        noSeAbre(std::string(nombre.begin(), nombre.end()));
        return;
    }
    web.exec();
}
