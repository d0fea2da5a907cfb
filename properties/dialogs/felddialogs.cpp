// Field type → dialog.
#include "properties/dialogs/felddialogs.h"

#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/feldtypes.h"
#include "fields/forms/feldform.h"
#include "fields/frames/feldrahmen.h"
#include "fields/lines/feldlinie.h"
#include "fields/objekt/feldobjekt.h"
#include "fields/picture/feldbild.h"
#include "fields/picture/feldgrafik.h"
#include "fields/picture/feldpassepartout.h"
#include "fields/shapes/feldshape.h"
#include "fields/text/feldgrafiktext.h"
#include "fields/text/feldmengentext.h"
#include "fields/text/feldvartext.h"
#include "fields/text/feldtext.h"
#include "properties/dialogs/dlgfeldbild.h"
#include "properties/dialogs/dlgfeldflaeche.h"
#include "properties/dialogs/dlgfeldform.h"
#include "properties/dialogs/dlgfeldgrafik.h"
#include "properties/dialogs/dlgfeldgrafiktext.h"
#include "properties/dialogs/dlgfeldlinie.h"
#include "properties/dialogs/dlgfeldmengentext.h"
#include "properties/dialogs/dlgfeldpassepartout.h"
#include "properties/dialogs/dlgfeldrahmen.h"
#include "properties/dialogs/dlgfeldshape.h"
#include "properties/dialogs/dlgfeldvartext.h"
#include "properties/dialogs/dlgfeldtext.h"

namespace {

// The field as the class its type's dialog edits; nullptr when type and class disagree.
template <typename T>
T* feldAs(const TFeldBasis* Feld)
{
    // The const_cast lets one helper serve both the const queries here and the dialogs, which get
    // a non-const field. HasFeldDialog and FillFeldPagesMenu only test the field and do not change
    // it. The cast checks the real class at run time, so a type number alone is not enough.
    return dynamic_cast<T*>(const_cast<TFeldBasis*>(Feld));
}

} // namespace

// The gate for the two functions below: a field passes when its type is listed and its object
// really is of the matching class. The pointer from feldAs turns into the answer, non-null meaning
// true. A field that reports ftBild but is no TFeldBild gives nullptr and so false. A new field
// type needs its case in all three switches; when it is missing here, the other two refuse the
// field before they reach their own.
bool HasFeldDialog(const TFeldBasis* Feld)
{
    // Callers may pass no field at all; the type must not be asked for before this check.
    if (!Feld)
        return false;
    switch (Feld->FeldType()) {
    case ftBild: return feldAs<TFeldBild>(Feld);
    case ftFlaeche: return feldAs<TFeldFlaeche>(Feld);
    case ftLinie: return feldAs<TFeldLinie>(Feld);
    case ftGrafik: return feldAs<TFeldGrafik>(Feld);
    case ftObjekt: return feldAs<TFeldObjekt>(Feld);
    case ftDynRahmen: return feldAs<TFeldRahmen>(Feld);
    case ftForm: return feldAs<TFeldForm>(Feld);
    case ftShape: return feldAs<TFeldShape>(Feld);
    case ftGrafikText: return feldAs<TFeldGrafikText>(Feld);
    case ftMengenText: return feldAs<TFeldMengenText>(Feld);
    case ftPassepartout: return feldAs<TFeldPassepartout>(Feld);
    case ftVarText: return feldAs<TFeldVarText>(Feld);
    case ftText: return feldAs<TFeldText>(Feld);
    default: return false;
    }
}

bool ExecuteFeldDialog(TFeldBasis* Feld, TPreviewBasis* Preview, int PageIndex)
{
    // After this check the feldAs calls below cannot return nullptr, because the same type was
    // just tested against the same class. Each case must therefore name the same class as its
    // counterpart in HasFeldDialog.
    if (!HasFeldDialog(Feld))
        return false;
    switch (Feld->FeldType()) {
    case ftBild: return TDlgFeldBild::Execute(feldAs<TFeldBild>(Feld), Preview, PageIndex);
    case ftFlaeche: return TDlgFeldFlaeche::Execute(feldAs<TFeldFlaeche>(Feld), Preview, PageIndex);
    case ftLinie: return TDlgFeldLinie::Execute(feldAs<TFeldLinie>(Feld), Preview, PageIndex);
    case ftGrafik: return TDlgFeldGrafik::Execute(feldAs<TFeldGrafik>(Feld), Preview, PageIndex);
    case ftObjekt: return TDlgFeldObjekt::Execute(feldAs<TFeldObjekt>(Feld), Preview, PageIndex);
    case ftDynRahmen: return TDlgFeldRahmen::Execute(feldAs<TFeldRahmen>(Feld), Preview, PageIndex);
    case ftForm: return TDlgFeldForm::Execute(feldAs<TFeldForm>(Feld), Preview, PageIndex);
    case ftShape: return TDlgFeldShape::Execute(feldAs<TFeldShape>(Feld), Preview, PageIndex);
    case ftGrafikText: return TDlgFeldGrafikText::Execute(feldAs<TFeldGrafikText>(Feld), Preview, PageIndex);
    case ftMengenText: return TDlgFeldMengenText::Execute(feldAs<TFeldMengenText>(Feld), Preview, PageIndex);
    case ftPassepartout: return TDlgFeldPassepartout::Execute(feldAs<TFeldPassepartout>(Feld), Preview, PageIndex);
    case ftVarText: return TDlgFeldVarText::Execute(feldAs<TFeldVarText>(Feld), Preview, PageIndex);
    case ftText: return TDlgFeldText::Execute(feldAs<TFeldText>(Feld), Preview, PageIndex);
    // Reached only by a type that HasFeldDialog accepts but this switch does not list.
    default: return false;
    }
}

// Works on the dialog class alone: FillPagesMenu is called without a dialog object or the field,
// so no dialog has to be opened to learn its pages.
bool FillFeldPagesMenu(const TFeldBasis* Feld, QMenu* Item)
{
    // Comes before anything touches Item, which is what leaves the menu as it was for a field
    // without a dialog.
    if (!HasFeldDialog(Feld))
        return false;
    switch (Feld->FeldType()) {
    // The result true says that the dialog class was asked to fill the menu, not that entries were
    // added.
    case ftBild: TDlgFeldBild::FillPagesMenu(Item); return true;
    case ftFlaeche: TDlgFeldFlaeche::FillPagesMenu(Item); return true;
    case ftLinie: TDlgFeldLinie::FillPagesMenu(Item); return true;
    case ftGrafik: TDlgFeldGrafik::FillPagesMenu(Item); return true;
    case ftObjekt: TDlgFeldObjekt::FillPagesMenu(Item); return true;
    case ftDynRahmen: TDlgFeldRahmen::FillPagesMenu(Item); return true;
    case ftForm: TDlgFeldForm::FillPagesMenu(Item); return true;
    case ftShape: TDlgFeldShape::FillPagesMenu(Item); return true;
    case ftGrafikText: TDlgFeldGrafikText::FillPagesMenu(Item); return true;
    case ftMengenText: TDlgFeldMengenText::FillPagesMenu(Item); return true;
    case ftPassepartout: TDlgFeldPassepartout::FillPagesMenu(Item); return true;
    case ftVarText: TDlgFeldVarText::FillPagesMenu(Item); return true;
    case ftText: TDlgFeldText::FillPagesMenu(Item); return true;
    default: return false;
    }
}
