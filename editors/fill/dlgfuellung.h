// The fill and pattern dialog: background fill, one of sixteen pattern kinds with its element fill, structure overlay.
#pragma once

#include "fills/fillkinds.h"
#include "fills/patterns/patternbasic.h"
#include "fills/tiles/patterntiles.h"
#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QTableWidget;
class TDlgFuellung;
class TFillInfo;
class TFraFuellung;
class TImgButton;
class TLayoutBereich;
class TMyPageControl;
class TMyTabSheet;
class TOrvCheckPanel;
class TPaintBox;
class TPatternCircles;
class TPatternFlower;
class TPatternKonfetti;
class TPatternQuadrate;
class TPatternRauten;
class TPatternRays;
class TPatternShapes;
class TPatternStar;
class TPatternStripes;
class TPatternTartan;
class TPatternTexture;
class TPatternThreads;
class TPatternTiles;
class TPatternVichy;
class TPatternXmasStar;
class TStruktur;

// What a pattern page or tile sheet adds to the dialog: its controls once, and their values at every Execute.
class TFillSheetHook {
public:
    virtual ~TFillSheetHook() = default;
    // Once, when the form is made: the sheet's controls, parented to Sheet.
    virtual void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) = 0;
    // Every Execute while the dialog's load guard is set: the controls from the sheet's working object.
    virtual void Load(TDlgFuellung& Dlg) = 0;
};

// The hooks are installed at start-up; a dialog that exists already gets the controls at once. A sheet without a hook
// stays empty. Each returns the hook it replaces; the controls that hook made stay on a dialog that exists.
std::unique_ptr<TFillSheetHook> SetPatternSheetHook(TPatternType Kind, std::unique_ptr<TFillSheetHook> Hook);
std::unique_ptr<TFillSheetHook> SetTileSheetHook(TPatternTileType Kind, std::unique_ptr<TFillSheetHook> Hook);

class TDlgFuellung : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgFuellung(QWidget* Parent = nullptr);
    ~TDlgFuellung() override;

    // The program's one instance, made on first use.
    static TDlgFuellung* Instance();
    // Edits FillInfo through working copies; only "Übernehmen" writes them back (True).
    static bool Execute(TFillInfo* FillInfo, TLayoutBereich* Bereich);

    // The steps of Execute around the modal run. Finish writes back on mrOk and always releases the working state.
    void Prepare(const TFillInfo& FillInfo, TLayoutBereich* Bereich);
    bool Finish(int Result, TFillInfo& FillInfo);

    // --- What the pattern pages use.
    bool Updating() const { return FUpdating; }
    TPatternType PatternType() const { return FPatternType; }
    int TileType() const { return FTileType; }
    TFillType FillBGType() const { return FFillBGType; }
    TFillType FillPFType() const { return FFillPFType; }
    TPatternBasic* WorkingPattern(TPatternType Kind) const;
    TPatternTileBasic* WorkingTile(int Kind) const;
    TFillBasic* WorkingBGFill() const;
    TFillBasic* WorkingPFFill() const;
    TPatternFlower* PatternFlower() const { return FPatternFlower.get(); }
    TPatternStar* PatternStar() const { return FPatternStar.get(); }
    TPatternCircles* PatternCircles() const { return FPatternCircles.get(); }
    TPatternRays* PatternRays() const { return FPatternRays.get(); }
    TPatternStripes* PatternStripes() const { return FPatternStripes.get(); }
    TPatternThreads* PatternThreads() const { return FPatternThreads.get(); }
    TPatternVichy* PatternVichy() const { return FPatternVichy.get(); }
    TPatternTartan* PatternTartan() const { return FPatternTartan.get(); }
    TPatternKonfetti* PatternKonfetti() const { return FPatternKonfetti.get(); }
    TPatternQuadrate* PatternQuadrate() const { return FPatternQuadrate.get(); }
    TPatternShapes* PatternShapes() const { return FPatternShapes.get(); }
    TPatternRauten* PatternRauten() const { return FPatternRauten.get(); }
    TPatternXmasStar* PatternXmasStar() const { return FPatternXmasStar.get(); }
    TPatternTexture* PatternTexture() const { return FPatternTexture.get(); }
    bool DrawStructure() const { return FDrawStructure; }
    TStruktur* Structure() const { return FStructure; }

    void UpdateVichyTexture();
    void UpdateTartanTexture();
    void UpdateThreadsTexture();
    void UpdateTileTexture(int Kind);
    void RepaintPreview();
    // The tartan page asks for a band to go once its button's click has returned: the deletion runs queued.
    void PostDeleteTartanBand(int Index);
    void WMDeleteTartanBand(int Index);
    // The tartan page re-binds its band frames and sheets after a deletion.
    std::function<void(int Index)> OnTartanBandDeleted;

    // --- Structures.
    void SelectStructure(TStruktur* Structure);
    void BtnStrukturAddClick();
    void FillStructureGrid();

    // --- Page switching.
    void PCMusterChange();
    void PCKachelnChange();
    TMyTabSheet* PatternSheet(TPatternType Kind) const { return FPatternSheets[size_t(Kind)]; }
    TMyTabSheet* TileSheet(int Kind) const { return FTileSheets[size_t(Kind)]; }
    void ShowPatternSheet(TPatternType Kind);
    void ShowTileSheet(int Kind);
    // The Tag of a sheet: its pattern or tile kind.
    static int SheetTag(const TMyTabSheet* Sheet);

    // Paints the preview into a canvas of that size (the paint box's handler).
    void PaintPreview(QPainter& Canvas, const QSize& Size);
    int PaintCount() const { return FPaintCount; }

    TPaintBox* Preview;
    TImgButton* BtnOK;
    TImgButton* BtnCancel;
    TImgButton* BtnHelp;
    TMyPageControl* PCMuster;
    TMyTabSheet* TSOhneMuster;
    TMyTabSheet* TSKacheln;
    TMyPageControl* PCKacheln;
    TMyPageControl* PCFuellung;
    TMyTabSheet* TSBGFuellung;
    TMyTabSheet* TSMusterFuellung;
    TFraFuellung* FraBGFuellung;
    TFraFuellung* FraPFFuellung;
    TOrvCheckPanel* CPStruktur;
    TImgButton* BtnStrukturAdd;
    QLabel* TxtKeineStrukturen;
    QTableWidget* SGStruktur;
    TExtDialog DlgDeleteTartanBand;
    TExtDialog DlgStrukturKopie;

private:
    void FormCreate();
    void ReleaseWorkingState();
    void FraBGChange();
    void FraPFChange();

    TFillType FFillBGType = ftNone;
    std::unique_ptr<TFillImage> FFillBGImage;
    std::unique_ptr<TFillBlending> FFillBGBlending;
    std::unique_ptr<TFillTexture> FFillBGTexture;
    std::unique_ptr<TFillHatch> FFillBGHatch;
    TFillType FFillPFType = ftNone;
    std::unique_ptr<TFillImage> FFillPFImage;
    std::unique_ptr<TFillBlending> FFillPFBlending;
    std::unique_ptr<TFillTexture> FFillPFTexture;
    std::unique_ptr<TFillHatch> FFillPFHatch;
    TPatternType FPatternType = ptNone;
    std::unique_ptr<TPatternFlower> FPatternFlower;
    std::unique_ptr<TPatternStar> FPatternStar;
    std::unique_ptr<TPatternCircles> FPatternCircles;
    std::unique_ptr<TPatternRays> FPatternRays;
    std::unique_ptr<TPatternStripes> FPatternStripes;
    std::unique_ptr<TPatternThreads> FPatternThreads;
    std::unique_ptr<TPatternVichy> FPatternVichy;
    std::unique_ptr<TPatternTartan> FPatternTartan;
    std::unique_ptr<TPatternKonfetti> FPatternKonfetti;
    std::unique_ptr<TPatternQuadrate> FPatternQuadrate;
    std::unique_ptr<TPatternShapes> FPatternShapes;
    std::unique_ptr<TPatternRauten> FPatternRauten;
    std::unique_ptr<TPatternXmasStar> FPatternXmasStar;
    std::unique_ptr<TPatternTexture> FPatternTexture;
    // The tiles pattern the accepted tile is set into: the caller's own when it was one, so its flags stay.
    std::unique_ptr<TPatternTiles> FPatternTilesShell;
    int FTileType = 0;
    std::array<std::unique_ptr<TPatternTileBasic>, 6> FTiles;
    bool FDrawStructure = false;
    TStruktur* FStructure = nullptr;
    bool FUpdating = false;
    bool FPainting = false;
    bool FPrepared = false;
    int FPaintCount = 0;
    std::array<TMyTabSheet*, PatternTypeCount> FPatternSheets{};
    std::array<TMyTabSheet*, 6> FTileSheets{};
};
