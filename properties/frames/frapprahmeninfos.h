// The border of a passe-partout: the inner form's size within the outer form, the border's fill and the two lines.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/extdialog.h"

#include <QWidget>

class TFeldPassepartout;
class TFraFuellung3;
class TFraPPInnerSize;
class TLineStyleBox;
class TOrvGroupBox;

class TFraPPRahmenInfos : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraPPRahmenInfos"); }

    explicit TFraPPRahmenInfos(QWidget* Parent = nullptr);

    // Binds the live field; the fill chooser edits the field's own border fill. Reports nothing.
    void SetInfos(TFeldPassepartout* Infos);
    TFeldPassepartout* Infos() const { return FInfos; }

    TOrvGroupBox* GBInnerSize;
    TFraPPInnerSize* FraInnerSize;
    TFraFuellung3* FraFuellung;
    TLineStyleBox* LSBOuterLine;
    TLineStyleBox* LSBInnerLine;
    TExtDialog MsgRangeError;

    TNotifyEvent OnChanged;

private:
    void fire();

    TFeldPassepartout* FInfos = nullptr;
    bool FUpdating = false;
};
