// The rules of the validating numeric answer box shared by the numeric item
// types: what may be typed, how the number of a text is read, and how the box
// shows its number once it is left. The Qt box (forms/UEditNumerico) only
// applies these rules, so every item model can apply them too when it takes
// typed or restored text.
#pragma once

#include <string>
#include <string_view>

namespace reactivos {

enum class TModoNumerico {
    Decimal,   // digits and at most `decimales` decimals while typing
    Flotante,  // digits and any number of decimals while typing
};

struct TCajaNumerica {
    TModoNumerico modo = TModoNumerico::Flotante;
    int capacidad = 0;  // most characters that may be typed; 0: no limit
    int decimales = 2;  // places shown once the box is left
    bool blancoEnCero = true;
    // Whether a left box shows its number formatted (places and thousands
    // separators); otherwise it keeps the text as typed.
    bool formatea = true;

    // Whether `texto` may stand in the box while the examinee types: an
    // optional sign as first character, digits, one "." (none in decimal
    // mode without decimals), within the capacity. The empty text and a
    // lone sign or "." may stand (they are steps to a number).
    bool Admite(std::string_view texto) const;

    // The number of a typed or shown text: thousands separators dropped,
    // read with "." as decimal separator; 0 when it is no number.
    static double Numero(std::string_view texto);

    // The number as the box shows it: `decimales` places, thousands
    // separated by ","; nothing for 0 when blank-when-zero.
    std::string Muestra(double valor) const;

    // The shown text once the box is left with `tecleado` in it.
    std::string AlSalir(std::string_view tecleado) const;

    // A shown text as it is edited: without thousands separators.
    static std::string ParaEditar(std::string_view mostrado);
};

// The number syntax of answers: optional leading blanks, optional sign,
// digits with an optional "." and digits (not both parts empty), an optional
// exponent ("E" or "e", optional sign, digits), and nothing else.
bool EsNumero(std::string_view texto);
// The number of a text for which EsNumero holds.
double LeeNumero(std::string_view texto);

}  // namespace reactivos
