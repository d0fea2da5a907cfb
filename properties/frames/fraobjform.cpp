// The form frame: the kind chooser over one page per group of kinds; each control writes one value of the live
// field and reports it.
#include "properties/frames/fraobjform.h"

#include "drawing/gphelpers.h"
#include "editors/fill/fillcontrols.h"
#include "editors/textframes/fratextinfos.h"
#include "fields/forms/feldform.h"
#include "outlines/frames/rahmeninfos.h"
#include "properties/frames/framekit.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/frashapeparams.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/orvpanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace framekit;

namespace {

// The panel comes with an empty, marginless row; callers reach it through layout() and append an
// input and its unit label, so the group can be enabled or hidden as one widget.
TOrvPanel* formPanel(QWidget* Parent, const char* Name)
{
    auto* panel = Named(new TOrvPanel(Parent), Name);
    panel->SetBevelOuter(bvNone);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    return panel;
}

// Parent decides the grouping: Qt radio buttons are by default exclusive among siblings, so
// alternatives must share a parent and independent choices need different ones.
TMyRadioButton* formRadio(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* button = Named(new TMyRadioButton(Parent), Name);
    button->setText(Caption);
    return button;
}

// The page has no layout yet, the caller builds one. Pages are chosen later by pointer with
// setCurrentWidget, so the order of adding them matters only for the start: a stack shows its
// first page until told otherwise.
QWidget* formPage(QStackedWidget* Pages, const char* Name)
{
    auto* page = Named(new QWidget(Pages), Name);
    Pages->addWidget(page);
    return page;
}

// The rotation radio of an angle, by quadrant.
int formDrehungQuadrant(float Drehung)
{
    // The result indexes the radios in the order 0, 90, 180, 270 degrees. Each quadrant reaches 45
    // degrees to both sides of its angle, so 100 gives 1.
    if (Drehung > 45 && Drehung <= 135)
        return 1;
    // Half a turn may be stored with either sign: 180 and -180 both give 2.
    if ((Drehung > 135 && Drehung <= 225) || (Drehung >= -180 && Drehung < -135))
        return 2;
    // Likewise 270 and -90 both give 3, the radio labelled -90°.
    if ((Drehung > 225 && Drehung <= 315) || (Drehung >= -135 && Drehung < -45))
        return 3;
    // What is left counts as unrotated, for example 30, -45 or 350.
    return 0;
}

// Draws one line style into a pixmap of 90 by 12, the same size the constructor sets as icon size
// of CBTLStil; change both together or the samples get scaled or padded.
QPixmap dashSample(int Style, bool Enabled)
{
    QPixmap sample(90, 12);
    sample.fill(Qt::white);
    QPainter painter(&sample);
    painter.setBrush(Qt::white);
    DrawDashStyleSample(&painter, Style, TRect{0, 0, sample.width(), sample.height()}, Enabled);
    return sample;
}

} // namespace

// Builds the controls page by page, fixes the size and attaches the handlers last. Start values
// set while building, such as the first combo item becoming current or the 30 in FIKrFest,
// therefore reach no handler.
TFraObjForm::TFraObjForm(QWidget* Parent) : QWidget(Parent), MsgRangeError(this)
{
    setObjectName(QStringLiteral("FraObjForm"));
    SetupRangeError(MsgRangeError, true);
    // One callback serves the inputs created here and the embedded frames, so they all report
    // through the same MsgRangeError.
    const TInputRangeError rangeError = ShowRangeError(MsgRangeError);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(Label(this, QStringLiteral("Art der Form:")));
    CBFormType = Named(new TDataComboBox(this), "CBFormType");
    TFormTypList kinds;
    FillFormTypList(kinds);
    // The item's data holds the kind itself, packed into a pointer-sized integer. SetInfos and
    // showFormPage compare and read that value, so the list may be ordered freely without regard
    // to the enumeration's numbers.
    for (const auto& kind : kinds)
        CBFormType->AddItem(kind.first, reinterpret_cast<void*>(qintptr(kind.second)));
    chooser->addWidget(CBFormType, 1);
    outer->addLayout(chooser);

    // Several kinds share a page; showFormPage maps the kind to the page and adjusts what differs
    // between them.
    PCFormArt = Named(new QStackedWidget(this), "PCFormArt");
    outer->addWidget(PCFormArt);

    // Rectangles, ovals, diamonds, hexagons; roundings and flattenings.
    TSSimply = formPage(PCFormArt, "TSSimply");
    auto* simply = new QVBoxLayout(TSSimply);
    FraRundungen = new TFraRundungen(TSSimply);
    simply->addWidget(FraRundungen);
    CBGleichseitig = Named(new TMyCheckBox(TSSimply), "CBGleichseitig");
    CBGleichseitig->setText(QStringLiteral("Alle Seiten sind gleich lang"));
    simply->addWidget(CBGleichseitig);
    // A panel of its own lets showFormPage show the old-form option for the two hexagon kinds and
    // hide it for the others on this page.
    PnAlteForm = formPanel(TSSimply, "PnAlteForm");
    CBAlteForm = Named(new TMyCheckBox(PnAlteForm), "CBAlteForm");
    CBAlteForm->setText(QStringLiteral("Alte Form (wie in Vorgängerversion) ausgeben"));
    PnAlteForm->layout()->addWidget(CBAlteForm);
    simply->addWidget(PnAlteForm);
    simply->addStretch();

    TSPolygon = formPage(PCFormArt, "TSPolygon");
    auto* polygon = new QVBoxLayout(TSPolygon);
    FraPolygonInfos = new TFraPolygonInfos(TSPolygon);
    polygon->addWidget(FraPolygonInfos);
    polygon->addStretch();

    TSKreuz = formPage(PCFormArt, "TSKreuz");
    auto* cross = new QGridLayout(TSKreuz);
    cross->addWidget(Label(TSKreuz, QStringLiteral("Einbuchtung:")), 0, 0, 1, 2);
    RBKrRelativ = formRadio(TSKreuz, "RBKrRelativ", QStringLiteral("Relativ:"));
    RBKrFest = formRadio(TSKreuz, "RBKrFest", QStringLiteral("Fest:"));
    PnKrRelativ = formPanel(TSKreuz, "PnKrRelativ");
    // The limit of 45 is repeated in the handler and in showFormPage, because the relative value
    // behind it is also used by the parallelogram and trapezium page, where it may go up to 100.
    IIKrRelativ = IntInput(PnKrRelativ, "IIKrRelativ", 0, 45, 1);
    PnKrRelativ->layout()->addWidget(IIKrRelativ);
    PnKrRelativ->layout()->addWidget(Label(PnKrRelativ, QStringLiteral("% der kürzeren Seite")));
    PnKrFest = formPanel(TSKreuz, "PnKrFest");
    // The input shows millimetres while the form keeps tenths of a millimetre, so values are
    // multiplied by 10 on writing and divided by 10 on loading: 2.5 mm is stored as 25.
    FIKrFest = FloatInput(PnKrFest, "FIKrFest", 0, 30, 1, 1);
    FIKrFest->SetValue(30);
    PnKrFest->layout()->addWidget(FIKrFest);
    PnKrFest->layout()->addWidget(Label(PnKrFest, QStringLiteral("mm")));
    cross->addWidget(RBKrRelativ, 1, 0);
    cross->addWidget(PnKrRelativ, 1, 1, Qt::AlignLeft);
    cross->addWidget(RBKrFest, 2, 0);
    cross->addWidget(PnKrFest, 2, 1, Qt::AlignLeft);
    cross->setRowStretch(3, 1);

    TSParalell = formPage(PCFormArt, "TSParalell");
    auto* parallel = new QGridLayout(TSParalell);
    // Both captions stay empty here; showFormPage fills them with the wording for a parallelogram
    // or a trapezium.
    LbBasisseite = Label(TSParalell, QString(), "LbBasisseite");
    LbBasisseite->setWordWrap(true);
    LbBasisLaenge = Label(TSParalell, QString(), "LbBasisLaenge");
    // Must be created after LbBasisLaenge: of two overlapping siblings Qt paints the later one on
    // top, and the label would otherwise cover the input.
    IIRelBasis = IntInput(TSParalell, "IIRelBasis", 0, 100, 1);
    IIRelBasis->SetValue(100);
    parallel->addWidget(LbBasisseite, 0, 0, 1, 2);
    // The input lies over the blanks the label leaves for it.
    parallel->addWidget(LbBasisLaenge, 1, 0, 1, 2);
    // Deliberately the same cell as the label above, left-aligned, so the number appears inside
    // the sentence.
    parallel->addWidget(IIRelBasis, 1, 0, Qt::AlignLeft);
    IIRelBasis->setContentsMargins(0, 0, 0, 0);
    GBDrehung = Named(new TOrvGroupBox(TSParalell), "GBDrehung");
    GBDrehung->setTitle(QStringLiteral("Drehung:"));
    auto* rotation = new QHBoxLayout(GBDrehung);
    RBDeg0 = formRadio(GBDrehung, "RBDeg0", QStringLiteral("Keine"));
    RBDeg90 = formRadio(GBDrehung, "RBDeg90", QStringLiteral("90° "));
    RBDeg180 = formRadio(GBDrehung, "RBDeg180", QStringLiteral("180°"));
    RBDeg270 = formRadio(GBDrehung, "RBDeg270", QStringLiteral("-90°"));
    for (TMyRadioButton* button : {RBDeg0, RBDeg90, RBDeg180, RBDeg270})
        rotation->addWidget(button);
    parallel->addWidget(GBDrehung, 2, 0, 1, 2);
    parallel->setRowStretch(3, 1);

    // Raised and sunken boards.
    TSRahmen = formPage(PCFormArt, "TSRahmen");
    auto* board = new QGridLayout(TSRahmen);
    // The range constants are in tenths of a millimetre, the input in millimetres: a limit of 25
    // becomes 2.5.
    FIRahmenBreite = FloatInput(TSRahmen, "FIRahmenBreite", FormRahmenBreiteRange.Min / 10.0,
                                FormRahmenBreiteRange.Max / 10.0, 0.1, 1);
    board->addWidget(Label(TSRahmen, QStringLiteral("Rahmenbreite:")), 0, 0);
    board->addWidget(FIRahmenBreite, 0, 1);
    board->addWidget(Label(TSRahmen, QStringLiteral("mm")), 0, 2);
    GBRaFuellung = Named(new TOrvGroupBox(TSRahmen), "GBRaFuellung");
    GBRaFuellung->setTitle(QStringLiteral("Rahmenfüllung:"));
    auto* boardFill = new QGridLayout(GBRaFuellung);
    RBRaAuto = formRadio(GBRaFuellung, "RBRaAuto", QStringLiteral("Automatisch"));
    RBRaAngabe = formRadio(GBRaFuellung, "RBRaAngabe", QStringLiteral("wie angegeben:"));
    PnRaAngabe = formPanel(GBRaFuellung, "PnRaAngabe");
    // Clicking a box runs AskFillColor; the outcome arrives through the box's OnChanged, connected
    // further down.
    auto colorBox = [](QWidget* Parent, const char* Name) {
        auto* box = Named(new TOrvColorBox(Parent), Name);
        box->setFixedSize(80, 30);
        box->OnBtnClick = AskFillColor;
        return box;
    };
    CBRahmenHell = colorBox(PnRaAngabe, "CBRahmenHell");
    CBRahmenDunkel = colorBox(PnRaAngabe, "CBRahmenDunkel");
    PnRaAngabe->layout()->addWidget(Label(PnRaAngabe, QStringLiteral("Helle Seite:")));
    PnRaAngabe->layout()->addWidget(CBRahmenHell);
    PnRaAngabe->layout()->addWidget(Label(PnRaAngabe, QStringLiteral("Dunkle Seite:")));
    PnRaAngabe->layout()->addWidget(CBRahmenDunkel);
    boardFill->addWidget(RBRaAuto, 0, 0);
    boardFill->addWidget(RBRaAngabe, 1, 0);
    boardFill->addWidget(PnRaAngabe, 2, 0);
    board->addWidget(GBRaFuellung, 1, 0, 1, 4);
    CPTafelLinien = Named(new TOrvCheckPanel(TSRahmen), "CPTafelLinien");
    CPTafelLinien->SetCaption(QStringLiteral("Linien:"));
    CPTafelLinien->SetChecked(true);
    auto* lines = new QGridLayout(CPTafelLinien);
    lines->setContentsMargins(8, 22, 8, 8);
    FITLDicke =
        FloatInput(CPTafelLinien, "FITLDicke", FormTLDickeRange.Min / 10.0, FormTLDickeRange.Max / 10.0, 0.1, 1);
    CBTLFarbe = colorBox(CPTafelLinien, "CBTLFarbe");
    CBTLStil = Named(new TDataComboBox(CPTafelLinien), "CBTLStil");
    CBTLStil->setIconSize(QSize(90, 12));
    // The position in this array is the style number itself: it goes to dashSample, and the
    // handler passes the chosen index straight to SetTLStil. Reordering or inserting entries would
    // change the meaning of stored styles.
    const char* styles[] = {"DashStyleSolid", "DashStyleDash", "DashStyleDot", "DashStyleDashDot",
                            "DashStyleDashDotDot"};
    // Each entry is its line sample; the names stay as the items' texts for screen readers only.
    for (int i = 0; i < 5; ++i) {
        CBTLStil->AddItem(QString(), reinterpret_cast<void*>(qintptr(i)));
        // The samples are drawn once, in the enabled look, and kept as icons.
        CBTLStil->setItemIcon(i, QIcon(dashSample(i, true)));
        CBTLStil->setItemData(i, QString::fromLatin1(styles[i]), Qt::AccessibleTextRole);
    }
    lines->addWidget(Label(CPTafelLinien, QStringLiteral("Dicke: ")), 0, 0);
    lines->addWidget(FITLDicke, 0, 1);
    lines->addWidget(Label(CPTafelLinien, QStringLiteral("mm")), 0, 2);
    lines->addWidget(Label(CPTafelLinien, QStringLiteral("Farbe:")), 1, 0);
    lines->addWidget(CBTLFarbe, 1, 1, 1, 2);
    lines->addWidget(Label(CPTafelLinien, QStringLiteral("Stil:")), 2, 0);
    lines->addWidget(CBTLStil, 2, 1, 1, 3);
    board->addWidget(CPTafelLinien, 2, 0, 1, 4);
    board->setColumnStretch(3, 1);
    board->setRowStretch(3, 1);

    TSStreifen = formPage(PCFormArt, "TSStreifen");
    auto* stripe = new QGridLayout(TSStreifen);
    IIDStrHoehe = IntInput(TSStreifen, "IIDStrHoehe", FormDStrHoeheRange.Min, FormDStrHoeheRange.Max, 1);
    stripe->addWidget(Label(TSStreifen, QStringLiteral("Streifenhöhe von")), 0, 0);
    stripe->addWidget(IIDStrHoehe, 0, 1);
    stripe->addWidget(Label(TSStreifen, QStringLiteral("% der kleinsten Seitenlänge.")), 0, 2);
    GBDStrPosition = Named(new TOrvGroupBox(TSStreifen), "GBDStrPosition");
    GBDStrPosition->setTitle(QStringLiteral("Position:"));
    auto* corners = new QGridLayout(GBDStrPosition);
    RBDStrObenLinks = formRadio(GBDStrPosition, "RBDStrObenLinks", QStringLiteral("Oben-links"));
    RBDStrObenRechts = formRadio(GBDStrPosition, "RBDStrObenRechts", QStringLiteral("Oben-rechts"));
    RBDStrUntenLinks = formRadio(GBDStrPosition, "RBDStrUntenLinks", QStringLiteral("Unten-links"));
    RBDStrUntenRechts = formRadio(GBDStrPosition, "RBDStrUntenRechts", QStringLiteral("Unten-rechts"));
    corners->addWidget(RBDStrObenLinks, 0, 0);
    corners->addWidget(RBDStrObenRechts, 0, 1);
    corners->addWidget(RBDStrUntenLinks, 1, 0);
    corners->addWidget(RBDStrUntenRechts, 1, 1);
    stripe->addWidget(GBDStrPosition, 1, 0, 1, 3);
    stripe->setColumnStretch(2, 1);
    stripe->setRowStretch(2, 1);

    TSKissen = formPage(PCFormArt, "TSKissen");
    auto* cushion = new QVBoxLayout(TSKissen);
    FraBuchtung = new TFraBuchtung(TSKissen);
    cushion->addWidget(FraBuchtung);
    cushion->addStretch();

    // As wide as the widest page.
    FixFrameSize(this);
    // Has to follow FixFrameSize: the heights are worked out from width(), which is final only
    // now. It replaces the height for the whole stack by that of the page on show.
    fitShownPage();

    // --- Handlers
    FraRundungen->SetOnRangeError(rangeError);
    FraPolygonInfos->SetOnRangeError(rangeError);
    FraBuchtung->SetOnRangeError(rangeError);
    for (TCustomInput* input : std::initializer_list<TCustomInput*>{IIKrRelativ, FIKrFest, IIRelBasis, FIRahmenBreite,
                                                                    FITLDicke, IIDStrHoehe})
        input->OnRangeError = rangeError;
    // Nothing is written to the field here, because SetInfos gave the embedded frames pointers to
    // the parts of the form they edit. What remains is to reset the text and report.
    auto subFrameChanged = [this](QObject*) {
        if (!FUpdating && FFeld)
            resetAndFire();
    };
    FraRundungen->OnChange = subFrameChanged;
    FraPolygonInfos->OnChange = subFrameChanged;
    FraBuchtung->OnChange = subFrameChanged;

    connect(CBFormType, &QComboBox::currentIndexChanged, this, [this] {
        // currentIndexChanged is also emitted when SetInfos selects an item in code, so without
        // FUpdating loading a field would count as an edit. The index is -1 when no item is
        // selected.
        if (FUpdating || !FFeld || CBFormType->currentIndex() < 0)
            return;
        showFormPage(true);
        resetAndFire();
    });
    // clicked, unlike toggled, is emitted for the user's action and not by setChecked, so filling
    // the checkbox does not come through here.
    connect(CBAlteForm, &QCheckBox::clicked, this, [this](bool Checked) {
        if (FUpdating || !FFeld)
            return;
        FFeld->FormInfos()->Form().SetAlt6EckForm(Checked);
        resetAndFire();
    });
    connect(CBGleichseitig, &QCheckBox::clicked, this, [this](bool Checked) {
        if (FUpdating || !FFeld)
            return;
        // Ticking the box makes the width decide: a field 80 wide and 50 high becomes 80 by 80,
        // the height input is locked and the position frame reloaded to show it. Unticking only
        // frees the height input and leaves the size as it is.
        FFeld->SetGleichseitig(Checked);
        enableHeight(!Checked);
        if (Checked) {
            FFeld->SetHeight(FFeld->Width());
            if (FFraLageGroesse)
                FFraLageGroesse->Update();
        }
        resetAndFire();
    });
    FIKrFest->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        // The fixed indentation of a cross is kept as the first rounding value of the form, not in
        // FormInfos, so it shares its storage with the roundings.
        FFeld->FormInfos()->Form().Rundungen().SetRundungA(float(FIKrFest->Value() * 10));
        resetAndFire();
    };
    IIKrRelativ->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->FormInfos()->Form().FormInfos().SetRelValue(std::min(IIKrRelativ->Value(), 45));
        resetAndFire();
    };
    // Relativ is captured by value in the inner lambda, since the parameter is gone long before
    // the first click.
    auto crossMode = [this](TMyRadioButton* Button, bool Relativ) {
        connect(Button, &QRadioButton::clicked, this, [this, Relativ] {
            if (FUpdating || !FFeld)
                return;
            // By the time clicked arrives the radios have already switched, so the panels can be
            // set from their state.
            enableCrossPanels();
            FFeld->FormInfos()->Form().FormInfos().SetRelativ(Relativ);
            resetAndFire();
        });
    };
    crossMode(RBKrRelativ, true);
    crossMode(RBKrFest, false);
    IIRelBasis->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        // Writes the same relative value as the cross page; which meaning it has depends on the
        // kind of form.
        FFeld->FormInfos()->Form().FormInfos().SetRelValue(std::min(IIRelBasis->Value(), 100));
        resetAndFire();
    };
    const std::pair<TMyRadioButton*, float> angles[] = {{RBDeg0, 0}, {RBDeg90, 90}, {RBDeg180, 180}, {RBDeg270, 270}};
    // The init-capture copies the angle out of the structured binding, which lambdas could not
    // capture directly before C++20, and out of the local array.
    for (const auto& [button, value] : angles)
        connect(button, &QRadioButton::clicked, this, [this, angle = value] {
            if (FUpdating || !FFeld)
                return;
            // Stores the exact quarter turn. A form turned by 100 degrees shows the 90° radio and
            // keeps its 100 until a radio is clicked.
            FFeld->FormInfos()->Form().FormInfos().SetDrehung(angle);
            resetAndFire();
        });
    FIRahmenBreite->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetRahmenBreite(float(FIRahmenBreite->Value() * 10));
        resetAndFire();
    };
    // The guard matters here because SetInfos sets this panel's check state in code.
    CPTafelLinien->OnChecked = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetTafelLinien(CPTafelLinien->Checked());
        resetAndFire();
    };
    FITLDicke->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetTLDicke(float(FITLDicke->Value() * 10));
        resetAndFire();
    };
    IIDStrHoehe->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        // The height is a percentage of the shortest side, hence the cap at 100 whatever the input
        // delivers.
        FFeld->SetDStrHoehe(std::min(IIDStrHoehe->Value(), 100));
        resetAndFire();
    };
    // Pairs radio and position explicitly, so this list does not depend on the numbering of the
    // positions; the array in SetInfos does.
    const std::pair<TMyRadioButton*, TFormDStrPos> stripeCorners[] = {{RBDStrObenLinks, fdspObenLinks},
                                                                      {RBDStrObenRechts, fdspObenRechts},
                                                                      {RBDStrUntenLinks, fdspUntenLinks},
                                                                      {RBDStrUntenRechts, fdspUntenRechts}};
    for (const auto& [button, corner] : stripeCorners)
        connect(button, &QRadioButton::clicked, this, [this, position = corner] {
            if (FUpdating || !FFeld)
                return;
            FFeld->SetDStrPosition(position);
            resetAndFire();
        });
    auto boardFillMode = [this](TMyRadioButton* Button, bool Auto) {
        connect(Button, &QRadioButton::clicked, this, [this, Auto] {
            if (FUpdating || !FFeld)
                return;
            FFeld->SetRahmenAuto(Auto);
            PnRaAngabe->SetEnabled(!Auto);
            // Plain fire(): changes of fill mode, line style and colour leave the text characters
            // alone, whereas changes of shape or measures go through resetAndFire().
            fire();
        });
    };
    boardFillMode(RBRaAuto, true);
    boardFillMode(RBRaAngabe, false);
    connect(CBTLStil, &QComboBox::currentIndexChanged, this, [this](int Index) {
        if (FUpdating || !FFeld || Index < 0)
            return;
        FFeld->SetTLStil(Index);
        fire();
    });
    // The colour boxes report only a confirmed dialog; they act while the frame fills, too.
    CBRahmenHell->OnChanged = [this](QObject*) {
        if (!FFeld)
            return;
        FFeld->SetRahmenHell(CBRahmenHell->InnerColor());
        fire();
    };
    CBRahmenDunkel->OnChanged = [this](QObject*) {
        if (!FFeld)
            return;
        FFeld->SetRahmenDunkel(CBRahmenDunkel->InnerColor());
        fire();
    };
    CBTLFarbe->OnChanged = [this](QObject*) {
        if (!FFeld)
            return;
        // Takes over the colour in one piece with GPColor, matching SetGPColor on loading, while
        // the two board sides use InnerColor and are loaded with a fixed alpha of 255.
        FFeld->SetTLFarbe(CBTLFarbe->GPColor());
        fire();
    };
}

// Reports to the single listener, if one is set. It does not look at FUpdating; handlers that must
// stay quiet during loading check it themselves.
void TFraObjForm::fire()
{
    if (OnFormChanged)
        OnFormChanged(this);
}

// Needs a field: FFeld is used unchecked, so callers test it first. The reset comes before the
// report, so the listener already finds the field with its text characters reset.
void TFraObjForm::resetAndFire()
{
    FFeld->ResetTextChars();
    fire();
}

// The height input belongs to the position and size frame, which may be absent; then there is
// nothing to lock.
void TFraObjForm::enableHeight(bool Value)
{
    if (FFraLageGroesse)
        FFraLageGroesse->PnHoehe->SetEnabled(Value);
}

// Reads the radios rather than the form, so it must run after they have been set.
void TFraObjForm::enableCrossPanels()
{
    PnKrRelativ->SetEnabled(RBKrRelativ->isChecked());
    PnKrFest->SetEnabled(RBKrFest->isChecked());
}

// Loads a field into the controls, or detaches the frame when Feld is null. The three pointers are
// kept for later use by the handlers, and the embedded frames get pointers into the field's form;
// call it with null before the field goes away.
void TFraObjForm::SetInfos(TFeldForm* Feld, TFraTextInfos* FraTextInfos, TFraLageGroesse* FraLageGroesse)
{
    // Holds FUpdating at true until the function is left by either return, then restores its
    // former value, so filling the controls writes nothing back.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FFeld = Feld;
    FFraTextInfos = FraTextInfos;
    FFraLageGroesse = FraLageGroesse;
    if (!Feld) {
        // The embedded frames let go of the form's values too: the field may be gone.
        FraRundungen->SetInfos(nullptr, false);
        FraPolygonInfos->SetInfos(nullptr, ftRechteck);
        FraBuchtung->SetInfos(nullptr, false, false);
        return;
    }
    TRahmenForm& form = Feld->FormInfos()->Form();
    // A kind the chooser does not offer (the 3-D star) shows no item and keeps its form.
    int item = -1;
    // Stops at the first entry with the form's kind; item stays -1 if there is none, which clears
    // the selection below.
    for (int i = 0; i < CBFormType->count() && item < 0; ++i)
        if (CBFormType->Values(i) == int(form.Form()))
            item = i;
    CBFormType->setCurrentIndex(item);
    // Has to be set before showFormPage, which reads this checkbox and not the field to decide
    // whether the height is free.
    CBGleichseitig->setChecked(Feld->Gleichseitig());
    CBAlteForm->setChecked(form.Alt6EckForm());
    enableHeight(!Feld->Gleichseitig());
    // The flag tells the roundings frame whether it edits a rounded rectangle; showFormPage passes
    // the same distinction through ChangeTyp.
    FraRundungen->SetInfos(&form.Rundungen(), form.Form() == ftRoundRect);
    FraPolygonInfos->SetInfos(&form.FormInfos(), form.Form());
    FraBuchtung->SetInfos(&form.Buchtungen(), false, false);
    // From tenths to millimetres: 25 is shown as 2.5. The board width and the line thickness below
    // are converted the same way.
    FIKrFest->SetValue(form.Rundungen().RundungA() / 10);
    FIRahmenBreite->SetValue(Feld->RahmenBreite() / 10);
    (Feld->RahmenAuto() ? RBRaAuto : RBRaAngabe)->setChecked(true);
    PnRaAngabe->SetEnabled(!Feld->RahmenAuto());
    CBRahmenHell->SetInnerColor(Feld->RahmenHell());
    CBRahmenHell->SetInnerAlpha(255);
    CBRahmenDunkel->SetInnerColor(Feld->RahmenDunkel());
    CBRahmenDunkel->SetInnerAlpha(255);
    (form.FormInfos().Relativ() ? RBKrRelativ : RBKrFest)->setChecked(true);
    IIDStrHoehe->SetValue(Feld->DStrHoehe());
    // Indexed by the numeric position value, so the order must follow TFormDStrPos. The clamp
    // keeps a value outside 0 to 3 from reading past the array.
    TMyRadioButton* stripe[] = {RBDStrObenLinks, RBDStrObenRechts, RBDStrUntenLinks, RBDStrUntenRechts};
    stripe[std::clamp(int(Feld->DStrPosition()), 0, 3)]->setChecked(true);
    enableCrossPanels();
    // The page must be chosen explicitly, since the chooser's own handler is muted by FUpdating.
    // False means that the kind is only shown and not written to the field.
    showFormPage(false);
    CPTafelLinien->SetChecked(Feld->TafelLinien());
    FITLDicke->SetValue(Feld->TLDicke() / 10);
    CBTLFarbe->SetGPColor(Feld->TLFarbe());
    // A style outside 0 to 4 shows the nearest entry; the field itself is not corrected.
    CBTLStil->setCurrentIndex(std::clamp(Feld->TLStil(), 0, 4));
}

// The frame keeps its width whatever the form and is as high as the shown page, so the room of a higher page stays
// no empty band below it.
void TFraObjForm::fitShownPage()
{
    QWidget* page = PCFormArt->currentWidget();
    // The page may just have shown or hidden some of its parts (a star's sharpness and rounding): each asks anew,
    // the deepest first, or the page would ask for the room of the parts it showed before.
    const QList<QWidget*> parts = page->findChildren<QWidget*>();
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        (*part)->updateGeometry();
    page->updateGeometry();
    // A stack asks for the room of its tallest page, so its height is pinned to what the current
    // page needs at the frame's width.
    PCFormArt->setFixedHeight(page->hasHeightForWidth() ? page->heightForWidth(width()) : page->sizeHint().height());
    // The outer layout must take in the stack's new height before it is asked for its total.
    layout()->activate();
    setFixedHeight(layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                 : layout()->totalSizeHint().height());
}

// Brings page, dependent controls, frame height, help context and text frame in line with the kind
// of form. With Apply the chooser's kind is first written to the field; without it the form
// decides. FFeld must be set.
void TFraObjForm::showFormPage(bool Apply)
{
    TRahmenForm& form = FFeld->FormInfos()->Form();
    if (Apply && CBFormType->currentIndex() >= 0) {
        const auto typ = TFormTyp(CBFormType->Value());
        // Setting the same kind again is skipped, so SetFormTyp runs for a real change only.
        if (typ != form.Form())
            FFeld->SetFormTyp(typ);
    }
    // Read back from the form and not from the chooser, so the page also fits a kind that the
    // chooser does not list.
    const TFormTyp typ = form.Form();
    const bool sidesFree = !CBGleichseitig->isChecked();
    // Starts with the context in force, which therefore stays for kinds that name none of their
    // own, such as the cushion and the cylinder. The 3-D star passes it through polygonPage to the
    // same effect.
    int help = FHelpContext;
    // Polygons and stars share one page; ChangeTyp lets the embedded frame adapt to the kind, and
    // the height is freed because the equal-sides checkbox is not on this page.
    auto polygonPage = [&](int Context) {
        PCFormArt->setCurrentWidget(TSPolygon);
        FraPolygonInfos->ChangeTyp(typ);
        enableHeight(true);
        help = Context;
    };
    auto parallelPage = [&](const QString& Basis, const QString& Laenge, int Context) {
        PCFormArt->setCurrentWidget(TSParalell);
        LbBasisseite->setText(Basis);
        // The 22 blanks are the gap in which IIRelBasis lies; their number has to suit the input's
        // width and the font.
        LbBasisLaenge->setText(QStringLiteral("von") + QString(22, QLatin1Char(' ')) + Laenge);
        TMyRadioButton* rotation[] = {RBDeg0, RBDeg90, RBDeg180, RBDeg270};
        // Shows the nearest quarter turn only, without changing the form's angle.
        rotation[formDrehungQuadrant(form.FormInfos().Drehung())]->setChecked(true);
        IIRelBasis->SetValue(form.FormInfos().RelValue());
        enableHeight(true);
        help = Context;
    };
    switch (typ) {
    case ftRoundRect:
    case ftAchteck:
        PCFormArt->setCurrentWidget(TSSimply);
        PnAlteForm->hide();
        FraRundungen->show();
        FraRundungen->ChangeTyp(typ == ftRoundRect);
        // These kinds sit on the page with the equal-sides checkbox, so the height stays locked
        // while it is ticked.
        enableHeight(sidesFree);
        help = typ == ftRoundRect ? 21 : 14;
        break;
    case ftRechteck:
    case ftOval:
    case ftEllipse:
    case ftRaute:
    case ftSechseckH:
    case ftSechseckV:
        PCFormArt->setCurrentWidget(TSSimply);
        FraRundungen->hide();
        PnAlteForm->setVisible(typ == ftSechseckH || typ == ftSechseckV);
        enableHeight(sidesFree);
        help = 18;
        break;
    case ftPolygon: polygonPage(32); break;
    case ftStern: polygonPage(36); break;
    case ftSternPoly: polygonPage(33); break;
    case ftSternAbger: polygonPage(201); break;
    case ftSternKonkav: polygonPage(203); break;
    case ftSternWeihn: polygonPage(205); break;
    case ftStern3D: polygonPage(help); break;
    case ftKreuz1:
    case ftKreuz2:
    case ftKreuz3:
        PCFormArt->setCurrentWidget(TSKreuz);
        // The value may come from a parallelogram or trapezium, where 80 is valid; the cross page
        // then shows 45.
        IIKrRelativ->SetValue(std::min(form.FormInfos().RelValue(), 45));
        enableHeight(true);
        help = typ == ftKreuz1 ? 28 : typ == ftKreuz2 ? 29 : 27;
        break;
    case ftParallel:
        parallelPage(QStringLiteral("Die Basisseite hat eine Länge"), QStringLiteral("% der entsprechenden Feldseite."),
                     30);
        break;
    case ftTrapez:
        parallelPage(QStringLiteral("Die der Basisseite gegenüberliegende Seite hat eine Länge"),
                     QStringLiteral("% der Basisseite."), 39);
        break;
    case ftErhTafel:
    case ftVertTafel:
        PCFormArt->setCurrentWidget(TSRahmen);
        enableHeight(true);
        help = typ == ftErhTafel ? 37 : 38;
        break;
    case ftDiagStreifen:
        PCFormArt->setCurrentWidget(TSStreifen);
        help = 39;
        break;
    case ftKissen:
    case ftZylinder:
        PCFormArt->setCurrentWidget(TSKissen);
        enableHeight(true);
        break;
    }
    // Comes after the switch, when the page and its visible parts are settled; measured earlier,
    // the height would belong to the previous kind.
    fitShownPage();
    FHelpContext = help;
    // The context is set on the frame itself and also passed to the listener, if there is one.
    SetHelpContext(this, help);
    if (OnHelpContext)
        OnHelpContext(this, help);
    // Called for the other kinds too, with 0, so that the restriction for the diagonal stripe is
    // lifted again when the kind changes.
    if (FFraTextInfos)
        FFraTextInfos->FormChanged(typ == ftDiagStreifen ? StreifenOhneRichtungen : 0);
}
