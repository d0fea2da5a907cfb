// The panel's frames of the object kinds: their catalogue entries, what each event records, and their binding.
#include "properties/fieldprops.h"

#include "document/fieldbase/feldbasis.h"
#include "editors/textframes/fratextinfos.h"
#include "fields/forms/feldform.h"
#include "fields/lines/feldlinie.h"
#include "fields/picture/feldgrafik.h"
#include "fields/picture/feldpassepartout.h"
#include "fields/shapes/feldshape.h"
#include "foundation/messages.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjform.h"
#include "properties/frames/fraobjgrafik.h"
#include "properties/frames/fraobjlinie.h"
#include "properties/frames/fraobjshape.h"
#include "properties/frames/frappforminfo.h"
#include "properties/frames/frappfuellung.h"
#include "properties/frames/frapprahmeninfos.h"

// Connects the panel's object frames with the current field in both directions.
// RegisterObjectFrames pairs each frame pointer with a function that attaches the frame's
// callbacks, and each callback hands DoChange the text for its change. BindObjectFrames goes the
// other way and gives the existing frames the field, or a part of it, to work on. The frame
// pointers link the two: the first passes them to RegisterFrame, the second tests them before use.
void TFieldProps::RegisterObjectFrames()
{
    RegisterFrame<TFraObjForm>(FFraObjForm, [this](TFraObjForm* F) {
        F->OnFormChanged = [this](QObject*) {
            DoChange(QStringLiteral("(Form geändert)"));
            // The hint is read after the change was recorded; without a current field the old hint
            // stays.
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
    RegisterFrame<TFraObjShape>(FFraObjShape, [this](TFraObjShape* F) {
        F->OnShapeChanged = [this](QObject*) { DoChange(QStringLiteral("(Shapeform geändert)")); };
    });
    // Two instances of the one form frame, each under its own name.
    RegisterFrame<TFraPPAussen>(FFraPPAussen, [this](TFraPPAussen* F) {
        F->setObjectName(QStringLiteral("FraPPAussen"));
        F->OnChanged = [this](QObject*) { DoChange(QStringLiteral("(Äußere Form geändert)")); };
    });
    RegisterFrame<TFraPPInnen>(FFraPPInnen, [this](TFraPPInnen* F) {
        F->setObjectName(QStringLiteral("FraPPInnen"));
        F->OnChanged = [this](QObject*) { DoChange(QStringLiteral("(Innere Form geändert)")); };
    });
    RegisterFrame<TFraPPRahmenInfos>(FFraPPRand, [this](TFraPPRahmenInfos* F) {
        F->OnChanged = [this](QObject*) { DoChange(QStringLiteral("(Rand geändert)")); };
    });
    RegisterFrame<TFraPPFuellung>(FFraPPFuellung, [this](TFraPPFuellung* F) {
        F->OnChanged = [this](QObject*) { DoChange(QStringLiteral("(Füllung geändert)")); };
        F->OnImageChanged = [this](QObject*) { DoChange(QStringLiteral("(Bild geändert)")); };
    });
}

// Feld may be of any kind or null: a cast gives null where the kind does not fit, and SetInfos is
// called all the same. A field that is a TFeldLinie and none of the other kinds goes to
// FFraObjLinie, while the other frames get null instead of being left with the previous field.
void TFieldProps::BindObjectFrames(TFeldBasis* Feld)
{
    if (FFraObjForm) {
        // The text-formatting frame, once its group is in the catalogue.
        TPropertyGroup* textInfos = FCatalogue.Find(QStringLiteral("TFraTextInfos"));
        // Null when the group is not in the catalogue, has no frame or has one of another class;
        // the form frame is bound all the same.
        auto* fraTextInfos = textInfos ? qobject_cast<TFraTextInfos*>(textInfos->PropFrame()) : nullptr;
        FFraObjForm->SetInfos(dynamic_cast<TFeldForm*>(Feld), fraTextInfos, FFraLageGroesse);
    }
    if (FFraObjLinie)
        FFraObjLinie->SetInfos(dynamic_cast<TFeldLinie*>(Feld));
    if (FFraObjGrafik)
        FFraObjGrafik->SetInfos(dynamic_cast<TFeldGrafik*>(Feld));
    if (FFraObjShape)
        FFraObjShape->SetInfos(dynamic_cast<TFeldShape*>(Feld));
    // One cast serves four frames. The outer and inner form frames get a part of the passepartout,
    // so null has to be tested before OuterForm() and InnerForm() are called; the edge and fill
    // frames get the whole object.
    auto* passepartout = dynamic_cast<TFeldPassepartout*>(Feld);
    if (FFraPPAussen)
        FFraPPAussen->SetInfos(passepartout ? passepartout->OuterForm() : nullptr);
    if (FFraPPInnen)
        FFraPPInnen->SetInfos(passepartout ? passepartout->InnerForm() : nullptr);
    if (FFraPPRand)
        FFraPPRand->SetInfos(passepartout);
    if (FFraPPFuellung)
        FFraPPFuellung->SetInfos(passepartout);
}
