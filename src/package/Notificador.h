// The seam every message to the examinee goes through: the exam window shows
// them in message boxes (NotificadorQt), tests keep them (NotificadorRegistro).
// Here, below every layer that reports, so item forms and the package layer
// can take one without reaching up to the window. Texts are UTF-8 (the
// program's own Spanish messages); document texts are converted before they
// get here.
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
};

// Keeps the messages for tests.
class NotificadorRegistro : public Notificador {
public:
    struct Aviso {
        TipoAviso tipo;
        std::string texto;
    };
    void Muestra(TipoAviso tipo, const std::string& texto) override { avisos.push_back({tipo, texto}); }
    std::vector<Aviso> avisos;
};
