/*
 * Shows a picture with clickable polygon areas. The polygons are in picture coordinates, and
 * AImagen and AWidget scale between widget and picture when their sizes differ. Each area has an
 * invisible, focusable TFocoArea child placed over its bounding box. The child carries the area's
 * accessible name and keyboard input, and its keys reach TeclaEnArea, which emits the same signals
 * as clicks. The hover index sobre_ and the pressed index presionada_ drive painting. Read-only
 * mode takes focus from the proxies, clears hover and blocks clicks and keys.
 */
#include "UImagenAreas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

// The keyboard stand-in of one area: focusable, named, invisible.
class TFocoArea : public QWidget {
public:
    // The proxy lets mouse events through, so clicks and hovering reach TImagenAreas beneath it.
    TFocoArea(TImagenAreas* imagen, int indice) : QWidget(imagen), imagen_(imagen), indice_(indice) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    // Only these keys act on the area. Any other key goes to QWidget, so Tab still moves focus
    // between the proxies.
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_Space:
            case Qt::Key_Enter:
            case Qt::Key_Return:
            case Qt::Key_Delete:
            case Qt::Key_Backspace:
                imagen_->TeclaEnArea(indice_, e->key());
                return;
            default:
                QWidget::keyPressEvent(e);
        }
    }
    // The parent paints the focus outline, so it must repaint whenever a proxy gains or loses
    // focus.
    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        imagen_->update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QWidget::focusOutEvent(e);
        imagen_->update();
    }
    // The proxy paints nothing. Its outline is drawn by TImagenAreas.
    void paintEvent(QPaintEvent*) override {}

private:
    TImagenAreas* imagen_;
    int indice_;
};

TImagenAreas::TImagenAreas(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TImagenAreas::SetImagen(const QImage& imagen) {
    imagen_ = imagen;
    // A null picture leaves the widget's size as it is.
    if (!imagen_.isNull()) resize(imagen_.size());
    update();
}

void TImagenAreas::SetAreas(std::vector<Area> areas) {
    // The proxies are rebuilt with the areas. sobre_ is reset because the old indices no longer
    // name the same areas.
    for (QWidget* p : proxies_) delete p;
    proxies_.clear();
    areas_ = std::move(areas);
    sobre_ = -1;
    for (size_t i = 0; i < areas_.size(); ++i) {
        auto* p = new TFocoArea(this, static_cast<int>(i));
        // Object names count from 1: the first area's proxy is "Area1".
        p->setObjectName(QString("Area%1").arg(i + 1));
        p->setAccessibleName(areas_[i].nombre);
        p->setFocusPolicy(soloLectura_ ? Qt::NoFocus : Qt::StrongFocus);
        p->show();
        proxies_.push_back(p);
    }
    // Selection is applied after every proxy exists, because SetSeleccionada writes proxies_[i].
    for (size_t i = 0; i < areas_.size(); ++i) SetSeleccionada(static_cast<int>(i), areas_[i].seleccionada);
    ColocaProxies();
    update();
}

void TImagenAreas::SetSeleccionada(int i, bool seleccionada) {
    if (i < 0 || i >= static_cast<int>(areas_.size())) return;
    areas_[i].seleccionada = seleccionada;
    proxies_[i]->setAccessibleDescription(seleccionada ? QString::fromUtf8("marcada") : QString());
    update();
}

void TImagenAreas::SetSoloLectura(bool soloLectura) {
    soloLectura_ = soloLectura;
    for (QWidget* p : proxies_) p->setFocusPolicy(soloLectura ? Qt::NoFocus : Qt::StrongFocus);
    // Entering read-only mode also clears the hover highlight.
    if (soloLectura) CambiaSobre(-1);
}

QPointF TImagenAreas::AImagen(const QPointF& pos) const {
    // Example: a widget 200 wide over a picture 400 wide maps x = 50 to x = 100. A null picture or
    // a zero widget size returns the point unchanged, which avoids dividing by zero.
    if (imagen_.isNull() || width() == 0 || height() == 0) return pos;
    return {pos.x() * imagen_.width() / width(), pos.y() * imagen_.height() / height()};
}

QPointF TImagenAreas::AWidget(const QPointF& pos) const {
    if (imagen_.isNull() || imagen_.width() == 0 || imagen_.height() == 0) return pos;
    return {pos.x() * width() / imagen_.width(), pos.y() * height() / imagen_.height()};
}

int TImagenAreas::AreaEn(const QPoint& pos) const {
    // The half-pixel offset tests the pixel's centre. When areas overlap, the first one in the
    // list wins.
    const QPointF p = AImagen(QPointF(pos) + QPointF(0.5, 0.5));
    for (size_t i = 0; i < areas_.size(); ++i)
        if (reactivos::Contiene(areas_[i].poligono, p.x(), p.y())) return static_cast<int>(i);
    return -1;
}

QPoint TImagenAreas::CentroEnWidget(int i) const {
    if (i < 0 || i >= static_cast<int>(areas_.size())) return {};
    const reactivos::TPunto c = reactivos::Centro(areas_[i].poligono);
    return AWidget(QPointF(c.x, c.y)).toPoint();
}

QPolygonF TImagenAreas::PoligonoEnWidget(int i) const {
    QPolygonF pol;
    if (i < 0 || i >= static_cast<int>(areas_.size())) return pol;
    for (const reactivos::TPunto& q : areas_[i].poligono) pol << AWidget(QPointF(q.x, q.y));
    return pol;
}

int TImagenAreas::AreaConFoco() const {
    for (size_t i = 0; i < proxies_.size(); ++i)
        if (proxies_[i]->hasFocus()) return static_cast<int>(i);
    return -1;
}

void TImagenAreas::ColocaProxies() {
    for (size_t i = 0; i < proxies_.size(); ++i) {
        // The proxy's rectangle is clipped to the widget. An area wholly outside gets a 1x1
        // rectangle at the origin, so its proxy still has a non-empty geometry.
        const QRect r = PoligonoEnWidget(static_cast<int>(i)).boundingRect().toAlignedRect();
        // A proxy sits on its area so that a screen reader points there.
        proxies_[i]->setGeometry(r.intersected(rect()).isEmpty() ? QRect(0, 0, 1, 1) : r.intersected(rect()));
    }
}

void TImagenAreas::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ColocaProxies();
}

void TImagenAreas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!imagen_.isNull()) p.drawImage(rect(), imagen_);
    const int foco = AreaConFoco();
    for (size_t i = 0; i < areas_.size(); ++i) {
        const Area& a = areas_[i];
        const QPolygonF pol = PoligonoEnWidget(static_cast<int>(i));
        const bool sobre = static_cast<int>(i) == sobre_;
        // The press colour shows only while the pointer stays over the pressed area, with alpha at
        // least 120. It takes precedence over the selected and hover fills.
        if (static_cast<int>(i) == presionada_ && presionada_ == sobre_ && a.colorPresion.isValid()) {
            QColor c = a.colorPresion;
            c.setAlpha(std::max(a.alfa, 120));
            p.setPen(QPen(a.colorPresion, 2));
            p.setBrush(c);
            p.drawPolygon(pol);
        } else if (a.seleccionada) {
            QColor c = sobre ? a.colorSobre : a.color;
            c.setAlpha(a.alfa);
            p.setPen(QPen(sobre ? a.colorSobre : a.color, 1));
            p.setBrush(c);
            p.drawPolygon(pol);
        } else if (sobre) {
            // An unselected area under the mouse shows where a click lands.
            QColor c = a.colorSobre;
            c.setAlpha(60);
            p.setPen(QPen(a.colorSobre, 2));
            p.setBrush(c);
            p.drawPolygon(pol);
        }
        // The focus outline, a 3-pixel black line under a white dashed one, is drawn over whatever
        // fill the area has.
        if (static_cast<int>(i) == foco) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::black, 3));
            p.drawPolygon(pol);
            p.setPen(QPen(Qt::white, 2, Qt::DashLine));
            p.drawPolygon(pol);
        }
    }
}

// sobreCambio is emitted only when the hovered area actually changes.
void TImagenAreas::CambiaSobre(int i) {
    if (i == sobre_) return;
    sobre_ = i;
    update();
    emit sobreCambio(i);
}

void TImagenAreas::mousePressEvent(QMouseEvent* e) {
    if (!soloLectura_ && e->button() == Qt::LeftButton) {
        // presionada_ becomes -1 when the press falls outside every area.
        presionada_ = AreaEn(e->position().toPoint());
        CambiaSobre(presionada_);
        update();
    }
    QWidget::mousePressEvent(e);
}

void TImagenAreas::mouseMoveEvent(QMouseEvent* e) {
    if (!soloLectura_) CambiaSobre(AreaEn(e->position().toPoint()));
    QWidget::mouseMoveEvent(e);
}

void TImagenAreas::leaveEvent(QEvent* e) {
    CambiaSobre(-1);
    QWidget::leaveEvent(e);
}

void TImagenAreas::mouseReleaseEvent(QMouseEvent* e) {
    // The pressed state is cleared on release even in read-only mode. A click is emitted for the
    // area under the release point, which need not be the pressed one.
    if (e->button() == Qt::LeftButton && presionada_ >= 0) {
        presionada_ = -1;
        update();
    }
    if (soloLectura_ || e->button() != Qt::LeftButton) return;
    const int i = AreaEn(e->position().toPoint());
    if (i >= 0) emit areaClic(i);
}

void TImagenAreas::TeclaEnArea(int i, int tecla) {
    if (soloLectura_) return;
    // Delete and Backspace both end in areaSuprimir, since TFocoArea forwards no other keys.
    if (tecla == Qt::Key_Space)
        emit areaClic(i);
    else if (tecla == Qt::Key_Enter || tecla == Qt::Key_Return)
        emit areaEnter(i);
    else
        emit areaSuprimir(i);
}
