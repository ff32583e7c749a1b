#include "EncuadreExamen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

std::optional<bool> OpcionPantallaCompleta(const QStringList& argumentos) {
    std::optional<bool> opcion;
    for (const QString& a : argumentos) {
        if (a == QLatin1String("--full-screen")) opcion = true;
        if (a == QLatin1String("--windowed")) opcion = false;
    }
    return opcion;
}

ModoPantalla EligeModoPantalla(bool pantallaCompleta, QSize pantalla) {
    if (pantallaCompleta) return ModoPantalla::Completa;
    const int ancho = TEncuadreExamen::kAnchoSuperficie + 2 * TEncuadreExamen::kBanda;
    // An unknown screen (no size) keeps the window as it always was.
    return pantalla.width() > 0 && pantalla.width() < ancho ? ModoPantalla::VentanaAngosta : ModoPantalla::Ventana;
}

Encaje EncajeUniforme(QSize superficie, QSize pantalla) {
    if (superficie.isEmpty() || pantalla.isEmpty()) return {};
    Encaje e;
    e.escala = std::min(double(pantalla.width()) / superficie.width(), double(pantalla.height()) / superficie.height());
    e.origen = QPointF((pantalla.width() - superficie.width() * e.escala) / 2,
                       (pantalla.height() - superficie.height() * e.escala) / 2);
    return e;
}

namespace {

// The surface in the view. A press that no widget of the surface takes
// still belongs to the widget under the pointer until the button goes up,
// as in a window: the view keeps sending the mouse here, so that widget
// gets its release (the grid, for one, selects on press and acts on release
// without taking the press).
class ProxySuperficie : public QGraphicsProxyWidget {
protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override {
        QGraphicsProxyWidget::mousePressEvent(e);
        e->accept();
    }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* e) override {
        QGraphicsProxyWidget::mouseDoubleClickEvent(e);
        e->accept();
    }
};

}  // namespace

TEncuadreExamen::TEncuadreExamen(QWidget& ventana, QWidget& superficie, ModoPantalla modo, QRect pantalla)
    : ventana_(ventana), superficie_(superficie), modo_(modo) {
    switch (modo_) {
        case ModoPantalla::Ventana:
            ventana_.setFixedSize(kAnchoSuperficie + 2 * kBanda, kAltoSuperficie);
            ventana_.move(pantalla.topLeft());
            break;
        case ModoPantalla::VentanaAngosta:
            ventana_.setFixedSize(kAnchoSuperficie, kAltoSuperficie);
            ventana_.move(pantalla.topLeft());
            break;
        case ModoPantalla::Completa: {
            vista_ = new QGraphicsView(&ventana_);
            vista_->setObjectName("VistaPantallaCompleta");
            vista_->setFrameShape(QFrame::NoFrame);
            vista_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            vista_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            vista_->setAlignment(Qt::AlignCenter);
            vista_->setBackgroundBrush(Qt::black);
            // The skins' pictures are smoothed when enlarged; texts and lines
            // are drawn at the screen's own resolution anyway.
            vista_->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
            auto* escena = new QGraphicsScene(0, 0, kAnchoSuperficie, kAltoSuperficie, vista_);
            escena->setBackgroundBrush(Qt::black);
            vista_->setScene(escena);
            superficie_.setParent(nullptr);
            superficie_.setGeometry(0, 0, kAnchoSuperficie, kAltoSuperficie);
            auto* proxy = new ProxySuperficie;
            proxy->setWidget(&superficie_);
            escena->addItem(proxy);
            superficie_.show();
            if (!pantalla.isEmpty()) ventana_.setGeometry(pantalla);
            ventana_.setWindowState(ventana_.windowState() | Qt::WindowFullScreen);
            ventana_.installEventFilter(this);
            Ajusta();
            vista_->setFocus();
            break;
        }
    }
}

void TEncuadreExamen::Coloca() {
    superficie_.setGeometry(modo_ == ModoPantalla::Ventana ? kBanda : 0, 0, kAnchoSuperficie, kAltoSuperficie);
    superficie_.show();
    if (vista_) Ajusta();
}

bool TEncuadreExamen::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == &ventana_ && (evento->type() == QEvent::Resize || evento->type() == QEvent::Show)) Ajusta();
    return QObject::eventFilter(objeto, evento);
}

void TEncuadreExamen::Ajusta() {
    if (!vista_) return;
    vista_->setGeometry(ventana_.rect());
    // The view lays out its viewport on its resize event, which waits while
    // the window is hidden; the surface is mapped right before the first
    // showing too.
    if (vista_->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent cambio(vista_->size(), QSize());
        QCoreApplication::sendEvent(vista_, &cambio);
    }
    const Encaje e = EncajeUniforme(QSize(kAnchoSuperficie, kAltoSuperficie), ventana_.size());
    vista_->setTransform(QTransform::fromScale(e.escala, e.escala));
    vista_->centerOn(kAnchoSuperficie / 2.0, kAltoSuperficie / 2.0);
}

double TEncuadreExamen::Escala() const { return vista_ ? vista_->transform().m11() : 1.0; }

QPointF TEncuadreExamen::Origen() const {
    if (vista_) return vista_->viewportTransform().map(QPointF(0, 0));
    return QPointF(superficie_.pos());
}

QPoint TEncuadreExamen::AVentana(QPointF puntoSuperficie) const {
    if (vista_) return vista_->viewportTransform().map(puntoSuperficie).toPoint();
    return superficie_.mapToParent(puntoSuperficie.toPoint());
}

std::unique_ptr<TEncuadreExamen> CreaEncuadre(QWidget& ventana, QWidget& superficie, bool pantallaCompleta,
                                              QRect pantalla) {
    if (pantalla.isEmpty() && QGuiApplication::primaryScreen())
        pantalla = QGuiApplication::primaryScreen()->geometry();
    return std::make_unique<TEncuadreExamen>(ventana, superficie, EligeModoPantalla(pantallaCompleta, pantalla.size()),
                                             pantalla);
}
