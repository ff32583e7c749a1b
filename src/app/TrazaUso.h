// How the examinee used one help panel during one item visit: a ";"-separated
// list of entries such as VER;MATEMATICAS;TIEMPO_VISTO=12;OCULTAR, logged with
// the visit and cleared after it.
#pragma once

#include <cstdint>
#include <string>

class TrazaUso {
public:
    void Agrega(const std::string& entrada) {
        if (!texto_.empty()) texto_ += ';';
        texto_ += entrada;
    }
    // The panel was shown (true) or hidden (false) at tick `ahora`.
    void Cambio(bool mostrado, uint32_t ahora) {
        if (mostrado) {
            Agrega("VER");
            mostradoEn_ = ahora;
        } else {
            Agrega("TIEMPO_VISTO=" + std::to_string((ahora - mostradoEn_) / 999u) + ";OCULTAR");
        }
    }
    const std::string& Texto() const { return texto_; }
    void Limpia() { texto_.clear(); }

private:
    std::string texto_;
    uint32_t mostradoEn_ = 0;
};
