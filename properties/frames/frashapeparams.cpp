// The polygon, rounding and bulge frames: each input writes one value through its value object's setter.
#include "properties/frames/frashapeparams.h"

#include "foundation/shapeparams.h"
#include "properties/frames/framekit.h"
#include "widgets/buttoncontrols.h"
#include "widgets/orvpanel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <functional>

using namespace framekit;

namespace {

// Builds three editors for the parameters of a form, each bound to one value object by its
// SetInfos. Filling raises FUpdating, so that the inputs' handlers return early and nothing is
// written back. A user's edit takes the other way: the handler converts the shown unit to the
// stored one, calls the setter and ends in OnChange. Lengths are shown at a tenth of the stored
// value, the polygon's rounding as a percentage of a stored fraction. The bound object stays a
// plain pointer that the frames do not delete, so it must outlive the binding.
TOrvPanel* shapeParamPanel(QWidget* Parent, const char* Name)
{
    auto* panel = Named(new TOrvPanel(Parent), Name);
    panel->SetBevelOuter(bvNone);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    return panel;
}

// A titled bevel: the caption sits centred on the frame's upper edge.
QFrame* shapeParamBevel(QWidget* Parent)
{
    auto* bevel = Named(new QFrame(Parent), "Bevel1");
    bevel->setFrameShape(QFrame::StyledPanel);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

// Starts without text; the frames set it once their inputs exist and again whenever the kind of
// form changes.
QLabel* shapeParamTitle(QWidget* Parent)
{
    auto* title = Label(Parent, QString(), "LbTitel");
    title->setAlignment(Qt::AlignHCenter);
    // The widget's font can only be read in place, so a copy is changed and set back.
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    return title;
}

} // namespace

// --- TFraPolygonInfos

TFraPolygonInfos::TFraPolygonInfos(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraPolygonInfos"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    LbEckenAnz = Label(this, QStringLiteral("Anzahl der Ecken:"), "LbEckenAnz");
    // 50 is only the starting maximum; applyBounds replaces it as soon as a form from the tables
    // is shown.
    IIEcken = IntInput(this, "IIEcken", PolygonEckenMin, 50, 1);
    FIDrehung = FloatInput(this, "FIDrehung", PolygonDrehungRange.Min, PolygonDrehungRange.Max, 1, 1);
    grid->addWidget(LbEckenAnz, 0, 0);
    grid->addWidget(IIEcken, 0, 1);
    grid->addWidget(Label(this, QStringLiteral("Drehung (in °):")), 1, 0);
    grid->addWidget(FIDrehung, 1, 1);
    PnSchaerfe = shapeParamPanel(this, "PnSchaerfe");
    FISchaerfe = FloatInput(PnSchaerfe, "FISchaerfe", PolygonSchaerfeRange.Min, PolygonSchaerfeRange.Max, 1, 1);
    PnSchaerfe->layout()->addWidget(Label(PnSchaerfe, QStringLiteral("Schärfe:")));
    PnSchaerfe->layout()->addWidget(FISchaerfe);
    // layout() returns a plain QLayout, which has no addStretch. The cast holds because
    // shapeParamPanel gives its panels a QHBoxLayout.
    static_cast<QHBoxLayout*>(PnSchaerfe->layout())->addStretch();
    PnAbrundung = shapeParamPanel(this, "PnAbrundung");
    // The stored fraction is edited as a percentage. Rounding the upper bound removes the error
    // left by multiplying a binary fraction, so that the maximum is a whole number.
    FIAbrundung = FloatInput(PnAbrundung, "FIAbrundung", PolygonAbrundungRange.Min * 100,
                             std::nearbyint(PolygonAbrundungRange.Max * 100), 1, 1);
    PnAbrundung->layout()->addWidget(Label(PnAbrundung, QStringLiteral("Abrundung:")));
    PnAbrundung->layout()->addWidget(FIAbrundung);
    PnAbrundung->layout()->addWidget(Label(PnAbrundung, QStringLiteral("%")));
    static_cast<QHBoxLayout*>(PnAbrundung->layout())->addStretch();
    grid->addWidget(PnSchaerfe, 2, 0, 1, 3);
    grid->addWidget(PnAbrundung, 3, 0, 1, 3);
    // The panels below span three columns; the empty third one takes the spare width and keeps the
    // inputs next to their labels.
    grid->setColumnStretch(2, 1);

    IIEcken->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FInfos)
            return;
        FInfos->SetEcken(IIEcken->Value());
        changed();
    };
    // One writer for the three float values. Scale leads from the shown to the stored unit: an
    // Abrundung of 25 % is written as 25 * 0.01 = 0.25. Input, Setter and Scale are captured by
    // value, since the handler outlives this constructor.
    auto floatWriter = [this](TFloatInput* Input, void (TPolygonInfos::*Setter)(float), double Scale) {
        Input->OnChangeValue = [this, Input, Setter, Scale](QObject*) {
            if (FUpdating || !FInfos)
                return;
            std::invoke(Setter, *FInfos, float(Input->Value() * Scale));
            changed();
        };
    };
    floatWriter(FIDrehung, &TPolygonInfos::SetDrehung, 1);
    floatWriter(FISchaerfe, &TPolygonInfos::SetSchaerfe, 1);
    floatWriter(FIAbrundung, &TPolygonInfos::SetAbrundung, 0.01);
}

// Runs after the setter, so the listener finds the new value in the object. The frame names itself
// as the sender, not the input that was edited.
void TFraPolygonInfos::changed()
{
    if (OnChange)
        OnChange(this);
}

void TFraPolygonInfos::SetOnRangeError(const TInputRangeError& Handler)
{
    IIEcken->OnRangeError = Handler;
    FIDrehung->OnRangeError = Handler;
    FISchaerfe->OnRangeError = Handler;
    FIAbrundung->OnRangeError = Handler;
}

// The two overloads differ only in the enum type of Form, which decides the ChangeTyp that the
// lambda calls; fill does the rest for both.
void TFraPolygonInfos::SetInfos(TPolygonInfos* Infos, TFormTyp Form)
{
    fill(Infos, [this, Form] { ChangeTyp(Form); });
}

void TFraPolygonInfos::SetInfos(TPolygonInfos* Infos, TPassepartoutTyp Form)
{
    fill(Infos, [this, Form] { ChangeTyp(Form); });
}

// The parameter ChangeTyp hides the member functions of that name and already carries the form.
// With a null Infos the inputs keep their last values and later edits are ignored, but the closing
// call still adapts label, bounds and panels to the form.
void TFraPolygonInfos::fill(TPolygonInfos* Infos, const std::function<void()>& ChangeTyp)
{
    {
        // The rollback restores the previous value instead of clearing the flag. applyBounds
        // raises it again inside this block, and on leaving it the flag is still true for the
        // SetValue calls that follow.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        FInfos = Infos;
        if (Infos) {
            // The bounds first, so that the stored count is not clipped by the previous form's.
            ChangeTyp();
            IIEcken->SetValue(Infos->Ecken());
            FIDrehung->SetValue(Infos->Drehung());
            FISchaerfe->SetValue(Infos->Schaerfe());
            // The reverse of the 0.01 in the writer: a stored 0.25 appears as 25.
            FIAbrundung->SetValue(Infos->Abrundung() * 100);
        }
    }
    ChangeTyp();
}

// The flag is raised here too because ChangeTyp may be called on its own, outside fill. Should a
// new bound move the shown count, that change is not written to the object.
void TFraPolygonInfos::applyBounds(bool Spitzen, int Min, int Max, bool Schaerfe, bool Abrundung)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    LbEckenAnz->setText(Spitzen ? QStringLiteral("Anzahl der Spitzen:") : QStringLiteral("Anzahl der Ecken:"));
    IIEcken->SetMin(Min);
    IIEcken->SetMax(Max);
    PnSchaerfe->setVisible(Schaerfe);
    PnAbrundung->setVisible(Abrundung);
}

// Looks the form up in a table and applies its row. ftStern, for example, needs at least 5 points
// where the others start at 3, ftStern3D has a maximum of its own, and ftSternAbger alone shows
// both panels. A form without a row ends the loop with nothing applied.
void TFraPolygonInfos::ChangeTyp(TFormTyp Form)
{
    struct TPolygonRow {
        TFormTyp Form;
        bool Spitzen;
        int Min, Max;
        bool Schaerfe, Abrundung;
    };
    static constexpr TPolygonRow rows[] = {
        {ftPolygon, false, 3, PolygonEckenMax, false, false},  {ftStern, true, 5, PolygonEckenMax, false, false},
        {ftSternPoly, true, 3, PolygonEckenMax, true, false},  {ftSternKonkav, true, 3, PolygonEckenMax, true, false},
        {ftSternWeihn, true, 3, PolygonEckenMax, true, false}, {ftSternAbger, true, 3, PolygonEckenMax, true, true},
        {ftStern3D, true, 3, Stern3DEckenMax, true, false},
    };
    for (const TPolygonRow& row : rows)
        if (row.Form == Form) {
            applyBounds(row.Spitzen, row.Min, row.Max, row.Schaerfe, row.Abrundung);
            return;
        }
}

// The same for the passepartout forms, where the three stars share one set of bounds and none
// offers the rounding. pptSternKonkav gives a minimum of 3 with the sharpness panel shown and the
// rounding panel hidden.
void TFraPolygonInfos::ChangeTyp(TPassepartoutTyp Form)
{
    switch (Form) {
    case pptPolygon: applyBounds(false, 3, PolygonEckenMax, false, false); break;
    case pptSternPoly:
    case pptSternKonkav:
    case pptSternWeihn: applyBounds(true, 3, PolygonEckenMax, true, false); break;
    default: break;
    }
}

// --- TFraRundungen

TFraRundungen::TFraRundungen(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraRundungen"));
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* bevel = shapeParamBevel(this);
    // Three by three cells: the check boxes take the corners as they lie on the shape, the title
    // the top middle, and the inputs the centre.
    auto* corners = new QGridLayout(bevel);
    // The boxes have no caption, so the tool tip is the only text that names the corner.
    auto corner = [bevel](const char* Name, const QString& Hint) {
        auto* box = Named(new TMyCheckBox(bevel), Name);
        box->setToolTip(Hint);
        return box;
    };
    CBEckeOL = corner("CBEckeOL", QStringLiteral("Ecke oben-links"));
    CBEckeOR = corner("CBEckeOR", QStringLiteral("Ecke oben-rechts"));
    CBEckeUL = corner("CBEckeUL", QStringLiteral("Ecke unten-links"));
    CBEckeUR = corner("CBEckeUR", QStringLiteral("Ecke unten-rechts"));
    LbTitel = shapeParamTitle(bevel);
    corners->addWidget(CBEckeOL, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    corners->addWidget(LbTitel, 0, 1);
    corners->addWidget(CBEckeOR, 0, 2, Qt::AlignRight | Qt::AlignTop);

    auto* inner = new QGridLayout;
    // Both radios have the bevel as parent, which makes them exclusive under Qt's default rule.
    // Moving one into its own panel would end that.
    RBRundungG = Named(new TMyRadioButton(bevel), "RBRundungG");
    RBRundungG->setText(QStringLiteral("Gleichmäßig:"));
    RBRundungU = Named(new TMyRadioButton(bevel), "RBRundungU");
    RBRundungU->setText(QStringLiteral("Unterschiedlich:"));
    PnRundungG = shapeParamPanel(bevel, "PnRundungG");
    // The range is stored in tenths of a millimetre and shown in millimetres, hence the division
    // of both bounds.
    FIRundungA = FloatInput(PnRundungG, "FIRundungA", RundungRange.Min / 10, RundungRange.Max / 10, 1, 1);
    PnRundungG->layout()->addWidget(FIRundungA);
    PnRundungG->layout()->addWidget(Label(PnRundungG, QStringLiteral("mm")));
    PnRundungU = shapeParamPanel(bevel, "PnRundungU");
    FIRundungH = FloatInput(PnRundungU, "FIRundungH", RundungRange.Min / 10, RundungRange.Max / 10, 1, 1);
    FIRundungV = FloatInput(PnRundungU, "FIRundungV", RundungRange.Min / 10, RundungRange.Max / 10, 1, 1);
    PnRundungU->layout()->addWidget(Label(PnRundungU, QStringLiteral("horiz.:")));
    PnRundungU->layout()->addWidget(FIRundungH);
    PnRundungU->layout()->addWidget(Label(PnRundungU, QStringLiteral("vert.:")));
    PnRundungU->layout()->addWidget(FIRundungV);
    PnRundungU->layout()->addWidget(Label(PnRundungU, QStringLiteral("mm")));
    inner->addWidget(RBRundungG, 0, 0);
    inner->addWidget(PnRundungG, 0, 1, Qt::AlignLeft);
    inner->addWidget(RBRundungU, 1, 0, 1, 2);
    // The two separate values below their radio: side by side they do not fit between the corners.
    inner->addWidget(PnRundungU, 2, 0, 1, 2, Qt::AlignRight);
    corners->addLayout(inner, 1, 1);
    corners->addWidget(CBEckeUL, 2, 0, Qt::AlignLeft | Qt::AlignBottom);
    corners->addWidget(CBEckeUR, 2, 2, Qt::AlignRight | Qt::AlignBottom);
    // The middle column takes all extra width, so the check boxes stay at the edges.
    corners->setColumnStretch(1, 1);
    outer->addWidget(bevel, 0, 0);

    // Listens to clicked because setChecked does not emit it; filling the boxes in SetInfos
    // therefore does not reach the setters.
    auto cornerWriter = [this](TMyCheckBox* Box, void (TRundungenInfos::*Setter)(bool)) {
        connect(Box, &QCheckBox::clicked, this, [this, Setter](bool Checked) {
            if (FUpdating || !FInfos)
                return;
            std::invoke(Setter, *FInfos, Checked);
            changed();
        });
    };
    cornerWriter(CBEckeOL, &TRundungenInfos::SetEckeOL);
    cornerWriter(CBEckeOR, &TRundungenInfos::SetEckeOR);
    cornerWriter(CBEckeUL, &TRundungenInfos::SetEckeUL);
    cornerWriter(CBEckeUR, &TRundungenInfos::SetEckeUR);
    // Shown millimetres become stored tenths: 2.5 is written as 25. SetInfos divides by the same
    // 10, so the two must change together.
    auto lengthWriter = [this](TFloatInput* Input, void (TRundungenInfos::*Setter)(float)) {
        Input->OnChangeValue = [this, Input, Setter](QObject*) {
            if (FUpdating || !FInfos)
                return;
            std::invoke(Setter, *FInfos, float(Input->Value() * 10));
            changed();
        };
    };
    lengthWriter(FIRundungA, &TRundungenInfos::SetRundungA);
    lengthWriter(FIRundungH, &TRundungenInfos::SetRundungH);
    lengthWriter(FIRundungV, &TRundungenInfos::SetRundungV);
    auto modeWriter = [this](TMyRadioButton* Button, bool Uniform) {
        connect(Button, &QRadioButton::clicked, this, [this, Uniform] {
            if (FUpdating || !FInfos)
                return;
            FInfos->SetRundungG(Uniform);
            changed();
            // When clicked arrives the radios have already switched, so the panels can be set from
            // their state.
            enablePanels();
        });
    };
    modeWriter(RBRundungG, true);
    modeWriter(RBRundungU, false);
    // Gives the title a text before the first SetInfos.
    ChangeTyp(true);
}

void TFraRundungen::changed()
{
    if (OnChange)
        OnChange(this);
}

// Reads the radios, not the bound object, so a caller must have set them first. The input of the
// mode not chosen stays visible but cannot be edited.
void TFraRundungen::enablePanels()
{
    PnRundungG->SetEnabled(RBRundungG->isChecked());
    PnRundungU->SetEnabled(RBRundungU->isChecked());
}

void TFraRundungen::SetOnRangeError(const TInputRangeError& Handler)
{
    FIRundungA->OnRangeError = Handler;
    FIRundungH->OnRangeError = Handler;
    FIRundungV->OnRangeError = Handler;
}

// A null Infos unbinds: the inputs keep what they show, the handlers ignore edits, and only the
// title still follows Rundungen.
void TFraRundungen::SetInfos(TRundungenInfos* Infos, bool Rundungen)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FInfos = Infos;
    if (Infos) {
        (Infos->RundungG() ? RBRundungG : RBRundungU)->setChecked(true);
        // All three lengths are filled whatever the mode, so switching the radio shows the stored
        // values of the other mode at once.
        FIRundungA->SetValue(Infos->RundungA() / 10);
        FIRundungH->SetValue(Infos->RundungH() / 10);
        FIRundungV->SetValue(Infos->RundungV() / 10);
        CBEckeOL->setChecked(Infos->EckeOL());
        CBEckeOR->setChecked(Infos->EckeOR());
        CBEckeUL->setChecked(Infos->EckeUL());
        CBEckeUR->setChecked(Infos->EckeUR());
        // Checking the radio above emits no clicked, so the panels have to be adapted here.
        enablePanels();
    }
    ChangeTyp(Rundungen);
}

void TFraRundungen::ChangeTyp(bool Rundungen)
{
    LbTitel->setText(Rundungen ? QStringLiteral(" Rundungen: ") : QStringLiteral(" Abflachungen: "));
}

// --- TFraBuchtung

TFraBuchtung::TFraBuchtung(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraBuchtung"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* bevel = shapeParamBevel(this);
    auto* grid = new QGridLayout(bevel);
    LbTitel = shapeParamTitle(bevel);
    grid->addWidget(LbTitel, 0, 0, 1, 3);
    // Builds the row of arrow, input and unit. The layout returned has no parent yet and passes to
    // the layout it is added to. Parent must be the widget that layout belongs to and also the
    // parent of Input.
    auto arrowed = [](QWidget* Parent, const QString& Arrow, TFloatInput* Input, bool ArrowFirst) {
        auto* box = new QHBoxLayout;
        auto* arrow = Label(Parent, Arrow);
        QFont big = arrow->font();
        big.setPixelSize(21);
        arrow->setFont(big);
        if (ArrowFirst)
            box->addWidget(arrow);
        box->addWidget(Input);
        if (!ArrowFirst)
            box->addWidget(arrow);
        box->addWidget(Label(Parent, QStringLiteral("mm")));
        return box;
    };
    // Top and bottom sit directly on the bevel as they are always shown. Left and right get a
    // panel each, so that arrow, input and unit can be hidden together.
    FIBuchtungO = FloatInput(bevel, "FIBuchtungO", BuchtungRange.Min / 10, BuchtungRange.Max / 10, 1, 1);
    FIBuchtungU = FloatInput(bevel, "FIBuchtungU", BuchtungRange.Min / 10, BuchtungRange.Max / 10, 1, 1);
    PnBuchtungL = shapeParamPanel(bevel, "PnBuchtungL");
    FIBuchtungL = FloatInput(PnBuchtungL, "FIBuchtungL", BuchtungRange.Min / 10, BuchtungRange.Max / 10, 1, 1);
    // The cast is needed for addLayout, which QLayout does not offer.
    static_cast<QHBoxLayout*>(PnBuchtungL->layout())
        ->addLayout(arrowed(PnBuchtungL, QStringLiteral("←"), FIBuchtungL, true));
    PnBuchtungR = shapeParamPanel(bevel, "PnBuchtungR");
    FIBuchtungR = FloatInput(PnBuchtungR, "FIBuchtungR", BuchtungRange.Min / 10, BuchtungRange.Max / 10, 1, 1);
    static_cast<QHBoxLayout*>(PnBuchtungR->layout())
        ->addLayout(arrowed(PnBuchtungR, QStringLiteral("→"), FIBuchtungR, false));
    // Top and bottom stay centred as the frame stretches; left and right keep to the sides. Top and bottom span
    // the whole row, so that the three need no more width side by side than left and right do.
    grid->addLayout(arrowed(bevel, QStringLiteral("↑"), FIBuchtungO, true), 1, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(PnBuchtungL, 2, 0, Qt::AlignLeft);
    grid->addWidget(PnBuchtungR, 2, 2, Qt::AlignRight);
    grid->addLayout(arrowed(bevel, QStringLiteral("↓"), FIBuchtungU, true), 3, 0, 1, 3, Qt::AlignHCenter);
    grid->setColumnStretch(1, 1);
    outer->addWidget(bevel);

    // Converts as the roundings do: -1.5 mm is written as -15.
    auto writer = [this](TFloatInput* Input, void (TBuchtungenInfos::*Setter)(float)) {
        Input->OnChangeValue = [this, Input, Setter](QObject*) {
            if (FUpdating || !FInfos)
                return;
            std::invoke(Setter, *FInfos, float(Input->Value() * 10));
            changed();
        };
    };
    writer(FIBuchtungO, &TBuchtungenInfos::SetBuchtungO);
    writer(FIBuchtungR, &TBuchtungenInfos::SetBuchtungR);
    writer(FIBuchtungU, &TBuchtungenInfos::SetBuchtungU);
    writer(FIBuchtungL, &TBuchtungenInfos::SetBuchtungL);
    LbTitel->setText(QStringLiteral(" Aus- und Einbuchtungen: "));
}

void TFraBuchtung::changed()
{
    if (OnChange)
        OnChange(this);
}

void TFraBuchtung::SetOnRangeError(const TInputRangeError& Handler)
{
    for (TFloatInput* input : {FIBuchtungO, FIBuchtungR, FIBuchtungU, FIBuchtungL})
        input->OnRangeError = Handler;
}

// Panels, title and minimum are set even for a null Infos; only the values are left alone then.
// The minimum comes before the values: a stored -50 is shown as -5, which a minimum of 0 left from
// the last call would not admit.
void TFraBuchtung::SetInfos(TBuchtungenInfos* Infos, bool NurAusbuchtung, bool NurObenUndUnten)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FInfos = Infos;
    // Hiding concerns the display only; the values of both sides are still filled below and stay
    // in the object.
    PnBuchtungL->setVisible(!NurObenUndUnten);
    PnBuchtungR->setVisible(!NurObenUndUnten);
    LbTitel->setText(NurAusbuchtung ? QStringLiteral(" Ausbuchtungen: ") : QStringLiteral(" Aus- und Einbuchtungen: "));
    // The bounds are in shown millimetres, so -30 stands for a stored -300.
    for (TFloatInput* input : {FIBuchtungO, FIBuchtungR, FIBuchtungU, FIBuchtungL})
        input->SetMin(NurAusbuchtung ? 0 : -30);
    if (!Infos)
        return;
    FIBuchtungO->SetValue(Infos->BuchtungO() / 10);
    FIBuchtungR->SetValue(Infos->BuchtungR() / 10);
    FIBuchtungU->SetValue(Infos->BuchtungU() / 10);
    FIBuchtungL->SetValue(Infos->BuchtungL() / 10);
}
