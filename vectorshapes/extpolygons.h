// Outline set: the vector outline of one shape, its polygons, preset form, values, text rectangle,
// editor selection state and its record in layout files.
#pragma once

#include "foundation/systemservices.h"
#include "vectorshapes/extpolygon.h"
#include "vectorshapes/polygoninfos.h"

#include <QImage>

#include <array>
#include <functional>

class TOutlineEditBox;

enum TGPExtFrameHit : uint8_t { efhNone, efhLeft, efhTop, efhRight, efnBottom };

class TGPExtPolygons;
using TClipFormChanged = std::function<void(TGPExtPolygons* sender, TGPExtShapeForm clipForm)>;

class TGPExtPolygons {
public:
    TGPExtPolygons();
    // The form added; the text rectangle is the first polygon's inner rectangle.
    explicit TGPExtPolygons(TGPExtShapeForm clipForm);
    // The record read at the layout's file version.
    TGPExtPolygons(TReader& reader, int version);
    explicit TGPExtPolygons(const TGPExtPolygons& source);
    ~TGPExtPolygons();
    TGPExtPolygons& operator=(const TGPExtPolygons&) = delete;

    TGPExtShapeForm ClipForm() const { return FClipForm; }
    // Clears the set and adds the form, unless it is the form the set already has.
    void SetClipForm(TGPExtShapeForm value);
    TGPExtPolygonInfos& PolygonInfos() { return FPolygonInfos; }
    const TGPExtPolygonInfos& PolygonInfos() const { return FPolygonInfos; }
    int Count() const { return FPolygons.Count(); }
    TGPExtPolygon* Polygon(int index) const { return FPolygons.Items(index); }
    TGPExtPolygon* Current() const { return FCurrent; }
    TGPExtSelMode SelMode() const { return FSelMode; }
    int PartIdx() const { return FPartIdx; }
    void SetPartIdx(int index) { FPartIdx = index; }
    bool TextAllowed() const { return FTextAllowed; }
    void SetTextAllowed(bool value) { FTextAllowed = value; }
    const TGPRectF& TextRect() const { return FTextRect; }
    void SetTextRect(const TGPRectF& rect) { FTextRect = rect; }
    bool StandardTR() const { return FStandardTR; }
    void SetStandardTR(bool value) { FStandardTR = value; }
    bool ClipBkGrd() const { return FClipBkGrd; }
    void SetClipBkGrd(bool value) { FClipBkGrd = value; }
    bool NewObject() const { return FNewObject; }
    void SetNewObject(bool value) { FNewObject = value; }
    float Scale() const { return FScale; }
    const TClipFormChanged& OnClipFormChanged() const { return FOnClipFormChanged; }
    void SetOnClipFormChanged(TClipFormChanged handler) { FOnClipFormChanged = std::move(handler); }
    // The edit box of the last pointer event; not owned.
    TOutlineEditBox* EditBox() const { return FEditBox; }
    void SetEditBox(TOutlineEditBox* editBox) { FEditBox = editBox; }

    // Adding to a filled set turns the form into the user form.
    void Add(TGPExtShapeForm clipForm);
    // Four lines along relRect as a new current polygon.
    void Add(const TGPRectF& relRect);
    // The closed figures of sourcePath, moved into the unit square, as polygons; open figures are dropped.
    void AddFromPath(TGPGraphicsPath& sourcePath);
    // Adds a polygon made by a builder and makes it current.
    void AddPolygon(std::unique_ptr<TGPExtPolygon> polygon);
    // The composite preset of the form, from its catalogue row (reached through Add only).
    void BuildCompositePreset(int form);
    // Turns a preset form into the user form and tells OnClipFormChanged.
    void ResetClipForm();
    void SetCurrent(TGPExtPolygon* polygon);
    // Frees the polygons; form, text permission and text rectangle stay.
    void Clear();
    // The source's polygons, form, values and text rectangle; a preset answers its value changes as the source's.
    void Copy(const TGPExtPolygons& source);
    // A value change re-shaped the polygon: the standard text rectangle follows the first polygon.
    void PolygonReshaped(const TGPExtPolygon& polygon);

    // Paths of the whole set scaled from the unit square into targetRect.
    void GetPath(TGPGraphicsPath& path, const TGPRectF& targetRect) const;
    void AddToPath(TGPGraphicsPath& path, const TGPRectF& targetRect) const;
    // The polygons' own paths, from the last to the first.
    void Draw(TGPGraphics& graphics, const TGPPen& pen) const;
    void Draw(TGPGraphics& graphics, const TGPPen& pen, const TGPRectF& outRect) const;
    void Fill(TGPGraphics& graphics, const TGPBrush& brush, const TGPRectF& outRect) const;
    // Clips to the union of the polygons' paths.
    void Clipping(TGPGraphics& graphics) const;
    void GetInnerPath(const TGPGraphicsPath& path, TGPGraphicsPath& innerPath, const TGPRectF& outRect,
                      float space) const;
    void GetOuterPath(const TGPGraphicsPath& path, TGPGraphicsPath& outerPath, const TGPRectF& outRect,
                      float space) const;
    // All polygons filled as one path (alternate rule) on a new transparent picture.
    QImage CreateBitmap(int bmpWidth, int bmpHeight, const TGPBrush& brush) const;
    void GetProgText(QStringList& text) const;

    // Warp of content into the outline (the first polygon's edges).
    bool CanDeform() const;
    bool DeformPath(const TGPRectF& outRect, const TGPGraphicsPath& sourcePath, TGPGraphicsPath& outPath) const;
    TGPExtAlterValues GetAlterValues() const { return AlterValuesOf(FClipForm); }

    // Whole-set transforms: each polygon about (within) its own bounds; BlowUp stretches the parts'
    // extent onto the unit square.
    void Rotate(float angle);
    void SpiegelnHorz();
    void SpiegelnVert();
    void BlowUp();

    // Text rectangle; the first polygon's inner rectangle is the reference. On an empty set the inner
    // rectangle is empty and the operations change nothing.
    TGPRectF GetInnerRect() const;
    TGPRectF GetInnerRect(const TGPRectF& innerRect) const;
    TGPRectF GetTextRect(const TGPRectF& innerRect) const;
    void TextRectStandard();
    void TextRectOuter();
    void TextRectCenter();
    void TextRectCenterH();
    void TextRectCenterV();
    void TextRectToLeft();
    void TextRectToTop();
    void TextRectToRight();
    void TextRectToBottom();
    // Editing the text rectangle's frame in the owner's coordinates.
    void DrawEditTextRect(TGPGraphics& graphics, const TGPRectF& innerRect);
    bool EditTextRectMouseDown(float mouseX, float mouseY);
    Qt::CursorShape EditTextRectMouseMove(float mouseX, float mouseY) const;
    void EditTextRectLineMove(float mouseX, float mouseY, const TGPRectF& innerRect);
    TGPExtFrameHit FrameHit() const { return FFrameHit; }

    // Delegates to the current polygon; without one they do nothing (-1, False).
    void AddPoint(int partIdx, const TGPPointF& p);
    void DelPoint(int pointIdx);
    void MovePointTo(int pointIdx, float x, float y);
    void MoveCtrlPointTo(int partIdx, int pointIdx, float x, float y);
    int HitCtrlPtIndex(float x, float y, int partIdx);
    int HitCurvePartIndex(float x, float y, int partIdx) const;
    int HitPartIndex(float x, float y) const;
    int HitPointIndex(float x, float y);
    void ChangeCurrentPartTo(TGPPolyPartType newType);
    void ChangeCurrentPartTo(TGPPolyPartType newType, float scale);
    bool CurrentPartTypeIs(TGPPolyPartType partType) const;
    bool CurrentPartTypeIs(std::initializer_list<TGPPolyPartType> partTypes) const;
    void ZoomChanged(float scale);

    // The mouse editor (the host forwards its edit box's events); x and y in the outline's units.
    void MouseDown(TOutlineEditBox* editBox, Qt::MouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TOutlineEditBox* editBox, TShiftState shift, int x, int y);
    void MouseUp(TOutlineEditBox* editBox, Qt::MouseButton button, TShiftState shift, int x, int y);
    // Shift (16) and Ctrl (17) pressed or released: the cursor follows at the last pointer position.
    void KeybordEvent(uint32_t key, bool keyUp);
    // The editor's feedback on the work layer, drawn in the outline's units.
    void PaintWork(TGPGraphics& graphics, float scale);
    // Makes the first polygon whose outline lies within the hit pen's reach of (x, y) current.
    bool HitPolygon(int x, int y);
    void SetHitCursor(TOutlineEditBox* editBox, int x, int y, TShiftState shift);
    bool SetEditCursor(int x, int y, bool shiftDown, bool ctrlDown);
    void AddCurveCtrlPoint(TOutlineEditBox* editBox);
    void DelCurveCtrlPoint(TOutlineEditBox* editBox);
    void SplitCurrentPart();
    void EditCopy();
    void EditPaste();
    // Cut and delete act on one selected polygon that is not the last.
    void EditCut();
    void EditDelete();
    bool CanCutOrDelete() const;
    bool CanPaste() const;
    // Binds the items of both popup menus to this set.
    void BindEditMenus();
    // Shows the part menu's items that fit the selected part and the pointer.
    void PointMenuPopup();
    // The union of the polygons' bounds: the whole set's handles sit about it.
    TGPRectF AllBounds() const;
    std::array<TGPRectF, 9> AllAnchors() const;
    uint8_t HitAnchorIndex() const { return FHitAnchor; }
    // Free rotation of the whole set about its union's centre.
    void ArmRotateAll();
    bool RotatedAll() const { return FRotated; }
    float RotAngleAll() const { return FRotAngle; }

    void Read(TReader& reader, int version);
    void Write(TWriter& writer) const;

private:
    void selectPart(int partIdx);
    void polygonMenuPopup();
    void menuCommand(bool partMenu, int item);
    bool ownsPolygon(const TGPExtPolygon* polygon) const;
    // The outline changed under the editor: the host shows it again.
    void outlineChanged();
    void repaintWork();
    void setCursor(int id);
    void startMoveOrSizeAll(uint8_t anchor, int x, int y);
    void moveOrSizeAll(uint8_t anchor, int x, int y);
    void endMoveOrSizeAll(uint8_t anchor, int x, int y);
    void drawAllAnchors(TGPGraphics& graphics) const;
    void drawRotatedAll(TGPGraphics& graphics) const;
    void rotateStartAll(int x, int y);
    void rotateMoveAll(int x, int y);
    void rotateEndAll();
    void textRectFromFirstPolygon();
    // After a read or a copy, the polygon of a one-polygon preset takes the set's form and values again and
    // receives the value changes, as after Add; the selection stays as it is.
    void restorePreset();
    // Runs change on the text rectangle with the inner rectangle, when there is one.
    void changeTextRect(const std::function<void(TGPRectF& textRect, const TGPRectF& inner)>& change);
    TGPExtFrameHit frameHitAt(float mouseX, float mouseY) const;

    TGPExtShapeForm FClipForm = esfUserForm;
    TGPExtPolygonInfos FPolygonInfos;
    TObjPool<TGPExtPolygon> FPolygons{true, false};
    bool FTextAllowed = false;
    TGPRectF FTextRect;
    bool FStandardTR = true;
    // Selection and pointer state of the editor; the gestures that use the rest come with it.
    TGPExtSelMode FSelMode = esmSelNone;
    TGPExtPolygon* FCurrent = nullptr;
    int FPartIdx = -1, FPtIdx = -1, FCtrlPtIdx = -1;
    bool FClipBkGrd = false;
    float FScale = 1;
    TOutlineEditBox* FEditBox = nullptr;
    uint8_t FHitAnchor = 255;
    bool FNewObject = false;
    int FNewX = -1, FNewY = -1;
    int FMouseX = 0, FMouseY = 0;
    int FPressX = 0, FPressY = 0;
    // A whole-set gesture: the press, the handle's offset and the union it started on.
    float FClickX = 0, FClickY = 0, FCorrX = 0, FCorrY = 0;
    TGPRectF FGestureBounds;
    bool FHandleHeld = false;
    bool FRotated = false;
    float FRotStart = 0, FRotAngle = 0;
    TGPRectF FFrameRect;
    TGPExtFrameHit FFrameHit = efhNone;
    TClipFormChanged FOnClipFormChanged;
};
