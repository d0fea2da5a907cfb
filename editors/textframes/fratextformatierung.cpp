// The text-direction frame of graphic text: writes every change into the bound text settings at once.
#include "editors/textframes/fratextformatierung.h"

#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Shows and edits the direction, angle, circle, path and alignment values of one bound TTextInfo.
// SetInfos loads the controls under FUpdating; after that the handlers write user changes straight
// into FInfo and report them through the callbacks. The circle and path pages come from shared
// helper functions, which receive a function that yields the settings to edit, or nullptr while
// loading or unbound. UpdateControls derives the shown page and the enabled inputs from the
// checked direction button, so it has to run after a change of direction.
constexpr int TextFormatierungHelpContext = 62;

} // namespace

TFraTextFormatierung::TFraTextFormatierung(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraTextFormatierung"));
    SetHelpContext(this, TextFormatierungHelpContext);
    // The controls must exist before connectHandlers uses their pointers. It also means that the
    // defaults set while building reach no handler.
    createControls();
    connectHandlers();
    new TDirectionHintTracker(GBRichtung, [this](QWidget* Child) {
        ShowDirectionHint(GBRichtung->Enabled() ? Child : nullptr, OneLineOptionHint());
    });
}

TFraTextFormatierung::~TFraTextFormatierung()
{
    // Done in the destructor body because the child widgets still exist here; QWidget's destructor
    // deletes them afterwards.
    CancelHintInside(this);
}

void TFraTextFormatierung::createControls()
{
    GBRichtung = NewFrameGroup(this, "GBRichtung", " Textrichtung: ");
    RBRichtNormal = NewDirectionButton(GBRichtung, trNormal);
    RBRichtNachUnten = NewDirectionButton(GBRichtung, trNachUnten);
    RBRichtNachOben = NewDirectionButton(GBRichtung, trNachOben);
    RBRichtKreisfoermig = NewDirectionButton(GBRichtung, trKreisfoermig);
    RBRichtSenkrecht = NewDirectionButton(GBRichtung, trSenkrecht);
    RBRichtGedreht = NewDirectionButton(GBRichtung, trGedreht);
    PnGedreht = CreateAnglePanel(GBRichtung, FIGedreht);
    RBRichtGeschwungen = NewDirectionButton(GBRichtung, trGeschwungen);
    RBRichtNormal->setChecked(true);
    // Circular graphic text is not offered.
    RBRichtKreisfoermig->hide();
    auto* column = new QVBoxLayout(GBRichtung);
    column->setSpacing(2);
    for (QWidget* item :
         std::initializer_list<QWidget*>{RBRichtNormal, RBRichtNachUnten, RBRichtNachOben, RBRichtKreisfoermig,
                                         RBRichtSenkrecht, RBRichtGedreht, PnGedreht, RBRichtGeschwungen})
        column->addWidget(item);
    column->addStretch();

    PCTextRichtung = new QStackedWidget(this);
    PCTextRichtung->setObjectName(QStringLiteral("PCTextRichtung"));
    TSLeer = NewStackPage(PCTextRichtung, "TSLeer");
    // The frame inherits TDirectionPages, so the returned control pointers are assigned to that
    // base part alone. They can then be used like the frame's own members, and the frame itself
    // can be handed to the helpers as *this.
    static_cast<TDirectionPages&>(*this) = CreateDirectionPages(PCTextRichtung);

    GBAAusrichtung = NewFrameGroup(this, "GBAAusrichtung", "Textausrichtung:");
    CBHorzAusrichtung = NewValueBox(GBAAusrichtung, "CBHorzAusrichtung", HorzAlignmentCaptions());
    CBVertAusrichtung = NewValueBox(GBAAusrichtung, "CBVertAusrichtung", VertAlignmentCaptions());
    LbVertAusrichtung = NewFrameLabel(GBAAusrichtung, "Vertikal:");
    LbVertAusrichtung->setObjectName(QStringLiteral("LbVertAusrichtung"));
    auto* align = new QGridLayout(GBAAusrichtung);
    align->addWidget(NewFrameLabel(GBAAusrichtung, "Horizontal:"), 0, 0);
    align->addWidget(CBHorzAusrichtung, 0, 1);
    align->addWidget(LbVertAusrichtung, 1, 0);
    align->addWidget(CBVertAusrichtung, 1, 1);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GBRichtung, 0, 0);
    layout->addWidget(PCTextRichtung, 0, 1);
    layout->addWidget(GBAAusrichtung, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    // The empty third row takes the spare height, which keeps the groups together at the top.
    layout->setRowStretch(2, 1);
}

void TFraTextFormatierung::connectHandlers()
{
    // Evaluated at the time of the call, so the helpers follow a later SetInfos without being
    // connected again.
    const auto editable = [this] { return FUpdating ? nullptr : FInfo; };
    const auto changedEvent = [this] { changed(); };
    ConnectDirectionButtons(
        {{RBRichtNormal, trNormal},
         {RBRichtNachUnten, trNachUnten},
         {RBRichtNachOben, trNachOben},
         {RBRichtGedreht, trGedreht},
         {RBRichtSenkrecht, trSenkrecht},
         {RBRichtKreisfoermig, trKreisfoermig},
         {RBRichtGeschwungen, trGeschwungen}},
        this, editable, [this] { UpdateControls(); }, changedEvent);
    ConnectAngleInput(FIGedreht, editable, changedEvent);
    const auto changeInput = [this] {
        if (OnChangeInput)
            OnChangeInput(this);
    };
    FIGedreht->OnChangeText = [changeInput](QObject*) { changeInput(); };
    ConnectDirectionPages(
        *this, this, editable, [this] { UpdateControls(); }, changedEvent, changeInput);

    // The new value is already in FInfo when this runs. Listeners for the alignment hear of it
    // before the general format notice, and one change gives both.
    const auto alignmentChanged = [this] {
        if (OnTextAusrChanged)
            OnTextAusrChanged(this);
        changed();
    };
    connect(CBHorzAusrichtung, &QComboBox::currentIndexChanged, this, [this, alignmentChanged] {
        if (FUpdating || !FInfo)
            return;
        FInfo->SetAlignmentH(TStringAlignment(CBHorzAusrichtung->Value()));
        alignmentChanged();
    });
    connect(CBVertAusrichtung, &QComboBox::currentIndexChanged, this, [this, alignmentChanged] {
        if (FUpdating || !FInfo)
            return;
        FInfo->SetAlignmentV(TStringAlignment(CBVertAusrichtung->Value()));
        alignmentChanged();
    });
}

// The guard clears FUpdating on both ways out, the early return for nullptr included; a flag left
// set would make the handlers ignore all further input.
void TFraTextFormatierung::SetInfos(TTextInfo* TextInfo)
{
    FInfo = TextInfo;
    FUpdating = true;
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard{FUpdating};
    // Unbound (the field went): the inputs keep what they show and change nothing.
    if (!FInfo)
        return;

    CBHorzAusrichtung->SetValue(int(FInfo->AlignmentH()));
    CBVertAusrichtung->SetValue(int(FInfo->AlignmentV()));
    // Form filling and deformation have no button here: the previous choice stays.
    const std::pair<TTextRichtung, TMyRadioButton*> buttons[] = {
        {trNormal, RBRichtNormal},          {trNachUnten, RBRichtNachUnten}, {trNachOben, RBRichtNachOben},
        {trGedreht, RBRichtGedreht},        {trSenkrecht, RBRichtSenkrecht}, {trKreisfoermig, RBRichtKreisfoermig},
        {trGeschwungen, RBRichtGeschwungen}};
    for (const auto& [richtung, button] : buttons)
        if (richtung == FInfo->TextRichtung())
            button->setChecked(true);
    FIGedreht->SetValue(AngleInputValue(FInfo->TxtAngle()));
    // Loading the values must not decide whether PnVollkreis is enabled, so its state is saved
    // before LoadCirclePage and put back after it.
    const bool vollkreis = PnVollkreis->Enabled();
    LoadCirclePage(*this, *FInfo);
    PnVollkreis->SetEnabled(vollkreis);
    RBRichtGeschwungen->show();
    LoadPathPage(*this, *FInfo);
    // Called directly because a button that was already checked emits no toggled signal, and the
    // page and the enabled inputs have to fit the new settings in that case too.
    UpdateControls();
}

// Looks for "\r", so it needs the text as the field stores it, with "\r\n": "a\r\nb" disables both
// buttons, "ab" enables them. A button that is already checked stays checked when it is disabled.
void TFraTextFormatierung::UpdateTextRichtungen(const QString& Text)
{
    const bool oneLine = !Text.contains(QLatin1Char('\r'));
    RBRichtSenkrecht->setEnabled(oneLine);
    RBRichtGeschwungen->setEnabled(oneLine);
}

// The circular direction is handled although its button is hidden, since SetInfos can still check
// that button for settings that carry it. With a circular or curved direction the vertical
// alignment is disabled and the matching page shown; the other directions get the empty page.
void TFraTextFormatierung::UpdateControls()
{
    PnGedreht->SetEnabled(RBRichtGedreht->isChecked());
    const bool circle = RBRichtKreisfoermig->isChecked();
    const bool curved = RBRichtGeschwungen->isChecked();
    LbVertAusrichtung->setEnabled(!(circle || curved));
    CBVertAusrichtung->setEnabled(!(circle || curved));
    PCTextRichtung->setCurrentWidget(circle ? TSKreisfoermig : curved ? TSGeschwungen : TSLeer);
}

void TFraTextFormatierung::changed()
{
    if (OnChangeFormat)
        OnChangeFormat(this);
}
