/*
 * Builds the phrase-selection form. The paragraph is a TTextoTokens whose view names each phrase
 * for screen readers with its place, its text and the selection counts. Activating a phrase calls
 * Alterna. Alterna toggles the phrase's link target in the model and, when the model reports a
 * change, reloads the paragraph HTML through MostrarRespuestas.
 */
#include "UReactivo16.h"

#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UTextoTokens.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

TFReactivo16::TFReactivo16(TContextoReactivo contexto, QWidget* owner)
    : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo16");
}

REGISTRA_FORMA(16, TFReactivo16)

void TFReactivo16::ConstruirTipo() {
    const reactivos::TModeloReactivo16& m = modelo_;
    PanelTexto()->SetHtml(m.Instrucciones());

    parrafo_ = new TTextoTokens(Contenido());
    parrafo_->setObjectName("pnlParrafo");
    parrafo_->setGeometry(vista::RectQt(m.PanelParrafo().rect));
    TVistaTokens* v = parrafo_->Vista();
    const QColor color = vista::ColorQt(m.PanelParrafo().fuente.color);
    v->setFont(vista::FuenteQt(m.PanelParrafo().fuente, font()));
    v->SetColorTexto(color);
    // Phrases look like the rest of the text until they are selected.
    v->SetEstiloEnlaces(color, false);
    v->setAccessibleName(QString::fromUtf8("Texto con frases para seleccionar"));
    // For example: "Frase 2 de 5: el río, seleccionada (1 de 3 seleccionadas)". Here 5 is the
    // number of occurrences in the view and 3 is the model's phrase count.
    v->SetNombrador([this](const TVistaTokens::TOcurrencia& o, int i) {
        const bool sel = modelo_.Seleccionada(win1252::FromQString(o.destino));
        return QString::fromUtf8("Frase %1 de %2: %3, %4 (%5 de %6 seleccionadas)")
            .arg(i + 1)
            .arg(parrafo_->Vista()->Cantidad())
            .arg(o.texto.simplified())
            .arg(sel ? QString::fromUtf8("seleccionada") : QString::fromUtf8("sin seleccionar"))
            .arg(modelo_.Seleccion().size())
            .arg(modelo_.CantFrases());
    });
    connect(v, &TVistaTokens::activado, this, &TFReactivo16::Alterna);
}

void TFReactivo16::MostrarRespuestas() {
    if (parrafo_) parrafo_->SetHtml(modelo_.Parrafo());
}

void TFReactivo16::Alterna(int i) {
    TVistaTokens* v = parrafo_->Vista();
    // An occurrence index outside the view's range is ignored.
    if (i < 0 || i >= v->Cantidad()) return;
    // The paragraph is reloaded only when the model's Alterna returns true.
    if (modelo_.Alterna(win1252::FromQString(v->Ocurrencia(i).destino))) MostrarRespuestas();
}
