// The program's message and question box, shown as a window or as a balloon pointing at a control.
#pragma once

#include "drawing/images/mypicture.h"
#include "foundation/basics.h"
#include "foundation/format.h"
#include "foundation/services.h"
#include "platform/gdiplus/gpstringformat.h"
#include "widgets/extdialoglayout.h"
#include "widgets/imgbuttonkinds.h"
#include "widgets/myimagelist.h"
#include "widgets/modaldialog.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QPolygon>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QTimer;
class TExtDialog;
class TImgButton;
class TMyCheckBox;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TBtnSystem { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll };
enum TExtDlgSymbSize { ssAuto, ss32x32, ss48x48, ss64x64 };
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

// A set of system buttons.
class TBtnSystemSet {
public:
    TBtnSystemSet() = default;
    TBtnSystemSet(std::initializer_list<TBtnSystem> Buttons)
    {
        for (TBtnSystem b : Buttons)
            FBits |= uint8_t(1u << b);
    }
    bool Contains(TBtnSystem Button) const { return (FBits & (1u << Button)) != 0; }
    bool Empty() const { return FBits == 0; }
    int Count() const { return __builtin_popcount(FBits); }
    friend bool operator==(TBtnSystemSet, TBtnSystemSet) = default;

private:
    uint8_t FBits = 0;
};

// One custom button of the dialog, shown after the system buttons.
struct TExtDlgButton {
    QString Caption;
    bool DefaultImages = true;
    int EnabledIndex = -1;
    int DisabledIndex = -1;
    TImgButtonKind Kind = bkCustom;
};

// The module-wide sound switch: dialogs with ModulSound beep only while it is on.
extern bool ExtDlgSoundOn;

// The default title, beep type and symbol index of a dialog type.
QString DialogTypeTitle(TMsgDlgType Type);
uint32_t DialogTypeBeep(TMsgDlgType Type);
int DialogTypeSymbol(TMsgDlgType Type);

// The balloon's outline in window coordinates: the body with rounded corners and the stem triangle toward StemX,
// at the top (stem up) or, when PopAbove, at the bottom (stem down).
struct TBalloonShape {
    QRect Body;
    QPolygon Stem;
    // Which wall the stem leans against: -1 left, 0 centred, 1 right.
    int StemSide = 0;
};
TBalloonShape BalloonShape(QSize ClientSize, int StemX, bool PopAbove);
// The stem tip's x in the control's parent coordinates for an Offset (see TExtDialog::ShowBalloon).
int BalloonStemX(const QRect& ControlGeometry, int Offset);

// The window of one show; it paints the balloon (when it is one) and the text.
class TExtDlgWindow : public TModalDialog {
    Q_OBJECT
public:
    TExtDlgWindow(TExtDialog* Parent, bool Balloon);
    TExtDialog* Dialog() const { return FParent; }
    bool Balloon() const { return FBalloon; }
    // Clips a balloon window to its outline.
    void UpdateBalloonMask();
    // The answer that keeps things as they are: Escape clicks it, closing the window answers with its result.
    void SetCancelAnswer(TImgButton* Button, bool CustomAnswers);
    QPushButton* CancelButton() const override;
    // The cancel answer's result; without one mrCancel, or none at all (mrNone: the window stays) where custom
    // buttons answer their place (the second one's place is mrCancel's number).
    int CloseResult() const;
    void reject() override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void PaintBalloon(QPainter& Painter);
    TExtDialog* FParent;
    bool FBalloon;
    QPointer<TImgButton> FCancelAnswer;
    bool FCustomAnswers = false;
};

// The paint box ("PaintBox") of the symbol: a picture, a list symbol, the dialog type's symbol or the icon.
class TExtDlgSymbolBox : public QWidget {
    Q_OBJECT
public:
    TExtDlgSymbolBox(QWidget* Parent, const TExtDialog* Dialog);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    const TExtDialog* FDialog;
};

class TExtDialog : public QObject, public TParamDialog {
    Q_OBJECT
public:
    explicit TExtDialog(QObject* AOwner = nullptr);
    ~TExtDialog() override;

    // Shows the joined Info lines; returns the modal result.
    int Execute();
    // Formats the joined Info lines with the arguments first: a bad argument raises EConvertError before any window
    // exists.
    int ExecuteParams(const TConstArray& Args);
    // As above, the window placed next to the screen point (X, Y).
    int ExecuteParams(int X, int Y, const TConstArray& Args, int OffsetY);
    // The arguments as texts.
    int ExecuteParams(const QStringList& Args) override;
    // As a balloon at Control: Offset 0 points at its centre, > 0 that far right of its left edge, < 0 that far left
    // of its right edge.
    int ShowBalloon(QWidget* Control, int Offset);
    int ShowBalloon(QWidget* Control, int Offset, const TConstArray& Args);

    // The three steps of a show, for callers (and tests) that drive the window themselves: Prepare builds, places
    // and beeps; Exec runs it modally (through the modal runner); Finish takes the check box state, frees the window
    // and returns the result it is given.
    void Prepare(const QString& Text, int X = -1, int Y = -1, int OffsetY = 0);
    void PrepareBalloon(const QString& Text, QWidget* Control, int Offset);
    int Exec();
    int Finish(int Result);

    // The window of the current show (nullptr outside one) and its layout.
    TExtDlgWindow* DlgForm() const { return FDlgForm.get(); }
    const TExtDlgLayout& Layout() const { return FLayout; }
    bool IsVisible() const { return FDlgForm != nullptr; }
    void BringToFront();
    // The text of the current show.
    const QString& Text() const { return FText; }
    // The joined Info lines, each followed by a line break.
    QString JoinedInfo() const;
    // Balloon state of the last balloon show: the stem tip (x relative to the window, y on the screen) and whether
    // the balloon stands above its control.
    QPoint StemPos() const { return FStemPos; }
    bool PopAbove() const { return FPopAbove; }
    bool ShowingBalloon() const { return FShowBalloon; }
    // The symbol size in use in the current show.
    TExtDlgSymbSize RealSymbSize() const { return FRealSymbSize; }
    QTimer* AutoCloseTimer() const { return FTimer.get(); }

    void AddButton(const QString& ACaption, bool ADefaultImages, int AEnabledIndex, int ADisabledIndex);

    // Properties; the defaults are those of a new component.
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    const QStringList& Info() const { return FInfo; }
    void SetInfo(const QStringList& Value) { FInfo = Value; }
    TMsgDlgType DialogType() const { return FDialogType; }
    void SetDialogType(TMsgDlgType Value) { FDialogType = Value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value) { FShowAccelChar = Value; }
    const QFont& Font() const { return FFont; }
    // Any change of the font ends taking it from the owner form.
    void SetFont(const QFont& Value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    const QFont& BtnFont() const { return FBtnFont; }
    void SetBtnFont(const QFont& Value);
    bool BtnParentFont() const { return FBtnParentFont; }
    void SetBtnParentFont(bool Value);
    TBtnSystemSet BtnSystem() const { return FBtnSystem; }
    // An empty set without custom buttons becomes [mbOK] (not while loading); BtnDefault follows the count.
    void SetBtnSystem(TBtnSystemSet Value);
    const std::vector<TExtDlgButton>& DlgButtons() const { return FDlgButtons; }
    void SetDlgButtons(const std::vector<TExtDlgButton>& Value) { FDlgButtons = Value; }
    int BtnDefault() const { return FBtnDefault; }
    // At least 1 and, except while loading, at most the number of buttons.
    void SetBtnDefault(int Value);
    TBtnSize BtnSize() const { return FBtnSize; }
    void SetBtnSize(TBtnSize Value) { FBtnSize = Value; }
    int BtnMinWidth() const { return FBtnMinWidth; }
    void SetBtnMinWidth(int Value) { FBtnMinWidth = Value; }
    TBevelSize Bevel() const { return FBevel; }
    void SetBevel(TBevelSize Value) { FBevel = Value; }
    TBevelShape BevelShape() const { return FBevelShape; }
    void SetBevelShape(TBevelShape Value) { FBevelShape = Value; }
    TBevelStyle BevelStyle() const { return FBevelStyle; }
    void SetBevelStyle(TBevelStyle Value) { FBevelStyle = Value; }
    bool NewStyle() const { return FNewStyle; }
    void SetNewStyle(bool Value) { FNewStyle = Value; }
    int SymbolIndex() const { return FSymbolIndex; }
    void SetSymbolIndex(int Value) { FSymbolIndex = Value; }
    TExtDlgSymbSize SymbolSize() const { return FSymbolSize; }
    void SetSymbolSize(TExtDlgSymbSize Value) { FSymbolSize = Value; }
    const TMyPicture& Symbol() const { return FSymbol; }
    void SetSymbol(const TMyPicture& Value) { FSymbol.Assign(&Value); }
    const QImage& Icon() const { return FIcon; }
    void SetIcon(const QImage& Value) { FIcon = Value; }
    TCustomImageList* EnabledImages() const { return FEnabledImages; }
    void SetEnabledImages(TCustomImageList* Value) { FEnabledImages = Value; }
    // Falls back to EnabledImages.
    TCustomImageList* DisabledImages() const;
    void SetDisabledImages(TCustomImageList* Value) { FDisabledImages = Value; }
    QString CheckBoxCaption() const { return FCheckBoxCaption; }
    void SetCheckBoxCaption(const QString& Value) { FCheckBoxCaption = Value; }
    bool CheckBoxChecked() const { return FCheckBoxChecked; }
    void SetCheckBoxChecked(bool Value) { FCheckBoxChecked = Value; }
    TDlgPos Position() const { return FPosition; }
    void SetPosition(TDlgPos Value) { FPosition = Value; }
    bool Sound() const { return FSound; }
    void SetSound(bool Value) { FSound = Value; }
    bool ModulSound() const { return FModulSound; }
    void SetModulSound(bool Value) { FModulSound = Value; }
    // Kept for stored forms; the window does not use them.
    const QStringList& BtnCaptions() const { return FBtnCaptions; }
    void SetBtnCaptions(const QStringList& Value) { FBtnCaptions = Value; }
    const QStringList& BtnGlyphs() const { return FBtnGlyphs; }
    void SetBtnGlyphs(const QStringList& Value) { FBtnGlyphs = Value; }
    TMyImageList* Images() const { return FImages; }
    void SetImages(TMyImageList* Value) { FImages = Value; }
    // Non-zero adds a "Hilfe" button that shows this help context and leaves the dialog open.
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value) { FHelpContext = Value; }
    // Seconds after which the dialog closes itself with mrCancel; 0 never.
    int AutoClose() const { return FAutoClose; }
    void SetAutoClose(int Value) { FAutoClose = Value; }
    // While set, the property rules that protect a stored form's values stay off.
    void SetLoading(bool Value) { FLoading = Value; }

private:
    friend class TExtDlgWindow;
    friend class TExtDlgSymbolBox;

    int ButtonCount() const;
    QWidget* OwnerForm() const;
    // With Value, the font becomes the owner form's; the flag says whether it follows the owner.
    void TakeOwnerFont(QFont& Font, bool& ParentFlag, bool Value) const;
    // Builds the window, lets Place put it where it belongs, beeps and starts the auto-close timer.
    void PrepareShow(bool Balloon, const QString& Text, const std::function<void()>& Place);
    void BuildWindow(const QString& Text);
    QSize SymbolBoxSize() const;
    void CreateButtons(std::vector<TImgButton*>& Buttons);
    void PlaceAt(int X, int Y, int OffsetY);
    void PlaceBalloon(QWidget* Control, int Offset);
    void Beep();
    int RunShow();

    QString FTitle;
    QStringList FInfo;
    TMsgDlgType FDialogType = mtCustom;
    TAlignment FAlignment = taLeftJustify;
    bool FShowAccelChar = true;
    QFont FFont;
    bool FParentFont = false;
    QFont FBtnFont;
    bool FBtnParentFont = false;
    TBtnSystemSet FBtnSystem{mbOK};
    std::vector<TExtDlgButton> FDlgButtons;
    int FBtnDefault = 1;
    TBtnSize FBtnSize = bsSameSize;
    int FBtnMinWidth = 0;
    TBevelSize FBevel = bsNone;
    TBevelShape FBevelShape = bsBox;
    TBevelStyle FBevelStyle = bsLowered;
    bool FNewStyle = false;
    int FSymbolIndex = -1;
    TExtDlgSymbSize FSymbolSize = ssAuto;
    TMyPicture FSymbol;
    QImage FIcon;
    QPointer<TCustomImageList> FEnabledImages;
    QPointer<TCustomImageList> FDisabledImages;
    QString FCheckBoxCaption;
    bool FCheckBoxChecked = false;
    TDlgPos FPosition = poScreenCenter;
    bool FSound = true;
    bool FModulSound = true;
    QStringList FBtnCaptions;
    QStringList FBtnGlyphs;
    QPointer<TMyImageList> FImages;
    int FHelpContext = 0;
    int FAutoClose = 0;
    bool FLoading = false;

    // The current show.
    QString FText;
    TExtDlgLayout FLayout;
    std::unique_ptr<TExtDlgWindow> FDlgForm;
    std::unique_ptr<QTimer> FTimer;
    TMyCheckBox* FCheckBox = nullptr;
    bool FShowBalloon = false;
    QPoint FStemPos;
    bool FPopAbove = false;
    int FCurrentPPI = 96;
    TExtDlgSymbSize FRealSymbSize = ss32x32;
};

// Shows an exception's message in an error dialog; for failures caught where no caller can take them over.
void ShowErrorDialog(const QString& Message);
