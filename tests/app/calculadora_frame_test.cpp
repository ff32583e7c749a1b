/*
 * Drives the calculator panel with real mouse events on its skin. The fixture loads the sample
 * skin and lists every hot area as valid. Clicking a key sends a press and a release at the centre
 * of the hot area named "CALCULADORA_" plus the key. The tests then read the display widget, the
 * calculation's trace and the notifier's records.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "CalculadoraSkinFrame.h"
#include "TestPaths.h"

namespace {

// The calculator panel with the sample skin; keys are clicked where the
// skin puts them.
class CalculatorPanel : public ::testing::Test {
protected:
    TSkinFrameCalculator frame;
    NotificadorRegistro avisos;

    void SetUp() override {
        frame.SetNotificador(&avisos);
        frame.LoadSkin(
            QString::fromStdString((testsupport::RepoTestData() / "skin" / "skin_calculadora.ini").string()));
        std::vector<std::string> names;
        for (const auto& a : frame.SkinForm1->HotAreas()) names.push_back(a.name);
        // Every hot area defined by the loaded skin goes into the valid list, so any key the skin
        // has can be clicked.
        frame.SetBotonesValidos(names);
    }
    void Click(const std::string& key) {
        for (const auto& a : frame.SkinForm1->HotAreas()) {
            if (a.name != "CALCULADORA_" + key) continue;
            // The point is in SkinForm1's own coordinates, and the global point is derived from
            // it, because QMouseEvent needs both.
            const QPointF p(a.x + a.width / 2, a.y + a.height / 2);
            const QPointF g = frame.SkinForm1->mapToGlobal(p);
            // The press reports the left button held; the release reports no buttons held, as a
            // real click does.
            QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(frame.SkinForm1, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(frame.SkinForm1, &release);
            return;
        }
        // FAIL() returns only from Click itself, so a missing key marks the test failed and the
        // test goes on with the next key.
        FAIL() << "no key " << key;
    }
    std::string Display() const { return frame.eDisplay->text().toStdString(); }
};

TEST_F(CalculatorPanel, KeysClickedOnTheSkinDriveTheDisplay) {
    EXPECT_EQ(Display(), "0");
    EXPECT_EQ(frame.eDisplay->geometry(), QRect(21, 24, 190, 33));
    for (const char* k : {"2", "POTENCIA", "1", "0", "IGUAL"}) Click(k);
    EXPECT_EQ(Display(), "1024");
    EXPECT_EQ(frame.Calculo().Traza(), "2^10=1024");
    frame.Reset();
    EXPECT_EQ(Display(), "0");
    // Reset clears the display only, and the trace of 2^10 stays.
    EXPECT_EQ(frame.Calculo().Traza(), "2^10=1024");
}

TEST_F(CalculatorPanel, MessagesGoToTheNotifier) {
    for (const char* k : {"8", "DIVISION", "0", "IGUAL"}) Click(k);
    ASSERT_EQ(avisos.avisos.size(), 1u);
    // Division by zero becomes a Simple notice, and the display keeps the dividend 8.
    EXPECT_EQ(avisos.avisos[0].tipo, TipoAviso::Simple);
    EXPECT_EQ(avisos.avisos[0].texto, "No se puede dividir entre cero");
    EXPECT_EQ(Display(), "8");

    for (const char* k : {"C", "4", "MASMENOS", "RAIZ"}) Click(k);
    ASSERT_EQ(avisos.avisos.size(), 2u);
    // C clears, 4 becomes -4, and RAIZ of a negative number gives an Error notice with the display
    // unchanged.
    EXPECT_EQ(avisos.avisos[1].tipo, TipoAviso::Error);
    EXPECT_EQ(Display(), "-4");
}

}  // namespace
