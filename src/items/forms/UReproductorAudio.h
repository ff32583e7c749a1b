// Plays a spoken prompt held in memory: decoded by TDecodificadorMp3 and sent
// to the default sound device through Qt Multimedia (which plays on a thread
// of its own). When the machine has no sound device, or a test asks for it,
// a silent output takes its place: a timer moves through the prompt at the
// same pace, so progress, elapsed time and the end of a play behave the same.
// Every notification arrives on the main thread.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "UDecodificadorMp3.h"

class QAudioSink;
class QIODevice;

class TReproductorAudio : public QObject {
    Q_OBJECT
public:
    explicit TReproductorAudio(QObject* parent = nullptr);
    ~TReproductorAudio() override;

    // Attaches the MP3 bytes as the decoder's input; false when they cannot
    // be decoded (the input stays attached and plays do nothing).
    bool Abrir(std::string mp3);
    // Detaches the input (stopping first).
    void Cerrar();
    bool TieneEntrada() const { return entrada_; }
    bool Valido() const { return dec_.Valido(); }
    int SegundosTotales() const { return dec_.SegundosTotales(); }

    // Starts a play from the beginning; does nothing when not valid or playing.
    void Play();
    // Stops and waits until the output has stopped; no end notification.
    void Stop();
    bool Reproduciendo() const { return reproduciendo_; }
    int Progreso() const;               // 0 ... 100 percent of the prompt
    int SegundosTranscurridos() const;  // whole seconds played

    // Tests and machines without sound use the silent output.
    static void UsarSalidaSilenciosa(bool silenciosa);
    static bool SalidaSilenciosa();

signals:
    void progreso();    // repeatedly while playing
    void terminado();   // once, when a play has ended
    void reiniciado();  // after the output has been reset at the end of a play

private:
    void Tic();
    void Fin();
    int64_t FramesReproducidos() const;
    bool IniciaSalidaQt();
    void LiberaSalidaQt();

    TDecodificadorMp3 dec_;
    bool entrada_ = false;
    bool reproduciendo_ = false;
    bool silenciosa_ = false;  // this play runs on the silent output
    QTimer reloj_;
    QElapsedTimer cronometro_;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QIODevice> fuente_;
};
