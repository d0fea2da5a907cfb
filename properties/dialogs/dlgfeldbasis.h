// What every field dialog shares: the pages with the panel's frames, the button strip, the snapshot of the field,
// the live repaint, the undo step on acceptance, and the page and window position each dialog class remembers.
#pragma once

#include "document/fieldbase/fieldholders.h"
#include "properties/dialogs/fradlgbuttons.h"
#include "widgets/modaldialog.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class TFeldBasis;
class TFraLageGroesse;
class TMyPageControl;
class TMyTabSheet;
class TPreviewBasis;

class TDlgFeldBasis;

// Kept per dialog class for the program run: its instance, its pages for the page menus, and where the user left it.
struct TDlgFeldUnit {
    struct TPageEntry {
        QString Caption;
        int ImageIndex = -1;
    };
    TDlgFeldBasis* Instance = nullptr;
    std::vector<TPageEntry> PageList;
    bool HasPageList = false;
    int LastPageIndex = 0;
    int LastLeft = 0;
    int LastTop = 0;
};

class TDlgFeldBasis : public TModalDialog, public TFieldHolder {
    Q_OBJECT
public:
    ~TDlgFeldBasis() override;

    // The field being edited leaves the layout: the run ends as cancelled and nothing touches the field again.
    void FieldLeaving(const TFelderBasis& List, TFeldBasis* Feld) override;

    TMyPageControl* PageControl1;
    TFraDlgButtons* FraDlgButtons;
    QMenu* PMTabSheets;

    TFeldBasis* OrgFeld() const { return FOrgFeld; }
    TFeldBasis* OldFeld() const { return FOldFeld.get(); }
    TPreviewBasis* Preview() const { return FPreview; }
    TDlgFeldUnit& Unit() const { return FUnit; }

    // The index of the active page among all pages, hidden ones included.
    int ActivePageIndex() const;
    void SetActivePageIndex(int Index);

    // Fills Item with one entry per page of the dialog class (the first entry, the default one, stays); each new
    // entry carries its page index as data, so the menu's triggered signal tells which page to open. The dialog
    // instance is made when it does not exist yet.
    static void FillPagesMenu(TDlgFeldUnit& Unit, QMenu* Item, const std::function<TDlgFeldBasis*()>& Instance);
    static void CollectPages(TDlgFeldUnit& Unit, TMyPageControl* PageControl);

    // Gives each entry of the menu a hot key of its own, the first free letter of its caption.
    static void RethinkHotkeys(QMenu* Menu);

protected:
    TDlgFeldBasis(TDlgFeldUnit& Unit, const QString& Name, const QString& Title, int HelpContext, QWidget* Parent);

    // A page in page order, with its caption, help context and image.
    TMyTabSheet* AddPage(const char* Name, const QString& Caption, int HelpContext, int ImageIndex);
    // A page holding one frame that fills it.
    TMyTabSheet* AddFramePage(const char* Name, const QString& Caption, int HelpContext, int ImageIndex,
                              QWidget* Frame);
    // The end of the form's creation: tab menu, snapshot field, page 0, the strip wired.
    void FinishCreate(std::unique_ptr<TFeldBasis> OldFeld);

    // The steps around the modal run that the entries share; answers the modal result. Feld may be nullptr
    // (a host edits something that is no field); the snapshot is then left alone.
    int RunDialog(TFeldBasis* Feld, TPreviewBasis* Preview, int PageIndex);
    // The undo step of an accepted field: "neu" for a new one, which then stops being new, else "geändert".
    void RecordAccepted();
    bool Execute(TFeldBasis* Feld, TPreviewBasis* Preview, int PageIndex);
    // The entry for a host dialog that edits something it holds: the strip without preview, apply and reset, the
    // dialog where ParentDlg stands, the host hidden meanwhile and moved to where the dialog was closed.
    int RunForHost(TFeldBasis* Feld, TPreviewBasis* Preview, QWidget* ParentDlg);
    void ShowStripButtons(bool Show);

    // Binds the frames to FOrgFeld for this call (wiring per call, hidden pages) and fills them; the position page
    // (FLagePage) shows only for a field in an area, which the position frame measures in.
    virtual void BindFeld();
    virtual void ShowFeld() = 0;
    // Right before the modal run: pickers a new field needs first.
    virtual void BeforeModal() {}
    // Restores the field from the snapshot, with whatever the field type rebuilds after it.
    virtual void RestoreFeld();
    // The glyphs follow the next paint; a field between calls has none to drop.
    void ResetTextChars();
    virtual void DoChanged(bool Repaint);
    virtual void DlgBtnClick(QObject* Sender, TFraDlgBtnType BtnType);
    virtual void ResetFeld();
    virtual void HelpRequest();
    virtual bool FormCloseQuery(int Result);
    virtual void PageControl1Change();

    // The two reactions to frame events: a drawing change repaints (with the automatic update), typing only enables.
    void Changed() { DoChanged(DlgAutoUpdateValue()); }
    void Input() { FraDlgButtons->SetEnabled(true); }
    static bool DlgAutoUpdateValue();

    // The position frame's events on FOrgFeld.
    void WireLageGroesse(TFraLageGroesse* Frame);

    void BuildTabSheetMenu();
    void UpdateTabSheetMenu();
    void TabSheetMenuClick(int PageIndex);
    // Shows the tab of a page or hides it.
    void SetTabVisible(int PageIndex, bool Visible);
    bool TabVisible(int PageIndex) const;

    void done(int Result) override;
    void keyPressEvent(QKeyEvent* Event) override;
    // A dialog that grows while it shows (a direction whose settings take more room) stays on its screen.
    void resizeEvent(QResizeEvent* Event) override;
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    TDlgFeldUnit& FUnit;
    TPreviewBasis* FPreview = nullptr;
    // The position page, or -1 for a dialog without one.
    int FLagePage = -1;
    TFeldBasis* FOrgFeld = nullptr;
    std::unique_ptr<TFeldBasis> FOldFeld;
    int FHelpContext = 0;
    // The OLE dialog keeps its tab menu up to date but never shows it.
    bool FTabMenuShown = true;
    // "Hilfe" asks for the dialog's own context, which follows the pages the user picks but not the page a call
    // opens on.
    bool FOwnHelpContext = false;

private:
    // The client size the field dialogs are designed for at 96 dpi: the width is the least they take, the height
    // only where they start (each page then asks for its own).
    static constexpr QSize DesignedSize{444, 420};
    void fitSize();
    // The height of the page shown, while the dialog shows.
    void fitHeight();
    // Lays the dialog's content out for a dialog Height px high.
    void layOutAt(int Height);
    bool FFittingHeight = false;
    void placeWindow();
};

// The dialog of a unit, made on first use; the program run keeps it.
template <typename TDlg>
TDlg* FeldDialogInstance(TDlgFeldUnit& Unit)
{
    if (!Unit.Instance)
        Unit.Instance = new TDlg;
    return static_cast<TDlg*>(Unit.Instance);
}

// What every field dialog class has once: its unit (instance, last page, position), the instance the program run
// keeps, and the page menu. A dialog derives from TFeldDialogOf<itself, its base>.
template <typename TDlg, typename TBase = TDlgFeldBasis>
class TFeldDialogOf : public TBase {
public:
    using TBase::TBase;

    static TDlgFeldUnit& UnitState()
    {
        static TDlgFeldUnit unit;
        return unit;
    }
    static TDlg* Instance() { return FeldDialogInstance<TDlg>(UnitState()); }
    // The dialog's pages added to Item: one entry per page, its index as data.
    static void FillPagesMenu(QMenu* Item)
    {
        TDlgFeldBasis::FillPagesMenu(UnitState(), Item, [] { return Instance(); });
    }
};
