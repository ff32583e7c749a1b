#include <gtest/gtest.h>

#include <QTextBrowser>

#include "UPaginasWeb.h"
#include "UfWeb.h"
#include "forms_helpers.h"

namespace {

// Pages 1 and 2 share the title "Lectura"; page 3 "Preguntas" is visible;
// page 4 "Notas" is not.
const char* kPaginas =
    "<html>antes\r\n"
    "<PAGINA>Lectura</PAGINA>\r\n"
    "uno <A HREF=\"@2\">ir</A>\r\n"
    "<IMG SRC=\".\\foto.png\">\r\n"
    "<PAGINA>Lectura</PAGINA>\r\n"
    "dos\r\n"
    "<PAGINA VISIBLE=\"true\">Preguntas</PAGINA>\r\n"
    "tres\r\n"
    "<PAGINA>Notas</PAGINA>\n"
    "cuatro\n";

struct Visor {
    testsupport::TempDir dir;
    TfWeb web;
    Visor() {
        testsupport::WriteFileBytes(dir / "paginas.htm", kPaginas);
        web.Open(dir / "paginas.htm", dir.path());
    }
    QString Pagina(int tab) { return web.Navegador(tab)->toPlainText().trimmed(); }
};

}  // namespace

TEST(PaginasWeb, MarkersTitlesGroupsAndContents) {
    paginas::TArchivoPaginas p(kPaginas, "/base/");
    ASSERT_EQ(p.Paginas(), 4);
    EXPECT_EQ(p.Titulo(3), "Preguntas");
    ASSERT_EQ(p.Grupos().size(), 3u);
    EXPECT_EQ(p.Grupos()[1].primera, 3);
    EXPECT_TRUE(p.Grupos()[1].visible);
    EXPECT_FALSE(p.Grupos()[2].visible);
    EXPECT_EQ(p.Contenido(1), "uno <A HREF=\"@2\">ir</A><IMG SRC=\"/base/foto.png\">");
    EXPECT_EQ(p.Contenido(4), "cuatro");
    EXPECT_THROW(p.Contenido(5), std::out_of_range);
    EXPECT_EQ(paginas::PaginaDeEnlace("@12"), 12);
    EXPECT_EQ(paginas::PaginaDeEnlace("@x"), std::nullopt);
    EXPECT_EQ(paginas::PaginaDeEnlace("#arriba"), std::nullopt);
}

TEST(PaginasWeb, HistoryDropsForwardEntriesWhenANewPageIsAdded) {
    paginas::THistorial h;
    EXPECT_EQ(h.Atras(), std::nullopt);
    h.Agregar("f", 1);
    h.Agregar("f", 2);
    h.Agregar("f", 3);
    EXPECT_EQ(h.Atras(), 2);
    EXPECT_EQ(h.Atras(), 1);
    EXPECT_EQ(h.Atras(), std::nullopt);
    h.Agregar("f", 4);
    EXPECT_EQ(h.Entradas(), 2);
    EXPECT_EQ(h.Adelante(), std::nullopt);
    EXPECT_EQ(h.Atras(), 1);
    EXPECT_EQ(h.Adelante(), 4);
}

TEST(TfWeb, OpensOneTabPerShownGroupAndFollowsPageLinks) {
    Visor v;
    EXPECT_EQ(v.web.windowTitle(), "Navegador");
    ASSERT_EQ(v.web.Pestanas(), 2);
    EXPECT_EQ(v.web.TituloPestana(0), "Lectura");
    EXPECT_EQ(v.web.TituloPestana(1), "Preguntas");
    EXPECT_EQ(v.web.PestanaActiva(), 0);
    EXPECT_TRUE(v.Pagina(0).startsWith("uno ir"));
    EXPECT_EQ(v.Pagina(1), "tres");

    v.web.Enlace("@2");
    EXPECT_EQ(v.web.PestanaActiva(), 0);
    EXPECT_EQ(v.Pagina(0), "dos");
    v.web.Atras();
    EXPECT_TRUE(v.Pagina(0).startsWith("uno"));
    v.web.Adelante();
    EXPECT_EQ(v.Pagina(0), "dos");
    v.web.Adelante();  // on the last entry: nothing
    EXPECT_EQ(v.Pagina(0), "dos");

    v.web.Enlace("@4");  // a group without a tab gets one now
    EXPECT_EQ(v.web.Pestanas(), 3);
    EXPECT_EQ(v.web.TituloPestana(2), "Notas");
    EXPECT_EQ(v.web.PestanaActiva(), 2);
    for (const char* ignorado : {"@9", "@x", "http://ejemplo.org/", "otra.htm"}) v.web.Enlace(ignorado);
    EXPECT_EQ(v.web.Pestanas(), 3);
    EXPECT_EQ(v.Pagina(2), "cuatro");
}

TEST(TfWeb, NoContextMenuAndNoNavigationAway) {
    Visor v;
    QTextBrowser* nav = v.web.Navegador(0);
    EXPECT_EQ(nav->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(nav->viewport()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(nav->openLinks());
    EXPECT_FALSE(nav->openExternalLinks());
}

TEST(TfWeb, MissingFileFailsTheOpening) {
    testsupport::TempDir dir;
    TfWeb web;
    EXPECT_THROW(web.Open(dir / "no-existe.htm", dir.path()), std::runtime_error);
    EXPECT_EQ(web.Pestanas(), 0);
}
