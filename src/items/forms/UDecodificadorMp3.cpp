/*
 * Decodes an MP3 held in memory with libmpg123. Abrir gives the library read and seek callbacks
 * over bytes_ and pos_, fixes the output to signed 16-bit at the stream's own rate and channels,
 * scans the stream for its exact frame count, and seeks back to the start. Leer then fills buffers
 * with whole frames, and Rebobinar restarts the stream. Cerrar frees the handle and clears the
 * format; it runs before each Abrir and on destruction.
 */
#include "UDecodificadorMp3.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {
void IniciaMpg123() {
    // The library is initialised once per process, even when decoders are made on several threads.
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}
}  // namespace

TDecodificadorMp3::TDecodificadorMp3() { IniciaMpg123(); }

TDecodificadorMp3::~TDecodificadorMp3() { Cerrar(); }

ssize_t TDecodificadorMp3::LeerMemoria(void* handle, void* buf, size_t n) {
    auto* self = static_cast<TDecodificadorMp3*>(handle);
    const size_t resto = self->bytes_.size() - self->pos_;
    // The read returns at most what remains, and 0 once pos_ reaches the end.
    const size_t k = std::min(n, resto);
    std::memcpy(buf, self->bytes_.data() + self->pos_, k);
    self->pos_ += k;
    return static_cast<ssize_t>(k);
}

off_t TDecodificadorMp3::BuscarMemoria(void* handle, off_t offset, int whence) {
    auto* self = static_cast<TDecodificadorMp3*>(handle);
    off_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<off_t>(self->pos_);
    else if (whence == SEEK_END)
        base = static_cast<off_t>(self->bytes_.size());
    const off_t destino = base + offset;
    // A target outside [0, size] gives -1 and leaves pos_ where it was.
    if (destino < 0 || destino > static_cast<off_t>(self->bytes_.size())) return -1;
    self->pos_ = static_cast<size_t>(destino);
    return destino;
}

void TDecodificadorMp3::Cerrar() {
    if (mh_) {
        mpg123_close(mh_);
        mpg123_delete(mh_);
        mh_ = nullptr;
    }
    valido_ = false;
    frecuencia_ = 0;
    canales_ = 0;
    framesTotales_ = 0;
}

bool TDecodificadorMp3::Abrir(std::string bytes) {
    Cerrar();
    // The bytes stay in the object because the callbacks read them until the next Abrir or
    // destruction.
    bytes_ = std::move(bytes);
    pos_ = 0;
    int err = MPG123_OK;
    mh_ = mpg123_new(nullptr, &err);
    if (!mh_) return false;
    mpg123_param(mh_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (mpg123_replace_reader_handle(mh_, &LeerMemoria, &BuscarMemoria, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh_, this) != MPG123_OK)
        return false;
    int encoding = 0;
    if (mpg123_getformat(mh_, &frecuencia_, &canales_, &encoding) != MPG123_OK || frecuencia_ <= 0)
        return false;
    // Only signed 16-bit at the detected rate and channels is allowed, which is the layout
    // TConversorPcm takes.
    mpg123_format_none(mh_);
    if (mpg123_format(mh_, frecuencia_, canales_, MPG123_ENC_SIGNED_16) != MPG123_OK) return false;
    // Scanning reads the whole stream, so mpg123_length gives the exact frame count rather than an
    // estimate.
    if (mpg123_scan(mh_) != MPG123_OK) return false;
    framesTotales_ = mpg123_length(mh_);
    if (framesTotales_ <= 0) return false;
    valido_ = mpg123_seek(mh_, 0, SEEK_SET) >= 0;
    return valido_;
}

int TDecodificadorMp3::SegundosTotales() const {
    // Seconds are truncated; for example, 100000 frames at 44100 give 2.
    return frecuencia_ > 0 ? static_cast<int>(framesTotales_ / frecuencia_) : 0;
}

size_t TDecodificadorMp3::Leer(char* destino, size_t maxBytes) {
    if (!valido_) return 0;
    const size_t frame = static_cast<size_t>(canales_) * 2;
    // The request is trimmed to whole frames; for example, stereo frames of 4 bytes turn 1023 into
    // 1020.
    maxBytes -= maxBytes % frame;
    size_t total = 0;
    while (total < maxBytes) {
        size_t hecho = 0;
        const int r =
            mpg123_read(mh_, reinterpret_cast<unsigned char*>(destino + total), maxBytes - total, &hecho);
        total += hecho;
        // A format notice does not end the stream, so reading goes on.
        if (r == MPG123_NEW_FORMAT) continue;
        if (r != MPG123_OK || hecho == 0) break;
    }
    return total;
}

void TDecodificadorMp3::Rebobinar() {
    if (valido_) mpg123_seek(mh_, 0, SEEK_SET);
}
