/*
 * Builds the chart item's screen: the instruction and problem texts, a read-only bar or pie chart
 * drawn from the model's data, and one numeric answer box. ConstruirTipo fills the texts and then
 * calls ConstruirGrafica and ConstruirRespuesta. The answer box hands each typed value to the
 * model and then shows the model's Mostrado text, so the model decides what the box displays.
 * MostrarRespuestas copies the model's shown value into the box, and ConfirmaEdicion passes the
 * box's text to the model while the box still holds the focus.
 */
#include "UReactivo20.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QGraphicsLayout>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QTextDocument>
#include <QValueAxis>

#include "UEditNumerico.h"
#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TModeloReactivo20;

TFReactivo20::TFReactivo20(TContextoReactivo contexto, QWidget* owner)
    : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo20");
    // Warnings from the model's evaluator appear as error notices on this form.
    modelo_.avisoEvaluador = [this](const std::string& mensaje) { Avisa(TipoAviso::Error, mensaje); };
}

REGISTRA_FORMA(20, TFReactivo20)


void TFReactivo20::ConstruirTipo() {
    const TModeloReactivo20& m = modelo_;
    // The text panel can be absent, so the instructions are set only when it exists.
    if (PanelTexto()) PanelTexto()->SetHtml(m.Instrucciones());
    vista::Html(Contenido(), "pnlPregunta", vista::RectQt(m.PanelPregunta().rect), m.Problema(),
         vista::FuenteQt(m.PanelPregunta().fuente, font()), vista::ColorQt(m.PanelPregunta().fuente.color));
    ConstruirGrafica();
    ConstruirRespuesta();
}

void TFReactivo20::ConstruirGrafica() {
    const reactivos::TGrafica20& g = modelo_.Grafica();
    auto* chart = new QChart();
    chart->legend()->hide();
    chart->setMargins(QMargins());
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(vista::ColorQt(g.colorFondo));
    chart->setPlotAreaBackgroundBrush(Qt::white);
    // The white plot background is shown only for bars; a pie chart shows the chart background
    // alone.
    chart->setPlotAreaBackgroundVisible(!g.pastel);
    chart->setAnimationOptions(QChart::NoAnimation);
    const QFont fuente = vista::FuenteQt(g.fuente, font());
    const QColor colorTexto = vista::ColorQt(g.fuente.color);

    // Past this many bars or slices a chart is unreadable and slow to build,
    // so the rest are left out of the picture (they are still in the item).
    constexpr int kMaxDatos = 100;
    // With 250 data, for example, only the first 100 become bars or slices.
    const int datos = std::min(static_cast<int>(g.datos.size()), kMaxDatos);
    QStringList descripcion;
    if (g.pastel) {
        auto* pastel = new QPieSeries();
        for (int i = 0; i < datos; ++i) {
            const auto& d = g.datos[i];
            QPieSlice* s = pastel->append(win1252::ToQString(d.elemento), d.valor);
            s->setColor(vista::ColorQt(d.color));
            s->setLabelFont(fuente);
            s->setLabelColor(colorTexto);
        }
        // Each slice shows its label and its share.
        for (QPieSlice* s : pastel->slices()) {
            // percentage() is a fraction from 0 to 1, so it is scaled to a whole number; 0.254
            // becomes "25%".
            s->setLabel(QString("%1 %2%").arg(s->label()).arg(s->percentage() * 100, 0, 'f', 0));
            s->setLabelVisible(true);
        }
        // The pie takes 60% of the plot area and leaves room for the labels.
        pastel->setPieSize(0.6);
        chart->addSeries(pastel);
    } else {
        // One set per datum, each holding only its own category, so every bar
        // keeps the datum's colour.
        auto* barras = new QStackedBarSeries();
        QStringList categorias;
        // Every bar is a set of its own, which costs bars x bars values.
        const int n = datos;
        for (int i = 0; i < n; ++i) {
            const auto& d = g.datos[i];
            categorias << win1252::ToQString(d.elemento);
            auto* set = new QBarSet(categorias.back());
            // Set i holds n values, all zero but its own; with n = 3 and i = 1 it is {0, v, 0}.
            // Stacking adds only zeros to the other categories, so each bar has one colour.
            for (int k = 0; k < n; ++k) *set << (k == i ? d.valor : 0);
            set->setColor(vista::ColorQt(d.color));
            set->setBorderColor(Qt::black);
            barras->append(set);
        }
        barras->setBarWidth(0.6);
        chart->addSeries(barras);
        auto* ejeX = new QBarCategoryAxis();
        ejeX->append(categorias);
        ejeX->setLabelsFont(fuente);
        ejeX->setLabelsColor(colorTexto);
        ejeX->setTitleText(win1252::ToQString(g.nombreConjunto));
        ejeX->setTitleFont(fuente);
        ejeX->setTitleBrush(colorTexto);
        auto* ejeY = new QValueAxis();
        // The top is at least 1, so the axis keeps a height when maxY is zero or negative.
        ejeY->setRange(0, std::max(1, g.maxY));
        // Fixed steps are used only when they give at most 100 ticks: maxY 50 with step 5 gives
        // 10, while maxY 1000 with step 1 gives 1000 and keeps Qt's default ticks. The test uses
        // integer division.
        if (g.incrementoY > 0 && g.maxY / g.incrementoY <= 100) {
            ejeY->setTickType(QValueAxis::TicksDynamic);
            ejeY->setTickAnchor(0);
            ejeY->setTickInterval(g.incrementoY);
        }
        ejeY->setMinorTickCount(0);
        ejeY->setLabelFormat("%d");
        ejeY->setLabelsFont(fuente);
        ejeY->setLabelsColor(colorTexto);
        ejeY->setTitleText(win1252::ToQString(g.leyendaY));
        ejeY->setTitleFont(fuente);
        ejeY->setTitleBrush(colorTexto);
        // The axes are added to the chart before the series is attached to them.
        chart->addAxis(ejeX, Qt::AlignBottom);
        chart->addAxis(ejeY, Qt::AlignLeft);
        barras->attachAxis(ejeX);
        barras->attachAxis(ejeY);
    }
    // The description lists every datum, including the ones past the 100 that are drawn.
    for (const auto& d : g.datos)
        descripcion << QString("%1: %2").arg(win1252::ToQString(d.elemento)).arg(d.valor);

    vGrafica_ = new QChartView(chart, Contenido());
    vGrafica_->setObjectName("vGrafica");
    vGrafica_->setGeometry(vista::RectQt(g.rect));
    vGrafica_->setRenderHint(QPainter::Antialiasing);
    vGrafica_->setFrameShape(QFrame::NoFrame);
    // The view only displays the chart: it takes no clicks, no focus and no interaction.
    vGrafica_->setInteractive(false);
    vGrafica_->setFocusPolicy(Qt::NoFocus);
    vGrafica_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The chart is read by a screen reader from its data.
    vGrafica_->setAccessibleName(QString::fromUtf8(g.pastel ? "Gráfica circular" : "Gráfica de barras"));
    vGrafica_->setAccessibleDescription(descripcion.join("; "));
}

void TFReactivo20::ConstruirRespuesta() {
    const TModeloReactivo20& m = modelo_;
    const vista::PanelRespuesta r = vista::PanelDeRespuesta(Contenido(), m.PanelRespuesta(), m.AnchoLetrero());
    const auto& [panel, tiraLetrero, fuente, color, alto, letrero] = r;
    // The texts stand level with the box.
    const int yTexto = std::max(0, (alto - 26) / 2 + 2);
    vista::Html(tiraLetrero, "lblRespuesta", QRect(2, yTexto, std::max(0, letrero - 4), alto - yTexto),
         m.TextoRespuesta(), fuente, color);
    // The 58 px box strip starts where the letrero label ends.
    QWidget* tiraCaja = vista::Tira(panel, "pnlCaja", letrero, 58, alto);
    const int y = std::max(0, (alto - 26) / 2);
    // The 55×26 outer frame holds a 49×20 edit that is inset by 3 px vertically.
    edValorC_ = vista::CajaEnMarco(tiraCaja, {1, y, 55, 26}, {4, y + 3, 49, 20}, QColor(70, 70, 70));
    edValorC_->setFont(fuente);
    edValorC_->SetReglas(m.Caja());
    // On salida the model stores the typed text, and the box is rewritten with the model's
    // Mostrado form of it.
    connect(edValorC_, &TEditNumerico::salida, this, [this](const QString& tecleado) {
        modelo_.Escribe(tecleado.toStdString());
        edValorC_->setText(QString::fromStdString(modelo_.Mostrado()));
    });
    // The legend strip follows the box strip, at letrero + 58.
    QWidget* tiraLeyenda = vista::Tira(panel, "pnlLeyenda", letrero + 58, 102, alto);
    vista::Html(tiraLeyenda, "lblLeyenda", QRect(2, yTexto, 98, alto - yTexto), m.TextoLeyenda(), fuente, color);

    // The screen reader name is built from the plain text that stands before and after the box.
    edValorC_->setAccessibleName(
        vista::NombreDeCaja(vista::Plano(m.TextoRespuesta()), vista::Plano(m.TextoLeyenda()), "Respuesta"));
}

void TFReactivo20::MostrarRespuestas() { edValorC_->setText(QString::fromStdString(modelo_.Mostrado())); }

void TFReactivo20::ConfirmaEdicion() {
    // The text is passed on only while the box has the focus, so an edit still open when the form
    // is confirmed reaches the model.
    if (edValorC_ && edValorC_->hasFocus()) modelo_.Escribe(edValorC_->text().toStdString());
}
