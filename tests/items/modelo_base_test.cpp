// What the base model does for every type: the score section's shapes and
// the play count it keeps for the types that store it. A small stand-in type
// makes each shape appear without depending on a real type's rules.
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "UModeloReactivo.h"
#include "UResolutorMedios.h"

namespace {

// Test model whose Calificar returns the preset forma and whose answers are a single <r> element.
// Whether it stores the play count is a flag, so each shape of the score section and each
// play-count path can be driven directly.
class TModeloPrueba : public reactivos::TModeloReactivo {
public:
    // Result returned by Calificar; set it after Load and before GradeItem.
    reactivos::TCalificacion forma;
    bool guardaCantPlay = false;
    // Read from respuestas/r when answers are restored and written back as <r> when they are
    // saved; it starts as "0".
    std::string respuesta = "0";

protected:
    void LoadTipo(pugi::xml_node) override {}
    // Reports whether respuestas/r exists. The play-count test shows that a stored CantPlay is
    // restored only when this returns true.
    bool RestoreAnswers(pugi::xml_node raiz) override {
        const pugi::xml_node r = uxml::FindElement("respuestas/r", raiz);
        if (r) respuesta = uxml::OwnValue(r);
        return r;
    }
    reactivos::TCalificacion Calificar() override { return forma; }
    // DETALLE=d marks where the type's own detail lands in the expected lists: always last, after
    // CALIFICACION.
    void EscribirDetalle(pugi::xml_node c) override { uxml::AppendText(c, "DETALLE", "d"); }
    void WriteAnswers(pugi::xml_node r) override { uxml::AppendText(r, "r", respuesta); }
    bool GuardaCantPlay() const override { return guardaCantPlay; }
};

// A minimal item document with audio a.mp3 and VecesPlay 2 that wraps the given content of
// respuestas.
std::string Doc(const std::string& respuestas) {
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><arch_audio>a.mp3</arch_audio>"
           "<VecesPlay>2</VecesPlay><respuestas>" +
           respuestas + "</respuestas><pantalla/></datos>";
}

// The children of CALIFICA in order, as "NAME=value".
std::string Hijos(const std::string& califica) {
    // Parses the CALIFICA text and joins its children in order, separated by single spaces, so a
    // single string comparison checks both order and values.
    pugi::xml_document d;
    d.load_string(califica.c_str());
    std::string s;
    for (pugi::xml_node c = d.first_child().first_child(); c; c = c.next_sibling())
        s += std::string(s.empty() ? "" : " ") + c.name() + "=" + c.child_value();
    return s;
}

}  // namespace

TEST(ModeloBase, ScoreSectionShapes) {
    using reactivos::TCalificacion;
    // Starts from score 2/3 with 3 in total and 2 right, then lets each row change its own fields.
    const auto con = [](auto cambio) {
        TCalificacion c;
        c.score = 2.0 / 3;
        c.total = 3;
        c.correctas = 2;
        cambio(c);
        return c;
    };
    const struct {
        const char* nombre;
        TCalificacion forma;
        const char* hijos;
    } casos[] = {
        {"common order", con([](TCalificacion&) {}),
         "TOTAL=3 CORRECTAS=2 CALIFICACION=0.666666666666667 DETALLE=d"},
        {"an element before TOTAL", con([](TCalificacion& c) {
             // antesDeTotal places its elements ahead of TOTAL.
             c.antesDeTotal = {{"ID_TEXTO", "7"}};
         }),
         "ID_TEXTO=7 TOTAL=3 CORRECTAS=2 CALIFICACION=0.666666666666667 DETALLE=d"},
        {"INCORRECTAS before CALIFICACION, fixed decimals", con([](TCalificacion& c) {
             // A negative incorrectas still produces INCORRECTAS, placed before CALIFICACION.
             // decimalesFijos 2 writes 0.67 in place of the 15 significant digits of the common
             // order.
             c.incorrectas = -1;
             c.decimalesFijos = 2;
         }),
         "TOTAL=3 CORRECTAS=2 INCORRECTAS=-1 CALIFICACION=0.67 DETALLE=d"},
        {"CORRECTAS and CALIFICACION as texts", con([](TCalificacion& c) {
             // The texts replace the numbers in CORRECTAS and CALIFICACION, while score stays 2/3,
             // as the Score() check shows.
             c.correctasTexto = "2.5";
             c.calificacionTexto = "2.5";
         }),
         "TOTAL=3 CORRECTAS=2.5 CALIFICACION=2.5 DETALLE=d"},
    };
    for (const auto& c : casos) {
        // A fresh model for each row, so no forma carries over from an earlier row.
        TModeloPrueba m;
        ASSERT_TRUE(m.Load(Doc("")));
        m.forma = c.forma;
        EXPECT_EQ(Hijos(m.GradeItem()), c.hijos) << c.nombre;
        EXPECT_DOUBLE_EQ(m.Score(), c.forma.score) << c.nombre;
    }
}

TEST(ModeloBase, PlayCountIsKeptOnlyByTypesThatStoreItAndOnlyWithTheirAnswers) {
    TModeloPrueba guarda;
    guarda.guardaCantPlay = true;
    ASSERT_TRUE(guarda.Load(Doc("<r>1</r><CantPlay>2</CantPlay>")));
    // The stored count 2 is restored, and against the limit VecesPlay 2 the audio counts as used
    // up.
    EXPECT_EQ(guarda.CantPlay(), 2);
    EXPECT_TRUE(guarda.AudioRestaurado());
    EXPECT_EQ(guarda.EstadoAudioSegunCuenta(true), reactivos::EstadoAudio::Agotado);
    // One more play raises the count to 3, and the save writes it right after the type's own
    // answers.
    guarda.AudioReproducido();
    std::string s;
    guarda.SaveAnswers(s);
    EXPECT_NE(s.find("<r>1</r><CantPlay>3</CantPlay>"), std::string::npos) << s;

    // Without the type's own answers the count is not restored.
    TModeloPrueba sinRespuestas;
    sinRespuestas.guardaCantPlay = true;
    ASSERT_TRUE(sinRespuestas.Load(Doc("<CantPlay>2</CantPlay>")));
    EXPECT_EQ(sinRespuestas.CantPlay(), 0);
    EXPECT_FALSE(sinRespuestas.AudioRestaurado());

    // A type that does not store it neither reads nor writes it.
    TModeloPrueba noGuarda;
    ASSERT_TRUE(noGuarda.Load(Doc("<r>1</r><CantPlay>2</CantPlay>")));
    EXPECT_EQ(noGuarda.CantPlay(), 0);
    // s still holds the earlier save, so this check expects SaveAnswers to replace its content
    // rather than append to it.
    noGuarda.SaveAnswers(s);
    EXPECT_EQ(s.find("CantPlay"), std::string::npos) << s;
    ASSERT_TRUE(noGuarda.Audio());
    // The limit comes from VecesPlay even for a type that does not store the count.
    EXPECT_EQ(noGuarda.Audio()->limite, 2);
}

// Names use backslashes and are resolved under dir. An exact entry wins, otherwise a
// case-insensitive match is taken, and a missing name is joined as written. Names that climb out
// of dir, that are rooted, that carry a drive or that are empty give no path; "img\..\..\secreto"
// is refused even though it first goes down into img.
TEST(RutaMedio, FindsNamesWrittenOnWindowsAndNeverLeavesTheFolder) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "img");
    testsupport::WriteFileBytes(dir / "img" / "Logo.PNG", "x");
    testsupport::WriteFileBytes(dir / "img" / "logo.png", "exact");
    testsupport::WriteFileBytes(dir / "Sonido.mp3", "y");
    testsupport::WriteFileBytes(dir / "\xC3\x81rbol.png", "z");  // "Árbol" on disk (UTF-8)
    using reactivos::RutaMedio;
    const struct {
        const char* nombre;
        std::optional<std::filesystem::path> ruta;
    } casos[] = {
        {"img\\logo.png", dir / "img" / "logo.png"},  // the exact name wins
        {"IMG\\LOGO.png", dir / "img" / "Logo.PNG"},
        {".\\img\\Logo.PNG", dir / "img" / "Logo.PNG"},
        {"sonido.MP3", dir / "Sonido.mp3"},
        {"\xE1rbol.png", dir / "\xC3\x81rbol.png"},  // "árbol" in Windows-1252
        {"falta\\x.png", dir / "falta" / "x.png"},   // joined as written
        {"..\\secreto", std::nullopt},
        {"img\\..\\..\\secreto", std::nullopt},
        {"\\etc\\passwd", std::nullopt},
        {"C:\\x.png", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : casos) EXPECT_EQ(RutaMedio(dir.path(), c.nombre), c.ruta) << c.nombre;
}
