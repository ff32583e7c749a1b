// Formula texts from item documents and answer boxes: the evaluator must
// give a finite number whose text reads back, or its own error with a
// message; never a crash, a hang, or an error of another kind. The input is
// a value list, a line break, then the formula.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "NumeroTexto.h"
#include "UEvaluador.h"

namespace {

bool Utf8Valido(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const size_t salto = in.find('\n');
    const std::string_view valores = salto == std::string_view::npos ? std::string_view() : in.substr(0, salto);
    const std::string_view formula = salto == std::string_view::npos ? in : in.substr(salto + 1);

    reactivos::TEvaluador ev;
    ev.AsignaValores(valores);
    try {
        ev.AsignaVariable("X", 0.5);
        ev.Compila(formula);
        for (const double x : {-2.0, 0.0, 3.0}) {
            ev.AsignaVariable("X", x);
            try {
                const double r = ev.Calcula();
                if (!std::isfinite(r)) std::abort();
                const std::string texto = reactivos::TEvaluador::Texto(r);
                if (numtext::FloatToStr(numtext::StrToFloat(texto)) != texto) std::abort();
            } catch (const reactivos::TErrorEvaluador& e) {
                if (!Utf8Valido(e.what()) || std::string_view(e.what()).empty()) std::abort();
            }
        }
    } catch (const reactivos::TErrorEvaluador& e) {
        if (!Utf8Valido(e.what()) || std::string_view(e.what()).empty()) std::abort();
    }
    return 0;
}
