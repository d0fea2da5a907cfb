// The passe-partout field's dialog: help by keyword, and no change registers while no layout view is bound.
#include "properties/dialogs/dlgfeldpassepartout.h"

#include "fields/picture/feldpassepartout.h"
#include "fields/schatten/feldschatten.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/frappforminfo.h"
#include "properties/frames/frappfuellung.h"
#include "properties/frames/frapprahmeninfos.h"
#include "properties/frames/fraschatten.h"
#include "widgets/appservices.h"
#include "widgets/pagecontrols.h"

#include <QStackedWidget>
#include <QTabBar>

#include <algorithm>

namespace {

// Edits a passe-partout on seven pages and finds the help by a keyword per page instead of a
// number. The constructor builds frames, pages and the keyword list, whose entries follow the page
// order; PageControl1Change picks the entry of the active page and HelpRequest uses it. Edits in
// the frames run into Changed or Input, a new fill picture first through FuellungImageChanged.
// DoChanged passes a change on to the base only while FPreview is set. ShowFeld fills the frames
// from FOrgFeld, and ResetFeld restores the field before that.
const QString formenKeyword = QStringLiteral("Eigenschaften_des_Passepartout_Formen");

// A frame under the name its page gives it.
template <typename TFra>
TFra* namedPPFrame(const char* Name)
{
    auto* frame = new TFra;
    // The names may hold umlauts, as in "FraÄußereForm", which take two bytes each in UTF-8; read
    // as Latin-1 each would become two characters.
    frame->setObjectName(QString::fromUtf8(Name));
    return frame;
}

} // namespace

TDlgFeldPassepartout::TDlgFeldPassepartout(QWidget* Parent)
    : TFeldDialogOf(UnitState(), QStringLiteral("DlgFeldPassepartout"),
                    QStringLiteral("Eigenschaften des Passepartout-Objektes:"), 236, Parent)
{
    FraAeussereForm = namedPPFrame<TFraPPAussen>("FraÄußereForm");
    FraInnereForm = namedPPFrame<TFraPPInnen>("FraInnereForm");
    FraPPRahmenInfos = namedPPFrame<TFraPPRahmenInfos>("FraPPRahmenInfos");
    FraFuellung = namedPPFrame<TFraPPFuellung>("FraFuellung");
    FraSchatten = new TFraSchatten;
    FraLageGroesse = new TFraLageGroesse;
    FraEinrastpunkt = new TFraEinrastpunkt;
    AddFramePage("TSÄußereForm", QStringLiteral("Äußere Form"), 236, 421, FraAeussereForm);
    AddFramePage("TSInnereForm", QStringLiteral("Innere Form"), 236, 422, FraInnereForm);
    AddFramePage("TSRand", QStringLiteral("Rand"), 238, 423, FraPPRahmenInfos);
    AddFramePage("TSFuellung", QStringLiteral("Füllung des inneren Bereiches"), 237, 424, FraFuellung);
    AddFramePage("TSSchatten", QStringLiteral("Objektschatten"), 0, 274, FraSchatten);
    AddFramePage("TSLageGroesse", QStringLiteral("Lage + Größe des Rahmens"), 2, 267, FraLageGroesse);
    AddFramePage("TSEinrastpunkt", QStringLiteral("Einrastpunkt"), 113, 266, FraEinrastpunkt);
    // One entry per page, in the order of the calls above: index 2 belongs to TSRand, index 3 to
    // TSFuellung. Both form pages share a keyword. A page added or moved needs the same done here,
    // or the help of the pages after it is wrong.
    FPageKeywords = {formenKeyword,
                     formenKeyword,
                     QStringLiteral("Eigenschaften_des_Passepartout_Rand"),
                     QStringLiteral("Eigenschaften_des_Passepartout_Fuellung"),
                     QString(),
                     QString(),
                     QString()};

    FraAeussereForm->OnChanged = [this](QObject*) { Changed(); };
    FraInnereForm->OnChanged = [this](QObject*) { Changed(); };
    FraPPRahmenInfos->OnChanged = [this](QObject*) { Changed(); };
    FraFuellung->OnChanged = [this](QObject*) { Changed(); };
    // Takes its own way because Changed alone would leave the field with the picture prepared
    // before.
    FraFuellung->OnImageChanged = [this](QObject*) { FuellungImageChanged(); };
    FraSchatten->OnChange = [this](QObject*) { Changed(); };
    WireLageGroesse(FraLageGroesse);
    // The field's record keeps no distance to the edge: a value set here would be lost on saving.
    FraLageGroesse->PnAbstand->hide();
    FraEinrastpunkt->OnChanged = [this](QObject*) { Input(); };
    // The page sets the form frames' height.
    for (TFraPPFormInfo* frame :
         {static_cast<TFraPPFormInfo*>(FraAeussereForm), static_cast<TFraPPFormInfo*>(FraInnereForm)}) {
        frame->setMinimumHeight(0);
        // QWIDGETSIZE_MAX is Qt's default maximum and means no limit; with the minimum of 0 it
        // lifts height bounds the frames may have set for themselves.
        frame->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    FinishCreate(std::make_unique<TFeldPassepartout>(nullptr, nullptr, 0.0f, 0.0f));
}

bool TDlgFeldPassepartout::Execute(TFeldPassepartout* FeldPassepartout, TPreviewBasis* Preview, int PageIndex)
{
    return Instance()->TDlgFeldBasis::Execute(FeldPassepartout, Preview, PageIndex);
}

void TDlgFeldPassepartout::ShowFeld()
{
    auto* feld = static_cast<TFeldPassepartout*>(FOrgFeld);
    // The two form frames each get one form object of the field, while the border and fill frames
    // below get the field itself.
    FraAeussereForm->SetInfos(feld->OuterForm());
    FraInnereForm->SetInfos(feld->InnerForm());
    FraPPRahmenInfos->SetInfos(feld);
    FraFuellung->SetInfos(feld);
    FraSchatten->SetInfos(dynamic_cast<TFeldSchatten*>(feld->Schatten()));
    FraLageGroesse->SetFeld(feld, QString(), false);
    FraEinrastpunkt->SetFeld(feld);
}

void TDlgFeldPassepartout::ResetFeld()
{
    // The field goes back first, since ShowFeld reads the frames' values from it.
    RestoreFeld();
    if (FOrgFeld->Bereich())
        FraLageGroesse->SetFeld(FOrgFeld, QString(), false);
    ShowFeld();
}

void TDlgFeldPassepartout::FuellungImageChanged()
{
    // With no field the picture step is left out, but the change is still reported; DoChanged
    // decides whether it counts.
    if (auto* feld = static_cast<TFeldPassepartout*>(FOrgFeld))
        feld->InvalidateBild();
    Changed();
}

void TDlgFeldPassepartout::DoChanged(bool Repaint)
{
    if (FPreview)
        TDlgFeldBasis::DoChanged(Repaint);
}

void TDlgFeldPassepartout::PageControl1Change()
{
    TDlgFeldBasis::PageControl1Change();
    // value() gives an empty string for an index outside the list, such as -1 with no page active,
    // or for a list not yet filled while the constructor is adding pages. Indexing with [] would
    // not be allowed there.
    FHelpKeyword = FPageKeywords.value(ActivePageIndex());
}

void TDlgFeldPassepartout::HelpRequest()
{
    ShowHelpKeyword(FHelpKeyword);
}
