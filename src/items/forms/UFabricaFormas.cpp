#include "UFabricaFormas.h"

#include "UReactivo1.h"

TFormaReactivo* CrearFormaReactivo(int tipo, QWidget* owner) {
    switch (tipo) {
        case 1:
            return new TFReactivo1(owner);
        // Types whose forms are still to come: 3 4 5 6 7 8 10 11 12 13 14 15
        // 16 17 18 19 20 21 22 23 24 25 26.
        default:
            return nullptr;
    }
}
