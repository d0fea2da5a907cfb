// Shared parts of the text-direction frames: angle rule, path-type captions and the disabled-option hint.
#include "editors/textframes/textframeparts.h"

#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/myhintwindow.h"
#include "widgets/numedit.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

// Builds the controls that text-direction frames have in common, loads a text's settings into them
// and writes the user's changes back. The Create and New functions make the widgets, the Load
// functions copy a TTextInfo into them, and the Connect functions install the handlers for the way
// back. Those handlers ask Editable for the target at each change and write nothing when it
// answers null, which keeps loading free of feedback. Angle inputs pass through InputShows first,
// so a clamped or rounded display does not replace the stored value. TDirectionHintTracker works
// apart from this and reports the option under the mouse.
QString OneLineOptionHint()
{
    return QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!");
}

// Angles above 180 count as negative turns: 350 gives -10, 270 gives -90, and 200 gives -160,
// which is held at -90. The others are held at 90 from above, so 120 and exactly 180 both show 90.
// The result can therefore differ from the stored angle, which is why ConnectAngleInput compares
// before it writes.
double AngleInputValue(float StoredAngle)
{
    if (StoredAngle > 180)
        return std::max(double(StoredAngle) - 360.0, -90.0);
    return std::min(double(StoredAngle), 90.0);
}

// Reverses AngleInputValue for angles the input can show: -30 is stored as 330 and comes back as
// -30, while 0 stays 0 and does not become 360.
float StoredAngle(double InputValue)
{
    return float(InputValue < 0 ? InputValue + 360.0 : InputValue);
}

void SetupFrameInput(TFloatInput* Input, double Min, double Max, int Precision)
{
    Input->SetMin(Min);
    Input->SetMax(Max);
    Input->SetIncrement(1);
    Input->SetPrecision(Precision);
    Input->SetWrap(false);
    Input->SetSoundOnError(sndNone);
}

// Repeats clamping and rounding on Value and compares the result exactly, without a tolerance.
// With one decimal, 33.333 becomes 333.33, then 333, then 33.3, so an input at 33.3 counts as
// showing it. Min must not exceed Max, as std::clamp requires.
bool InputShows(const TFloatInput* Input, double Value)
{
    const double scale = std::pow(10.0, Input->Precision());
    return Input->Value() == std::round(std::clamp(Value, Input->Min(), Input->Max()) * scale) / scale;
}

// Only the pair "\r\n" is replaced, a lone "\r" stays. The bytes are read as UTF-8 because
// captions hold umlauts, while object names elsewhere are plain ASCII and go through fromLatin1.
QString HintLines(const char* Text)
{
    return QString::fromUtf8(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

TMyRadioButton* NewFrameRadio(QWidget* Parent, const char* Name, const char* Caption, const char* Hint)
{
    auto* button = new TMyRadioButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setText(HintLines(Caption));
    button->setToolTip(HintLines(Hint));
    return button;
}

TOrvGroupBox* NewFrameGroup(QWidget* Parent, const char* Name, const char* Caption)
{
    auto* group = new TOrvGroupBox(Parent);
    group->setObjectName(QString::fromLatin1(Name));
    group->setTitle(QString::fromUtf8(Caption));
    return group;
}

TDataComboBox* NewValueBox(QWidget* Parent, const char* Name, const QStringList& Captions)
{
    auto* box = new TDataComboBox(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    // The index travels inside the pointer-sized data slot of the entry; it is a number in
    // disguise and must not be dereferenced. The first caption gets 0, so the order of Captions
    // decides which value each one stands for.
    for (int i = 0; i < Captions.size(); ++i)
        box->AddItem(Captions[i], reinterpret_cast<void*>(intptr_t(i)));
    return box;
}

TFloatInput* NewFrameInput(QWidget* Parent, const char* Name, double Min, double Max, int Precision)
{
    auto* input = new TFloatInput(Parent);
    input->setObjectName(QString::fromLatin1(Name));
    SetupFrameInput(input, Min, Max, Precision);
    input->setFixedSize(80, 24);
    return input;
}

TMyCheckBox* NewFrameCheck(QWidget* Parent, const char* Name, const char* Caption)
{
    auto* box = new TMyCheckBox(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    box->setText(QString::fromUtf8(Caption));
    return box;
}

QLabel* NewFrameLabel(QWidget* Parent, const char* Caption)
{
    return new QLabel(QString::fromUtf8(Caption), Parent);
}

// addWidget appends, so the order of the calls fixes the page's index in the stack.
QWidget* NewStackPage(QStackedWidget* Stack, const char* Name)
{
    auto* page = new QWidget(Stack);
    page->setObjectName(QString::fromLatin1(Name));
    Stack->addWidget(page);
    return page;
}

// The order matters when the list goes into NewValueBox: the captions then carry 0, 1 and 2. The
// same holds for the vertical list.
QStringList HorzAlignmentCaptions()
{
    return {QStringLiteral("Links"), QStringLiteral("Mitte"), QStringLiteral("Rechts")};
}

QStringList VertAlignmentCaptions()
{
    return {QStringLiteral("Oben"), QStringLiteral("Mitte"), QStringLiteral("Unten")};
}

TMyRadioButton* NewDirectionButton(QWidget* Parent, TTextRichtung Richtung)
{
    struct TDirectionText {
        const char* Name;
        const char* Caption;
        const char* Hint;
    };
    // Indexed by the ordinal of TTextRichtung, so the nine rows must stay in the order of the
    // enumeration, and a new direction needs its row at the same place. Nothing checks the index:
    // Richtung must have an ordinal from 0 to 8.
    static const TDirectionText texts[] = {
        {"RBRichtNormal", "Normal", "Text wird normal\r\ndargestellt"},
        {"RBRichtNachUnten", "Von oben nach unten", "Entspricht einer Drehung\r\ndes Textes um -90 Grad"},
        {"RBRichtNachOben", "Von unten nach oben", "Entspricht einer Drehung\r\ndes Textes um 90 Grad"},
        {"RBRichtGedreht", "Gedreht", "Text wird innerhalb des\r\nFeldes gedreht angezeigt"},
        {"RBRichtSenkrecht", "Senkrecht", "Der Text wird\r\nsenkrecht angezeigt"},
        {"RBRichtKreisfoermig", "Kreisförmig", "Text wird kreisförmig angeordnet"},
        {"RBRichtGeschwungen", "Geschwungen", "Der Text wird dem Verlauf\r\neiner geschwungenen Linie\r\nangepasst."},
        {"RBRichtFormFuellung", "Text füllt die Form aus",
         "Der Text wird so formatiert,\r\ndass dieser möglichst komplett\r\ndie aktuelle Form ausfüllt."},
        {"RBRichtDeformieren", "Text wird der Form angepasst",
         "Der Text wird - je nach der ausgewählten Form - \r\nhorizontal, vertikal oder in beide Richtung den "
         "\r\nFormrändern entsprechend verzerrt."},
    };
    const TDirectionText& text = texts[int(Richtung)];
    return NewFrameRadio(Parent, text.Name, text.Caption, text.Hint);
}

// Hands the input back through FIGedreht, since the caller has to pass it to ConnectAngleInput
// later. The start value is set here, while the new input has no handler yet, so it reaches no
// text.
TOrvPanel* CreateAnglePanel(QWidget* Parent, TFloatInput*& FIGedreht)
{
    auto* panel = new TOrvPanel(Parent);
    panel->setObjectName(QStringLiteral("PnGedreht"));
    panel->SetBevelOuter(bvNone);
    FIGedreht = NewFrameInput(panel, "FIGedreht", -90, 90, 1);
    FIGedreht->SetValue(-90);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(18, 0, 0, 0);
    row->addWidget(NewFrameLabel(panel, "um"));
    row->addWidget(FIGedreht);
    row->addWidget(NewFrameLabel(panel, "Grad"));
    row->addStretch();
    return panel;
}

TDirectionPages CreateDirectionPages(QStackedWidget* Stack)
{
    // The circle page is added before the path page, so it has the lower index in the stack. The
    // value initialisation leaves each pointer null until its control is made.
    TDirectionPages p{};
    p.TSKreisfoermig = NewStackPage(Stack, "TSKreisfoermig");
    p.GBKreisfoermig = NewFrameGroup(p.TSKreisfoermig, "GBKreisfoermig", "Kreisförmiger Text:");
    p.GBKreisfoermig->hide();
    p.RBHalbOben = NewFrameRadio(p.GBKreisfoermig, "RBHalbOben", "im Halbkreis oben", "");
    p.RBHalbUnten = NewFrameRadio(p.GBKreisfoermig, "RBHalbUnten", "im Halbkreis unten", "");
    p.RBVollkreis = NewFrameRadio(p.GBKreisfoermig, "RBVollkreis", "ganzer Kreis", "");
    p.PnVollkreis = new TOrvPanel(p.GBKreisfoermig);
    p.PnVollkreis->setObjectName(QStringLiteral("PnVollkreis"));
    p.PnVollkreis->SetBevelOuter(bvNone);
    // Whole degrees from 0 to 359; a stored 360 can only be shown as 359.
    p.FIVonWinkel = NewFrameInput(p.PnVollkreis, "FIVonWinkel", 0, 359, 0);
    p.FIBisWinkel = NewFrameInput(p.PnVollkreis, "FIBisWinkel", 0, 359, 0);
    auto* angles = new QGridLayout(p.PnVollkreis);
    angles->setContentsMargins(18, 0, 0, 0);
    angles->addWidget(NewFrameLabel(p.PnVollkreis, "Text beginnt bei:"), 0, 0);
    angles->addWidget(p.FIVonWinkel, 0, 1);
    angles->addWidget(NewFrameLabel(p.PnVollkreis, "Grad"), 0, 2);
    angles->addWidget(NewFrameLabel(p.PnVollkreis, "Text endet bei:"), 1, 0);
    angles->addWidget(p.FIBisWinkel, 1, 1);
    angles->addWidget(NewFrameLabel(p.PnVollkreis, "Grad"), 1, 2);
    // The two course buttons get a group box of their own as parent, apart from the three kinds of
    // circle: the page holds two independent choices.
    p.GBTextVerlauf = NewFrameGroup(p.GBKreisfoermig, "GBTextVerlauf", "Textverlauf:");
    p.RBNormal = NewFrameRadio(p.GBTextVerlauf, "RBNormal", "im Uhrzeigersinn", "");
    p.RBUmgekehrt = NewFrameRadio(p.GBTextVerlauf, "RBUmgekehrt", "gegen den Uhrzeigersinn", "");
    auto* course = new QVBoxLayout(p.GBTextVerlauf);
    course->addWidget(p.RBNormal);
    course->addWidget(p.RBUmgekehrt);
    // The course beside the kinds of circle, so that the page stays low enough for a small screen's dialogs.
    auto* circle = new QGridLayout(p.GBKreisfoermig);
    circle->addWidget(p.RBHalbOben, 0, 0);
    circle->addWidget(p.RBHalbUnten, 1, 0);
    circle->addWidget(p.RBVollkreis, 2, 0);
    // Spans the three rows of the circle kinds in the second column. The angle panel follows in
    // row 3 across both columns, and the empty row 4 takes the spare height so that the rows above
    // stay together.
    circle->addWidget(p.GBTextVerlauf, 0, 1, 3, 1, Qt::AlignTop);
    circle->addWidget(p.PnVollkreis, 3, 0, 1, 2);
    circle->setColumnStretch(1, 1);
    circle->setRowStretch(4, 1);
    (new QVBoxLayout(p.TSKreisfoermig))->addWidget(p.GBKreisfoermig);

    p.TSGeschwungen = NewStackPage(Stack, "TSGeschwungen");
    p.GBGeschwungen = NewFrameGroup(p.TSGeschwungen, "GBGeschwungen", "Geschwungener Text:");
    p.CBTextPfadTyp = new TDataComboBox(p.GBGeschwungen);
    p.CBTextPfadTyp->setObjectName(QStringLiteral("CBTextPfadTyp"));
    // Filled before ConnectDirectionPages can attach its handler, so the index changes during
    // filling write nothing.
    FillPathTypes(p.CBTextPfadTyp);
    p.CBRotateChars =
        NewFrameCheck(p.GBGeschwungen, "CBRotateChars", "Zeichen werden entsprechend dem Pfadverlauf gedreht");
    auto* path = new QVBoxLayout(p.GBGeschwungen);
    path->addWidget(NewFrameLabel(p.GBGeschwungen, "Der Verlauf des Textes wird bestimmt durch:"));
    path->addWidget(p.CBTextPfadTyp);
    path->addWidget(p.CBRotateChars);
    path->addStretch();
    // The group takes the page's whole width: its check box's caption needs it.
    auto* page = new QVBoxLayout(p.TSGeschwungen);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(p.GBGeschwungen);
    return p;
}

void ConnectDirectionButtons(const std::vector<std::pair<TMyRadioButton*, TTextRichtung>>& Buttons, QObject* Context,
                             std::function<TTextInfo*()> Editable, std::function<void()> UpdateControls,
                             std::function<void()> Changed)
{
    // When the selection moves, toggled comes from the button that goes off as well as from the
    // one that goes on; the test of On lets just the new choice through. The direction is written
    // before UpdateControls, so the controls can follow the new state, and Changed comes last. The
    // explicit capture of richtung is needed because a plain [=] cannot take a structured binding
    // before C++20. Context ends the connections when it is destroyed.
    for (const auto& [button, richtung] : Buttons)
        QObject::connect(button, &QAbstractButton::toggled, Context, [=, richtung = richtung](bool On) {
            TTextInfo* info = Editable();
            if (!On || !info)
                return;
            info->SetTextRichtung(richtung);
            UpdateControls();
            Changed();
        });
}

void ConnectAngleInput(TFloatInput* FIGedreht, std::function<TTextInfo*()> Editable, std::function<void()> Changed)
{
    // Assigned rather than connected, so it takes the place of a handler set earlier. For a stored
    // 120 the input shows 90; leaving it untouched finds 90 again and keeps the 120. Entering -30
    // differs from what the text would show and stores 330.
    FIGedreht->OnChangeValue = [=](QObject*) {
        TTextInfo* info = Editable();
        if (info && !InputShows(FIGedreht, AngleInputValue(info->TxtAngle()))) {
            info->SetTxtAngle(StoredAngle(FIGedreht->Value()));
            Changed();
        }
    };
}

// Checks one button in each group and unchecks none, so it relies on the buttons excluding each
// other. A kind that is neither the full circle nor the upper half ends at the lower half.
// Checking a button and setting a value can run the handlers of ConnectDirectionPages, so Editable
// should answer null meanwhile.
void LoadCirclePage(const TDirectionPages& Pages, const TTextInfo& Info)
{
    const TKreisTextArt art = Info.KreisTextArt();
    (art == ktaVollkreis  ? Pages.RBVollkreis
     : art == ktaHalbOben ? Pages.RBHalbOben
                          : Pages.RBHalbUnten)
        ->setChecked(true);
    // Set here as well as in the toggled handler, because that handler returns early while
    // Editable answers null and does not fire at all if the button was already checked.
    Pages.PnVollkreis->SetEnabled(art == ktaVollkreis);
    Pages.FIVonWinkel->SetValue(Info.VonWinkel());
    Pages.FIBisWinkel->SetValue(Info.BisWinkel());
    (Info.Umgekehrt() ? Pages.RBUmgekehrt : Pages.RBNormal)->setChecked(true);
}

void LoadPathPage(const TDirectionPages& Pages, const TTextInfo& Info)
{
    // The captions come first, so the entry selected next already has its text with the current
    // number of points.
    UpdatePathTypeCaptions(Pages.CBTextPfadTyp, int(Info.CurvePts().size()));
    Pages.CBTextPfadTyp->SetValue(int(Info.TextPfadTyp()));
    Pages.CBRotateChars->setChecked(Info.RotateChars());
}

void ConnectDirectionPages(const TDirectionPages& Pages, QObject* Context, std::function<TTextInfo*()> Editable,
                           std::function<void()> UpdateControls, std::function<void()> Changed,
                           std::function<void()> OnChangeInput)
{
    // Pairs each button with the value it writes, so one handler body serves the three kinds.
    const std::pair<TMyRadioButton*, TKreisTextArt> circleKinds[] = {
        {Pages.RBHalbOben, ktaHalbOben}, {Pages.RBHalbUnten, ktaHalbUnten}, {Pages.RBVollkreis, ktaVollkreis}};
    for (const auto& [button, art] : circleKinds)
        QObject::connect(button, &QAbstractButton::toggled, Context, [=, art = art](bool On) {
            TTextInfo* info = Editable();
            if (!On || !info)
                return;
            info->SetKreisTextArt(art);
            Pages.PnVollkreis->SetEnabled(art == ktaVollkreis);
            Changed();
        });
    // Enabling depends on two things, the group and the full-circle choice. Recomputing both here
    // keeps the angle panel disabled for a half circle even if the group itself is enabled.
    Pages.GBKreisfoermig->OnChange = [=](QObject*) {
        Pages.PnVollkreis->SetEnabled(Pages.GBKreisfoermig->Enabled() && Pages.RBVollkreis->isChecked());
    };
    // Both buttons share one handler that runs for the newly checked one and reads the answer from
    // RBUmgekehrt. This needs RBUmgekehrt to be unchecked already when RBNormal reports On, which
    // Qt's order for exclusive buttons provides.
    for (TMyRadioButton* button : {Pages.RBNormal, Pages.RBUmgekehrt})
        QObject::connect(button, &QAbstractButton::toggled, Context, [=](bool On) {
            TTextInfo* info = Editable();
            if (!On || !info)
                return;
            info->SetUmgekehrt(Pages.RBUmgekehrt->isChecked());
            Changed();
        });
    // One handler for both angles, told apart by the getter and setter it is given. As in
    // ConnectAngleInput, the value is written only if the input no longer shows the stored one:
    // with whole degrees, a stored 12.4 shown as 12 survives a visit to the field.
    const auto circleAngle = [=](TFloatInput* Input, float (TTextInfo::*Get)() const, void (TTextInfo::*Set)(float)) {
        Input->OnChangeValue = [=](QObject*) {
            TTextInfo* info = Editable();
            if (info && !InputShows(Input, (info->*Get)())) {
                (info->*Set)(float(Input->Value()));
                Changed();
            }
        };
    };
    circleAngle(Pages.FIVonWinkel, &TTextInfo::VonWinkel, &TTextInfo::SetVonWinkel);
    circleAngle(Pages.FIBisWinkel, &TTextInfo::BisWinkel, &TTextInfo::SetBisWinkel);
    // Reports typing without writing anything; the settings change only through OnChangeValue.
    for (TFloatInput* input : {Pages.FIVonWinkel, Pages.FIBisWinkel})
        input->OnChangeText = [=](QObject*) { OnChangeInput(); };
    // Takes the kind from the entry's value, not from its index. UpdateControls runs after the
    // write and before Changed, as with the direction buttons.
    QObject::connect(Pages.CBTextPfadTyp, &QComboBox::currentIndexChanged, Context, [=] {
        if (TTextInfo* info = Editable()) {
            info->SetTextPfadTyp(TTextPfadTyp(Pages.CBTextPfadTyp->Value()));
            UpdateControls();
            Changed();
        }
    });
    // Has no test of On, since for a check box switching off is a change to be stored too.
    QObject::connect(Pages.CBRotateChars, &QAbstractButton::toggled, Context, [=](bool On) {
        if (TTextInfo* info = Editable()) {
            info->SetRotateChars(On);
            Changed();
        }
    });
}

// Clearing a filled box moves its current index. Calling this after ConnectDirectionPages would
// therefore reach the path handler unless Editable answers null.
void FillPathTypes(TDataComboBox* Box)
{
    Box->clear();
    for (const TTextPfadTypCaption& item : TextPfadTypen())
        Box->AddItem(item.caption, reinterpret_cast<void*>(intptr_t(item.kind)));
}

// Starts from the caption in TextPfadTypen each time, because the box's own text has lost its "%d"
// after the first replacement and could not take a second number. Entries are matched by position,
// so the box must be in the order FillPathTypes gave it. Captions without "%d" come out unchanged,
// and the comparison spares the box a needless update.
void UpdatePathTypeCaptions(TDataComboBox* Box, int CurvePointCount)
{
    const auto& captions = TextPfadTypen();
    for (int i = 0; i < Box->count() && i < int(captions.size()); ++i) {
        QString caption = captions[size_t(i)].caption;
        caption.replace(QStringLiteral("%d"), QString::number(CurvePointCount));
        if (Box->itemText(i) != caption)
            Box->setItemText(i, caption);
    }
}

// Being a QObject child of Group, the tracker is deleted along with it. It watches the descendants
// that exist now; a control added later is not watched, so the group has to be complete first.
TDirectionHintTracker::TDirectionHintTracker(QWidget* Group, THoverEvent OnHover)
    : QObject(Group), FGroup(Group), FOnHover(std::move(OnHover))
{
    watch(Group);
    for (QWidget* child : Group->findChildren<QWidget*>())
        watch(child);
}

void TDirectionHintTracker::watch(QWidget* Widget)
{
    // Without mouse tracking Qt sends move events only while a button is held down.
    Widget->setMouseTracking(true);
    Widget->installEventFilter(this);
}

bool TDirectionHintTracker::eventFilter(QObject* Watched, QEvent* Event)
{
    // As a child of the group the tracker may still exist while the group is being destroyed; the
    // QPointer is null by then.
    if (!FGroup)
        return false;
    if (Event->type() == QEvent::MouseMove) {
        auto* widget = static_cast<QWidget*>(Watched);
        // The position is relative to the watched widget and has to be mapped to the group before
        // childAt can use it. childAt gives the innermost widget, such as a label inside a panel,
        // so the loop climbs to the group's direct child. Over bare background it gives null,
        // which is passed on as "none". FOnHover is called at each move, not only when the child
        // changes.
        const QPoint pos = widget->mapTo(FGroup, static_cast<QMouseEvent*>(Event)->position().toPoint());
        QWidget* child = FGroup->childAt(pos);
        while (child && child->parentWidget() != FGroup)
            child = child->parentWidget();
        FOnHover(child);
    } else if (Event->type() == QEvent::Leave && Watched == FGroup) {
        FOnHover(nullptr);
    } else if (Event->type() == QEvent::ToolTip && !static_cast<QWidget*>(Watched)->isEnabled()) {
        // A disabled option says only why it is disabled, in the hint above; its own would cover that one.
        QToolTip::hideText();
        // Returning true consumes the event, so the widget's own tool tip does not open; the other
        // events go on as usual.
        return true;
    }
    return false;
}

// Fits the tracker's callback: null and enabled children both cancel, so the hint vanishes as soon
// as the mouse is no longer over a disabled option.
void ShowDirectionHint(QWidget* Child, const QString& Text)
{
    if (!Child || Child->isEnabled())
        SharedHintWindow().Cancel();
    else
        SharedHintWindow().ShowHint(Child, Text, DisabledOptionHintColor);
}

// isAncestorOf does not count Frame itself, just widgets inside it. Hints at controls elsewhere
// stay open, since the window is shared.
void CancelHintInside(QWidget* Frame)
{
    if (QWidget* control = SharedHintWindow().HintControl(); control && Frame->isAncestorOf(control))
        SharedHintWindow().Cancel();
}
