// The text-formatting frame of form and shape text: writes every change into the bound text settings at once.
#include "editors/textframes/fratextinfos.h"

#include "editors/dlgsonderzeichen.h"
#include "editors/textframes/textstyleimages.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"
#include "widgets/wholetext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace {

// Shows and edits the direction, alignment, line height and overflow settings of one bound
// TTextInfo, which carries an old and a new alignment model. SetInfos loads the controls under
// FChanging; user input then goes into FInfo first and is reported through the callbacks
// afterwards. UpdateControls derives the visible settings page and the enabled inputs from the
// controls, and setPage fits the height to that page. UpdateOneLineOptions decides from the last
// text given to TextChanged whether the vertical and curved directions can be chosen. It is
// therefore asked again when the alignment model or the word break changes.
constexpr int TextInfosHelpContext = 62;
// Shows the spaces of the line-separator replacement.
const QChar VisibleSpace(0x02FD);

} // namespace

TFraTextInfos::TFraTextInfos(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraTextInfos"));
    SetHelpContext(this, TextInfosHelpContext);
    createDirectionGroup();
    createSettingsPages();
    createAlignmentPages();

    // One column: the settings of some directions need the frame's whole width for their captions.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GBRichtung);
    layout->addWidget(PCTextRichtung);
    layout->addWidget(PCAusrichtung);
    layout->addStretch(1);

    // Connected last: the handlers need the finished controls, and the defaults set while building
    // must not count as input.
    connectHandlers();
    new TDirectionHintTracker(GBRichtung, [this](QWidget* Child) { directionHover(Child); });
}

TFraTextInfos::~TFraTextInfos()
{
    // A hint shown for one of the buttons must not outlive them.
    CancelHintInside(this);
}

void TFraTextInfos::createDirectionGroup()
{
    GBRichtung = NewFrameGroup(this, "GBRichtung", " Textrichtung: ");
    RBRichtNormal = NewDirectionButton(GBRichtung, trNormal);
    RBRichtNachUnten = NewDirectionButton(GBRichtung, trNachUnten);
    RBRichtNachOben = NewDirectionButton(GBRichtung, trNachOben);
    RBRichtGedreht = NewDirectionButton(GBRichtung, trGedreht);
    PnGedreht = CreateAnglePanel(GBRichtung, FIGedreht);
    RBRichtSenkrecht = NewDirectionButton(GBRichtung, trSenkrecht);
    RBRichtKreisfoermig = NewDirectionButton(GBRichtung, trKreisfoermig);
    RBRichtGeschwungen = NewDirectionButton(GBRichtung, trGeschwungen);
    RBRichtFormFuellung = NewDirectionButton(GBRichtung, trFormFuellung);
    RBRichtDeformieren = NewDirectionButton(GBRichtung, trDeformiert);
    // The choice before the first binding; SetInfos replaces it with the direction of the bound
    // settings.
    RBRichtNormal->setChecked(true);
    // Stays hidden until SetInfos is called with trKreisfoermig among the allowed directions.
    RBRichtKreisfoermig->hide();

    // Two columns side by side, so that the settings below get the frame's whole width.
    auto* columns = new QHBoxLayout(GBRichtung);
    columns->setSpacing(12);
    // Adds one column to the row; the closing stretch keeps its buttons at the top when the other
    // column is taller.
    const auto column = [columns](std::initializer_list<QWidget*> Items) {
        auto* items = new QVBoxLayout;
        items->setSpacing(2);
        for (QWidget* item : Items)
            items->addWidget(item);
        items->addStretch();
        columns->addLayout(items);
    };
    column({RBRichtNormal, RBRichtNachUnten, RBRichtNachOben, RBRichtGedreht, PnGedreht});
    column({RBRichtSenkrecht, RBRichtKreisfoermig, RBRichtGeschwungen, RBRichtFormFuellung, RBRichtDeformieren});
    columns->addStretch();
}

void TFraTextInfos::createSettingsPages()
{
    // The settings follow the direction; the user never picks a page, so there are no tabs.
    PCTextRichtung = new QStackedWidget(this);
    PCTextRichtung->setObjectName(QStringLiteral("PCTextRichtung"));
    TSLeer = NewStackPage(PCTextRichtung, "TSLeer");

    // Assigns the returned pointers to the TDirectionPages part of the frame, which makes
    // TSKreisfoermig, TSGeschwungen and their inputs usable as members and lets the helpers take
    // *this.
    static_cast<TDirectionPages&>(*this) = CreateDirectionPages(PCTextRichtung);

    TSTextFuellung = NewStackPage(PCTextRichtung, "TSTextFuellung");
    CPTextFuellung = new TOrvCheckPanel(TSTextFuellung);
    CPTextFuellung->setObjectName(QStringLiteral("CPTextFuellung"));
    CPTextFuellung->SetCaption(QStringLiteral("Zeilentrenner werden ersetzt ..."));
    CPTextFuellung->SetChecked(true);
    EdtLFChars = new QLineEdit(CPTextFuellung);
    KeepWholeText(EdtLFChars);
    EdtLFChars->setObjectName(QStringLiteral("EdtLFChars"));
    BtnSonderzeichen = new TImgSpeedBtn(CPTextFuellung);
    BtnSonderzeichen->setObjectName(QStringLiteral("BtnSonderzeichen"));
    BtnSonderzeichen->setToolTip(QStringLiteral("Sonderzeichen auswählen ..."));
    BtnSonderzeichen->SetEnabledImages(&TextStyleImages());
    BtnSonderzeichen->SetEnabledIndex(ImgSonderzeichen);
    BtnSonderzeichen->setFixedSize(26, 24);
    auto* replace = new QGridLayout(CPTextFuellung);
    replace->setContentsMargins(10, 22, 10, 8);
    replace->addWidget(NewFrameLabel(CPTextFuellung, "... durch folgende Zeichenfolge:"), 0, 0, 1, 2);
    replace->addWidget(EdtLFChars, 1, 0);
    replace->addWidget(BtnSonderzeichen, 1, 1);
    replace->addWidget(NewFrameLabel(CPTextFuellung, "(˽ = Leerzeichen)"), 2, 0, 1, 2);
    auto* fill = new QVBoxLayout(TSTextFuellung);
    fill->addWidget(CPTextFuellung);
    fill->addStretch();
}

void TFraTextInfos::createAlignmentPages()
{
    const QStringList horz = HorzAlignmentCaptions();
    const QStringList vert = VertAlignmentCaptions();

    PCAusrichtung = new TMyPageControl(this);
    PCAusrichtung->setObjectName(QStringLiteral("PCAusrichtung"));
    TSNeueAusricht = new TMyTabSheet(PCAusrichtung);
    TSNeueAusricht->setObjectName(QStringLiteral("TSNeueAusricht"));
    TSNeueAusricht->SetCaption(QStringLiteral("Neue ..."));
    TSAlteAusricht = new TMyTabSheet(PCAusrichtung);
    TSAlteAusricht->setObjectName(QStringLiteral("TSAlteAusricht"));
    TSAlteAusricht->SetCaption(QStringLiteral("Alte ..."));

    GBNAusrichtung = NewFrameGroup(TSNeueAusricht, "GBNAusrichtung", " ... Textausrichtung:");
    // Offers the two justified kinds on top of the plain alignments. The box is given captions
    // alone and its value is cast straight to TBTJustification, so the order of this list has to
    // agree with that enum.
    CBNHorzAusrichtung = NewValueBox(GBNAusrichtung, "CBNHorzAusrichtung",
                                     horz + QStringList{QStringLiteral("Blocksatz"), QStringLiteral("Blockfüllung")});
    CBNVertAusrichtung = NewValueBox(GBNAusrichtung, "CBNVertAusrichtung", vert);
    auto* newAlign = new QGridLayout(GBNAusrichtung);
    newAlign->addWidget(NewFrameLabel(GBNAusrichtung, "Horizontal:"), 0, 0);
    newAlign->addWidget(CBNHorzAusrichtung, 0, 1);
    newAlign->addWidget(NewFrameLabel(GBNAusrichtung, "Vertikal:"), 1, 0);
    newAlign->addWidget(CBNVertAusrichtung, 1, 1);
    FIZeilenhoehe = NewFrameInput(TSNeueAusricht, "FIZeilenhoehe", 50, 200, 1);
    CBVarCharWidth = NewFrameCheck(TSNeueAusricht, "CBVarCharWidth", "Variable Zeichenbreite");
    CBVarCharWidth->setToolTip(HintLines("Bei Blocksatz kann die\r\nZeichenbreite geändert werden."));
    CBTextFill = NewFrameCheck(TSNeueAusricht, "CBTextFill", "Text wiederholen");
    CBAddDescent = NewFrameCheck(TSNeueAusricht, "CBAddDescent", "Platz für Unterlängen immer berücksichtigen");
    auto* lineHeight = new QHBoxLayout;
    lineHeight->addWidget(NewFrameLabel(TSNeueAusricht, "Zeilenhöhe:"));
    lineHeight->addWidget(FIZeilenhoehe);
    lineHeight->addWidget(NewFrameLabel(TSNeueAusricht, "%"));
    lineHeight->addStretch();
    auto* switches = new QVBoxLayout;
    switches->addLayout(lineHeight);
    switches->addWidget(CBVarCharWidth);
    switches->addWidget(CBTextFill);
    switches->addStretch();
    // The longest caption takes the page's whole width below the others.
    auto* newPageLayout = new QGridLayout(TSNeueAusricht);
    newPageLayout->addWidget(GBNAusrichtung, 0, 0);
    newPageLayout->addLayout(switches, 0, 1);
    newPageLayout->addWidget(CBAddDescent, 1, 0, 1, 2);
    newPageLayout->setColumnStretch(1, 1);

    GBAAusrichtung = NewFrameGroup(TSAlteAusricht, "GBAAusrichtung", " ... Textausrichtung:");
    // The old model has no justified text, so this box gets the plain captions; its value is cast
    // to TStringAlignment, not to TBTJustification.
    CBAHorzAusrichtung = NewValueBox(GBAAusrichtung, "CBAHorzAusrichtung", horz);
    CBAVertAusrichtung = NewValueBox(GBAAusrichtung, "CBAVertAusrichtung", vert);
    LbVertAusrichtung = NewFrameLabel(GBAAusrichtung, "Vertikal:");
    LbVertAusrichtung->setObjectName(QStringLiteral("LbVertAusrichtung"));
    auto* oldAlign = new QGridLayout(GBAAusrichtung);
    oldAlign->addWidget(NewFrameLabel(GBAAusrichtung, "Horizontal:"), 0, 0);
    oldAlign->addWidget(CBAHorzAusrichtung, 0, 1);
    oldAlign->addWidget(LbVertAusrichtung, 1, 0);
    oldAlign->addWidget(CBAVertAusrichtung, 1, 1);
    GBLangerText = NewFrameGroup(TSAlteAusricht, "GBLangerText", " Zu langen Text ... ");
    RBAbschneiden = NewFrameRadio(GBLangerText, "RBAbschneiden", "... abschneiden", "");
    RBUmbrechen = NewFrameRadio(GBLangerText, "RBUmbrechen", "... auf mehrere Zeilen\n    umbrechen", "");
    RBAbschneiden->setChecked(true);
    auto* longText = new QVBoxLayout(GBLangerText);
    longText->addWidget(RBAbschneiden);
    longText->addWidget(RBUmbrechen);
    auto* oldPageLayout = new QHBoxLayout(TSAlteAusricht);
    oldPageLayout->addWidget(GBAAusrichtung);
    oldPageLayout->addWidget(GBLangerText, 1);
    PCAusrichtung->SetActivePage(TSNeueAusricht);
    PCAusrichtung->setMinimumHeight(150);
}

// The handlers share one pattern: leave while FChanging is set or nothing is bound, write the
// value into FInfo, adapt dependent controls where there are any, then report. Listeners so find
// the new value already stored. A new handler needs the same check at its start, or loading
// settings would write them back and report a change.
void TFraTextInfos::connectHandlers()
{
    // Gives the shared helpers the settings to edit, or nullptr while loading. It reads the
    // members at each call, so a later SetInfos needs no new connection.
    const auto editable = [this] { return FChanging ? nullptr : FInfo; };
    ConnectDirectionButtons(
        {{RBRichtNormal, trNormal},
         {RBRichtNachUnten, trNachUnten},
         {RBRichtNachOben, trNachOben},
         {RBRichtGedreht, trGedreht},
         {RBRichtSenkrecht, trSenkrecht},
         {RBRichtKreisfoermig, trKreisfoermig},
         {RBRichtGeschwungen, trGeschwungen},
         {RBRichtFormFuellung, trFormFuellung},
         {RBRichtDeformieren, trDeformiert}},
        this, editable, [this] { UpdateControls(); }, [this] { changed(); });
    ConnectAngleInput(FIGedreht, editable, [this] { changed(); });

    // Passes on that the text of an input changed and stores nothing; the line height is stored in
    // OnChangeValue below.
    for (TFloatInput* input : {FIGedreht, FIZeilenhoehe})
        input->OnChangeText = [this](QObject*) {
            if (OnChangeInput)
                OnChangeInput(this);
        };
    FIZeilenhoehe->OnChangeValue = [this](QObject*) {
        // The input works in percent, the settings hold a factor: 1.2 is compared as 120, and an
        // input of 150 is stored as 1.5. If the input already shows the stored factor, nothing is
        // written and no change is reported.
        if (FChanging || !FInfo || InputShows(FIZeilenhoehe, double(FInfo->Zeilenhoehe()) * 100.0))
            return;
        FInfo->SetZeilenhoehe(float(FIZeilenhoehe->Value() / 100.0));
        changed();
    };
    ConnectDirectionPages(
        *this, this, editable, [this] { UpdateControls(); }, [this] { changed(); },
        [this] {
            if (OnChangeInput)
                OnChangeInput(this);
        });

    // The tab is itself a setting: the active page says which alignment model the text uses. The
    // model is stored before the rest because UpdateOneLineOptions asks FInfo whether the text
    // counts as one line.
    PCAusrichtung->OnChange = [this](QObject*) {
        if (FChanging || !FInfo)
            return;
        FInfo->SetNeueAusricht(PCAusrichtung->ActivePage() == TSNeueAusricht);
        UpdateControls();
        changed();
        UpdateOneLineOptions();
    };
    // The horizontal values of the two models are kept apart: this box writes AlignmentH, the box
    // of the new model writes Justification. Changing one leaves the other as it was.
    connect(CBAHorzAusrichtung, &QComboBox::currentIndexChanged, this, [this] {
        if (FChanging || !FInfo)
            return;
        FInfo->SetAlignmentH(TStringAlignment(CBAHorzAusrichtung->Value()));
        alignmentChanged();
    });
    connect(CBNHorzAusrichtung, &QComboBox::currentIndexChanged, this, [this] {
        if (FChanging || !FInfo)
            return;
        FInfo->SetJustification(TBTJustification(CBNHorzAusrichtung->Value()));
        alignmentChanged();
    });
    // Both models share the vertical alignment: each box shows what the other one set.
    for (auto [box, other] :
         {std::pair{CBAVertAusrichtung, CBNVertAusrichtung}, std::pair{CBNVertAusrichtung, CBAVertAusrichtung}})
        connect(box, &QComboBox::currentIndexChanged, this, [this, box = box, other = other] {
            if (FChanging || !FInfo)
                return;
            FInfo->SetAlignmentV(TStringAlignment(box->Value()));
            // Without the blocker, setting the other box would run its handler too, which would
            // store the value a second time and report the one change twice.
            const QSignalBlocker blocker(other);
            other->SetValue(box->Value());
            alignmentChanged();
        });
    for (TMyRadioButton* button : {RBAbschneiden, RBUmbrechen})
        connect(button, &QAbstractButton::toggled, this, [this](bool On) {
            // A switch between the two buttons toggles both, one off and one on. Only the one
            // going on is handled, so the change is stored and reported once.
            if (!On || FChanging || !FInfo)
                return;
            FInfo->SetWordBreak(RBUmbrechen->isChecked());
            changed();
            // Whether the text counts as a single line is asked again after the word break has
            // changed.
            UpdateOneLineOptions();
        });

    // These two switches have no effect on other controls, so one handler serves both through a
    // pointer to the setter. CBTextFill has its own handler because it can also change the shown
    // settings page.
    const std::pair<TMyCheckBox*, void (TTextInfo::*)(bool)> switches[] = {
        {CBVarCharWidth, &TTextInfo::SetVarCharWidth}, {CBAddDescent, &TTextInfo::SetAddDescent}};
    for (const auto& [box, setter] : switches)
        connect(box, &QAbstractButton::toggled, this, [this, setter = setter](bool On) {
            if (FChanging || !FInfo)
                return;
            std::invoke(setter, *FInfo, On);
            changed();
        });
    connect(CBTextFill, &QAbstractButton::toggled, this, [this](bool On) {
        if (FChanging || !FInfo)
            return;
        FInfo->SetTextFill(On);
        // Repeating text can bring up or remove the page for the line-separator replacement.
        UpdateControls();
        changed();
    });
    CPTextFuellung->OnChecked = [this](QObject*) {
        if (FChanging || !FInfo)
            return;
        FInfo->SetLFExchange(CPTextFuellung->Checked());
        changed();
    };
    EdtLFChars->installEventFilter(this);
    connect(EdtLFChars, &QLineEdit::textChanged, this, [this](const QString& Text) {
        if (FChanging || !FInfo)
            return;
        QString stored = Text;
        // The visible sign stands for a space in the input only; the settings get real spaces.
        // Shown as ",˽" the replacement is stored as ", ". A sign typed by the user as such is
        // therefore stored as a space too.
        stored.replace(VisibleSpace, QLatin1Char(' '));
        FInfo->SetLFExChars(stored);
        changed();
    });
    connect(BtnSonderzeichen, &TCustomSpeedBtn::clicked, this, [this] { insertSpecialCharacter(); });
}

// The order matters: FChanging is set before the first control is touched, and UpdateControls
// comes last because it reads the controls filled above it. The guard clears the flag on the early
// return as well. Erlaubt decides which of the special directions have a visible button; it does
// not alter the direction stored in Info.
void TFraTextInfos::SetInfos(TTextInfo* Info, TTextRichtungen Erlaubt)
{
    FChanging = true;
    FInfo = Info;
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard{FChanging};
    // Unbound (the field went): the inputs keep what they show and change nothing.
    if (!FInfo)
        return;

    PCAusrichtung->SetActivePage(FInfo->NeueAusricht() ? TSNeueAusricht : TSAlteAusricht);
    CBAHorzAusrichtung->SetValue(int(FInfo->AlignmentH()));
    // Both vertical boxes are filled from the same AlignmentV, here and below. Their handlers are
    // held off by FChanging, so neither copies its value to the other during loading.
    CBAVertAusrichtung->SetValue(int(FInfo->AlignmentV()));
    (FInfo->WordBreak() ? RBUmbrechen : RBAbschneiden)->setChecked(true);
    CBNHorzAusrichtung->SetValue(int(FInfo->Justification()));
    CBNVertAusrichtung->SetValue(int(FInfo->AlignmentV()));

    FIZeilenhoehe->SetValue(double(FInfo->Zeilenhoehe()) * 100.0);
    CBAddDescent->setChecked(FInfo->AddDescent());
    CBVarCharWidth->setChecked(FInfo->VarCharWidth());
    CBTextFill->setChecked(FInfo->TextFill());

    // Covers all directions known to DirectionButton. The button is checked even if Erlaubt hides
    // it below, so the frame still reflects what is stored.
    if (TMyRadioButton* button = DirectionButton(FInfo->TextRichtung()))
        button->setChecked(true);
    FIGedreht->SetValue(AngleInputValue(FInfo->TxtAngle()));

    // The circle page is filled just when the direction is allowed; otherwise its inputs keep
    // their former values behind the hidden button.
    if (HasTextRichtung(Erlaubt, trKreisfoermig)) {
        RBRichtKreisfoermig->show();
        GBKreisfoermig->show();
        LoadCirclePage(*this, *FInfo);
    } else {
        RBRichtKreisfoermig->hide();
    }
    if (HasTextRichtung(Erlaubt, trGeschwungen)) {
        RBRichtGeschwungen->show();
        LoadPathPage(*this, *FInfo);
    } else {
        RBRichtGeschwungen->hide();
    }
    RBRichtFormFuellung->setVisible(HasTextRichtung(Erlaubt, trFormFuellung));
    RBRichtDeformieren->setVisible(HasTextRichtung(Erlaubt, trDeformiert));

    CPTextFuellung->SetChecked(FInfo->LFExchange());
    QString shown = FInfo->LFExChars();
    // The reverse of the replacement made when EdtLFChars changes, so stored spaces can be seen
    // and counted in the input.
    shown.replace(QLatin1Char(' '), VisibleSpace);
    EdtLFChars->setText(shown);
    // Runs while FChanging is still set, so page switches made in it do not count as input. For
    // form-filling text it can nevertheless move FInfo to the new alignment model.
    UpdateControls();
}

void TFraTextInfos::TextChanged(const QString& Text)
{
    // Kept because the one-line question comes up again without new text, when the alignment model
    // or the word break changes.
    FText = Text;
    UpdateOneLineOptions();
}

// Directions in DoDisable are disabled and those missing from it enabled again, so the caller
// passes the full set each time. Visibility, the checked button and the bound settings stay as
// they are.
void TFraTextInfos::FormChanged(TTextRichtungen DoDisable)
{
    RBRichtKreisfoermig->setEnabled(!HasTextRichtung(DoDisable, trKreisfoermig));
    RBRichtGeschwungen->setEnabled(!HasTextRichtung(DoDisable, trGeschwungen));
    RBRichtFormFuellung->setEnabled(!HasTextRichtung(DoDisable, trFormFuellung));
}

void TFraTextInfos::ChangeEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    setEnabled(Value);
    // The groups carry an enabled state of their own, which directionHover reads from GBRichtung,
    // so it is set along with that of the widget.
    for (TOrvGroupBox* group : {GBRichtung, GBAAusrichtung, GBLangerText, GBNAusrichtung})
        group->SetEnabled(Value);
    // The angle belongs to the rotated direction: enabling the frame while another direction is
    // checked leaves the panel disabled, just as UpdateControls would.
    PnGedreht->SetEnabled(Value && RBRichtGedreht->isChecked());
}

// Maps a direction to its button. The nullptr at the end covers a value outside the listed ones,
// and SetInfos then leaves the previous choice.
TMyRadioButton* TFraTextInfos::DirectionButton(TTextRichtung Richtung) const
{
    switch (Richtung) {
    case trNormal: return RBRichtNormal;
    case trNachUnten: return RBRichtNachUnten;
    case trNachOben: return RBRichtNachOben;
    case trGedreht: return RBRichtGedreht;
    case trSenkrecht: return RBRichtSenkrecht;
    case trKreisfoermig: return RBRichtKreisfoermig;
    case trGeschwungen: return RBRichtGeschwungen;
    case trFormFuellung: return RBRichtFormFuellung;
    case trDeformiert: return RBRichtDeformieren;
    }
    return nullptr;
}

// Works from the checked button, the active tab and CBTextFill rather than from FInfo, so those
// must be up to date before the call. It can be repeated without harm, since it sets states
// instead of toggling them.
void TFraTextInfos::UpdateControls()
{
    PnGedreht->SetEnabled(RBRichtGedreht->isChecked());
    const bool circle = RBRichtKreisfoermig->isChecked();
    const bool curved = RBRichtGeschwungen->isChecked();
    const bool filling = RBRichtFormFuellung->isChecked();
    // Circular, curved and form-filling text have no vertical alignment to choose, so the boxes of
    // both models are disabled together.
    const bool vertical = !(circle || curved || filling);
    LbVertAusrichtung->setEnabled(vertical);
    CBAVertAusrichtung->setEnabled(vertical);
    CBNVertAusrichtung->setEnabled(vertical);

    const bool newModel = PCAusrichtung->ActivePage() == TSNeueAusricht;
    // The first match wins. Circular, curved and form-filling text have their own settings.
    // Vertical text gets the empty page even if CBTextFill is checked. For the remaining
    // directions the replacement page appears when text is repeated, which counts in the new model
    // alone: a checked CBTextFill with the old tab active still gives the empty page.
    if (circle)
        setPage(TSKreisfoermig);
    else if (curved)
        setPage(TSGeschwungen);
    else if (filling)
        setPage(TSTextFuellung);
    else if (RBRichtSenkrecht->isChecked())
        setPage(TSLeer);
    else if (newModel && CBTextFill->isChecked())
        setPage(TSTextFuellung);
    else
        setPage(TSLeer);

    // Text that fills the form always uses the new alignment model.
    if (filling) {
        // The new page is made active before the old tab disappears, so the active page is not the
        // one being hidden.
        PCAusrichtung->SetActivePage(TSNeueAusricht);
        TSAlteAusricht->SetTabVisible(false);
        // While SetInfos is loading, the OnChange handler of PCAusrichtung returns at once, so the
        // model has to be set here. The check avoids a needless write and a second look at the
        // one-line options.
        if (FInfo && !FInfo->NeueAusricht()) {
            FInfo->SetNeueAusricht(true);
            UpdateOneLineOptions();
        }
    } else {
        TSAlteAusricht->SetTabVisible(true);
    }
}

// Without bound settings both directions are disabled. The buttons are merely disabled: a vertical
// or curved direction that is already checked stays chosen when the text gets a second line.
void TFraTextInfos::UpdateOneLineOptions()
{
    const bool oneLine = FInfo && FInfo->OnlyOneLine(FText);
    RBRichtSenkrecht->setEnabled(oneLine);
    RBRichtGeschwungen->setEnabled(oneLine);
}

void TFraTextInfos::setPage(QWidget* Page)
{
    PCTextRichtung->setCurrentWidget(Page);
    // The settings take the room of the shown direction only, so another direction's room stays no empty band; a
    // frame sized to fit its contents keeps fitting them.
    // A page may claim a height for its width and still give none (-1) before its layout has a width.
    const int forWidth = Page->hasHeightForWidth() ? Page->heightForWidth(width()) : -1;
    // Takes the height for the current width if the page gives one. A result of -1 leads to the
    // size hint instead, and a hint of -1 to 0, so the fixed height is never negative.
    PCTextRichtung->setFixedHeight(forWidth >= 0 ? forWidth : std::max(0, Page->sizeHint().height()));
    // Equal minimum and maximum mean that the frame's height was fixed from outside or by an
    // earlier pass here. Such a frame does not follow its contents by itself, so its height is
    // computed anew; otherwise the surrounding layout decides.
    if (minimumHeight() == maximumHeight()) {
        // Makes the layout take in the page's new height first; the totals below could otherwise
        // still be those of the previous page.
        layout()->activate();
        const int total = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : -1;
        setFixedHeight(total >= 0 ? total : std::max(0, layout()->totalSizeHint().height()));
    }
}

void TFraTextInfos::changed()
{
    if (OnChange)
        OnChange(this);
}

// Listeners for the alignment are told before the general change notice; callers store the new
// value in FInfo beforehand.
void TFraTextInfos::alignmentChanged()
{
    if (OnTextAusrChanged)
        OnTextAusrChanged(this);
    changed();
}

void TFraTextInfos::insertSpecialCharacter()
{
    QString fontName = EdtLFChars->font().family();
    // Execute works on these local variables. After a cancel nothing is inserted and the input
    // stays unchanged.
    QChar ch;
    if (TDlgSonderzeichen::Execute(fontName, ch, false, false) == mrCancel)
        return;
    // Replaces a selection or inserts at the cursor, and fires textChanged, whose handler stores
    // the result.
    EdtLFChars->insert(QString(ch));
}

bool TFraTextInfos::eventFilter(QObject* Watched, QEvent* Event)
{
    // Spaces are typed as a visible sign and stored as spaces again.
    if (Watched == EdtLFChars && Event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(Event)->text() == QLatin1String(" ")) {
        // Inserted through the edit, so a selection is replaced as with a typed space and
        // textChanged stores the text. Returning true stops the key, which would otherwise add a
        // real space as well.
        EdtLFChars->insert(QString(VisibleSpace));
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

// A disabled group counts as no button under the mouse. For a disabled button the standard hint
// text is first offered to OnGetDisabledText, where the host can put in its own reason; without a
// handler the standard text is used.
void TFraTextInfos::directionHover(QWidget* Child)
{
    if (!GBRichtung->Enabled())
        Child = nullptr;
    QString text = OneLineOptionHint();
    if (Child && !Child->isEnabled() && OnGetDisabledText)
        OnGetDisabledText(this, Child, text);
    ShowDirectionHint(Child, text);
}
