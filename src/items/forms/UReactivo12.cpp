/*
 * Builds the form for item type 12: a base HTML panel, the instruction text, one row per model row
 * with a caption and either a combo list or an answer box, and an optional reference picture. A
 * row's widget is kept at index n - 1 in cajas_ or in listas_, and each row fills only one of the
 * two; tab order, Caja, Lista, MostrarRespuestas and ConfirmaEdicion all test for the null in the
 * other. Answer boxes are numeric when the model asks for a numeric editor, else plain line edits
 * whose text goes to the model, converted to Windows-1252, on each user edit. Lists pass their
 * chosen index to EligeLista and take the model's answered colours once something is chosen.
 */
#include "UReactivo12.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTextDocument>

#include "UEditNumerico.h"
#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TFila12;
using reactivos::TModeloReactivo12;

TFReactivo12::TFReactivo12(TContextoReactivo contexto, QWidget* owner)
    : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo12");
}

REGISTRA_FORMA(12, TFReactivo12)

namespace {

using vista::TextoDeHtml;

// Sets both the Base/Text and the Button/ButtonText roles, so the same two colours hold for a line
// edit and for a combo box.
void ColoresCaja(QWidget* w, uint32_t fondo, uint32_t texto) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, vista::ColorQt(fondo));
    pal.setColor(QPalette::Button, vista::ColorQt(fondo));
    pal.setColor(QPalette::Text, vista::ColorQt(texto));
    pal.setColor(QPalette::ButtonText, vista::ColorQt(texto));
    w->setPalette(pal);
}

}  // namespace

void TFReactivo12::ConstruirTipo() {
    const TModeloReactivo12& m = modelo_;
    // Cleared first so a row of the other kind, or a missing row, stays null.
    cajas_.fill(nullptr);
    listas_.fill(nullptr);

    vista::PanelHtml(Contenido(), "pnlBase", m.PanelBase(), m.Base());
    if (PanelTexto()) PanelTexto()->SetHtml(m.Texto());

    for (int n = 1; n <= static_cast<int>(m.Filas().size()); ++n) ConstruirFila(n);
    // Tab goes through the answer rows in order.
    QWidget* anterior = nullptr;
    // A box is taken before a list, and rows with neither are skipped: boxes in rows 1 and 4 and a
    // list in row 2 give the tab order 1, 2, 4.
    for (int n = 0; n < TModeloReactivo12::kMaxFilas; ++n) {
        QWidget* w = cajas_[n] ? static_cast<QWidget*>(cajas_[n]) : listas_[n];
        if (!w) continue;
        if (anterior) setTabOrder(anterior, w);
        anterior = w;
    }

    auto* ref = new QWidget(Contenido());
    ref->setObjectName("pnlReferencia");
    // The panel stays hidden unless a picture is named; if loading fails the panel is shown but
    // its picture label is hidden.
    ref->hide();
    if (!m.ImagenReferencia().empty()) {
        ref->setGeometry(vista::RectQt(m.PanelReferencia()));
        auto* img = new QLabel(ref);
        img->setObjectName("imgReferencia");
        img->setScaledContents(true);
        img->setGeometry(0, 0, ref->width(), ref->height());
        img->setVisible(CargaImagenMedio(img, m.ImagenReferencia()));
        ref->show();
    }
}

void TFReactivo12::ConstruirFila(int n) {
    const TFila12& f = modelo_.Filas()[n - 1];
    auto* panel = new QWidget(Contenido());
    panel->setObjectName(QString("pnlPregunta%1").arg(n));
    panel->setGeometry(vista::RectQt(f.panel.rect));
    const int alto = panel->height();

    const QString leyenda = win1252::ToQString(f.pregunta);
    auto* lbl = new QLabel(HtmlSinImagenes(leyenda), panel);
    lbl->setObjectName(QString("pnlLeyenda%1").arg(n));
    lbl->setTextFormat(Qt::PlainText);
    lbl->setWordWrap(true);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbl->setGeometry(0, 0, f.preguntaW, alto);
    lbl->setFont(vista::FuenteQt(f.panel.fuente, font()));
    QPalette pl = lbl->palette();
    pl.setColor(QPalette::WindowText, vista::ColorQt(f.panel.fuente.color));
    lbl->setPalette(pl);

    auto* tira = new QWidget(panel);
    // The strip takes the rest of the row to the right of the caption, clamped to 0 when the
    // caption is wider than the panel.
    const int ancho = std::max(0, panel->width() - f.preguntaW);
    tira->setGeometry(f.preguntaW, 0, ancho, alto);
    // Centres the 26-high border, e.g. alto 40 gives y 7 and the box at y 9.
    const int y = std::max(0, (alto - 26) / 2);
    const QFont fuenteCaja = vista::FuenteQt(f.fuenteCaja, font());
    const QString nombreAccesible = leyenda.trimmed();

    if (f.EsLista()) {
        tira->setObjectName(QString("pnlLista%1").arg(n));
        auto* lista = new QComboBox(tira);
        lista->setObjectName(QString("edLista%1").arg(n));
        // The list is 24 high in rows taller than 30 and 21 high otherwise.
        lista->setGeometry(5, y + 2, 150, std::max(21, alto > 30 ? 24 : 21));
        lista->setFont(fuenteCaja);
        for (const std::string& e : f.lista) lista->addItem(TextoDeHtml(e));
        // No entry is chosen at first; this runs before the connect below, so the model is not
        // told.
        lista->setCurrentIndex(-1);
        lista->setAccessibleName(nombreAccesible);
        ColoresCaja(lista, 0x464646, 0xFFFFFF);
        // Index -1 still goes to the model, but only a real choice switches the list to the
        // answered colours.
        connect(lista, &QComboBox::currentIndexChanged, this, [this, n, lista](int k) {
            modelo_.EligeLista(n, k);
            if (k >= 0) ColoresRespondida(lista);
        });
        listas_[n - 1] = lista;
        return;
    }

    tira->setObjectName(QString("pnlCaptura%1").arg(n));
    auto* borde = new QFrame(tira);
    borde->setObjectName(QString("BordoCaptura%1").arg(n));
    borde->setGeometry(3, y, 155, 26);
    borde->setStyleSheet(QString("QFrame#BordoCaptura%1 { border: 2px solid %2; }")
                             .arg(n)
                             .arg(vista::ColorQt(f.cajaColorBorde).name()));
    QLineEdit* caja = nullptr;
    if (modelo_.EditorNumerico()) {
        auto* num = new TEditNumerico(tira);
        num->SetReglas(modelo_.Caja());
        // The box is rewritten with the model's kept value, which may differ from what was typed.
        connect(num, &TEditNumerico::salida, this, [this, n, num](const QString& tecleado) {
            modelo_.Captura(n, tecleado.toStdString());
            num->setText(QString::fromStdString(modelo_.Capturada(n)));
        });
        caja = num;
    } else {
        caja = new QLineEdit(tira);
        caja->setAlignment(Qt::AlignCenter);
        // textEdited fires only on user edits, so the setText in MostrarRespuestas does not write
        // back into the model.
        connect(caja, &QLineEdit::textEdited, this,
                [this, n](const QString& t) { modelo_.Captura(n, win1252::FromQString(t)); });
    }
    caja->setObjectName(QString("edCaptura%1").arg(n));
    caja->setGeometry(5, y + 2, 150, 22);
    caja->setFrame(false);
    caja->setFont(fuenteCaja);
    ColoresCaja(caja, f.cajaColor, f.fuenteCaja.color);
    caja->setAccessibleName(nombreAccesible);
    cajas_[n - 1] = caja;
}

void TFReactivo12::ColoresRespondida(QComboBox* lista) {
    ColoresCaja(lista, modelo_.ColorRespondida(), modelo_.ColorFuenteRespondida());
}

void TFReactivo12::MostrarRespuestas() {
    for (int n = 1; n <= static_cast<int>(modelo_.Filas().size()); ++n) {
        if (QLineEdit* caja = cajas_[n - 1]) caja->setText(win1252::ToQString(modelo_.Capturada(n)));
        if (QComboBox* lista = listas_[n - 1]) {
            const int k = modelo_.Elegida(n);
            // Blocking signals stops a restored choice from calling EligeLista again.
            const QSignalBlocker bloqueo(lista);
            lista->setCurrentIndex(k);
            if (k >= 0) ColoresRespondida(lista);
        }
    }
}

void TFReactivo12::ConfirmaEdicion() {
    for (int n = 1; n <= static_cast<int>(modelo_.Filas().size()); ++n) {
        QLineEdit* caja = cajas_[n - 1];
        if (!caja) continue;
        // Each kind of box is converted as in its own handler: numeric text as a plain
        // std::string, other text through Windows-1252.
        if (auto* num = qobject_cast<TEditNumerico*>(caja))
            modelo_.Captura(n, num->text().toStdString());
        else
            modelo_.Captura(n, win1252::FromQString(caja->text()));
    }
}
