// The graphic-font editor: 90 glyph frames, space width and spacing, saved into the graphic-fonts folder.
#pragma once

#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

#include <QStringList>

#include <array>

class QFileDialog;
class QLabel;
class QScrollArea;
class TFloatInput;
class TFraGraphicsFonts;
class TGraphicFont;
class TImgButton;

// A font name the folder can hold: no folder separators, no leading dot, no "..", no control characters.
bool ValidGraphicFontName(const QString& Name);

class TDlgGraphicFonts : public TModalDialog {
    Q_OBJECT
public:
    static constexpr int HelpExisting = 83;
    static constexpr int HelpNew = 89;

    explicit TDlgGraphicFonts(QWidget* Parent = nullptr);

    // Edits the font; true when it was saved with "Übernehmen" (only then the font has changed).
    static bool Execute(TGraphicFont* GraphicFont);

    // The steps of Execute around the modal run.
    void Prepare(TGraphicFont* GraphicFont);
    bool Finish(int Result);

    // Fills the slots from StartIdx on with the files in name order; files beyond the last slot are reported.
    void SetMultiChars(QStringList Files, int StartIdx);
    bool IsChanged() const;
    int HelpContextId() const { return FHelpContext; }
    bool Saved() const { return FSaved; }
    TFraGraphicsFonts* Frame(int Index) const { return FFrames[size_t(Index)]; }

    TImgButton* BtnZuordnen;
    QLabel* Label1;
    TFloatInput* FISpaceSize;
    QLabel* Label2;
    TFloatInput* FICharSpace;
    QLabel* Label3;
    QScrollArea* SCZeichen;
    TImgButton* BtnUebernehmen;
    TImgButton* BtnVerwerfen;
    TImgButton* BtnHelp;
    TExtDialog MsgWrongPath;
    TExtDialog DlgVerwerfen;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void LoadValues();
    // Writes spacing and every tile into Font.
    void StoreValues(TGraphicFont& Font) const;
    // Asks for the file name in the graphic-fonts folder; empty when the user gave none.
    QString GetSaveFilename();
    void btnZuordnenClick();
    void btnUebernehmenClick();
    bool canClose();
    void showError(const QString& Message);

    std::array<TFraGraphicsFonts*, 90> FFrames{};
    bool FChanged = false;
    bool FSaved = false;
    int FHelpContext = HelpNew;
    TGraphicFont* FGraphicFont = nullptr;
};
