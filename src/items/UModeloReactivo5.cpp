/*
 * Loads a type 5 item, where elements are sorted into category boxes, and keeps its state as '|'
 * records with 1-based fields. Box 0 is the start area "0|header|1|slots…", and each category box
 * is "id|name|visible|slots…". Slot s is field 3+s, holding an element index or "-1". An element
 * record is "category id|element id|name|box|picture1|picture2". Distribuir turns the boxes into
 * rects_, growing each box so its filled slots fit, and Soltar, SoltarEnCaja and Mover change
 * slots through the same geometry. RestoreAnswers accepts saved records only when EstadoValido
 * passes, and Calificar fills detalle_, which EscribirDetalle then reports.
 */
#include "UModeloReactivo5.h"

#include <algorithm>

#include "UColor_Utils.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

namespace {

constexpr const char* kSep = "|";

// Reads the four grid values of panel k; corrimiento is left at its default for the caller, which
// sets it only for categories.
TGrillaCajas LeerGrilla(pugi::xml_node raiz, const std::string& k) {
    TGrillaCajas g;
    g.columnas = ReadInt(raiz, k + "/Columnas");
    g.espaciadoAncho = ReadInt(raiz, k + "/EspaciadoAncho");
    g.espaciadoLargo = ReadInt(raiz, k + "/EspaciadoLargo");
    g.largoEncabezado = ReadInt(raiz, k + "/LargoEncabezado");
    return g;
}

// Every record of this item is joined and split on kSep.
TStringData Registro() {
    TStringData r;
    r.Delimitador = kSep;
    return r;
}

}  // namespace

void TModeloReactivo5::LeerLayout(pugi::xml_node raiz) {
    TLayout5& l = layout_;
    // Start panel place, grid and style; its font is copied from the category panel below.
    std::string k = "pantalla/pnlInicio";
    l.inicio = {ReadInt(raiz, k + "/x"), ReadInt(raiz, k + "/y"), ReadInt(raiz, k + "/Ancho"),
                ReadInt(raiz, k + "/Largo")};
    l.grillaInicio = LeerGrilla(raiz, k);
    l.estiloInicio.imagen = ReadText(raiz, k + "/imagen");
    l.estiloInicio.transparente = ReadInt(raiz, k + "/Transparente") == 1;
    l.estiloInicio.leyenda = LeerLeyenda(raiz, k);

    k = "pantalla/pnlGruposCategorias";
    l.gruposX = ReadInt(raiz, k + "/x");
    l.gruposY = ReadInt(raiz, k + "/y");
    l.gruposAncho = ReadInt(raiz, k + "/Ancho");
    l.gruposColumnas = ReadInt(raiz, k + "/Columnas");
    l.gruposEspAncho = ReadInt(raiz, k + "/EspaciadoAncho");
    l.gruposEspLargo = ReadInt(raiz, k + "/EspaciadoLargo");

    k = "pantalla/pnlCategoria";
    l.categoriaAncho = ReadInt(raiz, k + "/Ancho");
    l.categoriaLargo = ReadInt(raiz, k + "/Largo");
    l.grillaCategoria = LeerGrilla(raiz, k);
    l.grillaCategoria.corrimiento = ReadInt(raiz, k + "/CorrimientoDerecha");
    l.estiloCategoria.imagen = ReadText(raiz, k + "/imagen");
    l.estiloCategoria.transparente = ReadInt(raiz, k + "/Transparente") == 1;
    l.estiloCategoria.fuente = LeerFuente(raiz, k);
    l.estiloCategoria.leyenda = LeerLeyenda(raiz, k);
    // Set after the category font is read, so both panels share it.
    l.estiloInicio.fuente = l.estiloCategoria.fuente;

    k = "pantalla/pnlElementos";
    l.elementosX = ReadInt(raiz, k + "/x");
    l.elementoAncho = ReadInt(raiz, k + "/Ancho");
    l.elementoLargo = ReadInt(raiz, k + "/Largo");
    l.elementosImagen1 = ReadText(raiz, k + "/imagen1");
    l.elementosImagen2 = ReadText(raiz, k + "/imagen2");
    l.posicion = LeerPosicion(ReadText(raiz, k + "/TipoPosicion"));
    l.color = LeerColorOGris(raiz, k + "/Color");
    l.colorSel = LeerColorOGris(raiz, k + "/ColorSel");
    l.fuenteElementos = LeerFuente(raiz, k);
    l.leyendaElementos = LeerLeyenda(raiz, k);

    l.referenciaImg = LeerRect(raiz, "pantalla/pnlReferenciaImg");
    // A reference rect whose x is 0 falls back to the shared pnlReferencia rect; the text rect
    // follows the same rule.
    if (l.referenciaImg.x == 0) l.referenciaImg = LeerRect(raiz, "pantalla/pnlReferencia");
    l.referenciaTxt = LeerRect(raiz, "pantalla/pnlReferenciaTxt");
    if (l.referenciaTxt.x == 0) l.referenciaTxt = LeerRect(raiz, "pantalla/pnlReferencia");
    l.fuenteReferencia = LeerFuente(raiz, "pantalla/pnlReferencia");
}

void TModeloReactivo5::LeerListas(pugi::xml_node raiz) {
    cajas_.clear();
    elementos_.clear();
    const pugi::xml_node categorias = FindChild("categorias", raiz);
    // A missing categorias element, or a category without elementos, stops the load by throwing.
    if (!categorias) throw TErrorReactivo("item document has no categorias element");
    std::vector<TStringData> cats;
    // Records are made as texts and split, as they are when restored.
    for (const pugi::xml_node c : Hijos(categorias)) {
        const std::string id = ValorRequerido(c, "id", "category");
        const std::string nombre = ValorRequerido(c, "nombre", "category " + id);
        const std::string visible = ValorRequerido(c, "visible", "category " + id);
        const pugi::xml_node elementos = FindChild("elementos", c);
        if (!elementos) throw TErrorReactivo("category " + id + " has no elementos element");
        for (const pugi::xml_node e : Hijos(elementos)) {
            const std::string eid = ValorRequerido(e, "id", "element of category " + id);
            const std::string enombre = ValorRequerido(e, "nombre", "element " + eid);
            elementos_.push_back(Registro());
            // Field 4 starts as "0", the start box, matching the start record, which lists every
            // element.
            ParseEstable(elementos_.back(), id + kSep + eid + kSep + enombre + kSep + "0" + kSep +
                                                ReadText(e, "imagen1") + kSep + ReadText(e, "imagen2"));
        }
        cats.push_back(Registro());
        ParseEstable(cats.back(), id + kSep + nombre + kSep + visible);
    }

    // An order list takes, per listed id, the first record with it not yet
    // taken; records it does not list keep their places after the listed ones,
    // so an incomplete list never loses a category or an element.
    auto reordena = [](std::vector<TStringData>& lista, pugi::xml_node orden, int campo) {
        if (!orden) return;
        std::vector<TStringData> nueva;
        std::vector<bool> tomado(lista.size(), false);
        for (const pugi::xml_node o : Hijos(orden)) {
            const std::string id = ReadText(o, "id");
            for (size_t j = 0; j < lista.size(); ++j)
                if (!tomado[j] && lista[j].Field(campo) == id) {
                    tomado[j] = true;
                    nueva.push_back(lista[j]);
                    break;
                }
        }
        for (size_t j = 0; j < lista.size(); ++j)
            if (!tomado[j]) nueva.push_back(lista[j]);
        lista = std::move(nueva);
    };
    reordena(cats, FindChild("orden_categos", raiz), 1);
    reordena(elementos_, FindChild("orden_elementos", raiz), 2);

    // Built after the reorder, so slot values index the reordered elementos_. Slots list elements
    // in reverse: with 3 elements the record is "0|header|1|2|1|0", and slot 1 holds element 2.
    std::string inicio = std::string("0") + kSep + ReadText(raiz, "enca_elementos") + kSep + "1";
    for (int i = NumElementos() - 1; i >= 0; --i) inicio += kSep + std::to_string(i);
    cajas_.push_back(Registro());
    ParseEstable(cajas_.back(), inicio);
    // Box 0 is the start area and boxes 1 onwards are the categories in their final order.
    cajas_.insert(cajas_.end(), cats.begin(), cats.end());
}

void TModeloReactivo5::LoadTipo(pugi::xml_node raiz) {
    const std::string instrucciones = QuitaParrafosVacios(ReadText(raiz, "instrucciones"));
    const std::string texto = QuitaParrafosVacios(ReadText(raiz, "texto"));
    // With no instructions the text fills the panel and no reference text is shown; otherwise the
    // instructions go to the panel and the text to the reference.
    textoPanel_ = instrucciones.empty() ? texto : instrucciones;
    textoReferencia_ = instrucciones.empty() ? std::string() : texto;
    imagenReferencia_ = ReadText(raiz, "arch_imagen");
    LeerLayout(raiz);
    LeerListas(raiz);
    LeerBotonPaginas(raiz);
    // Distribuir needs both the layout and the lists, so it comes last.
    Distribuir();
}

bool TModeloReactivo5::CajaVisible(int k) const {
    // Box 0 is always shown, a category only when its visible field is "1", and an index outside
    // the boxes never.
    return k >= 0 && k < NumCajas() && (k == 0 || cajas_[static_cast<size_t>(k)].Field(3) == "1");
}

void TModeloReactivo5::Distribuir() {
    const TLayout5& l = layout_;
    // Hidden boxes keep an empty rect.
    rects_.assign(cajas_.size(), TRect{});
    rects_[0] = l.inicio;
    const int columnas = std::max(1, l.gruposColumnas);
    int z = 0;
    for (int k = 1; k < NumCajas(); ++k) {
        if (!CajaVisible(k)) continue;
        // z counts only shown categories, so hidden ones leave no gap; with 2 columns the third
        // shown box gets row 1, column 0.
        const int r = z / columnas, c = z % columnas;
        ++z;
        TRect& b = rects_[static_cast<size_t>(k)];
        b.w = l.categoriaAncho;
        b.h = l.categoriaLargo;
        // Sums are done in LL and passed through Acota before being stored as int.
        b.y = Acota(LL{l.gruposY} + 20 + LL{r} * (LL{l.categoriaLargo} + l.gruposEspLargo));
        // One column centres the box within gruposAncho; several columns start 5 past gruposX and
        // step by box width plus spacing.
        b.x = Acota(columnas > 1 ? LL{l.gruposX} + 5 + LL{c} * (LL{l.categoriaAncho} + l.gruposEspAncho)
                                 : LL{l.gruposX} + (l.gruposAncho / 2 - l.categoriaAncho / 2));
    }
    // The start area holds a slot for every element from the start.
    for (int s = 1; s <= NumElementos(); ++s) Crecer(0, s);
    // Categories grow only for filled slots, so empty trailing slots add no height.
    for (int k = 1; k < NumCajas(); ++k)
        if (CajaVisible(k))
            for (int s = 1; s <= cajas_[static_cast<size_t>(k)].Count() - 3; ++s)
                if (Slot(k, s) >= 0) Crecer(k, s);
}

// Grows box k downward until slot s fits inside it; a slot that already fits changes nothing.
void TModeloReactivo5::Crecer(int k, int s) {
    TRect& b = rects_[static_cast<size_t>(k)];
    const TRect slot = RectSlot(k, s);
    const long long falta = static_cast<long long>(slot.y) + slot.h - (static_cast<long long>(b.y) + b.h);
    if (falta <= 0) return;
    const long long paso = layout_.elementoLargo + 5;
    // Growth is rounded up to whole steps of elementoLargo + 5: a shortfall of 12 with
    // elementoLargo 20 grows the box by 25. A non-positive step grows it by the exact shortfall.
    const long long crece = paso > 0 ? (falta + paso - 1) / paso * paso : falta;
    // Height is capped at 1 << 20.
    b.h = static_cast<int>(std::min<long long>(b.h + crece, 1 << 20));
}

TRect TModeloReactivo5::RectSlot(int k, int s) const {
    const TGrillaCajas& g = Grilla(k);
    const TRect& b = rects_[static_cast<size_t>(k)];
    const int W = layout_.elementoAncho, L = layout_.elementoLargo;
    // A header height of 0 means the default of 25.
    const int H = g.largoEncabezado == 0 ? 25 : g.largoEncabezado;
    // The right shift applies to categories only, never to the start area.
    const int O = k == 0 ? 0 : g.corrimiento;
    // No columns at all is laid out as one column.
    const int C = std::max(1, g.columnas);
    // Slots are 1-based and fill rows first: with 3 columns, slot 5 is row 1, column 1.
    const int r = (s - 1) / C, c = (s - 1) % C;
    TRect t{0, Acota(LL{b.y} + H + LL{r} * (LL{L} + g.espaciadoLargo)), W, L};
    t.x =
        Acota(C > 1 ? LL{b.x} + O + 5 + LL{c} * (LL{W} + g.espaciadoAncho) : LL{b.x} + O + (b.w / 2 - W / 2));
    return t;
}

int TModeloReactivo5::Slot(int k, int s) const {
    const TStringData& caja = cajas_[static_cast<size_t>(k)];
    // Fields past the record, "-1", text that is not a number, and an index outside the elements
    // all read as an empty slot.
    if (s < 1 || 3 + s > caja.Count()) return -1;
    const int v = EnteroO(caja.Field(3 + s), -1);
    return v >= 0 && v < NumElementos() ? v : -1;
}

// Scans only slot fields, 4 onwards, for the element's index; the first box listing it wins, and
// -1 means none.
int TModeloReactivo5::CajaDe(int i) const {
    const std::string t = std::to_string(i);
    for (int k = 0; k < NumCajas(); ++k)
        for (int f = 4; f <= cajas_[static_cast<size_t>(k)].Count(); ++f)
            if (cajas_[static_cast<size_t>(k)].Field(f) == t) return k;
    return -1;
}

int TModeloReactivo5::SlotDe(int i) const {
    const int k = CajaDe(i);
    // 0 is never a valid slot, so it marks an element in no box.
    if (k < 0) return 0;
    const std::string t = std::to_string(i);
    for (int f = 4; f <= cajas_[static_cast<size_t>(k)].Count(); ++f)
        if (cajas_[static_cast<size_t>(k)].Field(f) == t) return f - 3;
    return 0;
}

TRect TModeloReactivo5::RectElemento(int i) const {
    const int k = CajaDe(i);
    // An element in no box sits at elementosX with y 0.
    if (k < 0) return {layout_.elementosX, 0, layout_.elementoAncho, layout_.elementoLargo};
    return RectSlot(k, SlotDe(i));
}

// Returns the first slot of box k that contains p and lies wholly inside the box, or 0. Scanning
// stops at the first slot whose top is below the bottom, at kMaxSlots, and, for the start area,
// past one slot per element.
int TModeloReactivo5::SlotEn(int k, TPunto p) const {
    const TRect& b = rects_[static_cast<size_t>(k)];
    const int fondo = b.y + b.h;
    for (int s = 1; s <= kMaxSlots; ++s) {
        if (k == 0 && s > NumElementos()) return 0;
        const TRect r = RectSlot(k, s);
        if (r.y > fondo) return 0;
        if (Contiene(r, p) && r.y + r.h <= fondo) return s;
    }
    return 0;
}

void TModeloReactivo5::Mover(int i, int k, int s) {
    const int q = CajaDe(i);
    // The old slot is set to "-1" rather than removed, so the other slots of that box keep their
    // numbers; SlotDe must run before the element is written elsewhere.
    if (q >= 0) cajas_[static_cast<size_t>(q)].SetField(3 + SlotDe(i), "-1");
    elementos_[static_cast<size_t>(i)].PutField(4, std::to_string(k));
    TStringData& caja = cajas_[static_cast<size_t>(k)];
    while (caja.Count() < 3 + s) caja.AddField("-1");
    caja.SetField(3 + s, std::to_string(i));
    // Only the target box grows; the box left behind keeps its height.
    Crecer(k, s);
}

bool TModeloReactivo5::Soltar(int i, TPunto centro) {
    if (i < 0 || i >= NumElementos()) return false;
    int k = 0;
    while (k < NumCajas() && !(CajaVisible(k) && ContieneSonda(rects_[static_cast<size_t>(k)], centro))) ++k;
    // Dropping outside every box, or on the box the element already lies in, changes nothing.
    if (k == NumCajas() || k == CajaDe(i)) return false;
    const int s = SlotEn(k, centro);
    // A point between slots, or on a filled slot, is refused.
    if (s == 0 || Slot(k, s) >= 0) return false;
    Mover(i, k, s);
    return true;
}

bool TModeloReactivo5::SoltarEnCaja(int i, int k) {
    if (i < 0 || i >= NumElementos() || !CajaVisible(k) || k == CajaDe(i)) return false;
    const TRect& b = rects_[static_cast<size_t>(k)];
    // Takes the first empty slot that fits inside the box as it stands now; a full box refuses.
    for (int s = 1; s <= kMaxSlots; ++s) {
        if (k == 0 && s > NumElementos()) break;
        const TRect r = RectSlot(k, s);
        if (r.y > b.y + b.h) break;
        if (r.y + r.h <= b.y + b.h && Slot(k, s) < 0) {
            Mover(i, k, s);
            return true;
        }
    }
    return false;
}

bool TModeloReactivo5::EstadoValido() const {
    // Every element in exactly one slot of a box that is shown.
    if (cajas_.empty() || cajas_[0].Count() < 3) return false;
    std::vector<int> vistas(elementos_.size(), 0);
    for (int k = 0; k < NumCajas(); ++k)
        for (int f = 4; f <= cajas_[static_cast<size_t>(k)].Count(); ++f) {
            // The default -2 makes non-numeric fields fail, while "-1" marks an empty slot.
            const int v = EnteroO(cajas_[static_cast<size_t>(k)].Field(f), -2);
            if (v == -1) continue;
            // An element in a hidden box or past kMaxSlots invalidates the whole state.
            if (v < 0 || v >= NumElementos() || !CajaVisible(k) || f - 3 > kMaxSlots) return false;
            ++vistas[static_cast<size_t>(v)];
        }
    // Each element must appear exactly once, so missing and duplicated elements both fail.
    return std::all_of(vistas.begin(), vistas.end(), [](int n) { return n == 1; });
}

bool TModeloReactivo5::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node categorias = uxml::FindElement("respuestas/Categorias", raiz);
    if (!categorias) return false;
    // The copies allow a full rollback when the saved records do not form a valid state.
    const auto cajas = cajas_;
    const auto elementos = elementos_;
    cajas_ = LeeRegistros(categorias, kSep);
    // Without saved element records the loaded ones are kept.
    if (const pugi::xml_node lista = uxml::FindElement("respuestas/Elementos", raiz)) {
        std::vector<TStringData> nuevos = LeeRegistros(lista, kSep);
        // Saved element records of another item leave this one unanswered.
        if (nuevos.size() == elementos_.size())
            elementos_ = std::move(nuevos);
        else
            cajas_.clear();
    }
    if (!EstadoValido()) {
        cajas_ = cajas;
        elementos_ = elementos;
        // Distribuir runs on both paths because rects_ must match the box list in use.
        Distribuir();
        return false;
    }
    Distribuir();
    return true;
}

TCalificacion TModeloReactivo5::Calificar() {
    TCalificacion c;
    detalle_.assign(elementos_.size(), {});
    for (int i = 0; i < NumElementos(); ++i) {
        const TStringData& e = elementos_[static_cast<size_t>(i)];
        TDetalle& d = detalle_[static_cast<size_t>(i)];
        const std::string id = e.Field(1);
        // The element's own category is the first box whose id field equals the element's category
        // id. A hidden category makes the element a distractor, and no match leaves the name
        // empty.
        for (const TStringData& caja : cajas_)
            if (caja.Field(1) == id) {
                d.distractor = caja.Field(3) == "0";
                d.nombreCatego = caja.Field(2);
                break;
            }
        const int k = CajaDe(i);
        if (k >= 0) {
            d.idSel = cajas_[static_cast<size_t>(k)].Field(1);
            d.nombreSel = cajas_[static_cast<size_t>(k)].Field(2);
        }
        // A distractor left in the start area counts as right: it is given its own category as its
        // selection.
        if (d.distractor && k == 0) {
            d.idSel = id;
            d.nombreSel = d.nombreCatego;
        }
        // An element in no box keeps an empty selection and counts as wrong.
        d.correcto = d.idSel == id;
        if (d.correcto) ++c.correctas;
    }
    c.total = NumElementos();
    // 5 of 8 right gives 0.625 of Puntos before rounding; zero right gives 0 without dividing.
    c.score = c.correctas == 0 ? 0 : uxml::RoundScore(static_cast<double>(c.correctas) / c.total * Puntos());
    return c;
}

// Reads detalle_ as Calificar left it, one entry per element, so Calificar must run first.
void TModeloReactivo5::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node lista = califica.append_child("ELEMENTOS");
    for (int i = 0; i < NumElementos(); ++i) {
        const TStringData& e = elementos_[static_cast<size_t>(i)];
        const TDetalle& d = detalle_[static_cast<size_t>(i)];
        pugi::xml_node n = lista.append_child("ELEMENTO");
        uxml::AppendText(n, "ID", e.Field(2));
        uxml::AppendCData(n, "TEXTO", e.Field(3));
        uxml::AppendText(n, "ID_CATEGO", e.Field(1));
        uxml::AppendCData(n, "TEXTO_CATEGO", d.nombreCatego);
        uxml::AppendText(n, "ID_CATEGO_SEL", d.idSel);
        uxml::AppendCData(n, "TEXTO_CATEGO_SEL", d.nombreSel);
        uxml::AppendText(n, "DISTRACTOR", d.distractor ? "1" : "0");
        uxml::AppendText(n, "CALIFICA", d.correcto ? "1" : "0");
    }
}

void TModeloReactivo5::WriteAnswers(pugi::xml_node respuestas) {
    // Writes the box and element records as they stand.
    EscribeRegistros(respuestas, cajas_, elementos_);
}

}  // namespace reactivos

REGISTRA_MODELO(5, reactivos::TModeloReactivo5)
