// The font frame: follow the parent's font, or an own font with family, style, size, colour, lines and a preview.
#pragma once

#include "widgets/controlevents.h"

#include <QWidget>

#include <memory>

class QGroupBox;
class TDataComboBox;
class TFloatInput;
class TFontInfo;
class TImgButton;
class TImgSpeedBtn;
class TMyCheckBox;
class TMyRadioButton;
class TOrvColorBox;
class TOrvPanel;
class TPaintBox;

class TFraSchrift : public QWidget {
    Q_OBJECT
public:
    explicit TFraSchrift(QWidget* Parent = nullptr);
    ~TFraSchrift() override;

    // Binds the frame; the fonts are not owned and must outlive the binding. An empty title keeps the last one.
    void SetInfos(TFontInfo* DefinedFont, TFontInfo* ParentFont, bool UseParentFont, const QString& Text,
                  const QString& DlgTitle);
    // A new parent font, shown at once while it is followed. Fires nothing.
    void UpdateParentFont(TFontInfo* ParentFont);
    void UpdateLineStyles(bool Enabled);

    bool AktUseParentFont() const { return FUseParentFont; }
    bool Changing() const { return FChanging; }
    void SetChanging(bool Value) { FChanging = Value; }
    const TFontInfo* AktFontInfo() const { return FAktFontInfo.get(); }
    QString DlgTitle() const { return FDlgTitle; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeInput;

    QGroupBox* GBSchrift;
    TMyRadioButton* RBFontParent;
    TMyRadioButton* RBFontDefined;
    TOrvPanel* PnFontInfos;
    TDataComboBox* CBFontName;
    TDataComboBox* CBFontStyle;
    TFloatInput* FIFontSize;
    TOrvColorBox* CBFontColor;
    TMyCheckBox* CBUnderline;
    TMyCheckBox* CBStrikeOut;
    TImgSpeedBtn* BtnSchrift;
    TImgButton* BtnBereich;
    TPaintBox* PBVorschau;

private:
    void showFont(const TFontInfo* Font);
    // Selects the font name in the list, adding it when the list lacks it.
    void showFontName(const QString& Name);
    void fillStyles(const QString& Family);
    int getStyleFlags() const;
    bool selectStyle(int Flags);
    void setOwnStyleBits(int Flags);
    void setFontInputsEnabled(bool Enabled);
    void notify();
    void paintPreview(QPainter& Canvas);
    // Handlers act on the user's changes only.
    bool quiet() const { return FChanging || FShowing; }

    bool FChanging = false;
    bool FShowing = false;
    TFontInfo* FDefinedFont = nullptr;
    TFontInfo* FParentFont = nullptr;
    bool FUseParentFont = true;
    std::unique_ptr<TFontInfo> FAktFontInfo;
    QString FText;
    QString FDlgTitle;
};

// The text the frame's preview shows.
QString FontPreviewText();
