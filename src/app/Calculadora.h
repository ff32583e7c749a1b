// The examinee's calculator: an immediate-execution machine with one 80-bit
// accumulator and one pending operation, angles in degrees. Its keys are the
// hot-area names of the calculator panel; the panel only forwards them and
// shows the display. Every operation performed is written into a trace that
// the exam window logs with the item visit.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// A floating-point operation the calculator cannot do (square root or
// logarithm of a negative number, logarithm of 0, a result too large). The
// calculator is left exactly as it was before the key.
class ErrorCalculadora : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Calculadora {
public:
    static constexpr const char* kDivisionEntreCero = "No se puede dividir entre cero";

    Calculadora() { Reset(); }

    // Display "0", no pending operation, no number; the trace is kept.
    void Reset();

    // A key by its hot-area name (without regard to case); any other name
    // does nothing. Throws ErrorCalculadora for an invalid operation.
    void Pulsa(std::string_view nombreArea);

    void Digito(int d);
    void Punto();
    void CambiaSigno();
    void Borra();
    void Limpia();
    // "+", "-", "*", "/", "^", "e", "=", "r", "s", "c", "t", "l".
    void Operacion(char o);

    const std::string& Display() const { return s_.display; }
    long double Acumulador() const { return s_.acumulador; }
    char Pendiente() const { return s_.pendiente; }
    const std::string& Traza() const { return s_.traza; }
    void LimpiaTraza() { s_.traza.clear(); }

    // Shows the division message; without it the message is dropped.
    std::function<void(const std::string&)> onAviso;

    // General format with 12 significant digits, as results are shown and
    // traced: fixed notation for 0 and for magnitudes from 0.00001 with at
    // most 12 integer digits, otherwise d.dddE-dddd with at least four
    // exponent digits; trailing zeros dropped; "." always.
    static std::string Formatea(long double v);

private:
    struct Estado {
        std::string display = "0";
        long double acumulador = 0;
        long double operando = 0;
        int numeros = 0;
        std::string entrada = "NONE";
        char pendiente = ' ';
        bool punto = false;
        std::string traza;
    };
    Estado s_;

    void OperacionSinProteger(char o);
    void AgregaTraza(const std::string& entrada);
    long double Funcion(char f, long double x);
    void Binaria(char o);
};
