// A panel of the exam screen that hosts one skinned surface, a picture and
// seven labels that the exam window fills in. Loading a skin gives the frame
// the size and shape of the skin's mask.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "SkinForm.h"

class TSkinFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 471, kDesignHeight = 233;

    explicit TSkinFrame(QWidget* parent = nullptr);

    void LoadSkin(const QString& path) { SkinForm1->LoadSkin(path); }
    void SetBotonesValidos(const std::vector<std::string>& names) { SkinForm1->SetBotonesValidos(names); }
    // The surface's own list, so a caller may search it.
    std::vector<std::string>& BotonesValidos() { return SkinForm1->BotonesValidos(); }
    skin::TColor SkinTolerance() const { return SkinForm1->Tolerance(); }
    void SetSkinTolerance(skin::TColor c) { SkinForm1->SetTolerance(c); }

    // Parts, in creation order. The surface comes last and lies above the
    // picture and the labels; a user brings those to the front to show them.
    QLabel* Image1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    TSkinForm* SkinForm1;

    std::array<QLabel*, 7> Labels() const { return {Label1, Label2, Label3, Label4, Label5, Label6, Label7}; }
};

// Dark grey behind every frame until its skin covers it.
void PintaFondoDeMarco(QWidget* frame);
