// A picture button: a picture stretched over the whole control, an optional
// caption centred on it, a hand cursor, and a click on release. With
// `hunde` set it also sinks one pixel right and down while pressed.
#pragma once

#include <QPixmap>
#include <QWidget>

class TBotonImagen : public QWidget {
    Q_OBJECT
public:
    explicit TBotonImagen(QWidget* parent = nullptr, bool hunde = false);
    void SetImagen(const QPixmap& imagen);
    const QPixmap& Imagen() const { return imagen_; }
    void SetTexto(const QString& texto);
    QString Texto() const { return texto_; }

signals:
    void clic();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QPixmap imagen_;
    QString texto_;
    bool hunde_;
    bool presionado_ = false;
};
