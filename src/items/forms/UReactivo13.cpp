/*
 * Builds the form for item type 13: the instruction text, the problem and sequence HTML panels,
 * and a 177 by 41 answer panel with an optional caption and one short text box. The box
 * upper-cases ASCII letters as they are typed, is limited to the model's capacity, and sends every
 * user edit to the model, converted to Windows-1252. MostrarRespuestas shows the saved answer and
 * ConfirmaEdicion writes the box's current text.
 */
#include "UReactivo13.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TModeloReactivo13;

TFReactivo13::TFReactivo13(TContextoReactivo contexto, QWidget* owner)
    : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo13");
}

REGISTRA_FORMA(13, TFReactivo13)

namespace {

// Letters typed into the box become upper case as they are typed.
class TMayusculas : public QValidator {
public:
    using QValidator::QValidator;
    // The input is changed in place; only a to z are raised, accented letters are left as they
    // are, and nothing is ever rejected.
    State validate(QString& input, int&) const override {
        for (QChar& c : input)
            if (c >= 'a' && c <= 'z') c = c.toUpper();
        return Acceptable;
    }
};

// Makes an HTML label with the panel's rectangle, font and text colour.
THtmlLabel* Texto(QWidget* padre, const char* nombre, const reactivos::TPanel& p, const std::string& html,
                  const QFont& base) {
    auto* l = new THtmlLabel(padre);
    l->setObjectName(nombre);
    l->setGeometry(vista::RectQt(p.rect));
    l->setFont(vista::FuenteQt(p.fuente, base));
    l->SetColorTexto(vista::ColorQt(p.fuente.color));
    l->SetHtml(html);
    return l;
}

}  // namespace

void TFReactivo13::ConstruirTipo() {
    const TModeloReactivo13& m = modelo_;
    if (PanelTexto()) PanelTexto()->SetHtml(m.Base());
    Texto(Contenido(), "pnlProblema", m.PanelProblema(), m.Problema(), font());
    Texto(Contenido(), "pnlSucesion", m.PanelSucesion(), m.Sucesion(), font());

    const reactivos::TPanelRespuesta13& pr = m.PanelRespuesta();
    auto* panel = new QWidget(Contenido());
    panel->setObjectName("pnlRespuesta");
    panel->setGeometry(pr.x, pr.y, 177, 41);
    // Without a caption its strip is hidden and the value strip moves to x 0.
    const bool conLeyenda = !pr.leyenda.empty();
    QWidget* tiraLeyenda = vista::Tira(panel, "pnlLeyenda", 0, 70, 41);
    tiraLeyenda->setVisible(conLeyenda);
    const QString leyenda = win1252::ToQString(pr.leyenda);
    auto* lbl = new QLabel(leyenda, tiraLeyenda);
    lbl->setObjectName("lblLeyenda");
    lbl->setTextFormat(Qt::PlainText);
    lbl->move(6, 12);
    lbl->setFont(vista::FuenteQt(pr.fuente, font()));
    QPalette pl = lbl->palette();
    pl.setColor(QPalette::WindowText, vista::ColorQt(pr.fuente.color));
    lbl->setPalette(pl);
    lbl->adjustSize();

    QWidget* tiraValor = vista::Tira(panel, "pnlValor", conLeyenda ? 70 : 0, 70, 41);
    auto* marco = new QFrame(tiraValor);
    marco->setObjectName("BordeValor");
    marco->setGeometry(3, 5, 59, 28);
    marco->setAutoFillBackground(true);
    QPalette pm = marco->palette();
    // The frame shows as the box's border colour, orange when the model gives none.
    pm.setColor(QPalette::Window,
                pr.cajaColorBorde ? vista::ColorQt(*pr.cajaColorBorde) : QColor(255, 158, 0));
    marco->setPalette(pm);
    edValor_ = new QLineEdit(tiraValor);
    edValor_->setObjectName("edValor");
    edValor_->setGeometry(5, 7, 55, 24);
    edValor_->setFrame(false);
    edValor_->setMaxLength(TModeloReactivo13::kCapacidad);
    edValor_->setAlignment(Qt::AlignCenter);
    edValor_->setValidator(new TMayusculas(edValor_));
    edValor_->setFont(vista::FuenteQt(pr.fuenteCaja, font()));
    QPalette pc = edValor_->palette();
    pc.setColor(QPalette::Base, vista::ColorQt(pr.cajaColor));
    pc.setColor(QPalette::Text, vista::ColorQt(pr.fuenteCaja.color));
    edValor_->setPalette(pc);
    // A blank caption falls back to "Respuesta" as the box's accessible name.
    edValor_->setAccessibleName(leyenda.trimmed().isEmpty() ? QString("Respuesta") : leyenda.trimmed());
    connect(edValor_, &QLineEdit::textEdited, this,
            [this](const QString& t) { modelo_.Escribe(win1252::FromQString(t)); });
}

void TFReactivo13::MostrarRespuestas() {
    // A restored answer is shown as it was saved, whatever its length.
    edValor_->setMaxLength(32767);
    edValor_->setText(win1252::ToQString(modelo_.Respuesta()));
    edValor_->setMaxLength(std::max<int>(TModeloReactivo13::kCapacidad, edValor_->text().size()));
}

void TFReactivo13::ConfirmaEdicion() {
    if (edValor_) modelo_.Escribe(win1252::FromQString(edValor_->text()));
}
