/*
 * Builds the text-ordering form: a column of TVistaEnlaces text boxes, one for each of the model's
 * Cantidad, and one TVistaEnlaces assembly area, all showing link HTML from the model. The form
 * installs itself as event filter on each view and its inner label, so eventFilter turns key
 * presses into Tecla, short clicks into Clic and real drags into a direct drop, each change ending
 * in a model Soltar call. Shared state ties these together: levantado_ is the link carried by
 * keyboard or click (text box links are vH plus the box number), origen_ and inicio_ describe a
 * mouse drag, and actual_ is the keyboard's position in the order list. Mostrar redraws every view
 * from the model after each change and clamps actual_.
 */
#include "UReactivo6.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "UColor_Utils.h"
#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TModeloReactivo6;

TVistaEnlaces::TVistaEnlaces(QWidget* parent) : QWidget(parent), html_(new THtmlLabel(this)) {
    // Strong focus lets a view take focus by Tab and by click, so its key presses reach the form's
    // event filter.
    setFocusPolicy(Qt::StrongFocus);
}

void TVistaEnlaces::SetFondo(const QColor& c) {
    fondo_ = c;
    update();
}

// The label fills the view minus 4 pixels on each side and 2 at top and bottom.
void TVistaEnlaces::resizeEvent(QResizeEvent*) { html_->setGeometry(rect().adjusted(4, 2, -4, -2)); }

void TVistaEnlaces::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A disabled view, which Mostrar uses for a placed text box, is filled slightly darker.
    p.fillRect(rect(), isEnabled() ? fondo_ : fondo_.darker(112));
    // A thin line between stacked boxes.
    p.setPen(QColor(150, 150, 150));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The raised frame and the dashed focus frame are drawn at different insets, so both can show
    // at once.
    if (levantada_) {
        p.setPen(QPen(QColor(255, 190, 40), 3));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    if (hasFocus()) {
        p.setPen(QPen(QColor(0, 120, 215), 2, Qt::DashLine));
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

TFReactivo6::TFReactivo6(TContextoReactivo contexto, QWidget* owner)
    : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo6");
}

REGISTRA_FORMA(6, TFReactivo6)

TVistaEnlaces* TFReactivo6::Caja(int k) const {
    // Boxes are numbered from 1 while cajas_ starts at 0; any k outside 1..size, e.g. 0, gives
    // null.
    return k >= 1 && k <= static_cast<int>(cajas_.size()) ? cajas_[static_cast<size_t>(k - 1)] : nullptr;
}

namespace {

QString HtmlQt(const std::string& html, uint32_t colorEnlace) {
    // Links keep the panel's colour and are not underlined.
    const QString color = win1252::ToQString(ucolor::ColorToHtml(colorEnlace));
    QString h = win1252::ToQString(html);
    // The replace is case sensitive, so only anchors spelled exactly <A HREF= get the inline
    // colour and no underline.
    h.replace("<A HREF=", "<A style=\"color:" + color + "; text-decoration:none\" HREF=");
    return h;
}

}  // namespace

void TFReactivo6::ConstruirTipo() {
    const TModeloReactivo6& m = modelo_;
    vista::PanelHtml(Contenido(), "pnlInst", m.PanelInst(), m.Instrucciones());

    const reactivos::TPanel& pp = m.PanelParrafos();
    auto* panel = new QWidget(Contenido());
    panel->setObjectName("pnlParrafos");
    panel->setGeometry(vista::RectQt(pp.rect));
    cajas_.clear();
    const int n = m.Cantidad();
    // Each text box gets an equal share of the panel height; integer division drops the remainder,
    // e.g. 310 pixels for 3 boxes gives 103 each with 1 pixel left over, and no boxes gives 0.
    const int alto = n > 0 ? pp.rect.h / n : 0;
    for (int k = 1; k <= n; ++k) {
        auto* caja = new TVistaEnlaces(panel);
        caja->setObjectName(QString("Parrafo%1").arg(k));
        caja->setGeometry(0, (k - 1) * alto, pp.rect.w, alto);
        caja->SetFondo(vista::ColorQt(m.FondoParrafos()));
        caja->Html()->setFont(vista::FuenteQt(pp.fuente, font()));
        caja->Html()->SetColorTexto(vista::ColorQt(pp.fuente.color));
        // Both the view and its label are filtered because mouse events land on the label;
        // eventFilter maps the label back to its parent view.
        caja->installEventFilter(this);
        caja->Html()->installEventFilter(this);
        cajas_.push_back(caja);
    }

    const reactivos::TPanel& pa = m.PanelArmado();
    armado_ = new TVistaEnlaces(Contenido());
    armado_->setObjectName("pnlTexto");
    armado_->setGeometry(vista::RectQt(pa.rect));
    armado_->SetFondo(vista::ColorQt(m.FondoArmado()));
    armado_->Html()->setFont(vista::FuenteQt(pa.fuente, font()));
    armado_->Html()->SetColorTexto(vista::ColorQt(pa.fuente.color));
    armado_->setAccessibleName(QString::fromUtf8("Texto armado"));
    armado_->installEventFilter(this);
    armado_->Html()->installEventFilter(this);
}

void TFReactivo6::MostrarRespuestas() { Mostrar(); }

void TFReactivo6::Mostrar() {
    const TModeloReactivo6& m = modelo_;
    // A placed text box is disabled, which darkens it, drops it from arrow navigation and from
    // EnlaceEnPantalla, and draws its links in the model's off colour.
    for (int k = 1; k <= m.Cantidad(); ++k) {
        TVistaEnlaces* caja = Caja(k);
        const bool colocado = m.Texto(k).colocado;
        caja->setEnabled(!colocado);
        caja->Html()->SetHtmlQt(
            HtmlQt(m.Html(k), colocado ? m.ColorApagado() : m.PanelParrafos().fuente.color));
        // A box shows raised while its own link, vH plus its number, is carried.
        caja->SetLevantada(levantado_ == "vH" + std::to_string(k));
        QString nombre = QString::fromUtf8("Párrafo %1: ").arg(k) + caja->Html()->TextoPlano().trimmed();
        caja->setAccessibleName(nombre);
        caja->setAccessibleDescription(colocado ? QString::fromUtf8("colocado") : QString());
    }
    const auto& orden = m.Orden();
    // Keeps actual_ inside the order list after removals, e.g. taking out the last of three
    // paragraphs moves actual_ from 2 to 1; an empty list gives 0.
    actual_ = std::clamp(actual_, 0, std::max(0, static_cast<int>(orden.size()) - 1));
    QString html;
    for (size_t p = 0; p < orden.size(); ++p) {
        // Paragraphs are joined in order; the one at actual_ is highlighted only while the area
        // has focus, which is why focus changes call Mostrar.
        QString h = HtmlQt(m.Html(orden[p]), m.PanelArmado().fuente.color);
        // The keyboard's paragraph is marked while the area has the focus.
        if (static_cast<int>(p) == actual_ && armado_->hasFocus())
            h = "<span style=\"background-color:#FFE680\">" + h + "</span>";
        html += h;
    }
    armado_->Html()->SetHtmlQt(html);
    // The area looks raised while a paragraph is carried, that is any non-empty carried link not
    // starting with vH.
    armado_->SetLevantada(!levantado_.empty() && levantado_.rfind("vH", 0) != 0);
    // With paragraphs the description reads like párrafo 2 de 5 followed by that paragraph's text.
    if (orden.empty())
        armado_->setAccessibleDescription(QString::fromUtf8("vacío"));
    else
        armado_->setAccessibleDescription(
            QString::fromUtf8("párrafo %1 de %2: ").arg(actual_ + 1).arg(orden.size()) +
            win1252::ToQString(m.Texto(orden[static_cast<size_t>(actual_)]).parrafo));
}

// Text boxes are checked first and the area last, skipping disabled or hidden views; the first
// label containing the point answers with its EnlaceEn, and no match gives an empty string.
QString TFReactivo6::EnlaceEnPantalla(QPoint global) const {
    std::vector<TVistaEnlaces*> vistas(cajas_.begin(), cajas_.end());
    vistas.push_back(armado_);
    for (TVistaEnlaces* v : vistas) {
        if (!v->isEnabled() || !v->isVisible()) continue;
        const QPoint local = v->Html()->mapFromGlobal(global);
        if (v->Html()->rect().contains(local)) return v->Html()->EnlaceEn(local);
    }
    return QString();
}

void TFReactivo6::Levanta(const std::string& destino) {
    levantado_ = destino;
    Mostrar();
}

void TFReactivo6::Clic(QWidget* vista, const std::string& enlace) {
    // With nothing carried the clicked link is picked up, and clicking the carried link again puts
    // it down; a click on no link with nothing carried carries the empty string, which means
    // nothing.
    if (levantado_.empty() || enlace == levantado_) {
        Levanta(levantado_.empty() ? enlace : "");
        return;
    }
    const bool caja = levantado_.rfind("vH", 0) == 0;
    const bool enArmado = vista == armado_;
    // While a text box is carried, a click outside the area carries the clicked link instead.
    if (caja && !enArmado) {
        Levanta(enlace);  // another text box instead, or none
        return;
    }
    if (!caja && enArmado && enlace.empty()) return;  // between paragraphs: still carried
    // A text box joins the end of the area; a paragraph stands in front of
    // the one clicked, or, clicked onto the text boxes, is taken out. A
    // failed drop leaves the state as it was.
    try {
        // Exceptions from Soltar are swallowed so the carried link is still cleared and the views
        // redrawn below.
        modelo_.Soltar(levantado_, caja || !enArmado ? "" : enlace);
    } catch (const std::exception&) {
    }
    // After a text box joins, the keyboard position moves to the last paragraph of the order list.
    if (caja) actual_ = static_cast<int>(modelo_.Orden().size()) - 1;
    levantado_.clear();
    Mostrar();
}

bool TFReactivo6::Tecla(QWidget* w, int tecla) {
    TModeloReactivo6& m = modelo_;
    const int n = static_cast<int>(m.Orden().size());
    const bool enArmado = w == armado_;
    int k = 0;
    // k becomes the number of the text box w, or stays 0 for the area or any other widget.
    for (int j = 1; j <= m.Cantidad(); ++j)
        if (Caja(j) == w) k = j;
    switch (tecla) {
        case Qt::Key_Escape:
            // Esc is consumed only while something is carried; otherwise the event goes on to
            // other handlers.
            if (levantado_.empty()) return false;
            Levanta("");
            return true;
        case Qt::Key_Up:
        case Qt::Key_Left:
        case Qt::Key_Down:
        case Qt::Key_Right: {
            // Up and Left step back, Down and Right step forward.
            const int paso = tecla == Qt::Key_Up || tecla == Qt::Key_Left ? -1 : 1;
            if (enArmado) {
                // Wraps at both ends, e.g. with 4 paragraphs and actual_ 0, Up gives (0 - 1 + 4) %
                // 4 = 3.
                if (n > 0) actual_ = (actual_ + paso + n) % n;
                Mostrar();
            } else if (k) {
                // Focus goes to the nearest enabled text box in that direction, skipping placed
                // ones; past either end it goes to the assembly area.
                for (int j = k + paso; j >= 1 && j <= m.Cantidad(); j += paso)
                    if (Caja(j)->isEnabled()) {
                        Caja(j)->setFocus(Qt::TabFocusReason);
                        return true;
                    }
                armado_->setFocus(Qt::TabFocusReason);
            }
            // Arrow keys are always consumed, even when w is neither a text box nor the area.
            return true;
        }
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            // Delete drops the current paragraph on an empty target, as a click on the text boxes
            // does, and also puts down anything carried.
            if (!enArmado || n == 0) return false;
            m.Soltar(std::to_string(m.Orden()[static_cast<size_t>(actual_)]), "");
            levantado_.clear();
            Mostrar();
            return true;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            if (k) {
                // Space or Enter on a text box toggles carrying that box.
                Levanta(levantado_ == "vH" + std::to_string(k) ? "" : "vH" + std::to_string(k));
                return true;
            }
            if (!enArmado) return false;
            // The last Mostrar clamped actual_, so with n > 0 it indexes the order list.
            const std::string actual = n > 0 ? std::to_string(m.Orden()[static_cast<size_t>(actual_)]) : "";
            if (levantado_.empty()) {
                // With nothing carried the area picks up its current paragraph; on an empty area
                // the key is consumed with no effect.
                if (n > 0) Levanta(actual);
                return true;
            }
            if (levantado_.rfind("vH", 0) == 0) {
                // A text box dropped in the area joins the end.
                m.Soltar(levantado_, "");
                actual_ = static_cast<int>(m.Orden().size()) - 1;
            } else if (levantado_ != actual) {
                m.Soltar(levantado_, actual);
            }
            levantado_.clear();
            Mostrar();
            return true;
        }
        default:
            return false;
    }
}

bool TFReactivo6::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w) return false;
    // Events from an inner label are redirected to its parent view, so Tecla and Clic always
    // receive the TVistaEnlaces.
    QWidget* vista = qobject_cast<TVistaEnlaces*>(w) ? w : w->parentWidget();
    switch (evento->type()) {
        case QEvent::KeyPress:
            return Tecla(vista, static_cast<QKeyEvent*>(evento)->key());
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Focus entering or leaving the area redraws it so the keyboard's paragraph mark
            // appears or disappears.
            if (vista == armado_) Mostrar();
            return false;
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(evento);
            if (e->button() != Qt::LeftButton) return false;
            // The press records the link under the cursor as drag source, its global point and
            // focus; returning true keeps the press from the label.
            origen_ = win1252::FromQString(EnlaceEnPantalla(e->globalPosition().toPoint()));
            inicio_ = e->globalPosition().toPoint();
            arrastrando_ = true;
            vista->setFocus(Qt::MouseFocusReason);
            // This override cursor is restored on the matching left-button release.
            QApplication::setOverrideCursor(Qt::DragMoveCursor);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(evento);
            if (!arrastrando_ || e->button() != Qt::LeftButton) return false;
            arrastrando_ = false;
            QApplication::restoreOverrideCursor();
            const std::string cubierto =
                win1252::FromQString(EnlaceEnPantalla(e->globalPosition().toPoint()));
            // Distance is the Manhattan length, e.g. a press at (100,100) and release at (102,101)
            // give 3, compared against QApplication::startDragDistance(); below it the release
            // counts as a click.
            if ((e->globalPosition().toPoint() - inicio_).manhattanLength() < QApplication::startDragDistance()) {
                Clic(vista, cubierto);
                return true;
            }
            // A failed drop leaves the state as it was.
            try {
                // A real drag drops the pressed link onto the link under the release point,
                // whichever views they are in, and anything carried is put down afterwards.
                modelo_.Soltar(origen_, cubierto);
            } catch (const std::exception&) {
            }
            levantado_.clear();
            Mostrar();
            return true;
        }
        default:
            return false;
    }
}
