// The equation typesetter and the formula box, offscreen.
//
// - Typesetting and drawing a 40-symbol formula (fractions, powers, a root
//   and growing parentheses) on an image, as the formula pictures do; the
//   layout alone and the drawing alone are reported beside it. Goal: 1 ms.
// - One keystroke in the formula box of the demo's typed-equation item to
//   its repainted preview: the key pressed and released on the box (the
//   form redraws the preview's formula on release) and the preview painted
//   at once. Goal: one frame, 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "UCajaFormula.h"
#include "UComponedor.h"
#include "UReactivo22.h"
#include "Win1252.h"

namespace {

// 40 symbols: a fraction over a root, powers, and parentheses that hold a
// fraction (so they grow).
const std::string kFormula = "y=(3*x^2+x-17)/sqrt(x^3+4)-(x+1/(x-2))^2";

QFont Fuente() {
    QFont f("Arial");
    f.setPixelSize(24);
    return f;
}

void BM_ComponeYDibuja40Simbolos(benchmark::State& state) {
    const QFont fuente = Fuente();
    QImage lienzo(600, 160, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const componedor::TCaja caja = componedor::Compone(kFormula, fuente);
        lienzo.fill(Qt::white);
        QPainter p(&lienzo);
        p.setRenderHint(QPainter::Antialiasing);
        componedor::DibujaEn(p, caja, QPointF(10, 10), Qt::black);
        p.end();
        benchmark::DoNotOptimize(lienzo.constBits());
    }
    state.counters["simbolos"] = static_cast<double>(kFormula.size());
}
BENCHMARK(BM_ComponeYDibuja40Simbolos)->Unit(benchmark::kMicrosecond);

void BM_SoloCompone40Simbolos(benchmark::State& state) {
    const QFont fuente = Fuente();
    for (auto _ : state) {
        componedor::TCaja caja = componedor::Compone(kFormula, fuente);
        benchmark::DoNotOptimize(caja.ancho);
    }
}
BENCHMARK(BM_SoloCompone40Simbolos)->Unit(benchmark::kMicrosecond);

void BM_SoloDibuja40Simbolos(benchmark::State& state) {
    const componedor::TCaja caja = componedor::Compone(kFormula, Fuente());
    QImage lienzo(600, 160, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        lienzo.fill(Qt::white);
        QPainter p(&lienzo);
        p.setRenderHint(QPainter::Antialiasing);
        componedor::DibujaEn(p, caja, QPointF(10, 10), Qt::black);
        p.end();
        benchmark::DoNotOptimize(lienzo.constBits());
    }
}
BENCHMARK(BM_SoloDibuja40Simbolos)->Unit(benchmark::kMicrosecond);

// The demo's typed-equation item (a line through two points), its source
// text turned into the document's Windows-1252 bytes.
std::string DocumentoDemo() {
    std::ifstream in(std::string(TESVAR_SOURCE_DIR) + "/demo/items/paquete7/Reactivo05.xml", std::ios::binary);
    if (!in) throw std::runtime_error("the demo's typed-equation item is missing");
    std::ostringstream s;
    s << in.rdbuf();
    return win1252::FromUtf8(s.str());
}

// Counts the paint events a widget receives, to make sure each keystroke
// measured did repaint the preview.
class ContadorPintadas : public QObject {
public:
    int pintadas = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++pintadas;
        return false;
    }
};

// What is in the box before each measured key: a short line, and a
// 40-character formula as an examinee types it (implicit products; no
// function names, which the implicit multiplication pass would split into
// products of letters), wider than the preview, so it is drawn smaller.
const char* const kTecleados[] = {"y=2x+3", "y=(3x^2+x-17)/(x^3+4)-(x+1/(x-2))^2+5x^3"};

// Each iteration is one keystroke: a digit typed at the end and, on the
// next iteration, taken back with Backspace, so the formula keeps its size;
// the formula is complete either way, so every key builds the preview anew.
void BM_TeclaHastaVistaRepintada(benchmark::State& state) {
    const QString inicial = QString::fromLatin1(kTecleados[state.range(0)]);
    TContextoReactivo contexto;
    contexto.mediosCifrados = false;  // no media folder: the background stays empty
    TFReactivo22 forma(contexto);
    forma.LoadItem(DocumentoDemo());
    forma.show();
    QApplication::setActiveWindow(&forma);
    TCajaFormula* caja = forma.Caja();
    TVistaFormula* vista = forma.Vista();
    if (!caja || !vista) {
        state.SkipWithError("the form has no formula box");
        return;
    }
    caja->setFocus();
    QTest::keyClicks(caja, inicial);
    QApplication::processEvents();
    ContadorPintadas contador;
    vista->installEventFilter(&contador);
    bool escrito = false;
    int construidas = 0;
    for (auto _ : state) {
        QTest::keyClick(caja, escrito ? Qt::Key_Backspace : Qt::Key_1);
        vista->repaint();
        escrito = !escrito;
        construidas += vista->Compuesta();
    }
    vista->removeEventFilter(&contador);
    const auto teclas = static_cast<double>(state.iterations());
    state.counters["caracteres"] = inicial.size();
    state.counters["pintadas_por_tecla"] = contador.pintadas / teclas;
    if (caja->text() != inicial && caja->text() != inicial + "1") state.SkipWithError("the keys went astray");
    if (construidas != state.iterations()) state.SkipWithError("a key left the preview blank");
}
BENCHMARK(BM_TeclaHastaVistaRepintada)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
