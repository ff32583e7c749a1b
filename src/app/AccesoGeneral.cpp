#include "AccesoGeneral.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>

#include "MarcoFoco.h"

// The ring: a child of the focused control's parent, above its siblings,
// that lets the mouse through and paints nothing but the two bands.
class TMarcoFocoGeneral : public QWidget {
public:
    explicit TMarcoFocoGeneral(QWidget* padre) : QWidget(padre) {
        setObjectName(QStringLiteral("MarcoFocoGeneral"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setProperty(TAccesoGeneral::kFocoPropio, true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        skin::DibujaMarcoFoco(p, rect(), TAccesoGeneral::kBanda, TAccesoGeneral::kBanda);
    }
};

namespace {

QMetaMethod SenalClic(const QWidget* w) {
    const QMetaObject* m = w->metaObject();
    const int i = m->indexOfSignal("clic()");
    return i >= 0 ? m->method(i) : QMetaMethod();
}

}  // namespace

bool EsBoton(const QWidget* w) { return w && (qobject_cast<const QAbstractButton*>(w) || SenalClic(w).isValid()); }

bool PulsaBoton(QWidget* w) {
    if (!w || !w->isEnabled() || !w->isVisible()) return false;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->click();
        return true;
    }
    const QMetaMethod clic = SenalClic(w);
    return clic.isValid() && clic.invoke(w, Qt::DirectConnection);
}

TAccesoGeneral::TAccesoGeneral(QObject* dueno) : QObject(dueno) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        if (!ahora) Rodea(nullptr);
    });
}

TAccesoGeneral::~TAccesoGeneral() {
    if (marco_) delete marco_.data();
}

QWidget* TAccesoGeneral::Rodeado() const { return marco_ && marco_->isVisible() ? rodeado_.data() : nullptr; }
QWidget* TAccesoGeneral::Marco() const { return marco_; }

bool TAccesoGeneral::ConRing(const QWidget* w) {
    if (!w || w->isWindow() || !w->parentWidget()) return false;
    if (w->property(kFocoPropio).toBool() || qobject_cast<const QGraphicsView*>(w)) return false;
    // Lists that drop down from a box draw their current line themselves.
    const Qt::WindowType tipo = w->window()->windowType();
    return tipo != Qt::Popup && tipo != Qt::ToolTip;
}

void TAccesoGeneral::Rodea(QWidget* w) {
    if (!ConRing(w)) w = nullptr;
    if (rodeado_ && rodeado_ != w) rodeado_->removeEventFilter(this);
    rodeado_ = w;
    if (!w) {
        if (marco_) marco_->hide();
        return;
    }
    w->installEventFilter(this);
    if (!marco_) marco_ = new TMarcoFocoGeneral(w->parentWidget());
    else if (marco_->parentWidget() != w->parentWidget()) marco_->setParent(w->parentWidget());
    Coloca();
}

void TAccesoGeneral::Coloca() {
    if (!marco_ || !rodeado_) return;
    QWidget* w = rodeado_;
    if (!w->isVisible()) {
        marco_->hide();
        return;
    }
    // Outside the control, so nothing of it is covered; pulled in where the
    // parent's edge would cut it off.
    const int m = 2 * kBanda;
    QRect r = w->geometry().adjusted(-m, -m, m, m) & w->parentWidget()->rect();
    marco_->setGeometry(r);
    // The ring only: the control shows through its middle.
    QRegion anillo(marco_->rect());
    anillo -= QRegion(marco_->rect().adjusted(m, m, -m, -m));
    marco_->setMask(anillo);
    marco_->raise();
    marco_->show();
    marco_->update();
}

bool TAccesoGeneral::eventFilter(QObject* objeto, QEvent* e) {
    switch (e->type()) {
        case QEvent::FocusIn:
            if (auto* w = qobject_cast<QWidget*>(objeto); w && w != marco_) Rodea(w);
            break;
        case QEvent::FocusOut:
            if (objeto == rodeado_) {
                auto* f = static_cast<QFocusEvent*>(e);
                // A window that is left keeps its place for when it comes back.
                if (f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason)
                    Rodea(nullptr);
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            if (objeto == rodeado_) Coloca();
            break;
        case QEvent::ParentChange:
            if (objeto == rodeado_) Rodea(rodeado_);
            break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            const bool intro = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            const auto mods = k->modifiers() & ~Qt::KeypadModifier;
            auto* w = qobject_cast<QWidget*>(objeto);
            if (!w || mods != Qt::NoModifier || k->isAutoRepeat() || !EsBoton(w) || !w->hasFocus()) break;
            // A picture button has no key of its own: Space presses it too.
            if (intro || (k->key() == Qt::Key_Space && !qobject_cast<QAbstractButton*>(w))) return PulsaBoton(w);
            break;
        }
        default: break;
    }
    return false;
}
