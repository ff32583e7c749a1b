/*
 * Tests the rich-text helpers and the media picture loaders. They cover the plain list lines of
 * TextoDeHtml, what THtmlLabel shows and reports on a click, and how HtmlParaQt rewrites BGCOLOR.
 * They also check that TDocumentoHtml and HtmlSinImagenes read no picture outside the item's
 * media. The last test covers how the loaders pick an image kind from the leading bytes and leave
 * a control's picture alone when loading fails.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImageWriter>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "Claves.h"
#include "UCargaImagenes.h"
#include "TestPaths.h"
#include "UHtmlLabel.h"
#include "UVistaComun.h"
#include "forms_helpers.h"

using formtest::Fixture;

// List lines show plain text; superscript digits and signs keep their look,
// so a unit list never offers "m3" for a cubic metre.
TEST(TextoDeHtml, ListLinesKeepSuperscriptDigitsAndDropOtherMarkup) {
    // Each pair is item HTML and the plain text expected from it. The accented input is a single
    // byte rather than UTF-8, while the expected text is written in UTF-8.
    const std::pair<const char*, const char*> casos[] = {
        {"m<SUP>3</SUP>", "m³"},
        {"cm<sup>2</sup>", "cm²"},
        {"10<SUP>-12</SUP> m", "10⁻¹² m"},
        {"x<SUP>n</SUP>", "xn"},  // only digits and signs have superscript characters
        {"<b>Tren</b>", "Tren"},
        {"<p>Avi\xF3n</p>", "Avión"},
        {"  km/h ", "km/h"},
    };
    for (const auto& [html, texto] : casos) EXPECT_EQ(vista::TextoDeHtml(html), QString::fromUtf8(texto)) << html;
}

TEST(HtmlLabel, ShowsWhatItemDocumentsUse) {
    THtmlLabel l;
    l.resize(400, 200);
    auto imagenes = std::make_shared<TContenedorImagenes>();
    // The IMG below names this picture in a different case; the height check allows at least for
    // its 9 rows.
    imagenes->Agregar(win1252::TextoDoc("Flecha.PNG"), QImage(17, 9, QImage::Format_RGB32));
    l.SetImagenes(imagenes);
    l.SetHtml(
        "<P>x<SUP>2</SUP>&nbsp;&infin;</P><FONT COLOR=\"#FF0000\" BGCOLOR=\"#00FF00\">r</FONT><BR>"
        "<TABLE><TR><TD>c1</TD><TD>c2</TD></TR></TABLE>Espa\xF1"
        "a<IMG SRC=\"flecha.png\">");
    const QString texto = l.TextoPlano();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("x2 ∞"))) << texto.toStdString();  // &nbsp; reads as a space
    EXPECT_TRUE(texto.contains(QString::fromUtf8("España"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains("c1")) << texto.toStdString();
    EXPECT_GE(l.sizeHint().height(), 9);
    // Only BGCOLOR becomes a style attribute. COLOR, size and unquoted values keep their place and
    // spelling.
    EXPECT_EQ(HtmlParaQt("<FONT COLOR=\"#FF0000\" BGCOLOR=\"#00FF00\">"),
              "<FONT COLOR=\"#FF0000\" style=\"background-color:#00FF00\">");
    EXPECT_EQ(HtmlParaQt("<font bgcolor=#123456 size=2>"),
              "<font style=\"background-color:#123456\" size=2>");
}

// Item HTML names pictures of its own media only: an IMG SRC that points at
// any other file (absolute, climbing out, a skin picture) reads nothing, in
// the documents the forms lay out and in the labels that draw rich text.
TEST(HtmlLabel, PicturesOutsideTheItemsOwnAreNeverRead) {
    testsupport::TempDir dir;
    const QString fuera = QString::fromStdString((dir / "fuera.png").string());
    // 300 pixels wide, so any document that read the file would be at least that wide.
    ASSERT_TRUE(QImage(300, 40, QImage::Format_RGB32).save(fuera));
    // One reference is absolute and one climbs out through "../..".
    const QString html = "<p>a<img src=\"" + fuera + "\">b<IMG SRC='../../" + fuera + "'></p>";
    TDocumentoHtml doc;
    doc.setHtml(html);
    EXPECT_LT(doc.idealWidth(), 300);
    // A blocked picture resolves to a 1x1 placeholder instead of the file's image.
    EXPECT_EQ(doc.resource(QTextDocument::ImageResource, QUrl::fromLocalFile(fuera)).value<QImage>().size(),
              QSize(1, 1));
    QTextDocument abierto;  // what the forms used before: it reads the file
    // A plain QTextDocument does load the file, which shows the width check above would notice a
    // read.
    abierto.setHtml(html);
    EXPECT_GE(abierto.idealWidth(), 300);

    QLabel l;
    // HtmlSinImagenes strips the img tags and keeps the text around them.
    l.setText(HtmlSinImagenes(html));
    EXPECT_FALSE(l.text().contains("img", Qt::CaseInsensitive));
    EXPECT_TRUE(l.text().contains("a") && l.text().contains("b"));
}

TEST(HtmlLabel, ClickingALinkReportsItsTarget) {
    THtmlLabel l;
    l.resize(200, 40);
    l.SetHtml("<A HREF=\"@2\">siguiente</A> resto");
    l.show();
    QSignalSpy spy(&l, &THtmlLabel::enlace);
    QPoint sobre;
    // Scans right until EnlaceEn reports a link, then aims two pixels further in so the click
    // lands inside the link and not on its edge.
    for (int x = 0; x < 100 && sobre.isNull(); ++x)
        if (!l.EnlaceEn(QPoint(x, 5)).isEmpty()) sobre = QPoint(x + 2, 5);
    ASSERT_FALSE(sobre.isNull());
    QTest::mouseClick(&l, Qt::LeftButton, {}, sobre);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "@2");
    // A click on empty space below the text emits nothing more.
    QTest::mouseClick(&l, Qt::LeftButton, {}, QPoint(190, 30));
    EXPECT_EQ(spy.count(), 1);
}

namespace {
// Encodes the image in memory with Qt's writer for the named format; an unsupported format leaves
// the result empty.
std::string Codifica(const QImage& img, const char* formato) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, formato);
    return bytes.toStdString();
}
}  // namespace

TEST(CargaImagen, KindComesFromTheFirstBytesAndFailuresKeepThePicture) {
    QImage muestra(5, 4, QImage::Format_RGB32);
    muestra.fill(Qt::red);
    // The two letters "BM" alone are enough for a bitmap.
    EXPECT_EQ(DetectaTipoImagen("BMxxxx"), TipoImagen::Bmp);
    EXPECT_EQ(DetectaTipoImagen(Codifica(muestra, "PNG")), TipoImagen::Png);
    EXPECT_EQ(DetectaTipoImagen(Codifica(muestra, "JPEG")), TipoImagen::Jpeg);
    // GIF is not one of the detected kinds.
    EXPECT_EQ(DetectaTipoImagen(Codifica(muestra, "GIF")), TipoImagen::Ninguna);
    // Seven leading bytes of a PNG stream are too few to be taken as PNG.
    EXPECT_EQ(DetectaTipoImagen(std::string("\x89PNG\r\n\x1A", 7)), TipoImagen::Ninguna);

    testsupport::TempDir dir;
    const std::string clave = claves::ClaveMediaPlana();
    // Enciphers the bytes as the media folder holds them and returns the written path.
    const auto guarda = [&](const std::string& nombre, std::string bytes) {
        CifraMedia(bytes, clave);
        testsupport::WriteFileBytes(dir / nombre, bytes);
        return dir / nombre;
    };
    // PPM decodes but is not a detected kind. The cut PNG is detected yet fails to decode, and
    // "BM" before PNG data is taken as a bitmap that fails.
    const struct {
        const char* nombre;
        std::string bytes;
        bool carga;
    } casos[] = {
        {"a.bmp", Codifica(muestra, "BMP"), true},
        {"a.png", Codifica(muestra, "PNG"), true},
        {"a.jpg", Codifica(muestra, "JPEG"), true},
        {"a.ppm", Codifica(muestra, "PPM"), false},
        {"roto.png", Codifica(muestra, "PNG").substr(0, 30), false},
        {"bm.bin", "BM" + Codifica(muestra, "PNG"), false},  // "BM" decides, whatever follows
    };
    for (const auto& c : casos) {
        QLabel control;
        // This 3x3 picture must survive every failed load.
        const QPixmap previo(3, 3);
        control.setPixmap(previo);
        EXPECT_EQ(CargaImagen(&control, guarda(c.nombre, c.bytes), clave), c.carga) << c.nombre;
        EXPECT_EQ(control.pixmap().size(), c.carga ? QSize(5, 4) : QSize(3, 3)) << c.nombre;
    }
    QImage img;
    // A missing file returns false and leaves the image null.
    EXPECT_FALSE(CargaPicture(img, dir / "no-existe.png", clave));
    EXPECT_TRUE(img.isNull());
    // The GDI+ loader recognises any format its decoder knows.
    EXPECT_TRUE(CargaGDIPPicture(img, guarda("a.gif", Codifica(muestra, "GIF")), clave) ||
                !QImageWriter::supportedImageFormats().contains("gif"));
    // CargaGDIPPicture takes PPM, which CargaImagen refuses.
    EXPECT_TRUE(CargaGDIPPicture(img, guarda("b.ppm", Codifica(muestra, "PPM")), clave));
    EXPECT_EQ(img.size(), QSize(5, 4));
    // Through a fetcher: it is asked for the path, and its bytes are deciphered.
    std::string enviado = Codifica(muestra, "PNG");
    CifraMedia(enviado, clave);
    const TResourceFetcher fetcher = [&](std::string& s, const std::filesystem::path& p) {
        // Any other path is refused. `s` receives enciphered bytes, so CargaPicture must decipher
        // what the fetcher hands back.
        if (p != "/memoria/x.png") return false;
        s = enviado;
        return true;
    };
    QImage porFetcher;
    EXPECT_TRUE(CargaPicture(porFetcher, "/memoria/x.png", clave, fetcher));
    EXPECT_EQ(porFetcher.size(), QSize(5, 4));
}
