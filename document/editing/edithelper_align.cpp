// Alignment of the selection to the current field, equal gaps, centring in the area, position and size in the area.
#include "document/editing/edithelper.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbasis.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/undo/undoredo.h"
#include "foundation/basics.h"
#include "foundation/zentral.h"

#include <algorithm>

// Lines up, spaces, moves and resizes the selected fields, with the global AktFeld as the
// reference. The Gruppe commands need AktFeld and at least two selected fields, which this check
// ensures; they run through groupAlign, groupCentered or groupSame. The other commands run through
// changeEach, which also works with a single field. On both paths a field's state is handed to the
// undo step before the field changes, and LayoutModified is set at the end. Without an UndoRedo
// object the changes still take place, only unrecorded.
bool TEditHelper::groupReady() const
{
    // Every group command divides by the number of fields less one and reads AktFeld.
    return AktFeld && SelCount() >= 2;
}

// Get and Set must name the same edge, centre or size, because the value read from AktFeld goes
// unconverted into the other fields. AktFeld itself stays put.
void TEditHelper::groupAlign(const QString& Caption, float (TFeldBasis::*Get)() const, void (TFeldBasis::*Set)(float))
{
    if (!groupReady())
        return;
    if (UndoRedo)
        UndoRedo->AddUndoChanged(Caption, FSelBuffer, true);
    const float value = (AktFeld->*Get)();
    // Starts at 1 because index 0 is taken to be AktFeld, the field the value came from. Code that
    // reorders the selection has to keep AktFeld first.
    for (qsizetype i = 1; i < FSelBuffer.size(); ++i)
        (FSelBuffer[i]->*Set)(value);
    LayoutModified = true;
}

void TEditHelper::GruppeHLeft()
{
    groupAlign(QStringLiteral("Linksbündig ausrichten"), &TFeldBasis::GetAlignLeft, &TFeldBasis::SetAlignLeft);
}

void TEditHelper::GruppeHCenter()
{
    groupAlign(QStringLiteral("Horz. zentrieren"), &TFeldBasis::GetAlignCenterH, &TFeldBasis::SetAlignCenterH);
}

void TEditHelper::GruppeHRight()
{
    groupAlign(QStringLiteral("Rechtsbündig ausrichten"), &TFeldBasis::GetAlignRight, &TFeldBasis::SetAlignRight);
}

void TEditHelper::GruppeVTop()
{
    groupAlign(QStringLiteral("Nach oben ausrichten"), &TFeldBasis::GetAlignTop, &TFeldBasis::SetAlignTop);
}

void TEditHelper::GruppeVCenter()
{
    groupAlign(QStringLiteral("Vert. zentrieren"), &TFeldBasis::GetAlignCenterV, &TFeldBasis::SetAlignCenterV);
}

void TEditHelper::GruppeVBottom()
{
    groupAlign(QStringLiteral("Nach unten ausrichten"), &TFeldBasis::GetAlignBottom, &TFeldBasis::SetAlignBottom);
}

void TEditHelper::GruppeBreite()
{
    groupAlign(QStringLiteral("Gleiche Breite"), &TFeldBasis::GetAlignWidth, &TFeldBasis::SetAlignWidth);
}

void TEditHelper::GruppeHoehe()
{
    groupAlign(QStringLiteral("Gleiche Höhe"), &TFeldBasis::GetAlignHeight, &TFeldBasis::SetAlignHeight);
}

// Moves the selection as one block, so the distances between the fields stay as they are.
// AktFeld's area supplies the centre for all of them, even for fields that lie in another area.
void TEditHelper::groupCentered(bool Horizontal)
{
    if (!groupReady() || !AktFeld->Bereich())
        return;
    if (UndoRedo)
        UndoRedo->AddUndoChanged(Horizontal ? QStringLiteral("Horz. im Bereich zentrieren")
                                            : QStringLiteral("Vert. im Bereich zentrieren"),
                                 FSelBuffer, true);
    const auto lowGet = Horizontal ? &TFeldBasis::GetAlignLeft : &TFeldBasis::GetAlignTop;
    const auto highGet = Horizontal ? &TFeldBasis::GetAlignRight : &TFeldBasis::GetAlignBottom;
    const auto lowSet = Horizontal ? &TFeldBasis::SetAlignLeft : &TFeldBasis::SetAlignTop;
    // low and high grow into the outer edges of the whole selection, starting from AktFeld's own
    // edges.
    float low = (AktFeld->*lowGet)();
    float high = (AktFeld->*highGet)();
    for (qsizetype i = 1; i < FSelBuffer.size(); ++i) {
        low = std::min(low, (FSelBuffer[i]->*lowGet)());
        high = std::max(high, (FSelBuffer[i]->*highGet)());
    }
    const TGPRectF inner = AktFeld->Bereich()->GetInnerRect();
    const float centre = Horizontal ? inner.X + inner.Width / 2 : inner.Y + inner.Height / 2;
    // One shift for all fields. With an inner area from 0 to 100 and fields at 10..30 and 20..60,
    // the block spans 10..60 with its middle at 35, so delta is 15 and the fields start at 25 and
    // 35.
    const float delta = centre - (low + high) / 2;
    for (TFeldBasis* feld : FSelBuffer)
        (feld->*lowSet)((feld->*lowGet)() + delta);
    LayoutModified = true;
}

void TEditHelper::GruppeHCentered()
{
    groupCentered(true);
}

void TEditHelper::GruppeVCentered()
{
    groupCentered(false);
}

// Keeps the outer edges of the selection and shares the space left between them equally. AktFeld
// gets no special place here: it is sorted in with the others and may move.
void TEditHelper::groupSame(bool Horizontal)
{
    if (!groupReady())
        return;
    if (UndoRedo)
        UndoRedo->AddUndoChanged(Horizontal ? QStringLiteral("Gleicher horz. Abstand")
                                            : QStringLiteral("Gleicher vert. Abstand"),
                                 FSelBuffer, true);
    const auto lowGet = Horizontal ? &TFeldBasis::GetAlignLeft : &TFeldBasis::GetAlignTop;
    const auto highGet = Horizontal ? &TFeldBasis::GetAlignRight : &TFeldBasis::GetAlignBottom;
    const auto sizeGet = Horizontal ? &TFeldBasis::GetAlignWidth : &TFeldBasis::GetAlignHeight;
    const auto lowSet = Horizontal ? &TFeldBasis::SetAlignLeft : &TFeldBasis::SetAlignTop;
    const auto position = [Horizontal](const TFeldBasis* Feld) {
        return RoundInt(Horizontal ? Feld->AbsPosX() : Feld->AbsPosY());
    };
    // Sorted by position at whole tenths of a millimetre; a field goes in front of those at its own position,
    // so among equal ones the one added last comes first.
    QList<TFeldBasis*> sorted;
    float low = (AktFeld->*lowGet)();
    float high = (AktFeld->*highGet)();
    float total = 0;
    // Inserts a field at its sorted place and in the same pass updates the outer edges and the sum
    // of the sizes, so every field must go through here exactly once.
    const auto add = [&](TFeldBasis* Feld) {
        const int pos = position(Feld);
        qsizetype at = 0;
        while (at < sorted.size() && position(sorted[at]) < pos)
            ++at;
        sorted.insert(at, Feld);
        low = std::min(low, (Feld->*lowGet)());
        high = std::max(high, (Feld->*highGet)());
        total += (Feld->*sizeGet)();
    };
    add(AktFeld);
    for (qsizetype i = 1; i < FSelBuffer.size(); ++i)
        add(FSelBuffer[i]);
    // Fields at 0..20, 30..40 and 90..100 give (100 - 0 - 40) / 2 = 30 and end up at 0, 50 and 90.
    // When the sizes add up to more than the span, the gap is negative and the fields overlap
    // evenly. groupReady rules out a division by zero.
    const float gap = (high - low - total) / float(SelCount() - 1);
    float x = low;
    for (TFeldBasis* feld : sorted) {
        (feld->*lowSet)(x);
        x += (feld->*sizeGet)() + gap;
    }
    LayoutModified = true;
}

void TEditHelper::GruppeHSame()
{
    groupSame(true);
}

void TEditHelper::GruppeVSame()
{
    groupSame(false);
}

// Common route of the position and size commands. One selected field gets a plain field step;
// several share one group step, so a single undo takes them all back.
void TEditHelper::changeEach(const QString& One, const QString& Several, bool SameAreaOnly,
                             const std::function<void(TFeldBasis&)>& Change)
{
    if (!AktFeld || FSelBuffer.isEmpty())
        return;
    if (SelCount() == 1) {
        if (UndoRedo)
            UndoRedo->AddUndoChanged(One, AktFeld, true);
        Change(*AktFeld);
    } else {
        auto step = std::make_unique<TUndoGroup>(uaSelGroupChanged, Several);
        // Read once before the loop, because Change may move AktFeld to another area. Compared
        // with the new area, the remaining fields would wrongly drop out.
        TLayoutBereich* bereich = AktFeld->Bereich();
        for (TFeldBasis* feld : FSelBuffer) {
            if (SameAreaOnly && feld->Bereich() != bereich)
                continue;
            // Must come before Change, so that the step gets the field as it was.
            step->AddField(feld);
            Change(*feld);
        }
        if (UndoRedo)
            UndoRedo->AddUndo(std::move(step), true);
    }
    LayoutModified = true;
}

namespace {

// Captions of the undo steps: the first for a single field, the second for a step over several.
const QString PositionOne = QStringLiteral("- Position verändert");
const QString PositionSeveral = QStringLiteral("- Positionen verändert");

} // namespace

// Selected fields outside AktFeld's area are skipped, as in the other PosBereich commands. Shift
// is handed on to the field's own move method.
void TEditHelper::PosBereichLeft(bool Shift)
{
    changeEach(PositionOne, PositionSeveral, true, [Shift](TFeldBasis& F) { F.MoveLeft(Shift); });
}

void TEditHelper::PosBereichHCenter(bool Shift)
{
    changeEach(PositionOne, PositionSeveral, true, [Shift](TFeldBasis& F) { F.MoveHCenter(Shift); });
}

void TEditHelper::PosBereichRight(bool Shift)
{
    changeEach(PositionOne, PositionSeveral, true, [Shift](TFeldBasis& F) { F.MoveRight(Shift); });
}

void TEditHelper::PosBereichTop(bool Shift)
{
    changeEach(PositionOne, PositionSeveral, true, [Shift](TFeldBasis& F) { F.MoveTop(Shift); });
}

void TEditHelper::PosBereichVCenter(bool Shift)
{
    changeEach(PositionOne, PositionSeveral, true, [Shift](TFeldBasis& F) { F.MoveVCenter(Shift); });
}

void TEditHelper::PosBereichBottom(bool Shift)
{
    changeEach(PositionOne, PositionSeveral, true, [Shift](TFeldBasis& F) { F.MoveBottom(Shift); });
}

void TEditHelper::PosBereichHAuto()
{
    changeEach(QStringLiteral("- Größe verändert"), QStringLiteral("- Größen verändert"), true,
               [](TFeldBasis& F) { F.SizeHAuto(); });
}

void TEditHelper::PosBereichVAuto()
{
    changeEach(QStringLiteral("- Größe verändert"), QStringLiteral("- Größen verändert"), true,
               [](TFeldBasis& F) { F.SizeVAuto(); });
}

namespace {

// Null when the page is missing or is not a TLayoutSeite; PosNachBereich then leaves the layers
// alone.
TLayers* pageLayers(const TLayoutBasisSeite* Seite)
{
    const auto* seite = dynamic_cast<const TLayoutSeite*>(Seite);
    return seite ? seite->Layers() : nullptr;
}

} // namespace

// fromLayers has to be fetched before changeEach, since afterwards AktFeld may already lie on the
// target page.
void TEditHelper::PosNachBereich(TLayoutBereich* NachBereich, const QString& Msg)
{
    // The fields taking part all lie on the current field's page.
    TLayers* fromLayers = AktFeld ? pageLayers(AktFeld->Seite()) : nullptr;
    const QString caption = QStringLiteral("- ") + Msg;
    changeEach(caption, caption, true, [NachBereich](TFeldBasis& F) {
        F.SetBereich(NachBereich);
        F.EndChanging(false);
    });
    // A field moved onto the other page of the sheet belongs to that page's layers, on top and in the drawing
    // order it had. The undo step above takes it back to its old layer and place.
    if (!fromLayers || !NachBereich || pageLayers(NachBereich->Seite()) == fromLayers)
        return;
    // Selected fields that were in a different area than AktFeld did not move, so the area test
    // keeps them out of the layer change.
    QSet<const TFeldBasis*> moved;
    for (const TFeldBasis* feld : std::as_const(FSelBuffer))
        if (feld->Bereich() == NachBereich)
            moved.insert(feld);
    fromLayers->MoveToAreaPages(moved);
}

// --- Sizing to the page, the area or a value

void TEditHelper::BreiteWieSeite()
{
    if (Layout)
        BreiteWieWert(Layout->Breite());
}

void TEditHelper::HoeheWieSeite()
{
    if (Layout)
        HoeheWieWert(Layout->Hoehe());
}

namespace {

const QString BreiteOne = QStringLiteral("- Breite verändert");
const QString BreiteSeveral = QStringLiteral("- Breiten verändert");
const QString HoeheOne = QStringLiteral("- Höhe verändert");
const QString HoeheSeveral = QStringLiteral("- Höhen verändert");

} // namespace

// Each field takes the width of its own area. One without an area keeps its width, though it is
// still recorded in the undo step.
void TEditHelper::BreiteWieBereich()
{
    changeEach(BreiteOne, BreiteSeveral, false, [](TFeldBasis& F) {
        if (F.Bereich())
            F.SizePageWidth(F.Bereich()->Breite());
    });
}

void TEditHelper::BreiteWieWert(float Value)
{
    // Makes AktFeld's area the current one before sizing, which BreiteWieBereich does not do.
    // AktBereich becomes null when the field has no area.
    if (AktFeld)
        AktBereich = AktFeld->Bereich();
    changeEach(BreiteOne, BreiteSeveral, false, [Value](TFeldBasis& F) { F.SizePageWidth(Value); });
}

// Each field takes its own area's size, so no area is made the one shown: over a whole page the window keeps
// showing the whole page.
void TEditHelper::HoeheWieBereich()
{
    changeEach(HoeheOne, HoeheSeveral, false, [](TFeldBasis& F) {
        if (F.Bereich())
            F.SizePageHeight(F.Bereich()->Hoehe());
    });
}

void TEditHelper::HoeheWieWert(float Value)
{
    if (AktFeld)
        AktBereich = AktFeld->Bereich();
    changeEach(HoeheOne, HoeheSeveral, false, [Value](TFeldBasis& F) { F.SizePageHeight(Value); });
}
