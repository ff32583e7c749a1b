// The audio prompt panel `pnlAudio`: a silver panel with the button picture
// `imgPlay`, the progress bar `BarraAudio` and the time label `lblAudio`
// counting down the remaining minutes and seconds. A click plays the prompt;
// the item's model counts the plays and decides the button state. A click
// that finds no sound output leaves the panel as it was (nothing is counted)
// and says so through sinSalida, for the form to tell the examinee.
#pragma once

#include <QFrame>
#include <QPixmap>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "UModeloReactivo.h"
#include "UReproductorAudio.h"

class QLabel;

// A flat two-colour bar: filled part and background.
class TBarraAudio : public QWidget {
    Q_OBJECT
public:
    explicit TBarraAudio(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetColores(const QColor& lleno, const QColor& fondo);
    void SetValor(int porcentaje);
    int Valor() const { return valor_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor lleno_ = Qt::black, fondo_ = Qt::black;
    int valor_ = 0;
};

class TPanelAudio : public QFrame {
    Q_OBJECT
public:
    explicit TPanelAudio(QWidget* parent = nullptr);

    // Lays the panel out from the item's keys, loads the button pictures with
    // `imagen` and attaches `mp3` (the deciphered file; none when missing,
    // which leaves the panel hidden).
    void Construir(const reactivos::TAudioPrompt& audio,
                   const std::function<QPixmap(const std::string&)>& imagen, std::optional<std::string> mp3);

    void SetEstado(reactivos::EstadoAudio estado);
    reactivos::EstadoAudio Estado() const { return estado_; }
    bool Habilitado() const { return habilitado_; }
    bool HayStream() const { return mp3_.has_value(); }
    QString TextoTiempo() const;
    int ValorBarra() const;
    TReproductorAudio& Reproductor() { return reproductor_; }

    // "%.2d:%.2d" of minutes and seconds: 75 gives "01:15", 3600 "60:00".
    static QString FormatoTiempo(int segundos);

signals:
    // A play has ended (the model counts it and gives the new state).
    void reproduccionTerminada();
    // The prompt could not be played, or the output failed while playing:
    // the panel is ready again and the play does not count.
    void sinSalida();

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void MuestraTiempo(int segundos);

    QLabel* imgPlay_;
    TBarraAudio* barra_;
    QLabel* lblAudio_;
    std::array<QPixmap, 3> imagenes_;  // ready, playing, used up
    std::optional<std::string> mp3_;
    TReproductorAudio reproductor_;
    reactivos::EstadoAudio estado_ = reactivos::EstadoAudio::Ninguno;
    reactivos::EstadoAudio estadoAntesDePlay_ = reactivos::EstadoAudio::Ninguno;
    bool habilitado_ = true;
    bool presionado_ = false;
};
