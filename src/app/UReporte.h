// The score report ("Reporte"): the score table by area, shown modally when
// the exam ends.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <filesystem>
#include <string>

#include "ReporteExamen.h"

class QLabel;
class QPushButton;
class QTextBrowser;

class TFReporte : public QDialog {
    Q_OBJECT
public:
    explicit TFReporte(QWidget* parent = nullptr);
    // The table's HTML (UTF-8).
    void SetHtml(const std::string& html);
    // The examinee, the date and the table.
    void SetDatos(const DatosReporte& datos);
    // Where "Guardar PDF" writes the report; without a file the button is hidden.
    void SetArchivoPdf(const std::filesystem::path& archivo);
    // Writes the PDF and shows the outcome; false when it could not be written.
    bool GuardaPdf();

    QTextBrowser* htmlReporte;
    QPushButton* btnCancelar;
    QPushButton* btnPdf;
    QLabel* lblPdf;

    // The window's background picture (Image1); without one a plain dark
    // card is painted.
    void SetFondo(const QPixmap& fondo) {
        fondo_ = fondo;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap fondo_;
    DatosReporte datos_;
    std::filesystem::path archivoPdf_;
};
