// The guide-line dialog: list mode edits the settings and picks lines, line mode edits one line; every change is
// live in the layout window, "Verwerfen" gives the old lines back, "Übernehmen" records one undo step.
#include "properties/dialogs/dlgfuehrungslinien.h"

#include "document/docstate.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "document/layout/layoutbereich.h"
#include "document/previewbasis.h"
#include "document/undo/undoredo.h"
#include "foundation/pointerlist.h"
#include "printing/numberformat.h"
#include "editors/fill/fillcontrols.h"
#include "properties/frames/framekit.h"
#include "widgets/appservices.h"
#include "widgets/colorstuff.h"
#include "widgets/extdialog.h"
#include "widgets/frameedges.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// One decimal, a step of 1; typed values out of range are refused with the range message.
TFloatInput* linienInput(QWidget* Parent, const char* Name, double Min, double Max, TExtDialog& Msg)
{
    // All number inputs of the dialog share the one message box handed in as Msg. It has to live
    // as long as they do, which holds because it is a member of the dialog.
    TFloatInput* input = framekit::FloatInput(Parent, Name, Min, Max, 1, 1);
    input->OnRangeError = framekit::ShowRangeError(Msg);
    return input;
}

TOrvColorBox* linienFarbe(QWidget* Parent, const char* Name)
{
    // The picker is the same for all three boxes and is set here; what a new colour does differs
    // per box and is wired in the constructor.
    auto* box = new TOrvColorBox(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    box->setFixedHeight(30);
    box->OnBtnClick = AskFillColor;
    return box;
}

// Shared by the dialog's own context and its help button, so that both lead to the same topic.
constexpr int GuideLineHelpContext = 111;

// Two decimals with the regional separator, as the line list beside it writes its positions.
QString millimetres(float Tenths)
{
    // Guide-line coordinates are tenths of a millimetre: 1234 becomes 123.4 and is shown with two
    // decimals, as 123,40 where the comma is the separator.
    return FloatToStrFixed(double(Tenths) / 10, 2);
}

} // namespace

// Creates the controls of both modes at once, wires them and ends in list mode. No guide lines are
// known yet: Prepare brings them in, and until then the handlers return early because they find no
// collection or line.
TDlgFuehrungslinien::TDlgFuehrungslinien(QWidget* Parent) : TModalDialog(Parent), MsgRangeError(this)
{
    framekit::SetupRangeError(MsgRangeError, true);
    setObjectName(QStringLiteral("DlgFuehrungslinien"));
    setWindowTitle(QStringLiteral("Führungslinien bearbeiten:"));

    GBAllgemein = new QGroupBox(QStringLiteral("Allgemeine Angaben:"), this);
    GBAllgemein->setObjectName(QStringLiteral("GBAllgemein"));
    CBSichtbar = new QCheckBox(QStringLiteral("Führungslinien anzeigen"), GBAllgemein);
    CBSichtbar->setObjectName(QStringLiteral("CBSichtbar"));
    // Entered as 0 to 10 mm, stored as 0 to 100 tenths.
    FIFangDelta = linienInput(GBAllgemein, "FIFangDelta", 0, 10, MsgRangeError);
    CBFarbe = linienFarbe(GBAllgemein, "CBFarbe");
    CBAktFarbe = linienFarbe(GBAllgemein, "CBAktFarbe");
    CBBerFarbe = linienFarbe(GBAllgemein, "CBBerFarbe");
    CBEinfangen = new QCheckBox(QStringLiteral("Objekte \"einfangen\""), GBAllgemein);
    CBEinfangen->setObjectName(QStringLiteral("CBEinfangen"));
    CBObjRastPunkt =
        new QCheckBox(QStringLiteral("Einrastpunkte der Objekte beim \"Einfangen\" verwenden"), GBAllgemein);
    CBObjRastPunkt->setObjectName(QStringLiteral("CBObjRastPunkt"));
    auto* allgemein = new QFormLayout(GBAllgemein);
    allgemein->addRow(CBSichtbar);
    allgemein->addRow(QStringLiteral("Normale Linienfarbe:"), CBFarbe);
    allgemein->addRow(QStringLiteral("Ausgewählte Linie:"), CBAktFarbe);
    allgemein->addRow(QStringLiteral("Berührte Linie:"), CBBerFarbe);
    auto* fangRow = new QHBoxLayout;
    fangRow->addWidget(FIFangDelta);
    fangRow->addWidget(new QLabel(QStringLiteral("mm"), GBAllgemein));
    allgemein->addRow(QStringLiteral("Abstand, ab der die Führungslinien ein Objekt \"einfangen\":"), fangRow);
    allgemein->addRow(CBEinfangen);
    allgemein->addRow(CBObjRastPunkt);

    LBLinien = new QListWidget(this);
    LBLinien->setObjectName(QStringLiteral("LBLinien"));
    KeepFrameEdgesWhole(LBLinien);
    // Four lines whole with the list's edge below them: the row beside it takes no more room from it.
    LBLinien->setMinimumHeight(4 * LBLinien->fontMetrics().height() + 4 * LBLinien->frameWidth() + 8);
    PnLineButtons = new QWidget(this);
    PnLineButtons->setObjectName(QStringLiteral("PnLineButtons"));
    const auto button = [](QWidget* Parent, const char* Name, const QString& Caption) {
        auto* b = new QPushButton(Caption, Parent);
        b->setObjectName(QString::fromLatin1(Name));
        return b;
    };
    BtnLinieNeu = button(PnLineButtons, "BtnLinieNeu", QStringLiteral("Neue Linie"));
    BtnLinieBearb = button(PnLineButtons, "BtnLinieBearb", QStringLiteral("Linie bearbeiten"));
    BtnLinieLoeschen = button(PnLineButtons, "BtnLinieLoeschen", QStringLiteral("Linie löschen"));
    auto* lineButtons = new QVBoxLayout(PnLineButtons);
    lineButtons->addWidget(BtnLinieNeu);
    lineButtons->addWidget(BtnLinieBearb);
    lineButtons->addWidget(BtnLinieLoeschen);
    lineButtons->addStretch(1);

    GBLinie = new QGroupBox(QStringLiteral("Ausgewählte Führungslinie:"), this);
    GBLinie->setObjectName(QStringLiteral("GBLinie"));
    TxtBezeichnung = new QLabel(GBLinie);
    TxtBezeichnung->setObjectName(QStringLiteral("TxtBezeichnung"));
    // The maximum of 0 is only provisional; Prepare replaces it with the page's width or height in
    // millimetres.
    FIDrehPosX = linienInput(GBLinie, "FIDrehPosX", 0, 0, MsgRangeError);
    FIDrehPosY = linienInput(GBLinie, "FIDrehPosY", 0, 0, MsgRangeError);
    const auto label = [](QWidget* Parent, const char* Name) {
        auto* l = new QLabel(Parent);
        l->setObjectName(QString::fromLatin1(Name));
        return l;
    };
    TxtStartX = label(GBLinie, "TxtStartX");
    TxtStartY = label(GBLinie, "TxtStartY");
    TxtEndeX = label(GBLinie, "TxtEndeX");
    TxtEndeY = label(GBLinie, "TxtEndeY");
    // The range covers 180 degrees, enough for every direction a line can have: -45 and 135
    // describe the same slope, and both 0 (horizontal) and 90 (vertical) lie inside.
    FIDrehung = linienInput(GBLinie, "FIDrehung", -45, 135, MsgRangeError);
    BtnHorizontal = button(GBLinie, "BtnHorizontal", QStringLiteral("Horizontal"));
    BtnVertikal = button(GBLinie, "BtnVertikal", QStringLiteral("Vertikal"));
    CBLinieSichtbar = new QCheckBox(QStringLiteral("Sichtbar"), GBLinie);
    CBLinieSichtbar->setObjectName(QStringLiteral("CBLinieSichtbar"));
    CBLinieEinfangen = new QCheckBox(QStringLiteral("Fängt Objekte ein"), GBLinie);
    CBLinieEinfangen->setObjectName(QStringLiteral("CBLinieEinfangen"));
    BtnLineYes = button(GBLinie, "BtnLineYes", QStringLiteral("Übernehmen"));
    BtnLineNo = button(GBLinie, "BtnLineNo", QStringLiteral("Verwerfen"));
    auto* linie = new QGridLayout(GBLinie);
    linie->addWidget(new QLabel(QStringLiteral("Bezeichnung:"), GBLinie), 0, 0);
    linie->addWidget(TxtBezeichnung, 0, 1, 1, 2);
    linie->addWidget(new QLabel(QStringLiteral("Horizontal"), GBLinie), 1, 1);
    linie->addWidget(new QLabel(QStringLiteral("Vertikal"), GBLinie), 1, 2);
    linie->addWidget(new QLabel(QStringLiteral("Drehpunkt:"), GBLinie), 2, 0);
    linie->addWidget(FIDrehPosX, 2, 1);
    linie->addWidget(FIDrehPosY, 2, 2);
    linie->addWidget(new QLabel(QStringLiteral("mm"), GBLinie), 2, 3);
    linie->addWidget(new QLabel(QStringLiteral("Linienanfang:"), GBLinie), 3, 0);
    linie->addWidget(TxtStartX, 3, 1);
    linie->addWidget(TxtStartY, 3, 2);
    linie->addWidget(new QLabel(QStringLiteral("Linienende:"), GBLinie), 4, 0);
    linie->addWidget(TxtEndeX, 4, 1);
    linie->addWidget(TxtEndeY, 4, 2);
    linie->addWidget(new QLabel(QStringLiteral("Drehung in °:"), GBLinie), 5, 0);
    linie->addWidget(FIDrehung, 5, 1);
    auto* richtung = new QHBoxLayout;
    richtung->addWidget(BtnHorizontal);
    richtung->addWidget(BtnVertikal);
    linie->addLayout(richtung, 5, 2);
    linie->addWidget(CBLinieSichtbar, 6, 1);
    linie->addWidget(CBLinieEinfangen, 6, 2);
    auto* lineYesNo = new QHBoxLayout;
    lineYesNo->addStretch(1);
    lineYesNo->addWidget(BtnLineYes);
    lineYesNo->addWidget(BtnLineNo);
    linie->addLayout(lineYesNo, 7, 0, 1, 3);

    PnButtons = new QWidget(this);
    PnButtons->setObjectName(QStringLiteral("PnButtons"));
    auto* uebernehmen = new TImgButton(PnButtons);
    uebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    uebernehmen->setText(QStringLiteral("&Übernehmen"));
    uebernehmen->SetDefault(true);
    // Only this result makes Finish keep the changes; it treats every other one as a discard.
    uebernehmen->SetModalResult(mrYes);
    auto* verwerfen = new TImgButton(PnButtons);
    verwerfen->setObjectName(QStringLiteral("BtnVerwerfen"));
    verwerfen->setText(QStringLiteral("&Verwerfen"));
    // Has no modal result of its own: the click goes to verwerfenClicked, which may ask first and
    // then closes the dialog itself.
    verwerfen->SetCancel(true);
    auto* hilfe = new TImgButton(PnButtons);
    hilfe->setObjectName(QStringLiteral("BtnHilfe"));
    hilfe->setText(QStringLiteral("&Hilfe"));
    // The form names no topic of its own: the grid's, which the help treats together with the guide lines.
    SetHelpContext(this, GuideLineHelpContext);
    connect(hilfe, &QPushButton::clicked, this, [] { ShowHelpContext(GuideLineHelpContext); });
    BtnUebernehmen = uebernehmen;
    BtnVerwerfen = verwerfen;
    BtnHilfe = hilfe;
    for (TFloatInput* input : {FIFangDelta, FIDrehPosX, FIDrehPosY, FIDrehung})
        input->SetCancelButton(verwerfen);
    auto* buttons = new QHBoxLayout(PnButtons);
    buttons->addStretch(1);
    buttons->addWidget(uebernehmen);
    buttons->addWidget(verwerfen);
    buttons->addWidget(hilfe);

    auto* listRow = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStringLiteral("Vorhandene Führungslinien:"), this));
    listColumn->addWidget(LBLinien, 1);
    listRow->addLayout(listColumn, 1);
    listRow->addWidget(PnLineButtons);
    auto* left = new QVBoxLayout;
    left->addWidget(GBAllgemein);
    left->addLayout(listRow, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(GBLinie, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(PnButtons);

    FDlgLoeschen = std::make_unique<TExtDialog>(this);
    FDlgLoeschen->SetDialogType(mtConfirmation);
    FDlgLoeschen->SetTitle(QStringLiteral("Löschen?"));
    // The placeholder takes the line's name, which linieLoeschen passes in.
    FDlgLoeschen->SetInfo({QStringLiteral("Soll dieFührungslinie"), QStringLiteral("\"%s\""),
                           QStringLiteral("wirklich gelöscht werden?")});
    FDlgLoeschen->SetBtnSystem({mbYes, mbNo});
    FDlgVerwerfen = std::make_unique<TExtDialog>(this);
    FDlgVerwerfen->SetDialogType(mtConfirmation);
    FDlgVerwerfen->SetTitle(QStringLiteral("Änderungen verwerfen?"));
    FDlgVerwerfen->SetInfo({QStringLiteral("Wollen Sie alle Änderungen wirklich verwerfen?")});
    FDlgVerwerfen->SetBtnSystem({mbYes, mbNo});

    // FUpdating is set while the dialog fills its own controls. Without that test, loading the
    // values in Prepare would write them back and mark the lines as changed.
    connect(CBSichtbar, &QCheckBox::toggled, this, [this](bool On) {
        if (FUpdating || !FAktFLinien)
            return;
        FAktFLinien->SetSichtbar(On);
        repaint();
        changed();
    });
    connect(CBEinfangen, &QCheckBox::toggled, this, [this](bool On) {
        if (FUpdating || !FAktFLinien)
            return;
        // The settings for catching objects are stored without a redraw, in contrast to visibility
        // and colours.
        FAktFLinien->SetEinfangen(On);
        changed();
    });
    connect(CBObjRastPunkt, &QCheckBox::toggled, this, [this](bool On) {
        if (FUpdating || !FAktFLinien)
            return;
        FAktFLinien->SetObjRastPunkt(On);
        changed();
    });
    FIFangDelta->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FAktFLinien)
            return;
        // Millimetres to whole tenths: 2.5 is stored as 25. Rounding keeps floating-point
        // remainders of the multiplication out of the stored value.
        FAktFLinien->SetFangDelta(float(std::nearbyint(FIFangDelta->Value() * 10)));
        changed();
    };
    // Pairs each colour box with the setter of its colour, so that one handler serves all three.
    const struct {
        TOrvColorBox* box;
        void (TFuehrungslinien::*set)(TARGB);
    } farben[] = {{CBFarbe, &TFuehrungslinien::SetFarbe},
                  {CBAktFarbe, &TFuehrungslinien::SetAktFarbe},
                  {CBBerFarbe, &TFuehrungslinien::SetBerFarbe}};
    // The handlers copy the box and the setter, because the table and the loop variable are gone
    // by the time a colour is picked.
    for (const auto& farbe : farben)
        farbe.box->OnChanged = [this, box = farbe.box, set = farbe.set](QObject*) {
            if (FUpdating || !FAktFLinien)
                return;
            std::invoke(set, *FAktFLinien, box->GPColor());
            changed();
            repaint();
        };
    connect(LBLinien, &QListWidget::currentRowChanged, this, [this](int Row) {
        // In line mode the shown line is the one being edited, and a row change must not swap it
        // for another.
        if (FUpdating || LineMode())
            return;
        // Row is -1 when nothing is selected, which empties the line's fields. Otherwise the item
        // carries the pointer that fillList stored in it.
        showLinie(Row >= 0 ? static_cast<TFuehrungslinie*>(LBLinien->item(Row)->data(Qt::UserRole).value<void*>())
                           : nullptr);
    });
    connect(LBLinien, &QListWidget::itemDoubleClicked, this, [this] {
        // A double click does what the button does, and only while the button is available, that
        // is with a line shown and in list mode.
        if (BtnLinieBearb->isEnabled())
            linieBearbeiten();
    });
    FIDrehPosX->OnChangeValue = [this](QObject*) {
        // FLineUpdating does for the single line what FUpdating does for the list: values loaded
        // by showLinie are not taken for input.
        if (FLineUpdating || !FAktLinie)
            return;
        // Stored in tenths, so 12.3 mm becomes 123. The end points are still the old ones at this
        // moment; lineMoved recomputes them.
        FAktLinie->SetDrehPosX(float(std::nearbyint(FIDrehPosX->Value() * 10)));
        lineMoved();
    };
    FIDrehPosY->OnChangeValue = [this](QObject*) {
        if (FLineUpdating || !FAktLinie)
            return;
        FAktLinie->SetDrehPosY(float(std::nearbyint(FIDrehPosY->Value() * 10)));
        lineMoved();
    };
    FIDrehung->OnChangeValue = [this](QObject*) {
        if (FLineUpdating || !FAktLinie)
            return;
        // The angle is kept in degrees as entered, not scaled like the positions.
        FAktLinie->SetDrehung(float(FIDrehung->Value()));
        lineMoved();
    };
    // Sets the angle in the input and on the line as well, so the turn takes effect whether or not
    // SetValue reports a change.
    const auto turnTo = [this](double Angle) {
        FIDrehung->SetValue(Angle);
        if (FAktLinie) {
            FAktLinie->SetDrehung(float(Angle));
            lineMoved();
        }
    };
    connect(BtnHorizontal, &QPushButton::clicked, this, [turnTo] { turnTo(0); });
    connect(BtnVertikal, &QPushButton::clicked, this, [turnTo] { turnTo(90); });
    connect(CBLinieSichtbar, &QCheckBox::toggled, this, [this](bool On) {
        if (FLineUpdating || !FAktLinie)
            return;
        FAktLinie->SetSichtbar(On);
        lineChanged();
        repaint();
    });
    connect(CBLinieEinfangen, &QCheckBox::toggled, this, [this](bool On) {
        if (FLineUpdating || !FAktLinie)
            return;
        FAktLinie->SetEinfangen(On);
        lineChanged();
    });
    connect(BtnLinieNeu, &QPushButton::clicked, this, [this] { neueLinie(); });
    connect(BtnLinieBearb, &QPushButton::clicked, this, [this] { linieBearbeiten(); });
    connect(BtnLinieLoeschen, &QPushButton::clicked, this, [this] { linieLoeschen(); });
    connect(BtnLineYes, &QPushButton::clicked, this, [this] { lineYes(); });
    connect(BtnLineNo, &QPushButton::clicked, this, [this] { lineNo(); });
    connect(BtnVerwerfen, &QPushButton::clicked, this, [this] { verwerfenClicked(); });

    // A newly built group box is enabled, which LineMode would take for line mode; this call
    // establishes list mode.
    setLineMode(false);
}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// requires.
TDlgFuehrungslinien::~TDlgFuehrungslinien() = default;

// The mode has no variable of its own: it is the enabled state of GBLinie, so only setLineMode
// should switch that box on or off.
bool TDlgFuehrungslinien::LineMode() const
{
    return GBLinie->isEnabled();
}

// Switches between the two halves of the dialog, one of which is usable at a time. While a line is
// being edited the dialog's own buttons are off, so that it cannot be accepted with a line half
// done. Callers set FAktLinie and FLineChanged beforehand, because the button states are derived
// from them here.
void TDlgFuehrungslinien::setLineMode(bool On)
{
    GBAllgemein->setEnabled(!On);
    LBLinien->setEnabled(!On);
    PnLineButtons->setEnabled(!On);
    PnButtons->setEnabled(!On);
    GBLinie->setEnabled(On);
    // PnButtons being enabled is not enough: accepting is offered only once something has changed.
    BtnUebernehmen->setEnabled(!On && FChanged);
    BtnLineYes->setEnabled(On && FLineChanged);
    // The direction the line already has is not offered: a horizontal line leaves only the
    // vertical button active, a slanted one both.
    BtnHorizontal->setEnabled(On && FAktLinie != nullptr && !FAktLinie->IstHorizontal());
    BtnVertikal->setEnabled(On && FAktLinie != nullptr && !FAktLinie->IstVertikal());
}

// Records that the collection differs from the snapshot. In line mode PnButtons is off and so the
// button stays off too; setLineMode(false) then enables it from FChanged.
void TDlgFuehrungslinien::changed()
{
    FChanged = true;
    BtnUebernehmen->setEnabled(PnButtons->isEnabled());
}

// The same for the line being edited. The flag decides whether BtnLineYes is available and whether
// lineNo has anything to put back.
void TDlgFuehrungslinien::lineChanged()
{
    FLineChanged = true;
    BtnLineYes->setEnabled(GBLinie->isEnabled());
}

// Redraws the layout window, not this dialog: inside the class the name hides QWidget::repaint.
// Does nothing if the collection has no preview.
void TDlgFuehrungslinien::repaint()
{
    if (FAktFLinien && FAktFLinien->Preview())
        FAktFLinien->Preview()->InvalidateAll();
}

void TDlgFuehrungslinien::fillList()
{
    // The previous value is put back at the end instead of false, so that a caller that is itself
    // updating stays protected. The flag is needed because clearing the list can change its
    // current row, which would otherwise reach showLinie and drop the shown line.
    const bool updating = FUpdating;
    FUpdating = true;
    LBLinien->clear();
    TStringObjects<TFuehrungslinie> strings;
    if (FAktFLinien)
        FAktFLinien->FillStrings(strings);
    // Sorted by name for the user's language, so a row number says nothing about a line's place in
    // the collection. Lines are therefore looked up by the pointer stored in the item.
    std::sort(strings.begin(), strings.end(),
              [](const auto& A, const auto& B) { return A.first.localeAwareCompare(B.first) < 0; });
    for (const auto& [name, linie] : strings) {
        auto* item = new QListWidgetItem(name, LBLinien);
        // A plain pointer without ownership: after a listed line is deleted, the list has to be
        // filled again.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(linie)));
    }
    FUpdating = updating;
}

// Makes Linie the current line in the dialog and in the collection and loads its values; null
// empties the fields. All ways of selecting a line end here, so that both sides agree on which one
// is current.
void TDlgFuehrungslinien::showLinie(TFuehrungslinie* Linie)
{
    FLineUpdating = true;
    FAktLinie = Linie;
    if (FAktFLinien)
        FAktFLinien->SetAktLinie(Linie);
    if (Linie) {
        TxtBezeichnung->setText(Linie->Name());
        // Tenths back to millimetres, the reverse of the input handlers: 123 is shown as 12.3.
        FIDrehPosX->SetValue(Linie->DrehPosX() / 10.0);
        FIDrehPosY->SetValue(Linie->DrehPosY() / 10.0);
        FIDrehung->SetValue(Linie->Drehung());
        TxtStartX->setText(millimetres(Linie->StartX()));
        TxtStartY->setText(millimetres(Linie->StartY()));
        TxtEndeX->setText(millimetres(Linie->EndeX()));
        TxtEndeY->setText(millimetres(Linie->EndeY()));
        // The partial state used below for "no line" switches a check box to three states in Qt.
        // It has to be switched back here, or the user could click a line's setting into the
        // undecided state.
        CBLinieSichtbar->setTristate(false);
        CBLinieEinfangen->setTristate(false);
        CBLinieSichtbar->setChecked(Linie->Sichtbar());
        CBLinieEinfangen->setChecked(Linie->Einfangen());
    } else {
        for (QLabel* label : {TxtBezeichnung, TxtStartX, TxtStartY, TxtEndeX, TxtEndeY})
            label->clear();
        // An empty text and not 0, which would be a valid position or angle.
        for (TFloatInput* input : {FIDrehPosX, FIDrehPosY, FIDrehung})
            input->SetText(QString());
        CBLinieSichtbar->setCheckState(Qt::PartiallyChecked);
        CBLinieEinfangen->setCheckState(Qt::PartiallyChecked);
    }
    // Both commands act on the shown line, so they are offered only when there is one.
    BtnLinieBearb->setEnabled(Linie != nullptr);
    BtnLinieLoeschen->setEnabled(Linie != nullptr);
    FLineUpdating = false;
    // The current line has its own colour in the layout, so a mere change of selection needs a
    // redraw as well.
    repaint();
}

// Follows every change of pivot or angle, from the inputs or the direction buttons. It refreshes
// what is derived from them and leaves the three inputs alone, so that it does not disturb the
// typing that caused the call.
void TDlgFuehrungslinien::lineMoved()
{
    if (!FAktLinie || !FAktFLinien)
        return;
    // Comes first: the end points shown below are computed here from the pivot, the angle and the
    // page rectangle.
    FAktLinie->UpdatePosition(FAktFLinien->OutRect());
    // Read again, since the name may go with the position.
    TxtBezeichnung->setText(FAktLinie->Name());
    TxtStartX->setText(millimetres(FAktLinie->StartX()));
    TxtStartY->setText(millimetres(FAktLinie->StartY()));
    TxtEndeX->setText(millimetres(FAktLinie->EndeX()));
    TxtEndeY->setText(millimetres(FAktLinie->EndeY()));
    // Turning a line to 0 degrees disables the horizontal button and enables the vertical one.
    BtnHorizontal->setEnabled(GBLinie->isEnabled() && !FAktLinie->IstHorizontal());
    BtnVertikal->setEnabled(GBLinie->isEnabled() && !FAktLinie->IstVertikal());
    lineChanged();
    repaint();
}

// Must run before the dialog is shown, and once per dialog. It takes the snapshot first, then
// fills the controls, then the list, and finally shows the collection's current line.
void TDlgFuehrungslinien::Prepare(TFuehrungslinien* Linien, const TLayoutBereich* AktBereich)
{
    FAktFLinien = Linien;
    FAktBereich = AktBereich;
    // The copy is made before anything can be edited. Finish uses it either as the undo state or
    // to restore the lines.
    FOldFLinien = Linien->Clone();
    FUpdating = true;
    CBSichtbar->setChecked(Linien->Sichtbar());
    // The stored 25 tenths appear as 2.5 mm.
    FIFangDelta->SetValue(Linien->FangDelta() / 10.0);
    CBFarbe->SetGPColor(Linien->Farbe());
    CBAktFarbe->SetGPColor(Linien->AktFarbe());
    CBBerFarbe->SetGPColor(Linien->BerFarbe());
    CBEinfangen->setChecked(Linien->Einfangen());
    CBObjRastPunkt->setChecked(Linien->ObjRastPunkt());
    FUpdating = false;
    fillList();
    // A pivot may lie anywhere on the page.
    FIDrehPosX->SetMax(Linien->OutRect().Width / 10.0);
    FIDrehPosY->SetMax(Linien->OutRect().Height / 10.0);
    TFuehrungslinie* akt = Linien->AktLinie();
    if (akt)
        for (int i = 0; i < LBLinien->count(); ++i)
            if (LBLinien->item(i)->data(Qt::UserRole).value<void*>() == akt) {
                // Selecting the row is kept silent, as showLinie is called below in any case, also
                // when no line is current.
                FUpdating = true;
                LBLinien->setCurrentRow(i);
                FUpdating = false;
            }
    showLinie(akt);
}

// Adds the new line to the live collection right away, so that it can be seen and moved in the
// layout; lineNo takes it out again. The list does not contain it until lineYes refills it.
void TDlgFuehrungslinien::neueLinie()
{
    if (!FAktFLinien)
        return;
    FNeueLinie = true;
    // A new line counts as changed from the start, so it can be accepted exactly where it was
    // placed.
    FLineChanged = true;
    // Remembered so that lineNo can go back to it; null if no line was shown.
    FOldLinie = FAktLinie;
    std::unique_ptr<TFuehrungslinie> linie;
    if (FAktLinie) {
        linie = FAktLinie->Clone();
        // One millimetre beside the shown line: below a horizontal one, right of a vertical one.
        const float dx = FAktLinie->IstHorizontal() ? 0 : 10;
        // A slanted line moves in both directions, for example from a pivot of (500, 500) to (510,
        // 510). The copy thus does not lie on top of its original.
        const float dy = FAktLinie->IstVertikal() ? 0 : 10;
        linie->SetDrehPos(TGPPointF(FAktLinie->DrehPosX() + dx, FAktLinie->DrehPosY() + dy));
    } else {
        // With no line to copy, the pivot goes to the middle of the current area, or of the page
        // if there is none: 2100 by 2970 tenths gives (1050, 1485).
        TGPRectF rect = FAktFLinien->OutRect();
        if (FAktBereich)
            rect = FAktBereich->BereichRect();
        linie = std::make_unique<TFuehrungslinie>(FAktFLinien, rect.X + rect.Width / 2, rect.Y + rect.Height / 2, 0);
    }
    // The copied or new line needs end points that match its pivot before it is shown.
    linie->UpdatePosition(FAktFLinien->OutRect());
    // Ownership passes to the collection, and only the returned pointer may be used from here on.
    TFuehrungslinie* neu = FAktFLinien->AddLinie(std::move(linie), true);
    // Comes before setLineMode, which reads the new line to decide which direction buttons to
    // offer.
    showLinie(neu);
    setLineMode(true);
    repaint();
}

// The shown line is edited in place, with a copy kept for lineNo. FLineChanged is cleared before
// the mode changes, so BtnLineYes stays off until the first edit.
void TDlgFuehrungslinien::linieBearbeiten()
{
    if (!FAktLinie)
        return;
    FNeueLinie = false;
    FLineChanged = false;
    FOldLinieCopy = FAktLinie->Clone();
    setLineMode(true);
}

// The edits are already in the line, so accepting only leaves line mode, refreshes the list and
// forgets the means of going back. From then on the line can be undone only by discarding the
// whole dialog.
void TDlgFuehrungslinien::lineYes()
{
    setLineMode(false);
    fillList();
    // A new line appears in the list here for the first time and is selected there. The selection
    // is silent because the line is already shown.
    if (FNeueLinie && FAktLinie) {
        for (int i = 0; i < LBLinien->count(); ++i)
            if (LBLinien->item(i)->data(Qt::UserRole).value<void*>() == FAktLinie) {
                FUpdating = true;
                LBLinien->setCurrentRow(i);
                FUpdating = false;
            }
        // A visible new line would stay unseen while guide lines are switched off as a whole. The
        // check box is set without FUpdating, so its handler also stores the setting.
        if (FAktLinie->Sichtbar())
            CBSichtbar->setChecked(true);
    }
    FOldLinieCopy.reset();
    FOldLinie = nullptr;
    // Called after list mode is back, as the accept button can only be enabled while PnButtons is.
    changed();
}

// Undoes the line edit alone and leaves earlier changes in the dialog as they are. A new line is
// removed, an edited one gets its old values back.
void TDlgFuehrungslinien::lineNo()
{
    setLineMode(false);
    if (FNeueLinie) {
        // The list needs no refill, because the new line never got into it.
        if (FAktLinie)
            FAktFLinien->DelLinie(FAktLinie);
        // The removed line must not be used any more; the one shown before, if any, takes its
        // place.
        FAktLinie = nullptr;
        showLinie(FOldLinie);
    } else if (FOldLinieCopy && FAktLinie) {
        if (FLineChanged) {
            // The values are copied into the existing object, so the pointers in the list and the
            // collection remain valid. The end points are then worked out again from the restored
            // position.
            FAktLinie->Assign(*FOldLinieCopy);
            FAktLinie->UpdatePosition(FAktFLinien->OutRect());
        }
        // The inputs still hold the discarded values and have to be loaded again.
        showLinie(FAktLinie);
    }
    FOldLinieCopy.reset();
    FOldLinie = nullptr;
    // Depends on FChanged alone: a cancelled line edit is no reason to offer accepting.
    BtnUebernehmen->setEnabled(FChanged);
    repaint();
}

void TDlgFuehrungslinien::linieLoeschen()
{
    if (!FAktLinie || !FAktFLinien)
        return;
    if (FDlgLoeschen->ExecuteParams(QStringList{FAktLinie->Name()}) != mrYes)
        return;
    TFuehrungslinie* linie = FAktLinie;
    // The line is deselected in the dialog and the collection before it is deleted, so that
    // neither keeps a pointer to it. That clears FAktLinie, hence the local copy.
    showLinie(nullptr);
    FAktFLinien->DelLinie(linie);
    // Removes the item that still carries the deleted line's pointer.
    fillList();
    changed();
    repaint();
}

void TDlgFuehrungslinien::verwerfenClicked()
{
    // Asks only if there is something to lose; any answer but yes leaves the dialog open.
    if (FChanged && FDlgVerwerfen->ExecuteParams(QStringList{}) != mrYes)
        return;
    done(mrNo);
}

// A rejection takes the same way as the discard button, question included. While a line is being
// edited PnButtons is off and the call does nothing: the line has to be accepted or dropped first.
void TDlgFuehrungslinien::reject()
{
    if (BtnVerwerfen->isEnabled() && PnButtons->isEnabled())
        verwerfenClicked();
}

// Settles the outcome after the dialog has closed. Needs the snapshot from Prepare and releases it
// at the end, so it is meant to run once.
void TDlgFuehrungslinien::Finish(int Result, int SeitenID)
{
    if (!FAktFLinien)
        return;
    if (Result == mrYes) {
        // The undo step is given the state from before the dialog, so all edits made in it are
        // undone together. The snapshot is only lent for the call and stays owned here.
        if (UndoRedo)
            UndoRedo->AddUndoGuidelines(SeitenID, FOldFLinien.get(), true);
    } else {
        // The current line may not survive the restoring below, so the pointer is dropped first.
        FAktLinie = nullptr;
        // Copies the old lines back into the same collection object, so that pointers to the
        // collection itself stay valid.
        FAktFLinien->Assign(*FOldFLinien);
        if (FChanged)
            repaint();
    }
    FOldFLinien.reset();
}

// Creates a fresh dialog for each call, so no flags or line pointers carry over from an earlier
// one. Without guide lines it returns false and shows nothing. SeitenID is used only for the undo
// step.
bool TDlgFuehrungslinien::Execute(TFuehrungslinien* Linien, int SeitenID, const TLayoutBereich* AktBereich)
{
    if (!Linien)
        return false;
    TDlgFuehrungslinien dialog;
    dialog.Prepare(Linien, AktBereich);
    const int result = RunModal(&dialog);
    // Must run on every result, before the dialog and the snapshot it holds go out of scope.
    dialog.Finish(result, SeitenID);
    return result == mrYes;
}
