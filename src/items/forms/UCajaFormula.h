// The formula box and the typeset pictures of the formula items.
//
// TCajaFormula is the line edit the examinee types a formula in: it
// refuses the space key, reports every released key (the preview is
// redrawn then), keeps the selection it had when the focus left it (so an
// operator button reached by Tab still acts on it), and its accessible
// name reads the caption and the typed formula.
//
// TVistaFormula is a picture of one or two typeset formulas on a
// background colour, drawn at (10, 10) and (10, 50) with a given font and
// colour (both drawn smaller when they would not fit); a formula that
// cannot be built leaves the background alone, or is written as plain text
// where the item asks for it. Its accessible name reads the formula aloud.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <optional>
#include <string>

#include "UComponedor.h"
#include "UModeloFormulas.h"

class TCajaFormula : public QLineEdit {
    Q_OBJECT
public:
    explicit TCajaFormula(QWidget* parent = nullptr);

    // The caption the accessible name starts with ("Ecuación", say).
    void SetLeyenda(const QString& leyenda);
    // The selection (start, length) and caret as they were when the box
    // last had the focus, or are now while it has it.
    int SeleccionInicio() const;
    int SeleccionLargo() const;
    int Cursor() const;

signals:
    void teclaSoltada();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void Nombra();
    QString leyenda_;
    int selIni_ = 0, selLargo_ = 0, cursor_ = 0;
};

class TVistaFormula : public QWidget {
    Q_OBJECT
public:
    explicit TVistaFormula(QWidget* parent = nullptr);

    void SetFuente(const QFont& fuente, const QColor& color);
    void SetFondo(const QColor& fondo);
    // The prefix of the accessible name ("Visualizador", say).
    void SetLeyenda(const QString& leyenda);

    // Typesets `formula` (and `segunda`, when not empty). `textoSiFalla`:
    // a first formula that cannot be built is written as it is.
    void Muestra(const std::string& formula, const std::string& segunda = {}, bool textoSiFalla = false);
    // Only the background.
    void Limpia();

    // Whether the first formula was built.
    bool Compuesta() const { return caja1_.has_value(); }
    const std::optional<componedor::TCaja>& Caja() const { return caja1_; }
    const QString& TextoPlano() const { return plano_; }
    // The size the formulas are drawn at, as a share of their own: 1 when
    // they fit the picture, less (down to kEscalaMinima, past which they
    // are cut off) when they are too wide or too tall for it.
    double Escala() const;
    static constexpr double kEscalaMinima = 0.4;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont fuente_;
    QColor color_ = Qt::black, fondo_ = Qt::white;
    QString leyenda_;
    std::optional<componedor::TCaja> caja1_, caja2_;
    QString plano_;
};

class THtmlLabel;

// Small builders the formula item forms share.
namespace vistaformula {

// A caption font no larger than 14 pixels, so captions fit their strips.
QFont Leyenda(QFont f);
// The formula box in its frame: white "Arial Narrow" text on dark grey.
TCajaFormula* CajaEnMarco(QWidget* tira, int ancho, int alto);
// The preview panel of a formula item, named `nombre`: its caption in an
// 86-pixel strip and the formula picture beside it. With `soloCara` the
// picture takes the face, size and colour of the panel's font but not its
// bold, italic or underline.
TVistaFormula* Vista(QWidget* padre, const char* nombre, const reactivos::TPanelFormula& pv, bool soloCara);
// Shows the formula as typed, with its implicit products written out (an
// empty text clears the picture).
void Previsualiza(TVistaFormula* vista, const QString& tecleado);

}  // namespace vistaformula
