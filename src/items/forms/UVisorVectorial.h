// The vector picture viewer: a picture shown at its top-left corner on a
// background colour, with named line objects (end points, colour, an
// arrowhead at either end) drawn over it and child labels placed in its
// coordinates. It takes no mouse input.
#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QString>
#include <QWidget>
#include <vector>

class TVisorVectorial : public QWidget {
    Q_OBJECT
public:
    struct TLinea {
        QString nombre;
        QLineF linea;
        QColor color;
        bool flechaInicio = false, flechaFin = false;
    };

    explicit TVisorVectorial(QWidget* parent = nullptr);

    void SetImagen(const QImage& imagen);
    const QImage& Imagen() const { return imagen_; }
    void SetColorFondo(const QColor& color);
    void QuitaObjetos();
    void AgregaLinea(const TLinea& linea);
    const std::vector<TLinea>& Lineas() const { return lineas_; }
    const TLinea* Linea(const QString& nombre) const;

    // The arrowhead's two barbs at `punta` for a line arriving from `desde`.
    static std::pair<QPointF, QPointF> Barbas(QPointF desde, QPointF punta);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage imagen_;
    QColor fondo_ = Qt::white;
    std::vector<TLinea> lineas_;
};
