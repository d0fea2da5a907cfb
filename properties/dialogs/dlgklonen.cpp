// The clone dialog: collects and converts three values; the copies are made by the caller.
#include "properties/dialogs/dlgklonen.h"

#include "foundation/systemservices.h"
#include "widgets/imgbutton.h"
#include "widgets/imgbuttonkinds.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Returns the control with its own type, so that creating, naming and assigning it fit in one
// expression.
template <typename T>
T* klonenNamed(T* Control, const char* Name)
{
    Control->setObjectName(QString::fromLatin1(Name));
    return Control;
}

} // namespace

TDlgKlonen::TDlgKlonen(QWidget* Parent) : TModalDialog(Parent), MsgRangeError(this)
{
    setObjectName(QStringLiteral("DlgKlonen"));
    setWindowTitle(QStringLiteral("Klonen ..."));

    IIKopien = klonenNamed(new TIntInput(this), "IIKopien");
    IIKopien->SetMin(1);
    IIKopien->SetMax(9);
    // With AutoRange off, a number outside 1 to 9 is reported through OnRangeError rather than
    // pulled to the nearer bound; the distance input below works the same way.
    IIKopien->SetAutoRange(false);
    IIKopien->SetValue(1);
    IIKopien->setFixedSize(ScaleToDpi(48), ScaleToDpi(24));
    Label1 = klonenNamed(new QLabel(QStringLiteral("Kopien in"), this), "Label1");
    RBHorizontal = klonenNamed(new QRadioButton(QStringLiteral("horizontaler Richtung"), this), "RBHorizontal");
    RBVertikal = klonenNamed(new QRadioButton(QStringLiteral("vertikaler Richtung"), this), "RBVertikal");
    // Both radio buttons have the dialog as parent, so Qt lets only one be checked. Presetting one
    // means there is always a direction.
    RBHorizontal->setChecked(true);
    Label2 = klonenNamed(new QLabel(QStringLiteral("erstellen."), this), "Label2");
    Label3 = klonenNamed(new QLabel(QStringLiteral("Dabei einen Abstand von jeweils "), this), "Label3");
    FIAbstand = klonenNamed(new TFloatInput(this), "FIAbstand");
    FIAbstand->SetPrecision(TPrecision(1));
    FIAbstand->SetMin(0);
    FIAbstand->SetMax(50);
    FIAbstand->SetIncrement(1);
    FIAbstand->SetAutoRange(false);
    FIAbstand->SetValue(0);
    FIAbstand->setFixedSize(ScaleToDpi(64), ScaleToDpi(24));
    Label4 = klonenNamed(new QLabel(QStringLiteral("mm einhalten."), this), "Label4");

    BtnOK = klonenNamed(new TImgButton(this), "BtnOK");
    BtnOK->SetKind(bkOK);
    BtnOK->SetModalResult(mrOk);
    BtnOK->SetDefault(true);
    BtnCancel = klonenNamed(new TImgButton(this), "BtnCancel");
    BtnCancel->SetKind(bkCancel);
    BtnCancel->SetModalResult(mrCancel);
    BtnCancel->SetCancel(true);
    IIKopien->SetCancelButton(BtnCancel);
    FIAbstand->SetCancelButton(BtnCancel);

    MsgRangeError.SetDialogType(mtInformation);
    MsgRangeError.SetTitle(QStringLiteral("Fehlerhafter Wert!"));
    // The two placeholders take the lower and the upper bound in this order, as RangeError passes
    // them.
    MsgRangeError.SetInfo({QStringLiteral("Der eingegebene Wert muss"), QStringLiteral("zwischen %s und %s liegen!")});
    MsgRangeError.SetBtnSystem({mbOK});
    const auto rangeError = [this](QObject* Sender, const QString& MinValue, const QString& MaxValue,
                                   const QString& NewValue) { RangeError(Sender, MinValue, MaxValue, NewValue); };
    IIKopien->OnRangeError = rangeError;
    FIAbstand->OnRangeError = rangeError;

    // The controls read as one sentence.
    auto* sentence = new QGridLayout;
    sentence->addWidget(IIKopien, 0, 0);
    sentence->addWidget(Label1, 0, 1);
    auto* directions = new QVBoxLayout;
    directions->addWidget(RBHorizontal);
    directions->addWidget(RBVertikal);
    sentence->addLayout(directions, 0, 2);
    sentence->addWidget(Label2, 0, 3);
    auto* distance = new QHBoxLayout;
    distance->addWidget(Label3);
    distance->addWidget(FIAbstand);
    distance->addWidget(Label4);
    distance->addStretch(1);
    sentence->addLayout(distance, 1, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(sentence);
    column->addStretch(1);
    column->addLayout(buttons);
    // Its size at 96 dpi, or what its texts need with larger fonts.
    setFixedSize(QSize(ScaleToDpi(351), ScaleToDpi(135)).expandedTo(sizeHint()));
}

// Created at the first call and kept until the program ends. Since Execute does not reset the
// inputs, the next run opens with what was entered last, even after a cancelled run.
TDlgKlonen* TDlgKlonen::Instance()
{
    static TDlgKlonen* instance = new TDlgKlonen;
    return instance;
}

// The results are left in Kopien, Abstand and Horizontal of the shared instance, where the caller
// reads them after true. On false they keep the values of the last accepted run.
bool TDlgKlonen::Execute()
{
    TDlgKlonen* dlg = Instance();
    if (RunModal(dlg) != mrOk)
        return false;
    dlg->Kopien = dlg->IIKopien->Value();
    // Converted from millimetres to whole tenths with rounding, since a plain cast would cut off a
    // product lying just below the whole number: 2.5 mm becomes 25, and the range 0 to 50 mm
    // becomes 0 to 500.
    dlg->Abstand = int(std::nearbyint(dlg->FIAbstand->Value() * 10));
    dlg->Horizontal = dlg->RBHorizontal->isChecked();
    return true;
}

void TDlgKlonen::RangeError(QObject*, const QString& MinValue, const QString& MaxValue, const QString&)
{
    MsgRangeError.ExecuteParams(QStringList{MinValue, MaxValue});
}

// Accepting with the Enter key can leave the focus in an input whose text has not been checked
// yet. The input is therefore asked first, and if it refuses, the dialog stays open and Execute
// does not read the values. Other results, such as cancelling, close without this check.
void TDlgKlonen::done(int Result)
{
    if (Result == mrOk && !ActiveInputCanExit(focusWidget()))
        return;
    TModalDialog::done(Result);
}
