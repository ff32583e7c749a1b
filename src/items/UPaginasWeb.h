// The page files of items: an HTML text cut into numbered pages by marker
// lines ("<PAGINA" ... ">title<"), pages with the same title in a row forming
// one group (one tab of the page viewer), and the viewer's per-tab history.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace paginas {

struct TGrupo {
    int primera = 1;       // number of its first page
    bool visible = false;  // the first page is marked VISIBLE="TRUE": a tab at opening
};

class TArchivoPaginas {
public:
    // `texto` is the file's text; every ".\" in it becomes `carpetaBase`.
    TArchivoPaginas(const std::string& texto, const std::string& carpetaBase);

    int Paginas() const { return static_cast<int>(marcas_.size()); }
    const std::vector<TGrupo>& Grupos() const { return grupos_; }
    // Title and HTML content of page n (1-based); std::out_of_range for a
    // page that does not exist.
    const std::string& Titulo(int n) const;
    std::string Contenido(int n) const;

private:
    std::vector<std::string> lineas_;
    std::vector<size_t> marcas_;  // line of each page's marker
    std::vector<std::string> titulos_;
    std::vector<TGrupo> grupos_;
};

// The page number of a link target "@n" (after the "@", at most 10
// characters); none when the target is no page link.
std::optional<int> PaginaDeEnlace(const std::string& destino);

// Back/forward history of one tab: entries "file;page", one selected.
class THistorial {
public:
    void Agregar(const std::string& archivo, int pagina);
    // The page of the previous / next entry, selecting it; none at the ends.
    std::optional<int> Atras();
    std::optional<int> Adelante();
    int Entradas() const { return static_cast<int>(entradas_.size()); }
    int Seleccionada() const { return sel_; }

private:
    std::optional<int> PaginaDe(int indice) const;
    std::vector<std::string> entradas_;
    int sel_ = -1;
};

}  // namespace paginas
