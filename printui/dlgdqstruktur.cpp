// The structure dialog's name list: adding, deleting and adding back, renaming in place, moving, and writing the
// names into the data source.
#include "printui/dlgdqstruktur.h"

#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/datasourcedialogs.h"
#include "widgets/appservices.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/wholetext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Edits a list of field names in a table and writes it to the data source in one go. Each row
// holds a name and the index of the source field it stands for, or -1 for a new one, so that
// renamed, moved and re-added names still find their field. FDeletes collects the source fields to
// drop, while FDelIndex and FDelField remember the latest deletion until the input line changes.
// The source stays untouched until BtnUebernehmenClick, which first closes an open rename and then
// creates, changes or rebuilds the fields.
constexpr int StrukturHelpContext = 311;
constexpr int FieldIndexRole = Qt::UserRole;

} // namespace

// Fills the list with suggestions for a new source or with the fields of Info. The signals are
// connected after that, so the filling triggers no handler and updateButtons runs once at the end.
// Info is held by reference and must outlive the dialog.
TDlgDQStruktur::TDlgDQStruktur(TSeriendruckInfo& Info, bool Neu, QWidget* Parent)
    : TModalDialog(Parent), FInfo(Info), FNeu(Neu)
{
    setObjectName(QStringLiteral("DlgDQStruktur"));
    SetHelpContext(this, StrukturHelpContext);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Eine Seriendruck-Datenquelle besteht aus Zeilen und Spalten,\n"
                                                "die die gewünschten Daten enthalten.\n"
                                                "Jede Spalte erhält einen eindeutigen Namen, den sog. \"Feldnamen\"."),
                                 this));
    LblInfo = new QLabel(this);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    layout->addWidget(LblInfo);

    auto* middle = new QHBoxLayout;
    SGFelder = new QTableWidget(0, 1, this);
    SGFelder->setObjectName(QStringLiteral("SGFelder"));
    SGFelder->horizontalHeader()->hide();
    SGFelder->verticalHeader()->hide();
    SGFelder->horizontalHeader()->setStretchLastSection(true);
    SGFelder->setSelectionMode(QAbstractItemView::SingleSelection);
    SGFelder->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The table's own editor stays off, because names are changed through EdtRename, where
    // FinishRename checks for empty and duplicate names.
    SGFelder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGFelder->verticalHeader()->setMinimumSectionSize(1);
    SGFelder->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // F2 and Enter start editing the selected name, as they start editing a cell of any list.
    SGFelder->installEventFilter(this);
    middle->addWidget(SGFelder, 1);
    // A child of the viewport, so that the rectangle from visualItemRect can be used as its
    // geometry without conversion.
    EdtRename = new QLineEdit(SGFelder->viewport());
    KeepWholeText(EdtRename);
    EdtRename->setObjectName(QStringLiteral("EdtRename"));
    EdtRename->hide();
    EdtRename->installEventFilter(this);

    auto* side = new QVBoxLayout;
    BtnHoch = NewDataSourceButton("BtnHoch", QStringLiteral("Nach oben"), this);
    BtnHoch->setToolTip(QStringLiteral("Markiertes Feld\nnach oben verschieben"));
    BtnRunter = NewDataSourceButton("BtnRunter", QStringLiteral("Nach unten"), this);
    BtnRunter->setToolTip(QStringLiteral("Markiertes Feld\nnach unten verschieben"));
    BtnAendern = NewDataSourceButton("BtnAendern", QStringLiteral("Feldname ändern"), this);
    BtnLoeschen = NewDataSourceButton("BtnLoeschen", QStringLiteral("Feldnamen &löschen"), this);
    side->addWidget(BtnHoch);
    side->addWidget(BtnRunter);
    side->addSpacing(12);
    side->addWidget(BtnAendern);
    side->addWidget(BtnLoeschen);
    side->addStretch(1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);

    auto* adding = new QHBoxLayout;
    adding->addWidget(new QLabel(QStringLiteral("Feldname:"), this));
    EdtFeldname = new QLineEdit(this);
    KeepWholeText(EdtFeldname);
    EdtFeldname->setObjectName(QStringLiteral("EdtFeldname"));
    adding->addWidget(EdtFeldname, 1);
    BtnHinzufuegen = NewDataSourceButton("BtnHinzufuegen", QStringLiteral("Feldnamen &hinzufügen"), this);
    adding->addWidget(BtnHinzufuegen);
    layout->addLayout(adding);

    auto* buttons = new QHBoxLayout;
    BtnHilfe = NewDataSourceButton("BtnHilfe", QStringLiteral("&Hilfe"), this);
    BtnAbbrechen = NewDataSourceButton("BtnAbbrechen", QStringLiteral("&Abbrechen"), this);
    BtnAbbrechen->SetModalResult(mrCancel);
    BtnAbbrechen->SetCancel(true);
    // Gets no modal result here: its handler calls done(mrOk) itself, after the names were
    // written, and can return early to keep the dialog open.
    BtnUebernehmen = NewDataSourceButton("BtnUebernehmen", QStringLiteral("Übernehmen"), this);
    buttons->addWidget(BtnHilfe);
    buttons->addStretch(1);
    buttons->addWidget(BtnAbbrechen);
    buttons->addWidget(BtnUebernehmen);
    layout->addLayout(buttons);
    resize(460, 440);

    DlgLoeschen = new TExtDialog(this);
    DlgLoeschen->setObjectName(QStringLiteral("DlgLoeschen"));
    DlgLoeschen->SetDialogType(mtConfirmation);
    DlgLoeschen->SetTitle(QStringLiteral("Löschen?"));
    // The name to be deleted is put in for %s by ExecuteParams.
    DlgLoeschen->SetInfo({QStringLiteral("Mit dem Löschen des Feldnamens \"%s\""),
                          QStringLiteral("werden ebenfalls die dazugehörigen Daten gelöscht!"), QString(),
                          QStringLiteral("Trotzdem löschen?")});
    DlgLoeschen->SetBtnSystem({mbYes, mbNo});
    DlgDoppelt = new TExtDialog(this);
    DlgDoppelt->setObjectName(QStringLiteral("DlgDoppelt"));
    DlgDoppelt->SetDialogType(mtWarning);
    DlgDoppelt->SetTitle(QStringLiteral("Hinweis!"));
    DlgDoppelt->SetInfo({QStringLiteral("Den Feldnamen \"%s\" gibt es bereits!"), QString(),
                         QStringLiteral("Die Feldnamen müssen eindeutig sein!")});
    // OK goes back to the name being edited, while Cancel drops it and keeps the old one;
    // FinishRename tells them apart.
    DlgDoppelt->SetBtnSystem({mbOK, mbCancel});

    const QString reorderHint =
        QStringLiteral("Diese können nach Belieben gelöscht, umbenannt oder umgestellt werden.");
    if (FNeu) {
        setWindowTitle(QStringLiteral("Datenquelle erstellen..."));
        LblInfo->setText(QStringLiteral("Die folgende Liste enthält einige häufig vorkommende Feldnamen.\n")
                         + reorderHint);
        const QStringList defaults{"Anrede", "Vorname", "Name", "Adresse", "Land", "Postleitzahl", "Ort", "Grußformel"};
        SGFelder->setRowCount(int(defaults.size()));
        for (int i = 0; i < defaults.size(); ++i)
            setRow(i, defaults.at(i), -1);
    } else {
        setWindowTitle(QStringLiteral("Datenquellen bearbeiten ..."));
        // At least one row is kept, so that item(0, 0) exists even for a source without fields.
        // That single blank row stands for the empty list; when there are fields, the loop
        // overwrites it.
        SGFelder->setRowCount(std::max(FInfo.FieldCount(), 1));
        setRow(0, QString(), -1);
        for (int i = 0; i < FInfo.FieldCount(); ++i)
            setRow(i, FInfo.GetFieldName(i), i);
        // With records present, BtnUebernehmenClick changes the fields by their index and has no
        // step for a new order, so moving is turned off.
        if (FInfo.RecordCount() > 0) {
            FReorder = false;
            LblInfo->setText(QStringLiteral("Die folgende Liste enthält die aktuellen Feldnamen.\n"
                                            "Da bereits Daten vorhanden sind, ist ein Umstellen nicht mehr möglich\n"
                                            "und das Umbenennen könnte dazu führen, dass die entsprechenden Felder\n"
                                            "beim Seriendruck nicht mehr gefunden werden werden können."));
        } else {
            LblInfo->setText(QStringLiteral("Die folgende Liste enthält die aktuellen Feldnamen.\n") + reorderHint);
        }
    }
    SGFelder->setCurrentCell(0, 0);

    connect(BtnHinzufuegen, &QAbstractButton::clicked, this, [this] { BtnHinzufuegenClick(); });
    connect(BtnLoeschen, &QAbstractButton::clicked, this, [this] { BtnLoeschenClick(); });
    connect(BtnAendern, &QAbstractButton::clicked, this, [this] { BtnAendernClick(); });
    connect(BtnHoch, &QAbstractButton::clicked, this, [this] { BtnHochClick(); });
    connect(BtnRunter, &QAbstractButton::clicked, this, [this] { BtnRunterClick(); });
    connect(BtnUebernehmen, &QAbstractButton::clicked, this, [this] { BtnUebernehmenClick(); });
    connect(BtnHilfe, &QAbstractButton::clicked, this, [] { ShowHelpContext(StrukturHelpContext); });
    connect(SGFelder, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });
    connect(SGFelder, &QTableWidget::cellDoubleClicked, this, [this](int Row, int) { StartRename(Row); });
    // Any change of the text forgets the last deletion, so a name typed by hand is appended as a
    // new field.
    connect(EdtFeldname, &QLineEdit::textChanged, this, [this] {
        FDelIndex = -1;
        FDelField = -1;
        updateButtons();
    });
    // Goes through the button, so that Enter obeys the same conditions as a click.
    connect(EdtFeldname, &QLineEdit::returnPressed, this, [this] {
        if (BtnHinzufuegen->isEnabled())
            BtnHinzufuegen->click();
    });
    updateButtons();
}

TDlgDQStruktur::~TDlgDQStruktur() = default;

// False means cancelled, with nothing written to Info.
bool TDlgDQStruktur::Execute(bool Neu, TSeriendruckInfo& Info, QWidget* Parent)
{
    TDlgDQStruktur dialog(Info, Neu, Parent);
    return RunModal(&dialog) == mrOk;
}

bool TDlgDQStruktur::Execute(bool Neu)
{
    return Execute(Neu, GetSeriendruckInfo());
}

// Creates the item the first time a row is set, after which the table owns it, and overwrites it
// later. Name and field index are always set together, so a row cannot keep the index of another
// name.
void TDlgDQStruktur::setRow(int Row, const QString& Name, int FieldIndex)
{
    QTableWidgetItem* item = SGFelder->item(Row, 0);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        SGFelder->setItem(Row, 0, item);
    }
    item->setText(Name);
    item->setData(FieldIndexRole, FieldIndex);
}

// The blank placeholder row gives an empty list, not a list with one empty name.
QStringList TDlgDQStruktur::Names() const
{
    QStringList names;
    if (listEmpty())
        return names;
    for (int r = 0; r < SGFelder->rowCount(); ++r)
        names.append(SGFelder->item(r, 0)->text());
    return names;
}

// Runs over the same rows in the same order as Names, so entry r of both lists belongs together;
// BtnUebernehmenClick relies on that.
QList<int> TDlgDQStruktur::FieldIndexes() const
{
    QList<int> indexes;
    if (listEmpty())
        return indexes;
    for (int r = 0; r < SGFelder->rowCount(); ++r)
        indexes.append(SGFelder->item(r, 0)->data(FieldIndexRole).toInt());
    return indexes;
}

// Upper and lower case count as equal, so »ort« is found when »Ort« is in the list. ExceptRow
// takes one row out of the comparison.
bool TDlgDQStruktur::hasName(const QString& Name, int ExceptRow) const
{
    for (int r = 0; r < SGFelder->rowCount(); ++r)
        if (r != ExceptRow && SGFelder->item(r, 0)->text().compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A single row with an empty text counts as empty, since the last name is blanked on deletion
// instead of removed.
bool TDlgDQStruktur::listEmpty() const
{
    return SGFelder->rowCount() == 0 || (SGFelder->rowCount() == 1 && SGFelder->item(0, 0)->text().isEmpty());
}

// Has to run after each change of the list, the current row or the input line, as the buttons
// depend on all three.
void TDlgDQStruktur::updateButtons()
{
    const QString typed = EdtFeldname->text().trimmed();
    BtnHinzufuegen->setEnabled(!typed.isEmpty() && !hasName(typed));
    const bool names = !listEmpty();
    BtnLoeschen->setEnabled(names);
    BtnAendern->setEnabled(names);
    BtnUebernehmen->setEnabled(names);
    const int row = SGFelder->currentRow();
    // With three names, row 0 can only move down, row 2 only up, and row 1 both ways.
    BtnHoch->setEnabled(names && FReorder && row > 0);
    BtnRunter->setEnabled(names && FReorder && row >= 0 && row + 1 < SGFelder->rowCount());
}

void TDlgDQStruktur::BtnHinzufuegenClick()
{
    // Blanks around a name would keep a typed »Name« from ever finding it.
    const QString name = EdtFeldname->text().trimmed();
    if (name.isEmpty() || hasName(name))
        return;
    // Right after a deletion the name goes back to its place and stands for its field again.
    const bool readding = FDelIndex >= 0;
    // FDelField can be -1 although a deletion is remembered, namely when the deleted name was not
    // yet a field of the source. Otherwise its index leaves FDeletes again, and the field keeps
    // its data when the names are written.
    const int fieldIndex = readding ? FDelField : -1;
    if (readding && FDelField >= 0)
        FDeletes.removeOne(FDelField);
    int row;
    // The blank placeholder is filled instead of getting a second row beside it.
    if (listEmpty()) {
        SGFelder->setRowCount(1);
        row = 0;
    } else {
        // The old place is capped at the end of the list. If the last of five names was deleted,
        // its place 4 equals the four rows left, and the name is appended there.
        row = readding ? std::min(FDelIndex, SGFelder->rowCount()) : SGFelder->rowCount();
        SGFelder->insertRow(row);
    }
    setRow(row, name, fieldIndex);
    FDelIndex = -1;
    FDelField = -1;
    EdtFeldname->clear();
    SGFelder->setCurrentCell(row, 0);
    updateButtons();
}

void TDlgDQStruktur::BtnLoeschenClick()
{
    const int row = SGFelder->currentRow();
    if (row < 0 || listEmpty())
        return;
    const QString name = SGFelder->item(row, 0)->text();
    // Asks just when records would lose data. A new source or one without records has nothing to
    // lose.
    if (!FNeu && FInfo.RecordCount() > 0 && DlgLoeschen->ExecuteParams(QStringList{name}) != mrYes)
        return;
    const int fieldIndex = SGFelder->item(row, 0)->data(FieldIndexRole).toInt();
    // Indexes count in the source as it was at opening. A name with -1 exists in this list alone
    // and needs no entry.
    if (fieldIndex >= 0)
        FDeletes.append(fieldIndex);
    // The last row is blanked, not removed, so that there is always an item at row 0.
    if (SGFelder->rowCount() == 1)
        setRow(0, QString(), -1);
    else
        SGFelder->removeRow(row);
    // The text is set before the two fields, because textChanged resets both to -1. Deleted names
    // land in the input line, so one click on the add button brings the latest one back.
    EdtFeldname->setText(name);
    FDelIndex = row;
    FDelField = fieldIndex;
    updateButtons();
}

void TDlgDQStruktur::BtnAendernClick()
{
    StartRename(SGFelder->currentRow());
}

// Lays the line edit over the cell and does nothing for a row outside the list or an empty list.
// FEditText keeps the old name for Escape and for the test whether anything changed.
void TDlgDQStruktur::StartRename(int Row)
{
    if (Row < 0 || Row >= SGFelder->rowCount() || listEmpty())
        return;
    FEditRow = Row;
    FEditText = SGFelder->item(Row, 0)->text();
    EdtRename->setGeometry(SGFelder->visualItemRect(SGFelder->item(Row, 0)));
    EdtRename->setText(FEditText);
    EdtRename->show();
    EdtRename->setFocus();
    EdtRename->selectAll();
}

// Returns true when no rename is open any more, so the caller may go on, and false when the editor
// stays open.
bool TDlgDQStruktur::FinishRename()
{
    // A call that arrives while the editor is being closed ends here and gets false as long as the
    // editor is still visible.
    if (!EdtRename->isVisible() || FRenameClosing)
        return !EdtRename->isVisible();
    // Hiding the editor, moving the focus and opening the message box all take the focus from it.
    // Without the flag that FocusOut would start a second run inside this one.
    FRenameClosing = true;
    // The destructor clears the flag on every way out, including the early returns.
    struct TClosingGuard {
        bool& Flag;
        ~TClosingGuard() { Flag = false; }
    } guard{FRenameClosing};
    const QString text = EdtRename->text().trimmed();
    // Returns false for the caller to pass on. EdtRename is the timer's context, so the call is
    // dropped if the editor is destroyed first.
    const auto keepEditing = [this] {
        // The focus returns once the event that took it away is done.
        QTimer::singleShot(0, EdtRename, [this] { EdtRename->setFocus(); });
        return false;
    };
    if (text.isEmpty())
        return keepEditing();
    // An unchanged text skips the search, since the name would find itself in the list. When the
    // warning is not answered with OK, the row is left alone and the editor closes with the old
    // name kept.
    if (EdtRename->text() != FEditText && hasName(text)) {
        if (DlgDoppelt->ExecuteParams(QStringList{text}) == mrOk)
            return keepEditing();
    } else {
        // The field index is carried over, so the new name still stands for the same source field.
        setRow(FEditRow, text, SGFelder->item(FEditRow, 0)->data(FieldIndexRole).toInt());
    }
    EdtRename->hide();
    FEditRow = -1;
    SGFelder->setFocus();
    updateButtons();
    return true;
}

bool TDlgDQStruktur::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == SGFelder && Event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(Event);
        const int key = keyEvent->key();
        if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) {
            StartRename(SGFelder->currentRow());
            // The key is used up here, so that neither the table nor a default button of the
            // dialog acts on it as well.
            return true;
        }
        // Typing on the list renames the selected name with what is typed, as in any editable list.
        const QString typed = keyEvent->text();
        // Control characters and key combinations go on to the table, so shortcuts and cursor keys
        // keep working.
        if (!typed.isEmpty() && typed.at(0).isPrint()
            && !(keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            StartRename(SGFelder->currentRow());
            // StartRename may have refused, for example on an empty list. When it did open, the
            // old name is fully selected and the typed character replaces it: »P« typed on »Ort«
            // leaves »P«.
            if (EdtRename->isVisible())
                EdtRename->insert(typed);
            return true;
        }
    }
    if (Watched == EdtRename) {
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Escape) {
                // With the old text back, FinishRename sees no change and closes the editor. The
                // key stops here, otherwise it would cancel the whole dialog.
                EdtRename->setText(FEditText);
                FinishRename();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The editor may stay open after this; Enter is used up either way, so it cannot
                // press a button of the dialog.
                FinishRename();
                return true;
            }
        } else if (Event->type() == QEvent::FocusOut && !FRenameClosing) {
            // Leaving the editor accepts the name like Enter does. The event still goes on, so the
            // line edit can handle the loss of focus itself.
            FinishRename();
        }
    }
    return TModalDialog::eventFilter(Watched, Event);
}

// Exchanges name and field index together, so each name keeps its source field. The values of A
// are saved first because setRow overwrites its item. The selection follows to B, so repeated
// clicks move the same name further.
void TDlgDQStruktur::swapRows(int A, int B)
{
    const QString nameA = SGFelder->item(A, 0)->text();
    const int indexA = SGFelder->item(A, 0)->data(FieldIndexRole).toInt();
    setRow(A, SGFelder->item(B, 0)->text(), SGFelder->item(B, 0)->data(FieldIndexRole).toInt());
    setRow(B, nameA, indexA);
    SGFelder->setCurrentCell(B, 0);
    updateButtons();
}

void TDlgDQStruktur::BtnHochClick()
{
    const int row = SGFelder->currentRow();
    if (FReorder && row > 0)
        swapRows(row, row - 1);
}

void TDlgDQStruktur::BtnRunterClick()
{
    const int row = SGFelder->currentRow();
    if (FReorder && row >= 0 && row + 1 < SGFelder->rowCount())
        swapRows(row, row + 1);
}

// Writes the list in one of three ways: as a new file, field by field into a source with records,
// or as a complete new field list into a source without any.
void TDlgDQStruktur::BtnUebernehmenClick()
{
    // An open rename is finished first, so a name still being typed is not lost. If it is blank or
    // sent back as a duplicate, the dialog stays open.
    if (!FinishRename() || listEmpty())
        return;
    const QStringList names = Names();
    if (FNeu) {
        const QString path = GetSaveFileName(this, {QStringLiteral("Datenquelle speichern unter ..."),
                                                    QStringLiteral("Textdatei (*.txt)|*.txt"), QStringLiteral("txt"),
                                                    QString(), DataPath});
        // Without a file name the source has not been touched yet, and the dialog stays open with
        // the list intact.
        if (path.isEmpty())
            return;
        // The reset goes first, so that the path and the fields set after it are the ones that
        // remain.
        FInfo.SetDefault();
        FInfo.FileName = path;
        FInfo.CreateNewFields(names);
        // Sort keys and conditions named fields of the source before.
        FInfo.ClearOptions();
    } else if (FInfo.RecordCount() > 0) {
        const QList<int> indexes = FieldIndexes();
        // Rows »Name« (0), »Ort« (2) and »Land« (-1) with field 1 deleted set the names of fields
        // 0 and 2, append »Land« and then delete field 1. Deleting waits until last because the
        // row indexes count with the deleted fields still in place.
        for (int r = 0; r < names.size(); ++r) {
            if (indexes.at(r) < 0)
                FInfo.AppendField(names.at(r));
            else
                FInfo.SetFieldName(indexes.at(r), names.at(r));
        }
        QList<int> deletes = FDeletes;
        // The highest index goes first, as each deletion moves the fields behind it forward. For 1
        // and 3, deleting 3 leaves 1 in place; the other way round, the old field 3 would already
        // be at 2.
        std::sort(deletes.begin(), deletes.end(), std::greater<int>());
        for (const int index : deletes)
            FInfo.DeleteField(index);
    } else {
        // No record depends on the old fields, so the names alone decide; order, renames and
        // deletions are all contained in them.
        FInfo.CreateNewFields(names);
    }
    // The file holds the names at once: a layout never names a data file that is not there, and a renamed field of
    // an empty source is not lost.
    FInfo.MustSave = true;
    SaveDataSource(this, FInfo);
    LayoutModified = true;
    // The one place that closes the dialog with mrOk, and so makes Execute return true.
    done(mrOk);
}
