/*
 * Converts the decoder's signed 16-bit frames into a device's format in three steps: each input
 * frame is first mapped onto the output's channels, then, when the rates differ, output frames are
 * interpolated between neighbouring input frames, and every frame is written in the device's
 * sample type. A matching format is copied through byte for byte. Between calls Convierte carries
 * the last input frame and the position of the next output frame, so a prompt can be fed piece by
 * piece; Reinicia drops that state before a new play.
 */
#include "UConversorPcm.h"

#include <algorithm>
#include <cstring>

int TFormatoPcm::BytesPorFrame() const {
    // U8 takes 1 byte per sample, S16 takes 2, and S32 and F32 take 4 each; for example, stereo
    // F32 gives 8 bytes per frame.
    const int bytes = muestra == MuestraPcm::U8 ? 1 : muestra == MuestraPcm::S16 ? 2 : 4;
    return bytes * canales;
}

TConversorPcm::TConversorPcm(int frecuenciaEntrada, int canalesEntrada, TFormatoPcm salida)
    : frecuenciaEntrada_(frecuenciaEntrada),
      canalesEntrada_(canalesEntrada),
      salida_(salida),
      identidad_(salida == TFormatoPcm{frecuenciaEntrada, canalesEntrada, MuestraPcm::S16}),
      anterior_(static_cast<size_t>(std::max(salida.canales, 0))),
      mezcla_(static_cast<size_t>(std::max(salida.canales, 0))) {}

void TConversorPcm::Reinicia() {
    posicion_ = 0;
    hayAnterior_ = false;
}

void TConversorPcm::EscribeFrame(const int32_t* m, std::string& salida) const {
    for (int c = 0; c < salida_.canales; ++c) {
        // Each sample is held to the 16-bit range first, so every output type is scaled from that
        // range.
        const int32_t s = std::clamp<int32_t>(m[c], -32768, 32767);
        switch (salida_.muestra) {
            case MuestraPcm::U8:
                // The high byte is offset by 128: -32768 gives 0, 0 gives 128, and 32767 gives
                // 255.
                salida.push_back(static_cast<char>(static_cast<uint8_t>((s >> 8) + 128)));
                break;
            case MuestraPcm::S16: {
                const int16_t v = static_cast<int16_t>(s);
                salida.append(reinterpret_cast<const char*>(&v), sizeof v);
                break;
            }
            case MuestraPcm::S32: {
                // This moves the sample into the upper 16 bits, so 32767 becomes 2147418112.
                const int32_t v = s * 65536;
                salida.append(reinterpret_cast<const char*>(&v), sizeof v);
                break;
            }
            case MuestraPcm::F32: {
                // Dividing by 32768 makes -32768 exactly -1.0 and leaves 32767 just under 1.0.
                const float v = static_cast<float>(s) / 32768.0f;
                salida.append(reinterpret_cast<const char*>(&v), sizeof v);
                break;
            }
        }
    }
}

void TConversorPcm::Convierte(const int16_t* entrada, size_t frames, std::string& salida) {
    // An empty piece, or an output with no channels or no rate, appends nothing.
    if (frames == 0 || salida_.canales <= 0 || salida_.frecuencia <= 0 || canalesEntrada_ <= 0) return;
    if (identidad_) {
        salida.append(reinterpret_cast<const char*>(entrada),
                      frames * static_cast<size_t>(canalesEntrada_) * 2);
        return;
    }
    const int cin = canalesEntrada_, cout = salida_.canales;
    // One input frame in the output's channels: the same channels where both
    // have them; a mono prompt goes to the first two (left and right), and
    // several channels mix down into a mono device.
    auto canales = [&](size_t i, int32_t* m) {
        const int16_t* f = entrada + i * static_cast<size_t>(cin);
        if (cout == 1) {
            int32_t suma = 0;
            for (int c = 0; c < cin; ++c) suma += f[c];
            // The mixdown averages the channels with truncation toward zero; for example, 1000 and
            // -201 give 399.
            m[0] = suma / cin;
            return;
        }
        // Mono into four channels fills channels 0 and 1 with the sample and zeros channels 2 and
        // 3; six channels into stereo keep the first two.
        for (int c = 0; c < cout; ++c) m[c] = c < cin ? f[c] : (cin == 1 && c < 2 ? f[0] : 0);
    };
    std::vector<int32_t> actual(static_cast<size_t>(cout)), siguiente(static_cast<size_t>(cout));
    if (frecuenciaEntrada_ == salida_.frecuencia) {
        for (size_t i = 0; i < frames; ++i) {
            canales(i, actual.data());
            EscribeFrame(actual.data(), salida);
        }
        return;
    }
    // Positions are counted in steps of 1 / output rate input frames, so the
    // output keeps exactly the prompt's length however long it is.
    const int64_t paso = frecuenciaEntrada_, escala = salida_.frecuencia;
    // On the first call, position escala puts the first output exactly on input frame 0, which
    // sits at index 1 after the carried frame.
    if (!hayAnterior_) {
        canales(0, anterior_.data());
        hayAnterior_ = true;
        posicion_ = escala;  // the first output frame is the first input frame
    }
    const int64_t n = static_cast<int64_t>(frames);
    // Index i counts over [carried frame, this call's frames]; an output frame needs its
    // right-hand neighbour (input frame i) to lie within this call.
    for (int64_t i; (i = posicion_ / escala) < n;) {
        const int64_t resto = posicion_ % escala;
        if (i == 0)
            actual = anterior_;
        else
            canales(static_cast<size_t>(i - 1), actual.data());
        canales(static_cast<size_t>(i), siguiente.data());
        for (int c = 0; c < cout; ++c)
            mezcla_[static_cast<size_t>(c)] = static_cast<int32_t>(
                actual[static_cast<size_t>(c)] +
                (static_cast<int64_t>(siguiente[static_cast<size_t>(c)]) - actual[static_cast<size_t>(c)]) *
                    resto / escala);
        EscribeFrame(mezcla_.data(), salida);
        posicion_ += paso;
    }
    // The piece's last frame becomes index 0 for the next call, and the position is moved back by
    // n frames to count from it.
    canales(frames - 1, anterior_.data());
    posicion_ -= n * escala;
}
