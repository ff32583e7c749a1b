// The validating numeric answer box: a line edit that takes only what its
// rules (reactivos::TCajaNumerica) admit, refusing anything else silently,
// shows its number formatted once it is left (decimal places, thousands
// separators, blank-when-zero) and plain while it is edited.
#pragma once

#include <QLineEdit>
#include <QValidator>
#include <string>

#include "UCajaNumerica.h"

class TValidadorNumerico : public QValidator {
public:
    explicit TValidadorNumerico(QObject* parent = nullptr) : QValidator(parent) {}
    reactivos::TCajaNumerica reglas;
    State validate(QString& input, int& pos) const override;
};

class TEditNumerico : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditNumerico(QWidget* parent = nullptr);

    void SetReglas(const reactivos::TCajaNumerica& reglas);
    const reactivos::TCajaNumerica& Reglas() const { return validador_->reglas; }

    // Shows a text as the box shows it once left (a restored answer).
    void SetTextoMostrado(const std::string& texto);
    // The text as the box shows it once left, whether or not it has the focus.
    std::string TextoMostrado() const;
    double Numero() const;
    // Enter moves the focus on to the next control.
    void SetEnterAvanza(bool avanza) { enterAvanza_ = avanza; }

signals:
    // The box was left; `tecleado` is what was typed in it (plain).
    void salida(const QString& tecleado);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TValidadorNumerico* validador_;
    bool enterAvanza_ = false;
};
