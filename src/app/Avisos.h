// The on-screen notifier (message boxes), and the seam of modal dialogs: every
// modal dialog runs through a Dialogos, so tests can answer them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Notificador.h"

class QWidget;
class QDialog;

// Message boxes on screen.
class NotificadorQt : public Notificador {
public:
    explicit NotificadorQt(QWidget* padre = nullptr) : padre_(padre) {}
    void Muestra(TipoAviso tipo, const std::string& texto) override;
    bool Pregunta(const std::string& texto) override;

private:
    QWidget* Padre() const;
    QWidget* padre_;
};

// Runs modal dialogs. The default runs them with exec(); a test installs a
// function that plays the examinee's part and returns the dialog's result.
class Dialogos {
public:
    using Respuesta = std::function<int(QDialog&)>;
    virtual ~Dialogos() = default;
    virtual int Ejecuta(QDialog& dialogo);
};

class DialogosGuionados : public Dialogos {
public:
    void Responde(Respuesta r) { respuestas_.push_back(std::move(r)); }
    int Ejecuta(QDialog& dialogo) override;

private:
    std::vector<Respuesta> respuestas_;
};
