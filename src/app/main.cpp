// Program entry of the exam player: the run values, the installation's keys,
// the exam window's start-up (which logs the examinee in), then the message
// loop until the exam window closes.
#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <filesystem>

#include "Claves.h"
#include "MarcaArranque.h"
#include "UExamen.h"
#include "UUtils.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MarcaArranque::Instala(app);
    std::filesystem::path carpetaPrograma = QCoreApplication::applicationDirPath().toStdString();
    const QStringList args = app.arguments();
    const int i = args.indexOf("--program-folder");
    if (i > 0 && i + 1 < args.size()) carpetaPrograma = args[i + 1].toStdString();

    if (!uutils::InicializaValoresEjecucion()) {
        QMessageBox::warning(nullptr, "TESVAR", QString::fromUtf8("No se pudo crear el GUID. Se cerrará el examen."));
        return 1;
    }
    try {
        claves::UsaClaves(claves::ClavesInstalacion(carpetaPrograma));
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "TESVAR", QString::fromStdString(e.what()));
        return 1;
    }
    ServiciosExamen servicios;
    servicios.pantallaCompleta = OpcionPantallaCompleta(args);
    servicios.completaSiNoCabe = true;
    TFExamen examen(carpetaPrograma, servicios);
    if (!examen.FormCreate()) return 0;
    examen.show();
    return app.exec();
}
