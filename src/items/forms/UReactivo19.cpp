/*
 * Builds the fraction item: a picture whose polygon areas can be shaded, and a fraction panel with
 * a numerator box over a read-only denominator. A click on an area toggles it in the model, and
 * the widget then reads that area's shading back. Each edit of the numerator is sent to the model
 * through ConfirmaEdicion. MostrarRespuestas copies the shading of every area and both fraction
 * values from the model into the widgets.
 */
#include "UReactivo19.h"

#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>

#include "UFabricaFormas.h"
#include "UVistaAreas.h"
#include "Win1252Qt.h"

TFReactivo19::TFReactivo19(TContextoReactivo contexto, QWidget* owner) : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo19");
}

REGISTRA_FORMA(19, TFReactivo19)

namespace {

// Blank-when-zero: a value of 0 shows as an empty box.
QString Caja(const std::string& texto) {
    // Only the exact text "0" is blanked; "0.0" or " 0" are shown as they are.
    return texto == "0" ? QString() : win1252::ToQString(texto);
}

}  // namespace

void TFReactivo19::ConstruirTipo() {
    const auto& m = modelo_;
    PanelTexto()->SetHtml(m.Base());
    const QImage figura = CargaPictureMedio(m.Imagen());
    // A missing figure simply leaves it empty; one that is there but does not
    // decode is the author's fault, and is said so.
    if (figura.isNull() && !m.Imagen().empty() && CargaStreamMedio(m.Imagen()))
        Avisa(TipoAviso::Error, "Error, revisa el archivo de imagen, solo usar en formato \"BMP\"");
    imagen_ = vista::ImagenConAreas(Contenido(), figura, m.PosImagen());
    imagen_->setObjectName("ImgArea");
    std::vector<TImagenAreas::Area> areas;
    for (size_t i = 0; i < m.Areas().size(); ++i) {
        TImagenAreas::Area v;
        v.poligono = m.Areas()[i];
        v.color = vista::ColorQt(m.ColorMarcada());
        v.colorSobre = vista::ColorQt(m.ColorSobre());
        v.colorPresion = vista::ColorQt(m.ColorClick());
        v.alfa = 170;
        v.nombre = QString::fromUtf8("Parte %1").arg(i + 1);
        areas.push_back(v);
    }
    imagen_->SetAreas(std::move(areas));
    // Clicks on areas are disabled when the model does not allow shading.
    imagen_->SetSoloLectura(!m.Sombrea());
    // The shading is read back from the model after the toggle instead of being flipped locally,
    // so the widget always matches the model.
    connect(imagen_, &TImagenAreas::areaClic, this, [this](int i) {
        modelo_.AlternarArea(i);
        imagen_->SetSeleccionada(i, modelo_.Sombreada(i));
    });

    const auto& pr = m.PanelRespuesta();
    auto* panel = new QWidget(Contenido());
    panel->setObjectName("pnlRespuesta");
    panel->setGeometry(vista::RectQt(pr.rect));
    auto* titulo = new QLabel(QString::fromUtf8("Fracción :  "), panel);
    titulo->setObjectName("lblFraccion");
    // The title is 80 px wide, which is why the fraction strip starts at x = 80.
    titulo->setGeometry(0, 0, 80, pr.rect.h);
    titulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titulo->setFont(vista::FuenteQt(pr.fuente, font()));
    titulo->setStyleSheet("color: white;");

    auto* tira = new QWidget(panel);
    tira->setObjectName("pnlFraccion");
    // Centres the 49×49 strip vertically: a panel 69 px high gives (69 - 49) / 2 = 10. A panel
    // lower than 49 px puts the strip at 0.
    tira->setGeometry(80, std::max(0, (pr.rect.h - 49) / 2), 49, 49);
    tira->setStyleSheet("background: rgb(70,70,70);");
    auto* marco = new QWidget(tira);
    marco->setObjectName("marcoValorA");
    marco->setGeometry(0, 0, 48, 21);
    marco->setStyleSheet(QString("background: %1;").arg(vista::ColorQt(pr.colorBorde).name()));
    // The coloured border around the numerator appears only when it can be written; the box's
    // background also changes from grey to black then.
    marco->setVisible(m.EscribeNumerador());
    const QFont fuenteCaja = vista::FuenteQt(pr.caja, font());
    const QString estiloCaja = m.EscribeNumerador() ? "QLineEdit { color: white; background: black; border: none; }"
                                                    : "QLineEdit { color: white; background: rgb(41,41,41); border: none; }";
    edValorA_ = new QLineEdit(tira);
    edValorA_->setObjectName("edValorA");
    edValorA_->setGeometry(3, 2, 43, 18);
    edValorA_->setAlignment(Qt::AlignCenter);
    edValorA_->setFont(fuenteCaja);
    edValorA_->setStyleSheet(estiloCaja);
    edValorA_->setAccessibleName(QString::fromUtf8("Numerador"));
    // The validator is parented to the box. With the C locale the decimal separator is '.', and
    // standard notation does not accept exponent forms.
    auto* validador = new QDoubleValidator(edValorA_);
    validador->setLocale(QLocale::c());
    validador->setNotation(QDoubleValidator::StandardNotation);
    edValorA_->setValidator(validador);
    auto* barra = new QWidget(tira);
    barra->setGeometry(3, 23, 43, 2);
    barra->setStyleSheet("background: white;");
    edValorB_ = new QLineEdit(tira);
    edValorB_->setObjectName("edValorB");
    edValorB_->setGeometry(3, 28, 43, 18);
    edValorB_->setAlignment(Qt::AlignCenter);
    edValorB_->setFont(fuenteCaja);
    edValorB_->setStyleSheet("QLineEdit { color: white; background: rgb(41,41,41); border: none; }");
    // The denominator only shows the model's value; it can neither be typed into nor focused.
    edValorB_->setReadOnly(true);
    edValorB_->setFocusPolicy(Qt::NoFocus);
    edValorB_->setAccessibleName(QString::fromUtf8("Denominador"));
    // Disabling the whole strip blocks typing when the numerator is not writable.
    tira->setEnabled(m.EscribeNumerador());
    // textEdited fires only on user edits, not on setText, so MostrarRespuestas filling the box
    // does not send the value back to the model.
    connect(edValorA_, &QLineEdit::textEdited, this, [this] { ConfirmaEdicion(); });
}

void TFReactivo19::MostrarRespuestas() {
    for (size_t i = 0; i < modelo_.Areas().size(); ++i)
        imagen_->SetSeleccionada(static_cast<int>(i), modelo_.Sombreada(static_cast<int>(i)));
    edValorA_->setText(Caja(modelo_.Numerador()));
    edValorB_->setText(Caja(modelo_.Denominador()));
}

void TFReactivo19::ConfirmaEdicion() {
    // The text is sent only when the box exists, the model is loaded and the numerator may be
    // written.
    if (edValorA_ && modelo_.Cargado() && modelo_.EscribeNumerador())
        modelo_.SetNumerador(win1252::FromQString(edValorA_->text()));
}
