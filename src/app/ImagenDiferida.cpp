#include "ImagenDiferida.h"

#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace {

// Lives on the label while its picture waits; gone once it is decoded.
class Pendiente : public QObject {
public:
    Pendiente(QLabel* destino, QString ruta) : QObject(destino), destino_(destino), ruta_(std::move(ruta)) {
        destino->installEventFilter(this);
    }
    void Cambia(QString ruta) { ruta_ = std::move(ruta); }
    void Carga() {
        destino_->removeEventFilter(this);
        QPixmap imagen;
        if (imagen.load(ruta_)) destino_->setPixmap(imagen);
        deleteLater();
        setParent(nullptr);  // the next call for this label starts afresh
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == destino_ && (evento->type() == QEvent::Show || evento->type() == QEvent::Paint))
            Carga();
        return false;
    }

private:
    QLabel* destino_;
    QString ruta_;
};

}  // namespace

QSize PonImagenDiferida(QLabel* destino, const QString& ruta) {
    QImageReader cabecera(ruta);
    const QSize tamano = cabecera.canRead() ? cabecera.size() : QSize();
    if (!tamano.isValid()) return tamano;
    if (auto* pendiente = destino->findChild<Pendiente*>(QString(), Qt::FindDirectChildrenOnly))
        pendiente->Cambia(ruta);
    else
        new Pendiente(destino, ruta);
    // Shown already: no event is coming, so it is decoded now.
    if (destino->isVisible()) destino->findChild<Pendiente*>(QString(), Qt::FindDirectChildrenOnly)->Carga();
    return tamano;
}
