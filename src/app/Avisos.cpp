#include "Avisos.h"

#include "EncuadreExamen.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// A message box takes the keyboard while it is open; when it closes, the
// control that had the focus gets it back, so the next key typed goes where
// the examinee was typing (the calculator, the grid, an answer) and not to
// whatever the window would pick on its own.
class DevuelveFoco {
public:
    // The focus inside the full screen's view is the control in the
    // surface, and the window to activate again is the view's.
    DevuelveFoco() : foco_(FocoTeclado()), ventana_(QApplication::activeWindow()) {}
    ~DevuelveFoco() {
        if (!foco_ || !foco_->isVisible() || !foco_->isEnabled()) return;
        if (ventana_) ventana_->activateWindow();
        else foco_->activateWindow();
        foco_->setFocus(Qt::ActiveWindowFocusReason);
    }
    DevuelveFoco(const DevuelveFoco&) = delete;
    DevuelveFoco& operator=(const DevuelveFoco&) = delete;

private:
    QPointer<QWidget> foco_;
    QPointer<QWidget> ventana_;
};

}  // namespace

QWidget* NotificadorQt::Padre() const {
    // A box that belongs to a modal dialog on screen (the login, the report)
    // goes over that dialog, not over the window behind it.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return padre_;
}

void NotificadorQt::Muestra(TipoAviso tipo, const std::string& texto) {
    const QString t = QString::fromStdString(texto);
    const QString titulo = QStringLiteral("TESVAR");
    QWidget* padre = Padre();
    const DevuelveFoco foco;
    switch (tipo) {
        case TipoAviso::Simple: QMessageBox(QMessageBox::NoIcon, titulo, t, QMessageBox::Ok, padre).exec(); break;
        case TipoAviso::Informacion: QMessageBox::information(padre, titulo, t); break;
        case TipoAviso::Advertencia: QMessageBox::warning(padre, titulo, t); break;
        case TipoAviso::Error: QMessageBox::critical(padre, titulo, t); break;
    }
}

bool NotificadorQt::Pregunta(const std::string& texto) {
    const DevuelveFoco foco;
    QMessageBox caja(QMessageBox::Question, QStringLiteral("TESVAR"), QString::fromStdString(texto),
                     QMessageBox::Yes | QMessageBox::No, Padre());
    caja.button(QMessageBox::Yes)->setText(QStringLiteral("Sí"));
    caja.button(QMessageBox::No)->setText(QStringLiteral("No"));
    caja.setDefaultButton(QMessageBox::Yes);
    caja.setEscapeButton(QMessageBox::No);
    return caja.exec() == QMessageBox::Yes;
}

int Dialogos::Ejecuta(QDialog& dialogo) { return dialogo.exec(); }

int DialogosGuionados::Ejecuta(QDialog& dialogo) {
    if (respuestas_.empty()) return QDialog::Rejected;
    auto r = std::move(respuestas_.front());
    respuestas_.erase(respuestas_.begin());
    return r(dialogo);
}
