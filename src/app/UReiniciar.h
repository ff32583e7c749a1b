// The student record dialog ("Ficha"): the examinee types his student number,
// the dialog finds him in the working roster or lets him register with a name
// and a study programme, and he starts (result 1) or cancels (result 0).
#pragma once

#include <QDialog>
#include <QPixmap>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Fichas.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Notificador;

class TFTestDialog : public QDialog {
    Q_OBJECT
public:
    TFTestDialog(uint16_t claveFichas, Notificador& avisos, QWidget* parent = nullptr);

    // Remembers the working folder and fills the programme box from the
    // program folder's programme list (throws when it can't be read).
    void SetWorkingFolder(const std::filesystem::path& carpetaTrabajo, const std::filesystem::path& carpetaPrograma);
    // Texts of the settings file (Windows-1252); the title is HTML.
    void SetTextos(const std::string& titulo, const std::string& ficha, const std::string& nombre,
                   const std::string& carrera, const std::string& instrucciones);

    // The record on display (Windows-1252).
    const std::string& Ficha() const { return ficha_; }
    const std::string& Nombre() const { return nombre_; }
    const std::string& Carrera() const { return carrera_; }
    const std::string& Paquete() const { return paquete_; }

    // Today's date as "dd/mm/yyyy" for registrations; tests fix it.
    std::function<std::string()> Hoy;

    // The dialog's result: 1 start, 0 cancel.
    int Resultado() const { return tag_; }

    // The window's background picture (Image1); without one a plain dark
    // card is painted.
    void SetFondo(const QPixmap& fondo) { fondo_ = fondo; update(); }

    void btnBuscarClick();
    void btnRegistrarClick();
    void btnIniciarClick();
    void btnCancelarClick();

    QLineEdit* edFicha;
    QLineEdit* edNombre;
    QComboBox* edCarrera;
    QFrame* pnlDatos;
    QPushButton* btnBuscar;
    QPushButton* btnRegistrar;
    QPushButton* btnIniciar;
    QPushButton* btnCancelar;
    QLabel* lblTitulo;
    QLabel* lblFicha;
    QLabel* lblNombre;
    QLabel* lblCarrera;
    QLabel* lblInst;

    // Escape and the window's close button: in registration they go back to
    // the search, as "Cancelar" does; otherwise nothing. Only "Cancelar"
    // ends the dialog without starting.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The programme field's caption as a word of a sentence.
    std::string PalabraCarrera() const;
    void ModoBusqueda();
    void ModoRegistro();
    bool EnRegistro() const;
    void SoloLectura(QLineEdit* edit, bool soloLectura);

    TFichas fichas_;
    TLista lista_;
    Notificador& avisos_;
    std::filesystem::path carpetaTrabajo_;
    std::string ficha_, nombre_, carrera_, paquete_;
    int tag_ = 0;
    QPixmap fondo_;
};

// Whether a key typed into the student number field is taken: letters and
// digits only, so the number can safely become part of a file name.
bool CaracterFichaAdmitido(QChar c);
