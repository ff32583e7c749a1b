/*
 * Helpers the formula item models share for reading the pugixml item tree. They read panels that
 * fall back to a given place, answer panels with their caption and colours, texts stripped of
 * empty paragraphs, and the values of answer lists whose children mix elements, CDATA and text
 * nodes.
 */
#include "UModeloFormulas.h"

#include "UColor_Utils.h"
#include "UTextos.h"

namespace reactivos {

TPanel LeerPanelODefecto(pugi::xml_node raiz, const std::string& clave, TRect defecto) {
    TPanel p = LeerPanel(raiz, clave);
    // The panel is still read through LeerPanel; only its rect is swapped for the default, so the
    // font keeps whatever LeerPanel gave.
    if (!uxml::FindElement(clave, raiz)) p.rect = defecto;
    return p;
}

TPanelFormula LeerPanelFormula(pugi::xml_node raiz, const std::string& clave, TRect defecto) {
    TPanelFormula p;
    p.panel = LeerPanelODefecto(raiz, clave, defecto);
    p.texto = uxml::ReadText(raiz, clave + "/texto_respuesta");
    // Captions stand white on the grey panels unless the document colours them.
    p.textoColor = uxml::FindElement(clave + "/TextoColor", raiz)
                       ? ucolor::ColorFromText(uxml::ReadText(raiz, clave + "/TextoColor"))
                       : 0xFFFFFF;
    p.colorFondo = ucolor::ColorFromText(uxml::ReadText(raiz, clave + "/ColorFondo"));
    p.ancho = uxml::ReadInt(raiz, clave + "/ancho");
    p.largo = uxml::ReadInt(raiz, clave + "/largo");
    return p;
}

std::string TextoSinVacios(pugi::xml_node raiz, const std::string& clave) {
    return ReemplazaTodo(uxml::ReadText(raiz, clave), "<p>&nbsp;</p>", "");
}

std::string ValorDeNodo(pugi::xml_node nodo) {
    // CDATA is returned verbatim while plain text has its entities decoded; any other node type
    // that is not an element, such as a comment, gives an empty string.
    if (nodo.type() == pugi::node_cdata) return nodo.value();
    if (nodo.type() == pugi::node_pcdata) return uxml::DecodeEntities(nodo.value());
    if (nodo.type() != pugi::node_element) return {};
    std::string v = uxml::OwnValue(nodo);
    // An element with an empty own value falls back to a CDATA first child, as in
    // <valor><![CDATA[...]]></valor>.
    if (v.empty() && nodo.first_child() && nodo.first_child().type() == pugi::node_cdata)
        v = nodo.first_child().value();
    return v;
}

std::vector<pugi::xml_node> NodosDeValor(pugi::xml_node lista) {
    std::vector<pugi::xml_node> r;
    for (pugi::xml_node n = lista.first_child(); n; n = n.next_sibling()) {
        const auto t = n.type();
        if (t == pugi::node_element || t == pugi::node_cdata || t == pugi::node_pcdata) r.push_back(n);
    }
    return r;
}

void AgregaCData(pugi::xml_node padre, const std::string& texto) {
    padre.append_child(pugi::node_cdata).set_value(texto.c_str());
}

}  // namespace reactivos
