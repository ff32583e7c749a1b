/*
 * Tests the model of a drag-onto-areas item. Each visible area gives one or more picture options,
 * each option can be dropped on any area, hidden ones included, and an option is right on the area
 * it came from. Options are tracked as records of the form placed|area|own area. These records are
 * saved in respuestas, reloaded, and reported per option in the score section. The tests cover how
 * options are read, partial grading with the D_HC02 rule, save and restore, and areas that make
 * the load fail.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UModeloReactivo3.h"
#include "hijo_doc.h"

using reactivos::TModeloReactivo3;

namespace {

// Builds an area with a square polygon; imagenes is raw XML for its picture elements.
std::string Area(const std::string& titulo, const std::string& visible, int id, const std::string& imagenes) {
    return "<area><titulo>" + titulo + "</titulo><visible>" + visible + "</visible><id>" + std::to_string(id) +
           "</id><poly>0,0,10,0,10,10,0,10</poly>" + imagenes + "</area>";
}

// Areas A, B, C own one option each; D is a distractor.
const std::string kAreas = Area("A", "1", 11, "<imagen>a.png</imagen>") +
                           Area("B", "1", 12, "<imagen>b.png</imagen><imagen2>b2.png</imagen2>") +
                           Area("C", "1", 13, "<imagen>c.png</imagen>") + Area("D", "0", 14, "<imagen>d.png</imagen>");

std::string Documento(const std::string& areas = kAreas, const std::string& puntos = "3",
                      const std::string& codigo = "X", const std::string& resp = "") {
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><identificacion><id_reactivo>" + codigo +
           "</id_reactivo></identificacion><areas>" + areas + "</areas><puntos>" + puntos + "</puntos><respuestas>" +
           resp + "</respuestas><pantalla/></datos>";
}

}  // namespace

TEST(Reactivo3, OptionsComeFromVisibleAreasAndTheirPictures) {
    TModeloReactivo3 m;
    // Numbered pairs imagenNa/imagenNb give one option each and stop at the first empty imagenNa,
    // so 4a is never read.
    ASSERT_TRUE(m.Load(Documento(Area("A", "1", 1, "<imagen1a>x.png</imagen1a><imagen1b>xm.png</imagen1b>"
                                                   "<imagen2a>y.png</imagen2a><imagen2b>ym.png</imagen2b>"
                                                   "<imagen3a></imagen3a><imagen4a>z.png</imagen4a>") +
                                 kAreas)));
    ASSERT_EQ(m.Opciones().size(), 5u);  // two of A (n stops at the empty 3a), then one each of A, B, C
    EXPECT_EQ(m.Opciones()[1].imagen, "y.png");
    EXPECT_EQ(m.Opciones()[1].imagenMarca, "ym.png");
    // imagen2 supplies the marked picture. Without one, as for the second A, the plain picture is
    // used.
    EXPECT_EQ(m.Opciones()[3].imagenMarca, "b2.png");
    EXPECT_EQ(m.Opciones()[2].imagenMarca, "a.png");
    // A fresh record reads not placed, no area, own area, so option 1 belongs to area 0.
    EXPECT_EQ(m.Registros()[1], "0|-1|0");
    EXPECT_EQ(m.Registros()[4], "0|-1|3");  // C is area 3
    m.Colocar(0, 0);
    m.Colocar(1, 0);
    const std::string s = m.GradeItem();
    // TOTAL counts options, so 3 points over five options with two right give 3 × 2/5 = 1.2.
    EXPECT_EQ(Hijo(s, "TOTAL"), "5");
    EXPECT_EQ(Hijo(s, "CORRECTAS"), "2");  // both options of A are right on A
    EXPECT_EQ(Hijo(s, "CALIFICACION"), "1.2");
}

TEST(Reactivo3, GradesTheShareOfOptionsOnTheirOwnArea) {
    const struct {
        const char* nombre;
        std::vector<std::pair<int, int>> soltar;  // option, area (-1: back to the grid)
        const char* puntos;
        const char* codigo;
        const char* correctas;
        const char* calificacion;
    } casos[] = {
        {"nothing placed", {}, "3", "X", "0", "0"},
        {"all right", {{0, 0}, {1, 1}, {2, 2}}, "3", "X", "3", "3"},
        {"one on the distractor", {{0, 0}, {1, 3}, {2, 2}}, "3", "X", "2", "2"},
        {"two thirds rounded", {{0, 0}, {1, 1}}, "1", "X", "2", "0.667"},
        {"moved from a wrong area to its own", {{0, 1}, {0, 0}}, "3", "X", "1", "1"},
        {"sent back to the grid", {{0, 0}, {0, -1}}, "3", "X", "0", "0"},
        {"D_HC02 below one becomes 0", {{0, 0}}, "2", "D_HC02", "1", "0"},
        {"D_HC02 from one on stays", {{0, 0}, {1, 1}}, "2", "D_HC02", "2", "1.333"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TModeloReactivo3 m;
        ASSERT_TRUE(m.Load(Documento(kAreas, c.puntos, c.codigo)));
        // Only the three visible areas give options.
        ASSERT_EQ(m.Opciones().size(), 3u);
        // An area of -1 sends the option back with Regresar, and any other value drops it with
        // Colocar.
        for (auto [n, a] : c.soltar) a < 0 ? m.Regresar(n) : m.Colocar(n, a);
        const std::string s = m.GradeItem();
        EXPECT_EQ(Hijo(s, "TOTAL"), "3");
        EXPECT_EQ(Hijo(s, "CORRECTAS"), c.correctas);
        // Partial grading is puntos × right/3 to three decimals. With the code D_HC02 a grade
        // below 1 becomes 0, so 2 × 1/3 = 0.667 gives 0 while 1.333 stays.
        EXPECT_EQ(Hijo(s, "CALIFICACION"), c.calificacion);
    }
}

TEST(Reactivo3, RecordsAreSavedReportedAndRestored) {
    TModeloReactivo3 m;
    ASSERT_TRUE(m.Load(Documento()));
    m.Colocar(0, 0);
    m.Colocar(1, 3);
    std::string guardado;
    m.SaveAnswers(guardado);
    // Records keep option order: A is on its own area 0, B is on area 3 (D), and C is unplaced.
    EXPECT_NE(guardado.find("<respuestas><opciones><opcion>1|0|0</opcion><opcion>1|3|1</opcion>"
                            "<opcion>0|-1|2</opcion></opciones></respuestas>"),
              std::string::npos)
        << guardado;
    // Report entries use the area ids and titles, and an unplaced option has an empty ID_DESTINO.
    EXPECT_NE(guardado.find("<OPCION><ID>12</ID><TEXTO><![CDATA[B]]></TEXTO><ID_DESTINO>14</ID_DESTINO>"
                            "<TEXTO_DESTINO><![CDATA[D]]></TEXTO_DESTINO><CALIFICA>0</CALIFICA></OPCION>"
                            "<OPCION><ID>13</ID><TEXTO><![CDATA[C]]></TEXTO><ID_DESTINO/>"),
              std::string::npos)
        << guardado;
    TModeloReactivo3 otra;
    ASSERT_TRUE(otra.Load(guardado));
    EXPECT_EQ(otra.AreaDe(0), 0);
    EXPECT_EQ(otra.AreaDe(1), 3);
    EXPECT_EQ(otra.AreaDe(2), -1);

    // Records written elsewhere: an empty own field stands for the position;
    // an index naming no area counts as unplaced and never crashes.
    TModeloReactivo3 raros;
    // The first record has an empty own field and counts as right on area 0. The second names area
    // 99 and the third is unreadable, so only one option is right.
    ASSERT_TRUE(raros.Load(Documento(kAreas, "3", "X",
                                     "<opciones><opcion>1|0|</opcion><opcion>1|99|1</opcion><opcion>x</opcion>"
                                     "</opciones>")));
    EXPECT_EQ(raros.AreaDe(1), -1);
    EXPECT_EQ(Hijo(raros.GradeItem(), "CORRECTAS"), "1");
}

TEST(Reactivo3, AreaWithoutIdOrPolygonFailsTheLoad) {
    TModeloReactivo3 m;
    // A missing id and a polygon holding a non-number both make Load throw TErrorReactivo.
    EXPECT_THROW(m.Load(Documento("<area><titulo>A</titulo><visible>1</visible><poly>0,0,1,1</poly></area>")),
                 uxml::TErrorReactivo);
    EXPECT_THROW(m.Load(Documento("<area><titulo>A</titulo><visible>1</visible><id>1</id><poly>0,a</poly></area>")),
                 uxml::TErrorReactivo);
    // After the failed loads the model does not report itself as loaded.
    EXPECT_FALSE(m.Cargado());
}
