// The graphic and OLE field dialogs: one body, two first pages.
#include "properties/dialogs/dlgfeldgrafik.h"

#include "drawing/images/extclipboard.h"
#include "fields/objekt/feldobjekt.h"
#include "fields/picture/feldgrafik.h"
#include "fields/schatten/feldschatten.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjgrafik.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>

#include <memory>

// --- TDlgFeldGrafikBasis

TDlgFeldGrafikBasis::TDlgFeldGrafikBasis(TDlgFeldUnit& Unit, const QString& Name, const QString& Title, int HelpContext,
                                         QWidget* Parent)
    : TDlgFeldBasis(Unit, Name, Title, HelpContext, Parent)
{
    // The frames are only created here. Their pages come later, from AddCommonPages, so that a
    // derived dialog can add its own page first.
    FraRahmenFuellung = new TFraRahmenFuellung;
    FraSchatten = new TFraSchatten;
    FraLageGroesse = new TFraLageGroesse;
    FraEinrastpunkt = new TFraEinrastpunkt;
}

// Call this after the derived dialog has added its own page as number 0. The pages here then
// become 1 outline and fill, 2 shadow, 3 position and 4 snap point, the numbers BindFeld relies
// on. Without images each page gets -1 as its image index.
void TDlgFeldGrafikBasis::AddCommonPages(const QString& LageCaption, bool WithImages)
{
    AddFramePage("TSRahmenFuellung", QStringLiteral("Rahmen + Füllung"), 88, WithImages ? 269 : -1, FraRahmenFuellung);
    AddFramePage("TSSchatten", QStringLiteral("Objektschatten"), 255, WithImages ? 274 : -1, FraSchatten);
    AddFramePage("TSLageGroesse", LageCaption, 2, WithImages ? 267 : -1, FraLageGroesse);
    AddFramePage("TSEinrastpunkt", QStringLiteral("Einrastpunkt"), 113, WithImages ? 266 : -1, FraEinrastpunkt);
    FraLageGroesse->PnAbstand->hide();
    FraRahmenFuellung->OnChangeFuellung = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeRahmen = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeDrehen = [this](QObject*) { Changed(); };
    FraEinrastpunkt->OnChanged = [this](QObject*) { Input(); };
}

void TDlgFeldGrafikBasis::BindFeld()
{
    const bool inArea = FOrgFeld->Bereich() != nullptr;
    if (inArea) {
        // ShowFeld does not fill the position frame, so it is loaded here, and only for a field in
        // an area; ResetFeld does the same after a restore.
        FraLageGroesse->SetFeld(FOrgFeld, QString(), false);
        WireLageGroesse(FraLageGroesse);
    }
    // Pages 2 and 3 are shadow and position. Snap point, page 4, stays as it is.
    SetTabVisible(2, inArea);
    SetTabVisible(3, inArea);
    FraSchatten->OnChange = [this](QObject*) { Changed(); };
    ShowFeld();
}

void TDlgFeldGrafikBasis::ShowFeld()
{
    // The cast is unchecked, so the fields of the derived dialogs must be TFeldFlaeche objects.
    // ShowInfos is the derived dialog's part and fills the first page.
    auto* feld = static_cast<TFeldFlaeche*>(FOrgFeld);
    ShowInfos();
    FraRahmenFuellung->SetFeld(feld);
    FraSchatten->SetInfos(dynamic_cast<TFeldSchatten*>(feld->Schatten()));
    FraEinrastpunkt->SetFeld(feld);
}

void TDlgFeldGrafikBasis::ResetFeld()
{
    // Restoring comes first: the frames read their values from the field, and would otherwise show
    // the discarded ones.
    RestoreFeld();
    if (FOrgFeld->Bereich())
        FraLageGroesse->SetFeld(FOrgFeld, QString(), false);
    ShowFeld();
}

// --- TDlgFeldGrafik

TDlgFeldGrafik::TDlgFeldGrafik(QWidget* Parent)
    : TFeldDialogOf(UnitState(), QStringLiteral("DlgFeldGrafik"), QStringLiteral("Eigenschaften des Grafik-Objektes:"),
                    59, Parent)
{
    FraObjGrafik = new TFraObjGrafik;
    AddFramePage("TSGrafikInfos", QStringLiteral("Eigenschaften der Grafik"), 59, 6, FraObjGrafik);
    // Must follow the page above, which has to be number 0.
    AddCommonPages(QStringLiteral("Lage + Größe der Grafik"), true);
    FraObjGrafik->OnGrafikChanged = [this](QObject*) { Changed(); };
    FinishCreate(std::make_unique<TFeldGrafik>(nullptr, nullptr, 0.0f, 0.0f));
}

bool TDlgFeldGrafik::Execute(TFeldGrafik* FeldGrafik, TPreviewBasis* Preview, int PageIndex)
{
    TDlgFeldGrafik* dlg = Instance();
    dlg->ShowStripButtons(true);
    // Qualified, because the Execute of this class takes the same arguments and would call itself.
    return dlg->TDlgFeldBasis::Execute(FeldGrafik, Preview, PageIndex);
}

bool TDlgFeldGrafik::Execute(TFeldGrafik* FeldGrafik, TPreviewBasis* Preview, QWidget* ParentDlg)
{
    if (!FeldGrafik)
        return false;
    TDlgFeldGrafik* dlg = Instance();
    const bool accepted = dlg->RunForHost(FeldGrafik, Preview, ParentDlg) == mrYes;
    // The instance is used again for later calls, so it lets go of the host's field.
    dlg->FOrgFeld = nullptr;
    return accepted;
}

void TDlgFeldGrafik::ShowInfos()
{
    FraObjGrafik->SetInfos(static_cast<TFeldGrafik*>(FOrgFeld));
}

void TDlgFeldGrafik::BeforeModal()
{
    auto* feld = static_cast<TFeldGrafik*>(FOrgFeld);
    // The clipboard is looked at once, when the dialog opens; the button's state also decides
    // below whether the file dialog comes up.
    FraObjGrafik->BtnZwischenablage->setEnabled(TExtClipboard().HasMetafile());
    // Nothing to show yet and nothing to paste: the file dialog comes first.
    if (!feld->HasGraphic() && !FraObjGrafik->BtnZwischenablage->isEnabled())
        FraObjGrafik->BtnDatei->click();
}

// --- TDlgFeldObjekt

namespace {
// Set only while one of the Execute entries runs, and null otherwise.
TDlgFeldObjekt* gRunningObjekt = nullptr;
// The instance of the last call lives on for the program run; the one before it goes when a new one is made.
TDlgFeldObjekt* gLastObjekt = nullptr;

TDlgFeldObjekt* newObjektDialog()
{
    // Holds the former dialog until this function returns, so it is deleted after the new one has
    // been built. On the first call it is null and nothing is deleted.
    const std::unique_ptr<TDlgFeldObjekt> previous(gLastObjekt);
    gLastObjekt = new TDlgFeldObjekt;
    return gLastObjekt;
}
} // namespace

TDlgFeldUnit& TDlgFeldObjekt::UnitState()
{
    // One state for all instances, made at first use. As each run builds a new dialog, what is
    // kept here outlives the single dialog.
    static TDlgFeldUnit unit;
    return unit;
}

TDlgFeldObjekt::TDlgFeldObjekt(QWidget* Parent)
    : TDlgFeldGrafikBasis(UnitState(), QStringLiteral("DlgFeldObjekt"),
                          QStringLiteral("Eigenschaften des Objektes (OLE):"), 6, Parent)
{
    FTabMenuShown = false;
    FraObjObjekt = new TFraObjObjekt;
    AddFramePage("TSObjektInfos", QStringLiteral("Eigenschaften des Objektes"), 6, -1, FraObjObjekt);
    AddCommonPages(QStringLiteral("Lage + Größe des Objektes"), false);
    PageControl1->SetImages(nullptr);
    // The frame can rename the window while the dialog is open.
    FraObjObjekt->OnChangeCaption = [this](QObject*, const QString& Value) { setWindowTitle(Value); };
    FraObjObjekt->OnObjektChanged = [this](QObject*) { Changed(); };
    FinishCreate(std::make_unique<TFeldObjekt>(nullptr, nullptr, 0.0f, 0.0f));
    // The unit's menus carry no images.
    for (QAction* item : PMTabSheets->actions())
        item->setIcon(QIcon());
}

TDlgFeldObjekt* TDlgFeldObjekt::Running()
{
    return gRunningObjekt;
}

// Null until a first dialog is made, either by a run or by FillPagesMenu. Unlike Running, it still
// answers after the run has ended.
TDlgFeldObjekt* TDlgFeldObjekt::LastMade()
{
    return gLastObjekt;
}

// Every run gets a newly built dialog, and making it removes the one from before. Pointers from
// LastMade therefore must not be kept across calls.
TDlgFeldObjekt* TDlgFeldObjekt::fresh()
{
    gRunningObjekt = newObjektDialog();
    return gRunningObjekt;
}

bool TDlgFeldObjekt::Execute(TFeldObjekt* FeldObjekt, TPreviewBasis* Preview, int PageIndex)
{
    if (!FeldObjekt)
        return false;
    TDlgFeldObjekt* dlg = fresh();
    dlg->ShowStripButtons(true);
    const bool accepted = dlg->TDlgFeldBasis::Execute(FeldObjekt, Preview, PageIndex);
    // Only the mark of a running dialog is cleared; the dialog itself stays alive through
    // gLastObjekt.
    gRunningObjekt = nullptr;
    return accepted;
}

bool TDlgFeldObjekt::Execute(TFeldObjekt* FeldObjekt, TPreviewBasis* Preview, QWidget* ParentDlg)
{
    if (!FeldObjekt)
        return false;
    TDlgFeldObjekt* dlg = fresh();
    const bool accepted = dlg->RunForHost(FeldObjekt, Preview, ParentDlg) == mrYes;
    // The dialog outlives this call, so it must not keep the host's field.
    dlg->FOrgFeld = nullptr;
    gRunningObjekt = nullptr;
    return accepted;
}

void TDlgFeldObjekt::FillPagesMenu(QMenu* Item)
{
    // The menu takes the last dialog if there is one and builds one only when needed. This does
    // not count as a run: gRunningObjekt stays untouched.
    TDlgFeldBasis::FillPagesMenu(UnitState(), Item, [] { return gLastObjekt ? gLastObjekt : newObjektDialog(); });
    // Starts at the second entry, so the first keeps its icon. With an empty menu or a single
    // entry the loop does nothing.
    for (QAction* item : Item->actions().mid(1))
        item->setIcon(QIcon());
}

void TDlgFeldObjekt::ShowInfos()
{
    FraObjObjekt->SetInfos(static_cast<TFeldObjekt*>(FOrgFeld));
}

// User input stays queued while the pending events are handled, so no click or key can reach the
// dialog in the middle of the restore.
void TDlgFeldObjekt::RestoreFeld()
{
    // Whatever the object posted settles before its state goes back.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TDlgFeldGrafikBasis::RestoreFeld();
}

// The argument is ignored: whatever is passed in, closing depends on whether the input that has
// the focus may be left.
bool TDlgFeldObjekt::FormCloseQuery(int)
{
    return ActiveInputCanExit(focusWidget());
}
