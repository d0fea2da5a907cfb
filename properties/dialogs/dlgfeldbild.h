// The image field's dialog: the picture's properties, its alignment, shadow, position and size, snap point; and
// the two entries a host uses for a picture it holds itself (a calendar picture, a logo).
#pragma once

#include "properties/dialogs/dlgfeldbasis.h"
#include "widgets/controlevents.h"

#include <memory>

class TBildInfos;
class TFeldBild;
class TFraBild;
class TFraBildAusrichtung;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraSchatten;
class TMyCheckBox;

class TDlgFeldBild : public TFeldDialogOf<TDlgFeldBild, TDlgFeldBasis> {
    Q_OBJECT
public:
    explicit TDlgFeldBild(QWidget* Parent = nullptr);
    ~TDlgFeldBild() override;

    // The main window's entry; a new field first gets its picture from the image-source dialog.
    static bool Execute(TFeldBild* FeldBild, TPreviewBasis* Preview, int PageIndex);
    // A calendar picture: AlleBilder carries the check box "for the other pictures" in and, with a ParentDlg,
    // back out. Records no undo step.
    static bool Execute(TFeldBild* FeldBild, TPreviewBasis* Preview, QWidget* ParentDlg, const QString& Monat,
                        bool& AlleBilder);
    // A logo's picture description, without a field; OnBildChanged hears of every change. Records no undo step.
    static bool Execute(TBildInfos* BildInfos, TPreviewBasis* Preview, QWidget* ParentDlg, TNotifyEvent OnBildChanged);

    TFraBild* FraBild;
    TMyCheckBox* CBAlleBilder;
    TFraBildAusrichtung* FraBildAusrichtung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    void BindFeld() override;
    void ShowFeld() override;
    void BeforeModal() override;
    void DoChanged(bool Repaint) override;
    void ResetFeld() override;

private:
    TBildInfos* FOrgBildInfos = nullptr;
    std::unique_ptr<TBildInfos> FOldBildInfos;
    TNotifyEvent FOnBildChanged;
};
