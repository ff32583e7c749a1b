// Turns the decoder's interleaved signed 16-bit frames into the sample
// format, channel count and rate a sound device takes, piece by piece as the
// device pulls them. A device that refuses the prompt's own format still
// plays it, at the same length and pitch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class MuestraPcm { U8, S16, S32, F32 };

struct TFormatoPcm {
    int frecuencia = 0;  // frames per second
    int canales = 0;
    MuestraPcm muestra = MuestraPcm::S16;
    int BytesPorFrame() const;
    bool operator==(const TFormatoPcm&) const = default;
};

class TConversorPcm {
public:
    // `entrada` is always signed 16-bit (what the decoder gives).
    TConversorPcm(int frecuenciaEntrada, int canalesEntrada, TFormatoPcm salida);

    // Appends to `salida` the converted form of `frames` input frames. The
    // rate conversion interpolates linearly between neighbouring frames and
    // carries its position and the last frame over to the next call.
    void Convierte(const int16_t* entrada, size_t frames, std::string& salida);
    // Forgets the carried state (a new play starts from the beginning).
    void Reinicia();

    bool Identidad() const { return identidad_; }

private:
    void EscribeFrame(const int32_t* muestras, std::string& salida) const;

    int frecuenciaEntrada_, canalesEntrada_;
    TFormatoPcm salida_;
    bool identidad_;
    // Rate conversion: the next output frame lies at posicion_ / frecuenciaSalida
    // input frames, counted from the carried frame (index 0) of the pieces
    // [carried frame, frames of this call].
    int64_t posicion_ = 0;
    bool hayAnterior_ = false;
    std::vector<int32_t> anterior_;
    std::vector<int32_t> mezcla_;
};
