// MP3 decoding from memory with libmpg123: the exact length of the prompt,
// and 16-bit PCM frames in order.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct mpg123_handle_struct;

class TDecodificadorMp3 {
public:
    TDecodificadorMp3();
    ~TDecodificadorMp3();
    TDecodificadorMp3(const TDecodificadorMp3&) = delete;
    TDecodificadorMp3& operator=(const TDecodificadorMp3&) = delete;

    // Takes the MP3 file's bytes; false when they hold no decodable audio.
    bool Abrir(std::string bytes);
    void Cerrar();
    bool Valido() const { return valido_; }

    long Frecuencia() const { return frecuencia_; }
    int Canales() const { return canales_; }
    int64_t FramesTotales() const { return framesTotales_; }
    // Length in whole seconds.
    int SegundosTotales() const;

    // Up to `maxBytes` of interleaved signed 16-bit samples (whole frames);
    // 0 at the end.
    size_t Leer(char* destino, size_t maxBytes);
    void Rebobinar();

private:
    static ssize_t LeerMemoria(void* handle, void* buf, size_t n);
    static off_t BuscarMemoria(void* handle, off_t offset, int whence);

    mpg123_handle_struct* mh_ = nullptr;
    std::string bytes_;
    size_t pos_ = 0;
    bool valido_ = false;
    long frecuencia_ = 0;
    int canales_ = 0;
    int64_t framesTotales_ = 0;
};
