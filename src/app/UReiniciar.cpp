/*
 * Runs the login dialog in two modes. In search mode the examinee types a student number and
 * Buscar looks it up in Tesvar1.dat in the working folder: a match fills the name and programme
 * and enables Iniciar, while a miss switches to registration mode. In registration mode the number
 * is locked, the examinee enters a name and picks a programme from the list loaded from
 * Tesvar2.dat, and Registrar appends a line and searches again. SetWorkingFolder must run before
 * either button, since both read the folder it stores. Any typing in the number field disables
 * Iniciar again, so Iniciar only ever starts the record on display.
 */
#include "UReiniciar.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <exception>

#include "Avisos.h"
#include "Tarjeta.h"
#include "Win1252Qt.h"

namespace {

const QString kArial = QStringLiteral("Arial");

// Makes a 72 x 24 button at (x, y) with background `fondo` and text colour `letra`; hover or focus
// keeps the background and adds a light border. Tab-only focus means a mouse click leaves the
// focus in the field being typed.
QPushButton* Boton(QWidget* padre, const QString& texto, const QString& fondo, const QString& letra, int x, int y) {
    auto* b = new QPushButton(texto, padre);
    b->setGeometry(x, y, 72, 24);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::TabFocus);
    b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:9px;"
                                    "font:bold 12px Arial;}"
                                    "QPushButton:hover,QPushButton:focus{background:%1;border:2px solid #f0f0f0;}"
                                    "QPushButton:disabled{background:#5a5a5a;color:#8a8a8a;}")
                         .arg(fondo, letra));
    return b;
}

// The label is placed but not sized; callers resize it or call adjustSize after setting its text.
QLabel* Etiqueta(QWidget* padre, int x, int y, const QString& estilo) {
    auto* l = new QLabel(padre);
    l->move(x, y);
    l->setStyleSheet(estilo);
    return l;
}

}  // namespace

// A letter or digit whose code is below 0x100: 'ñ' (0xF1) passes, a letter beyond that range or
// any punctuation does not.
bool CaracterFichaAdmitido(QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x100; }

// The frameless, translucent window shows only what paintEvent draws, the card and its background.
// fichas_ and lista_ are built with the same key.
TFTestDialog::TFTestDialog(uint16_t claveFichas, Notificador& avisos, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), fichas_(claveFichas, avisos), lista_(claveFichas),
      avisos_(avisos) {
    setObjectName("TFTestDialog");
    setWindowTitle(QStringLiteral("Ficha"));
    setFixedSize(498, 445);
    setAttribute(Qt::WA_TranslucentBackground);
    // Gives the date written into each registered line, as day/month/four-digit year.
    Hoy = [] { return QDate::currentDate().toString("dd/MM/yyyy").toStdString(); };

    auto* label1 = Etiqueta(this, 36, 12, "color:rgb(184,215,0);font:13px Arial;");
    label1->setText(QStringLiteral("Iniciar demo"));
    label1->adjustSize();
    auto* label2 = Etiqueta(this, 357, 119, "color:grey;font:11px Arial;");
    label2->setText(QStringLiteral("v. 1.38"));
    label2->adjustSize();

    const QString texto = QStringLiteral("color:silver;font:bold 12px Arial;");
    lblTitulo = Etiqueta(this, 55, 126, "color:silver;font:12px Arial;");
    lblTitulo->setObjectName("lblTitulo");
    lblTitulo->resize(400, 60);
    lblTitulo->setTextFormat(Qt::RichText);
    lblTitulo->setWordWrap(true);
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblFicha = Etiqueta(this, 32, 193, texto);
    lblFicha->setObjectName("lblFicha");

    edFicha = new QLineEdit(this);
    edFicha->setObjectName("edFicha");
    edFicha->setGeometry(72, 191, 116, 21);
    edFicha->setContextMenuPolicy(Qt::NoContextMenu);
    // Keys reach eventFilter before the field, which filters, upper-cases or consumes them.
    edFicha->installEventFilter(this);
    // Pasted text obeys the same rule as typed keys.
    connect(edFicha, &QLineEdit::textEdited, this, [this](const QString& t) {
        QString limpio;
        for (QChar c : t)
            if (CaracterFichaAdmitido(c)) limpio += c.toUpper();
        // setText runs only when something was removed or upper-cased, e.g. a pasted "ab-1"
        // becomes "AB1". setText does not emit textEdited, so this never loops.
        if (limpio != t) edFicha->setText(limpio);
        // Whatever was edited, the record shown no longer matches the field.
        btnIniciar->setEnabled(false);
    });

    btnBuscar = Boton(this, QStringLiteral("Buscar"), "#f28c28", "#1e1e1e", 193, 194);
    btnBuscar->setObjectName("btnBuscar");
    // 20 high, to sit beside the 21-high number field.
    btnBuscar->resize(72, 20);

    pnlDatos = new QFrame(this);
    pnlDatos->setObjectName("pnlDatos");
    pnlDatos->setGeometry(17, 213, 459, 77);
    lblNombre = Etiqueta(pnlDatos, 4, 8, texto);
    lblNombre->setObjectName("lblNombre");
    edNombre = new QLineEdit(pnlDatos);
    edNombre->setObjectName("edNombre");
    edNombre->setGeometry(60, 6, 395, 21);
    edNombre->installEventFilter(this);
    // A pasted or edited name is upper-cased and stripped of commas, e.g. "ana, ruiz" becomes "ANA
    // RUIZ".
    connect(edNombre, &QLineEdit::textEdited, this, [this](const QString& t) {
        QString limpio = t.toUpper();
        limpio.remove(QLatin1Char(','));
        if (limpio != t) edNombre->setText(limpio);
    });
    lblCarrera = Etiqueta(pnlDatos, 4, 32, texto);
    lblCarrera->setObjectName("lblCarrera");
    edCarrera = new QComboBox(pnlDatos);
    edCarrera->setObjectName("edCarrera");
    edCarrera->setGeometry(4, 50, 450, 24);

    auto* shape1 = new QFrame(this);
    shape1->setGeometry(18, 297, 449, 1);
    shape1->setStyleSheet("background:grey;");

    btnRegistrar = Boton(this, QStringLiteral("Registrar"), "#9acd32", "#1e1e1e", 242, 304);
    btnRegistrar->setObjectName("btnRegistrar");
    btnIniciar = Boton(this, QStringLiteral("Iniciar"), "#f28c28", "#1e1e1e", 321, 304);
    btnIniciar->setObjectName("btnIniciar");
    btnCancelar = Boton(this, QStringLiteral("Cancelar"), "#d0312d", "white", 399, 304);
    btnCancelar->setObjectName("btnCancelar");

    lblInst = Etiqueta(this, 55, 329, "color:silver;font:bold 12px Arial;");
    lblInst->setObjectName("lblInst");
    lblInst->resize(400, 101);
    lblInst->setWordWrap(true);
    lblInst->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    // The readOnly selector only takes effect after SoloLectura re-polishes the field.
    setStyleSheet(QStringLiteral(
        "QLineEdit{background:rgb(74,74,74);color:silver;font:bold 12px Arial;border:1px solid #5c5c5c;}"
        "QLineEdit[readOnly=\"true\"]{background:rgb(44,44,44);}"
        "QComboBox{background:rgb(74,74,74);color:silver;font:bold 12px Arial;border:1px solid #5c5c5c;}"
        "QComboBox:disabled{background:rgb(44,44,44);}"
        "QComboBox QAbstractItemView{background:rgb(74,74,74);color:silver;selection-background-color:#f28c28;}"));

    // Screen readers name the fields whatever captions the settings give.
    edFicha->setAccessibleName(QStringLiteral("Número de ficha"));
    edNombre->setAccessibleName(QStringLiteral("Nombre"));
    edCarrera->setAccessibleName(QStringLiteral("Carrera"));
    // A mnemonic in a caption set by SetTextos moves the focus to its field.
    lblFicha->setBuddy(edFicha);
    lblNombre->setBuddy(edNombre);
    lblCarrera->setBuddy(edCarrera);

    connect(btnBuscar, &QPushButton::clicked, this, &TFTestDialog::btnBuscarClick);
    connect(btnRegistrar, &QPushButton::clicked, this, &TFTestDialog::btnRegistrarClick);
    connect(btnIniciar, &QPushButton::clicked, this, &TFTestDialog::btnIniciarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFTestDialog::btnCancelarClick);

    // Nothing can be started until a look-up succeeds.
    btnIniciar->setEnabled(false);
    ModoBusqueda();
    if (QScreen* s = QApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

// Stores the folder that Buscar and Registrar read and write, and fills the programme box from the
// list. Index -1 leaves no programme chosen until registration picks one.
void TFTestDialog::SetWorkingFolder(const std::filesystem::path& carpetaTrabajo,
                                    const std::filesystem::path& carpetaPrograma) {
    carpetaTrabajo_ = carpetaTrabajo;
    lista_.LoadList(carpetaPrograma / "Tesvar2.dat");
    edCarrera->clear();
    for (const auto& n : lista_.Names()) edCarrera->addItem(win1252::ToQString(n));
    edCarrera->setCurrentIndex(-1);
}

void TFTestDialog::SetTextos(const std::string& titulo, const std::string& ficha, const std::string& nombre,
                             const std::string& carrera, const std::string& instrucciones) {
    lblTitulo->setText(win1252::ToQString(titulo));
    // The captions come from the settings, so each label is resized to its text.
    for (auto [l, t] : {std::pair{lblFicha, &ficha}, {lblNombre, &nombre}, {lblCarrera, &carrera}}) {
        l->setText(win1252::ToQString(*t));
        l->adjustSize();
    }
    lblInst->setText(win1252::ToQString(instrucciones));
}

void TFTestDialog::SoloLectura(QLineEdit* edit, bool soloLectura) {
    edit->setReadOnly(soloLectura);
    edit->style()->unpolish(edit);  // the style sheet depends on readOnly
    edit->style()->polish(edit);
}

// The mode is read from the Registrar button; isHidden, unlike isVisible, is correct even before
// the dialog is shown.
bool TFTestDialog::EnRegistro() const { return !btnRegistrar->isHidden(); }

// The number becomes editable again. The name is locked, and the programme is disabled and
// emptied; an open popup is closed first.
void TFTestDialog::ModoBusqueda() {
    btnBuscar->show();
    pnlDatos->hide();
    btnRegistrar->hide();
    SoloLectura(edFicha, false);
    SoloLectura(edNombre, true);
    edCarrera->hidePopup();
    edCarrera->setEnabled(false);
    edCarrera->setCurrentIndex(-1);
    edFicha->setFocus();
}

// The number is locked, so the line that is registered carries exactly the number that was
// searched. The name starts empty and the first programme is preselected when there is one.
void TFTestDialog::ModoRegistro() {
    pnlDatos->show();
    btnBuscar->hide();
    btnRegistrar->show();
    SoloLectura(edFicha, true);
    edNombre->clear();
    SoloLectura(edNombre, false);
    edCarrera->setEnabled(true);
    edCarrera->setCurrentIndex(edCarrera->count() > 0 ? 0 : -1);
    edNombre->setFocus();
}

bool TFTestDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* tecla = static_cast<QKeyEvent*>(event);
    if (watched == edFicha) {
        // A key that types (a character, Enter, Backspace, also a refused
        // one) makes the record on display stale; moving the focus with Tab
        // does not, so "Iniciar" can be reached by keyboard.
        const bool navega = tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab;
        if (!navega && !tecla->text().isEmpty()) btnIniciar->setEnabled(false);
        // Enter is consumed here, so the dialog's own Enter handling never sees it and the dialog
        // stays open.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            btnBuscarClick();
            return true;
        }
        const QString t = tecla->text();
        // A printable character is inserted by hand, upper-cased: 'a' enters 'A', and '-' or any
        // key while the field is read-only is dropped. Backspace, the arrows and Tab fall through
        // to the field.
        if (t.size() == 1 && t[0].isPrint()) {
            if (!CaracterFichaAdmitido(t[0]) || edFicha->isReadOnly()) return true;
            edFicha->insert(t.toUpper());
            return true;
        }
    } else if (watched == edNombre) {
        // Names are kept in upper case, like the roster's, and never hold the
        // roster's delimiter, which would shift the programme and package
        // fields of the registered line.
        const QString t = tecla->text();
        // Swallowed in either mode, so a comma never reaches the name.
        if (t == QStringLiteral(",")) return true;
        // Lower-case letters are inserted as upper case; other printable characters are left to
        // the field.
        if (t.size() == 1 && t[0].isPrint() && t[0].isLower() && !edNombre->isReadOnly()) {
            edNombre->insert(t.toUpper());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFTestDialog::btnBuscarClick() {
    // The record on display is cleared, so there is nothing to start until
    // the look-up finds one.
    btnIniciar->setEnabled(false);
    ficha_.clear();
    nombre_.clear();
    carrera_.clear();
    paquete_.clear();
    pnlDatos->hide();
    const std::string numero = win1252::FromQString(edFicha->text());
    if (numero.empty()) {
        avisos_.Muestra(TipoAviso::Informacion, "Teclea el número de ficha ");
        return;
    }
    bool encontrada = false;
    try {
        // FindRecord may throw as well as return false; only a false result leads to registration.
        encontrada = fichas_.FindRecord(numero, carpetaTrabajo_ / "Tesvar1.dat");
    } catch (const std::exception& e) {
        // Only this look-up fails; the examinee can try again.
        avisos_.Muestra(TipoAviso::Error,
                        "No se pudo leer la lista de fichas; inténtalo de nuevo. Si el problema sigue, avisa al "
                        "aplicador.\n(" + std::string(e.what()) + ")");
        edFicha->setFocus();
        return;
    }
    if (encontrada) {
        pnlDatos->show();
        ficha_ = numero;
        // Fields 2 to 4 of the record are the name, the programme code and the package, the order
        // btnRegistrarClick writes.
        nombre_ = fichas_.Field(2);
        carrera_ = fichas_.Field(3);
        paquete_ = fichas_.Field(4);
        edNombre->setText(win1252::ToQString(nombre_));
        int elegido = -1;
        // The programme is matched case-insensitively by code; no match leaves the box at -1
        // (empty) while Iniciar still enables.
        for (int i = 0; i < lista_.Count(); ++i)
            if (win1252::EqualsNoCase(lista_.Code(i), carrera_)) {
                elegido = i;
                break;
            }
        edCarrera->setCurrentIndex(elegido);
        edFicha->setFocus();
        btnIniciar->setEnabled(true);
    } else {
        ModoRegistro();
        // A mistyped number would otherwise start a second examinee.
        avisos_.Muestra(TipoAviso::Informacion,
                        "El número de ficha " + edFicha->text().toStdString() +
                            " no está en la lista.\nSi es correcto, escribe tu nombre, elige tu " + PalabraCarrera() +
                            " y pulsa «Registrar».\nSi no, pulsa «Cancelar» para corregirlo.");
    }
}

// Builds the programme word used in messages from the caption: "Carrera:" gives "carrera", and an
// empty caption falls back to "carrera".
std::string TFTestDialog::PalabraCarrera() const {
    QString t = lblCarrera->text().trimmed();
    while (t.endsWith(QLatin1Char(':'))) t.chop(1);
    t = t.trimmed().toLower();
    return t.isEmpty() ? std::string("carrera") : t.toStdString();
}

void TFTestDialog::btnRegistrarClick() {
    const int i = edCarrera->currentIndex();
    if (edNombre->text().trimmed().isEmpty()) {
        avisos_.Muestra(TipoAviso::Informacion, "Teclea tu nombre para registrarte.");
        edNombre->setFocus();
        return;
    }
    // -1 means no programme was picked; an empty list gets its own message because no choice is
    // possible.
    if (i < 0) {
        avisos_.Muestra(TipoAviso::Informacion,
                        edCarrera->count() == 0
                            ? "No hay opciones de " + PalabraCarrera() + " para elegir; avisa al aplicador."
                            : "Elige tu " + PalabraCarrera() + " para registrarte.");
        edCarrera->setFocus();
        return;
    }
    // A second look at the number and the name before they go into the
    // roster for good.
    if (!avisos_.Pregunta("¿Registrar la ficha " + edFicha->text().toStdString() + " a nombre de " +
                          edNombre->text().toStdString() + " (" + edCarrera->currentText().toStdString() +
                          ")?\nRevisa que el número y el nombre estén bien escritos: con ese número entrarás a tu "
                          "examen.")) {
        edNombre->setFocus();
        return;
    }
    // The wait cursor covers only the append and is restored before any message shows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Writes six comma-separated fields: number, name, code, package, date and 0. The filters keep
    // commas out of the name, so the fields cannot shift.
    const std::string linea = win1252::FromQString(edFicha->text()) + "," + win1252::FromQString(edNombre->text()) +
                              "," + lista_.Code(i) + "," + lista_.PackageNumber(i) + "," + Hoy() + ",0";
    const bool ok = fichas_.AppendRecord(linea, carpetaTrabajo_ / "Tesvar1.dat");
    QApplication::restoreOverrideCursor();
    if (ok) {
        // Returns to search mode and repeats the look-up, so the new record shows and enables
        // Iniciar the same way a found one does.
        ModoBusqueda();
        btnBuscarClick();
    } else {
        avisos_.Muestra(TipoAviso::Error, "No se pueden registrar los datos. ");
    }
}

void TFTestDialog::btnIniciarClick() {
    // tag_ 1 marks a start; btnCancelarClick sets 0.
    tag_ = 1;
    accept();
}

void TFTestDialog::btnCancelarClick() {
    // Cancel inside registration only goes back to search mode and keeps the dialog open.
    if (EnRegistro()) {
        ModoBusqueda();
        return;
    }
    tag_ = 0;
    QDialog::reject();
}

// Escape or a close request in registration mode returns to search mode; otherwise it does
// nothing, so btnCancelarClick's QDialog::reject is the only way to close without starting.
void TFTestDialog::reject() {
    if (EnRegistro()) ModoBusqueda();
}

void TFTestDialog::paintEvent(QPaintEvent*) { PintaTarjeta(*this, fondo_, 34); }
