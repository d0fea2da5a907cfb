// The shadow frame: each control writes one value of the bound shadow; the kind decides which boxes are enabled.
#include "properties/frames/fraschatten.h"

#include "editors/fill/fillcontrols.h"
#include "fields/schatten/feldschatten.h"
#include "properties/frames/framekit.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/orvpanel.h"
#include "widgets/speedbuttons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <functional>

using namespace framekit;

namespace {

constexpr int SchattenHelpContext = 255;

} // namespace

// Builds the controls first and attaches the handlers last. Each handler that writes does nothing
// while FChanging is set or no shadow is bound; otherwise it sets one value and calls changed().
// The handlers read FInfo when they run, so SetInfos can swap the shadow without reconnecting
// anything.
TFraSchatten::TFraSchatten(QWidget* Parent) : QWidget(Parent), MsgRangeError(this)
{
    setObjectName(QStringLiteral("FraSchatten"));
    SetHelpContext(this, SchattenHelpContext);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    CBSchattenArt = Named(new TDataComboBox(this), "CBSchattenArt");
    // The order is fixed: a row's index is cast to TSchattenArt when chosen, and SetInfos uses the
    // stored kind as the row to select. A moved entry would show and write the wrong kind.
    const QStringList kinds{QStringLiteral("Kein Schatten oder sonstiger Effekt"), QStringLiteral("Schatten"),
                            QStringLiteral("Glüh-Effekt"), QStringLiteral("Farbverlauf zu Transparent ")};
    for (int i = 0; i < kinds.size(); ++i)
        CBSchattenArt->AddItem(kinds[i], reinterpret_cast<void*>(qintptr(i)));
    outer->addWidget(CBSchattenArt);

    GBSchattenArt = Named(new TOrvGroupBox(this), "GBSchattenArt");
    GBSchattenArt->setTitle(QStringLiteral("   "));
    auto* grid = new QGridLayout(GBSchattenArt);
    LbArt = Label(GBSchattenArt, QStringLiteral("Art:"), "LbArt");
    FIBreite = FloatInput(GBSchattenArt, "FIBreite", 0.2, 50, 0.1, 1);
    FIBreite->SetShowButtons(false);
    grid->addWidget(LbArt, 0, 0);
    grid->addWidget(Label(GBSchattenArt, QStringLiteral("Breite:")), 0, 1);
    grid->addWidget(FIBreite, 0, 2);
    grid->addWidget(Label(GBSchattenArt, QStringLiteral("mm")), 0, 3);

    auto colorBox = [](QWidget* Parent, const char* Name) {
        auto* box = Named(new TOrvColorBox(Parent), Name);
        box->setFixedSize(80, 30);
        box->OnBtnClick = AskFillColor;
        return box;
    };
    GBSchatten = Named(new TOrvGroupBox(GBSchattenArt), "GBSchatten");
    GBSchatten->setTitle(QStringLiteral("Schatten:"));
    // Direction on one row, colour and hardness on the next: in one row the panel cuts the captions.
    auto* rows = new QVBoxLayout(GBSchatten);
    auto* shadow = new QHBoxLayout;
    auto* look = new QHBoxLayout;
    rows->addLayout(shadow);
    rows->addLayout(look);
    shadow->addWidget(Label(GBSchatten, QStringLiteral("Richtung:")));
    // Creates one arrow button and adds it to the direction row. The helper itself captures by
    // reference, but the connected handler takes Value by copy, because it runs long after the
    // constructor's locals are gone.
    auto direction = [&](const char* Name, const QString& Arrow, const QString& Hint, TGPShadowDirection Value) {
        auto* button = Named(new TImgSpeedBtn(GBSchatten), Name);
        // All four buttons share one group, which makes them alternatives to each other.
        button->SetGroupIndex(1);
        button->SetCaption(Arrow);
        button->setToolTip(Hint);
        button->setFixedSize(26, 26);
        connect(button, &TImgSpeedBtn::OnBtnDown, this, [this, Value](TCustomSpeedBtn*, bool Clicked) {
            // The signal also carries the state, and only a button going down writes. A button
            // released because another was pressed must not store its own direction.
            if (!Clicked || FChanging || !FInfo)
                return;
            FInfo->SetRichtung(Value);
            changed();
        });
        shadow->addWidget(button);
        return button;
    };
    BtnSchattenUR =
        direction("BtnSchattenUR", QStringLiteral("↘"), QStringLiteral("Schatten unten-rechts"), sdBottomRight);
    BtnSchattenUL =
        direction("BtnSchattenUL", QStringLiteral("↙"), QStringLiteral("Schatten unten-links"), sdBottomLeft);
    BtnSchattenOL = direction("BtnSchattenOL", QStringLiteral("↖"), QStringLiteral("Schatten oben-links"), sdTopLeft);
    BtnSchattenOR = direction("BtnSchattenOR", QStringLiteral("↗"), QStringLiteral("Schatten oben-rechts"), sdTopRight);
    shadow->addStretch();
    look->addWidget(Label(GBSchatten, QStringLiteral("Farbe:")));
    CBSchattenFarbe = colorBox(GBSchatten, "CBSchattenFarbe");
    look->addWidget(CBSchattenFarbe);
    CBHarterSchatten = Named(new TMultilineCheckBox(GBSchatten), "CBHarterSchatten");
    CBHarterSchatten->setText(QStringLiteral("Harter\nSchatten"));
    look->addWidget(CBHarterSchatten);
    look->addStretch();
    // The shadow box spans all five columns; below it the glow box takes columns 0 and 1 and the
    // gradient box columns 2 to 4.
    grid->addWidget(GBSchatten, 1, 0, 1, 5);

    GBGluehen = Named(new TOrvGroupBox(GBSchattenArt), "GBGluehen");
    GBGluehen->setTitle(QStringLiteral("Glüheffekt:"));
    auto* glow = new QHBoxLayout(GBGluehen);
    glow->addWidget(Label(GBGluehen, QStringLiteral("Farbe:")));
    CBGluehFarbe = colorBox(GBGluehen, "CBGluehFarbe");
    glow->addWidget(CBGluehFarbe);
    glow->addStretch();
    GBVerlauf = Named(new TOrvGroupBox(GBSchattenArt), "GBVerlauf");
    GBVerlauf->setTitle(QStringLiteral("Farbverlauf zu Transparent:"));
    auto* blend = new QHBoxLayout(GBVerlauf);
    blend->addWidget(Label(GBVerlauf, QStringLiteral("Farbe:")));
    CBVerlaufFarbe = colorBox(GBVerlauf, "CBVerlaufFarbe");
    blend->addWidget(CBVerlaufFarbe);
    blend->addStretch();
    grid->addWidget(GBGluehen, 2, 0, 1, 2);
    grid->addWidget(GBVerlauf, 2, 2, 1, 3);
    outer->addWidget(GBSchattenArt);
    FixFrameSize(this);

    SetupRangeError(MsgRangeError, false);
    FIBreite->OnRangeError = ShowRangeError(MsgRangeError);
    connect(CBSchattenArt, &QComboBox::currentIndexChanged, this, [this] {
        if (FChanging || !FInfo)
            return;
        // Qt reports -1 when no row is selected; the clamp turns that into 0, the first entry, so
        // the cast stays within the four kinds.
        FInfo->SetArt(TSchattenArt(std::clamp(CBSchattenArt->currentIndex(), 0, 3)));
        // The boxes are switched before changed() so that a listener finds the frame already
        // matching the new kind.
        enableByKind();
        changed();
    });
    // Runs when the group box reports a change and also when enableByKind calls it directly. At
    // most one inner box ends up enabled, and none while the group itself is off.
    GBSchattenArt->OnChange = [this](QObject*) {
        // The kind's boxes narrow the group's state again; the label beside the combo stays readable.
        const int kind = CBSchattenArt->currentIndex();
        const bool on = GBSchattenArt->Enabled();
        GBSchatten->SetEnabled(on && kind == saSchatten);
        GBGluehen->SetEnabled(on && kind == saGluehen);
        GBVerlauf->SetEnabled(on && kind == saVerlauf);
        LbArt->setEnabled(true);
    };
    FIBreite->OnChangeValue = [this](QObject*) {
        if (FChanging || !FInfo)
            return;
        // The input is in millimetres, the shadow stores tenths of them: 2.5 becomes 25. SetInfos
        // divides by 10 to show it.
        FInfo->SetBreite(float(FIBreite->Value() * 10));
        changed();
    };
    // Gives a colour box a handler that passes its colour to one setter of the shadow. Box and
    // Setter are copied into the handler because they are parameters that end with this call.
    auto colorWriter = [this](TOrvColorBox* Box, void (TFeldSchatten::*Setter)(TARGB)) {
        Box->OnChanged = [this, Box, Setter](QObject*) {
            if (FChanging || !FInfo)
                return;
            std::invoke(Setter, *FInfo, Box->GPColor());
            changed();
        };
    };
    colorWriter(CBSchattenFarbe, &TFeldSchatten::SetSchattenFarbe);
    colorWriter(CBGluehFarbe, &TFeldSchatten::SetGluehFarbe);
    colorWriter(CBVerlaufFarbe, &TFeldSchatten::SetVerlaufFarbe);
    // toggled reacts to setChecked as well as to the user, so the FChanging test is what keeps
    // SetInfos silent here.
    connect(CBHarterSchatten, &QCheckBox::toggled, this, [this](bool Checked) {
        if (FChanging || !FInfo)
            return;
        FInfo->SetHarterSchatten(Checked);
        changed();
    });
}

void TFraSchatten::changed()
{
    if (OnChange)
        OnChange(this);
}

// Switches the group box off for saKeine and on for any other kind, then makes sure the three
// inner boxes are brought in line.
void TFraSchatten::enableByKind()
{
    const int kind = CBSchattenArt->currentIndex();
    // The old state is read before SetEnabled to tell whether the group box really switched. Going
    // from saSchatten to saGluehen leaves it enabled both times, so its handler is called by hand;
    // going from saKeine to saSchatten switches it.
    const bool was = GBSchattenArt->Enabled();
    GBSchattenArt->SetEnabled(kind != saKeine);
    // A group box that keeps its state fires nothing: the inner boxes still follow the kind.
    if (was == GBSchattenArt->Enabled() && GBSchattenArt->OnChange)
        GBSchattenArt->OnChange(GBSchattenArt);
}

void TFraSchatten::SetInfos(TFeldSchatten* Info)
{
    // Filling the controls triggers the same handlers as user input. The guard stops them from
    // writing half-loaded values back into the shadow, and it is lifted on every return.
    const QScopedValueRollback<bool> changing(FChanging, true);
    FInfo = Info;
    // Without a shadow the controls keep what they last showed; their handlers then find FInfo
    // null and write nothing.
    if (!Info)
        return;
    CBSchattenArt->setCurrentIndex(int(Info->SchattenArt()));
    // Needed explicitly, since the combo's own handler returns early under FChanging and never
    // reaches this call. It must follow setCurrentIndex, because it reads the kind from the combo.
    enableByKind();
    FIBreite->SetValue(Info->Breite() / 10);
    CBSchattenFarbe->SetGPColor(Info->SchattenFarbe());
    // Indexed by the numeric value of the direction, so this order has to match
    // TGPShadowDirection.
    TImgSpeedBtn* buttons[] = {BtnSchattenUR, BtnSchattenUL, BtnSchattenOL, BtnSchattenOR};
    // Keeps the index inside the four-element array: a stored 7 would press the last button,
    // BtnSchattenOR. Only the display is limited; the shadow keeps its value.
    const int direction = std::clamp(int(Info->Richtung()), 0, 3);
    buttons[direction]->SetDown(true);
    CBHarterSchatten->setChecked(Info->HarterSchatten());
    CBGluehFarbe->SetGPColor(Info->GluehFarbe());
    CBVerlaufFarbe->SetGPColor(Info->VerlaufFarbe());
}
