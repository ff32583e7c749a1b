/*
 * Checks TModeloReactivo1, a four-option multiple-choice item with a fifth choice, optional audio
 * with a play limit, and saved answers. Doc's chained setters each vary one part of a base
 * document. Documento writes it with CRLF line ends and the four options ID1 to ID4. Respuestas
 * writes a saved answer as one 0/1 flag per option plus an optional CantPlay. Tests load, click
 * with SeleccionarOpcion, grade, save and reload, and check that broken documents throw.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestPaths.h"
#include "UModeloReactivo1.h"
#include "hijo_doc.h"

using reactivos::TModeloReactivo1;

namespace {

// A small type-1 document; the setters change one thing each.
struct Doc {
    std::string puntos = "1";
    int correcta = 1;  // 0: none marked
    std::string ingles = "0";
    std::string respuestas;
    std::string extra;  // more root children
    bool conPantalla = true;
    Doc& Puntos(std::string v) { return puntos = std::move(v), *this; }
    Doc& Correcta(int v) { return correcta = v, *this; }
    Doc& Ingles(std::string v) { return ingles = std::move(v), *this; }
    Doc& Resp(std::string v) { return respuestas = std::move(v), *this; }
    Doc& Extra(std::string v) { return extra = std::move(v), *this; }
    Doc& SinPantalla() { return conPantalla = false, *this; }
};

std::string Documento(const Doc& d) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?>\r\n<datos>\r\n"
        "<identificacion><encabezado><![CDATA[<b>Cabecera</b>]]></encabezado></identificacion>\r\n"
        "<pregunta><![CDATA[\xBF"
        "Capital?]]></pregunta><opciones>";
    // Option 1 holds two paragraphs and option 3 an upper-case P, both used by the TextoVisible
    // checks.
    const char* textos[] = {"<p>Madrid</p><p>x</p>", "Roma", "<P>Par\xEDs</P>", "Lima"};
    for (int n = 1; n <= 4; ++n)
        s += "<opcion><texto><![CDATA[" + std::string(textos[n - 1]) + "]]></texto><id>ID" +
             std::to_string(n) + "</id><correcta>" + (n == d.correcta ? "1" : "0") + "</correcta></opcion>";
    s += "</opciones>" + d.extra + "<ingles>" + d.ingles + "</ingles>";
    if (!d.puntos.empty()) s += "<puntos>" + d.puntos + "</puntos>";
    s += "<respuestas>" + d.respuestas + "</respuestas>";
    if (d.conPantalla) s += "<pantalla><pnlOpciones><opInc>40</opInc></pnlOpciones></pantalla>";
    return s + "</datos>";
}

std::string Respuestas(const std::string& opciones, int cantPlay = -1) {
    std::string s = "<opciones>";
    for (char c : opciones) s += std::string("<opcion>") + c + "</opcion>";
    s += "</opciones>";
    // A negative cantPlay leaves the element out, as in a saved answer without a play count.
    if (cantPlay >= 0) s += "<CantPlay>" + std::to_string(cantPlay) + "</CantPlay>";
    return s;
}

}  // namespace

TEST(Reactivo1, ScoresEveryKindOfAnswer) {
    // The right option earns the points, and any other of options 1 to 4 costs a fixed 0.25
    // whatever the points. Option 5 scores 0, and zero or missing points are taken as 1. Only one
    // option is selected at a time and clicking it again keeps it, so the saved flags show only
    // the final choice, with CantPlay 0.
    const struct {
        const char* nombre;
        std::string puntos;
        int correcta;
        std::vector<int> clics;
        const char* calificacion;
        const char* correctas;
        const char* opciones;
    } casos[] = {
        {"no click", "2", 1, {}, "0", "0", "00000"},
        {"right option earns the points", "2", 1, {1}, "2", "1", "10000"},
        {"wrong option costs a quarter", "2", 1, {3}, "-0.25", "0", "00100"},
        {"No se scores 0", "2", 1, {5}, "0", "0", "00001"},
        {"b then e keeps only e", "2", 2, {2, 5}, "0", "0", "00001"},
        {"clicking the selected option again", "1", 4, {4, 4}, "1", "1", "00010"},
        {"moved from wrong to right", "3", 2, {1, 2}, "3", "1", "01000"},
        {"no option marked right", "1", 0, {1}, "-0.25", "0", "10000"},
        {"zero points count as one", "0", 3, {3}, "1", "1", "00100"},
        {"missing points count as one", "", 3, {3}, "1", "1", "00100"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TModeloReactivo1 m;
        ASSERT_TRUE(m.Load(Documento(Doc().Puntos(c.puntos).Correcta(c.correcta))));
        for (int k : c.clics) m.SeleccionarOpcion(k);
        const std::string califica = m.GradeItem();
        EXPECT_EQ(Hijo(califica, "TOTAL"), "1");
        EXPECT_EQ(Hijo(califica, "CORRECTAS"), c.correctas);
        EXPECT_EQ(Hijo(califica, "CALIFICACION"), c.calificacion);
        std::string guardado;
        m.SaveAnswers(guardado);
        EXPECT_NE(guardado.find("<respuestas>" + Respuestas(c.opciones, 0) + "</respuestas>"),
                  std::string::npos)
            << guardado;
    }
}

TEST(Reactivo1, ScoreSectionListsFourOptionsBeforePantallaOnce) {
    TModeloReactivo1 m;
    ASSERT_TRUE(m.Load(Documento(Doc().Correcta(2))));
    m.SeleccionarOpcion(2);
    m.GradeItem();
    std::string guardado;
    m.SaveAnswers(guardado);
    // The saved output is a single line: the CRLF line ends of the loaded document are not written
    // back.
    EXPECT_EQ(guardado.find('\r'), std::string::npos);
    EXPECT_EQ(guardado.find('\n'), std::string::npos);
    EXPECT_EQ(guardado.rfind("<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos>", 0), 0u);
    const auto califica = guardado.find("<CALIFICA><TOTAL>");
    ASSERT_NE(califica, std::string::npos);
    // Grading and then saving writes exactly one CALIFICA block, right before pantalla, listing
    // options 1 to 4 only.
    EXPECT_EQ(guardado.find("<CALIFICA><TOTAL>", califica + 1), std::string::npos);
    EXPECT_EQ(guardado.find("</OPCIONES></CALIFICA><pantalla>"), guardado.find("</OPCIONES>"));
    EXPECT_NE(
        guardado.find("<OPCION><ORDEN>1</ORDEN><ID_ORIGEN>ID1</ID_ORIGEN>"
                      "<TEXTO><![CDATA[<p>Madrid</p><p>x</p>]]></TEXTO><CORRECTA>0</CORRECTA>"
                      "<SELECCIONADA>0</SELECCIONADA><CALIFICA>0</CALIFICA></OPCION>"
                      "<OPCION><ORDEN>2</ORDEN><ID_ORIGEN>ID2</ID_ORIGEN><TEXTO><![CDATA[Roma]]></TEXTO>"
                      "<CORRECTA>1</CORRECTA><SELECCIONADA>1</SELECCIONADA><CALIFICA>1</CALIFICA></OPCION>"),
        std::string::npos)
        << guardado;
    EXPECT_EQ(guardado.find("<ORDEN>5</ORDEN>"), std::string::npos);
    EXPECT_NE(guardado.find("<ORDEN>4</ORDEN>"), std::string::npos);
}

TEST(Reactivo1, SavedAnswersComeBackOnReload) {
    TModeloReactivo1 m;
    ASSERT_TRUE(
        m.Load(Documento(Doc().Correcta(3).Extra("<arch_audio>a.mp3</arch_audio><VecesPlay>2</VecesPlay>"))));
    EXPECT_FALSE(m.AudioRestaurado());
    m.SeleccionarOpcion(3);
    m.AudioReproducido();
    std::string guardado;
    m.SaveAnswers(guardado);

    TModeloReactivo1 otra;
    ASSERT_TRUE(otra.Load(guardado));
    EXPECT_EQ(otra.Eleccion(), 3);
    EXPECT_EQ(otra.CantPlay(), 1);
    EXPECT_TRUE(otra.AudioRestaurado());
    // One play against a limit of two leaves the audio ready.
    EXPECT_EQ(otra.EstadoAudioSegunCuenta(true), reactivos::EstadoAudio::Listo);
    otra.GradeItem();
    EXPECT_DOUBLE_EQ(otra.Score(), 1);
    std::string otraVez;
    otra.SaveAnswers(otraVez);
    // Saving the reloaded model reproduces the first saved text exactly.
    EXPECT_EQ(otraVez, guardado);
}

TEST(Reactivo1, RestoredPlayCountDecidesTheAudioState) {
    // The state compares the restored CantPlay with the VecesPlay limit: 1 of 2 is Listo, 2 of 2
    // is Agotado. A saved answer without CantPlay still counts as restored, and passing false
    // always gives Ninguno.
    const struct {
        const char* veces;
        std::string respuestas;
        reactivos::EstadoAudio estado;
    } casos[] = {
        {"<VecesPlay>2</VecesPlay>", Respuestas("00000", 1), reactivos::EstadoAudio::Listo},
        {"<VecesPlay>2</VecesPlay>", Respuestas("00000", 2), reactivos::EstadoAudio::Agotado},
        {"", Respuestas("00000", 0), reactivos::EstadoAudio::Agotado},  // a limit of 0 is used up once saved
        {"<VecesPlay>2</VecesPlay>", Respuestas("01000"), reactivos::EstadoAudio::Listo},
    };
    for (const auto& c : casos) {
        TModeloReactivo1 m;
        ASSERT_TRUE(m.Load(Documento(
            Doc().Resp(c.respuestas).Extra("<arch_audio>a.mp3</arch_audio>" + std::string(c.veces)))));
        EXPECT_TRUE(m.AudioRestaurado());
        EXPECT_EQ(m.EstadoAudioSegunCuenta(true), c.estado) << c.respuestas;
        EXPECT_EQ(m.EstadoAudioSegunCuenta(false), reactivos::EstadoAudio::Ninguno);
    }
}

TEST(Reactivo1, PlayLimitFallsBackToTheAudioPanelKey) {
    TModeloReactivo1 m;
    const std::string doc = Documento(Doc().Extra("<arch_audio>a.mp3</arch_audio>"));
    std::string conPanel = doc;
    // The pnlAudio block goes inside pantalla; with no VecesPlay at the root, its limit of 3 is
    // used.
    conPanel.insert(conPanel.find("<pnlOpciones>"),
                    "<pnlAudio><VecesPlay>3</VecesPlay><barraW>x</barraW></pnlAudio>");
    ASSERT_TRUE(m.Load(conPanel));
    ASSERT_TRUE(m.Audio());
    EXPECT_EQ(m.Audio()->limite, 3);
    EXPECT_EQ(m.Audio()->barraW, 0);  // an unreadable bar key leaves the plain button
    EXPECT_FALSE(m.Audio()->tamanoLeido);
    EXPECT_FALSE(m.AudioRestaurado());
}

TEST(Reactivo1, RestoresFromSavedEntriesAndToleratesShortLists) {
    TModeloReactivo1 m;
    // Only two flags are saved; the flags that are not there read as not selected.
    ASSERT_TRUE(m.Load(Documento(Doc().Resp(Respuestas("01")))));
    EXPECT_EQ(m.Eleccion(), 2);
    EXPECT_FALSE(m.Seleccionada(5));
    TModeloReactivo1 vacio;
    ASSERT_TRUE(vacio.Load(Documento(Doc().Resp("<CantPlay>1</CantPlay>"))));
    EXPECT_EQ(vacio.Eleccion(), 0);
    EXPECT_EQ(vacio.CantPlay(), 0);  // without opciones nothing is restored
}

TEST(Reactivo1, CommonKeysAndDisplayText) {
    TModeloReactivo1 m;
    ASSERT_TRUE(m.Load(Documento(Doc().Ingles("1"))));
    EXPECT_TRUE(m.Ingles());
    EXPECT_EQ(m.Encabezado(), "<b>Cabecera</b>");
    EXPECT_EQ(m.PanelOpciones().opInc, 40);
    EXPECT_EQ(m.Opciones()[0].texto, "<p>Madrid</p><p>x</p>");
    // TextoVisible drops only the first lower-case p pair, leaves an upper-case P alone and strips
    // CR and LF.
    EXPECT_EQ(TModeloReactivo1::TextoVisible(m.Opciones()[0].texto), "Madrid<p>x</p>");
    EXPECT_EQ(TModeloReactivo1::TextoVisible(m.Opciones()[2].texto), "<P>Par\xEDs</P>");
    EXPECT_EQ(TModeloReactivo1::TextoVisible("<p>a\r\nb</p>"), "ab");
}

TEST(Reactivo1, BrokenDocumentsStopTheLoadAndCannotBeSaved) {
    const std::string bueno = Documento(Doc());
    auto sin = [&](const std::string& quitar) {
        std::string s = bueno;
        s.erase(s.find(quitar), quitar.size());
        return s;
    };
    // Each case breaks the document a different way: an option without id or correcta, no
    // respuestas, only three options, non-numeric points, a near-empty root and an unclosed
    // element.
    const std::string casos[] = {
        sin("<id>ID3</id>"),
        sin("<correcta>0</correcta>"),
        sin("<respuestas></respuestas>"),
        sin("<opcion><texto><![CDATA[Lima]]></texto><id>ID4</id><correcta>0</correcta></opcion>"),
        Documento(Doc().Puntos("dos")),
        "<datos><respuestas/></datos>",
        "<datos><pregunta>sin cerrar</datos>",
    };
    for (const auto& doc : casos) {
        TModeloReactivo1 m;
        EXPECT_THROW(m.Load(doc), uxml::TErrorReactivo) << doc;
        EXPECT_FALSE(m.Cargado());
        std::string salida = "previo";
        // A model that failed to load refuses to save and leaves the output string unchanged.
        EXPECT_THROW(m.SaveAnswers(salida), uxml::TErrorReactivo);
        EXPECT_EQ(salida, "previo");
    }
    TModeloReactivo1 corto;
    // An empty root returns false instead of throwing, unlike the cases above.
    EXPECT_FALSE(corto.Load("<datos/>"));
    EXPECT_FALSE(corto.Cargado());
}

TEST(Reactivo1, GradingWithoutPantallaOrCalificaFails) {
    TModeloReactivo1 m;
    ASSERT_TRUE(m.Load(Documento(Doc().SinPantalla())));
    // Without pantalla the document loads, but grading throws.
    EXPECT_THROW(m.GradeItem(), uxml::TErrorReactivo);
}

TEST(Reactivo1, FixtureDocumentLoadsWithItsLayout) {
    TModeloReactivo1 m;
    ASSERT_TRUE(m.Load(testsupport::ReadFileBytes(testsupport::RepoTestData() / "items" / "reactivo1.xml")));
    EXPECT_EQ(m.Correcta(), 1);
    EXPECT_DOUBLE_EQ(m.Puntos(), 2);
    EXPECT_EQ(m.ImagenReferencia(), "mapa.png");
    EXPECT_EQ(m.Fondo().rect.w, 620);
    // Colours are compared as 0xRRGGBB integers.
    EXPECT_EQ(m.PanelPregunta().fuente.color, 0xFFFFFFu);
    EXPECT_TRUE(m.PanelPregunta().fuente.negrita);
    ASSERT_TRUE(m.Audio());
    EXPECT_EQ(m.Audio()->limite, 2);
    EXPECT_EQ(m.Audio()->barraColor1, 0x2BC1FFu);
}

TEST(RutaMedio, JoinsPlainNamesAndRefusesEscapes) {
    const std::filesystem::path carpeta = "/datos";
    EXPECT_EQ(reactivos::RutaMedio(carpeta, "foto.png"), carpeta / "foto.png");
    EXPECT_EQ(reactivos::RutaMedio(carpeta, "sub\\foto.png"), carpeta / "sub" / "foto.png");
    // RutaMedio joins names that are relative to the folder, reading a backslash as a separator.
    // It returns an empty result for an empty name, a parent step, a root or drive path, or a
    // leading backslash.
    for (const char* malo : {"", "..\\x.png", "a/../../x", "/etc/passwd", "C:\\x.png", "\\x.png"})
        EXPECT_FALSE(reactivos::RutaMedio(carpeta, malo)) << malo;
}
