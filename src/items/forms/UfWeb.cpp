/*
 * Runs the page viewer. Open reads the page file and builds the pages model. The first
 * MostrarPagina makes a tab for each shown title group, and later pages go to the tab whose text
 * matches their title. Clicked links go through Enlace to a page number, and Atras and Adelante
 * replay the current tab's history without adding to it. historiales_ stays parallel to the tabs,
 * so a tab's index selects its history.
 */
#include "UfWeb.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "SinEnlaces.h"
#include "UCargaImagenes.h"
#include "Win1252Qt.h"

TNavegadorPagina::TNavegadorPagina(const std::filesystem::path& carpeta, std::string clave, QWidget* parent)
    : QTextBrowser(parent), carpeta_(carpeta), clave_(std::move(clave)) {
    // The browser follows no link itself. TfWeb handles anchorClicked.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    viewport()->setContextMenuPolicy(Qt::NoContextMenu);
}

QVariant TNavegadorPagina::loadResource(int type, const QUrl& name) {
    // Only images are served. Every other resource type gets an empty QVariant.
    if (type != QTextDocument::ImageResource) return QVariant();
    const std::filesystem::path ruta =
        name.isLocalFile() ? name.toLocalFile().toStdString() : name.path().toStdString();
    std::error_code ec;
    const auto real = std::filesystem::weakly_canonical(ruta, ec);
    const auto base = std::filesystem::weakly_canonical(carpeta_, ec);
    // A picture is loaded only when its resolved path lies inside the resolved base folder. A
    // relative path that is empty or starts with "..", or an error left in ec, rejects it.
    const auto rel = real.lexically_relative(base);
    if (ec || rel.empty() || *rel.begin() == "..") return QVariant();
    QImage img;
    // Tries the media reader with the key first, then the plain picture reader with an empty key.
    // It returns an empty QVariant when both fail.
    if (CargaPicture(img, real, clave_) || CargaGDIPPicture(img, real, {})) return img;
    return QVariant();
}

TfWeb::TfWeb(QWidget* parent) : QDialog(parent), tabs_(new QTabWidget(this)) {
    setWindowTitle("Navegador");
    setObjectName("fWeb");
    resize(760, 560);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(tabs_);
}

QString TfWeb::HtmlDePagina(const std::string& contenido) {
    // Pictures that carry a link (IMG ... HREF="@n") become linked pictures.
    static const QRegularExpression imgHref(R"re(<img\b([^>]*?)\bhref\s*=\s*"([^"]*)"([^>]*)>)re",
                                            QRegularExpression::CaseInsensitiveOption);
    QString html = win1252::ToQString(contenido);
    // For example, <IMG SRC="a.jpg" HREF="@3"> becomes <a href="@3"><img SRC="a.jpg" ></a>.
    html.replace(imgHref, "<a href=\"\\2\"><img\\1\\3></a>");
    return html;
}

void TfWeb::Open(const std::filesystem::path& archivo, const std::filesystem::path& carpeta,
                 std::string_view clave) {
    clave_ = clave;
    carpeta_ =
        carpeta.empty() ? std::filesystem::path(QApplication::applicationDirPath().toStdString()) : carpeta;
    archivo_ = archivo;
    std::string base = carpeta_.string();
    // The base passed to the pages model ends in one '/' unless it is empty.
    if (!base.empty() && base.back() != '/') base += '/';
    // The page file is media: a link in its place is not followed.
    auto contenido = sinenlaces::LeeDentro(carpeta_, archivo);
    // On this throw, clave_, carpeta_ and archivo_ are already replaced, but the old pages and
    // tabs remain.
    if (!contenido) throw std::runtime_error("cannot open " + archivo.string());
    paginas_ = std::make_unique<paginas::TArchivoPaginas>(std::move(*contenido), win1252::FromUtf8(base));
    historiales_.clear();
    while (tabs_->count() > 0) delete tabs_->widget(0);
    // With no tabs open, this call builds one tab per shown group.
    MostrarPagina(1, true);
}

int TfWeb::CreaPestana(const std::string& titulo, const std::string& contenido, int pagina,
                       bool agregarHistorial) {
    auto* pagina_ = new QWidget;
    auto* l = new QVBoxLayout(pagina_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* barra = new QWidget;
    barra->setFixedHeight(29);
    auto* lb = new QHBoxLayout(barra);
    lb->setContentsMargins(2, 2, 2, 2);
    auto* atras = new QToolButton;
    atras->setObjectName("btnAtras");
    atras->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    auto* adelante = new QToolButton;
    adelante->setObjectName("btnAdelante");
    adelante->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    auto* caja = new QLineEdit(win1252::ToQString(titulo));
    caja->setReadOnly(true);
    lb->addWidget(atras);
    lb->addWidget(adelante);
    lb->addWidget(caja);
    auto* nav = new TNavegadorPagina(carpeta_, clave_, pagina_);
    nav->setObjectName("navegador");
    l->addWidget(barra);
    l->addWidget(nav);
    connect(atras, &QToolButton::clicked, this, &TfWeb::Atras);
    connect(adelante, &QToolButton::clicked, this, &TfWeb::Adelante);
    connect(nav, &QTextBrowser::anchorClicked, this, [this, nav](const QUrl& url) {
        const QString destino = url.toString();
        // A link with '#' but no '@' jumps inside this page. Anything else goes to Enlace as a
        // page link.
        if (destino.contains('#') && !destino.contains('@'))
            nav->scrollToAnchor(url.fragment());
        else
            Enlace(destino);
    });
    nav->setHtml(HtmlDePagina(contenido));
    const int i = tabs_->addTab(pagina_, win1252::ToQString(titulo));
    // addTab appends at the end, so the history appended here has the same index as the new tab.
    historiales_.emplace_back();
    if (agregarHistorial) historiales_.back().Agregar(archivo_.string(), pagina);
    tabs_->setCurrentIndex(i);
    return i;
}

void TfWeb::MostrarPagina(int n, bool agregarHistorial) {
    if (!paginas_) return;
    if (n == 0) {
        if (auto* nav = Navegador(tabs_->currentIndex())) nav->clear();
        return;
    }
    // Pages are numbered 1 to Paginas(). Anything outside that range, or a file with no pages, is
    // ignored.
    if (paginas_->Paginas() == 0 || n < 0 || n > paginas_->Paginas()) return;
    if (tabs_->count() == 0) {
        const auto& grupos = paginas_->Grupos();
        for (size_t g = 0; g < grupos.size(); ++g) {
            // Group 0 always gets a tab. Later groups get one only when visible. Each tab opens at
            // its group's first page, and the first tab is made current.
            if (g > 0 && !grupos[g].visible) continue;
            const int p = grupos[g].primera;
            CreaPestana(paginas_->Titulo(p), paginas_->Contenido(p), p, agregarHistorial);
        }
        tabs_->setCurrentIndex(0);
        return;
    }
    const QString titulo = win1252::ToQString(paginas_->Titulo(n));
    // Tabs are matched by their text, which is the page title. The first match is reused and its
    // browser reloaded.
    for (int i = 0; i < tabs_->count(); ++i) {
        if (tabs_->tabText(i) != titulo) continue;
        tabs_->setCurrentIndex(i);
        if (agregarHistorial) historiales_[i].Agregar(archivo_.string(), n);
        Navegador(i)->setHtml(HtmlDePagina(paginas_->Contenido(n)));
        return;
    }
    // When no tab has this title, a new tab is created and made current.
    CreaPestana(paginas_->Titulo(n), paginas_->Contenido(n), n, agregarHistorial);
}

void TfWeb::Enlace(const QString& destino) {
    if (const auto n = paginas::PaginaDeEnlace(win1252::FromQString(destino))) MostrarPagina(*n, true);
}

void TfWeb::Atras() {
    const int i = tabs_->currentIndex();
    if (i < 0) return;
    // History steps pass false, so going back or forward records no new entry.
    if (const auto n = historiales_[i].Atras()) MostrarPagina(*n, false);
}

void TfWeb::Adelante() {
    const int i = tabs_->currentIndex();
    if (i < 0) return;
    if (const auto n = historiales_[i].Adelante()) MostrarPagina(*n, false);
}

int TfWeb::Pestanas() const { return tabs_->count(); }
int TfWeb::PestanaActiva() const { return tabs_->currentIndex(); }
QString TfWeb::TituloPestana(int i) const { return tabs_->tabText(i); }

QTextBrowser* TfWeb::Navegador(int i) const {
    QWidget* w = tabs_->widget(i);
    return w ? w->findChild<QTextBrowser*>("navegador") : nullptr;
}
