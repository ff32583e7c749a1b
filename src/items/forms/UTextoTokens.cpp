/*
 * Draws HTML text whose links are tokens and turns each link into a place that can be hit-tested.
 * Rehacer lays the text out in a QTextDocument at the view's width, grows the view to the text's
 * height and rebuilds the list of places from each anchor fragment's line rectangles. Painting,
 * hit tests, keys and accessibility all read that list. The focused place is kept in range across
 * rebuilds and announced both as a signal and as an accessibility focus event. TTextoTokens
 * scrolls the view and keeps the focused place visible.
 */
#include "UTextoTokens.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextBlock>
#include <QTextLayout>

#include "UHtmlLabel.h"
#include "Win1252Qt.h"

namespace {

// One token place as a child of the view for screen readers.
class TAccesibleToken : public QAccessibleInterface {
public:
    TAccesibleToken(TVistaTokens* vista, int i) : vista_(vista), i_(i) {}
    // After a rebuild shrinks the list, or once the view is gone, an index past the count makes
    // this child invalid.
    bool isValid() const override { return vista_ && i_ < vista_->Cantidad(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return vista_ ? vista_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(vista_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return isValid() && t == QAccessible::Name ? vista_->NombreAccesible(i_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = vista_->Ocurrencia(i_).rect;
        // Screen readers take screen coordinates, while places are kept in view coordinates.
        return QRect(vista_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        // A place reads as focused only while the view itself has keyboard focus and the view's
        // focus sits on that place.
        s.focused = isValid() && vista_->hasFocus() && vista_->Foco() == i_;
        return s;
    }

private:
    QPointer<TVistaTokens> vista_;
    int i_;
};

// The view with one child per token place.
class TAccesibleVista : public QAccessibleWidget {
public:
    explicit TAccesibleVista(TVistaTokens* v) : QAccessibleWidget(v, QAccessible::List) {}
    ~TAccesibleVista() override { Limpia(); }
    TVistaTokens* Vista() const { return static_cast<TVistaTokens*>(widget()); }
    int childCount() const override { return Vista()->Cantidad(); }
    // Each child is created on first request and registered so it gets an id. Later requests look
    // it up by that id, so a place keeps the same interface until Limpia.
    QAccessibleInterface* child(int i) const override {
        if (i < 0 || i >= childCount()) return nullptr;
        auto it = hijos_.find(i);
        if (it != hijos_.end()) return QAccessible::accessibleInterface(it->second);
        auto* h = new TAccesibleToken(Vista(), i);
        hijos_[i] = QAccessible::registerAccessibleInterface(h);
        return h;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        for (const auto& [i, id] : hijos_)
            if (QAccessible::accessibleInterface(id) == c) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int i = Vista()->OcurrenciaEn(Vista()->mapFromGlobal(QPoint(x, y)));
        return i >= 0 ? child(i) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return Vista()->hasFocus() && Vista()->Foco() >= 0 ? child(Vista()->Foco()) : nullptr;
    }
    // Unregisters every child. It runs whenever places are rebuilt or the view dies, so no child
    // keeps pointing at an old index.
    void Limpia() {
        for (const auto& [i, id] : hijos_) QAccessible::deleteAccessibleInterface(id);
        hijos_.clear();
    }

private:
    // Mutable because child(), a const override, fills this cache.
    mutable std::map<int, QAccessible::Id> hijos_;
};

QAccessibleInterface* FabricaAccesible(const QString&, QObject* o) {
    if (auto* v = qobject_cast<TVistaTokens*>(o)) return new TAccesibleVista(v);
    return nullptr;
}

void InstalaFabrica() {
    // The static initializer runs once per process, so many views still install the factory only
    // once.
    static const bool instalada = [] {
        QAccessible::installFactory(FabricaAccesible);
        return true;
    }();
    (void)instalada;
}

}  // namespace

TVistaTokens::TVistaTokens(QWidget* parent) : QWidget(parent) {
    InstalaFabrica();
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    doc_.setDocumentMargin(0);
}

TVistaTokens::~TVistaTokens() {
    // Drops the accessible children before the view goes, since each of them holds a pointer and
    // an index into it.
    if (auto* a = dynamic_cast<TAccesibleVista*>(QAccessible::queryAccessibleInterface(this))) a->Limpia();
}

void TVistaTokens::SetHtml(const std::string& html) {
    html_ = HtmlParaQt(win1252::ToQString(html));
    Rehacer();
}

void TVistaTokens::SetColorTexto(const QColor& color) {
    colorTexto_ = color;
    update();
}

void TVistaTokens::SetAnchoTexto(int ancho) {
    // Skips the relayout when the width is unchanged. An empty list still forces one, so a first
    // call at the current width lays out the text.
    if (ancho == width() && !ocurrencias_.empty()) return;
    resize(ancho, height());
    Rehacer();
}

void TVistaTokens::SetEstiloEnlaces(const QColor& color, bool subrayado) {
    QString css = "a { text-decoration: " + QString(subrayado ? "underline" : "none") + ";";
    if (color.isValid()) css += " color: " + color.name() + ";";
    doc_.setDefaultStyleSheet(css + " }");
    Rehacer();
}

void TVistaTokens::Rehacer() {
    doc_.setDefaultFont(font());
    doc_.setHtml(html_);
    doc_.setTextWidth(width());
    // The height follows the laid-out text, rounded up, so an enclosing scroll area sees the
    // text's full length.
    resize(width(), static_cast<int>(std::ceil(doc_.size().height())));

    if (auto* a = dynamic_cast<TAccesibleVista*>(QAccessible::queryAccessibleInterface(this))) a->Limpia();
    ocurrencias_.clear();
    auto* layout = doc_.documentLayout();
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        const QPointF origen = layout->blockBoundingRect(b).topLeft();
        const QTextLayout* tl = b.layout();
        int fin = -1;  // end of the last anchor fragment, to join split runs
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            // Fragments with no link target are not places, and they break any run of joined
            // fragments.
            if (!cf.isAnchor() || cf.anchorHref().isEmpty()) {
                fin = -1;
                continue;
            }
            // Offsets are taken relative to the block because the block's QTextLine ranges use
            // them.
            const int ini = f.position() - b.position(), hasta = ini + f.length();
            QRectF r;
            // A link wrapped over several lines gets the union of its piece on each line.
            // cursorToX at the ends of the clipped range gives each piece's horizontal extent.
            for (int l = 0; l < tl->lineCount(); ++l) {
                const QTextLine line = tl->lineAt(l);
                const int a = std::max(ini, line.textStart()),
                          z = std::min(hasta, line.textStart() + line.textLength());
                if (a >= z) continue;
                const qreal x1 = line.cursorToX(a), x2 = line.cursorToX(z);
                r |= QRectF(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height()).translated(origen);
            }
            // One link can arrive as several fragments when the format changes inside it, such as
            // a bold middle word giving three fragments. A fragment that starts where the last
            // link fragment ended and has the same target is joined into a single place.
            if (fin == ini && !ocurrencias_.empty() && ocurrencias_.back().destino == cf.anchorHref()) {
                ocurrencias_.back().texto += f.text();
                ocurrencias_.back().rect |= r.toAlignedRect();
            } else {
                ocurrencias_.push_back({cf.anchorHref(), f.text(), r.toAlignedRect()});
            }
            fin = hasta;
        }
    }
    // With fewer places the focus moves to the last one, which is -1 when none are left.
    if (foco_ >= Cantidad()) foco_ = Cantidad() - 1;
    if (marcado_ >= Cantidad()) marcado_ = -1;
    update();
    // Focus is announced again because the accessible children were just recreated.
    if (hasFocus()) AvisaFoco();
}

QString TVistaTokens::NombreAccesible(int i) const {
    if (i < 0 || i >= Cantidad()) return {};
    return nombrador_ ? nombrador_(ocurrencias_[i], i) : ocurrencias_[i].texto;
}

int TVistaTokens::OcurrenciaEn(const QPoint& pos) const {
    // The rectangles are tried first, and the first place that matches wins.
    for (int i = 0; i < Cantidad(); ++i)
        if (ocurrencias_[i].rect.contains(pos)) return i;
    // Between the lines of a wrapped token: the layout's own hit test.
    const QString href = doc_.documentLayout()->anchorAt(pos);
    return href.isEmpty() ? -1 : PrimeraDe(href);
}

int TVistaTokens::PrimeraDe(const QString& destino) const {
    for (int i = 0; i < Cantidad(); ++i)
        if (ocurrencias_[i].destino == destino) return i;
    return -1;
}

void TVistaTokens::SetFoco(int i) {
    // -1 clears the focus, and any other index out of range is ignored.
    if (i < -1 || i >= Cantidad()) return;
    foco_ = i;
    update();
    AvisaFoco();
}

void TVistaTokens::SetMarcado(int i) {
    marcado_ = i;
    update();
}

void TVistaTokens::AvisaFoco() {
    if (foco_ < 0) return;
    emit focoCambiado(foco_);
    if (QAccessible::isActive() && hasFocus()) {
        QAccessibleEvent ev(this, QAccessible::Focus);
        // The child index equals the place index, as TAccesibleVista::child numbers its children.
        ev.setChild(foco_);
        QAccessible::updateAccessibility(&ev);
    }
}

void TVistaTokens::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette = palette();
    // The text colour comes from colorTexto_ and not from the widget palette, so SetColorTexto can
    // recolour the text; links keep their own style sheet colour.
    ctx.palette.setColor(QPalette::Text, colorTexto_);
    ctx.clip = e->rect();
    doc_.documentLayout()->draw(&p, ctx);
    if (marcado_ >= 0) {
        p.setPen(QPen(colorTexto_, 1, Qt::DashLine));
        p.drawRect(ocurrencias_[marcado_].rect.adjusted(-2, -1, 1, 0));
    }
    if (hasFocus() && foco_ >= 0) {
        // A frame that shows on light and dark panels alike.
        const QRect r = ocurrencias_[foco_].rect.adjusted(-3, -1, 2, 0);
        p.setPen(QPen(Qt::black, 3));
        p.drawRect(r);
        p.setPen(QPen(QColor(255, 200, 0), 1));
        p.drawRect(r);
    }
}

void TVistaTokens::mousePressEvent(QMouseEvent* e) {
    // Cleared first so that a release after a press off the tokens can never activate one.
    presionado_ = -1;
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    presionado_ = OcurrenciaEn(e->position().toPoint());
    if (presionado_ >= 0) {
        SetFoco(presionado_);
        emit presionado(presionado_, e->position().toPoint());
    } else {
        e->ignore();  // the form behind hears clicks off the tokens
    }
}

void TVistaTokens::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint pos = e->position().toPoint();
    const int i = OcurrenciaEn(pos);
    const int antes = presionado_;
    presionado_ = -1;
    // soltado fires on every left release, on a token or not, so a drag can end anywhere. activado
    // fires only when press and release land on the same place.
    emit soltado(pos);
    porTeclado_ = false;
    if (antes >= 0 && i == antes) emit activado(i);
}

void TVistaTokens::mouseMoveEvent(QMouseEvent* e) {
    setCursor(OcurrenciaEn(e->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(e);
}

void TVistaTokens::keyPressEvent(QKeyEvent* e) {
    // With no focused place, keys go to the base widget.
    if (foco_ < 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            porTeclado_ = true;
            emit activado(foco_);
            break;
        default:
            emit tecla(foco_, e->key());
            break;
    }
}

void TVistaTokens::focusInEvent(QFocusEvent* e) {
    // Tab from before enters at the first place and Shift+Tab from after at the last. Any other
    // reason keeps the current place, unless no place is focused, in which case the first one
    // takes focus.
    if (Cantidad() > 0) {
        if (e->reason() == Qt::BacktabFocusReason)
            foco_ = Cantidad() - 1;
        else if (e->reason() == Qt::TabFocusReason || foco_ < 0)
            foco_ = 0;
    }
    update();
    AvisaFoco();
    QWidget::focusInEvent(e);
}

void TVistaTokens::focusOutEvent(QFocusEvent* e) {
    update();
    QWidget::focusOutEvent(e);
}

bool TVistaTokens::focusNextPrevChild(bool next) {
    // Tab walks the tokens first; past the last one it leaves the text.
    if (hasFocus() && foco_ >= 0) {
        // Stepping from the first place with Shift+Tab or from the last with Tab falls through to
        // normal focus movement.
        const int otro = foco_ + (next ? 1 : -1);
        if (otro >= 0 && otro < Cantidad()) {
            SetFoco(otro);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

// The area never resizes the view. Ajusta sets the view's width and Rehacer its height.
TTextoTokens::TTextoTokens(QWidget* parent) : QScrollArea(parent), vista_(new TVistaTokens) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setStyleSheet("QScrollArea { background: transparent; }");
    setWidget(vista_);
    connect(vista_, &TVistaTokens::focoCambiado, this, [this](int i) {
        const QRect r = vista_->Ocurrencia(i).rect;
        // Scrolls so that the focused place's centre shows, with a margin of 4 pixels across and
        // of the place's height above and below.
        ensureVisible(r.center().x(), r.center().y(), 4, r.height());
    });
}

void TTextoTokens::SetHtml(const std::string& html) {
    vista_->SetHtml(html);
    Ajusta();
}

void TTextoTokens::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    Ajusta();
}

void TTextoTokens::Ajusta() {
    // Wraps at the panel's width, less the scroll bar when the text is long.
    vista_->SetAnchoTexto(width());
    // The text is first laid out at full width. Only if it is taller than the panel is it laid out
    // again, narrower by the scroll bar's width, leaving room for that bar.
    if (vista_->height() > height()) vista_->SetAnchoTexto(width() - verticalScrollBar()->sizeHint().width());
}
