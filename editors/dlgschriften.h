// The program's font dialog: a family from a class-filtered list, one of its styles, a size, a colour and a preview.
#pragma once

#include "editors/fontclasses.h"
#include "widgets/modaldialog.h"

#include <array>
#include <memory>

class QButtonGroup;
class QScrollArea;
class TFloatInput;
class TGPFontInfo;
class TImgButton;
class TMyFormTextAttributes;
class TMyRadioButton;
class TOrvColorBox;
class TPaintBox;
class TPromptEdit;

class TDlgSchriften : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgSchriften(QWidget* Parent = nullptr);
    ~TDlgSchriften() override;

    // The program's one instance, made on first use; its class filter stays between runs.
    static TDlgSchriften* Instance();

    // A font description: True after "Übernehmen", with style bits bold and italic, colour, size and name written.
    static bool Execute(const QString& Title, TGPFontInfo* Font, const QString& Text);
    // The character attributes of a formatted-text selection, where values may be mixed.
    static bool Execute(const QString& Title, TMyFormTextAttributes* Attributes, const QString& Text);

    // The steps of the two Executes around the modal run.
    void Prepare(const QString& Title, const TGPFontInfo* Font, const QString& Text);
    void Finish(TGPFontInfo* Font) const;
    void Prepare(const QString& Title, const TMyFormTextAttributes* Attributes, const QString& Text);
    void Finish(TMyFormTextAttributes* Attributes) const;

    // The style of the selected button (0 regular, 1 bold, 2 italic, 3 bold italic); -1 when none is selected.
    int SelectedStyle() const;
    void SelectStyleButton(int Style);
    void SelectFamily(const QString& Name);
    QString FamilyName() const { return FFamilyName; }
    TFontFamilies FontFamilies() const { return FFontFamilies; }
    bool WrongStyle() const { return FWrongStyle; }
    QString VorschauText() const { return FVorschauText; }
    float VorschauSize() const { return FVorschauSize; }
    int VorschauStyle() const { return FVorschauStyle; }
    bool StyleOffered(int Style) const { return FStyleAvailable[size_t(Style)]; }
    // The measured size of the character sample in a style, without the margin of its box.
    QSizeF SampleSize(int Style) const;

    TFontNameBox* CBFontname;
    TFontClassGroup* GBFontFamilies;
    TImgButton* BtnAllFamilies;
    TMyRadioButton* RBNormal;
    TMyRadioButton* RBKursiv;
    TMyRadioButton* RBFett;
    TMyRadioButton* RBFettKursiv;
    // Indexed by style: 0 regular, 1 bold, 2 italic, 3 bold italic.
    std::array<QScrollArea*, 4> SCStyles{};
    std::array<TPaintBox*, 4> PBStyles{};
    TFloatInput* FIFontSize;
    TOrvColorBox* CBFontColor;
    TPromptEdit* PEVorschau;
    QScrollArea* SCVorschau;
    TPaintBox* PBVorschau;
    TImgButton* BtnOK;
    TImgButton* BtnCancel;
    TImgButton* ImgButton1;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void runDialog(const QString& Name, const QString& Text);
    void endRun();
    // The user set a size other than the one the dialog opened with.
    bool sizeEntered() const;
    void fillFontList();
    void updatePreviewText();
    void sizePreview();
    void paintStyleSample(QPainter& Canvas, int Style);
    void paintPreview(QPainter& Canvas);
    TMyRadioButton* styleButton(int Style) const;

    QString FFamilyName;
    TFontFamilies FFontFamilies = 0;
    std::unique_ptr<TGPFontFamily> FFontFamily;
    std::array<bool, 4> FStyleAvailable{};
    bool FWrongStyle = false;
    QString FVorschauText;
    float FVorschauSize = 10;
    // The size the dialog opened with; not a number for a mixed selection.
    float FShownSize = 0;
    int FVorschauStyle = 0;
    QButtonGroup* FStyleGroup;
};

// The seven lines of the character sample each style box shows.
QString FontSampleText();
