// The passe-partout field's dialog: outer and inner form, border, inner fill, shadow, position and size, snap
// point; help by keyword.
#pragma once

#include "properties/dialogs/dlgfeldbasis.h"

#include <QStringList>

class TFeldPassepartout;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraPPAussen;
class TFraPPFuellung;
class TFraPPInnen;
class TFraPPRahmenInfos;
class TFraSchatten;

class TDlgFeldPassepartout : public TFeldDialogOf<TDlgFeldPassepartout, TDlgFeldBasis> {
    Q_OBJECT
public:
    explicit TDlgFeldPassepartout(QWidget* Parent = nullptr);

    static bool Execute(TFeldPassepartout* FeldPassepartout, TPreviewBasis* Preview, int PageIndex);

    TFraPPAussen* FraAeussereForm;
    TFraPPInnen* FraInnereForm;
    TFraPPRahmenInfos* FraPPRahmenInfos;
    TFraPPFuellung* FraFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

    // The help keyword of the active page (empty on the last three).
    QString HelpKeyword() const { return FHelpKeyword; }
    // The inner fill's picture changed: the field prepares it anew before the repaint.
    void FuellungImageChanged();

protected:
    void ShowFeld() override;
    void ResetFeld() override;
    void DoChanged(bool Repaint) override;
    void HelpRequest() override;
    void PageControl1Change() override;

private:
    QStringList FPageKeywords;
    QString FHelpKeyword;
};
