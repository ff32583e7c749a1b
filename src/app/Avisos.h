// Every message box of the program goes through a Notificador, so tests read
// the messages instead of clicking boxes, and every modal dialog through a
// Dialogos, so tests can answer them. Texts are UTF-8 here (the program's own
// Spanish messages); document texts are converted before they get here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class QDialog;

enum class TipoAviso {
    Simple,       // plain message box
    Informacion,  // information box, OK
    Advertencia,  // warning box, OK
    Error,        // error box, OK
};

class Notificador {
public:
    virtual ~Notificador() = default;
    virtual void Muestra(TipoAviso tipo, const std::string& texto) = 0;
    // A question box with the buttons "Sí" and "No"; true for "Sí".
    virtual bool Pregunta(const std::string& texto) = 0;
};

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

// Keeps the messages and questions for tests; questions are answered from
// `respuestas` in order, and with "Sí" once those run out.
class NotificadorRegistro : public Notificador {
public:
    struct Aviso {
        TipoAviso tipo;
        std::string texto;
    };
    void Muestra(TipoAviso tipo, const std::string& texto) override { avisos.push_back({tipo, texto}); }
    bool Pregunta(const std::string& texto) override {
        preguntas.push_back(texto);
        if (respuestas.empty()) return true;
        const bool r = respuestas.front();
        respuestas.erase(respuestas.begin());
        return r;
    }
    std::vector<Aviso> avisos;
    std::vector<std::string> preguntas;
    std::vector<bool> respuestas;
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
