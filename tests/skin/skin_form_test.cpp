/*
 * Exercises TSkinForm, which draws a skin over a host widget and shapes that host. RegionFromMask
 * turns a mask picture into a region of kept pixels. LoadSkin reads the INI, sizes host and form
 * to the mask and sets the host's mask. Mouse events sent straight to the form change area looks,
 * radio and check states, notifications, host dragging and hints. SkinFiles writes a small skin
 * into a temporary folder, the fixture records down and up notifications in events, and
 * SetBotonesValidos chooses the enabled areas.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include "SkinForm.h"
#include "SkinPictures.h"
#include "TestPaths.h"

using skin::RegionFromMask;

namespace {

// Three distinct picture colours let a single canvas pixel tell the up, down and hover looks
// apart.
const QColor kUp(100, 100, 100), kDown(0, 0, 200), kOn(0, 200, 0);

QImage Filled(int w, int h, const QColor& c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// A 60 x 30 panel: areas along the top row, a disabled area below, the right
// five columns cut away by the white mask.
struct SkinFiles {
    testsupport::TempDir dir;
    std::string extraIni;

    // hover=true writes a separate on picture, while false reuses down.bmp so there is no hover
    // look. areas replaces the whole hot area block and its sections, and extraIni is appended
    // after it.
    QString Write(bool hover = true, const std::string& areas = "") {
        QImage mask = Filled(60, 30, Qt::black);
        for (int y = 0; y < 30; ++y)
            for (int x = 55; x < 60; ++x) mask.setPixelColor(x, y, Qt::white);
        // Near white: with the form's default settings it must stay visible while the pure white
        // columns are cut.
        mask.setPixelColor(50, 25, QColor(254, 255, 255));
        mask.save(QString::fromStdString((dir / "mask.png").string()));
        Filled(60, 30, kUp).save(QString::fromStdString((dir / "up.png").string()));
        Filled(60, 30, kDown).save(QString::fromStdString((dir / "down.bmp").string()));
        Filled(60, 30, kOn).save(QString::fromStdString((dir / "on.png").string()));
        std::string ini =
            "[BITMAPINFO]\nMaskBitmap=mask.png\nMouseUpBitmap=up.png\nMouseDownBitmap=down.bmp\n";
        ini += hover ? "MouseOnBitmap=on.png\n" : "MouseOnBitmap=down.bmp\n";
        // Default layout: A covers 0..19 and R1, R2 and C follow every ten pixels on the top row,
        // with D below at 0..29 by 20..29. R1, R2 and C share group 1, and only A has a hint.
        ini += areas.empty() ? "[HOTAREAINFO]\nCount=5\n"
                               "1=A,0,0,20,10\n"
                               "2=R1,20,0,10,10,RADIO,1,TRUE\n"
                               "3=R2,30,0,10,10,RADIO,1,FALSE\n"
                               "4=C,40,0,10,10,CHECK,1,FALSE\n"
                               "5=D,0,20,30,10\n"
                               "[A]\nHINT=Ayuda de A\n"
                             : areas;
        ini += extraIni;
        testsupport::WriteFileBytes(dir / "skin.ini", ini);
        return QString::fromStdString((dir / "skin.ini").string());
    }
};

void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    // Only a press carries the button as held; releases and moves are sent with no button held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    // The global position comes from mapToGlobal, so code working in screen coordinates sees
    // values that match the local point.
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

struct Event {
    std::string kind, id;
    Qt::MouseButton button;
    bool operator==(const Event&) const = default;
};

class SkinFormTest : public ::testing::Test {
protected:
    // parent owns host and host owns form. parent is declared first, so it is built before the
    // initializers that use it and deletes both when the fixture ends.
    QWidget parent;
    QWidget* host = new QWidget(&parent);
    TSkinForm* form = new TSkinForm(host);
    SkinFiles files;
    std::vector<Event> events;

    void SetUp() override {
        parent.resize(300, 300);
        host->resize(200, 100);
        // Only the kind, area name and button are recorded; modifiers and coordinates are ignored.
        form->OnMouseDownNotify = [&](const std::string& id, Qt::MouseButton b, Qt::KeyboardModifiers, int,
                                      int) {
            events.push_back({"down", id, b});
        };
        form->OnMouseUpNotify = [&](const std::string& id, Qt::MouseButton b, Qt::KeyboardModifiers, int,
                                    int) {
            events.push_back({"up", id, b});
        };
    }
    // Reads the form's canvas image rather than the screen, so the widgets never need to be shown.
    QColor At(int x, int y) const { return form->Canvas().pixelColor(x, y); }
    void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        Mouse(form, QEvent::MouseButtonPress, p, b);
        Mouse(form, QEvent::MouseButtonRelease, p, b);
    }
};

TEST(SkinRegion, KeyColourAndToleranceCutPixels) {
    // Colours with red in the low byte: $0000FF is red.
    struct Case {
        QColor pixel;
        skin::TColor key, tolerance;
        bool visible;
    };
    // A channel matches from the key's value up to key plus tolerance, capped at 255, and a pixel
    // is cut only when all three channels match. Key 0 with tolerance 16 gives 0..16, so 16 is cut
    // and 17 kept. Key 255 with tolerance 1 gives 255..255, so 254 is kept.
    const Case cases[] = {
        {QColor(255, 255, 255), 0xFFFFFF, 0, false},
        {QColor(254, 255, 255), 0xFFFFFF, 0, true},
        {QColor(255, 255, 255), 0xFFFFFF, 0x010101, false},  // range 255..255, not empty
        {QColor(254, 255, 255), 0xFFFFFF, 0x010101, true},
        {QColor(255, 0, 0), 0x0000FF, 0, false},
        {QColor(0, 0, 255), 0x0000FF, 0, true},
        {QColor(16, 16, 16), 0x000000, 0x101010, false},
        {QColor(17, 0, 0), 0x000000, 0x101010, true},
        {QColor(0, 0, 17), 0x000000, 0x100010, true},  // one channel out of range keeps the pixel
    };
    for (const auto& c : cases) {
        QImage mask = Filled(4, 2, Qt::black);
        mask.setPixelColor(1, 1, c.pixel);
        const QRegion r = RegionFromMask(mask, c.key, c.tolerance);
        EXPECT_EQ(r.contains(QPoint(1, 1)), c.visible) << c.pixel.name().toStdString() << " key " << c.key;
    }
}

TEST(SkinRegion, RowsOfRunsInManyBatches) {
    // A checkerboard gives one rectangle per visible pixel: more than a batch.
    QImage mask = Filled(100, 100, Qt::white);
    for (int y = 0; y < 100; ++y)
        for (int x = (y % 2); x < 100; x += 2) mask.setPixelColor(x, y, Qt::black);
    const QRegion r = RegionFromMask(mask, 0xFFFFFF, 0);
    EXPECT_EQ(r.rectCount(), 5000);
    EXPECT_TRUE(r.contains(QPoint(0, 0)));
    EXPECT_FALSE(r.contains(QPoint(1, 0)));
    EXPECT_TRUE(r.contains(QPoint(99, 99)));
}

TEST_F(SkinFormTest, LoadingSizesAndShapesTheHost) {
    // Host and form take the mask's 60 x 30 size, and the host's mask is the region of kept
    // pixels.
    form->LoadSkin(files.Write());
    EXPECT_EQ(host->size(), QSize(60, 30));
    EXPECT_EQ(form->size(), QSize(60, 30));
    const QRegion shape = host->mask();
    EXPECT_TRUE(shape.contains(QPoint(0, 0)));
    EXPECT_TRUE(shape.contains(QPoint(54, 29)));
    EXPECT_FALSE(shape.contains(QPoint(55, 0)));
    EXPECT_TRUE(shape.contains(QPoint(50, 25)));  // near-white stays
    EXPECT_EQ(form->HotAreas().size(), 5u);
    EXPECT_EQ(At(5, 5), kUp);
    // R1's line ends in TRUE, so its part of the canvas is drawn from the down picture at load.
    EXPECT_EQ(At(25, 5), kDown);  // R1 starts down
    EXPECT_EQ(At(35, 5), kUp);
}

TEST_F(SkinFormTest, MissingSkinFileLeavesAPlainSurface) {
    // With no skin file, the canvas stays null and the host keeps its 200 x 100 size and empty
    // mask.
    form->LoadSkin(QString::fromStdString((files.dir / "none.ini").string()));
    EXPECT_TRUE(form->Canvas().isNull());
    EXPECT_TRUE(form->HotAreas().empty());
    EXPECT_EQ(host->size(), QSize(200, 100));
    EXPECT_TRUE(host->mask().isEmpty());
    Click(QPoint(5, 5));
    // Without areas a click still reports its release, with an empty name, but no press.
    EXPECT_EQ(events, (std::vector<Event>{{"up", "", Qt::LeftButton}}));
}

TEST_F(SkinFormTest, MissingMaskKeepsHotAreasWithoutPictures) {
    files.Write();
    std::filesystem::remove(files.dir / "mask.png");
    // The enabled list set before LoadSkin still holds after loading.
    form->SetBotonesValidos({"A"});
    form->LoadSkin(QString::fromStdString((files.dir / "skin.ini").string()));
    EXPECT_TRUE(form->Canvas().isNull());
    EXPECT_EQ(form->HotAreas().size(), 5u);
    Click(QPoint(5, 5));
    // Without a mask there are no pictures, but the areas still take clicks.
    EXPECT_EQ(events, (std::vector<Event>{{"down", "A", Qt::LeftButton}, {"up", "A", Qt::LeftButton}}));
}

TEST_F(SkinFormTest, BrokenPicturesAndLinesStopLoading) {
    files.Write();
    // A missing or unreadable picture, like a broken area line, stops loading with SkinError.
    std::filesystem::remove(files.dir / "down.bmp");
    EXPECT_THROW(form->LoadSkin(QString::fromStdString((files.dir / "skin.ini").string())), skin::SkinError);
    testsupport::WriteFileBytes(files.dir / "down.bmp", "not a picture");
    EXPECT_THROW(form->LoadSkin(QString::fromStdString((files.dir / "skin.ini").string())), skin::SkinError);
    EXPECT_THROW(form->LoadSkin(files.Write(true, "[HOTAREAINFO]\nCount=1\n1=A,0,0,x,10\n")),
                 skin::SkinError);
}

TEST_F(SkinFormTest, NotificationsByHotAreaName) {
    form->LoadSkin(files.Write());
    // D is not listed, so it is disabled.
    form->SetBotonesValidos({"a", "R1", "R2", "C"});                           // without regard to case
    Click(QPoint(5, 5));                                                       // enabled
    Click(QPoint(5, 25));                                                      // disabled D: nothing
    Click(QPoint(40, 25));                                                     // empty surface
    Click(QPoint(5, 5), Qt::RightButton);                                      // right: only the release
    Mouse(form, QEvent::MouseButtonRelease, QPoint(10, 25), Qt::RightButton);  // disabled
    // A left click on enabled A reports down and up by name. Clicks on disabled D report nothing
    // at all. A click on the empty surface reports only the release, with no name. A right click
    // on A reports only its release.
    EXPECT_EQ(events, (std::vector<Event>{{"down", "A", Qt::LeftButton},
                                          {"up", "A", Qt::LeftButton},
                                          {"up", "", Qt::LeftButton},
                                          {"up", "A", Qt::RightButton}}));

    std::vector<std::string> moves;
    form->OnMouseMoveNotify = [&](const std::string& id, Qt::KeyboardModifiers, int, int) {
        moves.push_back(id);
    };
    Mouse(form, QEvent::MouseMove, QPoint(5, 5));
    Mouse(form, QEvent::MouseMove, QPoint(5, 25));
    Mouse(form, QEvent::MouseMove, QPoint(45, 25));
    // Moves name the area under the pointer even when it is disabled, and name none off the areas.
    EXPECT_EQ(moves, (std::vector<std::string>{"A", "D", ""}));
}

TEST_F(SkinFormTest, RadioGroupsAndCheckButtons) {
    form->LoadSkin(files.Write());
    form->SetBotonesValidos({"R1", "R2", "C"});
    // The down state of each toggle area in file order: R1, R2, C.
    auto downs = [&] {
        std::string s;
        for (const auto& a : form->HotAreas())
            if (a.toggle) s += a.down ? '1' : '0';
        return s;
    };
    EXPECT_EQ(downs(), "100");
    Click(QPoint(35, 5));
    // Clicking R2 puts it down and raises R1 of its group, on the canvas as well.
    EXPECT_EQ(downs(), "010");
    EXPECT_EQ(At(25, 5), kUp);
    EXPECT_EQ(At(35, 5), kDown);
    Click(QPoint(35, 5));  // a radio button that is down goes up
    EXPECT_EQ(downs(), "000");
    EXPECT_EQ(At(35, 5), kUp);
    Click(QPoint(45, 5));
    EXPECT_EQ(downs(), "001");
    Click(QPoint(25, 5));
    EXPECT_EQ(downs(), "101");  // a check button of the same group stays
    Click(QPoint(45, 5));       // pressing any toggle raises the radio buttons of its group
    EXPECT_EQ(downs(), "000");
}

TEST_F(SkinFormTest, DisabledAreasNeverChangeLook) {
    files.extraIni = "[D]\nTEXTO=HH\nSIZE=8\nESTILO=B\nCOLOR_ARR=$0000FF\n";
    form->LoadSkin(files.Write());
    const QImage before = form->Canvas().copy(0, 20, 30, 10);
    Mouse(form, QEvent::MouseMove, QPoint(5, 25));
    Mouse(form, QEvent::MouseButtonPress, QPoint(5, 25));
    Mouse(form, QEvent::MouseMove, QPoint(6, 25));
    // Hovering, pressing and moving inside a disabled area leaves its part of the canvas
    // unchanged.
    EXPECT_EQ(form->Canvas().copy(0, 20, 30, 10), before);
    Mouse(form, QEvent::MouseButtonRelease, QPoint(6, 25));
    // White text with a black shadow, not the file's colour.
    bool white = false, black = false, red = false;
    for (int y = 20; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const QColor c = At(x, y);
            white |= c == QColor(Qt::white);
            black |= c == QColor(Qt::black);
            red |= c == QColor(255, 0, 0);
        }
    EXPECT_TRUE(white && black);
    EXPECT_FALSE(red);

    // Enabling D redraws its text in COLOR_ARR at once, with no mouse event needed.
    form->SetBotonesValidos({"D"});
    red = false;
    for (int y = 20; y < 30; ++y)
        for (int x = 0; x < 30; ++x) red |= At(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red);  // enabled: COLOR_ARR with red in the low byte
}

TEST_F(SkinFormTest, HoverAndPressedLooks) {
    form->LoadSkin(files.Write(true));
    form->SetBotonesValidos({"A"});
    Mouse(form, QEvent::MouseMove, QPoint(5, 5));
    EXPECT_EQ(At(5, 5), kOn);
    Mouse(form, QEvent::MouseMove, QPoint(45, 25));
    EXPECT_EQ(At(5, 5), kUp);
    Mouse(form, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(At(5, 5), kDown);
    Mouse(form, QEvent::MouseMove, QPoint(6, 5));
    // The move carries no held button, yet the down look stays: the form keeps its own pressed
    // state until the release.
    EXPECT_EQ(At(5, 5), kDown);
    Mouse(form, QEvent::MouseButtonRelease, QPoint(6, 5));
    EXPECT_EQ(At(5, 5), kUp);

    // Without a hover look an idle area under the pointer stays up.
    TSkinForm* plain = new TSkinForm(new QWidget(&parent));
    plain->LoadSkin(files.Write(false));
    plain->SetBotonesValidos({"A"});
    Mouse(plain, QEvent::MouseMove, QPoint(5, 5));
    EXPECT_EQ(plain->Canvas().pixelColor(5, 5), kUp);
    Mouse(plain, QEvent::MouseButtonPress, QPoint(5, 5));
    Mouse(plain, QEvent::MouseMove, QPoint(6, 5));
    EXPECT_EQ(plain->Canvas().pixelColor(5, 5), kDown);
}

TEST_F(SkinFormTest, AreaTextsAndDownStatesByExactName) {
    // Count=3, so the fourth line is never read. The two areas named X test that SetAreaText
    // reaches every area with the exact name, while SetAreaDown changes only the first.
    form->LoadSkin(files.Write(true,
                               "[HOTAREAINFO]\nCount=3\n1=X,0,0,10,10\n2=X,10,0,10,10\n"
                               "3=T,20,0,10,10,CHECK,1,FALSE\n4=T,30,0,10,10,CHECK,1,FALSE\n"));
    form->SetAreaText("X", 1, "uno");
    form->SetAreaText("X", 2, "dos");
    // "x" matches no area, and index 3 sets neither text.
    form->SetAreaText("x", 1, "no");
    form->SetAreaText("X", 3, "nada");
    EXPECT_EQ(form->HotAreas()[0].text1, "uno");
    EXPECT_EQ(form->HotAreas()[1].text1, "uno");
    EXPECT_EQ(form->HotAreas()[1].text2, "dos");
    form->SetAreaDown("X", true);
    EXPECT_TRUE(form->HotAreas()[0].down);
    EXPECT_FALSE(form->HotAreas()[1].down);
}

TEST_F(SkinFormTest, DraggingTheHostInsideItsParent) {
    form->LoadSkin(files.Write());
    host->move(10, 10);
    form->SetEasyMove(true);
    // Press at 45,25 and move to 55,30, a shift of 10,5, so the host goes from 10,10 to 20,15.
    Mouse(form, QEvent::MouseButtonPress, QPoint(45, 25));
    Mouse(form, QEvent::MouseMove, QPoint(55, 30));
    Mouse(form, QEvent::MouseButtonRelease, QPoint(55, 30));
    EXPECT_EQ(host->pos(), QPoint(20, 15));
    EXPECT_TRUE(events.empty());  // the release ends the move, it is no click

    // Without EasyMove only the move region drags, and three numbers turn it off.
    form->SetEasyMove(false);
    // The move region 40..50 by 20..29 holds the press point. A shift of 5,0 moves the host from
    // 10,10 to 15,10.
    files.extraIni = "[TITLEINFO]\nMoveRegion=40,20,50,29\n";
    form->LoadSkin(files.Write());
    host->move(10, 10);
    Mouse(form, QEvent::MouseButtonPress, QPoint(45, 25));
    Mouse(form, QEvent::MouseMove, QPoint(50, 25));
    Mouse(form, QEvent::MouseButtonRelease, QPoint(50, 25));
    EXPECT_EQ(host->pos(), QPoint(15, 10));
    files.extraIni = "[TITLEINFO]\nMoveRegion=40,20,50\n";
    // With only three numbers there is no move region, so the same drag leaves the host at 15,10.
    form->LoadSkin(files.Write());
    Mouse(form, QEvent::MouseButtonPress, QPoint(45, 25));
    Mouse(form, QEvent::MouseMove, QPoint(50, 25));
    EXPECT_EQ(host->pos(), QPoint(15, 10));
}

// Pushed far past every edge, the host keeps the point being held on its
// parent (the exam screen, or the panel holding a nested one), a margin away
// from the edge, so it can be pulled back by it; a drag that starts nearer
// the edge than the margin does not jump.
TEST_F(SkinFormTest, DraggingKeepsTheHeldPointOnTheParent) {
    form->LoadSkin(files.Write());
    form->SetEasyMove(true);
    // The move is built by hand so that the left button is held, with the global position shifted
    // by the same delta.
    auto drag = [&](QPoint from, QPoint delta) {
        Mouse(form, QEvent::MouseButtonPress, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(from + delta), QPointF(form->mapToGlobal(from) + delta),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form, &move);
        Mouse(form, QEvent::MouseButtonRelease, from + delta);
    };
    const QPoint held(45, 25);  // outside the hot areas
    struct Case {
        QPoint delta, heldOnParent;
    };
    // Cases run in order, each from where the previous one left the host. On the 300 x 300 parent
    // the held point stays 16 pixels in from 0 and from 299, giving 16 and 283. The last case
    // moves freely from 16,16 to 76,86.
    const Case cases[] = {{{5000, 0}, {283, 125}}, {{-5000, 0}, {16, 125}}, {{0, 5000}, {16, 283}},
                          {{0, -5000}, {16, 16}}, {{60, 70}, {76, 86}}};
    host->move(80, 100);
    for (const auto& c : cases) {
        drag(held, c.delta);
        EXPECT_EQ(host->pos() + held, c.heldOnParent) << c.delta.x() << "," << c.delta.y();
    }
    // The held point starts at 5,5, closer than the margin. A one-pixel drag takes it to 6,6
    // rather than to 16,16.
    host->move(-40, -20);  // held point at (5, 5): inside the margin already
    drag(held, QPoint(1, 1));
    EXPECT_EQ(host->pos() + held, QPoint(6, 6));
}

TEST_F(SkinFormTest, HintShowsOncePerEntryAndHides) {
    form->LoadSkin(files.Write());
    // A short pause, so the hint hides again within the waits below.
    form->SetHintPauseHide(200);
    Mouse(form, QEvent::MouseMove, QPoint(5, 5));
    // Entering an area does not show its hint at once; it appears after a delay.
    EXPECT_FALSE(form->HintShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->HintShown(); }, 2000));
    EXPECT_EQ(form->HintText(), "Ayuda de A");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->HintShown(); }, 2000));
    Mouse(form, QEvent::MouseMove, QPoint(6, 5));  // same area: no second hint
    // The wait is long enough for a hint, yet none comes while the pointer stays in the same area.
    QTest::qWait(450);
    EXPECT_FALSE(form->HintShown());
    Mouse(form, QEvent::MouseMove, QPoint(45, 25));  // leaving resets the anchor
    Mouse(form, QEvent::MouseMove, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->HintShown(); }, 2000));
    Mouse(form, QEvent::MouseMove, QPoint(45, 25));
    // Leaving the area hides a shown hint at once.
    EXPECT_FALSE(form->HintShown());
}

// The hint goes below its area's corner; where the screen ends first (an
// area on the bottom edge of a full-screen exam) it goes above the area, and
// it never passes the screen's right edge.
TEST_F(SkinFormTest, HintStaysOnTheScreen) {
    form->LoadSkin(files.Write());
    form->SetHintPauseHide(5000);
    // Uses the real primary screen's geometry.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const struct {
        const char* caso;
        QPoint at;  // where area A (20 x 10 at the form's corner) is on the screen
        bool below;
    } casos[] = {
        {"room below", screen.topLeft(), true},
        {"bottom right corner", screen.bottomRight() + QPoint(1, 1) - QPoint(20, 10), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Moving the top-level parent places the form's corner, and with it area A, at c.at on the
        // screen.
        parent.move(c.at);
        Mouse(form, QEvent::MouseMove, QPoint(45, 25));  // off every area: the next entry hints again
        Mouse(form, QEvent::MouseMove, QPoint(5, 5));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->HintShown(); }, 2000));
        const QRect hint = form->HintGeometry();
        EXPECT_TRUE(screen.contains(hint)) << hint.x() << "," << hint.y() << " " << hint.width() << "x" << hint.height();
        // Below means the hint's top-left is the area's bottom-right corner, 20,10, on the screen.
        // Above means the hint ends at or over the area's top.
        if (c.below)
            EXPECT_EQ(hint.topLeft(), form->mapToGlobal(QPoint(20, 10)));
        else
            EXPECT_LE(hint.bottom(), form->mapToGlobal(QPoint(0, 0)).y());
    }
}

}  // namespace
