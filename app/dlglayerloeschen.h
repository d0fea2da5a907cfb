// The question what becomes of a layer's fields when the layer is deleted.
#pragma once

#include "widgets/modaldialog.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TDataComboBox;
class TLayer;
class TLayers;

class TDlgLayerLoeschen : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgLayerLoeschen(QWidget* Parent = nullptr);

    // Fills the texts and the list of the other layers (in name order, the first chosen).
    void Prepare(const TLayers& Layers, const TLayer& DelLayer);
    // After OK: the target layer when the fields are to be moved, else nil.
    TLayer* ChosenLayer() const;

    // True on OK, with ToLayer the target of the fields or nil when they are deleted too.
    static bool Execute(const TLayers& Layers, const TLayer& DelLayer, TLayer*& ToLayer, QWidget* Parent = nullptr);

    QLabel* FLText = nullptr;
    QRadioButton* RBObjekteVerschieben = nullptr;
    QRadioButton* RBObjekteLoeschen = nullptr;
    TDataComboBox* CBLayer = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
};
