// The image field's dialog: tabs follow whether the field lies in an area, and a new field picks its picture first.
#include "properties/dialogs/dlgfeldbild.h"

#include "drawing/imagefilter/bildinfos.h"
#include "editors/imagesource/dlgbildquelle.h"
#include "fields/picture/feldbild.h"
#include "fields/schatten/feldschatten.h"
#include "foundation/zentral.h"
#include "properties/frames/frabild.h"
#include "properties/frames/frabildausrichtung.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraschatten.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"

#include <QVBoxLayout>

namespace {
// Three entries run this dialog in two modes: on an image field, or on a bare picture description
// with no field behind it. FOrgFeld tells them apart: BindFeld, ShowFeld and BeforeModal branch on
// it. The entries set title, help context and callback before they run, so nothing from an earlier
// call through another entry carries over.
const QString bildTitle = QStringLiteral("Eigenschaften des Bildes:");
constexpr int bildHelp = 101;
constexpr int hostHelp = 2201;
} // namespace

TDlgFeldBild::TDlgFeldBild(QWidget* Parent)
    : TFeldDialogOf(UnitState(), QStringLiteral("DlgFeldBild"), bildTitle, bildHelp, Parent),
      FOldBildInfos(std::make_unique<TBildInfos>())
{
    FraBild = new TFraBild;
    CBAlleBilder = new TMyCheckBox;
    CBAlleBilder->setText(QStringLiteral("Layout-Eigenschaften für andere Bilder des Feldes übernehmen"));
    CBAlleBilder->setObjectName(QStringLiteral("CBAlleBilder"));
    CBAlleBilder->setToolTip(QStringLiteral("Die aktuellen Einstellung für Vignette, Ausrichtung und\nBildformat "
                                            "(Bild-Infos) werden auch für die anderen Bilder\ndieses "
                                            "Kalender-Bilderfeldes übernommen."));
    CBAlleBilder->hide();
    FraBildAusrichtung = new TFraBildAusrichtung;
    FraSchatten = new TFraSchatten;
    FraLageGroesse = new TFraLageGroesse;
    FraEinrastpunkt = new TFraEinrastpunkt;
    TMyTabSheet* infos = AddFramePage("TSBildInfos", QStringLiteral("Eigenschaften des Bildes"), bildHelp, 2, FraBild);
    // Slot 1 puts the check box second in the page's layout. The cast relies on the page having a
    // QVBoxLayout.
    static_cast<QVBoxLayout*>(infos->layout())->insertWidget(1, CBAlleBilder);
    AddFramePage("TSBildLage", QStringLiteral("Ausrichtung"), 213, 265, FraBildAusrichtung);
    AddFramePage("TSSchatten", QStringLiteral("Bildschatten"), 254, 274, FraSchatten);
    AddFramePage("TSLageGroesse", QStringLiteral("Lage + Größe des Objektes"), 2, 267, FraLageGroesse);
    AddFramePage("TSEinrastpunkt", QStringLiteral("Einrastpunkt"), 113, 266, FraEinrastpunkt);
    FraLageGroesse->PnAbstand->hide();

    FraBild->OnChanged = [this](QObject*) { Changed(); };
    FraBild->OnTextChanged = [this](QObject*) { Input(); };
    FraBildAusrichtung->OnChanged = [this](QObject*) { Changed(); };
    WireLageGroesse(FraLageGroesse);
    FraEinrastpunkt->OnChanged = [this](QObject*) { Input(); };
    // The dialog hands over a field of its own here, after the pages and frames exist and their
    // callbacks are set.
    FinishCreate(std::make_unique<TFeldBild>(nullptr, nullptr, 0.0f, 0.0f));
}

// Defined here, where TBildInfos is complete: the header only declares it, and unique_ptr needs
// the full type to delete FOldBildInfos.
TDlgFeldBild::~TDlgFeldBild() = default;

bool TDlgFeldBild::Execute(TFeldBild* FeldBild, TPreviewBasis* Preview, int PageIndex)
{
    TDlgFeldBild* dlg = Instance();
    dlg->setWindowTitle(bildTitle);
    dlg->FHelpContext = bildHelp;
    dlg->FOnBildChanged = nullptr;
    dlg->FOrgBildInfos = nullptr;
    dlg->ShowStripButtons(true);
    dlg->CBAlleBilder->hide();
    // The base is named in the call because the Execute of this class has the same arguments and
    // hides it; unqualified, this would call itself without end.
    return dlg->TDlgFeldBasis::Execute(FeldBild, Preview, PageIndex);
}

bool TDlgFeldBild::Execute(TFeldBild* FeldBild, TPreviewBasis* Preview, QWidget* ParentDlg, const QString& Monat,
                           bool& AlleBilder)
{
    if (!FeldBild)
        return false;
    TDlgFeldBild* dlg = Instance();
    dlg->setWindowTitle(QStringLiteral("Eigenschaften des Kalenderbildes \"%1\":").arg(Monat));
    dlg->FOnBildChanged = nullptr;
    dlg->FOrgBildInfos = nullptr;
    dlg->CBAlleBilder->setChecked(AlleBilder);
    dlg->CBAlleBilder->show();
    dlg->FHelpContext = hostHelp;
    const int result = dlg->RunForHost(FeldBild, Preview, ParentDlg);
    if (ParentDlg)
        AlleBilder = dlg->CBAlleBilder->isChecked();
    // The field belongs to the host, so the dialog drops its pointer once the run is over.
    dlg->FOrgFeld = nullptr;
    return result == mrYes;
}

bool TDlgFeldBild::Execute(TBildInfos* BildInfos, TPreviewBasis* Preview, QWidget* ParentDlg,
                           TNotifyEvent OnBildChanged)
{
    if (!BildInfos)
        return false;
    TDlgFeldBild* dlg = Instance();
    dlg->setWindowTitle(QStringLiteral("Eigenschaften des Logos:"));
    dlg->CBAlleBilder->hide();
    dlg->FOrgBildInfos = BildInfos;
    dlg->FOldBildInfos->Assign(*BildInfos);
    // The callback was taken by value, so it can be moved on into the dialog. It is dropped again
    // after the run, since it may refer to things that live only as long as the caller.
    dlg->FOnBildChanged = std::move(OnBildChanged);
    dlg->FHelpContext = hostHelp;
    const int result = dlg->RunForHost(nullptr, Preview, ParentDlg);
    dlg->FOnBildChanged = nullptr;
    dlg->FOrgBildInfos = nullptr;
    return result == mrYes;
}

void TDlgFeldBild::BindFeld()
{
    // The page was built with topic 101, but a host's run uses 2201, so the topic is written again
    // at each binding.
    SetHelpContext(PageControl1->Page(0), FHelpContext);
    SetHelpContext(FraBild, FHelpContext);
    if (FOrgFeld) {
        // Shadow, position and snap point need an area.
        const bool inArea = FOrgFeld->Bereich() != nullptr;
        SetTabVisible(0, true);
        SetTabVisible(1, true);
        // Page numbers follow the order of the AddFramePage calls: 0 picture, 1 alignment, 2
        // shadow, 3 position, 4 snap point. A page inserted before these shifts them, and this
        // list must follow.
        for (int page : {2, 3, 4})
            SetTabVisible(page, inArea);
        FraSchatten->OnChange = [this](QObject*) { Changed(); };
    } else {
        // The content of the first page alone, without a tab row.
        for (int page = 0; page < PageControl1->PageCount(); ++page)
            SetTabVisible(page, false);
        FraSchatten->OnChange = nullptr;
    }
    ShowFeld();
}

void TDlgFeldBild::ShowFeld()
{
    FraBild->BtnBild->setFocus();
    // The cast is unchecked: the entries that pass a field accept nothing but a TFeldBild. A null
    // FOrgFeld stays null and leads to the branch for the bare picture description.
    if (auto* feld = static_cast<TFeldBild*>(FOrgFeld)) {
        FraBild->SetInfos(feld->BildInfos(), true);
        FraBildAusrichtung->SetInfos(feld);
        // A shadow of another type, or none, reaches the frame as null.
        FraSchatten->SetInfos(dynamic_cast<TFeldSchatten*>(feld->Schatten()));
        if (feld->Bereich()) {
            FraLageGroesse->SetFeld(feld, QString(), false);
            FraEinrastpunkt->SetFeld(feld);
        }
    } else {
        FraBild->SetInfos(FOrgBildInfos, false);
    }
}

void TDlgFeldBild::BeforeModal()
{
    if (FOrgFeld) {
        auto* feld = static_cast<TFeldBild*>(FOrgFeld);
        if (feld->IstNeu()) {
            // The picker's result is not looked at. The frame is loaded again afterwards because
            // the picker works on the same BildInfos the frame shows.
            TDlgBildQuelle::Execute(feld->BildInfos());
            FraBild->SetInfos(feld->BildInfos(), true);
            DoChanged(DlgAutoUpdate);
        }
    } else {
        // BindFeld hid the tabs of all pages in this mode, so the first page is selected by index
        // to bring its content up.
        if (!PageControl1->Page(0)->TabVisible())
            SetActivePageIndex(0);
        if (FOrgBildInfos && FOrgBildInfos->Empty()) {
            TDlgBildQuelle::Execute(FOrgBildInfos);
            FraBild->SetInfos(FOrgBildInfos, false);
            DoChanged(DlgAutoUpdate);
        }
    }
}

// The host's callback runs before the base handles the change. Only the entry for a bare picture
// description sets one; for fields it is null and just the base runs.
void TDlgFeldBild::DoChanged(bool Repaint)
{
    if (FOnBildChanged)
        FOnBildChanged(this);
    TDlgFeldBasis::DoChanged(Repaint);
}

void TDlgFeldBild::ResetFeld()
{
    // The field goes back to its old state first, so that ShowFeld then fills the frames from the
    // restored values.
    if (FOrgFeld)
        RestoreFeld();
    ShowFeld();
}
