// The panel's frames of the object kinds: their catalogue entries, what each event records, and their binding.
#include "properties/fieldprops.h"

#include "document/fieldbase/feldbasis.h"
#include "editors/textframes/fratextinfos.h"
#include "fields/forms/feldform.h"
#include "fields/lines/feldlinie.h"
#include "fields/picture/feldgrafik.h"
#include "foundation/messages.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjform.h"
#include "properties/frames/fraobjgrafik.h"
#include "properties/frames/fraobjlinie.h"

void TFieldProps::RegisterObjectFrames()
{
    RegisterFrame<TFraObjForm>(FFraObjForm, [this](TFraObjForm* F) {
        F->OnFormChanged = [this](QObject*) {
            DoChange(QStringLiteral("(Form geändert)"));
            if (FAktFeld)
                SetStatusHint(FAktFeld->StatusText());
        };
    });
    RegisterFrame<TFraObjLinie>(FFraObjLinie, [this](TFraObjLinie* F) {
        F->OnLinieChanged = [this](QObject*) {
            DoChange(QStringLiteral("(Linienart geändert)"));
            if (FAktFeld)
                SetStatusHint(FAktFeld->StatusText());
        };
        F->OnMusterChanged = [this](QObject*) { DoChange(QStringLiteral("(Linienmuster geändert)")); };
    });
    // A new or restretched graphic is a change like any other: one step, repainted, the layout modified.
    RegisterFrame<TFraObjGrafik>(FFraObjGrafik, [this](TFraObjGrafik* F) {
        F->OnGrafikChanged = [this](QObject*) { DoChange(QStringLiteral("(Grafik geändert)")); };
    });
}

void TFieldProps::BindObjectFrames(TFeldBasis* Feld)
{
    if (FFraObjForm) {
        // The text-formatting frame, once its group is in the catalogue.
        TPropertyGroup* textInfos = FCatalogue.Find(QStringLiteral("TFraTextInfos"));
        auto* fraTextInfos = textInfos ? qobject_cast<TFraTextInfos*>(textInfos->PropFrame()) : nullptr;
        FFraObjForm->SetInfos(dynamic_cast<TFeldForm*>(Feld), fraTextInfos, FFraLageGroesse);
    }
    if (FFraObjLinie)
        FFraObjLinie->SetInfos(dynamic_cast<TFeldLinie*>(Feld));
    if (FFraObjGrafik)
        FFraObjGrafik->SetInfos(dynamic_cast<TFeldGrafik*>(Feld));
}
