#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "UDecodificadorMp3.h"
#include "UPanelAudio.h"
#include "UReactivo1.h"
#include "forms_helpers.h"

using formtest::Cambia;
using formtest::Fixture;
using reactivos::EstadoAudio;

namespace {

class AudioPanel : public ::testing::Test {
protected:
    void SetUp() override { TReproductorAudio::UsarSalidaSilenciosa(true); }
    void TearDown() override { TReproductorAudio::UsarSalidaSilenciosa(false); }

    std::unique_ptr<TFReactivo1> Abre(const std::string& doc) {
        auto f = std::make_unique<TFReactivo1>(formtest::Contexto(medios));
        f->LoadItem(doc);
        f->show();
        return f;
    }
    // The fixture with the short prompt and the given limit keys.
    static std::string ConLimite(const std::string& veces) {
        return Cambia(Cambia(Fixture("reactivo1.xml"), "pregunta.mp3", "corto.mp3"),
                      "<VecesPlay>2</VecesPlay>", veces);
    }
    static void Clic(TPanelAudio* p) { QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(10, 10)); }
    static bool EsperaFin(TPanelAudio* p) {
        return QTest::qWaitFor([p] { return !p->Reproductor().Reproduciendo(); }, 5000);
    }

    formtest::CarpetaMedios medios;
};

}  // namespace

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
    dec.Rebobinar();
    EXPECT_GT(dec.Leer(buf, sizeof buf), 0u);

    for (const std::string& malo : {std::string(), std::string(5000, 'x'), Fixture("mapa.png")}) {
        TDecodificadorMp3 d;
        EXPECT_FALSE(d.Abrir(malo));
        EXPECT_EQ(d.Leer(buf, sizeof buf), 0u);
    }
}

TEST(Mp3, TimeLabelIsMinutesAndSeconds) {
    EXPECT_EQ(TPanelAudio::FormatoTiempo(75), "01:15");
    EXPECT_EQ(TPanelAudio::FormatoTiempo(3600), "60:00");
    EXPECT_EQ(TPanelAudio::FormatoTiempo(0), "00:00");
}

TEST_F(AudioPanel, PlaysUpToTheLimitThenIsUsedUp) {
    auto f = Abre(ConLimite("<VecesPlay>2</VecesPlay>"));
    TPanelAudio* p = f->PanelAudio();
    ASSERT_TRUE(p && p->isVisible());
    QSignalSpy fin(p, &TPanelAudio::reproduccionTerminada);
    for (int vez = 1; vez <= 2; ++vez) {
        Clic(p);
        EXPECT_TRUE(p->Reproductor().Reproduciendo());
        EXPECT_EQ(p->Estado(), EstadoAudio::Reproduciendo);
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
    f->SaveAnswers(guardado);
    EXPECT_NE(guardado.find("<CantPlay>2</CantPlay>"), std::string::npos);
    auto otra = Abre(guardado);
    EXPECT_EQ(otra->PanelAudio()->Estado(), EstadoAudio::Agotado);
}

TEST_F(AudioPanel, ProgressCountsDownWhilePlaying) {
    auto f = Abre(Fixture("reactivo1.xml"));
    TPanelAudio* p = f->PanelAudio();
    const QString inicio = p->TextoTiempo();
    Clic(p);
    ASSERT_TRUE(QTest::qWaitFor([p] { return p->ValorBarra() > 60; }, 5000));
    EXPECT_LT(p->TextoTiempo(), inicio);
    ASSERT_TRUE(EsperaFin(p));
    EXPECT_EQ(p->TextoTiempo(), inicio);
    EXPECT_EQ(p->Estado(), EstadoAudio::Listo);
}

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
    auto f = Abre(Cambia(Fixture("reactivo1.xml"), "<barraW>180</barraW>", "<barraW>0</barraW>"));
    TPanelAudio* p = f->PanelAudio();
    EXPECT_EQ(p->size(), QSize(36, 36));
    EXPECT_FALSE(p->findChild<QWidget*>("BarraAudio")->isVisible());
    EXPECT_FALSE(p->findChild<QWidget*>("lblAudio")->isVisible());
}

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
