// The selection and editing helper of the layout window.
#include "document/editing/edithelper.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/layout/layoutbereich.h"
#include "document/undo/undoredo.h"
#include "foundation/zentral.h"

void TEditHelper::AddSelBuffer(TFeldBasis* Feld, bool DoClear)
{
    if (DoClear || (!FSelBuffer.isEmpty() && FSelBuffer.first()->Seite() != Feld->Seite()))
        ClearSelBuffer();
    if (IsInSelBuffer(Feld))
        return;
    FSelBuffer.append(Feld);
    Feld->SetSelected(true);
    Feld->Select(DoClear);
}

void TEditHelper::ClearSelBuffer()
{
    if (AktFeld && AktFeld->Selected()) {
        AktFeld->SetSelected(false);
        AktFeld = nullptr;
    }
}

bool TEditHelper::IsInSelBuffer(const TFeldBasis* Feld) const
{
    for (const TFeldBasis* f : FSelBuffer)
        if (f == Feld)
            return true;
    return false;
}

QString TEditHelper::AnzahlObjekte() const
{
    const int n = SelCount();
    if (n == 0)
        return QStringLiteral("Keine Objekte");
    if (n == 1)
        return QStringLiteral("~Ein~ Objekt");
    return u'~' + QString::number(n) + QStringLiteral("~ Objekte");
}

// --- Sizes

void TEditHelper::recordSizes(const QString& Einzeln, const QString& Mehrere)
{
    if (!UndoRedo || FSelBuffer.isEmpty())
        return;
    if (FSelBuffer.size() == 1)
        UndoRedo->AddUndoChanged(Einzeln, AktFeld ? AktFeld : FSelBuffer.first(), true);
    else
        UndoRedo->AddUndo(std::make_unique<TUndoGroup>(uaSelGroupChanged, Mehrere, FSelBuffer), true);
}

void TEditHelper::BreiteWieBereich()
{
    recordSizes(QStringLiteral("- Breite verändert"), QStringLiteral("- Breiten verändert"));
    for (TFeldBasis* feld : FSelBuffer)
        if (const TLayoutBereich* bereich = feld->Bereich())
            feld->SizePageWidth(bereich->Breite());
    LayoutModified = true;
}

void TEditHelper::SetSelBreite(float Breite)
{
    recordSizes(QStringLiteral("- Breite verändert"), QStringLiteral("- Breiten verändert"));
    for (TFeldBasis* feld : FSelBuffer)
        feld->SizePageWidth(Breite);
    LayoutModified = true;
}

void TEditHelper::HoeheWieBereich()
{
    recordSizes(QStringLiteral("- Höhe verändert"), QStringLiteral("- Höhen verändert"));
    for (TFeldBasis* feld : FSelBuffer)
        if (const TLayoutBereich* bereich = feld->Bereich())
            feld->SizePageHeight(bereich->Hoehe());
    LayoutModified = true;
}

void TEditHelper::SetSelHoehe(float Hoehe)
{
    recordSizes(QStringLiteral("- Höhe verändert"), QStringLiteral("- Höhen verändert"));
    for (TFeldBasis* feld : FSelBuffer)
        feld->SizePageHeight(Hoehe);
    LayoutModified = true;
}

// --- Undo and redo of grouping and selections

void TEditHelper::UndoFldGroupGrouped()
{
    ClearSelBuffer();
    if (UndoRedo)
        UndoRedo->GetUndoFldGroupGrouped(FSelBuffer);
}

void TEditHelper::UndoGroupNew()
{
    ClearSelBuffer();
    if (UndoRedo)
        UndoRedo->UndoGroupNew(FSelBuffer);
}

void TEditHelper::UndoGroupChanged()
{
    ClearSelBuffer();
    if (UndoRedo)
        UndoRedo->UndoGroupChanged(FSelBuffer);
}

void TEditHelper::UndoGroupDeleted()
{
    ClearSelBuffer();
    if (UndoRedo)
        UndoRedo->UndoGroupDeleted(FSelBuffer);
}

void TEditHelper::RedoFldGroupRemoved()
{
    ClearSelBuffer();
    if (UndoRedo)
        UndoRedo->GetRedoFldGroupRemoved(FSelBuffer);
}

void TEditHelper::RedoGroupNew()
{
    ClearSelBuffer();
    if (UndoRedo)
        UndoRedo->RedoGroupNew(FSelBuffer);
}

void TEditHelper::RedoGroupChanged()
{
    ClearSelBuffer();
    if (UndoRedo)
        UndoRedo->RedoGroupChanged(FSelBuffer);
}

void TEditHelper::RedoGroupDeleted()
{
    ClearSelBuffer();
    if (UndoRedo)
        UndoRedo->RedoGroupDeleted(FSelBuffer);
}
