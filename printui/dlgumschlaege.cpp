// The envelope dialog: building its two pages, filling them from the mail merge, storing and printing.
#include "printui/dlgumschlaege.h"

#include "fields/card/layoutkarte.h"
#include "foundation/zentral.h"
#include "foundation/services.h"
#include "platform/colors.h"
#include "platform/printer.h"
#include "printing/mailmerge/fwkseriendruck.h"
#include "printui/dialogbuttons.h"
#include "printui/mergefields.h"
#include "text/richtext/myrichedit.h"
#include "widgets/appservices.h"
#include "widgets/datacombobox.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/infolabel.h"
#include "widgets/modalresults.h"
#include "widgets/pagecontrols.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace {

// Lets the user edit the recipient, sender, fonts, format and feed of the mail-merge envelopes,
// then stores them and optionally prints. The constructor builds both pages and connects the
// signals; Prepare must follow to load the values from FInfo. Until the user applies or prints,
// changes live only in the controls and in FEmpfFont, FAbsFont and FEinzug, so cancelling leaves
// FInfo as it was. ApplyEnvelopeSettings writes everything back, and printing always goes through
// it first, because the print run works from FInfo and not from the controls.
constexpr int UmschlaegeHelpContext = 301;
// Limits for a size picked in the font dialog; a size loaded from FInfo is not clamped to them.
constexpr int MinFontSize = 8;
constexpr int MaxFontSize = 24;

// The position in this table is the feed number itself: it is the button's id in FeedGroup,
// selects the picture and the grid cell, and is stored as UmsEinzug. Reordering the names would
// detach them from the pictures and from numbers already stored.
const char* const FeedButtonNames[18] = {
    "BtnPtUpLeft",    "BtnPtUpCenter",    "BtnPtUpRight",    "BtnLc270UpLeft", "BtnLc270UpCenter", "BtnLc270UpRight",
    "BtnLc90UpLeft",  "BtnLc90UpCenter",  "BtnLc90UpRight",  "BtnPtDnLeft",    "BtnPtDnCenter",    "BtnPtDnRight",
    "BtnLc270DnLeft", "BtnLc270DnCenter", "BtnLc270DnRight", "BtnLc90DnLeft",  "BtnLc90DnCenter",  "BtnLc90DnRight",
};

// The edit control keeps paragraphs; the mail merge keeps its texts with CR LF.
QString editToStored(const QString& Text)
{
    QString stored = Text;
    // Expects text with bare LF, as toPlainText delivers it. Text that already holds CR LF would
    // end up with CR CR LF.
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return stored;
}

QString storedToEdit(const QString& Text)
{
    QString shown = Text;
    // The pairs have to go first. If single CRs were replaced before them, "A\r\nB" would become
    // "A\n\nB" and gain an empty line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// The envelope's font at its size in points.
QFont previewFont(const TFontDesc& Font)
{
    QFont font = EnvelopeFont(Font);
    // The sign of the stored size is dropped, and 0 becomes 1 because Qt accepts only point sizes
    // above zero: -12 gives 12 points.
    font.setPointSize(std::max(1, std::abs(Font.Size)));
    return font;
}

// The font chosen in the font dialog; colour and character set stay as they were.
TFontDesc chosenFont(const QFont& Font, TFontDesc Desc)
{
    Desc.Name = Font.family();
    // A font set in pixels reports -1 for both point sizes and so ends at the minimum. Examples:
    // 30 becomes 24, 6 becomes 8, and -1 becomes 8.
    Desc.Size = std::clamp(Font.pointSize() > 0 ? Font.pointSize() : int(Font.pointSizeF()), MinFontSize, MaxFontSize);
    // The styles are rebuilt from empty, so that one switched off in the dialog also disappears
    // from the description.
    Desc.Style = TFontStyles();
    if (Font.bold())
        Desc.Style.Include(fsBold);
    if (Font.italic())
        Desc.Style.Include(fsItalic);
    if (Font.underline())
        Desc.Style.Include(fsUnderline);
    if (Font.strikeOut())
        Desc.Style.Include(fsStrikeOut);
    return Desc;
}

QToolButton* toolButton(const char* Name, const QString& Caption, QWidget* Parent)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(QLatin1String(Name));
    button->setText(Caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

TTextBox* preview(const char* Name, QWidget* Parent)
{
    auto* box = new TTextBox(Parent);
    box->setObjectName(QLatin1String(Name));
    box->SetBorderStyle(TBorderStyle::bsSingle);
    box->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setMinimumSize(240, 110);
    return box;
}

QTextEdit* richEdit(const char* Name, QWidget* Parent)
{
    auto* edit = new TMyRichEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    // Only plain text is read back and stored, so pasted formatting is refused from the start; the
    // look comes from the one font chosen for the whole address.
    edit->setAcceptRichText(false);
    edit->setMinimumSize(240, 110);
    return edit;
}

} // namespace

// Keeps a reference to Info, which must therefore outlive the dialog. The controls hold no
// envelope data yet; Prepare loads it.
TDlgUmschlaege::TDlgUmschlaege(TFWKSeriendruckInfo& Info, QWidget* Parent) : TModalDialog(Parent), FInfo(Info)
{
    setObjectName(QStringLiteral("DlgUmschlaege"));
    setWindowTitle(QStringLiteral("Seriendruck - Umschläge drucken ..."));
    SetHelpContext(this, UmschlaegeHelpContext);
    auto* layout = new QVBoxLayout(this);

    PageControl1 = new TMyPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TSInhalte = new TMyTabSheet(PageControl1);
    TSInhalte->setObjectName(QStringLiteral("TSInhalte"));
    TSInhalte->SetCaption(QStringLiteral("Empfänger + Absender"));
    TSOptionen = new TMyTabSheet(PageControl1);
    TSOptionen->setObjectName(QStringLiteral("TSOptionen"));
    TSOptionen->SetCaption(QStringLiteral("Optionen"));
    auto* inhalte = new QVBoxLayout(TSInhalte);
    inhalte->addWidget(createContentsPage());
    auto* optionen = new QVBoxLayout(TSOptionen);
    optionen->addWidget(createOptionsPage());
    PageControl1->SetActivePage(TSInhalte);
    // The page control sizes nothing by itself: room for the larger page, the tab row and the pane's border.
    PageControl1->setMinimumSize(TSInhalte->sizeHint().expandedTo(TSOptionen->sizeHint()) + QSize(16, 44));
    layout->addWidget(PageControl1, 1);

    auto* buttons = new QHBoxLayout;
    BtnUebernehmen = NewCaptionButton(this, "BtnUebernehmen", QStringLiteral("&Übernehmen\n(ohne Druck)"));
    BtnAbbrechen = NewCaptionButton(this, "BtnAbbrechen", QStringLiteral("&Abbrechen"));
    // Cancel is the only one of the four buttons given a modal result here. Apply and print close
    // the dialog from their handlers, once the settings are stored.
    BtnAbbrechen->SetModalResult(mrCancel);
    BtnHilfe = NewCaptionButton(this, "BtnHilfe", QStringLiteral("&Hilfe"));
    BtnDrucken = NewCaptionButton(this, "BtnDrucken", QStringLiteral("Drucken\n(und übernehmen)"));
    BtnDrucken->setDefault(true);
    buttons->addWidget(BtnUebernehmen);
    buttons->addStretch(1);
    buttons->addWidget(BtnAbbrechen);
    buttons->addWidget(BtnHilfe);
    buttons->addWidget(BtnDrucken);
    layout->addLayout(buttons);

    DlgSDUmschlaege = new TExtDialog(this);
    DlgSDUmschlaege->setObjectName(QStringLiteral("DlgSDUmschlaege"));
    DlgSDUmschlaege->SetDialogType(mtConfirmation);
    DlgSDUmschlaege->SetTitle(QStringLiteral("Druck der Umschläge ..."));
    // The placeholders are filled by ExecuteParams in printEnvelopes: first the number for %d,
    // then the phrase for %s. Changing their order or kind here requires the same change there.
    DlgSDUmschlaege->SetInfo({QStringLiteral("Es werden nun %d Briefumschläge bedruckt."), QString(),
                              QStringLiteral("Bitte legen Sie %s"),
                              QStringLiteral("in die ausgewählte Papierzufuhr des Druckers."), QString(),
                              QStringLiteral("Bestätigen Sie bitte mit \"OK\", wenn der Druck beginnen kann.")});
    DlgSDUmschlaege->SetBtnSystem({mbOK, mbCancel});
    MsgKeineDaten = new TExtDialog(this);
    MsgKeineDaten->setObjectName(QStringLiteral("MsgKeineDaten"));
    MsgKeineDaten->SetDialogType(mtWarning);
    MsgKeineDaten->SetTitle(QStringLiteral("Hinweis!"));
    MsgKeineDaten->SetInfo({QStringLiteral("Es gibt entweder keine Datensätze oder"),
                            QStringLiteral("es wurden alle Datensätze ausgefiltert.")});

    // The connections come after both pages are built, since the edits, font buttons and FeedGroup
    // are created there. The text signals also fire when Prepare sets the texts, not just while
    // the user types.
    connect(REEmpf, &QTextEdit::textChanged, this, [this] { REEmpfChange(); });
    connect(REAbs, &QTextEdit::textChanged, this, [this] { REAbsChange(); });
    connect(TSEmpfSchrift, &QToolButton::clicked, this, [this] { TSEmpfSchriftClick(); });
    connect(TBAbsSchrift, &QToolButton::clicked, this, [this] { TBAbsSchriftClick(); });
    connect(BtnUebernehmen, &QAbstractButton::clicked, this, [this] { BtnUebernehmenClick(); });
    connect(BtnDrucken, &QAbstractButton::clicked, this, [this] { BtnDruckenClick(); });
    connect(BtnHilfe, &QAbstractButton::clicked, this, [this] { BtnHilfeClick(); });
    // Only a click raises idClicked. Checking a button from code does not reach BtnEinzugClick,
    // which is why Prepare sets FEinzug itself.
    connect(FeedGroup, &QButtonGroup::idClicked, this, [this](int Position) { BtnEinzugClick(Position); });
}

TDlgUmschlaege::~TDlgUmschlaege() = default;

QWidget* TDlgUmschlaege::createContentsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);

    auto* empfaenger = new QGroupBox(QStringLiteral("Empfänger(adresse):"), page);
    auto* empfGrid = new QGridLayout(empfaenger);
    TBSerDruck1 = new QToolBar(empfaenger);
    TBSerDruck1->setObjectName(QStringLiteral("TBSerDruck1"));
    TBSerInsert = toolButton("TBSerInsert", QStringLiteral("Seriendruckfeld einfügen     "), TBSerDruck1);
    // The menu stays empty until Prepare adds the data source's fields.
    PMFields = new QMenu(TBSerInsert);
    PMFields->setObjectName(QStringLiteral("PMFields"));
    TBSerInsert->setMenu(PMFields);
    TBSerInsert->setPopupMode(QToolButton::InstantPopup);
    TSEmpfSchrift = toolButton("TSEmpfSchrift", QStringLiteral("Schriftart ..."), TBSerDruck1);
    TBSerDruck1->addWidget(TBSerInsert);
    TBSerDruck1->addWidget(TSEmpfSchrift);
    REEmpf = richEdit("REEmpf", empfaenger);
    new TPlaceholderGuard(REEmpf);
    TxtEmpf = preview("TxtEmpf", empfaenger);
    empfGrid->addWidget(TBSerDruck1, 0, 0);
    empfGrid->addWidget(REEmpf, 1, 0);
    empfGrid->addWidget(TxtEmpf, 1, 1);
    layout->addWidget(empfaenger);

    auto* absender = new QGroupBox(QStringLiteral("Absender(adresse):"), page);
    absender->setObjectName(QStringLiteral("GBAbsender"));
    auto* absGrid = new QGridLayout(absender);
    auto* absBar = new QToolBar(absender);
    TBAbsSchrift = toolButton("TBAbsSchrift", QStringLiteral("Schriftart ..."), absBar);
    absBar->addWidget(TBAbsSchrift);
    REAbs = richEdit("REAbs", absender);
    TxtAbs = preview("TxtAbs", absender);
    absGrid->addWidget(absBar, 0, 0);
    absGrid->addWidget(REAbs, 1, 0);
    absGrid->addWidget(TxtAbs, 1, 1);
    layout->addWidget(absender);
    return page;
}

QWidget* TDlgUmschlaege::createOptionsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* format = new QHBoxLayout;
    auto* formatLabel = new QLabel(QStringLiteral("Umschlagformat:"), page);
    CBUmsFormate = new TDataComboBox(page);
    CBUmsFormate->setObjectName(QStringLiteral("CBUmsFormate"));
    formatLabel->setBuddy(CBUmsFormate);
    format->addWidget(formatLabel);
    format->addWidget(CBUmsFormate, 1);
    layout->addLayout(format);

    auto* einzug = new QGroupBox(QStringLiteral("Umschlageinzug:"), page);
    auto* grid = new QGridLayout(einzug);
    grid->addWidget(new QLabel(QStringLiteral("Wählen Sie bitte die Art aus, wie bei dem ausgewählten Drucker\n"
                                              "die Briefumschläge einlegt werden:"),
                               einzug),
                    0, 0, 1, 6);
    FeedGroup = new QButtonGroup(this);
    // Checking one feed button releases the one checked before, so the pressed button and the
    // single number in FEinzug can agree.
    FeedGroup->setExclusive(true);
    for (int position = 0; position < 18; ++position) {
        auto* button = new QToolButton(einzug);
        button->setObjectName(QLatin1String(FeedButtonNames[position]));
        button->setCheckable(true);
        button->setProperty("Tag", position);
        button->setIcon(QIcon(EnvelopeFeedPicture(position)));
        button->setIconSize(QSize(48, 48));
        button->setAutoRaise(false);
        FeedGroup->addButton(button, position);
        FFeedButtons[size_t(position)] = button;
        // Rows: portrait, landscape turned 270°, turned 90°; columns: Up left to right, then Dn.
        const int base = position % 9;
        const int row = base / 3;
        const int column = base % 3 + (position >= 9 ? 3 : 0);
        // Grid row 0 holds the instruction across all six columns, hence row + 1. Position 13,
        // BtnLc270DnCenter, gives base 4, row 1 and column 1 + 3 = 4, so it lands in grid row 2,
        // column 4.
        grid->addWidget(button, row + 1, column);
    }
    layout->addWidget(einzug);
    CBManuell = new QCheckBox(
        QStringLiteral("Manueller Einzug:\nNach jedem gedruckten Umschlag auf Bestätigung warten."), page);
    CBManuell->setObjectName(QStringLiteral("CBManuell"));
    layout->addWidget(CBManuell);
    layout->addStretch(1);
    return page;
}

bool TDlgUmschlaege::Execute(TFWKSeriendruckInfo& Info, QWidget* Parent)
{
    TDlgUmschlaege dialog(Info, Parent);
    dialog.Prepare();
    // True means that the settings were taken over, not that anything was printed: the apply
    // button and the print button both end with mrOk.
    return RunModal(&dialog) == mrOk;
}

// Loads FInfo into the controls and the working copies. It relies on the pages built by the
// constructor and has to run before the dialog is shown.
void TDlgUmschlaege::Prepare()
{
    FillEnvFormats(*CBUmsFormate);
    // Each menu entry reports its field's index, which InsertMergeField turns into the name to be
    // inserted.
    CreateFieldMenu(FInfo, *PMFields, [this](int Field) { InsertMergeField(Field); });
    TBSerInsert->setEnabled(FInfo.FieldCount() > 0);

    // Working copies: the font dialogs change these, and FInfo receives them only in
    // ApplyEnvelopeSettings.
    FEmpfFont = FInfo.EmpfFont;
    FAbsFont = FInfo.AbsFont;
    showFont(*TxtEmpf, FEmpfFont);
    showFont(*TxtAbs, FAbsFont);
    REEmpf->setPlainText(storedToEdit(FInfo.Empfaenger));
    MarkPlaceholders(*REEmpf);
    // Undo starts from the text as shown: it must not take the marks away again.
    REEmpf->document()->clearUndoRedoStacks();
    REAbs->setPlainText(storedToEdit(FInfo.Absender));
    // Both previews are brought up to date here regardless of whether setting the texts has raised
    // a change signal.
    REEmpfChange();
    REAbsChange();

    // A layout file may hold any number: the format shown is the one that prints, and a feed no button stands for
    // is none chosen yet.
    CBUmsFormate->setCurrentIndex(EnvFormatIndex(FInfo.UmsFormat));
    // The value -1 stands for "no feed chosen" and keeps the print button disabled until a feed is
    // clicked. A stored -5 becomes -1, for example, and no button is checked.
    FEinzug = FInfo.UmsEinzug >= 0 && FInfo.UmsEinzug < EnvFeedCount ? FInfo.UmsEinzug : -1;
    UpdatePrintButton();
    if (FEinzug >= 0)
        FeedButton(FEinzug)->setChecked(true);
    CBManuell->setChecked(FInfo.Manuell);

    // Portrait feeds are available at any rotation, landscape feeds only when their turn matches
    // the printer's. At 90 the positions 0-2, 6-8, 9-11 and 15-17 are enabled, while 3-5 and 12-14
    // are not; at 270 the two landscape groups swap. Any other value leaves the portrait feeds
    // alone.
    const int rotation = OrvPrinters::Printer()->DCOrientation();
    for (int position = 0; position < 18; ++position) {
        const int base = position % 9;
        const bool lc270 = base >= 3 && base <= 5;
        const bool lc90 = base >= 6;
        FeedButton(position)->setEnabled((!lc270 && !lc90) || (lc90 && rotation == 90) || (lc270 && rotation == 270));
    }
}

void TDlgUmschlaege::showFont(TTextBox& Preview, const TFontDesc& Font)
{
    Preview.TextLabel()->setFont(previewFont(Font));
    // A QFont carries no colour, so the text colour has to be set through the label's palette.
    QPalette palette = Preview.TextLabel()->palette();
    palette.setColor(QPalette::WindowText, ColorToQColor(Font.Color));
    Preview.TextLabel()->setPalette(palette);
}

// Compares the controls with FInfo, then stores them. A value that Prepare had to correct also
// counts as a change: a stored feed of -5 is held as -1, differs, and marks the layout as modified
// even though the user touched nothing. The same goes for a stored text with bare LF, which is
// written back with CR LF.
void TDlgUmschlaege::ApplyEnvelopeSettings()
{
    const QString empfaenger = editToStored(REEmpf->toPlainText());
    const QString absender = editToStored(REAbs->toPlainText());
    // The envelope settings are part of the layout file: a change taken over leaves the layout to be saved.
    if (empfaenger != FInfo.Empfaenger || !(FEmpfFont == FInfo.EmpfFont) || absender != FInfo.Absender
        || !(FAbsFont == FInfo.AbsFont) || CBUmsFormate->currentIndex() != FInfo.UmsFormat || FEinzug != FInfo.UmsEinzug
        || CBManuell->isChecked() != FInfo.Manuell)
        LayoutModified = true;
    // The assignments must stay below the comparison; once FInfo holds the new values, no
    // difference could be found and the layout would not be marked.
    FInfo.Empfaenger = empfaenger;
    FInfo.EmpfFont = FEmpfFont;
    FInfo.Absender = absender;
    FInfo.AbsFont = FAbsFont;
    FInfo.UmsFormat = CBUmsFormate->currentIndex();
    FInfo.UmsEinzug = FEinzug;
    FInfo.Manuell = CBManuell->isChecked();
}

void TDlgUmschlaege::UpdatePrintButton()
{
    BtnDrucken->setEnabled(FEinzug >= 0);
}

void TDlgUmschlaege::InsertMergeField(int Field)
{
    InsertPlaceholder(*REEmpf, FInfo.GetFieldName(Field));
}

void TDlgUmschlaege::REEmpfChange()
{
    // The recipient preview shows the text as GetOutText returns it for the merge, not the raw
    // placeholders. The result is converted because its line breaks may be in the stored form.
    TxtEmpf->SetText(storedToEdit(FInfo.GetOutText(REEmpf->toPlainText())));
}

void TDlgUmschlaege::REAbsChange()
{
    // The sender has no merge fields, so its text is shown as typed and needs no conversion:
    // toPlainText already uses LF.
    TxtAbs->SetText(REAbs->toPlainText());
}

// Edits the working copy in place while the font dialog is open, then either settles on the final
// font or goes back to the one from before. FInfo is not touched in either case.
void TDlgUmschlaege::chooseFont(bool Recipient)
{
    // The dialog's signal delivers only a font, so FontDialog1Apply reads from this member which
    // address it belongs to.
    FFontForRecipient = Recipient;
    TFontDesc& target = Recipient ? FEmpfFont : FAbsFont;
    // A real copy is needed: target is a reference, and every font tried out in the dialog
    // overwrites what it refers to.
    const TFontDesc before = target;
    QFontDialog dialog(previewFont(target), this);
    dialog.setObjectName(QStringLiteral("FontDialog1"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // Every font picked shows in the preview at once, as the Apply button of the system's font dialog did.
    connect(&dialog, &QFontDialog::currentFontChanged, this, [this](const QFont& Font) { FontDialog1Apply(Font); });
    if (RunModal(&dialog) == QDialog::Accepted) {
        // The result starts from the description saved before the dialog, so colour and character
        // set come from there and only name, size and styles are replaced.
        target = chosenFont(dialog.currentFont(), before);
    } else {
        target = before;
    }
    // Needed above all after cancelling, when the preview still shows the last font tried out.
    showFont(Recipient ? *TxtEmpf : *TxtAbs, target);
}

void TDlgUmschlaege::TSEmpfSchriftClick()
{
    chooseFont(true);
}

void TDlgUmschlaege::TBAbsSchriftClick()
{
    chooseFont(false);
}

void TDlgUmschlaege::FontDialog1Apply(const QFont& Font)
{
    TFontDesc& target = FFontForRecipient ? FEmpfFont : FAbsFont;
    // Passing the current description in keeps its colour and character set through any number of
    // fonts tried out.
    target = chosenFont(Font, target);
    showFont(FFontForRecipient ? *TxtEmpf : *TxtAbs, target);
}

void TDlgUmschlaege::BtnEinzugClick(int Position)
{
    // Position is the button's id in FeedGroup and therefore directly the feed number to be
    // stored.
    FEinzug = Position;
    UpdatePrintButton();
}

void TDlgUmschlaege::BtnUebernehmenClick()
{
    ApplyEnvelopeSettings();
    done(mrOk);
}

// Asks for confirmation and starts the run. Expects FInfo to hold the applied settings and at
// least one filtered record; BtnDruckenClick takes care of both.
void TDlgUmschlaege::printEnvelopes()
{
    const int count = FInfo.FilteredCount();
    // Reads the flag from FInfo and not from the check box; the two agree because the settings
    // were applied just before. With manual feed only the first envelope is asked for, otherwise
    // the whole stack.
    const QString which =
        FInfo.Manuell ? QStringLiteral("den 1. Brief-Umschlag") : QStringLiteral("die Brief-Umschläge");
    // Declining returns before the restoring object exists, so the printer is left untouched. The
    // settings stay applied all the same.
    if (DlgSDUmschlaege->ExecuteParams(TConstArray{TVarRec(count), TVarRec(which)}) != mrOk)
        return;
    // The envelopes turn the printer as they lie; the card's orientation comes back however the run ends.
    struct TRestoreOrientation {
        ~TRestoreOrientation()
        {
            // This destructor may run while an exception from the print run is on its way out. A
            // second exception leaving it would end the program, so a printer error during the
            // restoring is dropped and the first one still reaches BtnDruckenClick.
            try {
                if (const TLayoutKarte* karte = GetLayoutKarte())
                    OrvPrinters::Printer()->SetOrientation(karte->GetOrientation());
            } catch (const EPrinter&) {
            }
        }
    } restore;
    FInfo.DruckeUmschlaege();
}

// Applying comes first, as both the question and the print run read their settings from FInfo.
// Errors from the run are shown here and go no further.
void TDlgUmschlaege::BtnDruckenClick()
{
    ApplyEnvelopeSettings();
    // Has to come before the count is used, so that both the check for no data and the number
    // shown in the question refer to the records selected now.
    FInfo.GetFilteredRecords();
    try {
        if (FInfo.FilteredCount() <= 0)
            MsgKeineDaten->Execute();
        else
            printEnvelopes();
    } catch (const EPrinter& e) {
        if (TUserMessageService* messages = UserMessageService())
            messages->ShowError(e.Message());
    } catch (const std::exception& e) {
        if (TUserMessageService* messages = UserMessageService())
            messages->ShowError(QString::fromLocal8Bit(e.what()));
    }
    // The dialog closes with mrOk whether the envelopes were printed, the question was declined,
    // no records were left or an error was shown, because the settings have been stored in each of
    // these cases.
    done(mrOk);
}

void TDlgUmschlaege::BtnHilfeClick()
{
    ShowHelpContext(UmschlaegeHelpContext);
}
