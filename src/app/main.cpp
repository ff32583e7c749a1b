// Program entry of the exam player. The exam window is not built yet; until
// it is, the program says so and ends.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, "TESVAR", "La ventana de examen aún no está disponible.");
    return 0;
}
