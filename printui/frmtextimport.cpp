// The text import wizard's four pages, its page flow and the import into the data source.
#include "printui/frmtextimport.h"

#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/datasourcedialogs.h"
#include "printui/fixedcolumnview.h"
#include "printui/textimportformat.h"
#include "widgets/appservices.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/wholetext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// Leads the user from a text file to a filled data source in four pages. Prepare reads the file
// into FLines and guesses the format; BtnWeiterClick then goes to the fixed-width or the separator
// page, and from either to the names page, where finish writes the settings to FInfo and imports
// the lines. The table SGVorschau is shared: it moves between the separator and names pages, and
// its header items hold the field names until finish reads them. So a preview has to be filled
// before the names page is shown.
constexpr int HelpTopics[4] = {306, 304, 305, 303};
// Upper end of the vertical scroll range on the fixed-width page. It limits the view alone; finish
// hands over FLines whole.
constexpr int MaxMarkedRows = 100;

QRadioButton* wizardRadio(const char* Name, const QString& Caption, QWidget* Parent)
{
    auto* radio = new QRadioButton(Caption, Parent);
    radio->setObjectName(QLatin1String(Name));
    return radio;
}

QLabel* wizardText(const QString& Text, QWidget* Parent)
{
    auto* label = new QLabel(Text, Parent);
    label->setWordWrap(true);
    return label;
}

QStringList trimmedAll(QStringList Values)
{
    for (QString& value : Values)
        value = value.trimmed();
    return Values;
}

// Names for files without a names line, counted from 1: three columns give Feld-1, Feld-2, Feld-3.
QStringList numberedNames(qsizetype Count)
{
    QStringList names;
    for (qsizetype i = 1; i <= Count; ++i)
        names.append(QStringLiteral("Feld-%1").arg(i));
    return names;
}

} // namespace

TFrmTextImport::TFrmTextImport(TSeriendruckInfo& Info, QWidget* Parent) : TModalDialog(Parent), FInfo(Info)
{
    setObjectName(QStringLiteral("FrmTextImport"));
    setWindowTitle(QStringLiteral("Import von Textdateien ..."));
    auto* layout = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    // The order of these calls fixes the page indexes. showPage passes a TPage value as the index,
    // and HelpTopics is read by the same number, so page, enum and topic have to change together.
    Pages->addWidget(createFormatPage());
    Pages->addWidget(createFixedPage());
    Pages->addWidget(createSeparatorPage());
    Pages->addWidget(createNamesPage());
    layout->addWidget(Pages, 1);

    auto* buttons = new QHBoxLayout;
    BtnHilfe = NewDataSourceButton("BtnHilfe", QStringLiteral("&Hilfe"), this);
    BtnAbbrechen = NewDataSourceButton("BtnAbbrechen", QStringLiteral("&Abbrechen"), this);
    BtnAbbrechen->SetModalResult(mrCancel);
    BtnAbbrechen->SetCancel(true);
    BtnZurueck = NewDataSourceButton("BtnZurueck", QStringLiteral("&Zurück"), this);
    BtnWeiter = NewDataSourceButton("BtnWeiter", QStringLiteral("&Weiter"), this);
    BtnWeiter->setDefault(true);
    buttons->addWidget(BtnHilfe);
    buttons->addStretch(1);
    buttons->addWidget(BtnAbbrechen);
    buttons->addWidget(BtnZurueck);
    buttons->addWidget(BtnWeiter);
    layout->addLayout(buttons);
    resize(680, 500);

    connect(BtnWeiter, &QAbstractButton::clicked, this, [this] { BtnWeiterClick(); });
    connect(BtnZurueck, &QAbstractButton::clicked, this, [this] { BtnZurueckClick(); });
    connect(BtnHilfe, &QAbstractButton::clicked, this, [this] { ShowHelpContext(HelpTopics[PageIndex()]); });
    // toggled also fires for the button being switched off, so the state is worked out from both
    // buttons instead of from the signal's argument.
    const auto formatChosen = [this] {
        BtnWeiter->setEnabled(RBTrennzeichen->isChecked() || RBFesteBreite->isChecked());
    };
    connect(RBTrennzeichen, &QAbstractButton::toggled, this, formatChosen);
    connect(RBFesteBreite, &QAbstractButton::toggled, this, formatChosen);
    showPage(pgFormat);
}

TFrmTextImport::~TFrmTextImport() = default;

QWidget* TFrmTextImport::createFormatPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSFormat"));
    auto* layout = new QVBoxLayout(page);
    Memo1 = new QPlainTextEdit(page);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont memoFont(QStringLiteral("Courier New"), 10);
    memoFont.setStyleHint(QFont::Monospace);
    Memo1->setFont(memoFont);
    layout->addWidget(Memo1, 1);

    auto* group =
        new QGroupBox(QStringLiteral("Wählen Sie das Format aus, das Ihre Daten am besten beschreibt: "), page);
    auto* groupLayout = new QVBoxLayout(group);
    RBTrennzeichen = wizardRadio("RBTrennzeichen",
                                 QStringLiteral("Mit Trennzeichen - Die einzelnen Felder sind durch Trennzeichen, wie "
                                                "z.B. Komma oder Tabulator getrennt."),
                                 group);
    RBFesteBreite = wizardRadio(
        "RBFesteBreite",
        QStringLiteral("Feste Breite - Die Felder sind in Spalten angeordnet, die durch Leerzeichen unterteilt sind."),
        group);
    groupLayout->addWidget(RBTrennzeichen);
    groupLayout->addWidget(RBFesteBreite);
    layout->addWidget(group);
    CBFeldnamen = new QCheckBox(QStringLiteral("Die 1. Zeile enthält die Feldnamen"), page);
    CBFeldnamen->setObjectName(QStringLiteral("CBFeldnamen"));
    CBFeldnamen->setChecked(true);
    layout->addWidget(CBFeldnamen);
    return page;
}

QWidget* TFrmTextImport::createFixedPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSFest"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(
        QStringLiteral(
            "Ein Feldwechsel wird durch eine rote Linien angegeben.\n"
            "Um einen neuen Feldwechsel zu ERSTELLEN, klicken Sie einfach auf die gewünschte Position.\n"
            "Um einen bestehenden Feldwechsel zu LÖSCHEN, doppelklicken Sie auf die entsprechende Linie.\n"
            "Um einen bestehenden Feldwechsel zu  VERSCHIEBEN, klicken Sie auf die Linie und verschieben diese."),
        page));
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    PBSpalten = new TFixedColumnView(page);
    PBSpalten->setObjectName(QStringLiteral("PBSpalten"));
    PBSpalten->SetLines(&FLines);
    SBHorz = new QScrollBar(Qt::Horizontal, page);
    SBHorz->setObjectName(QStringLiteral("SBHorz"));
    SBHorz->setPageStep(10);
    SBVert = new QScrollBar(Qt::Vertical, page);
    SBVert->setObjectName(QStringLiteral("SBVert"));
    grid->addWidget(PBSpalten, 0, 0);
    grid->addWidget(SBVert, 0, 1);
    grid->addWidget(SBHorz, 1, 0);
    layout->addLayout(grid, 1);
    // One scroll step is one character across or one line down, the units of the view's offsets.
    connect(SBHorz, &QScrollBar::valueChanged, PBSpalten, &TFixedColumnView::SetHorzOffset);
    connect(SBVert, &QScrollBar::valueChanged, PBSpalten, &TFixedColumnView::SetVertOffset);
    return page;
}

QWidget* TFrmTextImport::createSeparatorPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSTrenn"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wizardText(
        QStringLiteral("Welches Trennzeichen unterteilt die Felder und welches Zeichen begrenzt die Textfelder?"),
        page));

    auto* choices = new QGridLayout;
    SeparatorGroup = new QButtonGroup(page);
    RBTab = wizardRadio("RBTab", QStringLiteral("Tab(ulator)"), page);
    RBSemikolon = wizardRadio("RBSemikolon", QStringLiteral("Semikolon"), page);
    RBKomma = wizardRadio("RBKomma", QStringLiteral("Komma"), page);
    RBLeerzeichen = wizardRadio("RBLeerzeichen", QStringLiteral("Leerzeichen"), page);
    RBSepAnderes = wizardRadio("RBSepAnderes", QStringLiteral("Anderes:"), page);
    EdtSepAnderes = new QLineEdit(page);
    EdtSepAnderes->setObjectName(QStringLiteral("EdtSepAnderes"));
    EdtSepAnderes->setMaxLength(1);
    EdtSepAnderes->setFixedWidth(32);
    int id = 0;
    // The ids 0 to 4 follow this order. separatorChanged switches on them, and the separator list
    // in applyGuess is in the same order.
    for (QRadioButton* radio : {RBTab, RBSemikolon, RBKomma, RBLeerzeichen, RBSepAnderes})
        SeparatorGroup->addButton(radio, id++);
    // Checked before the group is connected further down, so separatorChanged does not run and
    // FSeparator keeps its initial value.
    RBTab->setChecked(true);
    choices->addWidget(new QLabel(QStringLiteral("Trennzeichen:"), page), 0, 0);
    choices->addWidget(RBTab, 0, 1);
    choices->addWidget(RBSemikolon, 0, 2);
    choices->addWidget(RBKomma, 0, 3);
    choices->addWidget(RBLeerzeichen, 0, 4);
    choices->addWidget(RBSepAnderes, 0, 5);
    choices->addWidget(EdtSepAnderes, 0, 6);

    DelimiterGroup = new QButtonGroup(page);
    RBNichts = wizardRadio("RBNichts", QStringLiteral("Nichts"), page);
    RBDoppelt = wizardRadio("RBDoppelt", QStringLiteral("Anführungszeichen (\")"), page);
    RBEinfach = wizardRadio("RBEinfach", QStringLiteral("Anführungszeichen (')"), page);
    RBDelAnderes = wizardRadio("RBDelAnderes", QStringLiteral("Anderes:"), page);
    EdtDelAnderes = new QLineEdit(page);
    EdtDelAnderes->setObjectName(QStringLiteral("EdtDelAnderes"));
    EdtDelAnderes->setMaxLength(1);
    EdtDelAnderes->setFixedWidth(32);
    id = 0;
    // delimiterChanged knows these buttons by the ids 0 to 3; id 0 ends in its default case, no
    // delimiter.
    for (QRadioButton* radio : {RBNichts, RBDoppelt, RBEinfach, RBDelAnderes})
        DelimiterGroup->addButton(radio, id++);
    RBNichts->setChecked(true);
    choices->addWidget(new QLabel(QStringLiteral("Text wird begenzt durch:"), page), 1, 0);
    choices->addWidget(RBNichts, 1, 1);
    choices->addWidget(RBDoppelt, 1, 2);
    choices->addWidget(RBEinfach, 1, 3);
    choices->addWidget(RBDelAnderes, 1, 5);
    choices->addWidget(EdtDelAnderes, 1, 6);
    layout->addLayout(choices);

    SGVorschau = new QTableWidget(page);
    SGVorschau->setObjectName(QStringLiteral("SGVorschau"));
    SGVorschau->verticalHeader()->hide();
    SGVorschau->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGVorschau->setSelectionMode(QAbstractItemView::NoSelection);
    SGVorschau->setSelectionBehavior(QAbstractItemView::SelectColumns);
    SGVorschau->setWordWrap(false);
    SGVorschau->horizontalHeader()->setHighlightSections(true);
    FTrennPreviewHolder = new QVBoxLayout;
    FTrennPreviewHolder->addWidget(SGVorschau);
    layout->addLayout(FTrennPreviewHolder, 1);

    // A change of choice toggles two buttons, one off and one on. Acting on the checked one alone
    // fills the preview once.
    connect(SeparatorGroup, &QButtonGroup::idToggled, this, [this](int, bool Checked) {
        if (Checked)
            separatorChanged();
    });
    connect(DelimiterGroup, &QButtonGroup::idToggled, this, [this](int, bool Checked) {
        if (Checked)
            delimiterChanged();
    });
    // Typing a character selects this choice, and the toggle then calls separatorChanged. When it
    // is selected already there is no toggle, so the call is made here, also when the text was
    // emptied.
    connect(EdtSepAnderes, &QLineEdit::textChanged, this, [this](const QString& Text) {
        if (!Text.isEmpty() && !RBSepAnderes->isChecked())
            RBSepAnderes->setChecked(true);
        else if (RBSepAnderes->isChecked())
            separatorChanged();
    });
    connect(EdtDelAnderes, &QLineEdit::textChanged, this, [this](const QString& Text) {
        if (!Text.isEmpty() && !RBDelAnderes->isChecked())
            RBDelAnderes->setChecked(true);
        else if (RBDelAnderes->isChecked())
            delimiterChanged();
    });
    // The table is also on the separator page, where a press must not pick a column for renaming.
    connect(SGVorschau, &QTableWidget::cellPressed, this, [this](int, int Column) {
        if (PageIndex() == pgNamen)
            SelectColumn(Column);
    });
    connect(SGVorschau->horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int Column) {
        if (PageIndex() == pgNamen)
            SelectColumn(Column);
    });
    return page;
}

QWidget* TFrmTextImport::createNamesPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSNamen"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wizardText(
        QStringLiteral("Sie haben nun die Möglichkeit die übernommenen Feldnamen zu ändern, bzw. falls noch keine "
                       "Feldnamen angegeben sind, nun für jede Spalte einen Feldnamen festzulegen."),
        page));
    layout->addWidget(wizardText(QStringLiteral("Klicken Sie einfach in die betreffende Spalte, der Feldnamen können "
                                                "Sie dann in dem folgenden Eingabefeld ändern:"),
                                 page));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Feldname: "), page));
    EdtFeldname = new QLineEdit(page);
    KeepWholeText(EdtFeldname);
    EdtFeldname->setObjectName(QStringLiteral("EdtFeldname"));
    row->addWidget(EdtFeldname, 1);
    layout->addLayout(row);
    FNamenPreviewHolder = new QVBoxLayout;
    layout->addLayout(FNamenPreviewHolder, 1);
    connect(EdtFeldname, &QLineEdit::editingFinished, this, [this] { storeTypedName(); });
    return page;
}

// False stands for a cancelled wizard as well as for a file that Prepare rejected; in the latter
// case the message has already been shown and the wizard does not open.
bool TFrmTextImport::Execute(const QString& TextFileName, TSeriendruckInfo& Info, QWidget* Parent)
{
    TFrmTextImport dialog(Info, Parent);
    if (!dialog.Prepare(TextFileName))
        return false;
    return RunModal(&dialog) == mrOk;
}

bool TFrmTextImport::Execute(const QString& TextFileName)
{
    return Execute(TextFileName, GetSeriendruckInfo());
}

// Has to run before the dialog is shown: it reads the file, rejects it when there is nothing to
// import, and sets the memo, the guessed format and the scroll range. On failure FLines is left
// empty.
bool TFrmTextImport::Prepare(const QString& TextFileName)
{
    FFileName = TextFileName;
    // The counts are cached per separator and delimiter for one file's lines, so they must not
    // survive into another file.
    FColumnCounts.clear();
    TDataFileProblem problem = ReadDataFileLines(TextFileName, FLines);
    // Nothing to import (no byte, a byte-order mark, blank lines): no page of the wizard would show a field.
    bool blank = true;
    for (const QStringView line : FLines)
        if (!line.trimmed().isEmpty()) {
            blank = false;
            break;
        }
    if (problem == TDataFileProblem::dfpNone && blank)
        problem = TDataFileProblem::dfpEmpty;
    if (problem != TDataFileProblem::dfpNone) {
        FLines.clear();
        ShowDataFileProblem(parentWidget(), problem, TextFileName);
        return false;
    }
    // The box shows the first lines, each cut to what fits its width many times over: a file of one very long line
    // would otherwise be copied whole into it.
    QString memo;
    for (qsizetype i = 0; i < std::min<qsizetype>(FLines.size(), MaxMemoLines); ++i) {
        if (i > 0)
            memo += u'\n';
        memo += QStringView(FLines.at(i)).left(MaxMemoColumns);
    }
    Memo1->setPlainText(memo);
    applyGuess();
    PBSpalten->SetLines(&FLines);
    // The range ends at the last line, but at 100 at most: 30 lines give 0 to 29, 5000 lines give
    // 0 to 100.
    SBVert->setRange(0, std::clamp(int(FLines.size()) - 1, 0, MaxMarkedRows));
    showPage(pgFormat);
    return true;
}

// Presets the choices from the guess. When it names neither kind, a fresh dialog has no format
// selected and Weiter stays off until the user picks one.
void TFrmTextImport::applyGuess()
{
    const TTextFormatGuess guess = GuessTextFormat(FLines);
    if (guess.Kind == tfkFixed) {
        RBFesteBreite->setChecked(true);
    } else if (guess.Kind == tfkSeparated) {
        RBTrennzeichen->setChecked(true);
        const QChar separators[4] = {QChar(9), QChar(u';'), QChar(u','), QChar(u' ')};
        // Checking a button other than the preset Tab runs separatorChanged, which sets
        // FSeparator. The preview is not filled yet, as the format page is in front.
        for (int i = 0; i < 4; ++i)
            if (separators[i] == guess.Separator)
                SeparatorGroup->button(i)->setChecked(true);
        if (guess.Delimiter == u'"')
            RBDoppelt->setChecked(true);
    }
    // Set directly, because checking a button that is already checked sends no toggle.
    BtnWeiter->setEnabled(RBTrennzeichen->isChecked() || RBFesteBreite->isChecked());
}

int TFrmTextImport::PageIndex() const
{
    return Pages->currentIndex();
}

void TFrmTextImport::showPage(TPage Page)
{
    if (Page == pgNamen || Page == pgTrenn) {
        QVBoxLayout* holder = Page == pgNamen ? FNamenPreviewHolder : FTrennPreviewHolder;
        // Adding the table to the other page's layout gives it a new parent. Qt hides a widget
        // that changes its parent, hence the show call.
        holder->addWidget(SGVorschau);
        SGVorschau->show();
        // Columns can be selected on the names page alone; a selection left from there is cleared
        // on the way back.
        SGVorschau->setSelectionMode(Page == pgNamen ? QAbstractItemView::SingleSelection
                                                     : QAbstractItemView::NoSelection);
        if (Page == pgTrenn)
            SGVorschau->clearSelection();
    }
    Pages->setCurrentIndex(Page);
    BtnZurueck->setEnabled(Page != pgFormat);
    SetHelpContext(this, HelpTopics[Page]);
}

void TFrmTextImport::BtnWeiterClick()
{
    switch (PageIndex()) {
    case pgFormat:
        if (RBTrennzeichen->isChecked()) {
            fillSeparatorPreview();
            showPage(pgTrenn);
        } else if (RBFesteBreite->isChecked()) {
            // Marks are searched anew on each move from the first page, so those set by hand
            // earlier are replaced.
            PBSpalten->SetMarks(FindColumnMarks(FLines, CBFeldnamen->isChecked()));
            SBHorz->setRange(0, LongestLineLength(FLines, CBFeldnamen->isChecked()));
            showPage(pgFest);
        }
        return;
    case pgFest:
        // The order matters: SelectColumn reads the name from the header that the fill has just
        // built, and showPage sets the selection mode it needs.
        fillFixedPreview();
        showPage(pgNamen);
        SelectColumn(0);
        return;
    case pgTrenn:
        // No columns means that fillSeparatorPreview found too many fields and left the table
        // empty; otherwise there is at least one. The message is repeated and the page stays.
        if (SGVorschau->columnCount() == 0) {
            ShowTooManyFields(this, FFileName);
            return;
        }
        showPage(pgNamen);
        SelectColumn(0);
        return;
    case pgNamen:
        // Has to come while the names page is still in front, since storeTypedName does nothing on
        // another page.
        finish();
        done(mrOk);
        return;
    }
}

void TFrmTextImport::BtnZurueckClick()
{
    switch (PageIndex()) {
    case pgFest:
    case pgTrenn: showPage(pgFormat); return;
    case pgNamen:
        if (RBFesteBreite->isChecked()) {
            showPage(pgFest);
        } else {
            // Names typed on the names page belong to the preview and go with it.
            FSelCol = -1;
            // Since FSelCol is now -1, the SelectColumn call on the next way forward stores
            // nothing, and the old name cannot land in the new header.
            EdtFeldname->clear();
            fillSeparatorPreview();
            showPage(pgTrenn);
        }
        return;
    default: return;
    }
}

void TFrmTextImport::separatorChanged()
{
    switch (SeparatorGroup->checkedId()) {
    case 0: FSeparator = QChar(9); break;
    case 1: FSeparator = QChar(u';'); break;
    case 2: FSeparator = QChar(u','); break;
    case 3: FSeparator = QChar(u' '); break;
    // Anderes with an empty field gives a null character, as does the matching case in
    // delimiterChanged.
    default: FSeparator = EdtSepAnderes->text().isEmpty() ? QChar() : EdtSepAnderes->text().at(0); break;
    }
    // On other pages just the value is kept; BtnWeiterClick fills the preview when the separator
    // page is entered.
    if (PageIndex() == pgTrenn)
        fillSeparatorPreview();
}

void TFrmTextImport::delimiterChanged()
{
    switch (DelimiterGroup->checkedId()) {
    case 1: FDelimiter = QChar(u'"'); break;
    case 2: FDelimiter = QChar(u'\''); break;
    case 3: FDelimiter = EdtDelAnderes->text().isEmpty() ? QChar() : EdtDelAnderes->text().at(0); break;
    default: FDelimiter = QChar(); break;
    }
    if (PageIndex() == pgTrenn)
        fillSeparatorPreview();
}

void TFrmTextImport::fillSeparatorPreview()
{
    const bool namesFirst = CBFeldnamen->isChecked();
    // One record more is fetched when the first supplies the names, so the limit for data rows
    // stays the same.
    const QStringList records =
        PreviewRecords(FLines, FSeparator, FDelimiter, MaxPreviewRecords + (namesFirst ? 1 : 0));
    // Every line counts: a column that only later lines hold would be lost when the file is saved.
    const auto key = std::pair(FSeparator.unicode(), FDelimiter.unicode());
    // Counting goes through the entire file, so the result is kept for each pair of characters and
    // reused when the user switches back. The minimum of 1 reserves zero columns for the case of
    // too many fields.
    auto known = FColumnCounts.constFind(key);
    if (known == FColumnCounts.cend())
        known = FColumnCounts.insert(
            key, std::max(1, TSeriendruckInfo::CountSeparatedFields(FLines, FSeparator, FDelimiter)));
    const int columns = *known;
    if (columns > MaxDataFileFields) {
        // Not the file's separator: no preview, and no next page, until another is chosen.
        fillPreview({}, {});
        ShowTooManyFields(this, FFileName);
        return;
    }
    QStringList header = namesFirst && !records.isEmpty()
                             ? trimmedAll(TSeriendruckInfo::SplitSeparated(records.first(), FSeparator, FDelimiter))
                             : numberedNames(columns);
    QList<QStringList> rows;
    for (qsizetype i = namesFirst ? 1 : 0; i < records.size(); ++i)
        rows.append(TSeriendruckInfo::SplitSeparated(records.at(i), FSeparator, FDelimiter));
    // Header and column count have to agree. With five columns and the names A, B, C, resizing
    // adds two empty names, which become Feld-4 and Feld-5 below; an empty name in between is
    // numbered too.
    header.resize(columns);
    // Columns that the names line does not reach are numbered as without names.
    for (qsizetype c = 0; c < header.size(); ++c)
        if (header.at(c).isEmpty())
            header[c] = QStringLiteral("Feld-%1").arg(c + 1);
    fillPreview(header, rows);
}

void TFrmTextImport::fillFixedPreview()
{
    const bool namesFirst = CBFeldnamen->isChecked();
    const QList<int>& marks = PBSpalten->Marks();
    // Fixed-width lines have neither separator nor delimiter, so null characters are passed.
    const QStringList records = PreviewRecords(FLines, QChar(), QChar(), MaxPreviewRecords + (namesFirst ? 1 : 0));
    // The marks stand between columns: marks at 10 and 25 make three.
    const int columns = int(marks.size()) + 1;
    QStringList header = namesFirst && !records.isEmpty()
                             ? trimmedAll(TSeriendruckInfo::SplitAtPositions(records.first(), marks))
                             : numberedNames(columns);
    QList<QStringList> rows;
    for (qsizetype i = namesFirst ? 1 : 0; i < records.size(); ++i)
        rows.append(trimmedAll(TSeriendruckInfo::SplitAtPositions(records.at(i), marks)));
    header.resize(columns);
    fillPreview(header, rows);
}

// Rebuilds the shared table from scratch; the old header items and the names typed into them are
// lost. An empty header leaves zero columns, which BtnWeiterClick takes as a sign to stop.
void TFrmTextImport::fillPreview(const QStringList& Header, const QList<QStringList>& Rows)
{
    const int columns = int(Header.size());
    SGVorschau->setUpdatesEnabled(false);
    SGVorschau->clear();
    SGVorschau->setColumnCount(columns);
    SGVorschau->setRowCount(int(Rows.size()));
    const QFontMetrics cellMetrics(SGVorschau->font());
    const QFontMetrics headerMetrics(SGVorschau->horizontalHeader()->font());
    // A larger minimum from the style could override the row height set next, which is the font
    // height plus 3.
    SGVorschau->verticalHeader()->setMinimumSectionSize(1);
    SGVorschau->verticalHeader()->setDefaultSectionSize(cellMetrics.height() + 1 + 2);
    // Each column gets the width of its widest text plus 8: a header of 40 pixels over cells of 63
    // and 55 gives 71.
    std::vector<int> widths(size_t(columns), 0);
    for (int c = 0; c < columns; ++c) {
        // A name shows no more than a cell (a names line of one field may be megabytes long), and is kept whole.
        auto* item = new QTableWidgetItem(Header.at(c).left(MaxMemoColumns));
        item->setData(WholeNameRole, Header.at(c));
        SGVorschau->setHorizontalHeaderItem(c, item);
        widths[size_t(c)] = headerMetrics.horizontalAdvance(SGVorschau->horizontalHeaderItem(c)->text());
    }
    for (int r = 0; r < Rows.size(); ++r) {
        const QStringList& values = Rows.at(r);
        // Both limits are needed: a short record leaves its last cells without an item, and
        // surplus values of a long one are not shown.
        for (int c = 0; c < columns && c < values.size(); ++c) {
            // A cell shows no more than the memo does of a line.
            auto* item = new QTableWidgetItem(values.at(c).left(MaxMemoColumns));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            SGVorschau->setItem(r, c, item);
            widths[size_t(c)] = std::max(widths[size_t(c)], cellMetrics.horizontalAdvance(item->text()));
        }
    }
    for (int c = 0; c < columns; ++c)
        SGVorschau->setColumnWidth(c, widths[size_t(c)] + 8);
    SGVorschau->setUpdatesEnabled(true);
}

void TFrmTextImport::SelectColumn(int Column)
{
    if (Column < 0 || Column >= SGVorschau->columnCount())
        return;
    // The name typed for the previous column is stored first, while FSelCol still points to it;
    // after the change below it would go to the wrong column.
    storeTypedName();
    FSelCol = Column;
    SGVorschau->clearSelection();
    SGVorschau->selectColumn(Column);
    const QTableWidgetItem* item = SGVorschau->horizontalHeaderItem(Column);
    ShowFileText(EdtFeldname, item ? item->data(WholeNameRole).toString() : QString());
}

// Writes the edit field to the header item of FSelCol. It returns without a change when no column
// is selected or the names page is not in front, so callers need no check of their own.
void TFrmTextImport::storeTypedName()
{
    // A name too long to be edited here stays as it is.
    if (FSelCol < 0 || FSelCol >= SGVorschau->columnCount() || PageIndex() != pgNamen || EdtFeldname->isReadOnly())
        return;
    if (QTableWidgetItem* item = SGVorschau->horizontalHeaderItem(FSelCol)) {
        // The header shows the shortened text; HeaderNames and SelectColumn read the whole name
        // from the role.
        item->setText(EdtFeldname->text().left(MaxMemoColumns));
        item->setData(WholeNameRole, EdtFeldname->text());
    }
}

QStringList TFrmTextImport::HeaderNames() const
{
    QStringList names;
    for (int c = 0; c < SGVorschau->columnCount(); ++c) {
        const QTableWidgetItem* item = SGVorschau->horizontalHeaderItem(c);
        // The role, not the text: the text is cut to MaxMemoColumns and would shorten long names
        // on import.
        names.append(item ? item->data(WholeNameRole).toString() : QString());
    }
    return names;
}

void TFrmTextImport::finish()
{
    // The name in the edit field may not be stored yet, and HeaderNames reads the header items.
    storeTypedName();
    FInfo.FileName = FFileName;
    FInfo.NamesFirst = CBFeldnamen->isChecked();
    FInfo.Separator = FSeparator;
    FInfo.Delimiter = FDelimiter;
    FInfo.CreateNewFields(trimmedAll(HeaderNames()));
    // Sort keys and conditions name fields of the source before by number.
    FInfo.ClearOptions();
    if (RBFesteBreite->isChecked()) {
        FInfo.FileKind = sdfk_Fix;
        const QList<int>& marks = PBSpalten->Marks();
        for (int i = 0; i < FInfo.FieldInfos.size(); ++i) {
            TSDFieldInfo& info = FInfo.FieldInfos[i];
            // Marks count from 0 and FieldPos from 1. Marks 10 and 25 give position 1 with length
            // 10, position 11 with length 15 and position 26 with length 255.
            const int previous = i == 0 ? 0 : marks.at(i - 1);
            info.FieldPos = previous + 1;
            // The last column reaches to the end of the longest line a data file may hold.
            info.FieldLen = i < marks.size() ? marks.at(i) - previous : 255;
        }
    } else {
        FInfo.FileKind = sdfk_Var;
    }
    // Comes last, when file kind, characters, names and column positions are all set.
    FInfo.ImportTextBuffer(FLines);
}
