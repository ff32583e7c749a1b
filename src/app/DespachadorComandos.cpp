/*
 * Turns the name of a released hot area, either a menu entry or a button on one of the exam
 * screen's panels, into changes on the PantallaExamen and the ExamenEnCurso. Panels toggle through
 * AlternaPanel, which remembers whether each panel was left open, records the change with the time
 * from reloj_ when the panel has a usage trace, and keeps the menu entry pressed while the panel
 * shows. AlternaGuia uses those remembered flags to close and restore everything around the guide.
 * Paging needs IniciaGuia first, which counts the slides and sets the current one to 1.
 */
#include "DespachadorComandos.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kGuia = "MENU_HORIZONTAL_GUIA";
constexpr const char* kFinalizar = "MENU_HORIZONTAL_FINALIZAR";
constexpr const char* kFormulario = "MENU_HORIZONTAL_FORMULARIO";
constexpr const char* kCalculadora = "MENU_HORIZONTAL_CALCULADORA";
constexpr const char* kResponder = "MENU_HORIZONTAL_RESPONDER";
constexpr const char* kNombre = "MENU_HORIZONTAL_NOMBRE";

std::string Mayusculas(std::string s) {
    // Casting to unsigned char keeps bytes above 127 a valid argument for toupper.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool Contiene(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Plain files named Diapositiva*.jpg (any case, as the file system of the
// original installations ignores case); folders with such names don't count.
int CuentaDiapositivas(const std::filesystem::path& carpeta) {
    // The error_code overloads make a missing or unreadable folder count as 0 slides instead of
    // throwing. Iteration stops at the first error.
    std::error_code ec;
    int n = 0;
    for (std::filesystem::directory_iterator it(carpeta, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string nombre = Mayusculas(it->path().filename().string());
        // 15 is the length of "DIAPOSITIVA" plus ".JPG", so the shortest accepted name is the bare
        // "DIAPOSITIVA.JPG".
        if (nombre.size() >= 15 && nombre.rfind("DIAPOSITIVA", 0) == 0 &&
            nombre.compare(nombre.size() - 4, 4, ".JPG") == 0)
            ++n;
    }
    return n;
}

}  // namespace

DespachadorComandos::DespachadorComandos(PantallaExamen& pantalla, ExamenEnCurso& examen,
                                         std::filesystem::path carpetaPrograma, tiempo::TickCounter reloj)
    : pantalla_(pantalla), examen_(examen), carpetaPrograma_(std::move(carpetaPrograma)), reloj_(std::move(reloj)) {}

std::filesystem::path DespachadorComandos::RutaDiapositiva(int n) const {
    return carpetaPrograma_ / "SKINS" / "Guia" / ("Diapositiva" + std::to_string(n) + ".jpg");
}

void DespachadorComandos::LimpiaTrazas() {
    trazaAyuda_.Limpia();
    trazaFormulario_.Limpia();
    trazaGuia_.Limpia();
}

void DespachadorComandos::IniciaGuia() {
    diapositivas_ = CuentaDiapositivas(carpetaPrograma_ / "SKINS" / "Guia");
    // With no slide found, the counter text is left as it was and diapositivas_ is 0, so Pagina
    // can never move off slide 1.
    if (diapositivas_ > 0) pantalla_.SetTextoGuia("AYUDA_NUM_DIAPOSITIVA", "1 de " + std::to_string(diapositivas_));
    pantalla_.CargaDiapositiva(RutaDiapositiva(1).string());
    diapositiva_ = 1;
    pantalla_.Muestra(Panel::Guia, true);
    pantalla_.Muestra(Panel::Malla, false);
    pantalla_.HabilitaMalla(false);
    pantalla_.Muestra(Panel::NumReac, false);
    // While the guide is shown, only its own menu entry can be pressed.
    pantalla_.SetBotonesValidosMenu({kGuia});
    pantalla_.SetAreaDownMenu(kGuia, true);
    pantalla_.RedibujaMenu();
}

void DespachadorComandos::DispatchCommand(const std::string& idOriginal) {
    // Names are upper-cased, so any case matches the upper-case constants.
    const std::string id = Mayusculas(idOriginal);
    // A menu entry and its panel's close button toggle the same way, so closing from the panel
    // also releases the menu entry.
    if (id == kCalculadora || id == "CALCULADORA_CERRAR") {
        AlternaPanel(Panel::Calculadora, recuerdaCalculadora_, kCalculadora, nullptr);
    } else if (id == kFormulario || id == "FORMULARIO_CERRAR") {
        AlternaPanel(Panel::Formulario, recuerdaFormulario_, kFormulario, &trazaFormulario_);
    } else if (id == "FORMULARIO_NIVEL1_MATEMATICAS") {
        // Only the mathematics sheet logs its word after the sheet is shown; the others log it
        // before.
        HojaFormulario("FormularioMatematicas.png", "MATEMATICAS", true);
    } else if (id == "FORMULARIO_NIVEL1_FISICA") {
        HojaFormulario("FormularioFisica.png", "FISICA", false);
    } else if (id == "FORMULARIO_NIVEL1_QUIMICA") {
        HojaFormulario("FormularioQuimica.png", "QUIMICA", false);
    } else if (id == "FORMULARIO_NIVEL1_FACTORESDECONVERSION") {
        HojaFormulario("FormularioFactoresDeConversion.png", "FACTORESDECONVERSION", false);
    } else if (id == kNombre || id == "INFO_PERSONAL_CERRAR") {
        AlternaPanel(Panel::InfoPersonal, recuerdaInfo_, kNombre, nullptr);
    } else if (id == kResponder || id == "AYUDA_INTERFAZ_CERRAR") {
        AlternaPanel(Panel::AyudaInterfaz, recuerdaAyuda_, kResponder, &trazaAyuda_);
    } else if (id == kGuia || id == "AYUDA_CERRAR") {
        AlternaGuia();
    } else if (id == "AYUDA_SIGUIENTE") {
        Pagina(+1);
    } else if (id == "AYUDA_ANTERIOR") {
        Pagina(-1);
    } else if (id == "NUM_REAC_IZQ") {
        pantalla_.MoveByKey(37);
    } else if (id == "NUM_REAC_DER") {
        pantalla_.MoveByKey(39);
    } else if (id == "NUM_REAC") {
        MarcaReactivo();
    } else if (id == kFinalizar || id == "FINALIZAR_CANCELAR") {
        AlternaFinalizar();
    } else if (id == "FINALIZAR_ACEPTAR") {
        examen_.Finaliza();
    }
    // The other formula buttons, the clock's areas and unknown names do nothing.
}

void DespachadorComandos::NMalla21MouseUp(bool botonDerecho) {
    if (botonDerecho) MarcaReactivo();
}

void DespachadorComandos::MarcaEntrada(const char* entrada, bool down) {
    pantalla_.SetAreaDownMenu(entrada, down);
    pantalla_.RedibujaMenu();
}

void DespachadorComandos::AlternaPanel(Panel panel, bool& recordado, const char* entradaMenu, TrazaUso* traza) {
    // The new state is the opposite of what is on screen. recordado stores it so AlternaGuia can
    // restore the panel after the guide closes.
    const bool visible = !pantalla_.Visible(panel);
    pantalla_.Muestra(panel, visible);
    recordado = visible;
    if (traza) traza->Cambio(visible, reloj_());
    MarcaEntrada(entradaMenu, visible);
}

void DespachadorComandos::HojaFormulario(const char* archivo, const char* palabra, bool palabraDespuesDeCargar) {
    const auto ruta = (carpetaPrograma_ / "SKINS" / archivo).string();
    if (!palabraDespuesDeCargar) trazaFormulario_.Agrega(palabra);
    pantalla_.MuestraHojaFormulario(ruta);
    if (palabraDespuesDeCargar) trazaFormulario_.Agrega(palabra);
}

void DespachadorComandos::AlternaGuia() {
    const bool estabaVisible = pantalla_.Visible(Panel::Guia);
    // The grid comes back exactly when the guide was showing, that is, when this call closes it.
    pantalla_.Muestra(Panel::Malla, estabaVisible);
    pantalla_.HabilitaMalla(estabaVisible);
    const bool visible = !estabaVisible;
    pantalla_.Muestra(Panel::Guia, visible);
    pantalla_.Muestra(Panel::NumReac, !visible);

    if (visible) {
        // Opening the guide hides the four panels without touching their remembered flags.
        for (Panel p : {Panel::Formulario, Panel::Calculadora, Panel::AyudaInterfaz, Panel::InfoPersonal})
            pantalla_.Muestra(p, false);
        // Which optional entries were valid is saved before the menu is cut down, since afterwards
        // the list holds only the guide entry.
        const auto validos = pantalla_.BotonesValidosMenu();
        menuFormulario_ = Contiene(validos, kFormulario);
        menuCalculadora_ = Contiene(validos, kCalculadora);
        menuResponder_ = Contiene(validos, kResponder);
        menuNombre_ = Contiene(validos, kNombre);
        pantalla_.SetBotonesValidosMenu({kGuia});
        for (const char* e : {kFormulario, kCalculadora, kResponder, kNombre}) pantalla_.SetAreaDownMenu(e, false);
    } else {
        pantalla_.Muestra(Panel::Formulario, recuerdaFormulario_);
        pantalla_.Muestra(Panel::Calculadora, recuerdaCalculadora_);
        pantalla_.Muestra(Panel::AyudaInterfaz, recuerdaAyuda_);
        pantalla_.Muestra(Panel::InfoPersonal, recuerdaInfo_);
        // The guide and finish entries are always valid after closing, whatever the menu held
        // before.
        std::vector<std::string> validos{kGuia, kFinalizar};
        if (menuNombre_) validos.push_back(kNombre);
        if (menuFormulario_) validos.push_back(kFormulario);
        if (menuCalculadora_) validos.push_back(kCalculadora);
        if (menuResponder_) validos.push_back(kResponder);
        pantalla_.SetBotonesValidosMenu(validos);
        pantalla_.SetAreaDownMenu(kFormulario, recuerdaFormulario_);
        pantalla_.SetAreaDownMenu(kCalculadora, recuerdaCalculadora_);
        pantalla_.SetAreaDownMenu(kResponder, recuerdaAyuda_);
        pantalla_.SetAreaDownMenu(kNombre, recuerdaInfo_);
    }
    pantalla_.SetAreaDownMenu(kGuia, visible);
    pantalla_.RedibujaMenu();
    trazaGuia_.Cambio(visible, reloj_());
    // GuiaCerrada is called only on closing, after the menu and the trace are updated.
    if (!visible) examen_.GuiaCerrada();
}

void DespachadorComandos::Pagina(int delta) {
    const int nueva = diapositiva_ + delta;
    // Out of range, the slide and the trace stay as they were, but the guide's buttons are still
    // rebuilt below.
    if (nueva >= 1 && nueva <= diapositivas_) {
        diapositiva_ = nueva;
        pantalla_.CargaDiapositiva(RutaDiapositiva(nueva).string());
        trazaGuia_.Agrega("DIAPOSITIVA_" + std::to_string(nueva));
        pantalla_.SetTextoGuia("AYUDA_NUM_DIAPOSITIVA",
                               std::to_string(nueva) + " de " + std::to_string(diapositivas_));
    }
    // Paging forward leaves "next" off only on the last slide and paging back
    // leaves "previous" off only on the first; each direction decides alone.
    const bool enExtremo = delta > 0 ? diapositiva_ == diapositivas_ : diapositiva_ == 1;
    // With 3 slides, next from 2 to 3 leaves only "previous" of the two arrows, and previous from
    // 2 to 1 leaves only "next". Next from 1 to 2 keeps both.
    std::vector<std::string> validos;
    if (delta > 0 || !enExtremo) validos.push_back("AYUDA_ANTERIOR");
    if (delta < 0 || !enExtremo) validos.push_back("AYUDA_SIGUIENTE");
    validos.push_back("AYUDA_NUM_DIAPOSITIVA");
    validos.push_back("AYUDA_CERRAR");
    pantalla_.SetBotonesValidosGuia(validos);
}

void DespachadorComandos::MarcaReactivo() {
    const int s = pantalla_.CeldaSeleccionada();
    // Cells are numbered from 1. A cell outside the items, or a read-only exam, leaves everything
    // unchanged.
    if (s < 1 || s > examen_.ItemCount() || examen_.SoloLectura()) return;
    // A second mark takes the mark away; the item stays opened.
    const bool marcado = examen_.ItemStatus(s) == "2";
    // Status "2" is the mark: any other status becomes "2", and a marked item goes back to "1".
    // The cell is drawn with the same number.
    examen_.StoreItemStatus(s, marcado ? "1" : "2");
    pantalla_.MarcaCelda(s, marcado ? 1 : 2);
}

void DespachadorComandos::HideExamScreen() {
    pantalla_.Muestra(Panel::Malla, false);
    pantalla_.HabilitaMalla(false);
    for (Panel p : {Panel::AreaReactivo, Panel::Reloj, Panel::Calculadora, Panel::Formulario, Panel::InfoPersonal,
                    Panel::Guia, Panel::AyudaInterfaz, Panel::NumReac})
        pantalla_.Muestra(p, false);
    pantalla_.ProcesaEventos();
}

void DespachadorComandos::AlternaFinalizar() {
    const bool mostrada = pantalla_.Visible(Panel::Finalizar);
    // Closing the box while the exam is not finishing brings the exam screen back, with the item
    // area shown only when an item is current. Opening it, or closing it while finishing, hides
    // the whole exam screen.
    if (mostrada && !examen_.Finalizando()) {
        if (examen_.ReactivoActual() != 0) pantalla_.Muestra(Panel::AreaReactivo, true);
        pantalla_.Muestra(Panel::Malla, true);
        pantalla_.HabilitaMalla(true);
        pantalla_.Muestra(Panel::Reloj, true);
        pantalla_.Muestra(Panel::NumReac, true);
    } else {
        HideExamScreen();
    }
    pantalla_.Muestra(Panel::Finalizar, !mostrada);
    MarcaEntrada(kFinalizar, !mostrada);
}
