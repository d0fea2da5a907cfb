// What the page and area dialogs share: the fill chooser on a clone, the font frame on a working copy, the buttons.
#pragma once

#include "widgets/modaldialog.h"

#include <memory>

class QHBoxLayout;
class QVBoxLayout;
class TFillInfo;
class TFontInfo;
class TFraFuellung3;
class TFraSchrift;
class TImgButton;
class TLayoutBereich;

class TDlgLayoutTeil : public TModalDialog {
    Q_OBJECT
public:
    ~TDlgLayoutTeil() override;

    // The font the frame edits; the page or area takes it only on acceptance.
    const TFontInfo& FontInfo() const { return *FFontInfo; }

    TFraFuellung3* FraFuellung;
    TFraSchrift* FraSchrift;
    TImgButton* BtnUebernehmen;
    TImgButton* BtnVerwerfen;
    TImgButton* BtnHilfe;

protected:
    TDlgLayoutTeil(QWidget* Parent, int HelpContext);

    // The chooser gets a clone of Fill (with Bereich for context), the frame a copy of Font.
    void bind(const TFillInfo* Fill, TLayoutBereich* Bereich, const TFontInfo* Font, TFontInfo* ParentFont,
              bool UseParentFont, const QString& DlgTitle);
    // After "Verwerfen": the clone is freed, nothing else changed.
    void dropFill();
    // Font and inherited-font choice into the page's or area's own font.
    void applyFont(TFontInfo* Font) const;

    // The column of the frames and the row of the buttons, for the forms to add to.
    QVBoxLayout* FColumn;
    QHBoxLayout* FButtonRow;

private:
    std::unique_ptr<TFontInfo> FFontInfo;
};
