// The program's properties panel controller: the general group sets plus those of text and variable text fields.
#pragma once

#include "properties/fieldprops.h"

#include <QPointer>

class TFraObjText;
class TFraObjVarText;

class TFWKFieldProps : public TFieldProps {
public:
    // Behind the twelve general sets: the text set, then the variable text set, which layouts of program
    // version 17 and older lack.
    void Read(TReader& Reader) override;
    void Write(TWriter& Writer) override;
    // The fixed-text memo of a text field follows the field's alignment; other fields as the base does.
    void UpdateTextAlignment() override;
    // The data source changed: the text frames' field menus and mail-merge bars follow.
    void UpdateSeriendruck() override;
    void HandOverHeldBackInput() override;
    TFraObjText* FraObjText() const;
    TFraObjVarText* FraObjVarText() const;

protected:
    void AddGroupSets() override;
    void RegisterFrames() override;
    void UnbindFrames() override;
    bool ShowPropsOther(TFeldBasis* Feld) override;
    void ShowPropsText(TFeldBasis* Feld);
    void ShowPropsVarText(TFeldBasis* Feld);

    std::unique_ptr<TFieldPropGroups> FPropGrp_Text;
    std::unique_ptr<TFieldPropGroups> FPropGrp_VarText;
    QPointer<TFraObjText> FFraObjText;
    QPointer<TFraObjVarText> FFraObjVarText;
};

// The program's one controller, made on the first call (before any form) and installed as the layout file's panel
// group section; it lives until the process ends.
TFWKFieldProps& FWKFieldProps();
