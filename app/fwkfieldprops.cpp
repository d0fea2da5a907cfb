// The program's properties panel controller and its two group sets.
#include "app/fwkfieldprops.h"

#include "document/fieldbase/feldtypes.h"
#include "editors/fraschrift.h"
#include "editors/texteffects/fraschrifteffekte.h"
#include "editors/textframes/fratextinfos.h"
#include "fields/text/feldtext.h"
#include "fields/text/feldvartext.h"
#include "foundation/zentral.h"
#include "properties/frames/fraobjtext.h"
#include "properties/frames/fraobjvartext.h"

namespace {

// The optional text directions of a text field: circular and wavy.
constexpr unsigned TextFeldRichtungen = 96;

} // namespace

// Builds the two text sets behind the general ones of the base. Read and Write use both pointers
// without a check, so this has to run before either of them. Text infos and font effects are
// groups of the text set alone, which is why ShowPropsVarText binds no frame for them.
void TFWKFieldProps::AddGroupSets()
{
    using namespace propgroups;
    TFieldProps::AddGroupSets();
    const QString angezeigt = QStringLiteral("Angezeigte Informationen");
    const QString objektschatten = QStringLiteral("Objektschatten");

    FPropGrp_Text = std::make_unique<TFieldPropGroups>();
    FPropGrp_Text->AddGroup(angezeigt, 399, QStringLiteral("TFraObjText"), true);
    AddTextInfos(*FPropGrp_Text);
    AddSchriftEffekte(*FPropGrp_Text);
    AddSchrift(*FPropGrp_Text);
    AddRahmenFuellung(*FPropGrp_Text, false);
    AddSchatten(*FPropGrp_Text, objektschatten);
    AddLageGroesse(*FPropGrp_Text, false);

    FPropGrp_VarText = std::make_unique<TFieldPropGroups>();
    FPropGrp_VarText->AddGroup(angezeigt, 295, QStringLiteral("TFraObjVarText"), true);
    AddSchrift(*FPropGrp_VarText);
    AddRahmenFuellung(*FPropGrp_VarText, false);
    AddSchatten(*FPropGrp_VarText, objektschatten);
    AddLageGroesse(*FPropGrp_VarText, false);
}

TFraObjText* TFWKFieldProps::FraObjText() const
{
    return FFraObjText;
}

TFraObjVarText* TFWKFieldProps::FraObjVarText() const
{
    return FFraObjVarText;
}

void TFWKFieldProps::RegisterFrames()
{
    TFieldProps::RegisterFrames();
    // Both text frames: a text change is one step; another record or view mode changes no field, so no step,
    // only the mail-merge texts shown anew.
    auto wire = [this](auto* F) {
        F->OnTextChanged = [this](QObject*) { DoChange(QStringLiteral("(Angezeigte Infos geändert)")); };
        // OnSerTextChanged is looked up when the notice comes, not when the frame is registered,
        // so a handler may be installed later or be absent.
        F->OnSerChanged = [this](QObject* Sender) {
            if (OnSerTextChanged)
                OnSerTextChanged(Sender);
        };
    };
    RegisterFrame<TFraObjText>(FFraObjText, wire);
    RegisterFrame<TFraObjVarText>(FFraObjVarText, wire);
}

// Returning false tells the caller that the field is of neither kind. The type number and the
// class must both match: ShowPropsText and ShowPropsVarText use a static_cast that relies on the
// dynamic_cast made here.
bool TFWKFieldProps::ShowPropsOther(TFeldBasis* Feld)
{
    if (!Feld)
        return false;
    if (Feld->FeldType() == ftText && dynamic_cast<TFeldText*>(Feld)) {
        ShowPropsText(Feld);
        return true;
    }
    if (Feld->FeldType() == ftVarText && dynamic_cast<TFeldVarText*>(Feld)) {
        ShowPropsVarText(Feld);
        return true;
    }
    return false;
}

void TFWKFieldProps::ShowPropsText(TFeldBasis* Feld)
{
    // The binding step captures Feld by reference and may therefore run only while this call
    // lasts. Each frame is tested first, since its pointer is null while that frame does not
    // exist.
    ShowSet(FPropGrp_Text.get(), Feld, [&] {
        auto* text = static_cast<TFeldText*>(Feld);
        if (FFraObjText)
            FFraObjText->SetInfos(text, FFraSchrift, FFraTextInfos);
        if (FFraSchrift)
            FFraSchrift->SetInfos(text->DefinedFontInfo(), text->ParentFontInfo(), text->UseParentFont(), text->Text(),
                                  QStringLiteral("Objektschrift auswählen:"));
        if (FFraSchriftEffekte)
            FFraSchriftEffekte->SetInfos(text->SchriftInfo());
        if (FFraTextInfos) {
            FFraTextInfos->SetInfos(text->TextInfo(), TextFeldRichtungen);
            FFraTextInfos->TextChanged(text->Text());
        }
        BindOutlineAndFill(Feld);
        BindShadow(Feld);
        BindPosition(Feld);
    });
}

void TFWKFieldProps::ShowPropsVarText(TFeldBasis* Feld)
{
    ShowSet(FPropGrp_VarText.get(), Feld, [&] {
        auto* varText = static_cast<TFeldVarText*>(Feld);
        if (FFraObjVarText)
            FFraObjVarText->SetInfos(varText, FFraSchrift);
        BindOutlineAndFill(Feld);
        BindShadow(Feld);
        if (FFraSchrift)
            FFraSchrift->SetInfos(varText->DefinedFontInfo(), varText->ParentFontInfo(), varText->UseParentFont(),
                                  QString(), QStringLiteral("Objektschrift auswählen:"));
        BindPosition(Feld);
    });
}

void TFWKFieldProps::UpdateTextAlignment()
{
    // A text field ends here even when its frame does not exist, so the base never handles the
    // alignment of a text field.
    if (FAktFeld && FAktFeld->FeldType() == ftText) {
        if (FFraObjText)
            FFraObjText->UpdateAlignment();
        return;
    }
    TFieldProps::UpdateTextAlignment();
}

// Both frames are told, whichever field is shown, so that a frame not in use at the moment is not
// left with the old data source.
void TFWKFieldProps::UpdateSeriendruck()
{
    if (FFraObjText)
        FFraObjText->UpdateSeriendruck();
    if (FFraObjVarText)
        FFraObjVarText->UpdateSeriendruck();
}

void TFWKFieldProps::HandOverHeldBackInput()
{
    TFieldProps::HandOverHeldBackInput();
    // Only a frame bound to the field shown: its report is the step of that field.
    if (!FAktFeld)
        return;
    // A frame can still be bound to another field than the one shown; flushing it here would book
    // its text under the wrong field.
    if (FFraObjText && FFraObjText->Feld() == FAktFeld)
        FFraObjText->FlushTextNotice();
    if (FFraObjVarText && FFraObjVarText->Feld() == FAktFeld)
        FFraObjVarText->FlushTextNotice();
}

// Null as the field releases the text frames after the base has released its own; the shared font
// and text info frames are still passed along as in the normal binding.
void TFWKFieldProps::UnbindFrames()
{
    TFieldProps::UnbindFrames();
    if (FFraObjText)
        FFraObjText->SetInfos(nullptr, FFraSchrift, FFraTextInfos);
    if (FFraObjVarText)
        FFraObjVarText->SetInfos(nullptr, FFraSchrift);
}

// The sets follow each other in the stream without a search, so the order here must stay that of
// Write. A file of version 17 skips the last set, which then keeps its present state; a file of
// version 18 reads it.
void TFWKFieldProps::Read(TReader& Reader)
{
    TFieldProps::Read(Reader);
    FPropGrp_Text->Read(Reader);
    if (FileProgVersion > 17)
        FPropGrp_VarText->Read(Reader);
}

// Both sets are written without a version test, so the file has to carry a version above 17, or
// Read would leave the last set unread in the stream.
void TFWKFieldProps::Write(TWriter& Writer)
{
    TFieldProps::Write(Writer);
    FPropGrp_Text->Write(Writer);
    FPropGrp_VarText->Write(Writer);
}

TFWKFieldProps& FWKFieldProps()
{
    static TFWKFieldProps props;
    // The initializer of this static runs once, after props is complete, so repeated calls do not
    // install the section again. The cast to void below only keeps the unused variable from
    // raising a warning.
    static const bool installed = [] {
        SetPanelGroupsSection(&props);
        return true;
    }();
    (void)installed;
    return props;
}
