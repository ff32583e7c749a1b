// What a screen reader learns of the custom-painted parts of the exam screen:
// every hot area of a skinned surface and every cell of the item number grid
// is a child of its widget with a name, a role, a state and a place on the
// screen, and the keyboard focus moving among them is announced.
#pragma once

class TSkinForm;
class TNMalla2;

namespace skin {

// Installs the interfaces of the skinned surface and the grid (once).
void InstalaAccesibilidad();

// The keyboard frame moved to hot area i / grid cell n.
void AnunciaFocoArea(TSkinForm* superficie, int indice);
void AnunciaFocoCelda(TNMalla2* malla, int numero);
// Hot area i changed its text (a clock's time, the item number), grid cell n
// changed its state.
void AnunciaCambioArea(TSkinForm* superficie, int indice);
void AnunciaCambioCelda(TNMalla2* malla, int numero);

}  // namespace skin
