// A picture with clickable polygon areas, shared by the picture-area item
// types: the areas are drawn over the picture (selected ones filled in their
// colour, the one under the mouse tinted, the one with keyboard focus
// outlined) and scaled with it; a mouse release over an area reports it.
//
// Every area also has a small focus proxy: a child that takes keyboard focus
// in area order (so Tab walks the areas), carries the area's accessible name
// and turns Space, Enter and Delete into signals. The proxies let mouse
// events through to the picture, which hit-tests the polygons itself.
#pragma once

#include <QColor>
#include <QImage>
#include <QPolygon>
#include <QString>
#include <QWidget>
#include <vector>

#include "UAreas.h"

class TImagenAreas : public QWidget {
    Q_OBJECT
public:
    struct Area {
        reactivos::TPoligono poligono;  // pixels of the picture
        QColor color;                   // fill of a selected area
        QColor colorSobre;              // fill under the mouse
        QColor colorPresion;            // fill while the button is down on it (none: as under the mouse)
        QString nombre;                 // accessible name
        int alfa = 100;                 // opacity of a selected area, 0..255
        bool seleccionada = false;
    };

    explicit TImagenAreas(QWidget* parent = nullptr);

    // The picture; the widget takes its size (scale 1).
    void SetImagen(const QImage& imagen);
    const QImage& Imagen() const { return imagen_; }
    void SetAreas(std::vector<Area> areas);
    const std::vector<Area>& Areas() const { return areas_; }
    void SetSeleccionada(int i, bool seleccionada);
    // Takes no clicks and no keys, but keeps showing its areas.
    void SetSoloLectura(bool soloLectura);

    // The area under a point of the widget; -1 for none.
    int AreaEn(const QPoint& pos) const;
    // An area's centre point, and its polygon, in widget coordinates.
    QPoint CentroEnWidget(int i) const;
    QPolygonF PoligonoEnWidget(int i) const;
    // Picture coordinates from widget coordinates.
    QPointF AImagen(const QPointF& pos) const;
    QPointF AWidget(const QPointF& pos) const;
    int AreaSobre() const { return sobre_; }
    // The area the left button went down on and is still held over; -1 for none.
    int AreaPresionada() const { return presionada_; }
    int AreaConFoco() const;
    QWidget* Proxy(int i) const { return i >= 0 && i < int(proxies_.size()) ? proxies_[i] : nullptr; }

signals:
    void areaClic(int i);      // mouse released over area i, or Space on it
    void areaEnter(int i);     // Enter or Return on area i
    void areaSuprimir(int i);  // Delete or Backspace on area i
    void sobreCambio(int i);   // the area under the mouse changed (-1: none)

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    friend class TFocoArea;
    void ColocaProxies();
    void CambiaSobre(int i);
    void TeclaEnArea(int i, int tecla);

    QImage imagen_;
    std::vector<Area> areas_;
    std::vector<QWidget*> proxies_;
    int sobre_ = -1;
    int presionada_ = -1;
    bool soloLectura_ = false;
};
