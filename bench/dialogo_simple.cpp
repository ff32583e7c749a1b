// The yardstick of the start-up benchmark: a plain Qt dialog with a caption,
// a line edit and a button, and nothing else; it marks when it is on screen
// the way the exam player does.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "MarcaArranque.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MarcaArranque::Instala(app);
    QDialog dialogo;
    dialogo.setWindowTitle(QStringLiteral("Ficha"));
    auto* capa = new QVBoxLayout(&dialogo);
    capa->addWidget(new QLabel(QStringLiteral("Número de ficha")));
    capa->addWidget(new QLineEdit);
    capa->addWidget(new QPushButton(QStringLiteral("Buscar")));
    return dialogo.exec();
}
