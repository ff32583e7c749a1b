/*
 * Builds the exam's skin frame: it paints the dark grey background, then adds a scaled picture and
 * seven bold white labels, hidden, in one column at x 208. The skinned surface is created last and
 * can be dragged. The skin itself is loaded later through the forwarding methods in the header.
 */
#include "SkinFrame.h"

#include <QPalette>

void PintaFondoDeMarco(QWidget* frame) {
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, QColor(41, 41, 41));
    frame->setPalette(pal);
    frame->setAutoFillBackground(true);
}

TSkinFrame::TSkinFrame(QWidget* parent) : QWidget(parent) {
    resize(kDesignWidth, kDesignHeight);
    // The palette change alone does not fill a plain QWidget's background, so autofill is turned
    // on as well.
    PintaFondoDeMarco(this);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(40, 72, 125, 150);
    Image1->setScaledContents(true);

    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(20);
    const int tops[7] = {64, 96, 120, 152, 184, 216, 248};
    // These are pointers to the member fields, so one loop can create all seven labels and store
    // each in its own field.
    QLabel** labels[7] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7};
    for (int i = 0; i < 7; ++i) {
        QLabel* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        l->setGeometry(208, tops[i], 62, 24);
        l->setFont(font);
        l->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
        l->hide();
        *labels[i] = l;
    }

    SkinForm1 = new TSkinForm(this);
    SkinForm1->setObjectName(QStringLiteral("SkinForm1"));
    SkinForm1->SetEasyMove(true);
}
