#include "UReporte.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include "Tarjeta.h"

TFReporte::TFReporte(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName("FReporte");
    setWindowTitle(QStringLiteral("Reporte"));
    setFixedSize(498, 445);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* label1 = new QLabel(QStringLiteral("Calificación"), this);
    label1->move(36, 15);
    label1->setStyleSheet("color:rgb(184,215,0);font:13px Arial;");
    label1->adjustSize();

    btnCancelar = new QPushButton(QStringLiteral("x"), this);
    btnCancelar->setObjectName("btnCancelar");
    btnCancelar->setGeometry(467, 12, 14, 16);
    btnCancelar->setAccessibleName(QStringLiteral("Cerrar"));
    btnCancelar->setStyleSheet(
        "QPushButton{background:#d0312d;color:white;font:bold 11px Arial;border:none;border-radius:5px;}"
        "QPushButton:hover{background:#e5483f;}");
    connect(btnCancelar, &QPushButton::clicked, this, [this] { done(0); });

    htmlReporte = new QTextBrowser(this);
    htmlReporte->setObjectName("htmlReporte");
    htmlReporte->setGeometry(8, 79, 481, 353);
    htmlReporte->setFrameShape(QFrame::NoFrame);
    // No scroll bars, as the report was designed; a longer table still
    // scrolls with the wheel and the keys, so no line is out of reach.
    htmlReporte->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    htmlReporte->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The table's cells bring their own colours; plain text is black, as in
    // an HTML display without a style.
    htmlReporte->setStyleSheet("QTextBrowser{background:rgb(41,41,41);color:black;}");
    QFont times("Times New Roman");
    times.setPixelSize(16);
    htmlReporte->document()->setDefaultFont(times);
    htmlReporte->setOpenLinks(false);
    if (parent) move(parent->geometry().center() - rect().center());
}

void TFReporte::SetHtml(const std::string& html) { htmlReporte->setHtml(QString::fromStdString(html)); }

void TFReporte::paintEvent(QPaintEvent*) { PintaTarjeta(*this, fondo_, 38); }
