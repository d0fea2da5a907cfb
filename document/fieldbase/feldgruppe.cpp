// Group field: making and dissolving a group, geometry passed on to the members, sizing, painting.
#include "document/fieldbase/feldgruppe.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/felderbasis.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbereich.h"
#include "document/undo/undoredo.h"
#include "drawing/mygraphics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The stored geometry of a field, to put it back exactly after painting it at another size.
struct TSavedGeometry {
    TFeldBasis* Feld;
    float PosX, PosY, Width, Height;
};

// The field and, for a group, every field inside it, each before its members.
void saveGeometry(TFeldBasis* Feld, std::vector<TSavedGeometry>& Saved)
{
    Saved.push_back({Feld, Feld->PosX(), Feld->PosY(), Feld->Width(), Feld->Height()});
    if (const auto* gruppe = dynamic_cast<const TFeldGruppe*>(Feld))
        for (int i = 0; i < gruppe->AnzFelder(false); ++i)
            saveGeometry(gruppe->GetFeld(i), Saved);
}

// A group's setters scale its members along, not exactly back; each member is then set to its own values.
void restoreGeometry(const std::vector<TSavedGeometry>& Saved)
{
    for (const TSavedGeometry& s : Saved) {
        s.Feld->SetWidth(s.Width);
        s.Feld->SetHeight(s.Height);
        s.Feld->SetPosX(s.PosX);
        s.Feld->SetPosY(s.PosY);
    }
}

} // namespace

TFeldGruppe::TFeldGruppe(TPreviewBasis* Preview) : TFeldBasis(nullptr, Preview, 0, 0)
{
    SetFeldType(ftGruppe);
}

TFeldGruppe::TFeldGruppe(const TFeldGruppe* Source) : TFeldBasis(Source) {}

TFeldGruppe::TFeldGruppe(const TFeldGruppe* Source, float OffsetX, float OffsetY) : TFeldBasis(Source, OffsetX, OffsetY)
{
    if (!Felder)
        return;
    for (const TFeldBasis* feld : Source->FFelder) {
        std::unique_ptr<TFeldBasis> copy = Felder->CopyFeld(feld, OffsetX, OffsetY);
        if (!copy)
            continue;
        copy->SetGruppe(this);
        FFelder.append(copy.get());
        FOwnFelder.push_back(std::move(copy));
    }
}

// Kept members go with the group.
TFeldGruppe::~TFeldGruppe() = default;

void TFeldGruppe::TakeMembersFrom(TFelderBasis& List)
{
    for (TFeldBasis* feld : FFelder)
        if (std::unique_ptr<TFeldBasis> owned = List.Remove(feld)) {
            if (auto* inner = dynamic_cast<TFeldGruppe*>(owned.get()))
                inner->TakeMembersFrom(List);
            FOwnFelder.push_back(std::move(owned));
        }
}

int TFeldGruppe::Nesting(const TFeldBasis* Feld)
{
    // Level by level, without recursion: a damaged layout's groups may nest deeper than the stack reaches.
    int depth = 0;
    std::vector<const TFeldBasis*> level{Feld}, next;
    while (depth <= MaxNesting) {
        next.clear();
        for (const TFeldBasis* feld : level)
            if (const auto* gruppe = dynamic_cast<const TFeldGruppe*>(feld))
                next.insert(next.end(), gruppe->FFelder.begin(), gruppe->FFelder.end());
        if (next.empty() && std::none_of(level.begin(), level.end(), [](const TFeldBasis* f) {
                return dynamic_cast<const TFeldGruppe*>(f);
            }))
            break;
        ++depth;
        level.swap(next);
    }
    return depth;
}

TFeldGruppe* TFeldGruppe::Create(const QList<TFeldBasis*>& Gruppe)
{
    TFeldBasis* first = Gruppe.isEmpty() ? nullptr : Gruppe.first();
    if (!first || !TLayer::IsListed(first))
        return nullptr;
    for (const TFeldBasis* feld : Gruppe)
        if (Nesting(feld) >= MaxNesting)
            return nullptr;
    TLayer* layer = first->Layer();
    TLayoutBereich* bereich = first->Bereich();
    auto* gruppe = new TFeldGruppe(first->Preview());
    gruppe->FBereich = bereich;
    gruppe->FLayer = layer;
    gruppe->SetIstNeu(false);
    float left = first->AbsPosX(), top = first->AbsPosY();
    float right = left + first->Width(), bottom = top + first->Height();
    // The field list takes the group over here.
    layer->AddFeld(gruppe, first);
    // Only the listed fields of this layer and area join, in drawing order; the step records just those, so
    // that its undo gives back no field that was never grouped.
    QList<TFeldBasis*> members;
    for (int i = 0; i < layer->Count(); ++i) {
        TFeldBasis* feld = layer->GetFeld(i);
        if (feld != gruppe && Gruppe.contains(feld) && feld->Bereich() == bereich)
            members.append(feld);
    }
    if (UndoRedo)
        UndoRedo->AddUndoGrouped(*gruppe, members, true);
    const TGPRectF paint = bereich ? bereich->PaintRect() : TGPRectF();
    for (TFeldBasis* feld : members) {
        gruppe->FFelder.append(feld);
        const float x = feld->AbsPosX(), y = feld->AbsPosY();
        // A turned member counts with the corners that stick out of its own rectangle, so that the group's
        // frame and handles enclose everything it holds.
        float outL = 0, outT = 0, outR = 0, outB = 0;
        if (feld->Rotated()) {
            feld->CalcWinRect();
            const TRect win = feld->GetWinRect();
            const TGPRectF turned = feld->CalcRotBounds();
            outL = std::max(0.0f, float(win.Left) - turned.X);
            outT = std::max(0.0f, float(win.Top) - turned.Y);
            outR = std::max(0.0f, turned.Right() - float(win.Right));
            outB = std::max(0.0f, turned.Bottom() - float(win.Bottom));
        }
        left = std::min(left, x - outL);
        right = std::max(right, x + feld->Width() + outR);
        top = std::min(top, y - outT);
        bottom = std::max(bottom, y + feld->Height() + outB);
        // Members keep their place in absolute positions, whatever frame they were aligned to.
        feld->SetRelXPos(rxpAbsolut);
        feld->SetRelYPos(rypAbsolut);
        feld->SetAutoHeight(false);
        feld->SetAutoWidth(false);
        feld->SetPosX(x - paint.X);
        feld->SetPosY(y - paint.Y);
        feld->CalcWinRect();
        feld->SetInspektorNode(nullptr);
        layer->DelFeld(feld);
        feld->SetGruppe(gruppe);
    }
    // Set directly: the setters would move the members along.
    gruppe->FPosX = left - paint.X;
    gruppe->FPosY = top - paint.Y;
    gruppe->FWidth = right - left;
    gruppe->FHeight = bottom - top;
    gruppe->CalcWinRect();
    if (AktLayers)
        AktLayers->FillInspektorTree();
    gruppe->FChanging = false;
    gruppe->FSizeChanged = false;
    return gruppe;
}

// --- Members

int TFeldGruppe::AnzFelder(bool SubFelder) const
{
    if (!SubFelder)
        return int(FFelder.size());
    int count = 0;
    for (const TFeldBasis* feld : FFelder)
        count += feld->AnzFelder(true);
    return count;
}

TFeldBasis* TFeldGruppe::MoveObjects()
{
    // The members take the group's place in the layer listing it, which the rubber band may have selected it
    // in while another layer was active.
    TLayer* layer = TLayer::Listing(this);
    if (!layer)
        layer = GetAktLayer();
    const int index = layer ? layer->GetFeldIndex(this) : -1;
    for (int i = 0; i < FFelder.size(); ++i) {
        TFeldBasis* feld = FFelder[i];
        feld->SetGruppe(nullptr);
        if (layer)
            layer->InsertFeld(feld, index < 0 ? -1 : index + i);
        if (EditHelper)
            EditHelper->AddSelBuffer(feld, false);
    }
    TFeldBasis* first = FFelder.isEmpty() ? nullptr : FFelder.first();
    FFelder.clear();
    return first;
}

QString TFeldGruppe::GetTypName() const
{
    return QStringLiteral("Gruppe (%1 Objekte)").arg(FFelder.size());
}

void TFeldGruppe::BeforeDelete()
{
    // While the whole list is cleared, the list deletes the members itself.
    if (Felder && !Felder->Clearing())
        for (TFeldBasis* feld : FFelder)
            Felder->Delete(feld);
    FFelder.clear();
}

// --- Geometry

TGPRectF TFeldGruppe::memberFrame() const
{
    if (!FBereich)
        return TGPRectF(FPosX, FPosY, FWidth, FHeight);
    const TGPRectF paint = areaPaintRect(), inner = areaInnerRect();
    const float w = GetWidth(inner), h = GetHeight(inner);
    // In the absolute mode the stored position is the frame's, exactly.
    const float x = RelXPos() == rxpAbsolut ? FPosX : CalcAbsPosX(RelXPos(), FPosX, w, paint, inner) - paint.X;
    const float y = RelYPos() == rypAbsolut ? FPosY : CalcAbsPosY(RelYPos(), FPosY, h, paint, inner) - paint.Y;
    return TGPRectF(x, y, w, h);
}

void TFeldGruppe::fitMembers(const TGPRectF& Before, const TGPRectF& After)
{
    // A frame of no width gives no scale: the members then only move along.
    const bool scaleX = After.Width != Before.Width && Before.Width != 0;
    const bool scaleY = After.Height != Before.Height && Before.Height != 0;
    const float dx = After.X - Before.X, dy = After.Y - Before.Y;
    for (TFeldBasis* feld : FFelder) {
        if (scaleX) {
            feld->SetPosX(After.X + (feld->PosX() - Before.X) / Before.Width * After.Width);
            feld->SetWidth(feld->Width() / Before.Width * After.Width);
        } else if (dx != 0) {
            feld->SetPosX(feld->PosX() + dx);
        }
        if (scaleY) {
            feld->SetPosY(After.Y + (feld->PosY() - Before.Y) / Before.Height * After.Height);
            feld->SetHeight(feld->Height() / Before.Height * After.Height);
        } else if (dy != 0) {
            feld->SetPosY(feld->PosY() + dy);
        }
    }
}

void TFeldGruppe::carryMembers(const std::function<void()>& Change)
{
    // A change made of other changes (an area size sets mode, position and width) carries the members once.
    if (FCarrying) {
        Change();
        return;
    }
    const TGPRectF before = memberFrame();
    struct TCarrying {
        bool& Flag;
        explicit TCarrying(bool& F) : Flag(F) { Flag = true; }
        ~TCarrying() { Flag = false; }
    } carrying(FCarrying);
    Change();
    fitMembers(before, memberFrame());
}

void TFeldGruppe::SetPosX(float Value)
{
    if (Value != FPosX)
        carryMembers([&] { TFeldBasis::SetPosX(Value); });
}

void TFeldGruppe::SetPosY(float Value)
{
    if (Value != FPosY)
        carryMembers([&] { TFeldBasis::SetPosY(Value); });
}

void TFeldGruppe::SetWidth(float Value)
{
    if (Value != FWidth)
        carryMembers([&] { TFeldBasis::SetWidth(Value); });
}

void TFeldGruppe::SetHeight(float Value)
{
    if (Value != FHeight)
        carryMembers([&] { TFeldBasis::SetHeight(Value); });
}

void TFeldGruppe::SetBereich(TLayoutBereich* Value)
{
    for (TFeldBasis* feld : FFelder)
        feld->SetBereich(Value);
    TFeldBasis::SetBereich(Value);
}

void TFeldGruppe::SetLayer(TLayer* Value)
{
    FLayer = Value;
    for (TFeldBasis* feld : FFelder)
        feld->SetLayer(Value);
}

void TFeldGruppe::ChangePos(float DeltaX, float DeltaY, bool CanFlip)
{
    if (DeltaX == 0 && DeltaY == 0)
        return;
    TFeldBasis::ChangePos(DeltaX, DeltaY, CanFlip);
    for (TFeldBasis* feld : FFelder)
        feld->ChangePos(DeltaX, DeltaY, CanFlip);
}

void TFeldGruppe::ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool CanFlip)
{
    if (dx == 0 && dy == 0)
        return;
    if (!FChanging) {
        const TGPRectF frame = memberFrame();
        FOldPosX = frame.X;
        FOldPosY = frame.Y;
        FOldWidth = frame.Width;
        FOldHeight = frame.Height;
    }
    const TGPRectF before = FWinRect;
    TFeldBasis::ChangeSize(dx, dy, SizeTypeSet, CanFlip);
    const TGPRectF after = FWinRect;
    for (TFeldBasis* feld : FFelder) {
        TGPRectF r = feld->WinRect();
        if (before.Width > 0) {
            r.X = after.X + (r.X - before.X) / before.Width * after.Width;
            r.Width = after.Width / before.Width * r.Width;
        }
        if (before.Height > 0) {
            r.Y = after.Y + (r.Y - before.Y) / before.Height * after.Height;
            r.Height = after.Height / before.Height * r.Height;
        }
        feld->ChangeWinRect(r.X, r.Y, r.Width, r.Height);
    }
}

void TFeldGruppe::scaleMember(TFeldBasis& Feld) const
{
    float x = Feld.PosX(), y = Feld.PosY(), w = Feld.Width(), h = Feld.Height();
    const TGPRectF frame = memberFrame();
    if (FOldWidth > 0) {
        w = float(std::nearbyint(double(w) / FOldWidth * frame.Width));
        x = frame.X + float(std::nearbyint((double(x) - FOldPosX) / FOldWidth * frame.Width));
    }
    if (FOldHeight > 0) {
        h = float(std::nearbyint(double(h) / FOldHeight * frame.Height));
        y = frame.Y + float(std::nearbyint((double(y) - FOldPosY) / FOldHeight * frame.Height));
    }
    Feld.SetWidth(w);
    Feld.SetPosX(x);
    Feld.SetHeight(h);
    Feld.SetPosY(y);
}

void TFeldGruppe::EndChanging(bool DoOffset)
{
    if (FSizeChanged) {
        TFeldBasis::EndChanging(DoOffset);
        for (TFeldBasis* feld : FFelder)
            scaleMember(*feld);
    } else {
        // The area may push a moved group back inside; the members go with it.
        carryMembers([&] { TFeldBasis::EndChanging(DoOffset); });
    }
    FOldWidth = 0;
    FOldHeight = 0;
}

void TFeldGruppe::MoveLeft(bool Shift)
{
    carryMembers([&] { TFeldBasis::MoveLeft(Shift); });
}

void TFeldGruppe::MoveHCenter(bool Shift)
{
    carryMembers([&] { TFeldBasis::MoveHCenter(Shift); });
}

void TFeldGruppe::MoveRight(bool Shift)
{
    carryMembers([&] { TFeldBasis::MoveRight(Shift); });
}

void TFeldGruppe::MoveTop(bool Shift)
{
    carryMembers([&] { TFeldBasis::MoveTop(Shift); });
}

void TFeldGruppe::MoveVCenter(bool Shift)
{
    carryMembers([&] { TFeldBasis::MoveVCenter(Shift); });
}

void TFeldGruppe::MoveBottom(bool Shift)
{
    carryMembers([&] { TFeldBasis::MoveBottom(Shift); });
}

// The automatic and page sizes change mode, position and size at once; the frame is laid out at once, so that
// the members take the group's new place and size with it.
void TFeldGruppe::SizeHAuto()
{
    carryMembers([&] {
        TFeldBasis::SizeHAuto();
        CalcWinRect();
    });
}

void TFeldGruppe::SizeVAuto()
{
    carryMembers([&] {
        TFeldBasis::SizeVAuto();
        CalcWinRect();
    });
}

void TFeldGruppe::SizePageWidth(float Width)
{
    carryMembers([&] { TFeldBasis::SizePageWidth(Width); });
}

void TFeldGruppe::SizePageHeight(float Height)
{
    carryMembers([&] { TFeldBasis::SizePageHeight(Height); });
}

// --- Forwarded to the members

void TFeldGruppe::CreateMoveBitmap(TMyGraphics& Graphics, bool LineMoving)
{
    for (TFeldBasis* feld : FFelder)
        feld->CreateMoveBitmap(Graphics, LineMoving);
}

void TFeldGruppe::FreeMoveBitmap()
{
    for (TFeldBasis* feld : FFelder)
        feld->FreeMoveBitmap();
}

void TFeldGruppe::FreeShowBitmap()
{
    for (TFeldBasis* feld : FFelder)
        feld->FreeShowBitmap();
}

void TFeldGruppe::DrawFocusRect(bool Scaling)
{
    TFeldBasis::DrawFocusRect(Scaling);
    for (TFeldBasis* feld : FFelder)
        feld->DrawFocusRect(Scaling);
}

void TFeldGruppe::GetAlignLines(float AktLeft, float AktTop, float AktRight, float AktBottom, float& LeftS,
                                float& LeftE, float& TopS, float& TopE, float& RightS, float& RightE, float& BottomS,
                                float& BottomE) const
{
    for (const TFeldBasis* feld : FFelder)
        feld->GetAlignLines(AktLeft, AktTop, AktRight, AktBottom, LeftS, LeftE, TopS, TopE, RightS, RightE, BottomS,
                            BottomE);
}

void TFeldGruppe::GetUsedFonts()
{
    for (TFeldBasis* feld : FFelder)
        feld->GetUsedFonts();
}

bool TFeldGruppe::IsSpecial() const
{
    return std::any_of(FFelder.begin(), FFelder.end(), [](const TFeldBasis* f) { return f->IsSpecial(); });
}

bool TFeldGruppe::UseDatenquelle() const
{
    return std::any_of(FFelder.begin(), FFelder.end(), [](const TFeldBasis* f) { return f->UseDatenquelle(); });
}

bool TFeldGruppe::UseOLEObjects() const
{
    return std::any_of(FFelder.begin(), FFelder.end(), [](const TFeldBasis* f) { return f->UseOLEObjects(); });
}

void TFeldGruppe::PaintMoveBitmap(TMyGraphics& Graphics, int Zoom)
{
    for (TFeldBasis* feld : FFelder)
        feld->PaintMoveBitmap(Graphics, Zoom);
}

void TFeldGruppe::ResetPaths()
{
    for (TFeldBasis* feld : FFelder)
        feld->ResetPaths();
}

void TFeldGruppe::ResetTextChars()
{
    for (TFeldBasis* feld : FFelder)
        feld->ResetTextChars();
}

void TFeldGruppe::UpdateSDInfos()
{
    for (TFeldBasis* feld : FFelder)
        feld->UpdateSDInfos();
}

// --- Painting

void TFeldGruppe::Paint(TMyGraphics& Graphics)
{
    for (TFeldBasis* feld : FFelder)
        feld->Paint(Graphics);
    CalcWinRect();
}

void TFeldGruppe::PaintOnBitmap(TMyGraphics& Graphics)
{
    TFeldBasis::PaintOnBitmap(Graphics);
    Graphics.TranslateTransform(-FRotBounds.Width / 2, -FRotBounds.Height / 2);
    for (TFeldBasis* feld : FFelder) {
        const TGraphicsState state = Graphics.Save();
        std::vector<TSavedGeometry> saved;
        if (sizingPending()) {
            saveGeometry(feld, saved);
            scaleMember(*feld);
        }
        feld->CalcRelRect();
        const TGPRectF& b = feld->RotBounds();
        Graphics.TranslateTransform(b.X - FRotBounds.X + b.Width / 2, b.Y - FRotBounds.Y + b.Height / 2);
        feld->PaintOnBitmap(Graphics);
        restoreGeometry(saved);
        Graphics.Restore(state);
    }
}
