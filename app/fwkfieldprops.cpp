// The program's properties panel controller and its two group sets.
#include "app/fwkfieldprops.h"

#include "foundation/zentral.h"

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
