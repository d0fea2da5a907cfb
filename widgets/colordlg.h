// The program's colour chooser: a palette with the user colours, a hue/saturation/value map with a pipette, and the
// colour circle with its sliders; with a transparent choice or an opacity, and "Keine Farbe".
#pragma once

#include "platform/wintypes.h"
#include "widgets/modaldialog.h"

#include <QImage>
#include <QPoint>

#include <array>
#include <cstdint>

class QLabel;
class QStackedWidget;
class TColorCircle;
class TColorSlider;
class TImgButton;
class TIntInput;
class TMultilineCheckBox;
class TMyImageList;
class TMyPageControl;
class TMyTabSheet;
class TOrvPanel;
class TPaintBox;
class TPaletteGrid;
class TZoomTrackBar;

// Where the pipette reads screen pixels. The screen is the default; tests install their own picture.
class TScreenPixelSource {
public:
    virtual ~TScreenPixelSource() = default;
    // False where no screen can be read: the pipette is then disabled.
    virtual bool Available() const = 0;
    // The colour of the screen pixel at a global position; false when it cannot be read.
    virtual bool PixelAt(const QPoint& GlobalPos, TColor& Color) const = 0;
};
// nullptr: the screen again.
void SetScreenPixelSource(TScreenPixelSource* Source);
TScreenPixelSource* ScreenPixelSource();

// The fixed palette: 11 rows (0 to 9 and "-") of 13 columns (A to M), as RGB.
constexpr int PaletteCols = 13;
constexpr int PaletteRows = 11;
uint32_t PaletteRGB(int Row, int Col);

// The hue/saturation/value map: white at the top, full colours in the middle, nearly black at the bottom.
const QImage& ColorSpaceImage();

class TDlgColors : public TModalDialog {
    Q_OBJECT
public:
    enum TZusatz { zNichts, zTransparent, zDeckung };

    explicit TDlgColors(QWidget* Parent = nullptr);
    ~TDlgColors() override;

    // A platform colour, or clNone / the transparent value (offered only with Transparent). OK gives the colour (or
    // the transparent value while the box is ticked), "Keine Farbe" clNone; both return true, Cancel false.
    static bool Execute(TColor& Color, bool Transparent);
    // A platform colour with its opacity 0..255; "Keine Farbe" gives clNone with opacity 0.
    static bool Execute(TColor& Color, uint8_t& Deckung);
    // An ARGB colour; "Keine Farbe" gives 0.
    static bool Execute(TARGB& Color);
    // The form while an Execute runs, else nullptr.
    static TDlgColors* Current();

    // The steps of an Execute before the form is shown.
    void ShowZusatz(TZusatz Page);
    // Makes a page active as a click on its tab does.
    void ShowPage(TMyTabSheet* Page);
    void Prepare(TColor Color, uint8_t Alpha);

    TARGB AktColor() const { return FAktColor; }
    TARGB OldColor() const { return FOldColor; }
    uint8_t ColorA() const { return FColorA; }
    int IdxX() const { return FIdxX; }
    int IdxY() const { return FIdxY; }
    TColor PipetteClr() const { return FPipetteClr; }
    QString ColorName() const;
    bool TransparentTicked() const;

    void SetAktColor(TARGB Color);
    // Makes the palette cell current as a press on it does.
    void SelectPaletteCell(int Row, int Col);
    // A click on a user colour tile: its colour, opacity included.
    void TakeUserColor(TARGB Color);
    // Handles a key of the palette; true when it was consumed.
    bool PaletteKey(int Key, const QString& Text);
    // Sets the colour from a point of the map or of the value strip (paint-box coordinates).
    void PointToHSV(int X, int Y);
    void StripToSV(int Y);
    // The pipette: armed by its button, reading on every mouse move, taking the colour on release.
    void StartPipette();
    void PipetteMove(const QPoint& GlobalPos);
    void PipetteRelease();
    void StopPipette();
    bool PipetteActive() const { return FPipetteActive; }

    TMyPageControl* PageControl1;
    TMyTabSheet* TSStandard;
    TMyTabSheet* TSErweitert;
    TMyTabSheet* TSFarbkreis;
    TPaletteGrid* DGColors;
    QLabel* LbFarbe;
    TOrvPanel* PnFarbe;
    TOrvPanel* FPUsedColors;
    QStackedWidget* NBZusatz;
    TMultilineCheckBox* CBTransparent;
    QLabel* Label9;
    TZoomTrackBar* TBDeckung;
    TOrvPanel* PnFarbraum;
    TPaintBox* PBFarbraum;
    TPaintBox* PBSlider;
    TImgButton* BtnPipette;
    TPaintBox* PBPipette;
    TColorCircle* ColorCircle1;
    TOrvPanel* PnFarbwerte;
    std::array<TColorSlider*, 6> Sliders;
    std::array<TIntInput*, 6> Inputs;
    TOrvPanel* PnVorschau;
    TPaintBox* PBAktuell;
    TPaintBox* PBAktTrans;
    TPaintBox* PBVorher;
    TPaintBox* PBVorTrans;
    TImgButton* BtnOK;
    TImgButton* BtnKeineFarbe;
    TImgButton* BtnCancel;
    TImgButton* BtnHelp;
    TMyImageList* MyImageList1;

    void done(int Result) override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    friend class TPaletteGrid;
    void BuildStandardPage();
    void BuildErweitertPage();
    void BuildFarbkreisPage();
    void BuildButtons();
    void FromHSV();
    void FromRGB();
    void UpdateControls();
    void UpdateViews();
    void FindPaletteIndex();
    void ApplyTransparent();
    void PageChanged();
    void BuildUserColorTiles();
    void ArrangeUserColorTiles();
    void BuildSlider();
    void BuildTransBG();
    void DrawTransPreview(QPainter& Canvas, TARGB Color);
    void PaintFarbraum(QPainter& Canvas);
    void PaintSlider(QPainter& Canvas);
    void SliderChanged(int Index);
    // Hue in degrees and a map row (0-255): the colour the map shows there, opacity kept.
    void TakeMapPoint(int Hue, int Row);
    void InputChanged(int Index);

    int FColClicked = -1;
    int FRowClicked = -1;
    int FIdxX = -1;
    int FIdxY = -1;
    QImage FBmpSlider;
    QImage FBmpBuffer;
    QImage FBmpTransBG;
    uint8_t FColorA = 255;
    uint8_t FColorR = 0;
    uint8_t FColorG = 0;
    uint8_t FColorB = 0;
    int FColorH = 0;
    uint8_t FColorS = 0;
    uint8_t FColorV = 0;
    bool FMouseDown = false;
    TColor FPipetteClr = clNone;
    bool FPipetteActive = false;
    bool FTrackedBeforePipette = false;
    TARGB FAktColor = 0xFF000000;
    TARGB FOldColor = 0xFF000000;
    // Set while the controls are being filled, so their change handlers stay quiet.
    bool FUpdating = false;
};
