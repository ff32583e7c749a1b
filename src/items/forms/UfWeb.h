// The page viewer "Navegador": the pages of one page file, one tab per title
// group, links "@n" between pages, a back/forward history per tab. Only page
// links and jumps inside a page work; nothing navigates away, and there is
// no context menu.
#pragma once

#include <QDialog>
#include <QTextBrowser>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "UPaginasWeb.h"

class QTabWidget;

// A page's browser: pictures are read from the base folder only (media
// deciphered with `clave` first, then plain files).
class TNavegadorPagina : public QTextBrowser {
    Q_OBJECT
public:
    TNavegadorPagina(const std::filesystem::path& carpeta, std::string clave, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    std::filesystem::path carpeta_;
    std::string clave_;
};

class TfWeb : public QDialog {
    Q_OBJECT
public:
    explicit TfWeb(QWidget* parent = nullptr);

    // Opens the page file (read from disk) with `carpeta` as base folder (the
    // program's folder when empty) and shows page 1; pictures of the pages
    // are deciphered with `clave` (the media key). Throws std::runtime_error
    // when the file cannot be read.
    void Open(const std::filesystem::path& archivo, const std::filesystem::path& carpeta,
              std::string_view clave = {});

    // Shows page n in the tab of its title, creating the tab if needed;
    // n 0 empties the active tab. A page that does not exist is ignored.
    void MostrarPagina(int n, bool agregarHistorial);
    // A click on a link with this target.
    void Enlace(const QString& destino);
    void Atras();
    void Adelante();

    int Pestanas() const;
    int PestanaActiva() const;
    QString TituloPestana(int i) const;
    QTextBrowser* Navegador(int i) const;

private:
    int CreaPestana(const std::string& titulo, const std::string& contenido, int pagina,
                    bool agregarHistorial);
    static QString HtmlDePagina(const std::string& contenido);

    QTabWidget* tabs_;
    std::filesystem::path archivo_, carpeta_;
    std::string clave_;
    std::unique_ptr<paginas::TArchivoPaginas> paginas_;
    std::vector<paginas::THistorial> historiales_;  // one per tab
};
