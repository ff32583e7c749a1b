#include "TecladoExamen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <limits>

#include "AccesoGeneral.h"
#include "UCajasArrastre.h"

#include "CalculadoraSkinFrame.h"
#include "MultipleSkinFrame.h"
#include "Nmalla2.h"
#include "SkinForm.h"
#include "SkinFrame.h"
#include "UExamen.h"
#include "UFormaReactivo.h"

namespace {

// The panels a menu entry opens; each takes the focus when it opens from the
// keyboard and returns it to the menu bar when it closes.
constexpr Panel kPanelesDelMenu[] = {Panel::Calculadora, Panel::Formulario, Panel::InfoPersonal,
                                     Panel::AyudaInterfaz, Panel::Finalizar, Panel::Guia};

// The keys the examinee can read on screen (F1).
const char* const kGuiaTeclas =
    "<b>Teclas del examen</b>"
    "<table cellspacing='0' cellpadding='3'>"
    "<tr><td><b>Av P\u00e1g / Re P\u00e1g</b></td><td>reactivo siguiente / anterior (tambi\u00e9n Ctrl+\u2192 / Ctrl+\u2190)</td></tr>"
    "<tr><td><b>Tab / May\u00fas+Tab</b></td><td>control siguiente / anterior</td></tr>"
    "<tr><td><b>Flechas</b></td><td>el control m\u00e1s cercano en esa direcci\u00f3n</td></tr>"
    "<tr><td><b>Espacio o Intro</b></td><td>pulsar un bot\u00f3n; levantar una caja y soltarla en un lugar</td></tr>"
    "<tr><td><b>Tab (caja levantada)</b></td><td>los lugares donde se puede soltar</td></tr>"
    "<tr><td><b>Supr</b></td><td>devolver una caja a su lugar de inicio</td></tr>"
    "<tr><td><b>Esc</b></td><td>soltar la caja levantada; cerrar el panel de arriba</td></tr>"
    "<tr><td><b>F1</b></td><td>abrir o cerrar esta gu\u00eda</td></tr>"
    "</table>";

// An application-wide filter that hands key presses to a function.
class FiltroTeclas : public QObject {
public:
    FiltroTeclas(QObject* padre, std::function<bool(QObject*, QKeyEvent*)> f) : QObject(padre), f_(std::move(f)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        return e->type() == QEvent::KeyPress && f_(objeto, static_cast<QKeyEvent*>(e));
    }

private:
    std::function<bool(QObject*, QKeyEvent*)> f_;
};

// Controls on which the arrows move between controls; the others (text
// fields, lists, sliders, composites with parts of their own) keep them.
bool AceptaFlechasDeLugar(const QWidget* w) {
    if (EsBoton(w) || qobject_cast<const TCaja*>(w)) return true;
    return qobject_cast<const QLabel*>(w) != nullptr;
}

bool Enfocable(const QWidget* w, const QWidget* dentroDe) {
    return w && w->isEnabled() && w->isVisibleTo(dentroDe) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

}  // namespace

QWidget* TTecladoExamen::MasCercano(QWidget* desde, const QList<QWidget*>& candidatos, Qt::Key tecla,
                                    QWidget* marco) {
    const auto centro = [marco](QWidget* w) {
        return QRectF(w->mapTo(marco, QPoint(0, 0)), QSizeF(w->size())).center();
    };
    QPointF dir;
    switch (tecla) {
        case Qt::Key_Left: dir = {-1, 0}; break;
        case Qt::Key_Right: dir = {1, 0}; break;
        case Qt::Key_Up: dir = {0, -1}; break;
        case Qt::Key_Down: dir = {0, 1}; break;
        default: return nullptr;
    }
    const QPointF origen = centro(desde);
    QWidget* mejor = nullptr;
    double menor = std::numeric_limits<double>::max();
    for (QWidget* c : candidatos) {
        if (c == desde) continue;
        const QPointF d = centro(c) - origen;
        // Along the arrow, and across it; only what lies ahead counts.
        const double a = d.x() * dir.x() + d.y() * dir.y();
        const double t = std::abs(d.x() * dir.y() - d.y() * dir.x());
        if (a <= 0.5) continue;
        const double costo = a + 2 * t;
        if (costo < menor) menor = costo, mejor = c;
    }
    return mejor;
}

TTecladoExamen::TTecladoExamen(TFExamen& examen) : QObject(&examen), examen_(examen) {
    const struct {
        QKeySequence tecla;
        int paso;
    } atajos[] = {{Qt::Key_PageDown, +1},
                  {Qt::Key_PageUp, -1},
                  {QKeySequence(Qt::ControlModifier | Qt::Key_Right), +1},
                  {QKeySequence(Qt::ControlModifier | Qt::Key_Left), -1}};
    for (const auto& a : atajos) {
        auto* atajo = new QShortcut(a.tecla, &examen_);
        atajo->setContext(Qt::WindowShortcut);
        atajo->setAutoRepeat(false);
        const int paso = a.paso;
        connect(atajo, &QShortcut::activated, this, [this, paso] { Avanza(paso); });
    }
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &examen_);
    f1->setContext(Qt::WindowShortcut);
    f1->setAutoRepeat(false);
    connect(f1, &QShortcut::activated, this, [this] { MuestraGuiaTeclas(!guiaTeclas_ || guiaTeclas_->isHidden()); });
    new FiltroTeclas(this, [this](QObject* o, QKeyEvent* e) {
        auto* w = qobject_cast<QWidget*>(o);
        return w && !reenviando_ && TeclaEnReactivo(w, e);
    });
    // A new item form takes the keyboard once it shows.
    Vigila(examen_.PanelDe(Panel::AreaReactivo));
    examen_.installEventFilter(this);
    for (Panel p : kPanelesDelMenu) Vigila(examen_.PanelDe(p));
    Vigila(examen_.Malla());
    Vigila(examen_.PanelDe(Panel::NumReac));
    // Inside the full screen's view the application sees no focus change
    // of the surface's widgets; their own focus-out tells it.
    Vigila(Superficie(examen_.PanelDe(Panel::NumReac)));
    connect(qApp, &QApplication::focusChanged, this, &TTecladoExamen::FocoCambiado);
    NombraPaneles();
}

TSkinForm* TTecladoExamen::Superficie(QWidget* panel) const {
    if (auto* f = qobject_cast<TSkinFrame*>(panel)) return f->SkinForm1;
    if (auto* f = qobject_cast<TSkinFrameMultiple*>(panel)) return f->SkinForm1;
    if (auto* f = qobject_cast<TSkinFrameCalculator*>(panel)) return f->SkinForm1;
    return nullptr;
}

void TTecladoExamen::NombraPaneles() {
    const struct {
        Panel panel;
        const char* nombre;
    } nombres[] = {{Panel::NumReac, "Navegación entre reactivos"}, {Panel::Reloj, "Reloj del examen"},
                   {Panel::Guia, "Guía del examen"},              {Panel::Finalizar, "Finalizar el examen"},
                   {Panel::InfoPersonal, "Datos personales"},     {Panel::Formulario, "Formularios"},
                   {Panel::AyudaInterfaz, "Cómo responder"},      {Panel::Calculadora, "Calculadora"},
                   {Panel::AreaReactivo, "Reactivo"}};
    for (const auto& n : nombres)
        if (QWidget* w = examen_.PanelDe(n.panel)) w->setAccessibleName(QString::fromUtf8(n.nombre));
    if (TSkinFrame* menu = examen_.MenuHorizontal()) menu->setAccessibleName(QStringLiteral("Menú del examen"));
    if (auto* formulario = qobject_cast<TSkinFrameMultiple*>(examen_.PanelDe(Panel::Formulario)))
        formulario->SubSkinFrame1->setAccessibleName(QStringLiteral("Hojas de formularios"));
    if (TNMalla2* malla = examen_.Malla()) malla->setAccessibleName(QStringLiteral("Reactivos del examen"));

    // Areas that show a value: announced by what they are, their text as
    // the value; they take no focus.
    using A = TSkinForm::Accesible;
    if (TSkinForm* reloj = Superficie(examen_.PanelDe(Panel::Reloj))) {
        reloj->SetAccesible("RELOJ_TIEMPO", A{QAccessible::Clock, "Tiempo transcurrido"});
        reloj->SetAccesible("RELOJ_PAQUETES", A{QAccessible::Graphic, "Tiempo de examen"});
    }
    if (TSkinForm* barra = Superficie(examen_.PanelDe(Panel::NumReac)))
        barra->SetAccesible("NUM_REAC", A{QAccessible::Button, "Reactivo en pantalla; marcar para revisarlo después"});
    if (TSkinForm* guia = Superficie(examen_.PanelDe(Panel::Guia)))
        guia->SetAccesible("AYUDA_NUM_DIAPOSITIVA", A{QAccessible::StaticText, "Diapositiva"});
    if (TSkinFrame* menu = examen_.MenuHorizontal())
        menu->SkinForm1->SetAccesible("MENU_HORIZONTAL_NOMBRE", A{QAccessible::CheckBox, "Datos personales"});
}

void TTecladoExamen::Vigila(QWidget* panel) {
    if (panel) panel->installEventFilter(this);
}

bool TTecladoExamen::Avanza(int paso) {
    QWidget* panelGuia = examen_.PanelDe(Panel::Guia);
    if (panelGuia && !panelGuia->isHidden()) {
        TSkinForm* guia = Superficie(examen_.PanelDe(Panel::Guia));
        return guia && guia->Pulsa(paso > 0 ? "AYUDA_SIGUIENTE" : "AYUDA_ANTERIOR");
    }
    // Before any item is open the bar has nothing to step from: the next
    // item is the first, opened as a click on its grid cell opens it.
    TNMalla2* malla = examen_.Malla();
    if (paso > 0 && examen_.ReactivoMostrado() <= 0 && malla && malla->isVisible() && malla->isEnabled()) {
        malla->Pulsa(1);
        return true;
    }
    TSkinForm* barra = Superficie(examen_.PanelDe(Panel::NumReac));
    return barra && barra->Pulsa(paso > 0 ? "NUM_REAC_DER" : "NUM_REAC_IZQ");
}

bool TTecladoExamen::EnfocaReactivo() {
    QWidget* forma = examen_.FormaActual();
    if (!forma || !forma->isVisible() || !forma->isEnabled()) return false;
    // The first control of the item in the order Tab walks it.
    QWidget* destino = nullptr;
    QWidget* w = forma;
    for (int i = 0; i < 10000; ++i) {
        w = w->nextInFocusChain();
        if (!w || w == forma || !forma->isAncestorOf(w)) break;
        if (Enfocable(w, forma)) {
            destino = w;
            break;
        }
    }
    if (!destino && Enfocable(forma, forma->parentWidget())) destino = forma;
    if (!destino) return false;
    destino->setFocus(Qt::TabFocusReason);
    return true;
}

bool TTecladoExamen::TeclaEnReactivo(QWidget* w, QKeyEvent* e) {
    QWidget* forma = examen_.FormaActual();
    if (!forma || !forma->isVisible() || !forma->isAncestorOf(w) || w != FocoTeclado()) return false;
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    const int k = e->key();
    if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && (mods & ~Qt::ShiftModifier) == Qt::NoModifier) {
        // A box is carried: Tab goes from one place it can be dropped on to
        // the next, in the order of the screen; Esc puts the box down and
        // lets Tab leave again.
        auto* caja = qobject_cast<TCaja*>(w);
        if (!caja) return false;
        for (TArrastre* a : forma->findChildren<TArrastre*>()) {
            if (a->Levantado() < 0) continue;
            std::vector<TCaja*> lugares;
            for (TCaja* d : a->Destinos())
                if (Enfocable(d, forma)) lugares.push_back(d);
            if (lugares.empty()) continue;
            const auto pos = [forma](QWidget* c) { return c->mapTo(forma, QPoint(0, 0)); };
            std::sort(lugares.begin(), lugares.end(), [&](TCaja* x, TCaja* y) {
                const QPoint px = pos(x), py = pos(y);
                return px.y() != py.y() ? px.y() < py.y() : px.x() < py.x();
            });
            const bool atras = k == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
            const auto it = std::find(lugares.begin(), lugares.end(), caja);
            const long n = static_cast<long>(lugares.size());
            long i;
            if (it != lugares.end()) {
                i = ((it - lugares.begin()) + (atras ? -1 : 1) + n) % n;
            } else {
                // From the carried box: the first place after it on screen.
                const QPoint p = pos(caja);
                i = atras ? n - 1 : 0;
                for (long j = 0; j < n; ++j) {
                    const QPoint q = pos(lugares[static_cast<size_t>(j)]);
                    const bool despues = q.y() > p.y() || (q.y() == p.y() && q.x() > p.x());
                    if (!atras && despues) {
                        i = j;
                        break;
                    }
                    if (atras && !despues) i = j;
                }
            }
            lugares[static_cast<size_t>(i)]->setFocus(atras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;
        }
        return false;
    }
    if (k != Qt::Key_Left && k != Qt::Key_Right && k != Qt::Key_Up && k != Qt::Key_Down) return false;
    if (mods != Qt::NoModifier || !AceptaFlechasDeLugar(w)) return false;
    QList<QWidget*> candidatos;
    for (QWidget* c : forma->findChildren<QWidget*>())
        if (Enfocable(c, forma)) candidatos.append(c);
    if (QWidget* destino = MasCercano(w, candidatos, static_cast<Qt::Key>(k), forma))
        destino->setFocus(Qt::TabFocusReason);
    // Nothing that way: the keyboard stays where it is.
    return true;
}

void TTecladoExamen::ConstruyeGuiaTeclas() {
    QWidget* superficie = examen_.PanelDe(Panel::AreaReactivo) ? examen_.PanelDe(Panel::AreaReactivo)->parentWidget()
                                                               : nullptr;
    if (!superficie) return;
    auto* panel = new QFrame(superficie);
    panel->setObjectName(QStringLiteral("GuiaTeclas"));
    panel->setAccessibleName(QStringLiteral("Teclas del examen"));
    panel->setStyleSheet(QStringLiteral(
        "#GuiaTeclas{background:rgb(34,34,34);border:2px solid rgb(184,215,0);border-radius:8px;}"
        "#GuiaTeclas QLabel{color:rgb(235,235,235);font:13px Arial;background:transparent;}"
        "#GuiaTeclas QPushButton{background:rgb(184,215,0);color:rgb(34,34,34);font:bold 13px Arial;"
        "border:none;border-radius:5px;padding:4px 16px;}"));
    auto* capa = new QVBoxLayout(panel);
    capa->setContentsMargins(16, 12, 16, 12);
    auto* texto = new QLabel(QString::fromUtf8(kGuiaTeclas), panel);
    texto->setTextFormat(Qt::RichText);
    capa->addWidget(texto);
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), panel);
    cerrar->setObjectName(QStringLiteral("GuiaTeclasCerrar"));
    cerrar->setFocusPolicy(Qt::StrongFocus);
    capa->addWidget(cerrar, 0, Qt::AlignRight);
    connect(cerrar, &QPushButton::clicked, this, [this] { MuestraGuiaTeclas(false); });
    panel->adjustSize();
    panel->move((superficie->width() - panel->width()) / 2, (superficie->height() - panel->height()) / 2);
    panel->hide();
    guiaTeclas_ = panel;
}

void TTecladoExamen::MuestraGuiaTeclas(bool visible) {
    if (!guiaTeclas_ && visible) ConstruyeGuiaTeclas();
    if (!guiaTeclas_ || guiaTeclas_->isHidden() == !visible) return;
    if (visible) {
        focoAntesGuia_ = FocoTeclado();
        guiaTeclas_->show();
        guiaTeclas_->raise();
        if (auto* b = guiaTeclas_->findChild<QPushButton*>()) b->setFocus(Qt::OtherFocusReason);
        return;
    }
    guiaTeclas_->hide();
    QWidget* antes = focoAntesGuia_;
    if (antes && antes->isVisible() && antes->isEnabled()) antes->setFocus(Qt::OtherFocusReason);
    else if (!EnfocaReactivo()) EnfocaInicio();
}

void TTecladoExamen::EnfocaInicio() {
    // The screen opens with the keyboard on what the examinee meets first:
    // the guide, or the grid when there is none.
    TNMalla2* malla = examen_.Malla();
    if (malla && malla->isVisible() && malla->isEnabled()) {
        malla->setFocus(Qt::TabFocusReason);
        return;
    }
    for (QWidget* w : {examen_.PanelDe(Panel::Guia), static_cast<QWidget*>(examen_.MenuHorizontal())}) {
        TSkinForm* s = Superficie(w);
        if (s && s->isVisible() && s->focusPolicy() != Qt::NoFocus) {
            s->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TTecladoExamen::FocoCambiado(QWidget* antes, QWidget* ahora) {
    Q_UNUSED(ahora);
    // Turning off the grid passes the focus on, perhaps to the bar that is
    // turned off next: the first one that lost it is the one it returns to.
    if (esperaHabilitar_ && !esperaHabilitar_->isEnabled()) return;
    // In full screen the surface is a window of its own inside the view.
    TNMalla2* malla = examen_.Malla();
    const bool delExamen = antes && (antes->window() == &examen_ || (malla && antes->window() == malla->window()));
    if (antes && !antes->isEnabled() && delExamen) esperaHabilitar_ = antes;
}

bool TTecladoExamen::CierraConEscape() {
    // Esc closes the topmost panel on the screen as it closes a dialog,
    // wherever the keyboard is and however the panel was opened: through
    // the panel's close button, or the menu entry when the skin has none, as
    // a click would; the finish panel only through its own "cancel", never
    // its menu entry, which finishes. The calculator keeps Esc for its
    // display while the keyboard is in it; else it is a panel like the rest,
    // closed by its menu entry.
    struct Cierre {
        Panel panel;
        const char* cerrar;
        const char* entrada;
    };
    static const Cierre kCierres[] = {{Panel::Guia, "AYUDA_CERRAR", "MENU_HORIZONTAL_GUIA"},
                    {Panel::AyudaInterfaz, "AYUDA_INTERFAZ_CERRAR", "MENU_HORIZONTAL_RESPONDER"},
                    {Panel::InfoPersonal, "INFO_PERSONAL_CERRAR", "MENU_HORIZONTAL_NOMBRE"},
                    {Panel::Formulario, "FORMULARIO_CERRAR", "MENU_HORIZONTAL_FORMULARIO"},
                    {Panel::Finalizar, "FINALIZAR_CANCELAR", nullptr},
                    {Panel::Calculadora, nullptr, "MENU_HORIZONTAL_CALCULADORA"}};
    QWidget* foco = FocoTeclado();
    QWidget* calculadora = examen_.PanelDe(Panel::Calculadora);
    const bool enCalculadora = foco && calculadora && (foco == calculadora || calculadora->isAncestorOf(foco));
    // Stacking order among the surface's panels: the later, the higher.
    const auto altura = [](QWidget* p) {
        return p && p->parentWidget() ? static_cast<int>(p->parentWidget()->children().indexOf(p)) : -1;
    };
    if (guiaTeclas_ && !guiaTeclas_->isHidden()) {
        bool encima = true;
        for (const auto& c : kCierres)
            if (QWidget* p = examen_.PanelDe(c.panel); p && !p->isHidden() && altura(p) > altura(guiaTeclas_))
                encima = false;
        if (encima) {
            MuestraGuiaTeclas(false);
            return true;
        }
    }
    const Cierre* elegido = nullptr;
    int mayor = -1;
    for (const auto& c : kCierres) {
        QWidget* p = examen_.PanelDe(c.panel);
        if (!p || p->isHidden() || (c.panel == Panel::Calculadora && enCalculadora)) continue;
        if (altura(p) > mayor) mayor = altura(p), elegido = &c;
    }
    if (!elegido) return false;
    TSkinForm* s = Superficie(examen_.PanelDe(elegido->panel));
    TSkinFrame* menu = examen_.MenuHorizontal();
    return (s && elegido->cerrar && s->Pulsa(elegido->cerrar)) ||
           (menu && elegido->entrada && menu->SkinForm1->Pulsa(elegido->entrada));
}

bool TTecladoExamen::TeclaSinDueno(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && CierraConEscape()) return true;
    // The calculator on screen takes its keys first; the item form takes
    // what remains (the letters of multiple choice).
    auto* calculadora = examen_.Calculadora();
    if (calculadora && calculadora->isVisible() && calculadora->PulsaTeclado(*e)) return true;
    TFormaReactivo* forma = examen_.FormaActual();
    if (!forma || !forma->isVisible() || e->text().isEmpty() || reenviando_) return false;
    // A key typed inside the form has been through it already.
    if (QWidget* foco = FocoTeclado(); foco && (foco == forma || forma->isAncestorOf(foco))) return false;
    QKeyEvent copia(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), e->count());
    reenviando_ = true;
    QCoreApplication::sendEvent(forma, &copia);
    reenviando_ = false;
    return copia.isAccepted();
}

bool TTecladoExamen::eventFilter(QObject* objeto, QEvent* e) {
    QWidget* w = qobject_cast<QWidget*>(objeto);
    if (objeto == &examen_) {
        if (e->type() == QEvent::KeyPress && !reenviando_) return TeclaSinDueno(static_cast<QKeyEvent*>(e));
        if (e->type() == QEvent::Show && !mostrada_) {
            mostrada_ = true;
            QTimer::singleShot(0, this, [this] { EnfocaInicio(); });
        }
        return false;
    }
    if (!w) return false;
    QWidget* area = examen_.PanelDe(Panel::AreaReactivo);
    if (w == area) {
        // A new item form: it takes the keyboard when it first shows.
        if (e->type() == QEvent::ChildAdded)
            if (auto* hijo = static_cast<QChildEvent*>(e)->child(); hijo && hijo->isWidgetType())
                hijo->installEventFilter(this);
        return false;
    }
    if (area && w->parentWidget() == area) {
        if (e->type() == QEvent::Show && !w->property("tecladoEnfocado").toBool()) {
            w->setProperty("tecladoEnfocado", true);
            formaNueva_ = w;
            QTimer::singleShot(0, this, [this] {
                if (!formaNueva_ || formaNueva_ != examen_.FormaActual()) return;
                if (EnfocaReactivo()) esperaHabilitar_ = nullptr;
                // Still in the switch: turning the grid back on finishes it.
                if (TNMalla2* m = examen_.Malla(); !m || m->isEnabled()) formaNueva_ = nullptr;
            });
        }
        return false;
    }
    switch (e->type()) {
        case QEvent::Show: {
            // A panel opened from the menu bar by keyboard takes the focus.
            QWidget* foco = FocoTeclado();
            TSkinFrame* menu = examen_.MenuHorizontal();
            const bool desdeMenu = foco && menu && (foco == menu || menu->isAncestorOf(foco));
            bool delMenu = false;
            for (Panel p : kPanelesDelMenu) delMenu = delMenu || examen_.PanelDe(p) == w;
            if (!delMenu || !desdeMenu) break;
            TSkinForm* destino = Superficie(w);
            if (auto* formulario = qobject_cast<TSkinFrameMultiple*>(w); formulario && w == examen_.PanelDe(Panel::Formulario))
                destino = formulario->SubSkinFrame1->SkinForm1;
            if (destino && destino->focusPolicy() != Qt::NoFocus) destino->setFocus(Qt::TabFocusReason);
            break;
        }
        case QEvent::Hide: {
            // A closing panel that had the focus hands it back to the menu
            // bar; the guide, to the grid it uncovers.
            QWidget* foco = FocoTeclado();
            if (!foco || !(foco == w || w->isAncestorOf(foco)) || w == examen_.Malla()) break;
            const bool guia = w == examen_.PanelDe(Panel::Guia);
            QTimer::singleShot(0, this, [this, guia] {
                TNMalla2* malla = examen_.Malla();
                TSkinFrame* menu = examen_.MenuHorizontal();
                if (guia && malla && malla->isVisible() && malla->isEnabled()) {
                    malla->setFocus(Qt::TabFocusReason);
                } else if (menu && menu->isVisible() && menu->SkinForm1->focusPolicy() != Qt::NoFocus) {
                    menu->SkinForm1->setFocus(Qt::OtherFocusReason);
                }
            });
            break;
        }
        case QEvent::FocusOut: FocoCambiado(w, nullptr); break;
        case QEvent::EnabledChange: {
            // After a change of item the keyboard belongs to the item.
            if (QWidget* forma = examen_.FormaActual(); w->isEnabled() && forma && forma == formaNueva_) {
                QWidget* foco = FocoTeclado();
                if (w == examen_.Malla()) formaNueva_ = nullptr;
                if ((foco && forma->isAncestorOf(foco)) || EnfocaReactivo()) {
                    esperaHabilitar_ = nullptr;
                    break;
                }
            }
            QWidget* antes = esperaHabilitar_;
            if (antes && w->isEnabled() && (antes == w || w->isAncestorOf(antes)) && antes->isEnabled() &&
                antes->isVisible()) {
                esperaHabilitar_ = nullptr;
                antes->setFocus(Qt::OtherFocusReason);
            }
            break;
        }
        default: break;
    }
    return false;
}
