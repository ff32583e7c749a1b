/*
 * Builds the area-selection item: the upper and lower texts and a picture whose areas come from
 * the model. A click on an area toggles it in the model, and the area is then repainted from the
 * model's state. MostrarRespuestas repaints every area from the model.
 */
#include "UReactivo24.h"

#include "UFabricaFormas.h"
#include "UVistaAreas.h"

TFReactivo24::TFReactivo24(TContextoReactivo contexto, QWidget* owner) : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo24");
}

REGISTRA_FORMA(24, TFReactivo24)

void TFReactivo24::ConstruirTipo() {
    const auto& m = modelo_;
    vista::PanelHtml(Contenido(), "pnlBase", m.PanelBase(), m.Base());
    vista::PanelHtml(Contenido(), "pnlTexto", m.PanelTextoInferior(), m.Texto());
    imagen_ = vista::ImagenConAreas(Contenido(), CargaPictureMedio(m.Imagen()), m.PosImagen());
    std::vector<TImagenAreas::Area> areas;
    int n = 0;
    for (const auto& a : m.Areas()) {
        TImagenAreas::Area v;
        v.poligono = a.poligono;
        v.color = vista::ColorQt(a.color);
        // The hover colour is the area's colour lightened by 25.
        v.colorSobre = vista::ColorQt(reactivos::Aclara(a.color, 25));
        // Areas are named from 1 up, as "Área 1", "Área 2" and so on.
        v.nombre = QString::fromUtf8("Área %1").arg(++n);
        areas.push_back(v);
    }
    imagen_->SetAreas(std::move(areas));
    connect(imagen_, &TImagenAreas::areaClic, this, &TFReactivo24::AreaClic);
}

void TFReactivo24::MostrarRespuestas() {
    for (size_t i = 0; i < modelo_.Areas().size(); ++i)
        imagen_->SetSeleccionada(static_cast<int>(i), modelo_.Seleccionada(static_cast<int>(i)));
}

void TFReactivo24::AreaClic(int i) {
    // Clicks are ignored until the model is loaded.
    if (!modelo_.Cargado()) return;
    modelo_.AlternarArea(i);
    imagen_->SetSeleccionada(i, modelo_.Seleccionada(i));
}
