// What the dialogs of fields with a laid-out text share: the text, font, effects and formatting frames, wired to
// the field, and a cancel that rebuilds outline and glyphs from the restored values.
#pragma once

#include "properties/dialogs/dlgfeldbasis.h"

class TFeldTextBasis;
class TFraSchrift;
class TFraSchriftEffekte;
class TFraText;
class TFraTextInfos;

class TDlgFeldTextBasis : public TDlgFeldBasis {
    Q_OBJECT
public:
    TFraText* FraText;
    TFraSchrift* FraSchrift;
    TFraSchriftEffekte* FraSchriftEffekte;
    TFraTextInfos* FraTextInfos;

protected:
    TDlgFeldTextBasis(TDlgFeldUnit& Unit, const QString& Name, const QString& Title, int HelpContext, QWidget* Parent);

    TFeldTextBasis* TextFeld() const;
    // The text frames filled from the field: text with its prompt, font (with the picker's title), effects, and
    // formatting offering the optional directions in Erlaubt.
    void ShowText(const QString& Prompt, const QString& FontTitle, unsigned Erlaubt);
    void RestoreFeld() override;
};
