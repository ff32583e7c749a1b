#include "UReproductorAudio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>

namespace {

bool gSilenciosa = false;

// The decoder as a sequential device the sound output pulls from.
class TFuentePcm : public QIODevice {
public:
    explicit TFuentePcm(TDecodificadorMp3& dec) : dec_(dec) {}
    bool isSequential() const override { return true; }
    bool Agotada() const { return agotada_; }

protected:
    qint64 readData(char* data, qint64 maxlen) override {
        const size_t n = dec_.Leer(data, static_cast<size_t>(maxlen));
        if (n == 0) agotada_ = true;
        return static_cast<qint64>(n);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    TDecodificadorMp3& dec_;
    bool agotada_ = false;
};

}  // namespace

void TReproductorAudio::UsarSalidaSilenciosa(bool silenciosa) { gSilenciosa = silenciosa; }
bool TReproductorAudio::SalidaSilenciosa() { return gSilenciosa; }

TReproductorAudio::TReproductorAudio(QObject* parent) : QObject(parent) {
    reloj_.setInterval(100);
    connect(&reloj_, &QTimer::timeout, this, &TReproductorAudio::Tic);
}

TReproductorAudio::~TReproductorAudio() { Stop(); }

bool TReproductorAudio::Abrir(std::string mp3) {
    Stop();
    entrada_ = true;
    return dec_.Abrir(std::move(mp3));
}

void TReproductorAudio::Cerrar() {
    Stop();
    dec_.Cerrar();
    entrada_ = false;
}

bool TReproductorAudio::IniciaSalidaQt() {
    if (gSilenciosa) return false;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    QAudioFormat fmt;
    fmt.setSampleRate(static_cast<int>(dec_.Frecuencia()));
    fmt.setChannelCount(dec_.Canales());
    fmt.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(fmt)) return false;
    sink_ = std::make_unique<QAudioSink>(device, fmt);
    sink_->setBufferSize(fmt.bytesForDuration(100000));  // 100 ms of latency
    fuente_ = std::make_unique<TFuentePcm>(dec_);
    fuente_->open(QIODevice::ReadOnly);
    connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State s) {
        auto* f = static_cast<TFuentePcm*>(fuente_.get());
        if (reproduciendo_ && s == QAudio::IdleState && f && f->Agotada())
            QTimer::singleShot(0, this, [this] { Fin(); });
    });
    sink_->start(fuente_.get());
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        LiberaSalidaQt();
        return false;
    }
    return true;
}

void TReproductorAudio::LiberaSalidaQt() {
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
    }
    sink_.reset();
    fuente_.reset();
}

void TReproductorAudio::Play() {
    if (!Valido() || reproduciendo_) return;
    dec_.Rebobinar();
    reproduciendo_ = true;
    silenciosa_ = !IniciaSalidaQt();
    cronometro_.start();
    reloj_.start();
}

void TReproductorAudio::Stop() {
    if (!reproduciendo_) return;
    reproduciendo_ = false;
    reloj_.stop();
    LiberaSalidaQt();
    dec_.Rebobinar();
}

int64_t TReproductorAudio::FramesReproducidos() const {
    if (!reproduciendo_) return 0;
    int64_t frames = 0;
    if (silenciosa_)
        frames = cronometro_.elapsed() * dec_.Frecuencia() / 1000;
    else if (sink_)
        frames = sink_->processedUSecs() * dec_.Frecuencia() / 1000000;
    return std::min(frames, dec_.FramesTotales());
}

int TReproductorAudio::Progreso() const {
    const int64_t total = dec_.FramesTotales();
    return total > 0 ? static_cast<int>(FramesReproducidos() * 100 / total) : 0;
}

int TReproductorAudio::SegundosTranscurridos() const {
    return dec_.Frecuencia() > 0 ? static_cast<int>(FramesReproducidos() / dec_.Frecuencia()) : 0;
}

void TReproductorAudio::Tic() {
    if (!reproduciendo_) return;
    emit progreso();
    if (silenciosa_ && FramesReproducidos() >= dec_.FramesTotales()) Fin();
}

void TReproductorAudio::Fin() {
    if (!reproduciendo_) return;
    Stop();
    emit terminado();
    emit reiniciado();
}
