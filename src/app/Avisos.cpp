#include "Avisos.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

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
    switch (tipo) {
        case TipoAviso::Simple: QMessageBox(QMessageBox::NoIcon, titulo, t, QMessageBox::Ok, padre).exec(); break;
        case TipoAviso::Informacion: QMessageBox::information(padre, titulo, t); break;
        case TipoAviso::Advertencia: QMessageBox::warning(padre, titulo, t); break;
        case TipoAviso::Error: QMessageBox::critical(padre, titulo, t); break;
    }
}

bool NotificadorQt::Pregunta(const std::string& texto) {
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
