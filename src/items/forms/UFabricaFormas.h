// The item factory: the window class of each item type (TFReactivo1 ...
// TFReactivo26; there are no types 2 and 9).
#pragma once

class QWidget;
class TFormaReactivo;

// A new item form owned by `owner`; nullptr for a number that is no item
// type and for a type whose form is not built yet.
TFormaReactivo* CrearFormaReactivo(int tipo, QWidget* owner);
