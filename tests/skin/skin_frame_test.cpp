/*
 * Checks the designed frames that wrap a TSkinForm. TSkinFrame's layout, background and surface
 * order are checked before any skin is loaded. Loading the sample skin from the test data gives
 * the frame the mask's size and shape, and the frame shares its enabled list with its form.
 * TSkinFrameMultiple holds a nested frame that stays above the outer one's surface and is dragged
 * within it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "MultipleSkinFrame.h"
#include "SkinFrame.h"
#include "TestPaths.h"

namespace {

QString SampleSkin() {
    return QString::fromStdString((testsupport::RepoTestData() / "skin" / "skin_muestra.ini").string());
}

void Mouse(QWidget* w, QEvent::Type type, QPoint p) {
    // Unlike the form tests, presses and moves carry the left button as held, and only the release
    // carries none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(TSkinFrame, WithoutSkinKeepsDesignSizeAndBackground) {
    TSkinFrame frame;
    EXPECT_EQ(frame.size(), QSize(471, 233));
    EXPECT_TRUE(frame.mask().isEmpty());
    EXPECT_EQ(frame.grab().toImage().pixelColor(5, 5), QColor(41, 41, 41));
    EXPECT_EQ(frame.Image1->geometry(), QRect(40, 72, 125, 150));
    EXPECT_EQ(frame.Label7->geometry(), QRect(208, 248, 62, 24));
    EXPECT_FALSE(frame.Label1->isVisibleTo(&frame));
    EXPECT_TRUE(frame.SkinForm1->EasyMove());
    // The surface lies above the picture and the labels until they are raised.
    EXPECT_EQ(frame.childAt(50, 80), frame.SkinForm1);
    frame.Image1->raise();
    EXPECT_EQ(frame.childAt(50, 80), frame.Image1);
}

TEST(TSkinFrame, LoadingTakesTheMaskSizeAndShape) {
    TSkinFrame frame;
    frame.SetSkinTolerance(0x010101);
    EXPECT_EQ(frame.SkinForm1->Tolerance(), 0x010101u);
    frame.LoadSkin(SampleSkin());
    EXPECT_EQ(frame.size(), QSize(306, 150));
    EXPECT_FALSE(frame.mask().contains(QPoint(0, 0)));  // rounded corner cut away
    EXPECT_TRUE(frame.mask().contains(QPoint(150, 75)));
    frame.SetBotonesValidos({"MUESTRA_ACEPTAR"});
    // BotonesValidos hands back the form's own list, so appending through the frame grows
    // SkinForm1's list to two.
    frame.BotonesValidos().push_back("MUESTRA_A");
    EXPECT_EQ(frame.SkinForm1->BotonesValidos().size(), 2u);
}

TEST(TSkinFrameMultiple, NestedFramesStayAboveAndMoveInsideTheOuterFrame) {
    QWidget screen;
    screen.resize(800, 600);
    auto* outer = new TSkinFrameMultiple(&screen);
    EXPECT_EQ(outer->size(), QSize(484, 231));
    EXPECT_FALSE(outer->ScrollBox1->isVisibleTo(outer));
    EXPECT_EQ(outer->SubSkinFrame1->geometry(), QRect(24, 8, 409, 145));
    outer->LoadSkin(SampleSkin());
    outer->SubSkinFrame1->LoadSkin(SampleSkin());
    // The nested frame lies over the outer frame's surface, so the child found here belongs to it.
    EXPECT_EQ(outer->childAt(30, 140)->parentWidget(), outer->SubSkinFrame1);

    // Drag the nested frame by its empty surface (EasyMove is on); the point
    // held stays on the outer frame.
    TSkinForm* inner = outer->SubSkinFrame1->SkinForm1;
    Mouse(inner, QEvent::MouseButtonPress, QPoint(200, 140));
    Mouse(inner, QEvent::MouseMove, QPoint(210, 137));
    Mouse(inner, QEvent::MouseButtonRelease, QPoint(210, 137));
    // A shift of 10,-3 moves the nested frame from 24,8 to 34,5 while the outer frame stays put.
    EXPECT_EQ(outer->SubSkinFrame1->pos(), QPoint(34, 5));
    EXPECT_EQ(outer->pos(), QPoint(0, 0));
    Mouse(inner, QEvent::MouseButtonPress, QPoint(200, 140));
    // A second drag pushes the point far below the outer frame's 231-pixel height.
    Mouse(inner, QEvent::MouseMove, QPoint(200, 900));
    Mouse(inner, QEvent::MouseButtonRelease, QPoint(200, 900));
    EXPECT_EQ(outer->SubSkinFrame1->pos() + QPoint(200, 140), QPoint(234, 145));  // where the drag began
}

}  // namespace
