// Every message to the user goes through a Notificador, from whichever layer
// it starts: the package manager, the grid, the item forms and the exam
// window. On screen it is a message box; tests read the messages instead of
// clicking boxes. Texts are UTF-8 here (the program's own Spanish messages);
// document texts are converted before they get here.
#pragma once

#include <string>
#include <vector>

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
