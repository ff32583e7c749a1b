/*
 * Draws the boxes of drag-and-place items and routes mouse and key input on them to the form's
 * actions. TCaja paints, in order, its fill or picture, the second picture, the thin frame, the
 * caption, the carried look and the focus marks, so later layers lie over earlier ones. TArrastre
 * watches every registered box through an event filter. It keeps the carried element in levantado_
 * and a mouse drag in arrastrada_. A drop by key, by click, or by drag clears the carried state,
 * calls the form's action and then redistribuir, which puts the boxes back where the model has
 * them.
 */
#include "UCajasArrastre.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

#include "Win1252Qt.h"

using reactivos::Alineado;
using reactivos::Posicion;

// Strong focus lets both Tab and a click give the box the keyboard, which TArrastre's key handling
// needs.
TCaja::TCaja(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

void TCaja::SetImagen(const QPixmap& imagen, Posicion posicion) {
    imagen_ = imagen;
    posicion_ = posicion;
    update();
}

void TCaja::SetColor(std::optional<QColor> color) {
    color_ = color;
    update();
}

void TCaja::SetFigura(const QPixmap& figura, QPoint donde) {
    figura_ = figura;
    dondeFigura_ = donde;
    update();
}

void TCaja::SetLeyenda(const QString& texto, const reactivos::TLeyenda& lugar, const QFont& fuente,
                       const QColor& color) {
    leyenda_ = texto;
    lugar_ = lugar;
    setFont(fuente);
    colorLeyenda_ = color;
    update();
}

void TCaja::SetLevantada(bool levantada) {
    levantada_ = levantada;
    update();
}

namespace {

// Top left of a w x h thing placed at one of the six named points of `r`.
QPoint Punto(int lugar, const QRect& r, int w, int h) {
    // lugar % 3 picks left, centre or right, and lugar < 3 picks the top row, else the vertical
    // centre. For lugar 4 in a 100 x 60 box, a 20 x 10 picture goes to (40, 25). Offsets are from
    // the box's own corner, since r comes from rect().
    const int x = lugar % 3 == 0 ? 0 : lugar % 3 == 1 ? (r.width() - w) / 2 : r.width() - w;
    const int y = lugar < 3 ? 0 : (r.height() - h) / 2;
    return {x, y};
}

}  // namespace

void TCaja::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect r = rect();
    // The fill is drawn only when there is no picture, since a stretched or tiled picture covers
    // it.
    if (color_ && imagen_.isNull()) p.fillRect(r, *color_);
    if (!imagen_.isNull()) {
        switch (posicion_) {
            case Posicion::Estirada:
                p.drawPixmap(r, imagen_);
                break;
            case Posicion::Mosaico:
                p.drawTiledPixmap(r, imagen_);
                break;
            // Every other position is read by its number as one of Punto's six points, and the
            // picture is drawn unscaled there.
            default:
                p.drawPixmap(Punto(static_cast<int>(posicion_), r, imagen_.width(), imagen_.height()),
                             imagen_);
        }
    }
    if (!figura_.isNull()) p.drawPixmap(dondeFigura_, figura_);
    if (marco_) {
        p.setPen(QPen(QColor(255, 255, 255, 150), 1));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }

    if (!leyenda_.isEmpty()) {
        // Captions wrap inside the box.
        QTextDocument doc;
        doc.setDefaultFont(font());
        doc.setPlainText(leyenda_);
        // Especial places the caption at the offsets of lugar_ and wraps it in the width left to
        // the right of izquierda (at least 1). The other values use the same left, centre or right
        // and top or middle as Punto.
        const bool especial = lugar_.alineado == Alineado::Especial;
        const int lugar = static_cast<int>(lugar_.alineado);
        doc.setTextWidth(especial ? std::max(1, width() - lugar_.izquierda) : width());
        QTextOption op = doc.defaultTextOption();
        op.setAlignment(especial || lugar % 3 == 0 ? Qt::AlignLeft
                        : lugar % 3 == 1           ? Qt::AlignHCenter
                                                   : Qt::AlignRight);
        op.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        doc.setDefaultTextOption(op);
        doc.setDocumentMargin(2);
        const int h = static_cast<int>(doc.size().height());
        // Middle rows centre the wrapped height: a 20-pixel caption in an 80-pixel box starts at y
        // 30.
        const int y = especial ? lugar_.arriba : lugar < 3 ? 0 : (height() - h) / 2;
        p.save();
        p.translate(especial ? lugar_.izquierda : 0, y);
        p.setPen(colorLeyenda_);
        // Plain text drawn with the caption colour.
        QTextCursor c(&doc);
        c.select(QTextCursor::Document);
        QTextCharFormat f;
        f.setForeground(colorLeyenda_);
        c.mergeCharFormat(f);
        doc.drawContents(&p);
        p.restore();
    }

    if (levantada_) {
        // Carried: a bright frame and a shadow, as if lifted off the screen.
        p.setPen(QPen(QColor(255, 210, 60), 3));
        p.drawRect(r.adjusted(1, 1, -2, -2));
        // Two 4-pixel dark strips along the right and bottom edges make the shadow.
        p.fillRect(QRect(r.right() - 3, 4, 4, r.height() - 4), QColor(0, 0, 0, 110));
        p.fillRect(QRect(4, r.bottom() - 3, r.width() - 4, 4), QColor(0, 0, 0, 110));
    }
    if (hasFocus()) {
        // A blue dashed frame with a white dotted one inside keeps the focus visible on both dark
        // and light pictures.
        QPen pen(QColor(0, 120, 215), 2, Qt::DashLine);
        p.setPen(pen);
        p.drawRect(r.adjusted(3, 3, -4, -4));
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.drawRect(r.adjusted(5, 5, -6, -6));
    }
}

void TArrastre::AgregaElemento(TCaja* caja, int elemento) {
    // Registering the same box again just replaces its number. The box leaves the map when it is
    // destroyed, so the map holds no destroyed box.
    elementos_[caja] = elemento;
    caja->installEventFilter(this);
    caja->setCursor(Qt::SizeAllCursor);
    // A box rebuilt for the element being carried keeps the raised look.
    caja->SetLevantada(elemento == levantado_);
    connect(caja, &QObject::destroyed, this, [this, caja] { elementos_.erase(caja); });
}

void TArrastre::AgregaDestino(TCaja* caja, int destino) {
    destinos_[caja] = destino;
    caja->installEventFilter(this);
    connect(caja, &QObject::destroyed, this, [this, caja] { destinos_.erase(caja); });
}

void TArrastre::QuitaElementos() {
    for (auto& [caja, id] : elementos_) {
        caja->removeEventFilter(this);
        // This also removes the destroyed hook, so old boxes no longer touch the map. Targets stay
        // registered.
        QObject::disconnect(caja, nullptr, this, nullptr);
    }
    elementos_.clear();
}

TCaja* TArrastre::Elemento(int elemento) const {
    // Linear search by number. It returns null when no registered element has that number, as for
    // -1.
    for (const auto& [caja, id] : elementos_)
        if (id == elemento) return caja;
    return nullptr;
}

void TArrastre::Levanta(int elemento) {
    // Only one element is carried at a time, so the previous one is put down first.
    Cancela();
    levantado_ = elemento;
    if (TCaja* c = Elemento(elemento)) {
        c->SetLevantada(true);
        // The description tells screen readers which element is carried; Cancela clears it.
        c->setAccessibleDescription(QString::fromUtf8("levantado"));
    }
}

void TArrastre::Cancela() {
    if (TCaja* c = Elemento(levantado_)) {
        c->SetLevantada(false);
        c->setAccessibleDescription(QString());
    }
    levantado_ = -1;
}

void TArrastre::Redistribuye() {
    if (acciones_.redistribuir) acciones_.redistribuir();
}

void TArrastre::SueltaEn(int destino) {
    // The number is read before Cancela resets levantado_ to -1.
    const int elemento = levantado_;
    Cancela();
    if (acciones_.soltarEn) acciones_.soltarEn(elemento, destino);
    Redistribuye();
}

void TArrastre::MueveFoco(TCaja* desde, int paso) {
    // Arrows follow the screen: left to right, then top to bottom.
    std::vector<TCaja*> cajas;
    // Only visible, enabled elements and targets take part.
    for (const auto* mapa : {&elementos_, &destinos_})
        for (const auto& [caja, id] : *mapa)
            if (caja->isVisible() && caja->isEnabled()) cajas.push_back(caja);
    if (cajas.empty()) return;
    std::sort(cajas.begin(), cajas.end(), [](TCaja* a, TCaja* b) {
        const QPoint pa = a->geometry().topLeft(), pb = b->geometry().topLeft();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    const auto it = std::find(cajas.begin(), cajas.end(), desde);
    const long n = static_cast<long>(cajas.size());
    // Adding n before the modulo wraps both ways: with 4 boxes, stepping -1 from the first gives
    // index 3. A box not in the list sends the focus to the first.
    const long i = it == cajas.end() ? 0 : ((it - cajas.begin()) + paso + n) % n;
    cajas[static_cast<size_t>(i)]->setFocus(Qt::TabFocusReason);
}

bool TArrastre::Tecla(TCaja* caja, QKeyEvent* e) {
    const auto el = elementos_.find(caja);
    const auto de = destinos_.find(caja);
    switch (e->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            MueveFoco(caja, 1);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Up:
            MueveFoco(caja, -1);
            return true;
        case Qt::Key_Escape:
            // With nothing carried, Esc is not consumed and is passed on to the box.
            if (levantado_ < 0) return false;
            Cancela();
            return true;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            // Delete is consumed on any element, even when the form gives no devolver action.
            if (el == elementos_.end()) return false;
            if (acciones_.devolver) {
                const int id = el->second;
                Cancela();
                acciones_.devolver(id);
                Redistribuye();
            }
            return true;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With nothing carried, the focused element is picked up. On the carried one, it is
            // put down. On a target, the carried element drops there. On another element, it drops
            // on the target that element stands in.
            if (levantado_ < 0) {
                if (el != elementos_.end()) Levanta(el->second);
            } else if (el != elementos_.end() && el->second == levantado_) {
                Cancela();
            } else if (de != destinos_.end()) {
                SueltaEn(de->second);
            } else if (el != elementos_.end() && acciones_.destinoDe) {
                SueltaEn(acciones_.destinoDe(el->second));
            }
            return true;
        default:
            return false;
    }
}

bool TArrastre::Raton(TCaja* caja, QEvent* evento) {
    auto* e = static_cast<QMouseEvent*>(evento);
    const auto el = elementos_.find(caja);
    const QPoint global = e->globalPosition().toPoint();
    if (evento->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton) {
        if (el == elementos_.end()) {
            // A click on a target drops what is carried.
            if (levantado_ >= 0) SueltaEn(destinos_[caja]);
            return levantado_ >= 0;
        }
        // Clicking another element while one is carried drops the carried one on the target that
        // element stands in, instead of starting a drag.
        if (levantado_ >= 0 && el->second != levantado_ && acciones_.destinoDe) {
            SueltaEn(acciones_.destinoDe(el->second));
            return true;
        }
        arrastrada_ = caja;
        idArrastrado_ = el->second;
        // The start position and the global press point are kept so later moves shift the box by
        // the mouse's travel. raise keeps the box drawn over its neighbours.
        origen_ = caja->pos();
        presion_ = global;
        movida_ = false;
        caja->raise();
        return true;
    }
    if (evento->type() == QEvent::MouseMove && arrastrada_ == caja) {
        // Movement counts from 3 pixels of Manhattan distance and stays counted. After a press at
        // (100, 100), a move to (101, 101) moves nothing; (102, 101) starts the drag.
        if ((global - presion_).manhattanLength() >= 3) movida_ = true;
        if (movida_) {
            caja->move(origen_ + (global - presion_));
            // repaint, not update, so the box is redrawn at once while it follows the mouse.
            caja->repaint();
        }
        return true;
    }
    if (evento->type() == QEvent::MouseButtonRelease && arrastrada_ == caja &&
        e->button() == Qt::LeftButton) {
        arrastrada_ = nullptr;
        const int id = idArrastrado_;
        if (!movida_) {
            // A click picks up (or puts down) without dragging.
            if (levantado_ == id)
                Cancela();
            else
                Levanta(id);
            // Focus follows the click, so the keyboard can finish what the mouse began.
            caja->setFocus(Qt::MouseFocusReason);
            return true;
        }
        Cancela();
        // pos() is in the parent's coordinates, so the centre is too. redistribuir then puts every
        // box where the model has it.
        const QPoint centro = caja->pos() + QPoint(caja->width() / 2, caja->height() / 2);
        if (acciones_.soltar) acciones_.soltar(id, centro);
        Redistribuye();
        return true;
    }
    return false;
}

bool TArrastre::eventFilter(QObject* objeto, QEvent* evento) {
    auto* caja = qobject_cast<TCaja*>(objeto);
    // Only registered boxes are handled; every other event passes through unchanged.
    if (!caja || (!elementos_.count(caja) && !destinos_.count(caja))) return false;
    switch (evento->type()) {
        case QEvent::KeyPress:
            return Tecla(caja, static_cast<QKeyEvent*>(evento));
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return Raton(caja, evento);
        default:
            return false;
    }
}

QString TextoPlanoCaja(const std::string& texto) {
    const QString q = win1252::ToQString(texto);
    // Without '<' or '&' there can be no tag or entity, so the text is returned as it is,
    // untrimmed. Otherwise it is parsed as HTML and its plain text is trimmed.
    if (!q.contains('<') && !q.contains('&')) return q;
    QTextDocument d;
    d.setHtml(q);
    return d.toPlainText().trimmed();
}
