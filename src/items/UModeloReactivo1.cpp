/*
 * Loads a multiple-choice item from its XML root, keeps the examinee's pick among five options,
 * grades it and writes both the saved answers and a per-option report. LoadTipo must run first. It
 * fills the four document options and sets correcta_ from their correcta texts. It also resets the
 * five selection entries in seleccion_ to "0". SeleccionarOpcion and RestoreAnswers write
 * seleccion_, while Eleccion, Calificar, EscribirDetalle and WriteAnswers read it. The last line
 * passes the class to REGISTRA_MODELO with type number 1.
 */
#include "UModeloReactivo1.h"

#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::FindElement;
using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

namespace {

// The value of a required child of an option: own value, else its CDATA.
std::string ValorRequerido(pugi::xml_node opcion, const char* nombre, int n) {
    // Presence is checked apart from reading, so an element that exists but is empty is accepted
    // and yields an empty value.
    const pugi::xml_node e = FindChild(nombre, opcion);
    if (!e) throw TErrorReactivo(std::string("option ") + LetraOpcion(n) + " has no " + nombre + " element");
    return ReadText(opcion, nombre);
}

}  // namespace

void TModeloReactivo1::LoadTipo(pugi::xml_node raiz) {
    pregunta_ = ReadText(raiz, "pregunta");
    pnlPregunta_ = LeerPanel(raiz, "pantalla/pnlPregunta");

    const std::string k = "pantalla/pnlOpciones";
    pnlOpciones_.panel = LeerPanel(raiz, k);
    pnlOpciones_.imagen1 = ReadText(raiz, k + "/imagen1");
    pnlOpciones_.imagen2 = ReadText(raiz, k + "/imagen2");
    pnlOpciones_.opimgW = ReadInt(raiz, k + "/opimgW");
    pnlOpciones_.opimgH = ReadInt(raiz, k + "/opimgH");
    pnlOpciones_.opInc = ReadInt(raiz, k + "/opInc");
    pnlOpciones_.opx = ReadInt(raiz, k + "/opx");
    pnlOpciones_.textoAncho = ReadInt(raiz, k + "/TextoAncho");
    pnlOpciones_.muestraLetras = ReadInt(raiz, k + "/MuestraLetras") == 1;

    const pugi::xml_node opciones = FindChild("opciones", raiz);
    if (!opciones) throw TErrorReactivo("item document has no opciones element");
    // Options are counted by element nodes only. Text or comment nodes between them are skipped,
    // and options past the fourth are ignored.
    pugi::xml_node opcion = opciones.first_child();
    // With no option marked, correcta_ stays 0. With several marked, the last one wins: if options
    // 2 and 4 are marked, correcta_ ends as 4.
    correcta_ = 0;
    for (int n = 1; n <= kOpcionesDocumento; ++n) {
        while (opcion && opcion.type() != pugi::node_element) opcion = opcion.next_sibling();
        if (!opcion) throw TErrorReactivo("opciones holds fewer than four options");
        TOpcion1& o = opciones_[n - 1];
        o.texto = ValorRequerido(opcion, "texto", n);
        o.id = ValorRequerido(opcion, "id", n);
        const std::string correcta = ValorRequerido(opcion, "correcta", n);
        o.imagen = ReadText(opcion, "arch_imagen");
        // Only the exact text "1" marks the right option.
        if (correcta == "1") correcta_ = n;
        opcion = opcion.next_sibling();
    }
    // Clears all five entries, e included, so a reloaded item starts with nothing selected.
    seleccion_.fill("0");

    imagenReferencia_ = ReadText(raiz, "arch_imagen");
    textoReferencia_ = ReadText(raiz, "arch_texto");
    pnlReferencia_ = LeerPanel(raiz, "pantalla/pnlReferencia");
}

bool TModeloReactivo1::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node guardadas = FindElement("respuestas/opciones", raiz);
    if (!guardadas) return false;
    // Entries beyond the five options are ignored; missing ones stay "0".
    int n = 0;
    // Entries are taken by position among element children, so they must come in the order
    // WriteAnswers writes them.
    for (pugi::xml_node c = guardadas.first_child(); c && n < kOpciones; c = c.next_sibling())
        if (c.type() == pugi::node_element) seleccion_[n++] = uxml::OwnValue(c);
    return true;
}

void TModeloReactivo1::SeleccionarOpcion(int k) {
    // Out-of-range k is ignored. Only the first "1" is cleared, so if a restore left several "1"
    // entries, the later ones stay.
    if (k < 1 || k > kOpciones) return;
    for (auto& s : seleccion_)
        if (s == "1") {
            s = "0";
            break;
        }
    seleccion_[k - 1] = "1";
}

bool TModeloReactivo1::Seleccionada(int k) const {
    // Any text other than "0" counts as selected here, even one that Eleccion, which looks only
    // for "1", would skip.
    return k >= 1 && k <= kOpciones && seleccion_[k - 1] != "0";
}

int TModeloReactivo1::Eleccion() const {
    // Scans from e down to a, so the highest-numbered "1" wins.
    for (int n = kOpciones; n >= 1; --n)
        if (seleccion_[n - 1] == "1") return n;
    return 0;
}

TCalificacion TModeloReactivo1::Calificar() {
    const int eleccion = Eleccion();
    TCalificacion c;
    c.total = 1;
    // kNoSe (option e) scores like no choice. A wrong pick among a to d gives -0.25 before
    // rounding.
    if (eleccion == 0 || eleccion == kNoSe) {
        c.score = 0;
    } else if (eleccion == correcta_) {
        c.score = Puntos();
        c.correctas = 1;
    } else {
        c.score = -0.25;
    }
    c.score = uxml::RoundScore(c.score);
    return c;
}

void TModeloReactivo1::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node lista = califica.append_child("OPCIONES");
    // Only the four document options are reported; a choice of e shows as SELECCIONADA "0" on all
    // of them.
    for (int n = 1; n <= kOpcionesDocumento; ++n) {
        const bool esCorrecta = n == correcta_;
        pugi::xml_node o = lista.append_child("OPCION");
        uxml::AppendText(o, "ORDEN", std::to_string(n));
        uxml::AppendText(o, "ID_ORIGEN", opciones_[n - 1].id);
        uxml::AppendCData(o, "TEXTO", opciones_[n - 1].texto);
        uxml::AppendText(o, "CORRECTA", esCorrecta ? "1" : "0");
        uxml::AppendText(o, "SELECCIONADA", seleccion_[n - 1]);
        // CALIFICA is "1" only on the option that is both correct and selected with "1".
        uxml::AppendText(o, "CALIFICA", esCorrecta && seleccion_[n - 1] == "1" ? "1" : "0");
    }
}

void TModeloReactivo1::WriteAnswers(pugi::xml_node respuestas) {
    pugi::xml_node lista = respuestas.append_child("opciones");
    // All five entries are written in order, e last, matching the positional read in
    // RestoreAnswers.
    for (const auto& s : seleccion_) uxml::AppendText(lista, "opcion", s);
}

std::string TModeloReactivo1::TextoVisible(std::string texto) {
    // CR and LF go first, so "<p>Hola</p>\r\n" becomes "<p>Hola</p>" and then "Hola". A "</p>" is
    // removed only when the text opens with "<p>".
    std::erase(texto, '\r');
    std::erase(texto, '\n');
    if (texto.starts_with("<p>")) {
        texto.erase(0, 3);
        const size_t fin = texto.find("</p>");
        if (fin != std::string::npos) texto.erase(fin, 4);
    }
    return texto;
}

}  // namespace reactivos

REGISTRA_MODELO(1, reactivos::TModeloReactivo1)
