#include "Avisos.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

void NotificadorQt::Muestra(TipoAviso tipo, const std::string& texto) {
    const QString t = QString::fromStdString(texto);
    const QString titulo = QStringLiteral("TESVAR");
    switch (tipo) {
        case TipoAviso::Simple: QMessageBox(QMessageBox::NoIcon, titulo, t, QMessageBox::Ok, padre_).exec(); break;
        case TipoAviso::Informacion: QMessageBox::information(padre_, titulo, t); break;
        case TipoAviso::Advertencia: QMessageBox::warning(padre_, titulo, t); break;
        case TipoAviso::Error: QMessageBox::critical(padre_, titulo, t); break;
    }
}

bool NotificadorQt::Pregunta(const std::string& texto) {
    QMessageBox caja(QMessageBox::Question, QStringLiteral("TESVAR"), QString::fromStdString(texto),
                     QMessageBox::Yes | QMessageBox::No, padre_);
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
