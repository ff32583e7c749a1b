// The score report at the end of a real exam (demo package 5, examinee
// A0006): who sat it, when, the points and the most points of every area,
// and the report saved as a PDF for the school's records.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "UReporte.h"
#include "examen_fixture.h"

namespace {

class ReporteExamen : public ExamenDemo {};

struct Visto {
    std::string tabla, estadoPdf;
    bool botonVisible = false;
    std::string pdf;  // the bytes written by "Guardar PDF"
};

}  // namespace

TEST_F(ReporteExamen, ShowsExamineeDateAndMaximumPointsAndSavesAPdf) {
    auto examen = Abre("A0006");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    const auto archivoPdf = examen->CarpetaTrabajo() / "ReporteA0006.pdf";
    Visto visto;
    dialogos.Responde([&](QDialog& d) {
        auto& reporte = dynamic_cast<TFReporte&>(d);
        visto.tabla = reporte.htmlReporte->toPlainText().toStdString();
        visto.botonVisible = !reporte.btnPdf->isHidden();
        // By keyboard, as the examinee or the proctor would.
        reporte.btnPdf->setFocus();
        QTest::keyClick(reporte.btnPdf, Qt::Key_Space);
        visto.estadoPdf = reporte.lblPdf->text().toStdString();
        visto.pdf = testsupport::ReadFileBytes(archivoPdf);
        return 0;
    });
    examen->Despachador().DispatchCommand("AYUDA_CERRAR");
    examen->Despachador().DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
    examen->Despachador().DispatchCommand("FINALIZAR_ACEPTAR");
    ASSERT_TRUE(examen->Terminado());

    EXPECT_NE(visto.tabla.find("Nombre: CARMEN ELENA DÍAZ SOTO"), std::string::npos) << visto.tabla;
    EXPECT_NE(visto.tabla.find("Ficha: A0006"), std::string::npos) << visto.tabla;
    EXPECT_NE(visto.tabla.find("Fecha: " + QDate::currentDate().toString("dd/MM/yyyy").toStdString()),
              std::string::npos)
        << visto.tabla;
    EXPECT_LT(visto.tabla.find("Ficha: A0006"), visto.tabla.find("Área y asignatura"));
    // Nothing answered; items 1 to 4 are worth 2 + 2 + 3 + 4 points, items 5
    // to 10 are worth 2 + 2 + 2 + 2 + 4 + 4.
    EXPECT_NE(visto.tabla.find("Máximo (puntos)"), std::string::npos) << visto.tabla;
    EXPECT_NE(visto.tabla.find("Imágenes y palabras\n0.00\n11.00"), std::string::npos) << visto.tabla;
    EXPECT_NE(visto.tabla.find("Figuras y tablas\n0.00\n16.00"), std::string::npos) << visto.tabla;
    EXPECT_NE(visto.tabla.find("Total\n0.00\n27.00"), std::string::npos) << visto.tabla;

    EXPECT_TRUE(visto.botonVisible);
    EXPECT_EQ(visto.estadoPdf, "Guardado: ReporteA0006.pdf");
    EXPECT_EQ(visto.pdf.rfind("%PDF-", 0), 0u);
    EXPECT_GT(visto.pdf.size(), 1000u);
}

// A report that cannot be written says so in the report and keeps it open;
// a link or a folder planted under the report's name is never written
// through, and what the link leads to keeps its bytes.
TEST_F(ReporteExamen, APdfThatCannotBeWrittenIsReported) {
    const std::filesystem::path ajeno = datos.path() / "ajeno.txt";
    {
        std::ofstream(ajeno) << "no es del examen";
    }
    struct Caso {
        const char* que;
        std::function<std::filesystem::path(const std::filesystem::path&)> prepara;
    };
    const Caso casos[] = {
        {"missing folder", [](const std::filesystem::path& d) { return d / "no-such-folder" / "Reporte7.pdf"; }},
        {"planted link",
         [&](const std::filesystem::path& d) {
             std::filesystem::create_symlink(ajeno, d / "Reporte7.pdf");
             return d / "Reporte7.pdf";
         }},
        {"folder in its place",
         [](const std::filesystem::path& d) {
             std::filesystem::create_directories(d / "Reporte7.pdf");
             return d / "Reporte7.pdf";
         }},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        const auto carpeta = datos.path() / ("caso" + std::to_string(n++));
        std::filesystem::create_directories(carpeta);
        TFReporte reporte;
        reporte.SetDatos({"ANA", "7", "01/02/2026", "<table><tr><td>x</td></tr></table>"});
        EXPECT_TRUE(reporte.btnPdf->isHidden());  // no file: no button
        reporte.SetArchivoPdf(caso.prepara(carpeta));
        EXPECT_FALSE(reporte.btnPdf->isHidden());
        EXPECT_FALSE(reporte.GuardaPdf());
        EXPECT_EQ(reporte.lblPdf->text().toStdString(), "No se pudo guardar Reporte7.pdf");
        EXPECT_EQ(reporte.htmlReporte->toPlainText().trimmed().toStdString(),
                  "Nombre: ANA\nFicha: 7\nFecha: 01/02/2026\nx");
    }
    std::ifstream leido(ajeno);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(leido), {}), "no es del examen");
}
