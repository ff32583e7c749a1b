#include "TecladoExamen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>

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

}  // namespace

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
    // Esc closes a panel as it closes a dialog: the guide, which covers the
    // screen, whenever it shows; another panel when the keyboard is in it or
    // on the menu bar that opened it (the topmost such panel). It goes
    // through the panel's close button, or the menu entry when the skin has
    // none, as a click would; the finish panel only through its own "cancel",
    // never its menu entry, which finishes. The calculator keeps Esc for its
    // display.
    struct Cierre {
        Panel panel;
        const char* cerrar;
        const char* entrada;
    };
    static const Cierre kCierres[] = {{Panel::Guia, "AYUDA_CERRAR", "MENU_HORIZONTAL_GUIA"},
                    {Panel::AyudaInterfaz, "AYUDA_INTERFAZ_CERRAR", "MENU_HORIZONTAL_RESPONDER"},
                    {Panel::InfoPersonal, "INFO_PERSONAL_CERRAR", "MENU_HORIZONTAL_NOMBRE"},
                    {Panel::Formulario, "FORMULARIO_CERRAR", "MENU_HORIZONTAL_FORMULARIO"},
                    {Panel::Finalizar, "FINALIZAR_CANCELAR", nullptr}};
    QWidget* foco = FocoTeclado();
    TSkinFrame* menu = examen_.MenuHorizontal();
    const bool enMenu = foco && menu && (foco == menu || menu->isAncestorOf(foco));
    const Cierre* elegido = nullptr;
    int altura = -1;
    for (const auto& c : kCierres) {
        QWidget* p = examen_.PanelDe(c.panel);
        if (!p || p->isHidden()) continue;
        const bool dentro = foco && (foco == p || p->isAncestorOf(foco));
        if (c.panel == Panel::Guia || dentro) {
            elegido = &c;
            break;
        }
        if (!enMenu || !p->parentWidget()) continue;
        const int z = static_cast<int>(p->parentWidget()->children().indexOf(p));
        if (z > altura) altura = z, elegido = &c;
    }
    if (!elegido) return false;
    TSkinForm* s = Superficie(examen_.PanelDe(elegido->panel));
    return (s && s->Pulsa(elegido->cerrar)) || (menu && elegido->entrada && menu->SkinForm1->Pulsa(elegido->entrada));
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
