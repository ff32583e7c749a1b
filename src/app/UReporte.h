// The score report ("Reporte"): the score table by area, shown modally when
// the exam ends.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <string>

class QPushButton;
class QTextBrowser;

class TFReporte : public QDialog {
    Q_OBJECT
public:
    explicit TFReporte(QWidget* parent = nullptr);
    // The table's HTML (UTF-8).
    void SetHtml(const std::string& html);

    QTextBrowser* htmlReporte;
    QPushButton* btnCancelar;

    // The window's background picture (Image1); without one a plain dark
    // card is painted.
    void SetFondo(const QPixmap& fondo) { fondo_ = fondo; update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap fondo_;
};
