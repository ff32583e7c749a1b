/*
 * Covers the page-file splitter `TArchivoPaginas`, the navigation history `THistorial`, the
 * `TfWeb` viewer built on them, and an item form's page button. `kPaginas` is split at PAGINA
 * markers into pages numbered from 1, and pages in a row with one title form a group. The viewer
 * opens tabs for Lectura and Preguntas, and gives Notas a tab only when a link leads there. "@N"
 * links move between pages and are recorded in a back/forward history. The last test checks that a
 * page file that cannot be opened is reported through the context's notifier.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "Notificador.h"
#include "UBotonImagen.h"
#include "UFormaReactivo.h"
#include "UModeloReactivo1.h"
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

// `dir` is declared before `web`, so the file exists when the constructor calls `Open`, and the
// folder outlives the viewer. The folder is also the base for relative paths in the pages.
struct Visor {
    testsupport::TempDir dir;
    TfWeb web;
    Visor() {
        testsupport::WriteFileBytes(dir / "paginas.htm", kPaginas);
        web.Open(dir / "paginas.htm", dir.path());
    }
    // The tab's plain text, trimmed, so line breaks around a page do not affect comparisons.
    QString Pagina(int tab) { return web.Navegador(tab)->toPlainText().trimmed(); }
};

}  // namespace

TEST(PaginasWeb, MarkersTitlesGroupsAndContents) {
    paginas::TArchivoPaginas p(kPaginas, "/base/");
    ASSERT_EQ(p.Paginas(), 4);
    EXPECT_EQ(p.Titulo(3), "Preguntas");
    ASSERT_EQ(p.Grupos().size(), 3u);
    // Groups: Lectura covers pages 1 and 2, Preguntas starts at page 3, and Notas holds page 4.
    EXPECT_EQ(p.Grupos()[1].primera, 3);
    EXPECT_TRUE(p.Grupos()[1].visible);
    EXPECT_FALSE(p.Grupos()[2].visible);
    // Page 1's lines come back joined with their CRLF breaks removed.
    EXPECT_EQ(p.Contenido(1), "uno <A HREF=\"@2\">ir</A><IMG SRC=\"/base/foto.png\">");
    EXPECT_EQ(p.Contenido(4), "cuatro");
    // Page 5 is past the last page and throws instead of returning empty text.
    EXPECT_THROW(p.Contenido(5), std::out_of_range);
    // Only "@" followed by digits names a page; "@x" and a "#" anchor give no page.
    EXPECT_EQ(paginas::PaginaDeEnlace("@12"), 12);
    EXPECT_EQ(paginas::PaginaDeEnlace("@x"), std::nullopt);
    EXPECT_EQ(paginas::PaginaDeEnlace("#arriba"), std::nullopt);
}

// Back twice lands on entry 1; adding 4 there discards 2 and 3, leaving the two entries 1 and 4.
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

    // Page 2 belongs to the Lectura group, so it replaces the text in tab 0 instead of opening a
    // tab, and it is recorded in the history.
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
    // A page past the end, a non-number, an external URL and another file are all ignored: no tab
    // is added and tab 2 keeps its page.
    for (const char* ignorado : {"@9", "@x", "http://ejemplo.org/", "otra.htm"}) v.web.Enlace(ignorado);
    EXPECT_EQ(v.web.Pestanas(), 3);
    EXPECT_EQ(v.Pagina(2), "cuatro");
}

TEST(TfWeb, NoContextMenuAndNoNavigationAway) {
    Visor v;
    QTextBrowser* nav = v.web.Navegador(0);
    EXPECT_EQ(nav->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(nav->viewport()->contextMenuPolicy(), Qt::NoContextMenu);
    // The browser follows no link on its own, so every click passes through the viewer's own link
    // handling.
    EXPECT_FALSE(nav->openLinks());
    EXPECT_FALSE(nav->openExternalLinks());
}

TEST(TfWeb, MissingFileFailsTheOpening) {
    testsupport::TempDir dir;
    TfWeb web;
    // A missing file throws `std::runtime_error` and leaves no tabs open.
    EXPECT_THROW(web.Open(dir / "no-existe.htm", dir.path()), std::runtime_error);
    EXPECT_EQ(web.Pestanas(), 0);
}

namespace {

// A form with a page button: the multiple-choice model that also reads the
// page keys, and nothing of its own on screen.
class TModeloConPaginas : public reactivos::TModeloReactivo1 {
protected:
    // Loads the base model first, then reads the page-button keys from the same root.
    void LoadTipo(pugi::xml_node raiz) override {
        TModeloReactivo1::LoadTipo(raiz);
        LeerBotonPaginas(raiz);
    }
};

// Builds no widgets of its own and shows no answers, so the page button is the only thing under
// test. `Modelo` hands the base class its member model.
class TFormaConPaginas : public TFormaReactivo {
public:
    using TFormaReactivo::TFormaReactivo;
    reactivos::TModeloReactivo& Modelo() override { return modelo_; }

protected:
    void ConstruirTipo() override {}
    void MostrarRespuestas() override {}

private:
    TModeloConPaginas modelo_;
};

}  // namespace

// The page button of an item whose page file cannot be opened tells the
// examinee with an error box, as the program does for a file it cannot open,
// and shows no viewer; a page file that is there opens the viewer, silently.
TEST(PageButton, APageFileThatCannotBeOpenedIsReported) {
    formtest::CarpetaMedios medios;
    testsupport::WriteFileBytes(medios.path() / "lectura.htm", kPaginas);
    // Three cases: a missing file, reported with its full path in the media folder; a "..\\" path,
    // reported as written; and a file that exists, which opens the viewer with no notice.
    const struct {
        const char* archivo;
        std::string mensaje;  // empty: the viewer opens
    } casos[] = {
        {"no-existe.htm", "No se puede abrir el archivo " + (medios.path() / "no-existe.htm").string()},
        {"..\\fuera.htm", "No se puede abrir el archivo ..\\fuera.htm"},
        {"lectura.htm", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.archivo);
        const std::string doc = formtest::Cambia(
            formtest::Cambia(formtest::Fixture("reactivo1.xml"), "<ingles>",
                             std::string("<arch_pagina>") + c.archivo + "</arch_pagina><ingles>"),
            "</pantalla>",
            "<pnlWeb><x>500</x><y>20</y><w>40</w><h>40</h><imagen>audio1.png</imagen></pnlWeb></pantalla>");
        NotificadorRegistro avisos;
        TContextoReactivo contexto = formtest::Contexto(medios);
        // Notices go to this recorder, so the test can read them instead of a box appearing.
        contexto.avisos = &avisos;
        TFormaConPaginas f(contexto);
        f.LoadItem(doc);
        f.show();
        auto* boton = f.findChild<TBotonImagen*>("btnWeb");
        ASSERT_TRUE(boton && boton->isVisible());

        // The examinee closes whatever modal window the click opens.
        QString titulo;
        // Every 10 ms the timer closes any modal window and records its title. This ends a modal
        // loop the click may start, which would otherwise block the test.
        QTimer cierra;
        QObject::connect(&cierra, &QTimer::timeout, [&titulo] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                titulo = w->windowTitle();
                w->close();
            }
        });
        cierra.start(10);
        QTest::mouseClick(boton, Qt::LeftButton, {}, boton->rect().center());
        QTest::qWait(30);
        cierra.stop();
        // An empty expected message means success: the viewer titled "Navegador" opened and
        // nothing was reported.
        if (c.mensaje.empty()) {
            EXPECT_EQ(titulo, "Navegador");
            EXPECT_TRUE(avisos.avisos.empty());
        } else {
            EXPECT_TRUE(titulo.isEmpty());
            ASSERT_EQ(avisos.avisos.size(), 1u);
            EXPECT_EQ(avisos.avisos[0].tipo, TipoAviso::Error);
            EXPECT_EQ(avisos.avisos[0].texto, c.mensaje);
        }
    }
}
