/*
 * Builds the exam score report. TablaReporte makes the score table from the package's scores, the
 * area lines and each area's maximum points. HtmlReporte puts the escaped name, number and date
 * above a given table. EscribeReportePdf adds a heading and prints the whole to a fresh A4 PDF.
 */
#include "ReporteExamen.h"

#include <QDate>
#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <stdexcept>

#include "ResumenCalificaciones.h"
#include "UPaquetes.h"
#include "UPuntosMaximos.h"

std::string TablaReporte(TFPaquetes& paquetes, std::vector<std::string>& areas) {
    return ResumenHtml(CalcularResumen(paquetes.Puntajes(), areas, reactivos::PuntosMaximos(paquetes)));
}

std::string FechaHoy() { return QDate::currentDate().toString("dd/MM/yyyy").toStdString(); }

std::string HtmlReporte(const DatosReporte& datos, const std::string& color) {
    // Escapes markup characters so a name such as "A&B" cannot break the HTML.
    const auto texto = [](const std::string& utf8) {
        return QString::fromStdString(utf8).toHtmlEscaped().toStdString();
    };
    // The colour goes into the style attribute exactly as given.
    return "<p style=\"color:" + color + ";font-family:Arial;font-size:12px\">Nombre: " + texto(datos.nombre) +
           "<br>Ficha: " + texto(datos.ficha) + "<br>Fecha: " + texto(datos.fecha) + "</p>" + datos.tablaHtml;
}

void EscribeReportePdf(const DatosReporte& datos, const std::filesystem::path& archivo) {
    const QString ruta = QString::fromStdString(archivo.string());
    // The table keeps its own colours; on paper the page is white.
    const QString html =
        QStringLiteral("<h2>Calificaci&oacute;n</h2>") + QString::fromStdString(HtmlReporte(datos, "black"));
    // A report left from before must not pass for this one.
    QFile::remove(ruta);
    {
        // The writer ends with this block, so the file is finished before its size is checked
        // below.
        QPdfWriter pdf(ruta);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Reporte ") + QString::fromStdString(datos.ficha));
        pdf.setCreator(QStringLiteral("TESVAR"));
        QTextDocument documento;
        QFont fuente("Times New Roman");
        fuente.setPointSize(11);
        documento.setDefaultFont(fuente);
        documento.setHtml(html);
        documento.print(&pdf);
    }
    // The writer reports no error of its own: an unwritten file is the sign.
    QFile hecho(ruta);
    // A missing or zero-byte file is taken as a failed write.
    if (!hecho.exists() || hecho.size() == 0)
        throw std::runtime_error("No se pudo escribir el reporte en " + archivo.string());
}
