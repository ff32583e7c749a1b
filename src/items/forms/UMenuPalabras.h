// The pick menu of the word-choice items: opened next to a token, one line
// per choice (and a title line that is not a choice), the line under the
// pointer or the keyboard focus filled with the selection colour, closed by
// a pick, by Esc, by a click elsewhere, or by its timer about 31 seconds
// after it was opened or a line was last entered.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <vector>

class TMenuPalabras;

class TLineaMenu : public QLabel {
    Q_OBJECT
public:
    TLineaMenu(TMenuPalabras* menu, int k);
    int K() const { return k_; }

protected:
    void enterEvent(QEnterEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;

private:
    TMenuPalabras* menu_;
    int k_;  // from 1
};

class TMenuPalabras : public QFrame {
    Q_OBJECT
public:
    struct TAspecto {
        QSize tamano;  // pnlMenu/Ancho x Largo
        int espacioIzquierda = 0, espacioArriba = 0, inc = 0;
        QColor color{128, 128, 128};
        QPixmap imagen;  // stretched over the menu
        QSize linea;     // pnlElementos/Ancho x Largo
        QFont fuente;
        QColor colorFuente, colorSel{128, 128, 128}, colorTitulo;
    };
    static constexpr int kTics = 30;

    explicit TMenuPalabras(QWidget* parent);

    // The menu's top left for a pointer at `puntero` (item form
    // coordinates): below the line when it fits above the bottom of the
    // background picture `fondo`, otherwise above it; moved left when it
    // would pass the picture's right edge. `fs` is the paragraph font size.
    static QPoint Posicion(QPoint puntero, QSize menu, const QRect& fondo, int fs);

    // Opens with `titulo` (empty: no title line) and one line per choice;
    // `nombre` names the menu for screen readers. The first line takes the
    // keyboard focus when `conFoco`.
    void Abrir(const TAspecto& a, const QString& titulo, const QStringList& opciones, QPoint pos,
               const QString& nombre, bool conFoco);
    void Cerrar();
    bool Abierto() const { return isVisible(); }
    int Cuenta() const { return cuenta_; }
    int Resaltada() const { return resaltada_; }  // from 1; 0 for none
    TLineaMenu* Linea(int k) const {
        return k >= 1 && k <= static_cast<int>(lineas_.size()) ? lineas_[k - 1] : nullptr;
    }
    int Lineas() const { return static_cast<int>(lineas_.size()); }

    // One second of the closing timer.
    void Tic();
    void Resalta(int k);
    void Mueve(int paso);
    void Elige(int k);
    void QuitaResalte() { resalteVigente_ = false; }

signals:
    void elegido(int k);
    void cerrado();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    TAspecto aspecto_;
    QLabel* titulo_ = nullptr;
    std::vector<TLineaMenu*> lineas_;
    QTimer timer_;
    int cuenta_ = 0;
    int resaltada_ = 0;
    bool resalteVigente_ = false;
};
