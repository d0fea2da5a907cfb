// The mail-merge options dialog: filter rows kept compact, sort keys that move up, and the settings taken over on OK.
#include "printui/dlgdqoptionen.h"

#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/dialogbuttons.h"
#include "printui/mergeimages.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"
#include "widgets/wholetext.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Takes the filter and sort settings of a mail-merge source into controls and, on OK, writes them
// back. Prepare copies the stored conditions into FRows and shows them, and Finish is the step
// that writes to the source, so Cancel leaves it as it was. In between, a change of a filter
// field, of the filter tick or a clearing of the filter page runs in the same order: readRows
// saves what was typed, FRows is changed, showRows puts it back on the screen. FShowing is set
// while code fills the boxes, so that their change handlers stay quiet.
constexpr int FilterHelpContext = 308;
constexpr int SortHelpContext = 309;
constexpr int CaseButtonGroup = 700;

// The position of a text is the stored comparison: Prepare takes the type as the box index and
// Finish casts the index back to SD_CompType. The order must therefore follow that enum; »Größer«
// is 3.
const QStringList CompareTexts = {QStringLiteral("Gleich"),
                                  QStringLiteral("Ungleich"),
                                  QStringLiteral("Kleiner"),
                                  QStringLiteral("Größer"),
                                  QStringLiteral("Kleiner oder gleich"),
                                  QStringLiteral("Größer oder gleich"),
                                  QStringLiteral("ist leer"),
                                  QStringLiteral("ist nicht leer")};

// The open list of a field box: every text 2 pixels from the left, the empty first entry as "(ohne)".
class TFieldItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // A copy is needed because initStyleOption fills in text, font and palette, and the option
        // passed in is const.
        QStyleOptionViewItem option = Option;
        initStyleOption(&option, Index);
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        Painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        Painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        Painter->setFont(option.font);
        Painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          FieldItemText(Index.row(), option.text));
    }

    // The row decides, not the text: row 0 is the empty entry Prepare puts first, while a field
    // without a name further down stays blank.
    static QString FieldItemText(int Row, const QString& Text) { return Row == 0 ? QStringLiteral("(ohne)") : Text; }
};

// A usable box shows the window colour, a greyed one the button face.
void setBoxColor(QComboBox* Box, bool Window)
{
    // Starts from the box's own palette to keep its other roles. The two colours come from the
    // application's palette, because the box's own Base may already have been changed by an
    // earlier call.
    QPalette palette = Box->palette();
    const QPalette standard = QApplication::palette(Box);
    palette.setColor(QPalette::Base, Window ? standard.color(QPalette::Base) : standard.color(QPalette::Button));
    Box->setPalette(palette);
}

// Name is copied into a QString within the call, so a pointer into a temporary, as buildSortPage
// passes it, lives long enough.
TMyRadioButton* sortRadio(const char* Name, const QString& Caption, QWidget* Parent)
{
    auto* radio = new TMyRadioButton(Parent);
    radio->setObjectName(QString::fromLatin1(Name));
    radio->setText(Caption);
    return radio;
}

} // namespace

// Builds the controls without reading the source; Prepare has to run before the dialog is shown.
// Info is kept as a reference and must outlive the dialog.
TDlgDQOptionen::TDlgDQOptionen(TSeriendruckInfo& Info, QWidget* Parent) : TModalDialog(Parent), FInfo(Info)
{
    setObjectName(QStringLiteral("DlgDQOptionen"));
    setWindowTitle(QStringLiteral("Seriendruck-Optionen"));
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new TMyPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TSFilter = new TMyTabSheet(PageControl1);
    TSFilter->setObjectName(QStringLiteral("TSFilter"));
    TSFilter->SetCaption(QStringLiteral("Datensätze filtern"));
    SetHelpContext(TSFilter, FilterHelpContext);
    TSSort = new TMyTabSheet(PageControl1);
    TSSort->setObjectName(QStringLiteral("TSSort"));
    TSSort->SetCaption(QStringLiteral("Datensätze sortieren"));
    SetHelpContext(TSSort, SortHelpContext);
    buildFilterPage();
    buildSortPage();
    PageControl1->SetActivePage(TSFilter);
    // Comes after both pages are built, since their size hints depend on their layouts. The larger
    // width and the larger height count: hints of 500x260 and 320x300 give at least 516x344.
    PageControl1->setMinimumSize(TSFilter->sizeHint().expandedTo(TSSort->sizeHint()) + QSize(16, 44));
    layout->addWidget(PageControl1, 1);

    auto* buttons = new QHBoxLayout;
    BtnLoeschen = NewKindButton(this, QStringLiteral("BtnLoeschen"), bkCustom);
    BtnLoeschen->SetCaption(QStringLiteral("&Alle löschen"));
    // Without a modal result the click runs its handler and leaves the dialog open.
    BtnLoeschen->SetModalResult(mrNone);
    BtnOK = NewKindButton(this, QStringLiteral("BtnOK"), bkOK);
    BtnCancel = NewKindButton(this, QStringLiteral("BtnCancel"), bkCancel);
    BtnHilfe = NewKindButton(this, QStringLiteral("BtnHilfe"), bkHelp);
    BtnHilfe->SetModalResult(mrNone);
    buttons->addWidget(BtnLoeschen);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnHilfe);
    layout->addLayout(buttons);

    connect(BtnLoeschen, &QAbstractButton::clicked, this, [this] { BtnLoeschenClick(); });
    connect(BtnHilfe, &QAbstractButton::clicked, this, [this] { BtnHilfeClick(); });
}

// Returns the box still empty, as the field names come in with Prepare. The delegate gets the box
// as parent because setItemDelegate does not take ownership.
TDataComboBox* TDlgDQOptionen::fieldBox(QWidget* Parent, const QString& Name)
{
    auto* box = new TDataComboBox(Parent);
    box->setObjectName(Name);
    box->setItemDelegate(new TFieldItemDelegate(box));
    box->setMinimumWidth(150);
    return box;
}

// Condition n sits in grid row n + 1 below the headings, and its object names count from 1, so
// CBFeld[0] is called CBFeld1.
void TDlgDQOptionen::buildFilterPage()
{
    auto* page = new QVBoxLayout(TSFilter);
    CPUseFilter = new TOrvCheckPanel(TSFilter);
    CPUseFilter->setObjectName(QStringLiteral("CPUseFilter"));
    CPUseFilter->SetCaption(QStringLiteral("Filter verwenden:"));
    page->addWidget(CPUseFilter);
    page->addStretch(1);
    auto* grid = new QGridLayout(CPUseFilter);
    grid->setContentsMargins(10, 26, 10, 10);
    grid->addWidget(new QLabel(QStringLiteral("Feld:"), CPUseFilter), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Vergleich:"), CPUseFilter), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Vergleichen mit:"), CPUseFilter), 0, 4);
    for (int n = 0; n < RowCount; ++n) {
        const QString number = QString::number(n + 1);
        // CBOpp[0] stays null, since the first condition has nothing before it to be linked to.
        // Code that runs over the rows has to test for that.
        if (n > 0) {
            CBOpp[n] = new TDataComboBox(CPUseFilter);
            CBOpp[n]->setObjectName(QStringLiteral("CBOpp") + number);
            // The index is cast to SD_CompOpp in Finish, so the order of the two words must match
            // the enum.
            CBOpp[n]->addItems({QStringLiteral("Und"), QStringLiteral("Oder")});
            grid->addWidget(CBOpp[n], n + 1, 0);
        }
        CBFeld[n] = fieldBox(CPUseFilter, QStringLiteral("CBFeld") + number);
        grid->addWidget(CBFeld[n], n + 1, 1);
        CBComp[n] = new TDataComboBox(CPUseFilter);
        CBComp[n]->setObjectName(QStringLiteral("CBComp") + number);
        CBComp[n]->addItems(CompareTexts);
        grid->addWidget(CBComp[n], n + 1, 2);
        BtnCaseIgnore[n] = new TImgSpeedBtn(CPUseFilter);
        BtnCaseIgnore[n]->setObjectName(QStringLiteral("BtnCaseIgnore") + number);
        BtnCaseIgnore[n]->SetEnabledImages(&MergeImages());
        // A group of its own per row, 700 for the first and 701 for the second, keeps the buttons
        // from releasing one another. AllowAllUp lets a second click release the button, which
        // makes it a toggle.
        BtnCaseIgnore[n]->SetGroupIndex(CaseButtonGroup + n);
        BtnCaseIgnore[n]->SetAllowAllUp(true);
        BtnCaseIgnore[n]->setFixedSize(24, 24);
        grid->addWidget(BtnCaseIgnore[n], n + 1, 3);
        EdtValue[n] = new QLineEdit(CPUseFilter);
        KeepWholeText(EdtValue[n]);
        EdtValue[n]->setObjectName(QStringLiteral("EdtValue") + number);
        EdtValue[n]->setMinimumWidth(150);
        grid->addWidget(EdtValue[n], n + 1, 4);
        showCaseButton(n);

        // Setting an index in code emits this signal too. Without the test showRows would come
        // back in through CBFeldChange and read rows that are only half shown.
        connect(CBFeld[n], &QComboBox::currentIndexChanged, this, [this, n] {
            if (!FShowing)
                CBFeldChange(n);
        });
        connect(BtnCaseIgnore[n], &TCustomSpeedBtn::clicked, this, [this, n] { BtnCaseIgnoreClick(n); });
    }
    // This handler is not held back by FShowing. It reads the rows from the controls, so these
    // must already be filled when the tick is set in code.
    CPUseFilter->OnChecked = [this](QObject*) { CPUseFilterChecked(); };
}

void TDlgDQOptionen::buildSortPage()
{
    auto* page = new QVBoxLayout(TSSort);
    // The pointers are passed by reference, so one body creates the controls of both keys and
    // stores them in the members named in the two calls below.
    const auto key = [this, page](int Number, TOrvGroupBox*& Group, TDataComboBox*& Box, TOrvPanel*& Panel,
                                  TMyRadioButton*& Asc, TMyRadioButton*& Desc) {
        const QString n = QString::number(Number);
        Group = new TOrvGroupBox(TSSort);
        Group->setObjectName(QStringLiteral("GBSort") + n);
        Group->setTitle(Number == 1 ? QStringLiteral("1. Sortierschlüssel:") : QStringLiteral("2. Sortierschlüssel:"));
        auto* row = new QHBoxLayout(Group);
        Box = fieldBox(Group, QStringLiteral("CBSort") + n);
        row->addWidget(Box, 1);
        // The directions have a panel of their own so that they can be greyed while the field box
        // beside them stays usable, as CBSort1Change does for an empty key.
        Panel = new TOrvPanel(Group);
        Panel->setObjectName(QStringLiteral("PnSortType") + n);
        Panel->SetBevelOuter(bvNone);
        auto* radios = new QVBoxLayout(Panel);
        Asc = sortRadio(qPrintable(QStringLiteral("RBSortAsc") + n), QStringLiteral("Aufsteigend"), Panel);
        Desc = sortRadio(qPrintable(QStringLiteral("RBSortDesc") + n), QStringLiteral("Absteigend"), Panel);
        Asc->setChecked(true);
        radios->addWidget(Asc);
        radios->addWidget(Desc);
        row->addWidget(Panel);
        page->addWidget(Group);
    };
    key(1, GBSort1, CBSort1, PnSortType1, RBSortAsc1, RBSortDesc1);
    key(2, GBSort2, CBSort2, PnSortType2, RBSortAsc2, RBSortDesc2);
    page->addStretch(1);
    connect(CBSort1, &QComboBox::currentIndexChanged, this, [this] {
        if (!FShowing)
            CBSort1Change();
    });
    connect(CBSort2, &QComboBox::currentIndexChanged, this, [this] {
        if (!FShowing)
            CBSort2Change();
    });
}

// Returns false on any result but mrOk, before Finish has run.
bool TDlgDQOptionen::Execute(TSeriendruckInfo& Info, QWidget* Parent)
{
    TDlgDQOptionen dialog(Info, Parent);
    dialog.Prepare();
    if (RunModal(&dialog) != mrOk)
        return false;
    dialog.Finish();
    return true;
}

void TDlgDQOptionen::Prepare()
{
    // The first item added to an empty box becomes its current one and emits a change, which must
    // not reach the handlers while FRows is not yet loaded.
    FShowing = true;
    // The empty entry in front shifts the boxes by one: field 0 is entry 1, field 2 is entry 3,
    // and entry 0 means no field.
    QStringList items{QString()};
    for (int i = 0; i < FInfo.FieldCount(); ++i)
        items << FInfo.GetFieldName(i);
    for (TDataComboBox* box : CBFeld)
        box->addItems(items);
    CBSort1->addItems(items);
    CBSort2->addItems(items);
    FShowing = false;

    // A stored field the source no longer has counts as no condition: the rows after it stay as they were.
    const int fields = FInfo.FieldCount();
    FRows = TDQConditionRows();
    for (int n = 0; n < RowCount; ++n) {
        const TSDCondition& c = FInfo.Conditions.at(size_t(n));
        // The first condition without a valid field ends the list, and FRows keeps its fresh
        // values from there on. With 4 fields, 3 is the last valid index; -1 and 4 both stop here.
        if (c.FldIdx < 0 || c.FldIdx >= fields) {
            FRows.SetField(n, 0);
            break;
        }
        // SetField goes first, so that the stored values assigned after it are the ones that
        // stand.
        FRows.SetField(n, c.FldIdx + 1);
        FRows[n].Comp = c.Type;
        FRows[n].CaseIg = c.CaseIg;
        FRows[n].Value = c.Value;
        if (n > 0)
            FRows[n].Opp = c.Opp;
    }
    // The rows are shown before the tick is set, because CPUseFilterChecked reads them back from
    // the controls and would otherwise pick up empty ones.
    showRows();
    CPUseFilter->SetChecked(FInfo.UseFilter);
    BtnLoeschen->setEnabled(CPUseFilter->Checked());

    FShowing = true;
    // Field 2 with sdst_Desc selects entry 3 and the descending button. A field outside the source
    // selects entry 0 and ascending, whatever type is stored.
    const auto sortKey = [fields](int Field, SD_SortType Type, TDataComboBox* Box, TMyRadioButton* Asc,
                                  TMyRadioButton* Desc) {
        const bool set = Field >= 0 && Field < fields;
        Box->setCurrentIndex(set ? Field + 1 : 0);
        (set && Type == sdst_Desc ? Desc : Asc)->setChecked(true);
    };
    sortKey(FInfo.SortFldIdx1, FInfo.SortType1, CBSort1, RBSortAsc1, RBSortDesc1);
    sortKey(FInfo.SortFldIdx2, FInfo.SortType2, CBSort2, RBSortAsc2, RBSortDesc2);
    FShowing = false;
    // The handlers were held back while the boxes were filled, so they are called once here, when
    // both keys are known. A stored second key without a first one moves up at this point.
    CBSort2Change();
    CBSort1Change();
}

void TDlgDQOptionen::Finish()
{
    // The current record stays current when it still passes the new filter.
    FInfo.SyncRecordNo();
    // Values, comparisons, links and case buttons have no handler that writes them to FRows, so
    // the last input is fetched here.
    readRows();
    for (int n = 0; n < RowCount; ++n) {
        TSDCondition& c = FInfo.Conditions.at(size_t(n));
        // Undoes the shift by one: entry 3 is field 2 and entry 0 is -1. A box with nothing
        // selected would give -2 and is held at -1.
        c.FldIdx = std::max(-1, CBFeld[n]->currentIndex() - 1);
        // The first row without a field ends the conditions with -1, the mark at which Prepare
        // stops as well. If it is the very first row, the filter goes off even when its tick is
        // set.
        if (c.FldIdx < 0) {
            if (n == 0)
                FInfo.UseFilter = false;
            break;
        }
        if (n == 0)
            FInfo.UseFilter = CPUseFilter->Checked();
        else
            c.Opp = SD_CompOpp(std::max(0, FRows[n].Opp));
        // A negative index, which stands for no selection, becomes the first comparison. A stored
        // type beyond the end of the list passes through unchanged.
        c.Type = SD_CompType(std::max(0, FRows[n].Comp));
        c.CaseIg = FRows[n].CaseIg;
        c.Value = FRows[n].Value;
    }
    FInfo.SortFldIdx1 = std::max(-1, CBSort1->currentIndex() - 1);
    if (FInfo.SortFldIdx1 >= 0) {
        FInfo.SortType1 = RBSortAsc1->isChecked() ? sdst_Asc : sdst_Desc;
        FInfo.SortFldIdx2 = std::max(-1, CBSort2->currentIndex() - 1);
        if (FInfo.SortFldIdx2 >= 0)
            FInfo.SortType2 = RBSortAsc2->isChecked() ? sdst_Asc : sdst_Desc;
    }
    // Must come after all settings are stored, while SyncRecordNo had to run before the first of
    // them changed.
    FInfo.GetFilteredRecords();
    FInfo.SyncFiltered();
    // The filter and sort settings are part of the layout file.
    LayoutModified = true;
}

// Leaves out the field, which gets into the model through SetField in CBFeldChange. Callers that
// show the rows afterwards call this first, or showRows would overwrite typed values with old
// ones.
void TDlgDQOptionen::readRows()
{
    for (int n = 0; n < RowCount; ++n) {
        TDQConditionRow& row = FRows[n];
        // A stored comparison the box does not list stays as it was.
        if (CBComp[n]->currentIndex() >= 0)
            row.Comp = CBComp[n]->currentIndex();
        row.CaseIg = BtnCaseIgnore[n]->Down();
        row.Value = EdtValue[n]->text();
        if (CBOpp[n])
            row.Opp = CBOpp[n]->currentIndex();
    }
}

void TDlgDQOptionen::showRows()
{
    FShowing = true;
    // While the filter is off its panel keeps every row greyed.
    const bool on = CPUseFilter->Checked();
    for (int n = 0; n < RowCount; ++n) {
        const TDQConditionRow& row = FRows[n];
        CBFeld[n]->setCurrentIndex(row.Field);
        CBComp[n]->setCurrentIndex(row.Comp);
        BtnCaseIgnore[n]->SetDown(row.CaseIg);
        EdtValue[n]->setText(row.Value);
        // The colours are set even while the filter is off; just the enabled states below wait
        // until it is on, when CPUseFilterChecked calls this again.
        setBoxColor(CBFeld[n], row.FieldEnabled);
        setBoxColor(CBComp[n], row.Enabled);
        if (CBOpp[n]) {
            CBOpp[n]->setCurrentIndex(row.Opp);
            setBoxColor(CBOpp[n], row.FieldEnabled);
        }
        if (on) {
            CBFeld[n]->setEnabled(row.FieldEnabled);
            CBComp[n]->setEnabled(row.Enabled);
            BtnCaseIgnore[n]->setEnabled(row.Enabled);
            EdtValue[n]->setEnabled(row.Enabled);
            if (CBOpp[n])
                CBOpp[n]->setEnabled(row.FieldEnabled);
        }
        // Needs the button's new state, so it follows SetDown.
        showCaseButton(n);
    }
    FShowing = false;
}

void TDlgDQOptionen::showCaseButton(int Row)
{
    TImgSpeedBtn* button = BtnCaseIgnore[Row];
    const bool ignored = button->Down();
    button->SetEnabledIndex(ignored ? ImgCaseIgnored : ImgCaseSensitive);
    button->setToolTip(QStringLiteral("Groß-/Kleinschreibung\r")
                       + (ignored ? QStringLiteral("wird nicht unterschieden") : QStringLiteral("wird unterschieden")));
}

// The other rows are read before the change and all rows are shown after it, because SetField may
// change more than this one. No selection counts as entry 0.
void TDlgDQOptionen::CBFeldChange(int Row)
{
    readRows();
    FRows.SetField(Row, std::max(0, CBFeld[Row]->currentIndex()));
    showRows();
}

// The button has already switched itself, so just its picture and hint follow; readRows fetches
// the state later.
void TDlgDQOptionen::BtnCaseIgnoreClick(int Row)
{
    showCaseButton(Row);
}

void TDlgDQOptionen::CPUseFilterChecked()
{
    BtnLoeschen->setEnabled(CPUseFilter->Checked());
    if (!CPUseFilter->Checked())
        return;
    // The enabled states were not applied while the filter was off, so they are worked out anew
    // and shown now.
    readRows();
    FRows.RefreshEnabled();
    showRows();
}

void TDlgDQOptionen::CBSort1Change()
{
    if (CBSort1->currentIndex() > 0) {
        PnSortType1->SetEnabled(true);
        GBSort2->SetEnabled(true);
        PnSortType2->SetEnabled(CBSort2->currentIndex() > 0);
        setBoxColor(CBSort2, true);
        return;
    }
    // Keeps the index changes below from calling this handler and CBSort2Change again. Key 2 is
    // copied before it is emptied: entry 3 descending in box 2 becomes entry 3 descending in box
    // 1.
    FShowing = true;
    if (CBSort2->currentIndex() > 0) {
        // Key 2 moves up with its direction.
        CBSort1->setCurrentIndex(CBSort2->currentIndex());
        (RBSortDesc2->isChecked() ? RBSortDesc1 : RBSortAsc1)->setChecked(true);
        PnSortType1->SetEnabled(true);
    } else {
        RBSortAsc1->setChecked(true);
        PnSortType1->SetEnabled(false);
    }
    GBSort2->SetEnabled(false);
    CBSort2->setCurrentIndex(0);
    setBoxColor(CBSort2, false);
    RBSortAsc2->setChecked(true);
    FShowing = false;
}

// Prepare and BtnLoeschenClick call this themselves after filling the box under FShowing.
void TDlgDQOptionen::CBSort2Change()
{
    PnSortType2->SetEnabled(CBSort2->currentIndex() > 0);
}

// Clears the page in front and leaves the other as it is. The source is not touched before OK.
void TDlgDQOptionen::BtnLoeschenClick()
{
    if (PageControl1->ActivePage() == TSFilter) {
        readRows();
        // Going from the last row to the first, each row is cleared when those behind it are
        // already empty, so no condition is left that could move up.
        for (int n = RowCount - 1; n >= 0; --n)
            FRows.SetField(n, 0);
        showRows();
        return;
    }
    FShowing = true;
    // Both boxes are emptied before a handler runs. If CBSort1Change saw key 2 still set, it would
    // move it up instead of leaving both empty.
    CBSort2->setCurrentIndex(0);
    CBSort1->setCurrentIndex(0);
    FShowing = false;
    CBSort2Change();
    CBSort1Change();
}

void TDlgDQOptionen::BtnHilfeClick()
{
    // The constructor gave each page its own help context, so the help opens on the page in front.
    ShowHelpContext(GetHelpContext(PageControl1->ActivePage()));
}
