/*
 * Builds the numeric-answer form: a base text, a question panel, a reference picture shown only
 * when it loads, and one row per answer with a caption, either a fraction's numerator and
 * denominator boxes or one number box, and either a fixed unit label or a unit list. Each
 * TEditNumerico reports its text through the salida signal, whose handler writes it to the model
 * and shows back the model's rules and text; each list writes the chosen unit index and
 * repositions itself through MuestraUnidad. cajas_, listas_ and yLista_ are indexed by row minus
 * one and stay null or zero for rows and kinds not built. MostrarRespuestas refreshes every widget
 * from the model, and ConfirmaEdicion writes the text of the focused box.
 */
#include "UReactivo7.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTextDocument>

#include "UEditNumerico.h"
#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TCaja7;
using reactivos::TFila7;
using reactivos::TModeloReactivo7;

TFReactivo7::TFReactivo7(TContextoReactivo contexto, QWidget* owner)
    : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo7");
    // Messages from the model's evaluator are shown as error notices through Avisa.
    modelo_.avisoEvaluador = [this](const std::string& mensaje) { Avisa(TipoAviso::Error, mensaje); };
}

REGISTRA_FORMA(7, TFReactivo7)

namespace {

using vista::TextoDeHtml;

void Colores(QWidget* w, uint32_t fondo, uint32_t texto) {
    QPalette p = w->palette();
    // Setting both Base and Button roles lets one helper colour either a line edit or a combo box.
    for (auto rol : {QPalette::Base, QPalette::Button}) p.setColor(rol, vista::ColorQt(fondo));
    for (auto rol : {QPalette::Text, QPalette::ButtonText}) p.setColor(rol, vista::ColorQt(texto));
    w->setPalette(p);
}

}  // namespace

TEditNumerico* TFReactivo7::Caja(int n, TCaja7 caja) const {
    // Row n counts from 1; the enum's integer value indexes the column, the same value that picks
    // the object name in ConstruirFila.
    return n >= 1 && n <= 4 ? cajas_[n - 1][static_cast<int>(caja)] : nullptr;
}

void TFReactivo7::ConstruirTipo() {
    const TModeloReactivo7& m = modelo_;
    // Reset first so rows and kinds not built read as null in Caja, ListaUnidades and the tab
    // chain below.
    for (auto& f : cajas_) f.fill(nullptr);
    listas_.fill(nullptr);
    if (PanelTexto()) PanelTexto()->SetHtml(m.Base());

    vista::PanelHtml(Contenido(), "pnlPregunta", m.PanelPregunta(), m.Problema());

    // The label is always created but stays hidden unless a picture name is set and
    // CargaImagenMedio reports it loaded.
    auto* img = new QLabel(Contenido());
    img->setObjectName("imgReferencia");
    img->setScaledContents(true);
    img->setGeometry(vista::RectQt(m.PanelReferencia()));
    img->hide();
    if (!m.ImagenReferencia().empty()) img->setVisible(CargaImagenMedio(img, m.ImagenReferencia()));

    for (int n = 1; n <= m.CantRespuestas(); ++n) ConstruirFila(n);
    // Tab and Enter go through the rows in order.
    QWidget* anterior = nullptr;
    // Chains every built widget in row order, numerator, denominator and number box then the unit
    // list, skipping nulls.
    for (int n = 0; n < 4; ++n) {
        for (QWidget* w : {static_cast<QWidget*>(cajas_[n][0]), static_cast<QWidget*>(cajas_[n][1]),
                           static_cast<QWidget*>(cajas_[n][2]), static_cast<QWidget*>(listas_[n])}) {
            if (!w) continue;
            if (anterior) setTabOrder(anterior, w);
            anterior = w;
        }
    }
}

void TFReactivo7::ConstruirFila(int n) {
    const TFila7& f = modelo_.Filas()[n - 1];
    auto* fila = new QWidget(Contenido());
    fila->setObjectName(QString("pnlRespuesta%1").arg(n));
    fila->setGeometry(vista::RectQt(f.panel.rect));
    const int alto = fila->height();
    const QFont fuente = vista::FuenteQt(f.panel.fuente, font());
    const QColor color = vista::ColorQt(f.panel.fuente.color);
    const QFont fuenteCaja = vista::FuenteQt(f.fuenteCaja, font());

    QWidget* tiraLeyenda = vista::Tira(fila, QString("pnlLeyenda%1").arg(n), 0, f.wLeyenda, alto);
    const QString leyenda = win1252::ToQString(f.leyenda);
    auto* lbl = new QLabel(leyenda, tiraLeyenda);
    lbl->setObjectName(QString("lblLeyenda%1").arg(n));
    lbl->setTextFormat(Qt::PlainText);
    lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caption is right-aligned and stops 4 pixels short of the boxes.
    lbl->setGeometry(0, 0, std::max(0, f.wLeyenda - 4), alto);
    lbl->setFont(fuente);
    QPalette pl = lbl->palette();
    pl.setColor(QPalette::WindowText, color);
    lbl->setPalette(pl);

    const QString unidadTexto = TextoDeHtml(f.unidad);
    // An empty caption names the row Respuesta n; with a fixed unit label its plain text is
    // appended, e.g. caption Masa and unit kg give Masa (kg).
    const QString nombre = leyenda.trimmed().isEmpty() ? QString("Respuesta %1").arg(n) : leyenda.trimmed();
    const QString conUnidad = !modelo_.ConUnidades() && !unidadTexto.isEmpty()
                                  ? QString("%1 (%2)").arg(nombre, unidadTexto)
                                  : nombre;

    // The frame is 2 pixels larger than the box on each side and filled with the border colour, so
    // it shows as a border round the frameless box.
    auto nuevaCaja = [&](QWidget* tira, TCaja7 cual, QRect r, const QString& accesible) {
        auto* marco = new QFrame(tira);
        marco->setGeometry(r.adjusted(-2, -2, 2, 2));
        marco->setAutoFillBackground(true);
        QPalette pm = marco->palette();
        pm.setColor(QPalette::Window, vista::ColorQt(f.cajaColorBorde));
        marco->setPalette(pm);
        auto* caja = new TEditNumerico(tira);
        static const char* nombres[] = {"edValorA", "edValorB", "edNumerico"};
        caja->setObjectName(QString("%1%2").arg(nombres[static_cast<int>(cual)]).arg(n));
        caja->setGeometry(r);
        caja->setFrame(false);
        caja->setFont(fuenteCaja);
        Colores(caja, f.cajaColor, f.fuenteCaja.color);
        caja->SetReglas(modelo_.Caja(n, cual));
        caja->SetEnterAvanza(true);
        caja->setAccessibleName(accesible);
        // After writing the typed text to the model, the box takes back the model's rules and its
        // shown text.
        connect(caja, &TEditNumerico::salida, this, [this, n, cual, caja](const QString& tecleado) {
            modelo_.Escribe(n, cual, tecleado.toStdString());
            caja->SetReglas(modelo_.Caja(n, cual));
            caja->setText(QString::fromStdString(modelo_.Mostrado(n, cual)));
        });
        cajas_[n - 1][static_cast<int>(cual)] = caja;
    };

    int x = f.wLeyenda;
    // Centres a 20-pixel box in the row but keeps it at least 2 pixels from the top, e.g. a
    // 40-pixel row gives y 10.
    int yCaja = std::max(2, (alto - 20) / 2);
    if (modelo_.Fraccion()) {
        QWidget* tira = vista::Tira(fila, QString("pnlFraccional%1").arg(n), x, f.wFraccional, alto);
        // The two boxes share the height around a 2-pixel bar at the middle, e.g. a 50-pixel row
        // gives media 25, numerator at y 2 with height 20, bar at y 24 and denominator at y 28.
        const int media = alto / 2;
        const int w = std::max(10, f.wFraccional - 8);
        nuevaCaja(tira, TCaja7::Numerador, QRect(4, 2, w, media - 5), conUnidad + " numerador");
        auto* barra = new QFrame(tira);
        barra->setObjectName(QString("barra%1").arg(n));
        barra->setGeometry(2, media - 1, f.wFraccional - 4, 2);
        barra->setAutoFillBackground(true);
        QPalette pb = barra->palette();
        pb.setColor(QPalette::Window, Qt::white);
        barra->setPalette(pb);
        nuevaCaja(tira, TCaja7::Denominador, QRect(4, media + 3, w, media - 5), conUnidad + " denominador");
        x += f.wFraccional;
        // With a fraction the unit list lines up with the numerator at y 2.
        yCaja = 2;
    } else {
        vista::Tira(fila, QString("pnlNumerico%1").arg(n), x, f.wNumerico, alto);
        QWidget* tira = fila->findChild<QWidget*>(QString("pnlNumerico%1").arg(n));
        nuevaCaja(tira, TCaja7::Numero, QRect(4, yCaja, std::max(10, f.wNumerico - 8), 20), conUnidad);
        x += f.wNumerico;
    }

    QWidget* tiraUnidad = vista::Tira(fila, QString("pnlUnidades%1").arg(n), x, f.wUnidades, alto);
    // Without a unit choice the row shows the unit HTML as fixed text and builds no list, so
    // listas_ stays null for this row.
    if (!modelo_.ConUnidades()) {
        auto* unidad = new THtmlLabel(tiraUnidad);
        unidad->setObjectName(QString("lblUnidad%1").arg(n));
        unidad->setGeometry(4, std::max(0, (alto - 22) / 2), std::max(0, f.wUnidades - 4), 24);
        unidad->setFont(fuente);
        unidad->SetColorTexto(color);
        unidad->SetHtml("<p align=\"left\">" + f.unidad + "</p>");
        return;
    }
    auto* lista = new QComboBox(tiraUnidad);
    lista->setObjectName(QString("lstUnidades%1").arg(n));
    // The list's base y is kept so MuestraUnidad can raise it and later return it.
    yLista_[n - 1] = yCaja;
    // Width is wUnidades minus 8, capped at 150 and at least 40, e.g. 200 gives 150 and 30 gives
    // 40.
    lista->setGeometry(4, yCaja, std::max(40, std::min(f.wUnidades - 8, 150)), 22);
    lista->setFont(fuente);
    lista->setPlaceholderText("Selecciona");
    for (const std::string& u : modelo_.Unidades()) lista->addItem(TextoDeHtml(u));
    // Index -1 starts with no unit chosen and shows the placeholder.
    lista->setCurrentIndex(-1);
    lista->setAccessibleName(nombre + " unidad");
    Colores(lista, f.cajaColorSinRespuesta, 0);
    connect(lista, &QComboBox::currentIndexChanged, this, [this, n](int k) {
        modelo_.EligeUnidad(n, k);
        MuestraUnidad(n);
    });
    listas_[n - 1] = lista;
}

void TFReactivo7::MuestraUnidad(int n) {
    QComboBox* lista = listas_[n - 1];
    // Nothing changes until a unit is chosen, so the list keeps the no-answer colours set in
    // ConstruirFila.
    if (!lista || modelo_.UnidadElegida(n) < 0) return;
    const TFila7& f = modelo_.Filas()[n - 1];
    Colores(lista, f.cajaColor, f.fuenteCaja.color);
    // A unit with a raised part sits higher, level with its exponent.
    const bool sup =
        QString::fromStdString(modelo_.TextoUnidadElegida(n)).contains("SUP", Qt::CaseInsensitive);
    // A unit whose text contains SUP in any case moves 10 pixels above its base y, never above 0;
    // any other unit goes back to the base.
    lista->move(lista->x(), std::max(0, yLista_[n - 1] - (sup ? 10 : 0)));
}

void TFReactivo7::MostrarRespuestas() {
    for (int n = 1; n <= 4; ++n) {
        for (TCaja7 cual : {TCaja7::Numerador, TCaja7::Denominador, TCaja7::Numero}) {
            TEditNumerico* caja = Caja(n, cual);
            if (!caja) continue;
            caja->SetReglas(modelo_.Caja(n, cual));
            caja->setText(QString::fromStdString(modelo_.Mostrado(n, cual)));
        }
        if (QComboBox* lista = listas_[n - 1]) {
            // The blocker keeps setCurrentIndex from firing the change handler, which would write
            // the unit back to the model.
            const QSignalBlocker bloqueo(lista);
            lista->setCurrentIndex(modelo_.UnidadElegida(n));
            MuestraUnidad(n);
        }
    }
}

void TFReactivo7::ConfirmaEdicion() {
    // Writes the focused box's text to the model without the read-back of rules and text that the
    // salida handler does.
    for (int n = 1; n <= 4; ++n)
        for (TCaja7 cual : {TCaja7::Numerador, TCaja7::Denominador, TCaja7::Numero})
            if (TEditNumerico* caja = Caja(n, cual); caja && caja->hasFocus())
                modelo_.Escribe(n, cual, caja->text().toStdString());
}
