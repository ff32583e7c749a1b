// Start-up timing: with the environment variable TESVAR_MARCA_ARRANQUE set,
// the program writes the line "TESVAR_DIALOGO_VISIBLE" on standard error as
// soon as its first dialog (the login) has been painted on screen, and ends
// there. The start-up benchmark measures from launch to that line; the same
// marker serves the plain dialog it is compared with. Without the variable
// nothing is installed.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

class MarcaArranque : public QObject {
public:
    static void Instala(QCoreApplication& app) {
        if (qEnvironmentVariableIsEmpty("TESVAR_MARCA_ARRANQUE")) return;
        app.installEventFilter(new MarcaArranque(&app));
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // The dialog paints first, its controls right after in the same
        // update; the queued call runs once the whole window is on screen.
        if (!marcado_ && evento->type() == QEvent::Paint && qobject_cast<QDialog*>(objeto)) {
            marcado_ = true;
            QTimer::singleShot(0, [] {
                std::fputs("TESVAR_DIALOGO_VISIBLE\n", stderr);
                std::fflush(stderr);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    using QObject::QObject;
    bool marcado_ = false;
};
