// The demo exam by keyboard alone in the real window (package 1, examinee
// A0001): login, the guide, every item answered by its letter, Page Up/Down
// between items, the calculator by typed keys, finishing and the report; the
// exam screen as a screen reader reads it; message boxes that give the focus
// back. The exam window's cases run in the window and in full screen, where
// the surface is embedded in a graphics view and keys reach it through the
// view.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <optional>

#include "Avisos.h"
#include "CalculadoraSkinFrame.h"
#include "EncuadreExamen.h"
#include "MultipleSkinFrame.h"
#include "Nmalla2.h"
#include "SkinFrame.h"
#include "UPaquetes.h"
#include "UReactivo1.h"
#include "UReporte.h"
#include "examen_fixture.h"

namespace {

QWidget* Foco(QWidget& ventana) {
    QWidget* f = QApplication::focusWidget();
    return f ? f : &ventana;
}

// Each key goes where the focus is at the moment it is typed, as the
// keyboard sends it: to the active window, which hands it to its focus (in
// full screen the view, which passes it into the surface).
void Tecla(QWidget& ventana, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    if (QApplication::activeWindow() == &ventana && ventana.windowHandle()) {
        QTest::keyClick(ventana.windowHandle(), k, m);
        return;
    }
    QTest::keyClick(Foco(ventana), k, m);
}
void Teclea(QWidget& ventana, const QString& texto) {
    for (QChar c : texto) {
        if (QApplication::activeWindow() == &ventana && ventana.windowHandle()) {
            QTest::keyClick(ventana.windowHandle(), c.toLatin1());
        } else {
            QTest::keyClicks(Foco(ventana), QString(c));
        }
    }
}

// Runs `muestra`, which opens a message box, and closes the box with the
// examinee's Enter; the box's text, or none when no box was there to close.
std::optional<QString> CierraConEnter(const std::function<void()>& muestra) {
    std::optional<QString> texto;
    std::function<void()> cierra = [&] {
        QWidget* caja = QApplication::activeModalWidget();
        if (!caja) {
            QTimer::singleShot(10, cierra);
            return;
        }
        auto* mensaje = qobject_cast<QMessageBox*>(caja);
        texto = mensaje ? mensaje->text() : QString();
        QTest::keyClick(caja, Qt::Key_Return);
    };
    QTimer::singleShot(0, cierra);
    muestra();
    return texto;
}

// The focus widget's class and name, for a failure's message.
std::string Enfocado() {
    QWidget* f = FocoTeclado();
    return f ? std::string(f->metaObject()->className()) + " " + f->objectName().toStdString() : "none";
}

std::string AreaEnfocada(const TSkinForm* s) {
    const int i = s->AreaEnfocada();
    return i >= 0 ? s->HotAreas()[static_cast<size_t>(i)].name : std::string();
}

// The login by keyboard: the student number typed, Enter looks it up, Tab
// reaches "Iniciar" and Space presses it.
Dialogos::Respuesta EntraConTeclado(const QString& ficha) {
    return [ficha](QDialog& d) {
        auto& dialogo = dynamic_cast<TFTestDialog&>(d);
        dialogo.show();
        QApplication::setActiveWindow(&dialogo);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogo));
        dialogo.edFicha->setFocus();
        Teclea(dialogo, ficha);
        Tecla(dialogo, Qt::Key_Return);
        for (int i = 0; i < 10 && QApplication::focusWidget() != dialogo.btnIniciar; ++i) Tecla(dialogo, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dialogo.btnIniciar);
        Tecla(dialogo, Qt::Key_Space);
        dialogo.hide();
        return dialogo.result();
    };
}

class ExamenTeclado : public ExamenDemo {
protected:
    std::unique_ptr<TFExamen> AbreConTeclado(const std::string& ficha, bool completa = false) {
        if (completa) {
            pantallaCompleta = true;
            pantalla = QRect(0, 0, 1024, 768);
        }
        dialogos.Responde(EntraConTeclado(QString::fromStdString(ficha)));
        auto examen = Abre("");
        if (!inicioCorrecto) return examen;
        examen->show();
        QApplication::setActiveWindow(examen.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(examen.get()));
        QApplication::processEvents();
        return examen;
    }
    // Tab until the surface has the focus, then the arrows to `area`.
    static void VeA(TFExamen& e, TSkinForm* superficie, const std::string& area) {
        for (int i = 0; i < 100 && FocoTeclado() != superficie; ++i) Tecla(e, Qt::Key_Tab);
        ASSERT_EQ(FocoTeclado(), superficie) << area << "; focus on " << Enfocado();
        for (int i = 0; i < 30 && AreaEnfocada(superficie) != area; ++i) Tecla(e, Qt::Key_Right);
        ASSERT_EQ(AreaEnfocada(superficie), area);
    }
    static TSkinForm* Superficie(TFExamen& e, Panel p) {
        QWidget* w = e.PanelDe(p);
        if (auto* f = qobject_cast<TSkinFrame*>(w)) return f->SkinForm1;
        if (auto* f = qobject_cast<TSkinFrameMultiple*>(w)) return f->SkinForm1;
        return nullptr;
    }
};

// The exam window's cases, in the window (false) and in full screen (true).
class ExamenTecladoModo : public ExamenTeclado, public ::testing::WithParamInterface<bool> {
protected:
    std::unique_ptr<TFExamen> AbreConTeclado(const std::string& ficha) {
        auto examen = ExamenTeclado::AbreConTeclado(ficha, GetParam());
        if (examen && GetParam()) {
            EXPECT_TRUE(examen->Encuadre() && examen->Encuadre()->Vista());
        }
        return examen;
    }
};

INSTANTIATE_TEST_SUITE_P(Modos, ExamenTecladoModo, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "PantallaCompleta" : "Ventana");
                         });

TEST_P(ExamenTecladoModo, AWholeDemoExamSatWithTheKeyboardAlone) {
    auto examen = AbreConTeclado("a0001");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    TFExamen& e = *examen;
    ASSERT_EQ(e.Paquetes().ItemCount(), 6);

    // The guide: Page Down turns its slides, then its close button.
    TSkinForm* guia = Superficie(e, Panel::Guia);
    ASSERT_FALSE(e.PanelDe(Panel::Guia)->isHidden());
    Tecla(e, Qt::Key_PageDown);
    EXPECT_EQ(e.Despachador().DiapositivaActual(), 2);
    Tecla(e, Qt::Key_PageUp);
    EXPECT_EQ(e.Despachador().DiapositivaActual(), 1);
    VeA(e, guia, "AYUDA_CERRAR");
    Tecla(e, Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_TRUE(e.PanelDe(Panel::Guia)->isHidden());
    // The grid it uncovers takes the focus; Enter opens the item under its
    // frame.
    ASSERT_EQ(FocoTeclado(), e.Malla()) << Enfocado();
    Tecla(e, Qt::Key_Return);
    ASSERT_EQ(e.ReactivoMostrado(), 1);

    // One letter per item, Page Down to the next; item 4 is worked out on
    // the calculator (15 % of 240), items 2 and 6 are answered wrong.
    const struct {
        int reactivo;
        const char* letra;
    } respuestas[] = {{1, "c"}, {2, "d"}, {3, "a"}, {4, "c"}, {5, "b"}, {6, "a"}};
    for (const auto& r : respuestas) {
        SCOPED_TRACE(r.reactivo);
        ASSERT_EQ(e.ReactivoMostrado(), r.reactivo);
        ASSERT_NE(e.FormaActual(), nullptr) << ::testing::PrintToString(Textos());
        if (r.reactivo == 4) {
            VeA(e, e.MenuHorizontal()->SkinForm1, "MENU_HORIZONTAL_CALCULADORA");
            Tecla(e, Qt::Key_Space);
            ASSERT_FALSE(e.Calculadora()->isHidden());
            // The calculator opened from the keyboard has the focus.
            ASSERT_EQ(FocoTeclado(), e.Calculadora()->SkinForm1);
            Teclea(e, "240*15/1000");
            Tecla(e, Qt::Key_Backspace);  // 1000 -> 100
            Tecla(e, Qt::Key_Return);
            EXPECT_EQ(e.Calculadora()->eDisplay->text(), "36");
            Tecla(e, Qt::Key_Escape);
            EXPECT_EQ(e.Calculadora()->eDisplay->text(), "0");
            // A message box on screen, closed with Enter: the next keys go on
            // into the calculator.
            EXPECT_TRUE(CierraConEnter([&] { NotificadorQt(&e).Muestra(TipoAviso::Simple, "Aviso"); }).has_value());
            QApplication::processEvents();
            EXPECT_EQ(FocoTeclado(), e.Calculadora()->SkinForm1);
            Teclea(e, "5+5=");
            EXPECT_EQ(e.Calculadora()->eDisplay->text(), "10");
            Tecla(e, Qt::Key_Escape);
        }
        Teclea(e, r.letra);
        const int opcion = r.letra[0] - 'a' + 1;
        EXPECT_EQ(dynamic_cast<TFReactivo1&>(*e.FormaActual()).Modelo().Eleccion(), opcion);
        Tecla(e, Qt::Key_PageDown);
        // The switch saved the answer that left, as a click does.
        if (r.reactivo < 6) {
            EXPECT_EQ(e.Paquetes().ItemStatus(r.reactivo), "1");
        }
    }
    // Past the last item Page Down stays; Page Up and Ctrl+Left go back.
    EXPECT_EQ(e.ReactivoMostrado(), 6);
    Tecla(e, Qt::Key_PageUp);
    EXPECT_EQ(e.ReactivoMostrado(), 5);
    Tecla(e, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(e.ReactivoMostrado(), 4);
    Tecla(e, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(e.ReactivoMostrado(), 5);
    EXPECT_EQ(e.Malla()->Seleccionada(), 5);

    // Finishing: the menu's "Finalizar", then the panel's own button.
    std::string reporte;
    dialogos.Responde([&reporte](QDialog& d) {
        reporte = dynamic_cast<TFReporte&>(d).htmlReporte->toPlainText().toStdString();
        return 0;
    });
    VeA(e, e.MenuHorizontal()->SkinForm1, "MENU_HORIZONTAL_FINALIZAR");
    Tecla(e, Qt::Key_Space);
    TSkinForm* finalizar = Superficie(e, Panel::Finalizar);
    ASSERT_FALSE(e.PanelDe(Panel::Finalizar)->isHidden());
    ASSERT_EQ(FocoTeclado(), finalizar);
    EXPECT_EQ(AreaEnfocada(finalizar), "FINALIZAR_CANCELAR");
    Tecla(e, Qt::Key_Right);
    Tecla(e, Qt::Key_Return);
    ASSERT_TRUE(e.Terminado()) << ::testing::PrintToString(Textos());
    // Items 1 and 3 right (2 + 1), 4 and 5 right (1 + 1); each wrong choice
    // takes a quarter point off.
    EXPECT_NE(reporte.find("Comprensión lectora\n2.75"), std::string::npos) << reporte;
    EXPECT_NE(reporte.find("Matemáticas\n1.75"), std::string::npos) << reporte;
    EXPECT_NE(reporte.find("Total\n4.50"), std::string::npos) << reporte;
}

// The keys only act where a click would: not while an item switch holds the
// number bar off, not on a key that is off, and the focus that the switch
// took from the grid comes back to it.
TEST_P(ExamenTecladoModo, KeysFollowTheRulesOfClicks) {
    auto examen = AbreConTeclado("A0001");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    TFExamen& e = *examen;
    e.Despachador().DispatchCommand("AYUDA_CERRAR");
    QApplication::processEvents();
    ASSERT_EQ(FocoTeclado(), e.Malla()) << Enfocado();
    // Enter opens the item under the frame, the arrows open the neighbour,
    // and the grid keeps the focus through each switch.
    Tecla(e, Qt::Key_Return);
    EXPECT_EQ(e.ReactivoMostrado(), 1);
    Tecla(e, Qt::Key_Down);
    EXPECT_EQ(e.ReactivoMostrado(), 6);
    EXPECT_EQ(FocoTeclado(), e.Malla());
    Tecla(e, Qt::Key_Up);
    EXPECT_EQ(e.ReactivoMostrado(), 1);
    Tecla(e, Qt::Key_Right);
    EXPECT_EQ(e.ReactivoMostrado(), 2);
    EXPECT_EQ(FocoTeclado(), e.Malla());

    // Page Down while the bar is held off (as during a switch) does nothing.
    e.PanelDe(Panel::NumReac)->setEnabled(false);
    Tecla(e, Qt::Key_PageDown);
    EXPECT_EQ(e.ReactivoMostrado(), 2);
    e.PanelDe(Panel::NumReac)->setEnabled(true);

    // Item 2 allows no calculator: its menu entry is off, typed digits reach
    // no calculator, and a letter still chooses.
    EXPECT_TRUE(e.Calculadora()->isHidden());
    EXPECT_FALSE(e.MenuHorizontal()->SkinForm1->Pulsa("MENU_HORIZONTAL_CALCULADORA"));
    Teclea(e, "7b");
    EXPECT_EQ(e.Calculadora()->eDisplay->text(), "0");
    EXPECT_EQ(dynamic_cast<TFReactivo1&>(*e.FormaActual()).Modelo().Eleccion(), 2);
}

// Esc closes the guide wherever the keyboard is, and a panel opened from
// the menu when the keyboard is in it, handing the focus back as its close
// button does; in the calculator it clears the display and leaves it open.
TEST_P(ExamenTecladoModo, EscClosesTheGuideAndThePanelTheKeyboardIsIn) {
    auto examen = AbreConTeclado("A0001");
    ASSERT_TRUE(inicioCorrecto);
    TFExamen& e = *examen;
    ASSERT_FALSE(e.PanelDe(Panel::Guia)->isHidden());
    Tecla(e, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_TRUE(e.PanelDe(Panel::Guia)->isHidden());
    EXPECT_EQ(FocoTeclado(), e.Malla()) << Enfocado();
    // With no item open yet, Page Down opens the first.
    ASSERT_EQ(e.ReactivoMostrado(), 0);
    Tecla(e, Qt::Key_PageDown);
    ASSERT_EQ(e.ReactivoMostrado(), 1);
    EXPECT_EQ(e.Malla()->Seleccionada(), 1);

    // The demo's answering help has no close button of its own: its menu
    // entry closes it, and the keyboard stays on the menu bar.
    TSkinForm* barra = e.MenuHorizontal()->SkinForm1;
    VeA(e, barra, "MENU_HORIZONTAL_RESPONDER");
    Tecla(e, Qt::Key_Space);
    ASSERT_FALSE(e.PanelDe(Panel::AyudaInterfaz)->isHidden());
    // The personal data panel opens above it: Esc closes the top one first.
    VeA(e, barra, "MENU_HORIZONTAL_NOMBRE");
    Tecla(e, Qt::Key_Space);
    ASSERT_FALSE(e.PanelDe(Panel::InfoPersonal)->isHidden());
    VeA(e, barra, "MENU_HORIZONTAL_GUIA");
    Tecla(e, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(e.PanelDe(Panel::InfoPersonal)->isHidden());
    EXPECT_FALSE(e.PanelDe(Panel::AyudaInterfaz)->isHidden());
    EXPECT_EQ(FocoTeclado(), barra) << Enfocado();
    // With the keyboard in the grid the panel stays.
    e.Malla()->setFocus();
    Tecla(e, Qt::Key_Escape);
    EXPECT_FALSE(e.PanelDe(Panel::AyudaInterfaz)->isHidden());
    EXPECT_EQ(e.ReactivoMostrado(), 1);
    VeA(e, barra, "MENU_HORIZONTAL_GUIA");
    Tecla(e, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(e.PanelDe(Panel::AyudaInterfaz)->isHidden());
    EXPECT_TRUE(e.PanelDe(Panel::Guia)->isHidden());

    // Esc on the finish panel cancels: the exam goes on.
    VeA(e, barra, "MENU_HORIZONTAL_FINALIZAR");
    Tecla(e, Qt::Key_Space);
    ASSERT_FALSE(e.PanelDe(Panel::Finalizar)->isHidden());
    ASSERT_EQ(FocoTeclado(), Superficie(e, Panel::Finalizar));
    Tecla(e, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(e.PanelDe(Panel::Finalizar)->isHidden());
    EXPECT_FALSE(e.Terminado());
    EXPECT_EQ(e.ReactivoMostrado(), 1);
}

// The focus frame is drawn: the focused hot area and the grid's cell show
// the frame's yellow on their edge, and nothing is drawn without focus.
TEST_P(ExamenTecladoModo, TheFocusIsDrawnOnHotAreasAndGridCells) {
    auto examen = AbreConTeclado("A0001");
    ASSERT_TRUE(inicioCorrecto);
    TFExamen& e = *examen;
    e.Despachador().DispatchCommand("AYUDA_CERRAR");
    QApplication::processEvents();
    // Whether the frame's yellow is on the left edge of r (within 3 pixels).
    auto marco = [&](QWidget* w, QRect r) {
        const QImage img = w->grab().toImage();
        for (int x = std::max(0, r.left() - 3); x <= r.left() + 3; ++x)
            if (img.pixelColor(x, r.center().y()) == QColor(255, 214, 0)) return true;
        return false;
    };
    TNMalla2* malla = e.Malla();
    ASSERT_EQ(FocoTeclado(), malla) << Enfocado();
    EXPECT_TRUE(marco(malla, malla->RectCelda(1)));
    EXPECT_FALSE(marco(malla, malla->RectCelda(3)));
    TSkinForm* menu = e.MenuHorizontal()->SkinForm1;
    const QRect guia = menu->RectArea(0);
    EXPECT_FALSE(marco(menu, guia));
    VeA(e, menu, "MENU_HORIZONTAL_GUIA");
    EXPECT_TRUE(marco(menu, guia));
    EXPECT_FALSE(marco(malla, malla->RectCelda(1)));
}

QAccessibleInterface* Hijo(QAccessibleInterface* padre, const QString& nombre) {
    for (int i = 0; padre && i < padre->childCount(); ++i)
        if (QAccessibleInterface* h = padre->child(i); h && h->text(QAccessible::Name) == nombre) return h;
    return nullptr;
}

// Depth-first search of the tree below `raiz` for a role.
QAccessibleInterface* BuscaRol(QAccessibleInterface* raiz, QAccessible::Role rol) {
    if (!raiz) return nullptr;
    if (raiz->role() == rol) return raiz;
    for (int i = 0; i < raiz->childCount(); ++i)
        if (QAccessibleInterface* h = BuscaRol(raiz->child(i), rol)) return h;
    return nullptr;
}

TEST_P(ExamenTecladoModo, TheExamScreenAsAScreenReaderReadsIt) {
    auto examen = AbreConTeclado("A0001");
    ASSERT_TRUE(inicioCorrecto);
    TFExamen& e = *examen;
    e.Despachador().DispatchCommand("AYUDA_CERRAR");
    e.Malla()->Pulsa(4);  // an item that allows the calculator
    e.Despachador().DispatchCommand("MENU_HORIZONTAL_CALCULADORA");
    QApplication::processEvents();

    // The menu bar: every entry a named button of its panel, off or pressed
    // as the mouse finds it.
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(e.MenuHorizontal()->SkinForm1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->text(QAccessible::Name), "Menú del examen");
    EXPECT_EQ(menu->childCount(), 6);
    const struct {
        const char* nombre;
        QAccessible::Role rol;
        bool habilitada, presionada;
    } entradas[] = {{"Guía", QAccessible::CheckBox, true, false},
                    {"Formularios", QAccessible::CheckBox, true, false},
                    {"Calculadora", QAccessible::CheckBox, true, true},
                    {"Datos personales", QAccessible::CheckBox, true, false},
                    {"Finalizar", QAccessible::CheckBox, true, false},
                    {"Cómo responder", QAccessible::CheckBox, true, false}};
    for (const auto& c : entradas) {
        SCOPED_TRACE(c.nombre);
        QAccessibleInterface* h = Hijo(menu, QString::fromUtf8(c.nombre));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->role(), c.rol);
        EXPECT_EQ(!h->state().disabled, c.habilitada);
        EXPECT_EQ(h->state().checked, c.presionada);
        EXPECT_EQ(h->parent(), menu);
        EXPECT_EQ(menu->childAt(h->rect().center().x(), h->rect().center().y()), h);
    }
    EXPECT_FALSE(Hijo(menu, "Datos personales")->text(QAccessible::Value).isEmpty());

    // The number bar: the arrows by their hints, the number box by what it
    // does with the item number as its value; its press action switches.
    QAccessibleInterface* barra = QAccessible::queryAccessibleInterface(Superficie(e, Panel::NumReac));
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(barra->text(QAccessible::Name), "Navegación entre reactivos");
    QAccessibleInterface* siguiente = Hijo(barra, "Reactivo siguiente");
    ASSERT_NE(siguiente, nullptr);
    EXPECT_EQ(siguiente->role(), QAccessible::Button);
    ASSERT_NE(Hijo(barra, "Reactivo anterior"), nullptr);
    QAccessibleInterface* numero = barra->child(1);
    EXPECT_EQ(numero->text(QAccessible::Value), "4");
    EXPECT_NE(numero->text(QAccessible::Name).indexOf("marcar"), -1);
    ASSERT_NE(siguiente->actionInterface(), nullptr);
    siguiente->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(e.ReactivoMostrado(), 5);

    // The clock: found from the window's root, with its time as the value.
    ahora += 61000;
    e.RelojTimer();
    QAccessibleInterface* reloj = BuscaRol(QAccessible::queryAccessibleInterface(&e), QAccessible::Clock);
    ASSERT_NE(reloj, nullptr);
    EXPECT_EQ(reloj->text(QAccessible::Name), "Tiempo transcurrido");
    EXPECT_EQ(reloj->text(QAccessible::Value), QString::fromStdString(e.TextoReloj()));
    EXPECT_FALSE(reloj->state().focusable);
    EXPECT_EQ(reloj->parent()->text(QAccessible::Name), "Reloj del examen");
    // The window's root reaches the grid's cells and the menu's entries as
    // well, and each leads back up to it.
    QAccessibleInterface* raiz = QAccessible::queryAccessibleInterface(&e);
    QAccessibleInterface* celda = BuscaRol(raiz, QAccessible::ListItem);
    ASSERT_NE(celda, nullptr);
    EXPECT_EQ(celda->text(QAccessible::Name), "Reactivo 1");
    QAccessibleInterface* entrada = BuscaRol(raiz, QAccessible::CheckBox);
    ASSERT_NE(entrada, nullptr);
    for (QAccessibleInterface* hoja : {reloj, celda, entrada}) {
        SCOPED_TRACE(hoja->text(QAccessible::Name).toStdString());
        QAccessibleInterface* arriba = hoja;
        for (int i = 0; i < 20 && arriba && arriba != raiz; ++i) arriba = arriba->parent();
        EXPECT_EQ(arriba, raiz);
    }

    // The grid: one item per exam item, named by number, its state told.
    e.Despachador().DispatchCommand("NUM_REAC");  // marks item 5
    QAccessibleInterface* malla = QAccessible::queryAccessibleInterface(e.Malla());
    ASSERT_NE(malla, nullptr);
    EXPECT_EQ(malla->role(), QAccessible::List);
    ASSERT_EQ(malla->childCount(), 6);
    const struct {
        int numero;
        const char* estado;
        bool seleccionada;
    } celdas[] = {{1, "Sin contestar", false}, {4, "Contestado", false}, {5, "Marcado para revisar", true},
                  {6, "Sin contestar", false}};
    for (const auto& c : celdas) {
        SCOPED_TRACE(c.numero);
        QAccessibleInterface* celda = malla->child(c.numero - 1);
        ASSERT_NE(celda, nullptr);
        EXPECT_EQ(celda->role(), QAccessible::ListItem);
        EXPECT_EQ(celda->text(QAccessible::Name), QStringLiteral("Reactivo %1").arg(c.numero));
        EXPECT_EQ(celda->text(QAccessible::Description), c.estado);
        EXPECT_EQ(celda->state().selected, c.seleccionada);
        EXPECT_EQ(malla->indexOfChild(celda), c.numero - 1);
        EXPECT_EQ(malla->childAt(celda->rect().center().x(), celda->rect().center().y()), celda);
    }
    // The focus as a screen reader follows it: the grid's cell under the
    // keyboard frame.
    e.Malla()->setFocus(Qt::TabFocusReason);
    ASSERT_NE(malla->focusChild(), nullptr);
    EXPECT_EQ(malla->focusChild()->text(QAccessible::Name), "Reactivo 5");
    EXPECT_TRUE(malla->focusChild()->state().focused);
    // Pressing a cell opens its item, as a click does.
    malla->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(e.ReactivoMostrado(), 2);
}

// The calculator's keyboard: each typed sequence gives the display a click on
// the same keys gives.
TEST_F(ExamenTeclado, TheCalculatorTakesTypedKeys) {
    const struct {
        const char* teclas;
        std::vector<Qt::Key> despues;
        const char* pantalla;
    } casos[] = {{"2+3=", {}, "5"},
                 {"2^10", {Qt::Key_Enter}, "1024"},
                 {"12,5*2", {Qt::Key_Return}, "25"},
                 {"987", {Qt::Key_Backspace, Qt::Key_Backspace}, "9"},
                 {"45+5", {Qt::Key_Escape}, "0"},
                 {"7-9=", {}, "-2"},
                 {"8/2=x", {}, "4"}};
    TSkinFrameCalculator calculadora;
    calculadora.LoadSkin(QString::fromStdString((Programa() / "SKINS" / "skin_calculadora.ini").string()));
    calculadora.SetBotonesValidos({"CALCULADORA_0", "CALCULADORA_1", "CALCULADORA_2", "CALCULADORA_3",
                                   "CALCULADORA_4", "CALCULADORA_5", "CALCULADORA_6", "CALCULADORA_7",
                                   "CALCULADORA_8", "CALCULADORA_9", "CALCULADORA_PUNTO", "CALCULADORA_SUMA",
                                   "CALCULADORA_RESTA", "CALCULADORA_MULTIPLICACION", "CALCULADORA_DIVISION",
                                   "CALCULADORA_POTENCIA", "CALCULADORA_IGUAL", "CALCULADORA_C",
                                   "CALCULADORA_BORRA"});
    calculadora.show();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        calculadora.Reset();
        QTest::keyClicks(calculadora.SkinForm1, QString::fromLatin1(c.teclas));
        for (Qt::Key k : c.despues) QTest::keyClick(calculadora.SkinForm1, k);
        EXPECT_EQ(calculadora.eDisplay->text(), c.pantalla);
    }
    // A key that is off takes no typed key either.
    calculadora.SetBotonesValidos({"CALCULADORA_1"});
    calculadora.Reset();
    QTest::keyClicks(calculadora.SkinForm1, "12");
    EXPECT_EQ(calculadora.eDisplay->text(), "1");
}

// A message box over the calculator (division by zero) is closed with Enter;
// the next keys typed go on into the calculator, not elsewhere.
TEST_F(ExamenTeclado, AKeyTypedAfterAMessageBoxGoesWhereTheExamineeWasTyping) {
    QWidget ventana;
    auto* campo = new QLineEdit(&ventana);
    auto* calculadora = new TSkinFrameCalculator(&ventana);
    calculadora->move(0, 40);
    calculadora->LoadSkin(QString::fromStdString((Programa() / "SKINS" / "skin_calculadora.ini").string()));
    calculadora->SetBotonesValidos({"CALCULADORA_0", "CALCULADORA_1", "CALCULADORA_5", "CALCULADORA_DIVISION",
                                    "CALCULADORA_IGUAL", "CALCULADORA_SUMA"});
    ventana.resize(400, 400);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    calculadora->SkinForm1->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), calculadora->SkinForm1);
    // The box shown on screen is closed by the examinee's Enter.
    const std::optional<QString> mensaje = CierraConEnter([&] { Teclea(ventana, "1/0="); });
    ASSERT_TRUE(mensaje.has_value());
    EXPECT_EQ(*mensaje, "No se puede dividir entre cero");
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), calculadora->SkinForm1);
    Teclea(ventana, "5+5=");
    EXPECT_EQ(calculadora->eDisplay->text(), "10");
    EXPECT_TRUE(campo->text().isEmpty());
}

}  // namespace
