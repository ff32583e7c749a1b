// Work that must be done before a dialog's answer is read but that the
// person in front of the screen need not wait for: it runs right after the
// dialog is first painted (behind that paint, in the dialog's own loop), or,
// when the dialog was answered without ever being shown, when Termina is
// called. An error of the work closes the dialog and comes out of Termina.
#pragma once

#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <exception>
#include <functional>

class TareaTrasMostrarse : public QObject {
public:
    TareaTrasMostrarse(QDialog& dialogo, std::function<void()> tarea)
        : dialogo_(dialogo), tarea_(std::move(tarea)) {
        if (tarea_) dialogo_.installEventFilter(this);
    }
    ~TareaTrasMostrarse() override { dialogo_.removeEventFilter(this); }

    // Runs the work if it has not run yet; throws what it threw.
    void Termina() {
        Ejecuta();
        if (fallo_) std::rethrow_exception(std::exchange(fallo_, nullptr));
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == &dialogo_ && evento->type() == QEvent::Paint && tarea_ && !pedida_) {
            pedida_ = true;
            QTimer::singleShot(0, this, [this] {
                Ejecuta();
                if (fallo_) dialogo_.done(0);
            });
        }
        return false;
    }

private:
    void Ejecuta() {
        if (!tarea_) return;
        const auto tarea = std::exchange(tarea_, nullptr);
        try {
            tarea();
        } catch (...) {
            fallo_ = std::current_exception();
        }
    }

    QDialog& dialogo_;
    std::function<void()> tarea_;
    bool pedida_ = false;
    std::exception_ptr fallo_;
};
