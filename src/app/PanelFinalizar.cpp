/*
 * Stands in for the skinned finish confirmation with ordinary widgets that look and answer the
 * same way. Both buttons report through OnBoton the same area names the skinned surface uses, so
 * the caller handles either panel with one handler. keyPressEvent keeps Esc as "cancel" and lets
 * Enter press only the focused button, and showEvent moves the keyboard onto "cancel" when the
 * panel was opened from the menu bar. FaltaEnPielFinalizar is the test that decides whether the
 * skinned panel can be used or this one is needed.
 */
#include "PanelFinalizar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "SkinFrame.h"
#include "Win1252Qt.h"

namespace {

// These names are used three ways: as the ids OnBoton reports, as the hot-area names
// FaltaEnPielFinalizar looks for, and as the style-sheet selector that colours the finish button.
constexpr const char* kAceptar = "FINALIZAR_ACEPTAR";
constexpr const char* kCancelar = "FINALIZAR_CANCELAR";

QString Texto(const std::string& texto, const char* omision) {
    // An empty caption takes the UTF-8 default; any other caption is taken as Windows-1252 text.
    return texto.empty() ? QString::fromUtf8(omision) : win1252::ToQString(texto);
}

}  // namespace

TPanelFinalizar::TPanelFinalizar(QWidget* parent, QWidget* menu, const std::string& textoCancelar,
                                 const std::string& textoAceptar)
    : QFrame(parent), menu_(menu) {
    setObjectName("FinalizarFrame");
    // The size of the skinned panel it stands for, and the exam's colours.
    resize(320, 150);
    setAutoFillBackground(true);
    setStyleSheet(
        QStringLiteral("#FinalizarFrame { background: rgb(30, 41, 59); border: 1px solid rgb(71, 85, 105); "
                       "border-radius: 10px; }"
                       "QLabel { color: rgb(241, 245, 249); font-family: Arial; background: transparent; }"
                       "QPushButton { color: rgb(15, 23, 42); background: rgb(226, 232, 240); border: none; "
                       "border-radius: 6px;"
                       " font-family: Arial; font-size: 13px; font-weight: bold; }"
                       "QPushButton#FINALIZAR_ACEPTAR { color: white; background: rgb(185, 28, 28); }"
                       "QPushButton:focus { outline: none; border: 3px solid rgb(245, 158, 11); }"));
    auto* pregunta = new QLabel(QStringLiteral("¿Deseas finalizar el examen?"), this);
    pregunta->setObjectName("lblFinalizar");
    pregunta->setGeometry(22, 14, 280, 30);
    pregunta->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    auto* detalle = new QLabel(
        QStringLiteral(
            "Se guardarán tus respuestas y verás tu calificación por área. Si aún no terminas, regresa."),
        this);
    detalle->setGeometry(22, 48, 276, 44);
    detalle->setWordWrap(true);
    detalle->setStyleSheet(QStringLiteral("font-size: 12px; color: rgb(203, 213, 225);"));
    // Where the demo's skin puts them: "cancel" first, the way back.
    cancelar_ = new QPushButton(Texto(textoCancelar, "Regresar"), this);
    cancelar_->setObjectName(kCancelar);
    cancelar_->setGeometry(24, 98, 128, 36);
    aceptar_ = new QPushButton(Texto(textoAceptar, "Finalizar"), this);
    aceptar_->setObjectName(kAceptar);
    aceptar_->setGeometry(168, 98, 128, 36);
    for (QPushButton* b : {cancelar_, aceptar_}) {
        b->setFocusPolicy(Qt::StrongFocus);
        // Without auto-default a button would not take Enter by itself; keyPressEvent gives Enter
        // to the focused button instead.
        b->setAutoDefault(false);
        // The id is copied into the lambda as a std::string, so each button reports its own name
        // without reading the object later.
        const std::string id = b->objectName().toStdString();
        connect(b, &QPushButton::clicked, this, [this, id] {
            if (OnBoton) OnBoton(id);
        });
    }
    // Tab goes from "cancel" to "finish", matching their left-to-right places.
    setTabOrder(cancelar_, aceptar_);
}

void TPanelFinalizar::keyPressEvent(QKeyEvent* e) {
    // As on the skinned panel: Esc is its own "cancel", never the finish;
    // Enter presses the button that has the focus.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Only a bare Esc cancels; Esc with a modifier goes on to QFrame like any other key.
        cancelar_->click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter acts only when the focused widget is a button inside this panel; otherwise the key
        // goes on to QFrame.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && isAncestorOf(b)) {
            b->click();
            return;
        }
    }
    QFrame::keyPressEvent(e);
}

void TPanelFinalizar::showEvent(QShowEvent* e) {
    QFrame::showEvent(e);
    // Opened from the menu bar by keyboard: the keyboard goes on here, on
    // the way back, as it does into the skinned panel.
    QWidget* foco = QApplication::focusWidget();
    // Focus moves only when it was on the menu bar or one of its children; a panel shown any other
    // way leaves the focus where it is.
    if (foco && menu_ && (foco == menu_ || menu_->isAncestorOf(foco)))
        cancelar_->setFocus(Qt::TabFocusReason);
}

std::optional<std::string> FaltaEnPielFinalizar(TSkinFrame& marco) {
    TSkinForm& superficie = *marco.SkinForm1;
    // A null canvas means the skin has no pictures to draw the panel with.
    if (superficie.Canvas().isNull()) return "no tiene máscara ni imágenes";
    const QRect panel(QPoint(0, 0), marco.size());
    const QRegion forma = marco.mask();
    for (const char* nombre : {kCancelar, kAceptar}) {
        const skin::HotAreaInfoRec* area = nullptr;
        // With two areas of the same name the last one found is used.
        for (const auto& a : superficie.HotAreas())
            if (a.name == nombre) area = &a;
        if (!area) return std::string("no tiene el área ") + nombre;
        const QRect r(area->x, area->y, area->width, area->height);
        // Only the centre is tested: on a 320×150 panel, an area at (300, 140) sized 40×20 has its
        // centre at (320, 150), outside the panel rectangle, and is refused. An empty mask skips
        // the shape test.
        if (area->width <= 0 || area->height <= 0 || !panel.contains(r.center()) ||
            (!forma.isEmpty() && !forma.contains(r.center())))
            return std::string("el área ") + nombre + " queda fuera del panel";
    }
    return std::nullopt;
}
