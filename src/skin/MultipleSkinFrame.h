// A panel with its own skinned surface, two nested skinned panels and a
// scrollable picture (help slides, formula sheets).
#pragma once

#include <QLabel>
#include <QScrollArea>
#include <QWidget>
#include <string>
#include <vector>

#include "SkinFrame.h"

class TSkinFrameMultiple : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 484, kDesignHeight = 231;

    explicit TSkinFrameMultiple(QWidget* parent = nullptr);

    void LoadSkin(const QString& path) { SkinForm1->LoadSkin(path); }
    void SetBotonesValidos(const std::vector<std::string>& names) { SkinForm1->SetBotonesValidos(names); }
    void SetAreaText(const std::string& name, int which, const std::string& text) {
        SkinForm1->SetAreaText(name, which, text);
    }
    skin::TColor SkinTolerance() const { return SkinForm1->Tolerance(); }
    void SetSkinTolerance(skin::TColor c) { SkinForm1->SetTolerance(c); }

    TSkinFrame* SubSkinFrame1;
    TSkinFrame* SubSkinFrame2;
    QScrollArea* ScrollBox1;
    QLabel* Image1;  // inside ScrollBox1
    TSkinForm* SkinForm1;
};
