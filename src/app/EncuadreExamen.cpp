#include "EncuadreExamen.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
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
#include <mutex>
#include <vector>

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

bool VentanaNoCabe(QRect disponible) {
    // Room for the tallest usual title bar.
    constexpr int kBarraTitulo = 40;
    return disponible.height() > 0 && disponible.height() < TEncuadreExamen::kAltoSuperficie + kBarraTitulo;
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
    // Tab past the last control of the surface goes round to the first (and
    // Shift+Tab the other way), as in a window; the item alone would stop.
    bool focusNextPrevChild(bool next) override {
        if (QGraphicsProxyWidget::focusNextPrevChild(next)) return true;
        QWidget* superficie = widget();
        if (!superficie) return false;
        QWidget* w = next ? superficie->nextInFocusChain() : superficie->previousInFocusChain();
        for (int i = 0; w && w != superficie && i < 10000;
             ++i, w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
            if (w->isEnabled() && w->isVisibleTo(superficie) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
                w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        return false;
    }
};

// What a screen reader finds of the full screen: the view holds the embedded
// surface as its child, and the surface leads back up to the view, so the
// panels, hot areas, grid cells and clock are reached from the exam window
// as they are in a window.
std::vector<QWidget*> Embebidos(const QGraphicsView* vista) {
    std::vector<QWidget*> w;
    if (!vista->scene()) return w;
    for (QGraphicsItem* item : vista->scene()->items(Qt::AscendingOrder))
        if (item->isWidget())
            if (auto* proxy = qobject_cast<QGraphicsProxyWidget*>(static_cast<QGraphicsWidget*>(item)))
                if (proxy->widget()) w.push_back(proxy->widget());
    return w;
}

class VistaAccesible : public QAccessibleWidget {
public:
    explicit VistaAccesible(QGraphicsView* v) : QAccessibleWidget(v, QAccessible::Client) {}
    int childCount() const override { return QAccessibleWidget::childCount() + int(Embebidos(V()).size()); }
    QAccessibleInterface* child(int i) const override {
        const int propios = QAccessibleWidget::childCount();
        if (i < propios) return QAccessibleWidget::child(i);
        const auto e = Embebidos(V());
        return i - propios < int(e.size()) ? QAccessible::queryAccessibleInterface(e[size_t(i - propios)]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        const auto e = Embebidos(V());
        for (size_t k = 0; hijo && k < e.size(); ++k)
            if (hijo->object() == e[k]) return QAccessibleWidget::childCount() + int(k);
        return QAccessibleWidget::indexOfChild(hijo);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (QWidget* w : Embebidos(V()))
            if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w); i && i->rect().contains(x, y))
                return i;
        return QAccessibleWidget::childAt(x, y);
    }

private:
    QGraphicsView* V() const { return static_cast<QGraphicsView*>(widget()); }
};

class EmbebidoAccesible : public QAccessibleWidget {
public:
    explicit EmbebidoAccesible(QWidget* w) : QAccessibleWidget(w, QAccessible::Client) {}
    QAccessibleInterface* parent() const override {
        if (QGraphicsView* v = Vista()) return QAccessible::queryAccessibleInterface(v);
        return QAccessibleWidget::parent();
    }
    // Where it is seen: through the view's scaling.
    QRect rect() const override {
        QGraphicsProxyWidget* proxy = widget()->graphicsProxyWidget();
        QGraphicsView* v = Vista();
        if (!proxy || !v) return QAccessibleWidget::rect();
        const QRect enVista = v->mapFromScene(proxy->sceneBoundingRect()).boundingRect();
        return QRect(v->viewport()->mapToGlobal(enVista.topLeft()), enVista.size());
    }

private:
    QGraphicsView* Vista() const {
        QGraphicsProxyWidget* proxy = widget()->graphicsProxyWidget();
        return proxy && proxy->scene() && !proxy->scene()->views().isEmpty() ? proxy->scene()->views().first()
                                                                             : nullptr;
    }
};

QAccessibleInterface* FabricaAccesible(const QString& clase, QObject* objeto) {
    if (clase == QLatin1String("QGraphicsView") && objeto->objectName() == QLatin1String("VistaPantallaCompleta"))
        return new VistaAccesible(static_cast<QGraphicsView*>(objeto));
    if (clase == QLatin1String("QWidget"))
        if (auto* w = qobject_cast<QWidget*>(objeto); w && w->isWindow() && w->graphicsProxyWidget())
            return new EmbebidoAccesible(w);
    return nullptr;
}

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
            static std::once_flag accesible;
            std::call_once(accesible, [] { QAccessible::installFactory(FabricaAccesible); });
            auto* proxy = new ProxySuperficie;
            proxy->setWidget(&superficie_);
            // The surface itself is no tab stop, but the focus of its
            // controls passes through its item: the item must take focus for
            // the view to hand it keys.
            proxy->setFlag(QGraphicsItem::ItemIsFocusable);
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

QWidget* FocoTeclado() {
    QWidget* foco = QApplication::focusWidget();
    auto* vista = qobject_cast<QGraphicsView*>(foco);
    QGraphicsItem* item = vista && vista->scene() ? vista->scene()->focusItem() : nullptr;
    if (!item || !item->isWidget()) return foco;
    auto* proxy = qobject_cast<QGraphicsProxyWidget*>(static_cast<QGraphicsWidget*>(item));
    if (!proxy || !proxy->widget()) return foco;
    QWidget* dentro = proxy->widget()->focusWidget();
    return dentro ? dentro : proxy->widget();
}

std::unique_ptr<TEncuadreExamen> CreaEncuadre(QWidget& ventana, QWidget& superficie, bool pantallaCompleta,
                                              QRect pantalla) {
    if (pantalla.isEmpty() && QGuiApplication::primaryScreen())
        pantalla = QGuiApplication::primaryScreen()->geometry();
    return std::make_unique<TEncuadreExamen>(ventana, superficie, EligeModoPantalla(pantallaCompleta, pantalla.size()),
                                             pantalla);
}
