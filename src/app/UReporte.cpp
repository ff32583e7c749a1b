#include "UReporte.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include <QResizeEvent>
#include <QTemporaryDir>

#include "Archivos.h"
#include "SalidaSegura.h"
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

    btnPdf = new QPushButton(QStringLiteral("Guardar PDF"), this);
    btnPdf->setObjectName("btnPdf");
    btnPdf->setGeometry(380, 47, 100, 24);
    btnPdf->setAccessibleName(QStringLiteral("Guardar PDF"));
    btnPdf->setAccessibleDescription(QStringLiteral("Guarda el reporte como PDF"));
    btnPdf->setStyleSheet(
        "QPushButton{background:rgb(184,215,0);color:rgb(34,34,34);font:bold 12px Arial;border:none;"
        "border-radius:5px;}"
        "QPushButton:hover{background:rgb(204,235,40);}"
        "QPushButton:focus{border:2px solid white;}");
    btnPdf->hide();
    connect(btnPdf, &QPushButton::clicked, this, [this] { GuardaPdf(); });

    lblPdf = new QLabel(this);
    lblPdf->setObjectName("lblPdf");
    lblPdf->setGeometry(150, 15, 306, 18);
    lblPdf->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPdf->setStyleSheet("color:rgb(230,230,230);font:11px Arial;");
    lblPdf->setTextFormat(Qt::PlainText);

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

void TFReporte::SetDatos(const DatosReporte& datos) {
    datos_ = datos;
    // Who and when, above the table, in the display's light text.
    SetHtml(HtmlReporte(datos, "rgb(230,230,230)"));
}

void TFReporte::SetArchivoPdf(const std::filesystem::path& archivo) {
    archivoPdf_ = archivo;
    btnPdf->setVisible(!archivo.empty());
}

bool TFReporte::GuardaPdf() {
    if (archivoPdf_.empty()) return false;
    const QString nombre = QString::fromStdString(archivoPdf_.filename().string());
    try {
        // The examinee owns the folder: a link or a folder planted under the
        // report's name is refused, never written through, and the report
        // takes its place whole or not at all.
        const QTemporaryDir borrador;
        if (!borrador.isValid()) throw std::runtime_error("no scratch folder");
        const std::filesystem::path hoja = std::filesystem::path(borrador.path().toStdString()) / "reporte.pdf";
        EscribeReportePdf(datos_, hoja);
        salida::EscribeSalida(archivoPdf_, archivos::LeeArchivo(hoja), salida::TEntradas());
    } catch (const std::exception&) {
        lblPdf->setText(QStringLiteral("No se pudo guardar ") + nombre);
        lblPdf->setToolTip(QString::fromStdString(archivoPdf_.string()));
        return false;
    }
    lblPdf->setText(QStringLiteral("Guardado: ") + nombre);
    // The whole path, for whoever collects the reports.
    lblPdf->setToolTip(QString::fromStdString(archivoPdf_.string()));
    btnPdf->setAccessibleDescription(QStringLiteral("Guardado en ") +
                                     QString::fromStdString(archivoPdf_.string()));
    return true;
}

void TFReporte::paintEvent(QPaintEvent*) { PintaTarjeta(*this, fondo_, 38); }
