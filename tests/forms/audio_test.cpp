/*
 * Tests the item's MP3 prompt: decoding from memory, the audio panel of the item form, and the PCM
 * conversion used when the output wants another format. The AudioPanel fixture opens a form from
 * an XML document and gives its player a test output. That output is driven by the shared `salida`
 * state, which a test can change to make the output absent, picky, unable to start or failing
 * mid-play, and which records the formats started and the bytes received. Warnings go to `avisos`
 * instead of the screen. The play limit comes from the `VecesPlay` element, and the count of plays
 * is saved as `CantPlay` in the answers and read back on reload.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

#include "Notificador.h"
#include "UConversorPcm.h"
#include "UDecodificadorMp3.h"
#include "UPanelAudio.h"
#include "UReactivo1.h"
#include "forms_helpers.h"

using formtest::Cambia;
using formtest::Fixture;
using reactivos::EstadoAudio;

namespace {

// Each test gets a fresh media folder, output state and notice log, so nothing carries over
// between tests.
class AudioPanel : public ::testing::Test {
protected:
    // The form with the test output in place of the machine's sound device.
    std::unique_ptr<TFReactivo1> Abre(const std::string& doc) {
        // The notifier is pointed at `avisos` so a test can count the warnings and read their
        // text.
        TContextoReactivo c = formtest::Contexto(medios);
        c.avisos = &avisos;
        auto f = std::make_unique<TFReactivo1>(c);
        f->LoadItem(doc);
        // The output can only be set after LoadItem has built the panel, and only when the item
        // has one. Handing over the shared state means later changes to `*salida` still reach the
        // player; the no-output test relies on this when it resets the state with the form already
        // open.
        if (f->PanelAudio()) f->PanelAudio()->Reproductor().SetSalida(formtest::SalidaPrueba::Nueva(salida));
        f->show();
        return f;
    }
    // The fixture with the short prompt and the given limit keys.
    static std::string ConLimite(const std::string& veces) {
        // Swaps the prompt for the shorter file so plays end quickly, and replaces the fixture's
        // limit of 2 with the given text. An empty string removes the element altogether, which
        // the limit-zero test uses.
        return Cambia(Cambia(Fixture("reactivo1.xml"), "pregunta.mp3", "corto.mp3"),
                      "<VecesPlay>2</VecesPlay>", veces);
    }
    static void Clic(TPanelAudio* p) { QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(10, 10)); }
    // Gives a play up to 5 s to end and returns false on timeout, so callers ASSERT on it instead
    // of reading a half-finished state.
    static bool EsperaFin(TPanelAudio* p) {
        return QTest::qWaitFor([p] { return !p->Reproductor().Reproduciendo(); }, 5000);
    }

    // Holds the fixture media that the form's context points at.
    formtest::CarpetaMedios medios;
    std::shared_ptr<formtest::SalidaPrueba::Estado> salida =
        std::make_shared<formtest::SalidaPrueba::Estado>();
    NotificadorRegistro avisos;
};

}  // namespace

// Frames are counted as bytes / 2 because the prompt is checked to be mono, so each frame is one
// 2-byte sample. Reading to the end must give exactly FramesTotales. SegundosTotales is that count
// divided by 22050 and truncated.
TEST(Mp3, DecodesLengthAndEveryFrameFromMemory) {
    TDecodificadorMp3 dec;
    ASSERT_TRUE(dec.Abrir(Fixture("pregunta.mp3")));
    EXPECT_EQ(dec.Frecuencia(), 22050);
    EXPECT_EQ(dec.Canales(), 1);
    EXPECT_EQ(dec.SegundosTotales(), static_cast<int>(dec.FramesTotales() / 22050));
    EXPECT_GE(dec.SegundosTotales(), 2);
    int64_t frames = 0;
    char buf[4096];
    for (size_t n; (n = dec.Leer(buf, sizeof buf)) > 0;) frames += static_cast<int64_t>(n / 2);
    EXPECT_EQ(frames, dec.FramesTotales());
    // After Rebobinar the stream reads from the start again instead of returning 0 at the end.
    dec.Rebobinar();
    EXPECT_GT(dec.Leer(buf, sizeof buf), 0u);

    // Empty input, 5000 bytes of noise and a PNG all fail to open, and reading afterwards yields
    // nothing rather than garbage.
    for (const std::string& malo : {std::string(), std::string(5000, 'x'), Fixture("mapa.png")}) {
        TDecodificadorMp3 d;
        EXPECT_FALSE(d.Abrir(malo));
        EXPECT_EQ(d.Leer(buf, sizeof buf), 0u);
    }
}

TEST(Mp3, TimeLabelIsMinutesAndSeconds) {
    // 75 s gives 01:15, and 3600 s gives 60:00, so minutes are not carried into hours.
    EXPECT_EQ(TPanelAudio::FormatoTiempo(75), "01:15");
    EXPECT_EQ(TPanelAudio::FormatoTiempo(3600), "60:00");
    EXPECT_EQ(TPanelAudio::FormatoTiempo(0), "00:00");
}

// Each finished play emits reproduccionTerminada once, adds one to CantPlay and empties the bar.
// After the second play the panel is used up and ignores clicks.
TEST_F(AudioPanel, PlaysUpToTheLimitThenIsUsedUp) {
    auto f = Abre(ConLimite("<VecesPlay>2</VecesPlay>"));
    TPanelAudio* p = f->PanelAudio();
    ASSERT_TRUE(p && p->isVisible());
    QSignalSpy fin(p, &TPanelAudio::reproduccionTerminada);
    for (int vez = 1; vez <= 2; ++vez) {
        Clic(p);
        EXPECT_TRUE(p->Reproductor().Reproduciendo());
        EXPECT_EQ(p->Estado(), EstadoAudio::Reproduciendo);
        // A click during a play must not start a second one; the signal count equalling `vez`
        // below shows no extra play ended.
        Clic(p);  // ignored while playing
        ASSERT_TRUE(EsperaFin(p));
        EXPECT_EQ(fin.count(), vez);
        EXPECT_EQ(f->Modelo().CantPlay(), vez);
        EXPECT_EQ(p->ValorBarra(), 0);
    }
    EXPECT_EQ(p->Estado(), EstadoAudio::Agotado);
    EXPECT_FALSE(p->Habilitado());
    Clic(p);
    EXPECT_FALSE(p->Reproductor().Reproduciendo());

    std::string guardado;
    // The count survives saving, and a form reopened from the saved answers starts used up.
    f->SaveAnswers(guardado);
    EXPECT_NE(guardado.find("<CantPlay>2</CantPlay>"), std::string::npos);
    auto otra = Abre(guardado);
    EXPECT_EQ(otra->PanelAudio()->Estado(), EstadoAudio::Agotado);
}

// The time label counts down during a play and returns to its starting text when the play ends.
TEST_F(AudioPanel, ProgressCountsDownWhilePlaying) {
    auto f = Abre(Fixture("reactivo1.xml"));
    TPanelAudio* p = f->PanelAudio();
    const QString inicio = p->TextoTiempo();
    Clic(p);
    ASSERT_TRUE(QTest::qWaitFor([p] { return p->ValorBarra() > 60; }, 5000));
    // Comparing the labels as strings works because FormatoTiempo pads to mm:ss, so text order
    // follows time order.
    EXPECT_LT(p->TextoTiempo(), inicio);
    ASSERT_TRUE(EsperaFin(p));
    EXPECT_EQ(p->TextoTiempo(), inicio);
    EXPECT_EQ(p->Estado(), EstadoAudio::Listo);
}

// With the limit element removed, a fresh form still allows one play. Answers saved straight away
// reopen as used up, while the first form can still play once and then becomes used up.
TEST_F(AudioPanel, LimitZeroAllowsOneFirstPlayButSavedCountIsUsedUp) {
    const std::string doc = ConLimite("");
    auto f = Abre(doc);
    EXPECT_EQ(f->PanelAudio()->Estado(), EstadoAudio::Listo);
    std::string guardado;
    f->SaveAnswers(guardado);
    auto otra = Abre(guardado);
    EXPECT_EQ(otra->PanelAudio()->Estado(), EstadoAudio::Agotado);
    Clic(otra->PanelAudio());
    EXPECT_FALSE(otra->PanelAudio()->Reproductor().Reproduciendo());

    Clic(f->PanelAudio());
    ASSERT_TRUE(EsperaFin(f->PanelAudio()));
    EXPECT_EQ(f->PanelAudio()->Estado(), EstadoAudio::Agotado);
}

TEST_F(AudioPanel, WithoutBarOnlyTheButtonFillsThePanel) {
    // A bar width of 0 hides the bar and the time label, so the panel shrinks to the 36 x 36
    // button.
    auto f = Abre(Cambia(Fixture("reactivo1.xml"), "<barraW>180</barraW>", "<barraW>0</barraW>"));
    TPanelAudio* p = f->PanelAudio();
    EXPECT_EQ(p->size(), QSize(36, 36));
    EXPECT_FALSE(p->findChild<QWidget*>("BarraAudio")->isVisible());
    EXPECT_FALSE(p->findChild<QWidget*>("lblAudio")->isVisible());
}

// Reloading the item destroys the panel that was playing (the QPointer goes null), and the new
// panel is silent. After the form is released, the short wait lets pending Qt events run.
TEST_F(AudioPanel, LeavingTheItemWhilePlayingStopsTheSound) {
    auto f = Abre(Fixture("reactivo1.xml"));
    QPointer<TPanelAudio> p = f->PanelAudio();
    Clic(p);
    ASSERT_TRUE(p->Reproductor().Reproduciendo());
    f->LoadItem(Fixture("reactivo1.xml"));  // the old panel goes with its content
    EXPECT_TRUE(p.isNull());
    EXPECT_FALSE(f->PanelAudio()->Reproductor().Reproduciendo());
    f.reset();
    QTest::qWait(50);
}

// With no output that can play the prompt the examinee hears nothing: the
// click must say so and must not use up one of the item's plays.
TEST_F(AudioPanel, NoUsableOutputTellsTheExamineeAndDoesNotCountThePlay) {
    using Estado = formtest::SalidaPrueba::Estado;
    // Each entry changes a default output state in one way that leaves no usable output.
    const struct {
        const char* caso;
        void (*prepara)(Estado&);
    } casos[] = {
        {"no output device", [](Estado& e) { e.existe = false; }},
        {"refuses the prompt's format and names none of its own",
         [](Estado& e) {
             e.unico = TFormatoPcm{48000, 2, MuestraPcm::F32};
             e.nombraSuFormato = false;
         }},
        {"will not start", [](Estado& e) { e.arranca = false; }},
    };
    for (const auto& c : casos) {
        // The state is reset before each case so the previous case's change does not leak in.
        SCOPED_TRACE(c.caso);
        *salida = Estado{};
        c.prepara(*salida);
        avisos.avisos.clear();
        auto f = Abre(ConLimite("<VecesPlay>1</VecesPlay>"));
        TPanelAudio* p = f->PanelAudio();
        QSignalSpy fin(p, &TPanelAudio::reproduccionTerminada);
        Clic(p);
        EXPECT_FALSE(p->Reproductor().Reproduciendo());
        // Exactly one warning is expected, and its text must both say there is no sound output and
        // say the play was not counted.
        ASSERT_EQ(avisos.avisos.size(), 1u);
        EXPECT_EQ(avisos.avisos[0].tipo, TipoAviso::Advertencia);
        EXPECT_NE(avisos.avisos[0].texto.find("no tiene una salida de sonido"), std::string::npos);
        EXPECT_NE(avisos.avisos[0].texto.find("no se contó"), std::string::npos);
        // The wait gives any late end-of-play signal time to arrive, so a count of 0 is
        // meaningful.
        QTest::qWait(150);
        EXPECT_EQ(fin.count(), 0);
        EXPECT_EQ(f->Modelo().CantPlay(), 0);
        EXPECT_EQ(p->Estado(), EstadoAudio::Listo);
        EXPECT_TRUE(p->Habilitado());
        std::string guardado;
        f->SaveAnswers(guardado);
        EXPECT_NE(guardado.find("<CantPlay>0</CantPlay>"), std::string::npos);

        // Once an output is there, the same panel plays and counts.
        *salida = Estado{};
        // The state was reset with the form open. The same panel then plays and counts, and a
        // successful play adds no further notice.
        Clic(p);
        EXPECT_TRUE(p->Reproductor().Reproduciendo());
        ASSERT_TRUE(EsperaFin(p));
        EXPECT_EQ(f->Modelo().CantPlay(), 1);
        EXPECT_EQ(p->Estado(), EstadoAudio::Agotado);
        EXPECT_EQ(avisos.avisos.size(), 1u);
    }
}

// Setting `falla` during a play makes the player stop within 2 s. The loss brings exactly one
// warning, the play is not counted, and the panel returns to ready with an empty bar.
TEST_F(AudioPanel, AnOutputLostWhilePlayingIsReportedAndNotCounted) {
    auto f = Abre(ConLimite("<VecesPlay>1</VecesPlay>"));
    TPanelAudio* p = f->PanelAudio();
    Clic(p);
    ASSERT_TRUE(p->Reproductor().Reproduciendo());
    EXPECT_EQ(p->Estado(), EstadoAudio::Reproduciendo);
    salida->falla = true;
    ASSERT_TRUE(QTest::qWaitFor([p] { return !p->Reproductor().Reproduciendo(); }, 2000));
    ASSERT_EQ(avisos.avisos.size(), 1u);
    EXPECT_EQ(f->Modelo().CantPlay(), 0);
    EXPECT_EQ(p->Estado(), EstadoAudio::Listo);
    EXPECT_TRUE(p->Habilitado());
    EXPECT_EQ(p->ValorBarra(), 0);
}

// An output that takes only 48 kHz stereo floating-point samples gets the
// 22 050 Hz mono prompt converted: the whole prompt, at its own length, the
// mono channel on both sides; and the play counts.
TEST_F(AudioPanel, AnOutputThatRefusesThePromptsFormatGetsItConverted) {
    // The output accepts only this format; `iniciados` records each format it was started with.
    const TFormatoPcm dispositivo{48000, 2, MuestraPcm::F32};
    salida->unico = dispositivo;
    auto f = Abre(ConLimite("<VecesPlay>2</VecesPlay>"));
    TPanelAudio* p = f->PanelAudio();
    Clic(p);
    ASSERT_TRUE(p->Reproductor().Reproduciendo());
    ASSERT_EQ(salida->iniciados.size(), 1u);
    EXPECT_EQ(salida->iniciados[0], dispositivo);
    ASSERT_TRUE(EsperaFin(p));
    EXPECT_EQ(f->Modelo().CantPlay(), 1);
    EXPECT_TRUE(avisos.avisos.empty());

    TDecodificadorMp3 dec;
    ASSERT_TRUE(dec.Abrir(Fixture("corto.mp3")));
    ASSERT_EQ(dec.Frecuencia(), 22050);
    ASSERT_EQ(dec.Canales(), 1);
    const std::string& r = salida->recibido;
    // Each received frame is 8 bytes: two channels of 4-byte floats. The frame count must match
    // the source length scaled by 48000 / 22050, within 4 frames; for example, 22050 source frames
    // give about 48000.
    ASSERT_EQ(r.size() % 8, 0u);
    const int64_t frames = static_cast<int64_t>(r.size() / 8);
    EXPECT_NEAR(static_cast<double>(frames), dec.FramesTotales() * 48000.0 / 22050.0, 4.0);
    float maximo = 0;
    for (size_t i = 0; i + 8 <= r.size(); i += 8) {
        float izq, der;
        std::memcpy(&izq, r.data() + i, 4);
        std::memcpy(&der, r.data() + i + 4, 4);
        // Equal left and right samples show the mono channel was copied to both sides.
        ASSERT_EQ(izq, der) << "frame " << i / 8;
        ASSERT_LE(std::abs(izq), 1.0f);
        maximo = std::max(maximo, std::abs(izq));
    }
    EXPECT_GT(maximo, 0.05f);  // the prompt is not silence
}

// The conversion itself, on small known frames.
TEST(ConversorPcm, ChannelsSampleFormatsAndRate) {
    // The frame count passed is the sample count divided by the input channels; for example, 4
    // stereo samples make 2 frames.
    auto convierte = [](int hzEntrada, int canalesEntrada, TFormatoPcm salida,
                        std::vector<int16_t> muestras) {
        TConversorPcm c(hzEntrada, canalesEntrada, salida);
        std::string out;
        c.Convierte(muestras.data(), muestras.size() / static_cast<size_t>(canalesEntrada), out);
        return out;
    };
    auto s16 = [](std::vector<int16_t> v) {
        return std::string(reinterpret_cast<const char*>(v.data()), v.size() * 2);
    };
    auto f32 = [](std::vector<float> v) {
        return std::string(reinterpret_cast<const char*>(v.data()), v.size() * 4);
    };
    auto s32 = [](std::vector<int32_t> v) {
        return std::string(reinterpret_cast<const char*>(v.data()), v.size() * 4);
    };
    // Worked cases. Stereo 100,300 mixes to (100+300)/2 = 200 and -4,0 to -2. For floats, 16384
    // maps to 0.5 and -32768 to -1.0. For 32-bit, samples are shifted left 16 bits, so 1 becomes
    // 65536. For unsigned 8-bit, -32768, 0 and 32767 map to 0x00, 0x80 and 0xff. Doubling the rate
    // turns 4 frames into 6, with the midpoints between neighbours in between.
    const struct {
        const char* caso;
        std::string obtenido, esperado;
    } casos[] = {
        {"own format passes through", convierte(22050, 1, {22050, 1, MuestraPcm::S16}, {1, -2, 300}),
         s16({1, -2, 300})},
        {"mono to both sides", convierte(22050, 1, {22050, 2, MuestraPcm::S16}, {5, -7}),
         s16({5, 5, -7, -7})},
        {"mono to the front two of four", convierte(8000, 1, {8000, 4, MuestraPcm::S16}, {9}),
         s16({9, 9, 0, 0})},
        {"stereo mixed down to mono", convierte(8000, 2, {8000, 1, MuestraPcm::S16}, {100, 300, -4, 0}),
         s16({200, -2})},
        {"floating point", convierte(8000, 1, {8000, 1, MuestraPcm::F32}, {16384, -32768, 0}),
         f32({0.5f, -1.0f, 0.0f})},
        {"32-bit", convierte(8000, 1, {8000, 1, MuestraPcm::S32}, {1, -1}), s32({65536, -65536})},
        {"unsigned 8-bit", convierte(8000, 1, {8000, 1, MuestraPcm::U8}, {-32768, 0, 32767}),
         std::string("\x00\x80\xff", 3)},
        {"twice the rate interpolates between frames",
         convierte(22050, 1, {44100, 1, MuestraPcm::S16}, {0, 100, 200, 300}),
         s16({0, 50, 100, 150, 200, 250})},
    };
    for (const auto& c : casos) EXPECT_EQ(c.obtenido, c.esperado) << c.caso;
}

// The device pulls the prompt in pieces of any size: the converted stream
// must not depend on where the pieces break, and must keep its length.
TEST(ConversorPcm, PiecesGiveTheSameStreamAsOneCall) {
    // One second of mono at 22050 Hz, with values spread over -10000..9999 so the stream is not
    // constant.
    std::vector<int16_t> mono(22050);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<int16_t>((i * 7919) % 20000 - 10000);
    for (const TFormatoPcm salida :
         {TFormatoPcm{48000, 2, MuestraPcm::F32}, TFormatoPcm{8000, 1, MuestraPcm::S16},
          TFormatoPcm{44100, 1, MuestraPcm::S16}}) {
        SCOPED_TRACE(salida.frecuencia);
        TConversorPcm entero(22050, 1, salida), trozos(22050, 1, salida);
        std::string a, b;
        entero.Convierte(mono.data(), mono.size(), a);
        size_t hecho = 0;
        // Pieces of 1, 7, 1000, 333 and 1 frames, followed by the remaining 20708, must give the
        // same bytes as one call over all 22050.
        for (size_t n : {1, 7, 1000, 333, 1}) {
            trozos.Convierte(mono.data() + hecho, n, b);
            hecho += n;
        }
        trozos.Convierte(mono.data() + hecho, mono.size() - hecho, b);
        EXPECT_EQ(a, b);
        const double frames = static_cast<double>(a.size()) / salida.BytesPorFrame();
        // One second of input must give about one second of output, give or take the rate ratio
        // plus one frame.
        EXPECT_NEAR(frames, static_cast<double>(salida.frecuencia), salida.frecuencia / 22050.0 + 1);

        // Reinicia drops whatever the converter carried from earlier calls, so a fresh full
        // conversion repeats the first result byte for byte.
        trozos.Reinicia();  // a new play starts clean
        std::string c;
        trozos.Convierte(mono.data(), mono.size(), c);
        EXPECT_EQ(a, c);
    }
}
