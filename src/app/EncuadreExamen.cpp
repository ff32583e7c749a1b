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
#include <QLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QToolTip>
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
    if (disponible.isEmpty()) return false;
    return disponible.height() < TEncuadreExamen::kAltoSuperficie + kBarraTitulo ||
           disponible.width() < TEncuadreExamen::kAnchoSuperficie;
}

const char* const kVentanaNoCabe =
    "La ventana del examen (800 \u00d7 600) no cabe en esta pantalla: el examen se muestra en pantalla completa.";

QRect DentroDePantalla(QSize tamano, QPoint centro, QRect pantalla) {
    QRect r(QPoint(0, 0), tamano);
    r.moveCenter(centro);
    if (pantalla.isEmpty()) return r;
    r.moveLeft(std::max(pantalla.left(), std::min(r.left(), pantalla.right() + 1 - r.width())));
    r.moveTop(std::max(pantalla.top(), std::min(r.top(), pantalla.bottom() + 1 - r.height())));
    return r;
}

namespace {

int Escalado(double v, double k) { return static_cast<int>(std::lround(v * k)); }

void EscalaDocumento(QTextDocument& doc, double k, const QFont& base) {
    QFont f = base;
    if (f.pixelSize() > 0) f.setPixelSize(Escalado(f.pixelSize(), k));
    else f.setPointSizeF(f.pointSizeF() * k);
    doc.setDefaultFont(f);
    doc.setDocumentMargin(doc.documentMargin() * k);
    QTextCursor c(&doc);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat bf = b.blockFormat();
        bf.setTopMargin(bf.topMargin() * k);
        bf.setBottomMargin(bf.bottomMargin() * k);
        bf.setLeftMargin(bf.leftMargin() * k);
        bf.setRightMargin(bf.rightMargin() * k);
        bf.setTextIndent(bf.textIndent() * k);
        c.setPosition(b.position());
        c.setBlockFormat(bf);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            QTextCharFormat cf = frag.charFormat();
            if (cf.hasProperty(QTextFormat::FontPixelSize))
                cf.setProperty(QTextFormat::FontPixelSize, Escalado(cf.intProperty(QTextFormat::FontPixelSize), k));
            if (cf.hasProperty(QTextFormat::FontPointSize))
                cf.setFontPointSize(cf.doubleProperty(QTextFormat::FontPointSize) * k);
            if (cf.isImageFormat()) {
                QTextImageFormat imf = cf.toImageFormat();
                if (imf.width() > 0) imf.setWidth(imf.width() * k);
                if (imf.height() > 0) imf.setHeight(imf.height() * k);
                cf = imf;
            }
            c.setPosition(frag.position());
            c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(cf);
        }
    }
    // Tables: their spacing, padding, borders and fixed widths.
    std::vector<QTextFrame*> marcos{doc.rootFrame()};
    while (!marcos.empty()) {
        QTextFrame* m = marcos.back();
        marcos.pop_back();
        for (QTextFrame* h : m->childFrames()) marcos.push_back(h);
        if (auto* t = qobject_cast<QTextTable*>(m)) {
            QTextTableFormat tf = t->format();
            tf.setCellPadding(tf.cellPadding() * k);
            tf.setCellSpacing(tf.cellSpacing() * k);
            tf.setBorder(tf.border() * k);
            if (tf.width().type() == QTextLength::FixedLength)
                tf.setWidth(QTextLength(QTextLength::FixedLength, tf.width().rawValue() * k));
            QList<QTextLength> anchos = tf.columnWidthConstraints();
            for (QTextLength& a : anchos)
                if (a.type() == QTextLength::FixedLength) a = QTextLength(QTextLength::FixedLength, a.rawValue() * k);
            tf.setColumnWidthConstraints(anchos);
            t->setFormat(tf);
        } else if (m != doc.rootFrame()) {
            QTextFrameFormat ff = m->frameFormat();
            ff.setPadding(ff.padding() * k);
            ff.setMargin(ff.margin() * k);
            ff.setBorder(ff.border() * k);
            m->setFrameFormat(ff);
        }
    }
}

// Containers whose children sit where the code put them (no layout of
// their own): these children move and grow with the scale.
bool ColocaASusHijos(const QWidget* w) {
    if (w->layout()) return false;
    const char* clase = w->metaObject()->className();
    return qstrcmp(clase, "QWidget") == 0 || qstrcmp(clase, "QFrame") == 0 || w->isWindow();
}

}  // namespace

void EscalaVentana(QWidget& ventana, double k) {
    if (ventana.property("escalaVentana").isValid()) return;
    ventana.setProperty("escalaVentana", k);
    QList<QWidget*> todos = ventana.findChildren<QWidget*>();
    todos.erase(std::remove_if(todos.begin(), todos.end(), [&](QWidget* w) { return w->window() != &ventana; }),
                todos.end());
    todos.prepend(&ventana);
    // Geometries and documents are read before fonts change: a text
    // display takes its widget's font as the document's on a font change.
    struct Antes {
        QWidget* w;
        QRect geometria;
        QFont fuente;
        bool fuentePropia;
    };
    std::vector<Antes> antes;
    for (QWidget* w : todos) antes.push_back({w, w->geometry(), w->font(), w == &ventana || w->testAttribute(Qt::WA_SetFont)});
    std::vector<std::pair<QTextEdit*, QFont>> documentos;
    for (QTextEdit* t : ventana.findChildren<QTextEdit*>()) documentos.emplace_back(t, t->document()->defaultFont());
    const QSize tamano = ventana.size();
    const bool fija = ventana.minimumSize() == ventana.maximumSize();

    for (const Antes& a : antes) {
        if (!a.fuentePropia) continue;
        QFont f = a.fuente;
        if (f.pixelSize() > 0) f.setPixelSize(Escalado(f.pixelSize(), k));
        else f.setPointSizeF(f.pointSizeF() * k);
        a.w->setFont(f);
    }
    static const QRegularExpression px(QStringLiteral("(\\d+(?:\\.\\d+)?)px"));
    for (QWidget* w : todos) {
        const QString hoja = w->styleSheet();
        if (hoja.isEmpty()) continue;
        QString nueva;
        qsizetype desde = 0;
        for (auto it = px.globalMatch(hoja); it.hasNext();) {
            const auto m = it.next();
            nueva += hoja.mid(desde, m.capturedStart() - desde);
            nueva += QString::number(std::max(1, Escalado(m.captured(1).toDouble(), k))) + QStringLiteral("px");
            desde = m.capturedEnd();
        }
        nueva += hoja.mid(desde);
        w->setStyleSheet(nueva);
    }
    for (const Antes& a : antes) {
        QWidget* padre = a.w->parentWidget();
        if (a.w == &ventana || !padre || !ColocaASusHijos(padre)) continue;
        const QRect g = a.geometria;
        const QRect n(QPoint(Escalado(g.x(), k), Escalado(g.y(), k)), QSize(Escalado(g.width(), k), Escalado(g.height(), k)));
        if (a.w->minimumSize() == a.w->maximumSize() && a.w->minimumWidth() > 0) a.w->setFixedSize(n.size());
        a.w->setGeometry(n);
    }
    for (auto& [t, fuente] : documentos) EscalaDocumento(*t->document(), k, fuente);
    const QSize grande(Escalado(tamano.width(), k), Escalado(tamano.height(), k));
    if (fija) {
        ventana.setFixedSize(grande);
    } else if (ventana.layout()) {
        ventana.layout()->invalidate();
        ventana.adjustSize();
    } else {
        ventana.resize(grande);
    }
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
    : ventana_(ventana), pantalla_(pantalla), superficie_(superficie), modo_(modo) {
    qApp->installEventFilter(this);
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
            // Hints over the scaled screen are written at its scale.
            if (Escala() > 1.01) {
                fuenteAyudas_ = QToolTip::font();
                QFont f = *fuenteAyudas_;
                if (f.pixelSize() > 0) f.setPixelSize(Escalado(f.pixelSize(), Escala()));
                else f.setPointSizeF(f.pointSizeF() * Escala());
                QToolTip::setFont(f);
            }
            break;
        }
    }
}

TEncuadreExamen::~TEncuadreExamen() {
    if (fuenteAyudas_) QToolTip::setFont(*fuenteAyudas_);
}

void TEncuadreExamen::ColocaOtra(QWidget& otra) {
    QRect pantalla = pantalla_;
    if (pantalla.isEmpty() && otra.screen()) pantalla = otra.screen()->availableGeometry();
    // In full screen over the exam, centred on it; else where it was put,
    // pulled inside the screen.
    const QRect marco = otra.frameGeometry();
    QPoint centro = marco.center();
    if (otra.property("escalaVentana").isValid() || modo_ == ModoPantalla::Completa)
        centro = ventana_.isVisible() ? ventana_.geometry().center() : pantalla.center();
    const QRect r = DentroDePantalla(marco.size(), centro, pantalla);
    if (r.topLeft() != marco.topLeft()) otra.move(r.topLeft());
}

void TEncuadreExamen::Coloca() {
    superficie_.setGeometry(modo_ == ModoPantalla::Ventana ? kBanda : 0, 0, kAnchoSuperficie, kAltoSuperficie);
    superficie_.show();
    if (vista_) Ajusta();
}

bool TEncuadreExamen::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == &ventana_ && (evento->type() == QEvent::Resize || evento->type() == QEvent::Show)) Ajusta();
    if ((evento->type() == QEvent::Show || evento->type() == QEvent::Resize) && objeto != &ventana_ &&
        objeto->isWidgetType()) {
        auto* otra = static_cast<QWidget*>(objeto);
        const Qt::WindowType tipo = otra->windowType();
        if (otra->isWindow() && otra != &superficie_ && !otra->graphicsProxyWidget() &&
            (tipo == Qt::Dialog || tipo == Qt::Window || tipo == Qt::Sheet || tipo == Qt::Tool)) {
            if (evento->type() == QEvent::Show && modo_ == ModoPantalla::Completa && Escala() > 1.01)
                EscalaVentana(*otra, Escala());
            ColocaOtra(*otra);
        }
    }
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
