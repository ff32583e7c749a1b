// Mouse and keyboard input shared by the tests of the item types with boxes.
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace cajastest {

inline void Raton(QWidget* w, QEvent::Type tipo, QPoint local, QPoint global, Qt::MouseButtons botones) {
    QMouseEvent e(tipo, QPointF(local), QPointF(global), Qt::LeftButton, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses on the middle of `w`, moves the pointer so that `w`'s centre
// reaches `centro` (a point of w's parent), and releases.
inline void Arrastra(QWidget* w, QPoint centro) {
    const QPoint local = QPoint(w->width() / 2, w->height() / 2);
    const QPoint inicio = w->mapToGlobal(local);
    const QPoint delta = centro - (w->pos() + local);
    Raton(w, QEvent::MouseButtonPress, local, inicio, Qt::LeftButton);
    Raton(w, QEvent::MouseMove, local + delta / 2, inicio + delta / 2, Qt::LeftButton);
    Raton(w, QEvent::MouseMove, local + delta, inicio + delta, Qt::LeftButton);
    Raton(w, QEvent::MouseButtonRelease, local, inicio + delta, Qt::NoButton);
}

inline void Clic(QWidget* w) {
    const QPoint local = w->rect().center();
    Raton(w, QEvent::MouseButtonPress, local, w->mapToGlobal(local), Qt::LeftButton);
    Raton(w, QEvent::MouseButtonRelease, local, w->mapToGlobal(local), Qt::NoButton);
}

inline void Tecla(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

inline QString NombreAccesible(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

}  // namespace cajastest
