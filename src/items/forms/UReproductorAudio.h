// Plays a spoken prompt held in memory: decoded by TDecodificadorMp3 and sent
// to a sound output (by default the machine's default device through Qt
// Multimedia, which plays on a thread of its own). A device that refuses the
// prompt's rate, channels or sample format gets the prompt converted to the
// format it prefers. When there is no usable output at all nothing plays:
// the player says so (sinSalida) instead of pretending, so a play the
// examinee never heard is never counted. Every notification arrives on the
// main thread.
#pragma once

#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "UConversorPcm.h"
#include "UDecodificadorMp3.h"

class QIODevice;

// A sound output as the player uses it. The player asks for the prompt's own
// format first, then for the one the output prefers; tests put in an output
// that is missing, refuses formats or will not start.
class TSalidaAudio {
public:
    virtual ~TSalidaAudio() = default;
    // False when the machine has no output device at all.
    virtual bool Existe() const = 0;
    virtual bool Acepta(const TFormatoPcm& formato) const = 0;
    // The output's own format; none when it cannot tell.
    virtual std::optional<TFormatoPcm> Preferido() const = 0;
    // Starts pulling `fuente` in `formato`; false when the output will not play.
    virtual bool Iniciar(QIODevice* fuente, const TFormatoPcm& formato) = 0;
    virtual void Detener() = 0;
    // Microseconds of sound played since Iniciar.
    virtual int64_t Microsegundos() const = 0;
    // Has played everything it was given and waits for more.
    virtual bool Inactiva() const = 0;
    // Stopped by itself with an error (the device went away while playing).
    virtual bool Fallo() const = 0;
};

// The default output device of the machine, through Qt Multimedia.
std::unique_ptr<TSalidaAudio> CreaSalidaSistema();

class TReproductorAudio : public QObject {
    Q_OBJECT
public:
    explicit TReproductorAudio(QObject* parent = nullptr);
    ~TReproductorAudio() override;

    // Replaces the sound output (stopping first).
    void SetSalida(std::unique_ptr<TSalidaAudio> salida);

    // Attaches the MP3 bytes as the decoder's input; false when they cannot
    // be decoded (the input stays attached and plays do nothing).
    bool Abrir(std::string mp3);
    // Detaches the input (stopping first).
    void Cerrar();
    bool TieneEntrada() const { return entrada_; }
    bool Valido() const { return dec_.Valido(); }
    int SegundosTotales() const { return dec_.SegundosTotales(); }

    // Starts a play from the beginning. Does nothing and gives false when the
    // input is not valid or a play runs; gives false and signals sinSalida
    // when no output can play it.
    bool Play();
    // Stops and waits until the output has stopped; no end notification.
    void Stop();
    bool Reproduciendo() const { return reproduciendo_; }
    int Progreso() const;               // 0 ... 100 percent of the prompt
    int SegundosTranscurridos() const;  // whole seconds played

signals:
    void progreso();    // repeatedly while playing
    void terminado();   // once, when a play has ended
    void reiniciado();  // after the output has been reset at the end of a play
    void sinSalida();   // no output could play the prompt, or it failed while playing

private:
    void Tic();
    void Fin();
    int64_t FramesReproducidos() const;
    std::optional<TFormatoPcm> FormatoDeSalida() const;

    TDecodificadorMp3 dec_;
    bool entrada_ = false;
    bool reproduciendo_ = false;
    QTimer reloj_;
    std::unique_ptr<TSalidaAudio> salida_;
    std::unique_ptr<QIODevice> fuente_;
};
