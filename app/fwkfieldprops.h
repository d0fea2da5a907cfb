// The program's properties panel controller: the general group sets plus those of text and variable text fields.
#pragma once

#include "properties/fieldprops.h"

#include <QPointer>

class TFraObjVarText;

class TFWKFieldProps : public TFieldProps {
public:
    // Behind the twelve general sets: the text set, then the variable text set, which layouts of program
    // version 17 and older lack.
    void Read(TReader& Reader) override;
    void Write(TWriter& Writer) override;
    // The mail-merge parts of the text frames follow the data source.
    void UpdateSeriendruck() override;

    TFraObjVarText* FraObjVarText() const;

protected:
    void AddGroupSets() override;
    void RegisterFrames() override;
    bool ShowPropsOther(TFeldBasis* Feld) override;

    std::unique_ptr<TFieldPropGroups> FPropGrp_Text;
    std::unique_ptr<TFieldPropGroups> FPropGrp_VarText;
    QPointer<TFraObjVarText> FFraObjVarText;
};

// The program's one controller, made on the first call (before any form) and installed as the layout file's panel
// group section; it lives until the process ends.
TFWKFieldProps& FWKFieldProps();
