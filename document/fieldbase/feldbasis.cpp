// Field base: construction, copying, properties, selection, overview node and names.
#include "document/fieldbase/feldbasis.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/feldschattenbasis.h"
#include "document/grid/gitter.h"
#include "document/inspektornode.h"
#include "document/layers/inspektortree.h"
#include "document/layers/layer.h"
#include "document/layout/layoutbereich.h"
#include "document/previewbasis.h"
#include "outlines/regions/regions.h"
#include "platform/gdiplus/gpbitmap.h"

#include <QLocale>
#include <QStringBuilder>

#include <algorithm>
#include <cmath>
#include <exception>

TFeldBasis::TFeldBasis() : FSchatten(CreateFeldSchatten()) {}

TFeldBasis::TFeldBasis(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY) : TFeldBasis()
{
    initPlaced(Bereich, Preview, PosX, PosY);
}

TFeldBasis::TFeldBasis(const TFeldBasis* Source) : TFeldBasis()
{
    initFrom(*Source);
}

TFeldBasis::TFeldBasis(const TFeldBasis* Source, float OffsetX, float OffsetY) : TFeldBasis()
{
    initFrom(*Source);
    FID = 0;
    FPosX += OffsetX;
    FPosY += OffsetY;
}

TFeldBasis::~TFeldBasis() = default;

void TFeldBasis::initPlaced(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
{
    FIstNeu = true;
    SetFeldType(ftKeins);
    FBereich = Bereich;
    FPreview = Preview;
    FLayer = GetAktLayer();
    if (Bereich) {
        // Snapped on the grid as it is drawn and as a drag snaps: from the area's grid rectangle, which starts
        // inside the bleed.
        const TGPRectF paint = Bereich->PaintRect(), grid = Bereich->GetGitterRect();
        PosX -= grid.X;
        PosY -= grid.Y;
        if (AktGitter)
            AktGitter->KorrigierePos(PosX, PosY);
        PosX += grid.X - paint.X;
        PosY += grid.Y - paint.Y;
    }
    FPosX = PosX;
    FPosY = PosY;
    FWidth = FHeight = 0;
    FAutoWidth = FAutoHeight = false;
    FRelXPos = rxpAbsolut;
    FRelYPos = rypAbsolut;
    FGleichseitig = false;
    FInspektorNode = nullptr;
    CalcWinRect();
    FMovePosX = FPosX;
    FMovePosY = FPosY;
    FRotFilling = true;
    // The first EndChanging gives the new field its minimum size.
    FChanging = FSizeChanged = true;
    FSin = std::sin(FRotate);
    FCos = std::cos(FRotate);
}

void TFeldBasis::initFrom(const TFeldBasis& Source)
{
    AssignBasis(Source);
    SetFeldType(Source.FFeldType);
    CalcWinRect();
    FSin = std::sin(FRotate);
    FCos = std::cos(FRotate);
}

void TFeldBasis::Delete(std::unique_ptr<TFeldBasis> Feld)
{
    if (!Feld)
        return;
    Feld->DeleteInspektorNode();
    Feld->BeforeDelete();
}

void TFeldBasis::AssignBasis(const TFeldBasis& Source)
{
    FFeldType = Source.FFeldType;
    FID = Source.FID;
    FTypImg16Idx = Source.FTypImg16Idx;
    FTypImg22Idx = Source.FTypImg22Idx;
    FIstNeu = Source.FIstNeu;
    FLayer = Source.FLayer;
    FBereich = Source.FBereich;
    FPosX = Source.FPosX;
    FPosY = Source.FPosY;
    FWidth = Source.FWidth;
    FHeight = Source.FHeight;
    FFixiert = Source.FFixiert;
    // The inner distance is part of every field's look, stored or not: copies and undo clones keep it.
    FAbstand = Source.FAbstand;
    FSnapHPos = Source.FSnapHPos;
    FSnapVPos = Source.FSnapVPos;
    FSnapMove = Source.FSnapMove;
    FAutoWidth = Source.FAutoWidth;
    FAutoHeight = Source.FAutoHeight;
    FRelXPos = Source.FRelXPos;
    FRelYPos = Source.FRelYPos;
    FOrgRect = Source.FOrgRect;
    FWinRect = Source.FWinRect;
    FPreview = Source.FPreview;
    FRotFilling = Source.FRotFilling;
    FCanRotate = Source.FCanRotate;
    SetFldAngle(Source.FldAngle());
    FSchatten->Assign(*Source.FSchatten);
    CalcWinRect();
}

void TFeldBasis::SetFeldType(TFeldType Typ)
{
    FFeldType = Typ;
    FTypImg16Idx = FeldTypImg16Idx(Typ);
    FTypImg22Idx = FeldTypImg22Idx(Typ);
}

void TFeldBasis::CopyValues(const TFeldBasis& Source)
{
    AssignBasis(Source);
    FreeShowBitmap();
}

QString TFeldBasis::GetTypName() const
{
    return FeldTypName(FFeldType);
}

void TFeldBasis::CalcInnerRect(TGPRectF& Rect) const
{
    Rect.X += FAbstand;
    Rect.Y += FAbstand;
    Rect.Width -= 2 * FAbstand;
    Rect.Height -= 2 * FAbstand;
}

// --- Property setters
// A position, size or angle that is no finite number is refused: it would poison every later calculation, and no
// layout file holding it could be read again.

void TFeldBasis::SetBereich(TLayoutBereich* Value)
{
    if (Value == FBereich)
        return;
    FBereich = Value;
    // A text in the area's font is laid out again in the new area's.
    ResetTextChars();
    UpdateInspektorNode();
}

void TFeldBasis::SetLayer(TLayer* Value)
{
    FLayer = Value;
}

void TFeldBasis::SetPosX(float Value)
{
    if (!std::isfinite(Value) || Value == FPosX)
        return;
    FPosX = Value;
    CalcWinRect();
    UpdateInspektorNode();
    ResetPaths();
}

void TFeldBasis::SetPosY(float Value)
{
    if (!std::isfinite(Value) || Value == FPosY)
        return;
    FPosY = Value;
    CalcWinRect();
    UpdateInspektorNode();
}

void TFeldBasis::SetWidth(float Value)
{
    if (!std::isfinite(Value) || Value == FWidth)
        return;
    FWidth = Value;
    if (FGleichseitig)
        FHeight = Value;
    CalcWinRect();
    UpdateInspektorNode();
    ResetPaths();
}

void TFeldBasis::SetHeight(float Value)
{
    if (!std::isfinite(Value) || Value == FHeight)
        return;
    FHeight = Value;
    if (FGleichseitig)
        FWidth = Value;
    CalcWinRect();
    UpdateInspektorNode();
    ResetPaths();
}

void TFeldBasis::SetRelXPos(TRelXPos Value)
{
    if (Value == FRelXPos)
        return;
    FRelXPos = Value;
    UpdateInspektorNode();
}

void TFeldBasis::SetRelYPos(TRelYpos Value)
{
    if (Value == FRelYPos)
        return;
    FRelYPos = Value;
    UpdateInspektorNode();
}

void TFeldBasis::SetSelected(bool Value)
{
    if (Value == FSelected)
        return;
    FSelected = Value;
    if (Value)
        FShowRotMarks = false;
}

bool TFeldBasis::CanRotate() const
{
    return FCanRotate && EditHelper && EditHelper->SelCount() == 1;
}

void TFeldBasis::SetShowBitmap(std::unique_ptr<TGPBitmap> Value)
{
    FShowBitmap = std::move(Value);
    FShowScaled = QImage();
    FShowGeneration = NextShowGeneration();
    if (FShowBitmap)
        FShowCache.Used(showPictureBytes());
    else
        FShowCache.Leave();
}

// --- Selection and overview node

TLayer* TFeldBasis::liveLayer() const
{
    // A field remembers the layer it was made on, which may be gone since.
    return FLayer && TLayer::Exists(FLayer) ? FLayer : nullptr;
}

void TFeldBasis::Select(bool Only)
{
    if (FInspektorNode) {
        if (Only)
            FInspektorNode->SetSelected(true);
        FInspektorNode->SetImageIndex(0, 0);
    }
    if (TLayer* layer = liveLayer())
        layer->SelectFeld(this);
    Invalidate();
}

void TFeldBasis::Deselect()
{
    if (FInspektorNode) {
        FInspektorNode->SetSelected(false);
        const int image = FBereich ? FBereich->ImageIdx() : 0;
        FInspektorNode->SetImageIndex(image, image);
    }
    Invalidate();
    if (TLayer* layer = liveLayer())
        layer->SelectFeld(this);
}

bool TFeldBasis::IsSelectedInGroup() const
{
    return FSelected || (FGruppe && FGruppe->FSelected);
}

void TFeldBasis::UpdateInspektorNode()
{
    if (FInspektorNode) {
        FInspektorNode->SetText(GetFeldName());
        FInspektorNode->SetData(this);
        const int image = FSelected ? 0 : (FBereich ? FBereich->ImageIdx() : 0);
        FInspektorNode->SetImageIndex(image, image);
    }
    // The layer's list shows the display name too.
    if (TLayer* layer = liveLayer())
        layer->UpdateFrame();
}

void TFeldBasis::DeleteInspektorNode()
{
    if (!FInspektorNode)
        return;
    TInspektorNodeBasis* node = FInspektorNode;
    FInspektorNode = nullptr;
    // The tree is the overview window's; a failure there must not stop the field from going.
    try {
        TInspektorNodeBasis* typeNode = node->Parent();
        node->Delete();
        if (typeNode && typeNode->ChildCount() == 0) {
            typeNode->Delete();
            if (InspektorTypNode(FFeldType) == typeNode)
                InspektorTypNode(FFeldType) = nullptr;
        }
    } catch (const std::exception&) {
    }
}

// --- Names

QString TFeldBasis::GetFeldName() const
{
    const QString text = GetText(0, false);
    if (!text.isEmpty()) {
        // No row shows more than the start of a long line, and laying out all of it for the row's ellipsis costs
        // tens of bytes per character.
        qsizetype end = std::min(text.indexOf(QLatin1Char('\r')), FieldNameMaxLength);
        if (end < 0)
            end = std::min(text.size(), FieldNameMaxLength);
        if (end == text.size())
            return text;
        if (end > 0 && text[end - 1].isHighSurrogate())
            --end;
        return text.left(end) + QChar(0x2026);
    }
    const QString name = FFeldType == ftForm ? GetTypName() : QStringLiteral("Position");
    const QLocale locale;
    // Joined in one allocation of the exact length: the object overview keeps a name for each of a layout's fields.
    return name % u": " % locale.toString(double(AbsPosX()) / 10, 'f', 2) % u" / "
           % locale.toString(double(AbsPosY()) / 10, 'f', 2);
}

QString TFeldBasis::StatusText() const
{
    // The layer the field is on: after a move to the other page of the sheet that need not be the active one.
    const TLayer* own = TLayer::Listing(this);
    const TLayer* layer = own ? own : GetAktLayer();
    const QString hint =
        FCanRotate
            ? QStringLiteral(" Klicken Sie auf das ausgewählte Objekt um zwischen Skalieren und Rotieren umzuschalten.")
            : QString();
    return QStringLiteral("~") + GetTypName() + QStringLiteral("~ auf Ebene ~") + (layer ? layer->Name() : QString())
           + QStringLiteral("~ ausgewählt. ") + hint;
}

TLayoutBasisSeite* TFeldBasis::Seite() const
{
    return FBereich ? FBereich->Seite() : nullptr;
}
