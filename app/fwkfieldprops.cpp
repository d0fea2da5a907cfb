// The program's properties panel controller and its two group sets.
#include "app/fwkfieldprops.h"

#include "editors/fraschrift.h"
#include "fields/text/feldvartext.h"
#include "foundation/zentral.h"
#include "properties/frames/fraobjvartext.h"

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

TFraObjVarText* TFWKFieldProps::FraObjVarText() const
{
    return FFraObjVarText;
}

void TFWKFieldProps::RegisterFrames()
{
    TFieldProps::RegisterFrames();
    RegisterFrame<TFraObjVarText>(FFraObjVarText, [this](TFraObjVarText* F) {
        F->OnTextChanged = [this](QObject*) { DoChange(QStringLiteral("(Angezeigte Infos geändert)")); };
        // Another record or view mode is no change of the field: nothing to undo, the main window shows it.
        F->OnSerChanged = [this](QObject* Sender) {
            if (OnSerTextChanged)
                OnSerTextChanged(Sender);
        };
    });
}

bool TFWKFieldProps::ShowPropsOther(TFeldBasis* Feld)
{
    auto* varText = Feld && Feld->FeldType() == ftVarText ? dynamic_cast<TFeldVarText*>(Feld) : nullptr;
    if (!varText)
        return false;
    ShowSet(FPropGrp_VarText.get(), Feld, [&] {
        if (FFraObjVarText)
            FFraObjVarText->SetInfos(varText, FFraSchrift);
        BindOutlineAndFill(Feld);
        BindShadow(Feld);
        if (FFraSchrift)
            FFraSchrift->SetInfos(varText->DefinedFontInfo(), varText->ParentFontInfo(), varText->UseParentFont(),
                                  QString(), QStringLiteral("Objektschrift auswählen:"));
        BindPosition(Feld);
    });
    return true;
}

void TFWKFieldProps::UpdateSeriendruck()
{
    if (FFraObjVarText)
        FFraObjVarText->UpdateSeriendruck();
}

void TFWKFieldProps::Read(TReader& Reader)
{
    TFieldProps::Read(Reader);
    FPropGrp_Text->Read(Reader);
    if (FileProgVersion > 17)
        FPropGrp_VarText->Read(Reader);
}

void TFWKFieldProps::Write(TWriter& Writer)
{
    TFieldProps::Write(Writer);
    FPropGrp_Text->Write(Writer);
    FPropGrp_VarText->Write(Writer);
}

TFWKFieldProps& FWKFieldProps()
{
    static TFWKFieldProps props;
    static const bool installed = [] {
        SetPanelGroupsSection(&props);
        return true;
    }();
    (void)installed;
    return props;
}
