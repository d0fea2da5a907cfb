// The program's edit helper.
#include "document/fwkedithelper.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/mainwindowbasis.h"
#include "document/undo/undoredo.h"
#include "foundation/zentral.h"

namespace {

bool previewUpdate()
{
    return FrmMain && FrmMain->PreviewUpdate();
}

// Records the selection before a drag once (Flag: the main window's move- or size-recorded flag, which it clears
// when the drag ends). Without main window there is no drag to span, so every step records.
void recordOnce(bool TMainWindowBasis::*Flag, const QString& Text, const QList<TFeldBasis*>& Selected)
{
    if ((FrmMain && FrmMain->*Flag) || Selected.isEmpty())
        return;
    if (UndoRedo)
        UndoRedo->AddUndoChanged(Text, Selected, true);
    if (FrmMain)
        FrmMain->*Flag = true;
}

} // namespace

void TFWKEditHelper::BreiteWieSeite()
{
    if (AktBereich)
        BreiteWieWert(AktBereich->Breite());
    else
        BreiteWieBereich();
}

void TFWKEditHelper::HoeheWieSeite()
{
    if (AktBereich)
        HoeheWieWert(AktBereich->Hoehe());
    else
        HoeheWieBereich();
}

void TFWKEditHelper::ChangeAngle(double NewRotate)
{
    if (!AktFeld)
        return;
    if (!previewUpdate())
        ShowMarks();
    else
        AktFeld->DrawFocusRect(false);
    AktFeld->SetRotate(NewRotate);
    AktFeld->DrawFocusRect(false);
    LayoutModified = true;
}

void TFWKEditHelper::ChangeField(TFeldBasis* Feld)
{
    if (FrmMain)
        FrmMain->ChangeFeld(Feld, false, true, false);
}

void TFWKEditHelper::EditFeld(TFeldBasis* Feld)
{
    if (FrmMain)
        FrmMain->ChangeFeld(Feld, true, true, true);
}

void TFWKEditHelper::ChangePos(float dx, float dy, bool ShiftKey, bool Undo, bool CanFlip)
{
    if (Undo)
        recordOnce(&TMainWindowBasis::MoveRecorded, QStringLiteral("verschoben"), FSelBuffer);
    bool move = true;
    const bool caught = AktFeld && AktFuehrungslinien && AktFuehrungslinien->FeldEinfangen(AktFeld, dx, dy, ShiftKey);
    if (!caught && !ShiftKey && AktFeld && AktGitter)
        move = AktGitter->FeldEinfangen(AktFeld, dx, dy);
    if (move)
        for (TFeldBasis* feld : FSelBuffer) {
            feld->ChangePos(dx, dy, CanFlip);
            if (FrmMain)
                FrmMain->LayoutUpdate();
        }
    // Also when the grid swallowed the step: the drag itself is a change of the layout.
    LayoutModified = true;
}

void TFWKEditHelper::ChangeSize(float dx, float dy, bool Undo)
{
    const bool update = previewUpdate();
    if (!update)
        ShowMarks();
    if (Undo)
        recordOnce(&TMainWindowBasis::SizeRecorded, QStringLiteral("Größe verändert"), FSelBuffer);
    for (TFeldBasis* feld : FSelBuffer) {
        if (update)
            feld->DrawFocusRect(false);
        feld->SetWidth(feld->Width() + dx);
        feld->SetHeight(feld->Height() + dy);
        feld->ResetTextChars();
        feld->DrawFocusRect(true);
    }
    LayoutModified = true;
}

void TFWKEditHelper::ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool ShiftKey, bool /*AllowRotate*/,
                                bool CanFlip)
{
    // The sizing picture is made anew once the handle rests: each step restarts the wait.
    FTimer.stop();
    recordOnce(&TMainWindowBasis::SizeRecorded, QStringLiteral("Größe verändert"), FSelBuffer);
    bool size = true;
    if (!ShiftKey && AktFeld && AktGitter)
        size = AktGitter->FeldEinfangen(AktFeld, SizeTypeSet, dx, dy);
    if (size) {
        const bool update = previewUpdate();
        for (TFeldBasis* feld : FSelBuffer) {
            if (update)
                feld->DrawFocusRect(false);
            feld->ChangeSize(dx, dy, SizeTypeSet, CanFlip);
            feld->DrawFocusRect(true);
        }
    }
    LayoutModified = true;
    FTimer.start();
}

void TFWKEditHelper::ShowMarks()
{
    if (!AktBereich)
        return;
    for (TFeldBasis* feld : FSelBuffer)
        if (feld->Bereich() == AktBereich)
            feld->PaintMarks(false);
}

void TFWKEditHelper::ClearSelBuffer()
{
    TEditHelper::ClearSelBuffer();
    // The marks are an overlay: painting them once more takes them away.
    for (TFeldBasis* feld : FSelBuffer) {
        if (AktBereich) {
            if (feld->Bereich() && feld->Bereich()->InBereich(AktBereich))
                feld->PaintMarks(false);
        } else if (feld->Seite() == AktSeite) {
            feld->PaintMarks(true);
        }
    }
    for (TFeldBasis* feld : FSelBuffer) {
        feld->SetSelected(false);
        feld->Deselect();
    }
    FSelBuffer.clear();
}
