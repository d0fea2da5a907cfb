// The fill frame: binding the four working fills, the enable rule and the handlers that write into them.
#include "editors/fill/frafuellung.h"

#include "drawing/blendfill.h"
#include "drawing/hatchfill.h"
#include "drawing/imagefilter/imageinfos.h"
#include "editors/fill/fillcontrols.h"
#include "editors/imagesource/dlgbildquelle.h"
#include "fills/textures/textures.h"
#include "foundation/zentral.h"
#include "platform/colors.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/gpcontrols.h"
#include "widgets/imgbutton.h"
#include "widgets/orvpanel.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int FillFrameHelpContext = 88;
constexpr int HatchItemHeight = 24;

// The width of a gradient list whose field holds the kinds' names whole, in the bold type they are drawn in and with
// the pixel on each side that their halo takes. The long names of the diagonal and the reversed kinds would make the
// fill dialog wider than a small screen: they end in an ellipsis there and show whole in the tip and the open list.
int blendFieldWidth(const QComboBox* Combo)
{
    // Measured in bold because that is wider than the box's own font; the copy leaves the box
    // itself unchanged.
    QFont bold = Combo->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (const TBlendFillType kind : BlendFillDisplayOrder())
        if (kind != bfVertR && kind != bfHorzR && kind != bfDiagForew && kind != bfDiagBackw && kind != bfDiagTL
            && kind != bfDiagTR && kind != bfDiagBL && kind != bfDiagBR)
            widest = std::max(widest, metrics.horizontalAdvance(BlendFillCaptions()[kind]) + 2);
    QStyleOptionComboBox option;
    option.initFrom(Combo);
    // The style's share is measured on a trial rectangle, so the box need not be laid out yet. If
    // the field takes 176 of the 200, the share is 24, and a widest name of 90 gives 114.
    option.rect = QRect(0, 0, 200, 30);
    const int field =
        Combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, Combo).width();
    return widest + option.rect.width() - field;
}

} // namespace

TFraFuellung::TFraFuellung(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraFuellung"));
    SetHelpContext(this, FillFrameHelpContext);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    GBFuellung = new TOrvGroupBox(this);
    GBFuellung->setObjectName(QStringLiteral("GBFuellung"));
    GBFuellung->setTitle(QStringLiteral(" Füllung: "));
    outer->addWidget(GBFuellung);
    auto* grid = new QGridLayout(GBFuellung);
    // Narrow sides: the gradient list takes the room.
    const QMargins margins = grid->contentsMargins();
    grid->setContentsMargins(4, margins.top(), 4, margins.bottom());

    // All five buttons get the group box as parent, which makes them exclude one another: checking
    // one unchecks the previous one.
    auto radio = [this](const char* name, const QString& caption) {
        auto* button = new TMyRadioButton(GBFuellung);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        return button;
    };
    RBKeine = radio("RBKeine", QStringLiteral("Keine"));
    RBBild = radio("RBBild", QStringLiteral("Bild:"));
    RBFarbe = radio("RBFarbe", QStringLiteral("Farbe:"));
    RBMuster = radio("RBMuster", QStringLiteral("Muster:"));
    RBSchraffur = radio("RBSchraffur", QStringLiteral("Schraffur:"));
    // Checked before the signals are connected, so the starting choice does not count as a click.
    RBKeine->setChecked(true);

    BtnBild = new TImgButton(GBFuellung);
    BtnBild->setObjectName(QStringLiteral("BtnBild"));
    BtnBild->SetCaption(QStringLiteral("Bild-Infos"));
    CBFarbe = new TColorBlend(GBFuellung);
    CBFarbe->setObjectName(QStringLiteral("CBFarbe"));
    // Narrower colour boxes leave the gradient list room for the kind's name.
    CBFarbe->SetBtnWidths(56);
    // Two colour boxes and 16 for the rest make 128. A gradient list of 150 thus asks for 278,
    // while one of up to 113 stays at the least width of 241.
    CBFarbe->setMinimumSize(std::max(241, 2 * 56 + 16 + blendFieldWidth(CBFarbe->ComboBox())), 34);
    CBFarbe->OnColorBox1Click = AskFillColor;
    CBFarbe->OnColorBox2Click = AskFillColor;
    MBMuster = new TGPMusterBox(GBFuellung);
    MBMuster->setObjectName(QStringLiteral("MBMuster"));
    MBMuster->SetAutoLoad(true);
    MBMuster->SetBtnWidth(85);
    MBMuster->setMinimumSize(241, 34);
    PnSchraffur = new THatchPanel(GBFuellung);
    PnSchraffur->setObjectName(QStringLiteral("PnSchraffur"));
    // These are the panel's own controls under shorter names, not second copies; GetFuellung reads
    // them directly.
    CBVGFarbe = PnSchraffur->CBVGFarbe;
    CBHGFarbe = PnSchraffur->CBHGFarbe;
    CBSchraffur = PnSchraffur->CBSchraffur;
    CBSchraffur->SetItemHeight(HatchItemHeight);

    grid->addWidget(RBKeine, 0, 0);
    grid->addWidget(RBBild, 1, 0);
    grid->addWidget(BtnBild, 1, 1, Qt::AlignLeft);
    grid->addWidget(RBFarbe, 2, 0);
    grid->addWidget(CBFarbe, 2, 1);
    grid->addWidget(RBMuster, 3, 0);
    grid->addWidget(MBMuster, 3, 1);
    grid->addWidget(RBSchraffur, 4, 0);
    grid->addWidget(PnSchraffur, 4, 1);
    grid->setColumnStretch(1, 1);

    // A switch between two kinds toggles both buttons. Only the one going on is acted on, so the
    // switch is reported once.
    connect(RBKeine, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            KindClicked(ftNone);
    });
    connect(RBFarbe, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            KindClicked(ftBlending);
    });
    connect(RBMuster, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            KindClicked(ftTexture);
    });
    connect(RBSchraffur, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            KindClicked(ftHatched);
    });
    // The picture kind does not go through KindClicked because an empty picture first needs its
    // dialog. BtnBildClick reports the change itself, so each branch reports once.
    connect(RBBild, &QRadioButton::toggled, this, [this](bool on) {
        if (!on || FChanging)
            return;
        FFillType = ftImage;
        ApplyEnableRule();
        if (ImageEmpty())
            BtnBildClick();
        else
            Changed();
    });
    connect(BtnBild, &QPushButton::clicked, this, [this] { BtnBildClick(); });
    // A fill that is not bound is skipped, but the change is still reported; the handlers below do
    // the same.
    CBFarbe->OnChange = [this](QObject*) {
        if (FChanging)
            return;
        if (FFillBlending)
            FFillBlending->BlendInfo() = CBFarbe->GetBlendInfo();
        Changed();
    };
    MBMuster->OnChange = [this](QObject*) {
        if (FChanging)
            return;
        if (FFillTexture)
            FFillTexture->SetTexture(MBMuster->Texture());
        Changed();
    };
    // The panel sends a small edit instead of a whole hatch, so just the changed property of the
    // bound fill is written.
    PnSchraffur->OnEdit = [this](const THatchPanel::THatchEdit& Edit) {
        if (FChanging)
            return;
        if (FFillHatch)
            Edit(FFillHatch->HatchInfo());
        Changed();
    };
    ApplyEnableRule();
}

void TFraFuellung::SetCaption(const QString& Value)
{
    GBFuellung->setTitle(Value);
}

void TFraFuellung::SetEnabled(bool Value)
{
    GBFuellung->SetEnabled(Value);
    ApplyEnableRule();
}

// A kind's own controls are usable only while its button is checked and the group box is on. With
// RBFarbe checked, CBFarbe is enabled and the picture button, texture box and hatch panel are not.
// It must run again after each change of either condition.
void TFraFuellung::ApplyEnableRule()
{
    const bool on = GBFuellung->Enabled();
    for (QWidget* w : {static_cast<QWidget*>(RBKeine), static_cast<QWidget*>(RBBild), static_cast<QWidget*>(RBFarbe),
                       static_cast<QWidget*>(RBMuster), static_cast<QWidget*>(RBSchraffur)})
        w->setEnabled(on);
    BtnBild->setEnabled(on && RBBild->isChecked());
    CBFarbe->SetEnabled(on && RBFarbe->isChecked());
    SetControlEnabled(MBMuster, on && RBMuster->isChecked());
    SetControlEnabled(PnSchraffur, on && RBSchraffur->isChecked());
}

// The pointers are kept, not copied, and later changes by the user are written straight into these
// fills. They must stay alive until others are bound. A null pointer is allowed and means that
// there is no fill of that kind.
void TFraFuellung::SetFillInfos(TFillType FillType, TFillImage* FillImage, TFillBlending* FillBlending,
                                TFillTexture* FillTexture, TFillHatch* FillHatch, bool BildErlaubt)
{
    FFillType = FillType;
    FFillImage = FillImage;
    FFillBlending = FillBlending;
    FFillTexture = FillTexture;
    FFillHatch = FillHatch;
    FBereich = nullptr;
    FBild = FillImage ? &FillImage->Bild() : nullptr;
    // The controls show the fills' own values; writing them back would only risk rounding what the caller keeps.
    const bool wasChanging = FChanging;
    // Checking a button and filling the controls sets off their signals; with the flag set, the
    // handlers neither write into the fills nor report.
    FChanging = true;
    try {
        RBBild->setVisible(BildErlaubt);
        BtnBild->setVisible(BildErlaubt);
        // Where pictures are not allowed, a picture fill is shown as no fill, and the frame's own
        // type follows. The caller's value is not touched.
        TFillType shown = FillType;
        if (shown == ftImage && !BildErlaubt)
            shown = ftNone;
        FFillType = shown;
        switch (shown) {
        case ftNone: RBKeine->setChecked(true); break;
        case ftImage: RBBild->setChecked(true); break;
        case ftBlending: RBFarbe->setChecked(true); break;
        case ftTexture: RBMuster->setChecked(true); break;
        case ftHatched: RBSchraffur->setChecked(true); break;
        }
        // Needed explicitly, because the buttons' handlers return early while the flag is set and
        // do not reach the rule.
        ApplyEnableRule();
        if (FillBlending)
            CBFarbe->SetBlendInfo(FillBlending->BlendInfo());
        // The order matters: the path decides what Reload reads, and SetText then picks the name
        // from the loaded textures.
        MBMuster->SetPath(FillPatternFolder);
        MBMuster->Reload();
        if (FillTexture) {
            MBMuster->SetText(FillTexture->MusterName());
            // A name the folder does not hold leaves the picker's own choice, which the fill then takes.
            if (MBMuster->Texture() != FillTexture->Texture())
                FillTexture->SetTexture(MBMuster->Texture());
        }
        if (FillHatch)
            PnSchraffur->SetHatchInfo(FillHatch->HatchInfo());
    } catch (...) {
        // The former value is put back, not simply false, so a call made during another change
        // does not unmute the handlers too early.
        FChanging = wasChanging;
        throw;
    }
    FChanging = wasChanging;
}

void TFraFuellung::SetFuellung(TFuellung Fuellung, const THatchInfo& HatchInfo, bool BildErlaubt)
{
    // Indexed by the TFuellung value, so the order must follow that enumeration: fueMuster gives
    // ftTexture. A value beyond fueSchraffur is shown as no fill.
    static const TFillType kinds[] = {ftNone, ftBlending, ftTexture, ftImage, ftHatched};
    const TFillType kind = Fuellung <= fueSchraffur ? kinds[Fuellung] : ftNone;
    SetFillInfos(kind, nullptr, nullptr, nullptr, nullptr, BildErlaubt);
    // With no fills bound, SetFillInfos leaves the hatch panel alone, so the hatch is shown here.
    // The panel does not report this as an edit.
    PnSchraffur->SetHatchInfo(TGPHatchInfo(HatchInfo.hiHatchStyle,
                                           MakeColor(HatchInfo.hiForeAlpha, HatchInfo.hiForeColor),
                                           MakeColor(HatchInfo.hiBackAlpha, HatchInfo.hiBackColor)));
}

// The hatch values are filled in whichever kind is returned. The kind is read from the buttons, of
// which one at most is checked, so the order of the tests does not matter.
TFuellung TFraFuellung::GetFuellung(THatchInfo& HatchInfo) const
{
    HatchInfo.hiHatchStyle = THatchStyle(CBSchraffur->Value());
    HatchInfo.hiForeColor = CBVGFarbe->InnerColor();
    HatchInfo.hiForeAlpha = CBVGFarbe->InnerAlpha();
    HatchInfo.hiBackColor = CBHGFarbe->InnerColor();
    HatchInfo.hiBackAlpha = CBHGFarbe->InnerAlpha();
    if (RBFarbe->isChecked())
        return fueVerlauf;
    if (RBMuster->isChecked())
        return fueMuster;
    if (RBBild->isChecked())
        return fueBild;
    if (RBSchraffur->isChecked())
        return fueSchraffur;
    return fueKeine;
}

void TFraFuellung::KindClicked(TFillType Kind)
{
    if (FChanging)
        return;
    // The type and the enabled controls are settled before the report, so a handler already finds
    // the frame in its new state.
    FFillType = Kind;
    ApplyEnableRule();
    Changed();
}

bool TFraFuellung::ImageEmpty() const
{
    // No bound picture counts as empty too.
    return !FBild || FBild->Empty();
}

void TFraFuellung::BtnBildClick()
{
    if (FBild)
        TDlgBildQuelle::Execute(FBild);
    // The outcome is judged by the picture itself, not by how the dialog was closed. If it is
    // still empty, the frame goes back to no fill.
    if (ImageEmpty()) {
        const bool wasChanging = FChanging;
        // Checking RBKeine would otherwise run KindClicked and report once more, on top of the
        // report at the end.
        FChanging = true;
        FFillType = ftNone;
        RBKeine->setChecked(true);
        ApplyEnableRule();
        FChanging = wasChanging;
    }
    Changed();
}

void TFraFuellung::Changed()
{
    if (OnChange)
        OnChange(this);
}
