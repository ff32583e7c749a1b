/*
 * Implements the audio prompt panel and its bar. Construir lays out the button picture, bar and
 * time label from the prompt's keys, attaches the stream, and shows the panel only when there is
 * one. A left press nudges the panel one pixel down and right, and the release moves it back,
 * opens the stream if needed and starts play. The player's signals then drive the bar, the
 * countdown and the end of play. SetEstado maps each state to a picture and the enabled flag, and
 * estadoAntesDePlay_ holds the state to go back to when the output fails.
 */
#include "UPanelAudio.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "UVistaComun.h"

using reactivos::EstadoAudio;

void TBarraAudio::SetColores(const QColor& lleno, const QColor& fondo) {
    lleno_ = lleno;
    fondo_ = fondo;
    update();
}

void TBarraAudio::SetValor(int porcentaje) {
    valor_ = std::clamp(porcentaje, 0, 100);
    update();
}

void TBarraAudio::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fondo_);
    // Integer arithmetic: a 150-pixel bar at 33% fills 150*33/100 = 49 pixels.
    p.fillRect(QRect(0, 0, width() * valor_ / 100, height()), lleno_);
}

TPanelAudio::TPanelAudio(QWidget* parent)
    : QFrame(parent),
      imgPlay_(new QLabel(this)),
      barra_(new TBarraAudio(this)),
      lblAudio_(new QLabel(this)),
      reproductor_(this) {
    setObjectName("pnlAudio");
    imgPlay_->setObjectName("imgPlay");
    barra_->setObjectName("BarraAudio");
    lblAudio_->setObjectName("lblAudio");
    imgPlay_->setAttribute(Qt::WA_TransparentForMouseEvents);
    barra_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblAudio_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    hide();

    connect(&reproductor_, &TReproductorAudio::progreso, this, [this] {
        barra_->SetValor(reproductor_.Progreso());
        // The label shows the remaining time, total minus elapsed. MuestraTiempo shows any
        // negative value as zero.
        MuestraTiempo(reproductor_.SegundosTotales() - reproductor_.SegundosTranscurridos());
    });
    connect(&reproductor_, &TReproductorAudio::terminado, this, [this] {
        // This pops one override cursor from the application stack. The new state is left to
        // whoever handles reproduccionTerminada.
        QApplication::restoreOverrideCursor();
        unsetCursor();
        emit reproduccionTerminada();
    });
    connect(&reproductor_, &TReproductorAudio::reiniciado, this, [this] {
        barra_->SetValor(0);
        MuestraTiempo(reproductor_.SegundosTotales());
    });
    connect(&reproductor_, &TReproductorAudio::sinSalida, this, [this] {
        // The state is rolled back only if play had begun. The click is enabled again and the bar
        // and time are reset, so the failed play leaves no trace on the panel.
        if (estado_ == EstadoAudio::Reproduciendo) SetEstado(estadoAntesDePlay_);
        habilitado_ = true;
        barra_->SetValor(0);
        MuestraTiempo(reproductor_.SegundosTotales());
        emit sinSalida();
    });
}

QString TPanelAudio::FormatoTiempo(int segundos) {
    return QString::asprintf("%.2d:%.2d", segundos / 60, segundos % 60);
}

QString TPanelAudio::TextoTiempo() const { return lblAudio_->text(); }
int TPanelAudio::ValorBarra() const { return barra_->Valor(); }

void TPanelAudio::MuestraTiempo(int segundos) { lblAudio_->setText(FormatoTiempo(std::max(segundos, 0))); }

void TPanelAudio::Construir(const reactivos::TAudioPrompt& a,
                            const std::function<QPixmap(const std::string&)>& imagen,
                            std::optional<std::string> mp3) {
    hide();
    move(a.rect.x, a.rect.y);
    // The bar layout is used only when the size keys were read and the bar has a width. The panel
    // is then the picture width plus the bar width.
    if (a.tamanoLeido && a.barraW != 0) {
        const int ancho = a.rect.w + a.barraW, alto = a.rect.h;
        resize(ancho, alto);
        imgPlay_->setGeometry(0, 0, a.rect.w, a.rect.h);
        imgPlay_->setScaledContents(true);
        // Example: picture 40x30 and bar 200 wide, 10 high. The panel is 240 wide, the bar sits at
        // top 10, x 45, width 157, ending at 202, and the 33-pixel label starts at 207.
        const int top = alto / 2 - a.barraH / 2;
        barra_->setGeometry(a.rect.w + 5, top, std::max(a.barraW - 43, 0), a.barraH);
        barra_->SetColores(vista::ColorQt(a.barraColor1), vista::ColorQt(a.barraColor2));
        QFont f = lblAudio_->font();
        f.setPixelSize(11);
        lblAudio_->setFont(f);
        const int altoTexto = lblAudio_->fontMetrics().height();
        lblAudio_->setGeometry(ancho - 33, alto / 2 - altoTexto / 2, 33, altoTexto);
        QPalette pal = lblAudio_->palette();
        pal.setColor(QPalette::WindowText, vista::ColorQt(a.barraColorTexto));
        lblAudio_->setPalette(pal);
        barra_->show();
        lblAudio_->show();
    } else {
        // Without a bar, the picture is drawn unscaled at the top left, and the panel is only the
        // picture's size.
        resize(a.rect.w, a.rect.h);
        imgPlay_->setGeometry(0, 0, a.rect.w, a.rect.h);
        imgPlay_->setScaledContents(false);
        imgPlay_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        barra_->hide();
        lblAudio_->hide();
    }
    // The three pictures load only when the first is named, and then the state becomes Listo.
    // Otherwise the button stays hidden.
    if (!a.imagen1.empty()) {
        imagenes_ = {imagen(a.imagen1), imagen(a.imagen2), imagen(a.imagen3)};
        SetEstado(EstadoAudio::Listo);
    } else {
        imgPlay_->hide();
    }
    mp3_ = std::move(mp3);
    // With no stream, the panel stays hidden from the hide() above.
    if (!mp3_) return;
    // The stream is opened now so the total time shows before the first click.
    reproductor_.Abrir(*mp3_);
    barra_->SetValor(0);
    MuestraTiempo(reproductor_.SegundosTotales());
    show();
}

void TPanelAudio::SetEstado(EstadoAudio estado) {
    estado_ = estado;
    switch (estado) {
        case EstadoAudio::Ninguno:
            // Ninguno only hides the picture. It leaves habilitado_ as it was and asks for no
            // repaint.
            imgPlay_->hide();
            return;
        case EstadoAudio::Listo:
            imgPlay_->setPixmap(imagenes_[0]);
            habilitado_ = true;
            break;
        case EstadoAudio::Reproduciendo:
            imgPlay_->setPixmap(imagenes_[1]);
            habilitado_ = false;
            break;
        case EstadoAudio::Agotado:
            imgPlay_->setPixmap(imagenes_[2]);
            habilitado_ = false;
            break;
    }
    imgPlay_->show();
    if (parentWidget()) parentWidget()->update();
}

void TPanelAudio::mousePressEvent(QMouseEvent* e) {
    // A press while disabled or without a stream leaves presionado_ false, so its release also
    // does nothing.
    if (e->button() != Qt::LeftButton || !habilitado_ || !mp3_) return;
    presionado_ = true;
    move(pos() + QPoint(1, 1));
}

void TPanelAudio::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !presionado_) return;
    presionado_ = false;
    move(pos() - QPoint(1, 1));
    if (!reproductor_.TieneEntrada()) {
        reproductor_.Abrir(*mp3_);
        MuestraTiempo(reproductor_.SegundosTotales());
    }
    if (!reproductor_.Valido()) return;
    // The state is saved before Play so the sinSalida handler can restore it. A failed Play
    // returns with the state and the enabled flag unchanged.
    estadoAntesDePlay_ = estado_;
    if (!reproductor_.Play()) return;
    habilitado_ = false;
    SetEstado(EstadoAudio::Reproduciendo);
}
