// HTML labels: the item documents' HTML texts (FONT with COLOR, FACE, SIZE
// and BGCOLOR, A HREF links, P, BR, SUP, tables, entities such as &infin;
// and &nbsp;, IMG pictures named by file name) drawn on Qt rich text over a
// transparent background. Pictures come only from a picture container;
// nothing is read from disk or the network.
#pragma once

#include <QImage>
#include <QTextDocument>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "Win1252.h"

// Pictures of an item under their file names, shared by its HTML labels.
class TContenedorImagenes {
public:
    // Pictures are added under the name the document gives them, and found
    // under the name the label's HTML (already converted) asks for.
    void Agregar(const win1252::TextoDoc& nombre, const QImage& imagen);
    bool Contiene(const win1252::TextoDoc& nombre) const;
    QImage Buscar(const QString& nombre) const;

private:
    std::map<QString, QImage> imagenes_;
};

// Document HTML as Qt rich text understands it (BGCOLOR of FONT becomes a
// background style).
QString HtmlParaQt(const QString& html);

// Rich text that never reads anything from disk or the network: item HTML
// may show a picture only from its item's picture container (none: no
// pictures), so an IMG SRC naming any other file shows nothing.
class TDocumentoHtml : public QTextDocument {
public:
    using QTextDocument::QTextDocument;
    std::shared_ptr<const TContenedorImagenes> imagenes;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// For widgets that lay out rich text themselves (QLabel): the same HTML
// without its pictures, since such a widget would look them up on disk.
QString HtmlSinImagenes(const QString& html);

class THtmlLabel : public QWidget {
    Q_OBJECT
public:
    explicit THtmlLabel(QWidget* parent = nullptr);

    // `html` is document text (Windows-1252 bytes).
    void SetHtml(const std::string& html);
    void SetHtml(const win1252::TextoDoc& html) { SetHtml(html.Bytes()); }
    void SetHtmlQt(const QString& html);
    void SetColorTexto(const QColor& color);
    // Space between the edge and the text (none unless set).
    void SetMargen(int pixeles);
    void SetImagenes(std::shared_ptr<const TContenedorImagenes> imagenes);

    QString TextoPlano() const { return doc_.toPlainText(); }
    // The link target under a point of the label, empty when there is none.
    QString EnlaceEn(const QPoint& pos) const;
    QSize sizeHint() const override;

signals:
    // A link was clicked; `destino` is its HREF value.
    void enlace(const QString& destino);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    TDocumentoHtml doc_;
    QString html_;  // as given, laid out again when the font changes
    QColor colorTexto_ = Qt::black;
    QString enlacePresionado_;
};
