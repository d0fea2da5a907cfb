// The position and size frame: filling from the field, anchor changes that keep the field in place, the handlers.
#include "properties/frames/fralagegroesse.h"

#include "document/fieldbase/feldbasis.h"
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "properties/frames/framekit.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/orvpanel.h"
#include "widgets/speedbuttons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace framekit;

namespace {

// Shows and edits a field's parent area, anchored position, size, rotation, text distance and
// fixing. Update copies the field's values into the controls with FUpdating set; GetInfos,
// GetGroesse and GetLage write them into a field the host passes in. The area and the fixed flag
// go into the bound field at once, other edits just raise events. Fields count in tenths of a
// millimetre and the inputs in millimetres, hence the factor 10. Choosing an automatic size
// centres that axis, and moving it or changing its anchor makes the size fixed again.
constexpr int LageGroesseHelpContext = 2;

// Each anchor's enum value is kept as integer item data, and the change handlers and GetLage cast
// the box's Value() back to TRelXPos or TRelYpos. The cast relies on that value, not on the row.
void fillAnchors(TDataComboBox* Box, const TPosModeCaptions& Captions)
{
    for (const auto& [caption, value] : Captions)
        Box->AddItem(caption, reinterpret_cast<void*>(qintptr(value)));
}

} // namespace

TFraLageGroesse::TFraLageGroesse(QWidget* Parent) : QWidget(Parent), MsgRangeError(this)
{
    setObjectName(QStringLiteral("FraLageGroesse"));
    SetHelpContext(this, LageGroesseHelpContext);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    GBPosition = Named(new TOrvGroupBox(this), "GBPosition");
    GBPosition->setTitle(QStringLiteral(" Lage des Objektes: "));
    auto* pos = new QGridLayout(GBPosition);
    LbBereich = Label(GBPosition, QStringLiteral("Übergeordneter Bereich:"), "LbBereich");
    CBBereich = Named(new TDataComboBox(GBPosition), "CBBereich");
    CBRelHPos = Named(new TDataComboBox(GBPosition), "CBRelHPos");
    FIPosX = FloatInput(GBPosition, "FIPosX", -10000, 10000, 1, 2);
    CBRelVPos = Named(new TDataComboBox(GBPosition), "CBRelVPos");
    FIPosY = FloatInput(GBPosition, "FIPosY", -10000, 10000, 1, 2);
    fillAnchors(CBRelHPos, RelXPosCaptions());
    fillAnchors(CBRelVPos, RelYPosCaptions());
    pos->addWidget(LbBereich, 0, 0);
    pos->addWidget(CBBereich, 0, 1);
    // The value beside its caption, its anchor below across the whole row: beside the value the anchors' names
    // have no room.
    const auto valueRow = [&](TFloatInput* Input) {
        auto* row = new QHBoxLayout;
        row->addWidget(Input);
        row->addWidget(Label(GBPosition, QStringLiteral("mm")));
        row->addStretch();
        return row;
    };
    pos->addWidget(Label(GBPosition, QStringLiteral("Horiz. Position: ")), 1, 0);
    pos->addLayout(valueRow(FIPosX), 1, 1);
    pos->addWidget(CBRelHPos, 2, 0, 1, 2);
    pos->addWidget(Label(GBPosition, QStringLiteral("Vert. Position: ")), 3, 0);
    pos->addLayout(valueRow(FIPosY), 3, 1);
    pos->addWidget(CBRelVPos, 4, 0, 1, 2);
    pos->setColumnStretch(1, 1);

    PnDrehung = Named(new TOrvPanel(GBPosition), "PnDrehung");
    PnDrehung->SetBevelOuter(bvNone);
    auto* turn = new QHBoxLayout(PnDrehung);
    turn->setContentsMargins(0, 0, 0, 0);
    turn->setSpacing(2);
    LbDrehung = Label(PnDrehung, QStringLiteral("Drehung: "), "LbDrehung");
    turn->addWidget(LbDrehung);
    auto angleButton = [&](const char* Name, const QString& Caption, float Angle) {
        auto* button = Named(new TImgSpeedBtn(PnDrehung), Name);
        button->SetCaption(Caption);
        button->setFixedSize(34, 22);
        connect(button, &TImgSpeedBtn::clicked, this, [this, Angle] { rotationButton(Angle); });
        turn->addWidget(button);
        return button;
    };
    BtnGrad000 = angleButton("BtnGrad000", QStringLiteral("0°"), 0);
    BtnGrad045 = angleButton("BtnGrad045", QStringLiteral("45°"), 45);
    BtnGrad090 = angleButton("BtnGrad090", QStringLiteral("90°"), 90);
    BtnGrad180 = angleButton("BtnGrad180", QStringLiteral("180°"), 180);
    // The input runs from -180 to 180, so 270 and 315 degrees are passed as -90 and -45.
    BtnGrad270 = angleButton("BtnGrad270", QStringLiteral("-90°"), -90);
    BtnGrad315 = angleButton("BtnGrad315", QStringLiteral("-45°"), -45);
    FIDrehung = FloatInput(PnDrehung, "FIDrehung", -180, 180, 1, 1);
    turn->addWidget(FIDrehung);
    turn->addStretch();
    pos->addWidget(PnDrehung, 5, 0, 1, 2);
    outer->addWidget(GBPosition);

    GBGroesse = Named(new TOrvGroupBox(this), "GBGroesse");
    GBGroesse->setTitle(QStringLiteral(" Größe des Objektes: "));
    auto* size = new QVBoxLayout(GBGroesse);
    // Builds one axis row and hands the created widgets back through the reference parameters. The
    // two radio buttons share the row's panel as parent, which Qt uses to make them exclusive, so
    // width and height each have their own choice.
    auto sizeRow = [&](const char* PanelName, const QString& Caption, const char* AutoName, const char* FixName,
                       const char* InnerName, const char* InputName, TMyRadioButton*& Auto, TMyRadioButton*& Fix,
                       TOrvPanel*& Inner, TFloatInput*& Input) {
        auto* panel = Named(new TOrvPanel(GBGroesse), PanelName);
        panel->SetBevelOuter(bvNone);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(Label(panel, Caption));
        Auto = Named(new TMyRadioButton(panel), AutoName);
        Auto->setText(QStringLiteral("Automatisch"));
        Fix = Named(new TMyRadioButton(panel), FixName);
        Fix->setText(QStringLiteral("Fest:"));
        Inner = Named(new TOrvPanel(panel), InnerName);
        Inner->SetBevelOuter(bvNone);
        auto* innerRow = new QHBoxLayout(Inner);
        innerRow->setContentsMargins(0, 0, 0, 0);
        Input = FloatInput(Inner, InputName, 1, 10000, 1, 2);
        innerRow->addWidget(Input);
        innerRow->addWidget(Label(Inner, QStringLiteral("mm")));
        row->addWidget(Auto);
        row->addWidget(Fix);
        row->addWidget(Inner);
        row->addStretch();
        size->addWidget(panel);
        return panel;
    };
    PnBreite = sizeRow("PnBreite", QStringLiteral("Breite: "), "RBAutoBreite", "RBFesteBreite", "PnWidth", "FIWidth",
                       RBAutoBreite, RBFesteBreite, PnWidth, FIWidth);
    PnHoehe = sizeRow("PnHoehe", QStringLiteral("Höhe:"), "RBAutoHoehe", "RBFesteHoehe", "PnHeight", "FIHeight",
                      RBAutoHoehe, RBFesteHoehe, PnHeight, FIHeight);
    // Set before the toggled handlers are connected, so the initial state raises no event.
    RBAutoBreite->setChecked(true);
    RBAutoHoehe->setChecked(true);
    PnWidth->SetEnabled(false);
    PnHeight->SetEnabled(false);
    PnAbstand = Named(new TOrvPanel(GBGroesse), "PnAbstand");
    PnAbstand->SetBevelOuter(bvNone);
    auto* gap = new QHBoxLayout(PnAbstand);
    gap->setContentsMargins(0, 0, 0, 0);
    LbAbstand = Label(PnAbstand, QStringLiteral("Abstand des Textes zum Rand:"), "LbAbstand");
    FIAbstand = FloatInput(PnAbstand, "FIAbstand", TextAbstandRange.Min / 10.0, TextAbstandRange.Max / 10.0, 1, 2);
    gap->addWidget(LbAbstand);
    gap->addWidget(FIAbstand);
    gap->addWidget(Label(PnAbstand, QStringLiteral("mm")));
    gap->addStretch();
    size->addWidget(PnAbstand);
    outer->addWidget(GBGroesse);

    CBFixiert = Named(new TMyCheckBox(this), "CBFixiert");
    CBFixiert->setText(QStringLiteral("Fixiert (kann nicht mehr mit der Maus verschoben werden)"));
    outer->addWidget(CBFixiert);
    FixFrameSize(this);

    SetupRangeError(MsgRangeError, true);
    for (TFloatInput* input : {FIPosX, FIPosY, FIDrehung, FIWidth, FIHeight, FIAbstand}) {
        input->OnRangeError = ShowRangeError(MsgRangeError);
        input->OnChangeText = [this](QObject*) { fire(OnChangeInput); };
    }

    connect(CBBereich, &QComboBox::currentIndexChanged, this, [this] { CBBereichChange(); });
    connect(CBRelHPos, &QComboBox::currentIndexChanged, this, [this] { CBRelHPosChange(); });
    connect(CBRelVPos, &QComboBox::currentIndexChanged, this, [this] { CBRelVPosChange(); });
    connect(RBAutoBreite, &QRadioButton::toggled, this, [this](bool On) {
        if (On)
            RBAutoBreiteClick();
    });
    connect(RBAutoHoehe, &QRadioButton::toggled, this, [this](bool On) {
        if (On)
            RBAutoHoeheClick();
    });
    connect(RBFesteBreite, &QRadioButton::toggled, this, [this](bool On) {
        if (On)
            RBFesteBreiteClick();
    });
    connect(RBFesteHoehe, &QRadioButton::toggled, this, [this](bool On) {
        if (On)
            RBFesteHoeheClick();
    });
    PnHoehe->OnChange = [this](QObject*) { PnHoeheChange(); };
    FIPosX->OnChangeValue = [this](QObject*) { FIPosXChangeValue(); };
    FIPosY->OnChangeValue = [this](QObject*) { FIPosYChangeValue(); };
    FIWidth->OnChangeValue = [this](QObject*) {
        if (!FUpdating)
            fire(OnGroesseChanged);
    };
    FIHeight->OnChangeValue = FIWidth->OnChangeValue;
    // The event carries the field's unit: 2.5 mm in the input is reported as 25.
    FIAbstand->OnChangeValue = [this](QObject*) {
        if (!FUpdating && OnAbstandChanged)
            OnAbstandChanged(this, float(FIAbstand->Value() * 10));
    };
    FIDrehung->OnChangeValue = [this](QObject*) {
        if (!FUpdating && OnDrehungChanged)
            OnDrehungChanged(this, float(FIDrehung->Value()));
    };
    // Qt emits clicked for the user's action but not for setChecked, so Update can load the box
    // without an FUpdating test here.
    connect(CBFixiert, &QCheckBox::clicked, this, [this](bool Checked) {
        if (FFeld)
            FFeld->SetFixiert(Checked);
        fire(OnChangeInput);
        fire(OnFixiertChanged);
    });
}

void TFraLageGroesse::fire(const TNotifyEvent& Event)
{
    if (Event)
        Event(this);
}

TLayoutBereich* TFraLageGroesse::bereich() const
{
    return FFeld ? FFeld->Bereich() : nullptr;
}

// Update leaves the enabled state of the radio buttons alone; it is set here, and with
// OnlyAbsolute the user cannot switch between automatic and fixed. A null field clears the binding
// while the value controls keep their contents.
void TFraLageGroesse::SetFeld(TFeldBasis* Feld, const QString& AbstandText, bool OnlyAbsolute)
{
    FFeld = Feld;
    LbAbstand->setText(AbstandText.isEmpty() ? QStringLiteral("Abstand des Textes zum Rand:") : AbstandText);
    Update();
    for (QWidget* button : {RBAutoBreite, RBAutoHoehe, RBFesteBreite, RBFesteHoehe})
        button->setEnabled(!OnlyAbsolute);
}

// Only this overload changes the visibility of PnAbstand. It also restores the standard caption
// and unlocks the size buttons, both of which the other overload may have changed.
void TFraLageGroesse::SetFeld(TFeldBasis* Feld, bool ShowAbstand)
{
    FFeld = Feld;
    PnAbstand->setVisible(ShowAbstand);
    LbAbstand->setText(QStringLiteral("Abstand des Textes zum Rand:"));
    Update();
    for (QWidget* button : {RBAutoBreite, RBAutoHoehe, RBFesteBreite, RBFesteHoehe})
        button->setEnabled(true);
}

// FBRect and FIRect are copies, used for converting positions between anchors and for the
// automatic size. They go stale when the field moves to another area, so this must run after each
// such change. Without an area both are empty.
void TFraLageGroesse::takeAreaRects()
{
    TLayoutBereich* area = bereich();
    FBRect = area ? area->BereichRect() : TGPRectF();
    FIRect = area ? area->GetOrgInnerRect() : TGPRectF();
}

void TFraLageGroesse::Update()
{
    if (!FFeld)
        return;
    // Checking radio buttons and refilling CBBereich below triggers their handlers, which must not
    // treat loading as a user edit.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    takeAreaRects();
    TLayoutBereich* area = bereich();
    if (area) {
        FIWidth->SetMax(area->GetBlattBreite() / 10);
        FIHeight->SetMax(area->GetBlattHoehe() / 10);
    }
    // The anchor is remembered because its box already shows the new choice by the time a change
    // handler runs. SetPosXRange and SetPosYRange read it too, so it has to be set before them.
    FOldRelXPos = FFeld->RelXPos();
    FOldRelYPos = FFeld->RelYPos();
    // The frame is shared among fields: the automatic size is this field's, never one left over from another.
    CalcAutoSize();
    SetPosXRange();
    SetPosYRange();
    (FFeld->AutoWidth() ? RBAutoBreite : RBFesteBreite)->setChecked(true);
    PnWidth->SetEnabled(!FFeld->AutoWidth());
    (FFeld->AutoHeight() ? RBAutoHoehe : RBFesteHoehe)->setChecked(true);
    PnHeight->SetEnabled(!FFeld->AutoHeight() && PnHoehe->Enabled());

    CBBereich->clear();
    if (area && area->Seite()) {
        TStringObjects<TLayoutBereich> areas;
        area->Seite()->FillBereiche(areas);
        for (const auto& [name, item] : areas)
            CBBereich->AddItem(name, item);
        CBBereich->setEnabled(areas.size() > 1);
    } else {
        CBBereich->setEnabled(false);
    }
    CBBereich->SetData(area);

    // The values follow the limits, which by now are those of this field's area and anchor. A PosX
    // of 255 is shown as 25.5 mm.
    FIPosX->SetValue(FFeld->PosX() / 10);
    FIPosY->SetValue(FFeld->PosY() / 10);
    FIWidth->SetValue(FFeld->Width() / 10);
    FIHeight->SetValue(FFeld->Height() / 10);
    CBRelHPos->SetValue(FFeld->RelXPos());
    CBRelVPos->SetValue(FFeld->RelYPos());
    FIAbstand->SetValue(FFeld->Abstand() / 10);
    FIDrehung->SetValue(FFeld->FldAngle());
    PnDrehung->SetEnabled(FFeld->CanRotate());
    CBFixiert->setChecked(FFeld->Fixiert());
}

// GetLage may already turn an automatic axis into a fixed one; GetGroesse then writes size and
// flags of both axes in any case, so the result follows the controls.
void TFraLageGroesse::GetInfos(TFeldBasis* Feld) const
{
    GetLage(Feld);
    GetGroesse(Feld);
    Feld->SetAbstand(float(FIAbstand->Value() * 10));
    Feld->SetFldAngle(float(FIDrehung->Value()));
    Feld->SetFixiert(CBFixiert->isChecked());
}

void TFraLageGroesse::GetGroesse(TFeldBasis* Feld) const
{
    Feld->SetWidth(float(FIWidth->Value() * 10));
    Feld->SetHeight(float(FIHeight->Value() * 10));
    Feld->SetAutoWidth(RBAutoBreite->isChecked());
    Feld->SetAutoHeight(RBAutoHoehe->isChecked());
}

// Handles just the way from automatic to fixed. A switch from fixed to automatic is not taken over
// here; GetGroesse writes that.
void TFraLageGroesse::GetLage(TFeldBasis* Feld) const
{
    // An axis the frame switched from automatic to fixed takes the size it had along, so the field keeps its extent.
    if (Feld->AutoWidth() && RBFesteBreite->isChecked()) {
        Feld->SetAutoWidth(false);
        Feld->SetWidth(float(FIWidth->Value() * 10));
    }
    if (Feld->AutoHeight() && RBFesteHoehe->isChecked()) {
        Feld->SetAutoHeight(false);
        Feld->SetHeight(float(FIHeight->Value() * 10));
    }
    Feld->SetRelXPos(TRelXPos(CBRelHPos->Value()));
    Feld->SetRelYPos(TRelYpos(CBRelVPos->Value()));
    Feld->SetPosX(float(FIPosX->Value() * 10));
    Feld->SetPosY(float(FIPosY->Value() * 10));
}

// The limit depends on the remembered anchor: with rxpRahmenMitte half the area's width either
// way, otherwise the full width. A Breite() of 2000 gives -100 to 100 mm for rxpRahmenMitte and
// -200 to 200 mm for the other anchors. Without an area both limits are 0.
void TFraLageGroesse::SetPosXRange()
{
    TLayoutBereich* area = bereich();
    const float breite = area ? area->Breite() : 0;
    const double max = FOldRelXPos == rxpRahmenMitte ? breite / 20.0 : breite / 10.0;
    FIPosX->SetMin(-max);
    FIPosX->SetMax(max);
}

void TFraLageGroesse::SetPosYRange()
{
    TLayoutBereich* area = bereich();
    const float hoehe = area ? area->Hoehe() : 0;
    const double max = FOldRelYPos == rypRahmenMitte ? hoehe / 20.0 : hoehe / 10.0;
    FIPosY->SetMin(-max);
    FIPosY->SetMax(max);
}

// The automatic size fills the inner rectangle of the area. While PnHoehe is disabled, both sides
// take the smaller measure and the result is a square: 1800 by 1200 becomes 1200 by 1200.
void TFraLageGroesse::CalcAutoSize()
{
    FAutoWidth = FIRect.Width;
    FAutoHeight = FIRect.Height;
    if (!PnHoehe->Enabled()) {
        FAutoWidth = std::min(FAutoWidth, FAutoHeight);
        FAutoHeight = FAutoWidth;
    }
}

void TFraLageGroesse::UpdateAutoSize()
{
    if (!RBAutoBreite->isChecked() && !RBAutoHoehe->isChecked())
        return;
    CalcAutoSize();
    if (RBAutoBreite->isChecked())
        FIWidth->SetValue(FAutoWidth / 10);
    if (RBAutoHoehe->isChecked())
        FIHeight->SetValue(FAutoHeight / 10);
}

void TFraLageGroesse::CBBereichChange()
{
    if (FUpdating || !FFeld)
        return;
    auto* area = static_cast<TLayoutBereich*>(CBBereich->Data());
    if (!area)
        return;
    // The field has to move first, because bereich() reads the area from it, and the rectangles,
    // limits and size below come from there.
    FFeld->SetBereich(area);
    // The automatic size is measured in the area the field now lies in.
    takeAreaRects();
    SetPosXRange();
    SetPosYRange();
    UpdateAutoSize();
    if (OnBereichChanged)
        OnBereichChanged(FFeld->Bereich());
}

// Keeps the field where it is while its anchor changes: the shown position is turned into an
// absolute one with the old anchor and back into a relative one with the new. Both conversions use
// the same width and rectangles, otherwise the field would jump.
void TFraLageGroesse::CBRelHPosChange()
{
    if (FUpdating)
        return;
    const float w = shownWidth();
    const float a = TFeldBasis::CalcAbsPosX(FOldRelXPos, float(FIPosX->Value() * 10), w, FBRect, FIRect);
    FOldRelXPos = TRelXPos(CBRelHPos->Value());
    SetPosXRange();
    {
        // Without the guard, checking RBFesteBreite in fixWidth would run its handler and raise
        // OnGroesseChanged as well.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        FIPosX->SetValue(TFeldBasis::CalcRelPosX(FOldRelXPos, a, w, FBRect, FIRect) / 10);
        fixWidth(w);
    }
    fire(OnLageChanged);
}

void TFraLageGroesse::CBRelVPosChange()
{
    if (FUpdating)
        return;
    const float h = shownHeight();
    const float a = TFeldBasis::CalcAbsPosY(FOldRelYPos, float(FIPosY->Value() * 10), h, FBRect, FIRect);
    FOldRelYPos = TRelYpos(CBRelVPos->Value());
    SetPosYRange();
    {
        const QScopedValueRollback<bool> updating(FUpdating, true);
        FIPosY->SetValue(TFeldBasis::CalcRelPosY(FOldRelYPos, a, h, FBRect, FIRect) / 10);
        fixHeight(h);
    }
    fire(OnLageChanged);
}

// In tenths of a millimetre, like the field. For an automatic width the input is passed over,
// since Update loads it with the field's stored width, which need not match what the area gives
// now.
float TFraLageGroesse::shownWidth()
{
    if (!RBAutoBreite->isChecked())
        return float(FIWidth->Value() * 10);
    CalcAutoSize();
    return FAutoWidth;
}

float TFraLageGroesse::shownHeight()
{
    if (!RBAutoHoehe->isChecked())
        return float(FIHeight->Value() * 10);
    CalcAutoSize();
    return FAutoHeight;
}

// Called under the guard: an automatic width becomes the same width fixed, which the host then writes.
void TFraLageGroesse::fixWidth(float Width)
{
    // This test has to come before the switch, because checking RBFesteBreite clears RBAutoBreite.
    if (RBAutoBreite->isChecked())
        FIWidth->SetValue(Width / 10);
    RBFesteBreite->setChecked(true);
    PnWidth->SetEnabled(true);
}

void TFraLageGroesse::fixHeight(float Height)
{
    if (RBAutoHoehe->isChecked())
        FIHeight->SetValue(Height / 10);
    RBFesteHoehe->setChecked(true);
    // The height input stays locked while PnHoehe is disabled, even though the height is now
    // fixed.
    PnHeight->SetEnabled(PnHoehe->Enabled());
}

// An automatic width centres the field: the anchor becomes rxpRahmenMitte and the offset 0, with
// the limits set for that anchor first. With PnHoehe disabled the height turns automatic along
// with the width, and the guard keeps RBAutoHoehe's own handler from running on top.
void TFraLageGroesse::RBAutoBreiteClick()
{
    if (FUpdating)
        return;
    {
        const QScopedValueRollback<bool> updating(FUpdating, true);
        CBRelHPos->SetValue(rxpRahmenMitte);
        FOldRelXPos = rxpRahmenMitte;
        SetPosXRange();
        FIPosX->SetValue(0);
        UpdateAutoSize();
        PnWidth->SetEnabled(false);
        if (!PnHoehe->Enabled())
            RBAutoHoehe->setChecked(true);
    }
    // The first UpdateAutoSize ran while the height could still be fixed and so may have skipped
    // it; this second run brings the height input in line.
    if (!PnHoehe->Enabled())
        UpdateAutoSize();
    fire(OnGroesseChanged);
}

void TFraLageGroesse::RBAutoHoeheClick()
{
    if (FUpdating)
        return;
    {
        const QScopedValueRollback<bool> updating(FUpdating, true);
        CBRelVPos->SetValue(rypRahmenMitte);
        FOldRelYPos = rypRahmenMitte;
        SetPosYRange();
        FIPosY->SetValue(0);
        UpdateAutoSize();
        PnHeight->SetEnabled(false);
    }
    fire(OnGroesseChanged);
}

// The width input keeps the measure it showed, now open for editing. With PnHoehe disabled the
// height is switched to fixed as well, so the two axes do not differ in mode.
void TFraLageGroesse::RBFesteBreiteClick()
{
    if (FUpdating)
        return;
    {
        const QScopedValueRollback<bool> updating(FUpdating, true);
        PnWidth->SetEnabled(true);
        if (!PnHoehe->Enabled())
            RBFesteHoehe->setChecked(true);
    }
    fire(OnGroesseChanged);
}

void TFraLageGroesse::RBFesteHoeheClick()
{
    if (FUpdating)
        return;
    PnHeight->SetEnabled(PnHoehe->Enabled());
    fire(OnGroesseChanged);
}

// The height input needs both an enabled PnHoehe and a fixed height. This runs when the panel
// reports a change, so code that enables or disables PnHoehe need not look after the inner panel.
void TFraLageGroesse::PnHoeheChange()
{
    PnHeight->SetEnabled(PnHoehe->Enabled() && RBFesteHoehe->isChecked());
}

// An automatic width goes with offset 0, so any other offset turns the width into a fixed one of
// the same measure. With 0 entered the width stays automatic and just the position event goes out.
void TFraLageGroesse::FIPosXChangeValue()
{
    if (RBAutoBreite->isChecked() && FIPosX->Value() != 0) {
        const float w = shownWidth();
        const QScopedValueRollback<bool> updating(FUpdating, true);
        fixWidth(w);
    }
    fire(OnLageChanged);
}

void TFraLageGroesse::FIPosYChangeValue()
{
    if (RBAutoHoehe->isChecked() && FIPosY->Value() != 0) {
        const float h = shownHeight();
        const QScopedValueRollback<bool> updating(FUpdating, true);
        fixHeight(h);
    }
    fire(OnLageChanged);
}

// The angle is read back from the input, so the event reports what the input holds after taking
// the value.
void TFraLageGroesse::rotationButton(float Angle)
{
    FIDrehung->SetValue(Angle);
    if (OnDrehungChanged)
        OnDrehungChanged(this, float(FIDrehung->Value()));
}
