// The record editor: rows of edits per field, writing them back, navigation, new, delete, restore and closing.
#include "printui/dlgdqbearbeiten.h"

#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/datasourcedialogs.h"
#include "printui/dlgdqstruktur.h"
#include "widgets/appservices.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/numedit.h"
#include "widgets/wholetext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Edits the records of a mail-merge source one at a time in a column of line edits. Prepare builds
// a row per field and shows the current record, or an empty new one when there is none. Typing
// only marks the rows as changed; PostRecord later writes the marked ones back, appending a new
// record first if needed. Moving to another record, starting a new one, opening the structure
// dialog and closing post first. Three states steer this: FChanged for pending typing, FNewRecord
// for a record not yet appended, and FDelRecord for a deletion that can still be undone.
constexpr int BearbeitenHelpContext = 307;
// Shown in the number field in place of a number; the exit handler compares the field's text with
// it, so both sides have to use this constant.
const QString NewRecordText = QStringLiteral("NEU");

} // namespace

// Builds everything except the field rows, which Prepare adds. The dialog keeps a reference to
// Info, so Info has to outlive it.
TDlgDQBearbeiten::TDlgDQBearbeiten(TSeriendruckInfo& Info, QWidget* Parent) : TModalDialog(Parent), FInfo(Info)
{
    setObjectName(QStringLiteral("DlgDQBearbeiten"));
    setWindowTitle(QStringLiteral("Datenquelle bearbeiten ..."));
    SetHelpContext(this, BearbeitenHelpContext);
    auto* layout = new QVBoxLayout(this);

    SBFelder = new QScrollArea(this);
    SBFelder->setObjectName(QStringLiteral("SBFelder"));
    // The box inside keeps the size buildRows gives it, so the area scrolls once the rows are
    // taller than the view.
    SBFelder->setWidgetResizable(false);
    SBFelder->verticalScrollBar()->setSingleStep(RowStep);
    SBFelder->setMinimumSize(152 + 223 + 24, 8 * RowStep + 12);
    layout->addWidget(SBFelder, 1);

    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("Datensätze (gesamt):"), this));
    LblAnzahl = new QLabel(this);
    LblAnzahl->setObjectName(QStringLiteral("LblAnzahl"));
    count->addWidget(LblAnzahl);
    count->addStretch(1);
    layout->addLayout(count);

    auto* navigation = new QHBoxLayout;
    navigation->addWidget(new QLabel(QStringLiteral("Datensatz:"), this));
    BtnErster = NewDataSourceButton("BtnErster", QStringLiteral("|<"), this);
    BtnVorheriger = NewDataSourceButton("BtnVorheriger", QStringLiteral("<"), this);
    NERecNo = new TNumEdit(this);
    NERecNo->setObjectName(QStringLiteral("NERecNo"));
    NERecNo->SetMinValue(1);
    // Only a starting value: showCount raises it when the source holds more records.
    NERecNo->SetMaxValue(999);
    NERecNo->SetCheckRange(true);
    NERecNo->setFixedWidth(64);
    BtnNaechster = NewDataSourceButton("BtnNaechster", QStringLiteral(">"), this);
    BtnLetzter = NewDataSourceButton("BtnLetzter", QStringLiteral(">|"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnErster, BtnVorheriger, NERecNo, BtnNaechster, BtnLetzter})
        navigation->addWidget(w);
    navigation->addStretch(1);
    layout->addLayout(navigation);

    auto* actions = new QHBoxLayout;
    BtnNeu = NewDataSourceButton("BtnNeu", QStringLiteral("&Neuer Datensatz"), this);
    BtnLoeschen = NewDataSourceButton("BtnLoeschen", QStringLiteral("&Löschen"), this);
    BtnWiederherstellen = NewDataSourceButton("BtnWiederherstellen", QStringLiteral("&Wiederherstellen"), this);
    BtnDatenquelle = NewDataSourceButton("BtnDatenquelle", QStringLiteral("&Datenquelle"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnNeu, BtnLoeschen, BtnWiederherstellen, BtnDatenquelle})
        actions->addWidget(w);
    layout->addLayout(actions);

    auto* buttons = new QHBoxLayout;
    BtnHilfe = NewDataSourceButton("BtnHilfe", QStringLiteral("&Hilfe"), this);
    BtnSchliessen = NewDataSourceButton("BtnSchliessen", QStringLiteral("&Schließen"), this);
    BtnSchliessen->SetModalResult(mrOk);
    buttons->addWidget(BtnHilfe);
    buttons->addStretch(1);
    buttons->addWidget(BtnSchliessen);
    layout->addLayout(buttons);

    connect(BtnErster, &QAbstractButton::clicked, this, [this] { BtnErsterClick(); });
    connect(BtnVorheriger, &QAbstractButton::clicked, this, [this] { BtnVorherigerClick(); });
    connect(BtnNaechster, &QAbstractButton::clicked, this, [this] { BtnNaechsterClick(); });
    connect(BtnLetzter, &QAbstractButton::clicked, this, [this] { BtnLetzterClick(); });
    connect(BtnNeu, &QAbstractButton::clicked, this, [this] { BtnNeuClick(); });
    connect(BtnLoeschen, &QAbstractButton::clicked, this, [this] { BtnLoeschenClick(); });
    connect(BtnWiederherstellen, &QAbstractButton::clicked, this, [this] { BtnWiederherstellenClick(); });
    connect(BtnDatenquelle, &QAbstractButton::clicked, this, [this] { BtnDatenquelleClick(); });
    connect(BtnHilfe, &QAbstractButton::clicked, this, [] { ShowHelpContext(BearbeitenHelpContext); });
    // Leaving the field is what performs the jump: a typed 5 goes to record index 4.
    NERecNo->OnExit = [this](QObject*) {
        if (NERecNo->text() == NewRecordText) {
            // The exit writes the number anew; a new record keeps its mark.
            QTimer::singleShot(0, NERecNo, [this] {
                if (FNewRecord)
                    NERecNo->setText(NewRecordText);
            });
            return;
        }
        GotoRecord(NERecNo->Value() - 1);
    };
    NERecNo->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        // Enter only moves the focus into the rows; the jump follows from leaving the number
        // field.
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            Key = 0;
            focusFirstEdit();
        }
    };
}

TDlgDQBearbeiten::~TDlgDQBearbeiten() = default;

bool TDlgDQBearbeiten::Execute(TSeriendruckInfo& Info, QWidget* Parent)
{
    // The field count is tested first, so a source without fields is refused before the user is
    // asked anything.
    if (Info.FieldCount() == 0 || !ConfirmEditingSource(Parent, Info))
        return false;
    TDlgDQBearbeiten dialog(Info, Parent);
    dialog.Prepare();
    const int result = RunModal(&dialog);
    // A runner that answered without closing leaves the closing work to be done here.
    dialog.done(result);
    // Rebuilding the list places its position on the editor's record; only "&Schließen" keeps it there.
    const int position = Info.FilteredNo();
    Info.GetFilteredRecords();
    // Any other close keeps the old place, limited to the rebuilt list: position 7 with 5 records
    // left becomes 4, and an empty list gives 0.
    if (result == mrOk)
        Info.SyncFiltered();
    else
        Info.SetFilteredNo(std::clamp(position, 0, std::max(Info.FilteredCount() - 1, 0)));
    return result == mrOk;
}

bool TDlgDQBearbeiten::Execute()
{
    return Execute(GetSeriendruckInfo());
}

// Runs again after the structure dialog, so it first deletes the old rows. FLabels, FEdits and
// FTyped share the field index and have to stay the same length.
void TDlgDQBearbeiten::buildRows()
{
    qDeleteAll(FLabels);
    qDeleteAll(FEdits);
    FLabels.clear();
    FEdits.clear();
    // The box is created once and then belongs to the scroll area; later calls only replace its
    // children.
    if (!FFelderBox) {
        FFelderBox = new QWidget;
        FFelderBox->setObjectName(QStringLiteral("FelderBox"));
        SBFelder->setWidget(FFelderBox);
    }
    const int labelHeight = fontMetrics().height();
    for (int i = 0; i < FInfo.FieldCount(); ++i) {
        auto* label = new QLabel(FInfo.GetFieldName(i) + u':', FFelderBox);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setGeometry(4, 8 + RowStep * i, 137, labelHeight);
        auto* edit = new QLineEdit(FFelderBox);
        edit->setObjectName(QStringLiteral("EdtFeld%1").arg(i));
        edit->setGeometry(152, 4 + RowStep * i, 223, 21);
        KeepWholeText(edit);
        edit->installEventFilter(this);
        // The captured index ties the edit to its entry in FTyped; it stays right because the rows
        // are only ever rebuilt as a whole.
        connect(edit, &QLineEdit::textChanged, this, [this, i] { editChanged(i); });
        // Widgets added to a parent that is already visible stay hidden until shown, which matters
        // when the rows are rebuilt in the open dialog.
        label->show();
        edit->show();
        FLabels.append(label);
        FEdits.append(edit);
    }
    // With 3 fields the box is 4 + 69 + 4 = 77 high, which leaves a margin of 4 above and below
    // the rows.
    FFelderBox->resize(152 + 223 + 4, 4 + RowStep * int(FEdits.size()) + 4);
    FTyped = QList<bool>(FEdits.size(), false);
}

void TDlgDQBearbeiten::Prepare()
{
    buildRows();
    // Turns the position in the filtered list into a record index; a negative answer opens record
    // 0.
    const int current = FInfo.GetFiltered(FInfo.FilteredNo());
    FInfo.SetRecordNo(std::max(current, 0));
    showCount();
    if (FInfo.RecordCount() > 0) {
        enableRecordControls(true);
        ShowRecord();
        SetNavButtons();
    } else {
        startNewRecord();
    }
    focusFirstEdit();
}

void TDlgDQBearbeiten::focusFirstEdit()
{
    if (!FEdits.isEmpty())
        FEdits.first()->setFocus();
}

void TDlgDQBearbeiten::clearEdits()
{
    // Clearing an edit emits textChanged; the flag keeps editChanged from taking that for typing.
    FFilling = true;
    for (QLineEdit* edit : std::as_const(FEdits)) {
        edit->clear();
        // Read-only state and tool tip are reset too, so neither carries over from the record
        // shown before.
        edit->setReadOnly(false);
        edit->setToolTip(QString());
    }
    FFilling = false;
    FTyped.fill(false);
}

void TDlgDQBearbeiten::showCount()
{
    LblAnzahl->setText(QString::number(FInfo.RecordCount()));
    // Every record can be reached by its number, however many there are.
    NERecNo->SetMaxValue(std::max(FInfo.RecordCount(), 999));
}

// Refills the edits from the current record and drops whatever was typed, so a caller that wants
// to keep the typing has to post first. It also ends the new-record state.
void TDlgDQBearbeiten::ShowRecord()
{
    // The values as stored: text parts, prefixes and suffixes belong to the printed text, not to the record. Only
    // the beginning of a long value is read.
    QString scratch;
    FFilling = true;
    for (int i = 0; i < FEdits.size(); ++i)
        ShowFileText(FEdits.at(i),
                     FInfo.FieldValues.ValueView(i, FInfo.RecordNo(), scratch, MaxEditableTextLength + 1));
    FFilling = false;
    FTyped.fill(false);
    NERecNo->setText(QString::number(FInfo.RecordNo() + 1));
    FChanged = false;
    FNewRecord = false;
}

// Does nothing about an unposted new record: the buttons follow the source's current record, and
// an empty source turns all four off.
void TDlgDQBearbeiten::SetNavButtons()
{
    const bool notFirst = FInfo.RecordCount() > 0 && !FInfo.IsFirstRecord();
    const bool notLast = FInfo.RecordCount() > 0 && !FInfo.IsLastRecord();
    BtnErster->setEnabled(notFirst);
    BtnVorheriger->setEnabled(notFirst);
    BtnNaechster->setEnabled(notLast);
    BtnLetzter->setEnabled(notLast);
}

void TDlgDQBearbeiten::enableRecordControls(bool Enabled)
{
    NERecNo->setEnabled(Enabled);
    BtnLoeschen->setEnabled(Enabled);
    // Enabling leaves the four navigation buttons alone, because which of them apply depends on
    // the position and is decided in SetNavButtons.
    if (!Enabled)
        for (TImgButton* button : {BtnErster, BtnVorheriger, BtnNaechster, BtnLetzter})
            button->setEnabled(false);
}

void TDlgDQBearbeiten::editChanged(int Index)
{
    if (FFilling)
        return;
    FChanged = true;
    FTyped[Index] = true;
    // Typing gives up the undo of a deletion; from here on the restore button takes back the
    // typing instead.
    FDelRecord = -1;
}

void TDlgDQBearbeiten::PostRecord()
{
    // A new record in which nothing was typed is therefore never appended, and a second call in a
    // row does nothing.
    if (!FChanged)
        return;
    FInfo.MustSave = true;
    // The append comes before the loop below, which writes to the current record number.
    if (FNewRecord) {
        FInfo.Append();
        FNewRecord = false;
        SetNavButtons();
    }
    // A field the user did not type in, or typed back to what it was, keeps its value as the file holds it (blanks
    // around it included).
    QString scratch;
    for (int i = 0; i < FEdits.size(); ++i)
        if (FTyped.at(i) && FEdits.at(i)->text() != FInfo.FieldValues.ValueView(i, FInfo.RecordNo(), scratch))
            FInfo.SetFieldValue(FInfo.RecordNo(), i, FEdits.at(i)->text());
    FTyped.fill(false);
    // The first record of an empty source needs this, since startNewRecord had switched the number
    // field and the delete button off.
    enableRecordControls(true);
    NERecNo->setText(QString::number(FInfo.RecordNo() + 1));
    showCount();
    FChanged = false;
}

void TDlgDQBearbeiten::GotoRecord(int Index)
{
    // Has to come before ShowRecord, which would overwrite the typed text.
    PostRecord();
    if (FInfo.RecordCount() == 0)
        return;
    FInfo.SetRecordNo(Index);
    ShowRecord();
    SetNavButtons();
    FDelRecord = -1;
}

void TDlgDQBearbeiten::BtnVorherigerClick()
{
    // A new record is appended first and counts as the current one.
    PostRecord();
    // The number is read after the post above. With 5 records, index 1 current and a typed new
    // record, the new one becomes index 5 and this goes to 4; read before the post, it would go to
    // 0.
    GotoRecord(FInfo.RecordNo() - 1);
}

void TDlgDQBearbeiten::BtnNaechsterClick()
{
    // A new record is appended first and counts as the current one.
    PostRecord();
    GotoRecord(FInfo.RecordNo() + 1);
}

void TDlgDQBearbeiten::BtnLetzterClick()
{
    // A new record is appended first and counts as the current one.
    PostRecord();
    // The count has to include a record just posted: 5 records plus a new one lead to index 5, not
    // 4.
    GotoRecord(FInfo.RecordCount() - 1);
}

// Touches only the dialog. The source gets the record when PostRecord finds typing, and until then
// its current record stays the one shown before.
void TDlgDQBearbeiten::startNewRecord()
{
    FNewRecord = true;
    NERecNo->setText(NewRecordText);
    clearEdits();
    FChanged = false;
    // With other records present the delete button stays usable, as it is the way to drop the new
    // record.
    if (FInfo.RecordCount() == 0)
        enableRecordControls(false);
}

void TDlgDQBearbeiten::BtnNeuClick()
{
    // Pressing the button again on an empty new record adds nothing, because there is no typing to
    // post.
    PostRecord();
    startNewRecord();
    FDelRecord = -1;
    focusFirstEdit();
}

void TDlgDQBearbeiten::BtnLoeschenClick()
{
    if (FNewRecord) {
        // The record being typed is not in the data source yet: deleting it drops the typing.
        if (FInfo.RecordCount() > 0) {
            ShowRecord();
            SetNavButtons();
        } else {
            startNewRecord();
        }
        focusFirstEdit();
        return;
    }
    if (FInfo.RecordCount() == 0)
        return;
    // The data source keeps the record for restoring it.
    const int deleted = FInfo.RecordNo();
    // Typing not yet posted is not written first: ShowRecord or startNewRecord below discards it,
    // and a restore brings back the stored values.
    FInfo.DeleteRecord(deleted);
    FInfo.MustSave = true;
    showCount();
    if (FInfo.RecordCount() > 0) {
        ShowRecord();
        SetNavButtons();
    } else {
        startNewRecord();
    }
    // Set last, once the display is settled. Typing, moving to another record or starting a new
    // one clears it again.
    FDelRecord = deleted;
    focusFirstEdit();
}

void TDlgDQBearbeiten::BtnWiederherstellenClick()
{
    // Does one of two things: undoes the last deletion, or else takes back unposted typing.
    // Exchanging the index for -1 lets a deletion be undone only once. The index is capped at the
    // record count, so it never points beyond the place right after the last record.
    const int deleted = std::exchange(FDelRecord, -1);
    // The record comes back as it was, every value whole.
    if (deleted >= 0 && FInfo.RestoreRecord(std::min(deleted, FInfo.RecordCount()))) {
        FInfo.MustSave = true;
        // If the only record had been deleted, these controls were off until now.
        enableRecordControls(true);
        ShowRecord();
        showCount();
        SetNavButtons();
    } else if (FChanged) {
        // A new record has no stored values to return to, so its edits are emptied and it stays
        // new.
        if (FNewRecord)
            clearEdits();
        else
            ShowRecord();
        FChanged = false;
    }
    focusFirstEdit();
}

void TDlgDQBearbeiten::BtnDatenquelleClick()
{
    // Pending typing has to be in the source before it is saved and handed to the structure
    // dialog.
    PostRecord();
    SaveDataSource(this, FInfo);
    // The file may have been read anew: the edits show what the source holds now.
    showCount();
    // After the post FNewRecord can only mean an untouched new record, whose empty edits are left
    // as they are.
    if (!FNewRecord && FInfo.RecordCount() > 0) {
        ShowRecord();
        SetNavButtons();
    }
    if (!TDlgDQStruktur::Execute(false, FInfo, this))
        return;
    // The fields may differ now, so the rows are made anew instead of refilled.
    buildRows();
    FDelRecord = -1;
    showCount();
    if (FInfo.RecordCount() > 0) {
        FInfo.SetRecordNo(FInfo.RecordNo());
        enableRecordControls(true);
        ShowRecord();
        SetNavButtons();
    } else {
        startNewRecord();
    }
    focusFirstEdit();
}

void TDlgDQBearbeiten::done(int Result)
{
    // Execute calls this again after the modal run; the flag, set before the work starts, lets the
    // second call only pass the result on. Posting precedes saving so that the last typing reaches
    // the file.
    if (!FClosed) {
        FClosed = true;
        PostRecord();
        SaveDataSource(this, FInfo);
    }
    TModalDialog::done(Result);
}

bool TDlgDQBearbeiten::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const auto* edit = qobject_cast<QLineEdit*>(Watched);
        // Gives -1 for a watched object that is not one of the rows, which then takes the
        // inherited path.
        const int index = edit ? int(FEdits.indexOf(const_cast<QLineEdit*>(edit))) : -1;
        if (index >= 0) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            const bool last = index + 1 == FEdits.size();
            // Enter walks down the rows. In the last one it posts and opens a new record, but only
            // if something was typed.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (!last)
                    FEdits.at(index + 1)->setFocus();
                else if (FChanged)
                    BtnNeuClick();
                // Consumed in every row, because an Enter that reached the dialog could press its
                // default button.
                return true;
            }
            // Up in the first row and Down in the last are not consumed and go on to the inherited
            // handling.
            if (key == Qt::Key_Up && index > 0) {
                FEdits.at(index - 1)->setFocus();
                return true;
            }
            if (key == Qt::Key_Down && !last) {
                FEdits.at(index + 1)->setFocus();
                return true;
            }
        }
    }
    return TModalDialog::eventFilter(Watched, Event);
}
