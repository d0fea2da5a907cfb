// The image frame: vignette values written at once and reported after a pause, the picture dialog, enabled rules.
#include "properties/frames/frabild.h"

#include "drawing/gpblendfill.h"
#include "drawing/imagefilter/bildinfos.h"
#include "editors/fill/fillcontrols.h"
#include "editors/imagesource/dlgbildquelle.h"
#include "platform/gdiplus/gpgraphics.h"
#include "properties/frames/framekit.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/orvpanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cmath>

using namespace framekit;

namespace {

// Every accepted edit restarts this wait, so edits at 0, 200 and 400 ms lead to a single report at
// about 900 ms.
constexpr int BildReportDelayMs = 500;

// Ties a caption in the list to the number that is later cast to TBlendFillType, both for the
// preview and for the infos.
struct TVignetteKind {
    const char16_t* Caption;
    int Kind;
};

// The order here is the order in the list, not the numeric one: 25 follows 2. The numbers run from
// 2 to 30 without a gap, and gradientWidthRule relies on 6 to 19 being one block. The size must
// match the rows, since a missing row would leave an entry with a null caption.
constexpr std::array<TVignetteKind, 29> VignetteKinds = {{
    {u"vertikal", 2},
    {u"vertikal (umgekehrt)", 25},
    {u"vert. zur Mitte", 3},
    {u"horizontal", 4},
    {u"horizontal (umgekehrt)", 26},
    {u"horz. zur Mitte", 5},
    {u"nach außen", 27},
    {u"nach innen", 28},
    {u"diag. / nach innen", 29},
    {u" diag. \\ nach innen", 30},
    {u"Quadrat mittig", 6},
    {u"Q obenlinks", 7},
    {u"Q obenrechts", 8},
    {u"Q untenlinks", 9},
    {u"Q untenrechts", 10},
    {u"Rechteck mittig", 11},
    {u"R obenlinks", 12},
    {u"R obenrechts", 13},
    {u"R untenlinks", 14},
    {u"R untenrechts", 15},
    {u"Kreis", 16},
    {u"Ellipse", 17},
    {u"Abgr. Rechteck", 18},
    {u"Oval", 19},
    {u"konisch", 20},
    {u"diag. von obenlinks", 21},
    {u"diag. von obenrechts", 22},
    {u"diag. von untenlinks", 23},
    {u"diag. von untenrechts", 24},
}};

// The preview of a gradient kind, white to mid grey; made once per kind and kept for the program run.
const QIcon& vignettePreview(int Kind)
{
    // Slots 0 to 30 are indexed by the kind itself, so slots 0 and 1 stay empty for the kinds of
    // the table. The array is shared by all frames. A kind above 30 needs a larger array, because
    // the clamp would otherwise make it share slot 30.
    static std::array<QIcon, 31> cache;
    QIcon& icon = cache[size_t(std::clamp(Kind, 0, 30))];
    if (icon.isNull()) {
        QImage image(96, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            // The inner block destroys the graphics object before the image is turned into a
            // pixmap, so nothing is still open on the image when it is read.
            TGPGraphics graphics(&image);
            FillRectBlend(&graphics, TGPRectF(0, 0, 96, 40), 0xFFFFFFFF, 0xFF808080, TBlendFillType(Kind), true, 0.75f,
                          0.75f);
        }
        icon = QIcon(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

// Controls are built first and signals connected last, so filling the list, which already moves
// its current index, runs no handler. From then on an edit goes into the bound infos first and is
// reported afterwards: at once for buttons, colour and form, through Timer1 for the five number
// inputs. Until SetInfos binds infos, the handlers that write find none and return.
TFraBild::TFraBild(QWidget* Parent) : QWidget(Parent), MsgRangeError(this)
{
    setObjectName(QStringLiteral("FraBild"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(Label(this, QStringLiteral("Bild auswählen / ändern mit :")));
    BtnBild = Named(new TImgButton(this), "BtnBild");
    BtnBild->SetCaption(QStringLiteral("Bild-Infos"));
    top->addWidget(BtnBild);
    top->addStretch();
    outer->addLayout(top);
    CBVignette = Named(new TMyCheckBox(this), "CBVignette");
    CBVignette->setText(QStringLiteral("Vignette:"));
    outer->addWidget(CBVignette);

    PnVignette = Named(new TOrvPanel(this), "PnVignette");
    PnVignette->SetBevelOuter(bvNone);
    auto* column = new QVBoxLayout(PnVignette);
    column->setContentsMargins(16, 0, 0, 0);
    IITransparenz = IntInput(PnVignette, "IITransparenz", 0, 100, 1);
    IIDeckung = IntInput(PnVignette, "IIDeckung", 0, 100, 1);
    auto* shares = new QHBoxLayout;
    shares->addWidget(Label(PnVignette, QStringLiteral("Transparenz:")));
    shares->addWidget(IITransparenz);
    shares->addSpacing(12);
    shares->addWidget(Label(PnVignette, QStringLiteral("Deckung:")));
    shares->addWidget(IIDeckung);
    shares->addStretch();
    column->addLayout(shares);
    column->addWidget(Label(PnVignette, QStringLiteral("Ausblenden nach:")));
    auto radio = [](QWidget* Parent, const char* Name, const QString& Caption) {
        auto* button = Named(new TMyRadioButton(Parent), Name);
        button->setText(Caption);
        return button;
    };
    // These four share PnVignette as parent, and Qt makes radio buttons of one parent exclude each
    // other, so one fade target is chosen at a time.
    RBWeiss = radio(PnVignette, "RBWeiss", QStringLiteral("Weiß"));
    RBSchwarz = radio(PnVignette, "RBSchwarz", QStringLiteral("Schwarz"));
    RBFarbe = radio(PnVignette, "RBFarbe", QStringLiteral("Farbe:"));
    CBFarbe = Named(new TOrvColorBox(PnVignette), "CBFarbe");
    CBFarbe->setFixedSize(70, 28);
    RBHintergrund = radio(PnVignette, "RBHintergrund", QStringLiteral("Hintergrund"));
    auto* fade = new QHBoxLayout;
    fade->addWidget(RBWeiss);
    fade->addWidget(RBSchwarz);
    fade->addWidget(RBFarbe);
    fade->addWidget(CBFarbe);
    fade->addWidget(RBHintergrund);
    fade->addStretch();
    column->addLayout(fade);
    CBVerlauf = Named(new TDataComboBox(PnVignette), "CBVerlauf");
    CBVerlauf->setIconSize(QSize(96, 40));
    for (const TVignetteKind& kind : VignetteKinds) {
        // The kind travels as the item's data, so Value() yields the kind and not the row: the
        // second row gives 25, not 1.
        CBVerlauf->AddItem(QString::fromUtf16(kind.Caption), reinterpret_cast<void*>(qintptr(kind.Kind)));
        CBVerlauf->setItemIcon(CBVerlauf->count() - 1, vignettePreview(kind.Kind));
    }
    CBVerlauf->setMaxVisibleItems(4);
    // The caption above the box: beside its picture the box keeps room for the whole name of each form.
    column->addWidget(Label(PnVignette, QStringLiteral("Vignetten-Form:")));
    column->addWidget(CBVerlauf);

    GBVerlauf = Named(new TOrvGroupBox(PnVignette), "GBVerlauf");
    GBVerlauf->setTitle(QStringLiteral("Verlaufsbreite:"));
    auto* widths = new QGridLayout(GBVerlauf);
    // The group box as parent keeps this pair apart from the four fade buttons. With PnVignette as
    // parent, choosing a width mode would uncheck the fade target.
    RBVerlGleich = radio(GBVerlauf, "RBVerlGleich", QStringLiteral("Gleiche Breite:"));
    PnVerlGleich = Named(new TOrvPanel(GBVerlauf), "PnVerlGleich");
    PnVerlGleich->SetBevelOuter(bvNone);
    auto* same = new QHBoxLayout(PnVerlGleich);
    same->setContentsMargins(0, 0, 0, 0);
    IIVerlGleich = IntInput(PnVerlGleich, "IIVerlGleich", 0, 100, 1);
    same->addWidget(IIVerlGleich);
    same->addWidget(Label(PnVerlGleich, QStringLiteral("%")));
    RBVerlAnders = radio(GBVerlauf, "RBVerlAnders", QStringLiteral("Breiten\nanders:"));
    PnVerlAnders = Named(new TOrvPanel(GBVerlauf), "PnVerlAnders");
    PnVerlAnders->SetBevelOuter(bvNone);
    // One width below the other: side by side the captions have no room in the panel.
    auto* other = new QGridLayout(PnVerlAnders);
    other->setContentsMargins(0, 0, 0, 0);
    IIVerlHorz = IntInput(PnVerlAnders, "IIVerlHorz", 0, 100, 1);
    IIVerlVert = IntInput(PnVerlAnders, "IIVerlVert", 0, 100, 1);
    other->addWidget(Label(PnVerlAnders, QStringLiteral("Horizontal:")), 0, 0);
    other->addWidget(IIVerlHorz, 0, 1);
    other->addWidget(Label(PnVerlAnders, QStringLiteral("Vertikal:")), 1, 0);
    other->addWidget(IIVerlVert, 1, 1);
    other->setColumnStretch(2, 1);
    widths->addWidget(RBVerlGleich, 0, 0);
    widths->addWidget(PnVerlGleich, 0, 1);
    widths->addWidget(RBVerlAnders, 1, 0);
    widths->addWidget(PnVerlAnders, 1, 1);
    column->addWidget(GBVerlauf);
    outer->addWidget(PnVignette);
    FixFrameSize(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(BildReportDelayMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    SetupRangeError(MsgRangeError, false);
    // Each closure keeps its own input pointer; writeValue and modelValue tell the inputs apart by
    // that address.
    for (TIntInput* input : {IITransparenz, IIDeckung, IIVerlGleich, IIVerlHorz, IIVerlVert}) {
        input->OnRangeError = ShowRangeError(MsgRangeError);
        input->OnChangeValue = [this, input](QObject*) { valueChanged(input); };
        // Typed text is written at once and reported after a pause, or when the input is left.
        input->OnChangeText = [this, input](QObject*) {
            if (!FUpdating && OnTextChanged)
                OnTextChanged(this);
            if (!FUpdating && input->CanExit() && !input->Text().isEmpty())
                valueChanged(input);
        };
        input->OnExit = [this, input](QObject*) { afterChanging(input); };
    }
    connect(BtnBild, &QPushButton::clicked, this, [this] { BtnBildClick(); });
    connect(CBVignette, &QCheckBox::toggled, this, [this](bool Checked) {
        // The writing handlers share this guard: SetInfos raises FUpdating while it fills the
        // controls, and without it showing infos would write them back and report them.
        if (FUpdating || !FBildInfos)
            return;
        PnVignette->SetEnabled(Checked);
        FBildInfos->SetVignette(Checked);
        report(true);
    });
    // The enabled rules form a chain: panel, then group box, then the two width panels. A change
    // of the enabled state is expected to arrive here, which is why the rules call the next step
    // by hand only when the state stayed the same.
    PnVignette->OnChange = [this](QObject*) { vignettePanelChanged(); };
    GBVerlauf->OnChange = [this](QObject*) { widthPanelsRule(); };
    // The position in this array is the number cast to TVignetteModus, so RBFarbe stands for 2.
    // SetInfos repeats the same order; change both together.
    const std::array<TMyRadioButton*, 4> modes{RBWeiss, RBSchwarz, RBFarbe, RBHintergrund};
    for (int mode = 0; mode < 4; ++mode)
        connect(modes[size_t(mode)], &QRadioButton::toggled, this, [this, mode](bool On) {
            // A switch makes two buttons toggle, the old one off and the new one on. Acting on the
            // second alone gives one write and one report.
            if (!On || FUpdating || !FBildInfos)
                return;
            FBildInfos->SetVignetteModus(TVignetteModus(mode));
            CBFarbe->SetEnabled(PnVignette->Enabled() && RBFarbe->isChecked());
            report(false);
        });
    CBFarbe->OnBtnClick = AskFillColor;
    CBFarbe->OnChanged = [this](QObject*) {
        if (FUpdating || !FBildInfos)
            return;
        FBildInfos->SetVignetteFarbe(CBFarbe->GPColor());
        report(false);
    };
    connect(CBVerlauf, &QComboBox::currentIndexChanged, this, [this] {
        if (FUpdating || !FBildInfos)
            return;
        FBildInfos->SetVerlauf(TBlendFillType(CBVerlauf->Value()));
        gradientWidthRule();
        report(true);
    });
    for (TMyRadioButton* button : {RBVerlGleich, RBVerlAnders})
        connect(button, &QRadioButton::toggled, this, [this, button](bool On) {
            if (!On || FUpdating || !FBildInfos)
                return;
            FBildInfos->SetVerlAnders(button == RBVerlAnders);
            widthPanelsRule();
            report(true);
        });
}

void TFraBild::SetInfos(TBildInfos* BildInfos, bool IstFeld)
{
    // A pending report concerns the infos shown before.
    StopTimer();
    // The rollback lowers the flag on every way out, including the early return for null. In that
    // case the controls keep their old display, but the handlers write nothing because FBildInfos
    // is null.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FBildInfos = BildInfos;
    FIstFeld = IstFeld;
    if (!BildInfos)
        return;
    CBVignette->setChecked(BildInfos->Vignette());
    IITransparenz->SetValue(BildInfos->Transparenz());
    IIDeckung->SetValue(BildInfos->Deckung());
    CBVerlauf->SetValue(int(BildInfos->Verlauf()));
    const std::array<TMyRadioButton*, 4> modes{RBWeiss, RBSchwarz, RBFarbe, RBHintergrund};
    // The clamp keeps the index inside the array: a mode of 7 would show as RBHintergrund. It
    // touches the display, not the infos.
    modes[size_t(std::clamp(int(BildInfos->VignetteModus()), 0, 3))]->setChecked(true);
    CBFarbe->SetGPColor(BildInfos->VignetteFarbe());
    (BildInfos->VerlAnders() ? RBVerlAnders : RBVerlGleich)->setChecked(true);
    // Rounding instead of a plain cast keeps the shown percentage nearest to the stored fraction:
    // 0.297 shows as 30, where a cast would give 29.
    IIVerlGleich->SetValue(int(std::nearbyint(BildInfos->VerlGleich() * 100)));
    IIVerlHorz->SetValue(int(std::nearbyint(BildInfos->VerlHorz() * 100)));
    IIVerlVert->SetValue(int(std::nearbyint(BildInfos->VerlVert() * 100)));
    // When both the old and the new infos have a vignette, the panel stays enabled and reports no
    // change, yet the form may have gone from 6 to 2. The rules are then run by hand, or the width
    // box would keep the state of the infos before.
    const bool was = PnVignette->Enabled();
    PnVignette->SetEnabled(BildInfos->Vignette());
    if (was == PnVignette->Enabled())
        vignettePanelChanged();
}

void TFraBild::StopTimer()
{
    Timer1->stop();
}

// The value is already in the infos, so just the notification is outstanding. Call this before
// SetInfos or before hiding the frame, since both drop a waiting report.
void TFraBild::FlushReport()
{
    if (Timer1->isActive())
        Timer1Timer();
}

void TFraBild::hideEvent(QHideEvent* Event)
{
    StopTimer();
    QWidget::hideEvent(Event);
}

// Invalidation comes before OnChanged, so the listener meets infos that are already invalidated.
// Fade target and colour pass false; the other edits pass true.
void TFraBild::report(bool Invalidate)
{
    if (!FBildInfos)
        return;
    if (Invalidate)
        FBildInfos->Invalidate();
    if (OnChanged)
        OnChanged(this);
}

// The caller must have checked FBildInfos. The shares are clamped before the narrowing cast, as
// 300 would otherwise wrap to 44 in a uint8_t. Widths are stored as fractions, so 40 becomes 0.4.
void TFraBild::writeValue(TIntInput* Input)
{
    const int p = Input->Value();
    if (Input == IITransparenz)
        FBildInfos->SetTransparenz(uint8_t(std::clamp(p, 0, 100)));
    else if (Input == IIDeckung)
        FBildInfos->SetDeckung(uint8_t(std::clamp(p, 0, 100)));
    else if (Input == IIVerlGleich)
        FBildInfos->SetVerlGleich(p / 100.0f);
    else if (Input == IIVerlHorz)
        FBildInfos->SetVerlHorz(p / 100.0f);
    else if (Input == IIVerlVert)
        FBildInfos->SetVerlVert(p / 100.0f);
}

// The inverse of writeValue, in whole percent so that valueChanged can compare it with the input.
// The last return serves IIVerlVert without a test, so a further input needs its own branch here
// and in writeValue.
int TFraBild::modelValue(TIntInput* Input) const
{
    if (Input == IITransparenz)
        return FBildInfos->Transparenz();
    if (Input == IIDeckung)
        return FBildInfos->Deckung();
    if (Input == IIVerlGleich)
        return int(std::nearbyint(FBildInfos->VerlGleich() * 100));
    if (Input == IIVerlHorz)
        return int(std::nearbyint(FBildInfos->VerlHorz() * 100));
    return int(std::nearbyint(FBildInfos->VerlVert() * 100));
}

// Typing 45 writes 45 and starts the timer. If the input announces 45 again after the report, the
// timer is idle and the infos hold 45, so no second report follows. While the timer runs, even an
// equal value restarts the pause.
void TFraBild::valueChanged(TIntInput* Input)
{
    if (FUpdating || !FBildInfos)
        return;
    // A value the infos hold already, with nothing pending, was reported when typing ended.
    if (!Timer1->isActive() && modelValue(Input) == Input->Value())
        return;
    Timer1->stop();
    writeValue(Input);
    Timer1->start();
}

// The five inputs share one timer, so leaving one of them also delivers a change made in another;
// that value was written when it was accepted.
void TFraBild::afterChanging(TIntInput* Input)
{
    // Leaving an input reports what is still waiting for the timer.
    if (FUpdating || !FBildInfos || !Timer1->isActive())
        return;
    Timer1->stop();
    writeValue(Input);
    report(true);
}

// The stop matters when FlushReport calls this early: the timer still running would otherwise
// report a second time.
void TFraBild::Timer1Timer()
{
    Timer1->stop();
    report(true);
}

void TFraBild::BtnBildClick()
{
    if (!FBildInfos)
        return;
    if (TDlgBildQuelle::Execute(FBildInfos))
        report(true);
}

// Brings everything that depends on the panel's state up to date. It tests neither FUpdating nor
// the infos, because it must also work while SetInfos fills the frame.
void TFraBild::vignettePanelChanged()
{
    CBFarbe->SetEnabled(PnVignette->Enabled() && RBFarbe->isChecked());
    gradientWidthRule();
}

// Widths apply to kinds 6 to 19, "Quadrat mittig" to "Oval"; 5 and 20 switch the box off. Going
// from 6 to 16 leaves it enabled, so the panels are then refreshed directly instead of through
// OnChange.
void TFraBild::gradientWidthRule()
{
    const int kind = CBVerlauf->Value();
    const bool was = GBVerlauf->Enabled();
    GBVerlauf->SetEnabled(PnVignette->Enabled() && kind >= 6 && kind <= 19);
    if (was == GBVerlauf->Enabled())
        widthPanelsRule();
}

// At most one of the two panels is enabled, and none while the group box is disabled.
void TFraBild::widthPanelsRule()
{
    PnVerlGleich->SetEnabled(GBVerlauf->Enabled() && RBVerlGleich->isChecked());
    PnVerlAnders->SetEnabled(GBVerlauf->Enabled() && RBVerlAnders->isChecked());
}
