// Small documents of the word-choice items (types 4 and 23) for the model
// tests: texts of tokens, each with its values.
#pragma once

#include <string>
#include <vector>

#include "hijo_doc.h"

namespace palabrasdoc {

// One value of a token with its correcta mark; both are written as element text.
struct Valor {
    std::string valor, correcta;
};

struct Token {
    // elegido defaults to "1", and Pregunta fills it the same way.
    std::string id, seleccion, mostrar, elegido = "1";
    std::vector<Valor> valores;
};

struct Texto {
    std::string id = "T1", parrafo;
    std::vector<Token> tokens;
    std::string extra;  // more children of the text (arch_audio, texto_ref ...)
};

struct Doc {
    std::vector<Texto> textos;
    // tipoSel and puntos become the texts of tipo_sel_palabra and puntos. respuestas is spliced
    // raw into <respuestas>, and pantallaExtra goes right after pnlMenu.
    std::string tipoSel = "1", puntos = "1", respuestas, pantallaExtra;
    // The children of pnlParrafo that follow its fixed geometry (8, 150, 500, 200); a test can
    // replace or drop them.
    std::string parrafoClaves =
        "<FontColorNormal>$0000FF</FontColorNormal><FontColorContestada>$00FF00</FontColorContestada>"
        "<ColorCajas>clWhite</ColorCajas>";
};

// Writes the document in a fixed order: instructions, each text with its tokens and their values,
// the selection type, points, answers and the screen panels. parrafo, seleccion and valor go
// inside CDATA so that markup such as anchors passes through unchanged. extra, respuestas and the
// screen parts are inserted without escaping.
inline std::string Documento(const Doc& d) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"Windows-1252\" "
        "?><datos><instrucciones>Elige</instrucciones><textos>";
    for (const Texto& t : d.textos) {
        s += "<texto><id_texto>" + t.id + "</id_texto><parrafo><![CDATA[" + t.parrafo + "]]></parrafo>" +
             t.extra + "<tokens>";
        for (const Token& k : t.tokens) {
            s += "<token><id>" + k.id + "</id><seleccion><![CDATA[" + k.seleccion +
                 "]]></seleccion><mostrar>" + k.mostrar + "</mostrar><elegido>" + k.elegido +
                 "</elegido><elementos>";
            for (const Valor& v : k.valores)
                s += "<elemento><valor><![CDATA[" + v.valor + "]]></valor><correcta>" + v.correcta +
                     "</correcta></elemento>";
            s += "</elementos></token>";
        }
        s += "</tokens></texto>";
    }
    s += "</textos><tipo_sel_palabra>" + d.tipoSel + "</tipo_sel_palabra><puntos>" + d.puntos +
         "</puntos><respuestas>" + d.respuestas +
         "</respuestas><pantalla><pnlParrafo><x>8</x><y>150</y><w>500</w><h>200</h>" + d.parrafoClaves +
         "</pnlParrafo><pnlMenu><Ancho>100</Ancho><Largo>80</Largo></pnlMenu>" + d.pantallaExtra +
         "</pantalla></datos>";
    return s;
}

// A question token: its anchor text, what it shows, and its values.
inline Token Pregunta(std::string id, std::string seleccion, std::string mostrar,
                      std::vector<Valor> valores) {
    return Token{std::move(id), std::move(seleccion), std::move(mostrar), "1", std::move(valores)};
}

inline std::string Ancla(const std::string& id, const std::string& palabra) {
    // Builds an <a> element whose href is the token id, wrapped around the given word for a
    // paragraph text.
    return "<a href=\"" + id + "\">" + palabra + "</a>";
}

using ::Hijo;

}  // namespace palabrasdoc
