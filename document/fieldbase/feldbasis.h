// The base of every field placed on a page: geometry, storage, dragging, painting, handles and hit tests.
#pragma once

#include "document/fieldbase/feldtypes.h"
#include "document/fieldbase/fieldmath.h"
#include "document/fieldbase/showcache.h"
#include "document/layout/layouttypes.h"
#include "foundation/programtypes.h"
#include "foundation/storedrange.h"
#include "platform/gdiplus/gptypes.h"
#include "platform/wintypes.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <QTransform>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QImage;
class TFeldSchattenBasis;
class TGPBitmap;
class TGPGraphicsPath;
class TGPRegion;
class TInspektorNodeBasis;
class TLayer;
class TLayoutBasisSeite;
class TLayoutBereich;
class TMyGraphics;
class TPreviewBasis;
class TReader;
class TRegion;
class TWriter;

// Where handles and focus outlines go: the layout window's composed frame and the mapping of layout units onto it.
struct TLayoutCanvas {
    QImage* Image = nullptr;
    QTransform Map;
};

// The show and move bitmaps are caches; beyond this many pixels (or this side length) a field paints directly.
constexpr qint64 MaxFieldBitmapPixels = 24LL * 1024 * 1024;
constexpr int MaxFieldBitmapSide = 20000;
// A turned field's hit region is built row by row; a field beyond this extent (100 m, only met in damaged files)
// gets none, so it cannot stall the program.
constexpr int MaxRotRegionExtent = 1000000;

// Device pixels per layout unit of a graphics, in x and y (device pixel ratio included).
void DeviceScale(TMyGraphics& Graphics, float& ScaleX, float& ScaleY);

// The distance of a text to its field's edge the position frame offers (0 to 20 mm, in tenths); a stored one comes
// into it when read.
constexpr TStoredRange TextAbstandRange{0, 200};

class TFeldBasis {
public:
    // The bare field: editable, with a shadow of its own; everything else zero, no area, not rotated.
    TFeldBasis();
    // A field the user places at a layout position (or, with no area at 0, 0, one the field list creates before
    // reading it). The position becomes relative to the area, snapped by the shown page's grid.
    TFeldBasis(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    // A clone: the same values and ID.
    explicit TFeldBasis(const TFeldBasis* Source);
    // A copy: the same values moved by the offsets, ID 0 (the field list gives a new one).
    TFeldBasis(const TFeldBasis* Source, float OffsetX, float OffsetY);
    virtual ~TFeldBasis();
    TFeldBasis(const TFeldBasis&) = delete;
    TFeldBasis& operator=(const TFeldBasis&) = delete;

    // Removes the field's overview node, lets it clean up (BeforeDelete) and frees it; the field list is not touched.
    static void Delete(std::unique_ptr<TFeldBasis> Feld);
    // Copies the base values of Source (type, ID, indexes, layer, area, position and size, inner distance, flags,
    // snap point, position modes, rectangles, window, fill rotation, angle and shadow).
    void AssignBasis(const TFeldBasis& Source);
    void SetFeldType(TFeldType Typ);

    // --- Virtual operations, in the order every field class knows them.

    // Renders the field into a new show bitmap and keeps it; nil when the field is too large to cache.
    virtual TGPBitmap* CreateShowBitmap(TMyGraphics& Graphics);
    virtual float GetAlignBottom() const;
    virtual float GetAlignCenterH() const;
    virtual float GetAlignCenterV() const;
    virtual float GetAlignHeight() const;
    virtual float GetAlignLeft() const;
    virtual float GetAlignRight() const;
    virtual float GetAlignTop() const;
    virtual float GetAlignWidth() const;
    virtual QString GetTypName() const;
    // True for fields that show a picture: their bitmaps are made at screen resolution.
    virtual bool HasImage() const { return false; }
    virtual void PaintSchatten(TMyGraphics& Graphics) {}
    // Shrinks Rect by the inner distance on every side.
    virtual void CalcInnerRect(TGPRectF& Rect) const;
    virtual void SetAlignBottom(float Value);
    virtual void SetAlignCenterH(float Value);
    virtual void SetAlignCenterV(float Value);
    virtual void SetAlignHeight(float Value);
    virtual void SetAlignLeft(float Value);
    virtual void SetAlignRight(float Value);
    virtual void SetAlignTop(float Value);
    virtual void SetAlignWidth(float Value);
    virtual void SetBereich(TLayoutBereich* Value);
    virtual void SetHeight(float Value);
    virtual void SetLayer(TLayer* Value);
    virtual void SetPosX(float Value);
    virtual void SetPosY(float Value);
    virtual void SetWidth(float Value);
    // The base record, read by the current file version (FileVersion).
    virtual void _Read(TReader& Reader);
    virtual void _ReadPrint(TReader& Reader);
    virtual void _Write(TWriter& Writer);
    virtual void _WritePrint(TWriter& Writer);
    // The number of fields this one stands for (a group answers its member count).
    virtual int AnzFelder(bool SubFelder) const { return 1; }
    virtual void BeforeDelete() {}
    virtual bool CanEditTextPath() const { return false; }
    virtual bool CanEditTextRect() const { return false; }
    // Sets the window rectangle directly; position and size stay.
    virtual void ChangeWinRect(float NewX, float NewY, float NewW, float NewH);
    // The base values of Source, dropping the show bitmap.
    virtual void CopyValues(const TFeldBasis& Source);
    virtual void CreateMoveBitmap(TMyGraphics& Graphics, bool LineMoving);
    virtual void FreeMoveBitmap();
    virtual void FreeShowBitmap();
    // Gives up what only drawing needs and can make again (the show pictures' budget calls it when it drops them).
    virtual void FreeDrawCaches() {}
    // The field's text (text fields answer theirs).
    virtual QString GetText(int AufnNr, bool Edit) const { return {}; }
    // One step of a move; in an area shown flipped (CanFlip) the stored position runs against the mouse.
    virtual void ChangePos(float DeltaX, float DeltaY, bool CanFlip);
    // One step of a size drag at the given sides.
    virtual void ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool CanFlip);
    // The editors of the text path and the text rectangle, with or without the text; fields without text draw none.
    virtual void DrawEditTextPath(TMyGraphics& Graphics, float Scale, bool ShowText) {}
    virtual void DrawEditTextRect(TMyGraphics& Graphics, float Scale, bool ShowText) {}
    // The mouse in the text path editor (positions in layout units): MouseDown answers True when it changed the
    // path, MouseMove the cursor to show (remembering the point under the mouse), PointMove drags that point.
    virtual bool EditTextPathMouseDown(const TGPPointF& MousePos, bool AddPoint, bool DelPoint) { return false; }
    virtual int EditTextPathMouseMove(const TGPPointF& MousePos, bool AddPoint, bool DelPoint) { return 0; }
    virtual void EditTextPathPointMove(const TGPPointF& MousePos) {}
    // The same for the text rectangle editor, which drags a line of the rectangle.
    virtual bool EditTextRectMouseDown(const TGPPointF& MousePos) { return false; }
    virtual int EditTextRectMouseMove(const TGPPointF& MousePos) { return 0; }
    virtual void EditTextRectLineMove(const TGPPointF& MousePos) {}
    virtual void DrawFocusRect(bool Scaling);
    virtual void DrawMovingRect();
    virtual void EndChanging();
    // Ends a move or size drag: minimum sizes, equal sides, the area's correction, the stored position.
    virtual void EndChanging(bool DoOffset);
    virtual void FreeImages(TLayoutBasisSeite* AktSeite) {}
    // Alignment lines from a moving field (its edges given) to this one where edges coincide exactly.
    virtual void GetAlignLines(float AktLeft, float AktTop, float AktRight, float AktBottom, float& LeftS, float& LeftE,
                               float& TopS, float& TopE, float& RightS, float& RightE, float& BottomS,
                               float& BottomE) const;
    // Registers the field's fonts in the program's list of used fonts.
    virtual void GetUsedFonts() {}
    virtual bool HasFilling() const { return false; }
    // Whether the field's record keeps its inner distance (Abstand): only then may the user set it.
    virtual bool KeepsAbstand() const { return false; }
    virtual void NewFilling(const QString& Filename) {}
    virtual bool IsSpecial() const { return false; }
    // Moves the field to the left, middle or right (top, middle, bottom) of its area's frame.
    virtual void MoveLeft(bool Shift);
    virtual void MoveHCenter(bool Shift);
    virtual void MoveRight(bool Shift);
    virtual void MoveTop(bool Shift);
    virtual void MoveVCenter(bool Shift);
    virtual void MoveBottom(bool Shift);
    virtual void Paint(TMyGraphics& Graphics) {}
    virtual void PaintMoveBitmap(TMyGraphics& Graphics, int Zoom);
    // Paints the content with the origin at the field centre (into a bitmap or, when none can be made, directly).
    virtual void PaintOnBitmap(TMyGraphics& Graphics) {}
    virtual void RemoveImagePathInfos() {}
    virtual void ResetPaths() {}
    virtual void ResetTextChars() {}
    virtual void SizeHAuto();
    virtual void SizeVAuto();
    virtual void SizePageHeight(float Height);
    virtual void SizePageWidth(float Width);
    virtual QString StatusText() const;
    virtual void UpdateGruppenFelder() {}
    virtual void UpdateSDInfos() {}
    virtual void UpdateUsedResources() {}
    virtual void UpdateValues() {}
    virtual bool UseDatenquelle() const { return false; }
    virtual bool UseOLEObjects() const { return false; }

    // --- Geometry

    // The left (top) edge from a stored position by the position mode, and back.
    static float CalcAbsPosX(TRelXPos Mode, float PosX, float Width, const TGPRectF& Origin, const TGPRectF& Inner);
    static float CalcAbsPosY(TRelYpos Mode, float PosY, float Height, const TGPRectF& Origin, const TGPRectF& Inner);
    static float CalcRelPosX(TRelXPos Mode, float X, float Width, const TGPRectF& Origin, const TGPRectF& Inner);
    static float CalcRelPosY(TRelYpos Mode, float Y, float Height, const TGPRectF& Origin, const TGPRectF& Inner);
    // Window rectangle, corners, rotation region and rotated bounds from position, size, mode and area.
    void CalcWinRect();
    // The window rectangle, then the same rectangle centred on the origin (where content is painted).
    void CalcRelRect();
    TGPRectF CalcRotBounds() const;
    // The window rectangle rounded.
    TRect GetWinRect() const;
    float GetHeight(const TGPRectF& RRect) const;
    float GetWidth(const TGPRectF& RRect) const;
    TPoint RotatePoint(int X, int Y) const;
    // A layout point in the field's own coordinates: turned back about the centre, relative to the unrotated centre.
    TGPPointF ToFeldPoint(const TGPPointF& P) const;
    float HitAngle(float X, float Y) const;
    // Turns the top left of the window rectangle about a centre by AngleDiff radians and moves the field there.
    void CircleAround(float CenterX, float CenterY, double AngleDiff);

    // --- Moving and sizing

    void StartMoving();
    void StartSizing(THitArea HitArea);
    float GetSnapPosX() const;
    float GetSnapPosY() const;
    TTouchPos SnapPos() const;

    // --- Painting

    // Recalculates the window rectangle, saves the graphics state and puts the origin at the field centre;
    // the caller restores the returned state after painting.
    unsigned BeginPaint(TMyGraphics& Graphics);
    // Clears the handles, paints the draft underlay or the shadow, counts a progress step unless printing.
    void PaintUnderlay(TMyGraphics& Graphics);
    // Draws the show bitmap, making it first; paints directly when the field is too large to cache.
    void PaintShowBitmap(TMyGraphics& Graphics);
    // How a kind shows itself in the paint frame every field shares.
    struct TPaintPlan {
        QString Draft = {};                  // written over the underlay in the draft view; empty: nothing
        bool Visible = true;                 // false: nothing beyond the underlay
        bool AlwaysLive = false;             // drawn directly even where a show bitmap could stand in
        bool UnderlayAfter = false;          // the shadow follows the painted outline
        std::function<void()> Backdrop = {}; // drawn over the underlay in every view, before the rest
    };
    // The frame of every field's Paint: graphics state, underlay and draft view; then the kind's own drawing
    // (Draw) where the field is drawn directly (selected inside a group without a show bitmap, printing, or
    // AlwaysLive), else the show bitmap.
    void PaintFramed(TMyGraphics& Graphics, const TPaintPlan& Plan, const std::function<void()>& Draw);
    // The field rendered into a new bitmap at ScaleX × ScaleY pixels per layout unit (one pixel per unit unless the
    // field shows a picture); nil beyond the pixel cap. Touches neither the window nor its canvas.
    std::unique_ptr<TGPBitmap> CreateBitmap(float ScaleX, float ScaleY);
    std::unique_ptr<TGPBitmap> CreateBitmap(TMyGraphics& Graphics);
    TGPBitmap* ShowBitmap() const { return FShowBitmap.get(); }
    void SetShowBitmap(std::unique_ptr<TGPBitmap> Value);
    // Changes with every change of the show bitmap, so a picture rendered elsewhere for an older one can be
    // recognised. The values are unique among all fields: one value names one picture of one field.
    unsigned ShowGeneration() const { return FShowGeneration; }
    // Source's values, keeping the show bitmap: for values known to draw as the present ones (a move undone).
    // Kinds with caches of their own drawing keep those too.
    virtual void CopyValuesKeepingPicture(const TFeldBasis& Source);
    TGPBitmap* MoveBitmap() const { return FMoveBitmap.get(); }
    const TGPRectF& BmpRect() const { return FBmpRect; }

    // --- Handles, focus outlines and hit tests (layout-window units)

    void PaintMarks(bool Drehen);
    void PaintMarks(TLayoutCanvas& Canvas, bool Drehen);
    void MouseOverHitArea(THitArea HitArea);
    void DrawSizeMark(TLayoutCanvas& Canvas, TMarkPos Mark, int Size, bool Over);
    void DrawRotFocusRect();
    void DrawRotFocusRect(int Delta);
    void DrawFocusPath(const TGPGraphicsPath& Path);
    void Invalidate();
    THitArea HitArea(int X, int Y) const;
    bool IsHit(const TPoint& HitPos) const { return IsHit(HitPos.X, HitPos.Y); }
    bool IsHit(int X, int Y) const;
    bool IsHit(int X, int Y, const TLayoutBereich* Bereich) const;
    bool IsHit(int X, int Y, const TLayoutBereich* Bereich1, const TLayoutBereich* Bereich2) const;
    bool IsHit(int X, int Y, TFeldTypes FeldTypes) const;
    bool IsHit(int X, int Y, TBereiche Bereiche) const;
    bool IsInRect(const TGPRectF& SelRect) const;
    TTouchPos LineIsTouched(const TGPRegion& LineRgn, TLineType LineType) const;
    // The handle rectangle of a position ((-1, -1, -1, -1) when the handle is off).
    const TRect& Mark(TMarkPos Pos) const;
    TMarkPos OverMarkPos() const { return FOverMarkPos; }

    // --- Selection and overview node

    void Select(bool Only);
    void Deselect();
    bool IsSelectedInGroup() const;
    void UpdateInspektorNode();
    void DeleteInspektorNode();

    // --- Names

    // The display name of the overview node: the first text line (at most FieldNameMaxLength characters, an
    // ellipsis marking the rest), or "Position" with the position in millimetres.
    static constexpr qsizetype FieldNameMaxLength = 200;
    QString GetFeldName() const;
    QString FeldName() const { return GetTypName(); }
    TLayoutBasisSeite* Seite() const;

    // --- Properties

    int ID() const { return FID; }
    void SetID(int Value) { FID = Value; }
    bool CanEdit() const { return FCanEdit; }
    // The field type supports rotation and it is the only selected field.
    bool CanRotate() const;
    int TypImg16Idx() const { return FTypImg16Idx; }
    int TypImg22Idx() const { return FTypImg22Idx; }
    TFeldType FeldType() const { return FFeldType; }
    TLayer* Layer() const { return FLayer; }
    TFeldBasis* Gruppe() const { return FGruppe; }
    void SetGruppe(TFeldBasis* Value) { FGruppe = Value; }
    TLayoutBereich* Bereich() const { return FBereich; }
    TPreviewBasis* Preview() const { return FPreview; }
    void SetPreview(TPreviewBasis* Value) { FPreview = Value; }
    TFeldSchattenBasis* Schatten() const { return FSchatten.get(); }
    TInspektorNodeBasis* InspektorNode() const { return FInspektorNode; }
    void SetInspektorNode(TInspektorNodeBasis* Value) { FInspektorNode = Value; }

    float PosX() const { return FPosX; }
    float PosY() const { return FPosY; }
    float Width() const { return FWidth; }
    float Height() const { return FHeight; }
    float AbsPosX() const;
    float AbsPosY() const;
    void SetAbsPosX(float X);
    void SetAbsPosY(float Y);
    bool AutoWidth() const { return FAutoWidth; }
    void SetAutoWidth(bool Value) { FAutoWidth = Value; }
    bool AutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool Value) { FAutoHeight = Value; }
    TRelXPos RelXPos() const { return FRelXPos; }
    void SetRelXPos(TRelXPos Value);
    TRelYpos RelYPos() const { return FRelYPos; }
    void SetRelYPos(TRelYpos Value);
    bool Fixiert() const { return FFixiert; }
    void SetFixiert(bool Value) { FFixiert = Value; }
    bool Gleichseitig() const { return FGleichseitig; }
    void SetGleichseitig(bool Value) { FGleichseitig = Value; }
    float Abstand() const { return FAbstand; }
    void SetAbstand(float Value) { FAbstand = Value; }
    bool IstNeu() const { return FIstNeu; }
    void SetIstNeu(bool Value) { FIstNeu = Value; }
    bool Changing() const { return FChanging; }
    bool SizeChanged() const { return FSizeChanged; }

    double Rotate() const { return FRotate; }
    void SetRotate(double Theta);
    bool Rotated() const { return FRotated; }
    // The rotation in degrees, counter-clockwise on the screen; -180..180.
    float FldAngle() const;
    void SetFldAngle(float A);
    float Angle() const { return FAngle; }
    float OldAngle() const { return FOldAngle; }
    void SetOldAngle(float Value) { FOldAngle = Value; }
    bool RotateFilling() const { return FRotFilling; }
    void SetRotateFilling(bool Value) { FRotFilling = Value; }
    bool ShowRotMarks() const { return FShowRotMarks; }
    void SetShowRotMarks(bool Value) { FShowRotMarks = Value; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value);

    const TGPRectF& OrgRect() const { return FOrgRect; }
    void SetOrgRect(const TGPRectF& Value) { FOrgRect = Value; }
    const TGPRectF& WinRect() const { return FWinRect; }
    void SetWinRect(const TGPRectF& Value) { FWinRect = Value; }
    const TGPRectF& RelRect() const { return FRelRect; }
    const TGPRectF& RotBounds() const { return FRotBounds; }
    const TRotRect& RotRect() const { return FRotRect; }
    const TRegion* RotRegion() const { return FRotRegion.get(); }
    const TGPPointF& Center() const { return FCenter; }

    TSnapHPos SnapHPos() const { return FSnapHPos; }
    void SetSnapHPos(TSnapHPos Value) { FSnapHPos = Value; }
    TSnapVPos SnapVPos() const { return FSnapVPos; }
    void SetSnapVPos(TSnapVPos Value) { FSnapVPos = Value; }
    bool SnapMove() const { return FSnapMove; }
    void SetSnapMove(bool Value) { FSnapMove = Value; }
    float MovePosX() const { return FMovePosX; }
    void SetMovePosX(float Value) { FMovePosX = Value; }
    float MovePosY() const { return FMovePosY; }
    void SetMovePosY(float Value) { FMovePosY = Value; }

    // Raw binary data (pictures, metafiles, object data of older fields) as one binary value of the filer.
    // ReadBinaryValue answers False, consuming nothing, when the next value is not binary.
    using TStreamProc = std::function<void(QIODevice& Stream)>;
    static bool ReadBinaryValue(TReader& Reader, const TStreamProc& LoadProc);
    static void WriteBinaryValue(TWriter& Writer, const TStreamProc& SaveProc);

protected:
    // Readers of the base record of files of version 13 and later and of version 12 and earlier.
    void _ReadBasis(TReader& Reader);
    void _ReadBasisV12(TReader& Reader);
    // Opens a field's own record: the record flag and the stream ID of the field's type. A field that cannot
    // be edited writes nothing and answers false.
    bool WriteRecordHead(TWriter& Writer) const;

    // The area's paint rectangle and inner rectangle (what position modes are measured from).
    TGPRectF areaPaintRect() const;
    TGPRectF areaInnerRect() const;

private:
    void initPlaced(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    void initFrom(const TFeldBasis& Source);
    // The field's layer while it exists.
    TLayer* liveLayer() const;
    // The window rectangle's corners, turned about the centre when rotated.
    void calcCorners();
    void setRect(const TGPRectF& R);
    void clearMarks();
    std::array<TRect, 9>& ownMarks();
    // The bleed offset of the field's area on the window canvas.
    TPoint bleedOffset() const;
    // A mapping mirrored within the area when Flipped and the area is shown turned by 180 degrees.
    QTransform areaMap(const QTransform& Map, bool Flipped) const;
    // The window's canvas: its frame and mapping, mirrored when Flipped and the area is shown flipped.
    bool prepareCanvas(TLayoutCanvas& Canvas, bool Flipped) const;
    void drawFocusOutline(const std::vector<QPointF>& Points, bool Flipped, uint32_t Color);
    void frameMove(bool horizontal, int mode);

    bool FAutoWidth = false;
    bool FAutoHeight = false;
    TRelXPos FRelXPos = rxpAbsolut;
    TRelYpos FRelYPos = rypAbsolut;
    // Where the handles were drawn; only a field that showed its handles holds them.
    std::unique_ptr<std::array<TRect, 9>> FMarks;
    bool FMarksCleared = false;
    bool FIstNeu = false;
    TInspektorNodeBasis* FInspektorNode = nullptr;

protected:
    int FID = 0;
    bool FCanEdit = true;
    int FTypImg16Idx = -1;
    int FTypImg22Idx = -1;
    TLayer* FLayer = nullptr;
    TFeldBasis* FGruppe = nullptr;
    float FPosX = 0;
    float FPosY = 0;
    float FWidth = 0;
    float FHeight = 0;
    bool FFixiert = false;
    TLayoutBereich* FBereich = nullptr;
    TFeldType FFeldType = ftKeins;
    std::unique_ptr<TFeldSchattenBasis> FSchatten;
    bool FGleichseitig = false;
    float FAbstand = 0;
    TPreviewBasis* FPreview = nullptr;
    TGPRectF FOrgRect;
    TGPRectF FWinRect;
    TRotRect FRotRect{};
    TGPRectF FRotBounds;
    bool FRotFilling = false;
    std::unique_ptr<TRegion> FRotRegion;
    double FRotate = 0;
    bool FRotated = false;
    double FSin = 0;
    double FCos = 1;
    float FAngle = 0;
    float FOldAngle = 0;
    TGPPointF FCenter;
    bool FCanRotate = false;
    bool FShowRotMarks = false;
    bool FSizeChanged = false;
    bool FChanging = false;
    TGPRectF FRelRect;
    bool FSelected = false;
    TMarkPos FOverMarkPos = mpNone;
    // Whether the last PaintMarks mirrored the handles for a flipped area; the highlight follows it.
    bool FMarksDrehen = false;
    TGPRectF FBmpRect;
    std::unique_ptr<TGPBitmap> FShowBitmap;
    unsigned FShowGeneration = NextShowGeneration();
    static unsigned NextShowGeneration();
    // Draws the picture from its copy at the window's scale; False where that does not apply.
    bool paintScaledShowBitmap(TMyGraphics& Graphics);
    // The show picture resampled to the window's scale, for the show picture of that generation.
    QImage FShowScaled;
    unsigned FShowScaledGeneration = 0;
    // The show pictures' place in the program's budget for them.
    TShowCacheEntry FShowCache{this};
    qint64 showPictureBytes() const;
    // Nothing of the field's picture would reach the graphics' device.
    bool outsideDevice(TMyGraphics& Graphics) const;
    std::unique_ptr<TGPBitmap> FMoveBitmap;
    TSnapHPos FSnapHPos = shpLeft;
    TSnapVPos FSnapVPos = svpTop;
    bool FSnapMove = false;
    float FMovePosX = 0;
    float FMovePosY = 0;
};
