/*
 * Builds the panel at its design size. The frame's background is painted on it, two nested
 * TSkinFrame panels are added, and a hidden scroll area holds a label aligned top-left. The
 * TSkinForm with easy move is created last, which is why the raise calls at the end bring the
 * panels and the scroll box back above it.
 */
#include "MultipleSkinFrame.h"

TSkinFrameMultiple::TSkinFrameMultiple(QWidget* parent) : QWidget(parent) {
    resize(kDesignWidth, kDesignHeight);
    PintaFondoDeMarco(this);

    SubSkinFrame1 = new TSkinFrame(this);
    SubSkinFrame1->setObjectName(QStringLiteral("SubSkinFrame1"));
    SubSkinFrame1->setGeometry(24, 8, 409, 145);
    SubSkinFrame2 = new TSkinFrame(this);
    SubSkinFrame2->setObjectName(QStringLiteral("SubSkinFrame2"));
    SubSkinFrame2->setGeometry(32, 176, 433, 113);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setGeometry(176, 56, 401, 193);
    PintaFondoDeMarco(ScrollBox1);
    PintaFondoDeMarco(ScrollBox1->viewport());
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setWidget(Image1);
    // The label follows the viewport's size, and its picture stays at the top-left corner.
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->hide();

    SkinForm1 = new TSkinForm(this);
    SkinForm1->setObjectName(QStringLiteral("SkinForm1"));
    SkinForm1->SetEasyMove(true);
    // The nested panels and the scroll box are windows of their own and stay
    // above the surface that is painted on the frame.
    SubSkinFrame1->raise();
    SubSkinFrame2->raise();
    ScrollBox1->raise();
}
