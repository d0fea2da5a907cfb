// The shape frame: the preset outline of a shape field chosen from a grid of previews, and its adjustments.
#pragma once

#include "widgets/controlevents.h"

#include <QWidget>

class TBitmapGrid;
class TFeldShape;
class TFraShape;
class TOrvGroupBox;

class TFraObjShape : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraObjShape"); }

    explicit TFraObjShape(QWidget* Parent = nullptr);

    // Binds the live field and shows its preset and adjustments; reports nothing. The grid is filled on the first
    // call, with as many columns as its client width holds.
    void SetInfos(TFeldShape* Feld);
    TFeldShape* Feld() const { return FFeld; }

    TOrvGroupBox* GBOuterForm;
    TBitmapGrid* BGOuterForm;
    TOrvGroupBox* GBOFAnpassungen;
    TFraShape* FraOFShape;

    // After a new preset and after every adjustment.
    TNotifyEvent OnShapeChanged;

private:
    void updateAnpassungen();
    void fire();

    TFeldShape* FFeld = nullptr;
    bool FUpdating = false;
};
