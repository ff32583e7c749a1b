/*
 * Connects the MP3 decoder to the machine's sound output and runs plays for TReproductorAudio.
 * Play picks a format the output accepts, trying the prompt's own format first and then the
 * output's preferred one. It wraps the decoder in a TFuentePcm, which the output pulls converted
 * bytes from, and starts a 100 ms timer. Each tick checks the output for failure, reports
 * progress, and ends the play once the source is drained and the output has gone idle. Position
 * comes from the output's played microseconds, not from how much was decoded, and Stop rewinds the
 * decoder for the next Play.
 */
#include "UReproductorAudio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>
#include <array>

namespace {

// The decoder, converted to the output's format, as a sequential device the
// sound output pulls from.
class TFuentePcm : public QIODevice {
public:
    TFuentePcm(TDecodificadorMp3& dec, const TFormatoPcm& formato)
        : dec_(dec), conversor_(static_cast<int>(dec.Frecuencia()), dec.Canales(), formato) {}
    bool isSequential() const override { return true; }
    bool Agotada() const { return agotada_; }

protected:
    // Decodes blocks until enough converted bytes are waiting or the decoder runs dry, then hands
    // out up to maxlen of them. leido_ counts the bytes of pendiente_ already handed out, so the
    // buffer is compacted only just before more is converted into it.
    qint64 readData(char* data, qint64 maxlen) override {
        const size_t quiero = static_cast<size_t>(std::max<qint64>(maxlen, 0));
        while (pendiente_.size() - leido_ < quiero && !decodificado_) {
            const size_t n =
                dec_.Leer(reinterpret_cast<char*>(bloque_.data()), bloque_.size() * sizeof(int16_t));
            if (n == 0) {
                decodificado_ = true;
                break;
            }
            if (leido_ > 0) {
                pendiente_.erase(0, leido_);
                leido_ = 0;
            }
            // Leer counts bytes but the converter takes frames: 32768 bytes of stereo 16-bit sound
            // give 32768 / (2 * 2) = 8192 frames.
            conversor_.Convierte(bloque_.data(), n / (sizeof(int16_t) * static_cast<size_t>(dec_.Canales())),
                                 pendiente_);
        }
        const size_t k = std::min(quiero, pendiente_.size() - leido_);
        std::copy_n(pendiente_.data() + leido_, k, data);
        leido_ += k;
        // The source counts as exhausted only after an empty read past the decoder's end, so Tic
        // cannot end the play while converted bytes are still queued.
        if (k == 0 && decodificado_) agotada_ = true;
        return static_cast<qint64>(k);
    }
    // The source is read-only, so every write is refused.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    TDecodificadorMp3& dec_;
    TConversorPcm conversor_;
    std::array<int16_t, 8192> bloque_{};
    std::string pendiente_;
    size_t leido_ = 0;
    bool decodificado_ = false;
    bool agotada_ = false;
};

QAudioFormat FormatoQt(const TFormatoPcm& f) {
    QAudioFormat q;
    q.setSampleRate(f.frecuencia);
    q.setChannelCount(f.canales);
    switch (f.muestra) {
        case MuestraPcm::U8: q.setSampleFormat(QAudioFormat::UInt8); break;
        case MuestraPcm::S16: q.setSampleFormat(QAudioFormat::Int16); break;
        case MuestraPcm::S32: q.setSampleFormat(QAudioFormat::Int32); break;
        case MuestraPcm::F32: q.setSampleFormat(QAudioFormat::Float); break;
    }
    return q;
}

class TSalidaSistema : public TSalidaAudio {
public:
    bool Existe() const override { return !QMediaDevices::defaultAudioOutput().isNull(); }
    bool Acepta(const TFormatoPcm& f) const override {
        return QMediaDevices::defaultAudioOutput().isFormatSupported(FormatoQt(f));
    }
    std::optional<TFormatoPcm> Preferido() const override {
        const QAudioFormat q = QMediaDevices::defaultAudioOutput().preferredFormat();
        // S16 is only a starting value that the switch overwrites; a sample format it cannot map
        // gives no preference at all.
        TFormatoPcm f{q.sampleRate(), q.channelCount(), MuestraPcm::S16};
        switch (q.sampleFormat()) {
            case QAudioFormat::UInt8: f.muestra = MuestraPcm::U8; break;
            case QAudioFormat::Int16: f.muestra = MuestraPcm::S16; break;
            case QAudioFormat::Int32: f.muestra = MuestraPcm::S32; break;
            case QAudioFormat::Float: f.muestra = MuestraPcm::F32; break;
            default: return std::nullopt;
        }
        if (f.frecuencia <= 0 || f.canales <= 0) return std::nullopt;
        return f;
    }
    bool Iniciar(QIODevice* fuente, const TFormatoPcm& formato) override {
        Detener();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) return false;
        const QAudioFormat fmt = FormatoQt(formato);
        sink_ = std::make_unique<QAudioSink>(device, fmt);
        // bytesForDuration takes microseconds. At 44100 Hz stereo Int16, 100000 us is 4410 frames
        // * 4 bytes = 17640 bytes.
        sink_->setBufferSize(fmt.bytesForDuration(100000));  // 100 ms of latency
        sink_->start(fuente);
        // A sink that stopped at once or reports an error counts as no output, so Play reports
        // sinSalida instead of running a silent play.
        if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
            Detener();
            return false;
        }
        return true;
    }
    void Detener() override {
        if (sink_) sink_->stop();
        sink_.reset();
    }
    int64_t Microsegundos() const override { return sink_ ? sink_->processedUSecs() : 0; }
    // Idle means the sink drained its buffer; together with an exhausted source, Tic takes it as
    // the end of the play.
    bool Inactiva() const override { return sink_ && sink_->state() == QAudio::IdleState; }
    bool Fallo() const override {
        return sink_ && sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError;
    }

private:
    std::unique_ptr<QAudioSink> sink_;
};

}  // namespace

std::unique_ptr<TSalidaAudio> CreaSalidaSistema() { return std::make_unique<TSalidaSistema>(); }

TReproductorAudio::TReproductorAudio(QObject* parent) : QObject(parent), salida_(CreaSalidaSistema()) {
    // Tic runs every 100 ms while a play lasts; it is the only place where progress and the
    // natural end are noticed.
    reloj_.setInterval(100);
    connect(&reloj_, &QTimer::timeout, this, &TReproductorAudio::Tic);
}

TReproductorAudio::~TReproductorAudio() { Stop(); }

void TReproductorAudio::SetSalida(std::unique_ptr<TSalidaAudio> salida) {
    Stop();
    salida_ = std::move(salida);
}

bool TReproductorAudio::Abrir(std::string mp3) {
    Stop();
    // The input counts as attached even when decoding fails; Valido tells the two cases apart.
    entrada_ = true;
    return dec_.Abrir(std::move(mp3));
}

void TReproductorAudio::Cerrar() {
    Stop();
    dec_.Cerrar();
    entrada_ = false;
}

std::optional<TFormatoPcm> TReproductorAudio::FormatoDeSalida() const {
    if (!salida_ || !salida_->Existe()) return std::nullopt;
    // The decoder's own rate and channels as 16-bit samples are tried first, so an output that
    // takes them needs no rate or channel conversion.
    const TFormatoPcm propio{static_cast<int>(dec_.Frecuencia()), dec_.Canales(), MuestraPcm::S16};
    if (salida_->Acepta(propio)) return propio;
    const auto preferido = salida_->Preferido();
    if (preferido && preferido->frecuencia > 0 && preferido->canales > 0 && salida_->Acepta(*preferido))
        return preferido;
    return std::nullopt;
}

bool TReproductorAudio::Play() {
    if (!Valido() || reproduciendo_) return false;
    dec_.Rebobinar();
    const auto formato = FormatoDeSalida();
    if (formato) {
        fuente_ = std::make_unique<TFuentePcm>(dec_, *formato);
        fuente_->open(QIODevice::ReadOnly);
    }
    // On any failure the source is dropped and the decoder rewound, which leaves the player as it
    // was before the call.
    if (!formato || !salida_->Iniciar(fuente_.get(), *formato)) {
        fuente_.reset();
        dec_.Rebobinar();
        emit sinSalida();
        return false;
    }
    reproduciendo_ = true;
    reloj_.start();
    return true;
}

void TReproductorAudio::Stop() {
    if (!reproduciendo_) return;
    reproduciendo_ = false;
    reloj_.stop();
    if (salida_) salida_->Detener();
    // The output is stopped before the source it pulls from is destroyed.
    fuente_.reset();
    dec_.Rebobinar();
}

int64_t TReproductorAudio::FramesReproducidos() const {
    if (!reproduciendo_ || !salida_) return 0;
    // Frames come from played time: 2500000 us at 44100 Hz is 110250 frames. The result is capped
    // at the prompt's length so Progreso never passes 100.
    const int64_t frames = salida_->Microsegundos() * dec_.Frecuencia() / 1000000;
    return std::min(frames, dec_.FramesTotales());
}

int TReproductorAudio::Progreso() const {
    const int64_t total = dec_.FramesTotales();
    // 110250 of 441000 frames gives 25 percent; a prompt of unknown length gives 0.
    return total > 0 ? static_cast<int>(FramesReproducidos() * 100 / total) : 0;
}

int TReproductorAudio::SegundosTranscurridos() const {
    return dec_.Frecuencia() > 0 ? static_cast<int>(FramesReproducidos() / dec_.Frecuencia()) : 0;
}

void TReproductorAudio::Tic() {
    if (!reproduciendo_) return;
    if (salida_->Fallo()) {
        Stop();
        emit sinSalida();
        return;
    }
    emit progreso();
    // fuente_ is only ever set in Play, and always to a TFuentePcm, so this cast holds.
    const auto* fuente = static_cast<const TFuentePcm*>(fuente_.get());
    if (fuente && fuente->Agotada() && salida_->Inactiva()) Fin();
}

void TReproductorAudio::Fin() {
    if (!reproduciendo_) return;
    // Stop runs before the signals, so handlers already see the player stopped and rewound and can
    // call Play again.
    Stop();
    emit terminado();
    emit reiniciado();
}
