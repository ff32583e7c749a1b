// The token text of the token items: paragraphs of HTML whose tokens are
// links. TVistaTokens draws the text, finds the token under a point, keeps a
// keyboard focus that walks the tokens in reading order (Tab, Shift+Tab)
// and shows it, and names each token for screen readers. TTextoTokens puts
// it in a scroll box for texts longer than their panel.
//
// The view reports, and the item forms decide: `activado` for a click or
// Enter/Space on a token, `presionado` when the button goes down on a token
// (the start of a drag), `soltado` when the button comes up anywhere (the
// end of one), `tecla` for other keys on the focused token.
#pragma once

#include <QScrollArea>
#include <QTextDocument>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TVistaTokens : public QWidget {
    Q_OBJECT
public:
    // One place of a token in the text; a token written twice has two.
    struct TOcurrencia {
        QString destino;  // the link target: the token's id
        QString texto;    // the text shown in its place
        QRect rect;       // in the view
    };
    using TNombrador = std::function<QString(const TOcurrencia&, int indice)>;

    explicit TVistaTokens(QWidget* parent = nullptr);
    ~TVistaTokens() override;

    // `html` is document text (Windows-1252 bytes). The focus stays on the
    // same place of the text when the text is rewritten.
    void SetHtml(const std::string& html);
    void SetColorTexto(const QColor& color);
    void SetAnchoTexto(int ancho);
    // Links in `color` (invalid: the text's own) and underlined or not.
    void SetEstiloEnlaces(const QColor& color, bool subrayado);
    // How a token is named for screen readers; default: its text.
    void SetNombrador(TNombrador nombrador) { nombrador_ = std::move(nombrador); }

    int Cantidad() const { return static_cast<int>(ocurrencias_.size()); }
    const TOcurrencia& Ocurrencia(int i) const { return ocurrencias_[i]; }
    QString NombreAccesible(int i) const;
    QString TextoPlano() const { return doc_.toPlainText(); }
    // The token place under a point of the view; -1 for none.
    int OcurrenciaEn(const QPoint& pos) const;
    // The first place of a token; -1 for none.
    int PrimeraDe(const QString& destino) const;

    int Foco() const { return foco_; }
    // Whether the last `activado` came from the keyboard.
    bool PorTeclado() const { return porTeclado_; }
    void SetFoco(int i);
    // A token drawn with a frame of its own (a phrase being carried).
    void SetMarcado(int i);

signals:
    void activado(int i);
    void presionado(int i, QPoint pos);
    void soltado(QPoint pos);
    void tecla(int i, int key);
    void focoCambiado(int i);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Rehacer();
    void AvisaFoco();

    QTextDocument doc_;
    QString html_;
    QColor colorTexto_ = Qt::black;
    std::vector<TOcurrencia> ocurrencias_;
    TNombrador nombrador_;
    int foco_ = -1;
    int marcado_ = -1;
    int presionado_ = -1;
    bool porTeclado_ = false;
};

class TTextoTokens : public QScrollArea {
    Q_OBJECT
public:
    explicit TTextoTokens(QWidget* parent = nullptr);
    TVistaTokens* Vista() const { return vista_; }
    void SetHtml(const std::string& html);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void Ajusta();
    TVistaTokens* vista_;
};
