/*
 * Implements the numeric answer box. The validator accepts a text only when the rules admit it.
 * The box shows the plain form (ParaEditar) while focused and the formatted form (AlSalir) once
 * left. The rules live in the validator, which the box creates as its Qt child and reads through
 * Reglas.
 */
#include "UEditNumerico.h"

#include <QKeyEvent>

QValidator::State TValidadorNumerico::validate(QString& input, int&) const {
    // Thousands separators are only shown, never typed.
    return reglas.Admite(input.toStdString()) ? Acceptable : Invalid;
}

TEditNumerico::TEditNumerico(QWidget* parent) : QLineEdit(parent), validador_(new TValidadorNumerico(this)) {
    setValidator(validador_);
    setAlignment(Qt::AlignCenter);
}

void TEditNumerico::SetReglas(const reactivos::TCajaNumerica& reglas) {
    validador_->reglas = reglas;
    // While focused, the text stays plain; otherwise it is reformatted at once under the new
    // rules.
    if (!hasFocus()) setText(QString::fromStdString(reglas.AlSalir(text().toStdString())));
}

void TEditNumerico::SetTextoMostrado(const std::string& texto) {
    const std::string mostrado = Reglas().AlSalir(texto);
    // A restored answer is formatted first, then turned plain again if the box is being edited.
    setText(QString::fromStdString(hasFocus() ? reactivos::TCajaNumerica::ParaEditar(mostrado) : mostrado));
}

std::string TEditNumerico::TextoMostrado() const { return Reglas().AlSalir(text().toStdString()); }

double TEditNumerico::Numero() const { return reactivos::TCajaNumerica::Numero(text().toStdString()); }

void TEditNumerico::focusInEvent(QFocusEvent* e) {
    setText(QString::fromStdString(reactivos::TCajaNumerica::ParaEditar(text().toStdString())));
    QLineEdit::focusInEvent(e);
    // Selecting after the base handler means that the next key typed replaces the whole number.
    selectAll();
}

void TEditNumerico::focusOutEvent(QFocusEvent* e) {
    const QString tecleado = text();
    setText(QString::fromStdString(Reglas().AlSalir(tecleado.toStdString())));
    QLineEdit::focusOutEvent(e);
    // The signal carries the plain text captured before it was reformatted.
    emit salida(tecleado);
}

void TEditNumerico::keyPressEvent(QKeyEvent* e) {
    // The keypad's decimal key types "." whatever the keyboard layout gives.
    if ((e->modifiers() & Qt::KeypadModifier) && (e->key() == Qt::Key_Comma || e->key() == Qt::Key_Period)) {
        insert(".");
        return;
    }
    if (enterAvanza_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        focusNextChild();
        return;
    }
    QLineEdit::keyPressEvent(e);
}
