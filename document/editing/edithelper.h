// The selection and editing helper of the layout window: the selection, the copy buffer, the clipboard copy,
// keyboard moves and the alignment commands, each change recorded with the undo manager, and the undo and redo
// of selection steps.
#pragma once

#include "document/fieldbase/feldtypes.h"
#include "document/fieldbase/fieldholders.h"
#include "foundation/programtypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class TFeldBasis;
class TFeldGruppe;
class TLayer;
class TLayoutBereich;
class TUndoRedo;

class TEditHelper : public TFieldHolder {
public:
    TEditHelper();
    ~TEditHelper() override;
    TEditHelper(const TEditHelper&) = delete;
    TEditHelper& operator=(const TEditHelper&) = delete;

    // --- What the program's helper provides or extends
    // Every selected field gets the page width (height).
    virtual void BreiteWieSeite();
    virtual void HoeheWieSeite();
    // Turns the current field to the angle.
    virtual void ChangeAngle(double NewRotate) = 0;
    // Toggles Feld in the selection as a click on it in the overview does.
    virtual void ChangeField(TFeldBasis* Feld) = 0;
    // Moves the selection after capture by guide lines and (unless ShiftKey) the grid; with Undo one step per drag.
    virtual void ChangePos(float dx, float dy, bool ShiftKey, bool Undo, bool CanFlip) = 0;
    // Widens and heightens the selection; with Undo one step per drag.
    virtual void ChangeSize(float dx, float dy, bool Undo) = 0;
    // Mouse sizing at the given edges; stops the sizing timer at its start and starts it at its end.
    virtual void ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool ShiftKey, bool AllowRotate,
                            bool CanFlip) = 0;
    // The current field leaves the selection and the panel shows no field; the program's helper also deselects
    // every field and empties the selection.
    virtual void ClearSelBuffer();
    // Opens the properties dialog of Feld.
    virtual void EditFeld(TFeldBasis* Feld) = 0;
    // Paints the selection marks of the selected fields of the current area.
    virtual void ShowMarks() = 0;

    // --- Selection
    // Selects Feld, after the old selection is cleared (DoClear) or when it lies on another page, so that the
    // selection never spans two pages. AktFeld stays as it is.
    void AddSelBuffer(TFeldBasis* Feld, bool DoClear);
    // Feld leaves the selection; AktFeld moves on to the first remaining field. The panel shows the one field
    // left, or nothing.
    void DelSelBuffer(TFeldBasis* Feld);
    bool IsInSelBuffer(const TFeldBasis* Feld) const;
    // A field that stays but joins a group leaves the selection.
    void RemoveSelItem(const TFeldBasis* Feld) { FSelBuffer.removeAll(Feld); }
    // A field leaving the layout leaves the selection and stops being the current or the last hit field; the
    // status line follows when the selection changed.
    void FieldLeaving(const TFelderBasis& List, TFeldBasis* Feld) override;
    int SelCount() const { return int(FSelBuffer.size()); }
    // The selected field at an index, nil outside.
    TFeldBasis* GetSelItem(int Index) const
    {
        return Index >= 0 && Index < FSelBuffer.size() ? FSelBuffer[Index] : nullptr;
    }
    // The first selected field, nil when none.
    TFeldBasis* GetAktFeld() const { return FSelBuffer.isEmpty() ? nullptr : FSelBuffer.first(); }
    // The layer keeps (gives back) the selection while it is not the active one.
    void SaveSelection(TLayer& Layer) const;
    void RestoreSelection(const TLayer& Layer);
    // Takes over the selection of a layer's field list: Selected says for each listed field whether it is marked.
    void UpdateSelBuffer(const QList<TFeldBasis*>& Items, const QList<bool>& Selected);
    // The first hit of the selected fields in selection order.
    THitArea HitArea(int X, int Y) const;
    // One line "type name: count" per field type present in the selection, in type order.
    void GetSelected(QStringList& Strings) const;

    // --- Status texts
    void UpdateStatus() const;
    // The panel and the status line show the selection held now, as after a layer brought its own back.
    void ShowSelection() const;
    QString SelStatusText() const;
    QString AnzahlObjekte() const;
    QString SelectedObjekte() const;

    // --- Edit commands
    void EditCopy();
    void EditCut();
    void EditPaste(TLayoutBereich* Bereich);
    // The area a pasted field takes: Bereich when given, else its own when that lies on the page whose layers
    // take it (the shown page), else that page's area of the same kind (its first area when it has none).
    static TLayoutBereich* PasteArea(TLayoutBereich* Bereich, const TFeldBasis& Feld);
    void EditDelete();
    void EditDuplicate();
    // Rows of up to Kopien copies of every selected field, FeldAbstand apart. True when a row did not fit; Kopiert
    // is then the smallest number of copies made in a full row.
    bool EditClone(int Kopien, float FeldAbstand, bool Horizontal, int& Kopiert);
    // Abandons the current field whose placing was cancelled.
    void DeleteNewField();
    void ClearCopyBuffer();
    int CopyCount() const { return int(FCopyBuffer.size()); }
    TFeldBasis* GetCopyItem(int Index) const { return FCopyBuffer.at(size_t(Index)).get(); }
    TFeldGruppe* CreateGruppe();
    // Records the selection as fields pasted from the clipboard.
    void AddUndoPaste();

    // --- Clipboard: the selected fields' records under "TQM: ZLM-Field", or under Format when one is special.
    void ClipboardCopy(const QString& Format);
    // The clipboard bytes of the fields: their records in order (a group's members before it), then False.
    static QByteArray FieldsStream(const QList<TFeldBasis*>& Fields);

    // --- Keyboard moving and sizing: directions -1, 0 or 1
    void ChangePos(int DirX, int DirY);
    void ChangeSize(int DirX, int DirY);
    void ChangeEnd(bool DoOffset);
    void ChangeEnd();
    void EndSizing();
    const QTimer& SizingTimerObject() const { return FTimer; }

    // --- Undo and redo of grouping and selection steps: the selection is cleared and the restored fields become
    // the selection; the undo of a change or deletion and the redo of a new or changed selection also make the
    // first of them the current field.
    void UndoFldGroupGrouped();
    void UndoGroupNew();
    void UndoGroupChanged();
    void UndoGroupDeleted();
    void RedoFldGroupRemoved();
    void RedoGroupNew();
    void RedoGroupChanged();
    void RedoGroupDeleted();

    // --- Alignment of the selection to AktFeld
    void GruppeHLeft();
    void GruppeHCenter();
    void GruppeHRight();
    void GruppeVTop();
    void GruppeVCenter();
    void GruppeVBottom();
    void GruppeBreite();
    void GruppeHoehe();
    void GruppeHCentered();
    void GruppeVCentered();
    void GruppeHSame();
    void GruppeVSame();

    // --- Position in the area (only the selected fields in AktFeld's area take part)
    void PosBereichLeft(bool Shift);
    void PosBereichHCenter(bool Shift);
    void PosBereichRight(bool Shift);
    void PosBereichTop(bool Shift);
    void PosBereichVCenter(bool Shift);
    void PosBereichBottom(bool Shift);
    void PosBereichHAuto();
    void PosBereichVAuto();
    void PosNachBereich(TLayoutBereich* NachBereich, const QString& Msg);

    // --- Sizing to the area or a value
    void BreiteWieBereich();
    void BreiteWieWert(float Value);
    void HoeheWieBereich();
    void HoeheWieWert(float Value);

protected:
    // The selection in selection order; the fields belong to the field list.
    QList<TFeldBasis*> FSelBuffer;
    // Refreshes the painter's sizing picture 250 ms after the last mouse sizing step.
    QTimer FTimer;

private:
    void SizingTimer();
    // The selected fields went (deleted or cut): the panel, the commands and the status line show no selection.
    void selectionGone();
    // The change of one keyboard step, with both capture switches off.
    void keyStep(int DirX, int DirY, bool Sizing);
    // Records the selection before a group command and hands the reference value of AktFeld to the others;
    // nothing with fewer than two fields.
    void groupAlign(const QString& Caption, float (TFeldBasis::*Get)() const, void (TFeldBasis::*Set)(float));
    void groupCentered(bool Horizontal);
    void groupSame(bool Horizontal);
    // One field step or one selection step for the taking part fields, then Change on each of them.
    void changeEach(const QString& One, const QString& Several, bool SameAreaOnly,
                    const std::function<void(TFeldBasis&)>& Change);
    bool groupReady() const;
    // Clears the selection and runs Step of the undo manager, which fills it with the restored fields; with
    // SetAktFeld the first of them becomes the current field.
    void restoreSelection(const std::function<void(TUndoRedo&, QList<TFeldBasis*>&)>& Step, bool SetAktFeld);

    std::vector<std::unique_ptr<TFeldBasis>> FCopyBuffer;
};

// The status hint for no selection, unless a guide line is active.
void ShowNoSelection();
