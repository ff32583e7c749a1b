// Pictures of labels that are hidden while the program starts (the exam
// screen's background, the guide's slides): the file's header is checked at
// once, so a missing or unreadable picture is reported where it always was,
// and the picture is decoded when the label is first shown. The login dialog
// thus appears without waiting for pictures nobody sees yet.
#pragma once

#include <QSize>
#include <QString>

class QLabel;

// The size the picture at `ruta` has; an invalid size when it cannot be read
// (then `destino` keeps what it showed). A later call for the same label
// replaces the picture still waiting.
QSize PonImagenDiferida(QLabel* destino, const QString& ruta);
