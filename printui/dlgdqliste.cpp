// The mail-merge record list: pages of 25 filtered records, ticks that choose what prints, and the current record.
#include "printui/dlgdqliste.h"

#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/dlgdqoptionen.h"
#include "printui/mergeimages.h"
#include "printui/mergeview.h"
#include "printui/pager.h"
#include "printui/widesttext.h"
#include "widgets/appservices.h"
#include "widgets/infolabel.h"
#include "widgets/inputgrid.h"
#include "widgets/speedbuttons.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

constexpr int DQListeHelpContext = 167;
constexpr int UseFilterGroup = 1;

QPointer<TDlgDQListe>& dqListeInstance()
{
    static QPointer<TDlgDQListe> instance;
    return instance;
}

// The kept window goes before the application object, like the rest of the program's windows.
void deleteDQListe()
{
    delete dqListeInstance().data();
}

// The grid's items are the row indexes of the records, counted from 1 so that no item is null.
int gridRow(void* Item)
{
    return int(reinterpret_cast<quintptr>(Item)) - 1;
}

void* gridItem(int Row)
{
    return reinterpret_cast<void*>(quintptr(Row + 1));
}

// Calls back after each resize of the widgets it watches.
class TResizeWatch : public QObject {
public:
    TResizeWatch(QObject* Parent, std::function<void()> OnResize) : QObject(Parent), FOnResize(std::move(OnResize)) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Resize)
            FOnResize();
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void()> FOnResize;
};

} // namespace

TDlgDQListe::TDlgDQListe(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgDQListe"));
    SetHelpContext(this, DQListeHelpContext);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Anzahl Sätze: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    TxtGesAnzahl = new TInfoLabel(this);
    TxtGesAnzahl->setObjectName(QStringLiteral("TxtGesAnzahl"));
    TxtGesAnzahl->setMinimumWidth(60);
    Label2 = new QLabel(QStringLiteral("Gefiltert:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    TxtGefiltert = new TInfoLabel(this);
    TxtGefiltert->setObjectName(QStringLiteral("TxtGefiltert"));
    TxtGefiltert->setMinimumWidth(60);
    const auto button = [this](const QString& Name, int Image, const QString& Hint) {
        auto* b = new TImgSpeedBtn(this);
        b->setObjectName(Name);
        b->SetEnabledImages(&MergeImages());
        b->SetEnabledIndex(Image);
        b->SetFlat(true);
        b->setToolTip(Hint);
        b->setFixedSize(26, 26);
        return b;
    };
    BtnOptionen = button(QStringLiteral("BtnOptionen"), ImgFilterEdit, QStringLiteral("Filter bearbeiten"));
    BtnAlleAuswaehlen =
        button(QStringLiteral("BtnAlleAuswählen"), ImgSelectAll, QStringLiteral("Alle Datensätze auswählen"));
    BtnListeAuswaehlen = button(QStringLiteral("BtnListeAuswählen"), ImgSelectList,
                                QStringLiteral("Nur Datensätze der Liste auswählen"));
    BtnListeAbwaehlen = button(QStringLiteral("BtnListeAbwählen"), ImgUnselectList,
                               QStringLiteral("Nur Datensätze der Liste abwählen"));
    BtnAlleAbwaehlen =
        button(QStringLiteral("BtnAlleAbwählen"), ImgUnselectAll, QStringLiteral("Alle Datensätze abwählen"));
    BtnUseFilter = button(QStringLiteral("BtnUseFilter"), ImgUseFilter, QStringLiteral("Filter verwenden"));
    BtnUseFilter->SetGroupIndex(UseFilterGroup);
    BtnUseFilter->SetAllowAllUp(true);
    BtnClose = button(QStringLiteral("BtnClose"), ImgClose, QString());
    bar->addWidget(Label1);
    bar->addWidget(TxtGesAnzahl);
    bar->addSpacing(12);
    bar->addWidget(Label2);
    bar->addWidget(TxtGefiltert);
    bar->addSpacing(12);
    for (TImgSpeedBtn* b :
         {BtnOptionen, BtnUseFilter, BtnAlleAuswaehlen, BtnListeAuswaehlen, BtnListeAbwaehlen, BtnAlleAbwaehlen})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(BtnClose);
    layout->addLayout(bar);

    IGListe = new TInputGrid(this);
    IGListe->setObjectName(QStringLiteral("IGListe"));
    IGListe->SetOptions(igoFixedVertLine | igoFixedHorzLine | igoVertLine | igoHorzLine | igoColSizing | igoRowSelect
                        | igoRowHeader | igoRowIndicator | igoRowNumbers | igoThumbTracking);
    IGListe->SetAutoColSizing(true);
    // The grid is as high as whole rows allow, so that no strip of a cut row shows at its bottom; its viewport
    // changes height too when the horizontal scroll bar comes or goes.
    auto* gridRoom = new QWidget(this);
    IGListe->setParent(gridRoom);
    layout->addWidget(gridRoom, 1);
    const auto fit = [this, gridRoom] { FitGridToRows(gridRoom->size()); };
    gridRoom->installEventFilter(new TResizeWatch(gridRoom, fit));
    IGListe->viewport()->installEventFilter(new TResizeWatch(IGListe, fit));
    Pager = new TPager(this);
    Pager->setObjectName(QStringLiteral("Pager"));
    layout->addWidget(Pager);

    IGListe->OnGetText = [this](QObject*, int ACol, int, void* Item, QString& Text, bool& OK) {
        OK = ACol > 0 && Item && FInfo;
        // A cell shows the start of a value of megabytes, not all of it at every paint.
        QString scratch;
        Text =
            OK ? FInfo->FieldValues.ValueView(ACol - 1, gridRow(Item), scratch, MaxShownLength).toString() : QString();
    };
    IGListe->OnGetCheck = [this](QObject*, int, int, void* Item, bool& Checked, bool& OK) {
        OK = Item != nullptr && FInfo;
        Checked = OK && FInfo->Selected(gridRow(Item));
    };
    IGListe->OnSetCheck = [this](QObject*, int, int, void* Item, const bool& Value, bool& Accept) {
        if (Item && FInfo)
            Select(gridRow(Item), Value);
        Accept = true;
    };
    IGListe->OnChangeRow = [this](QObject*, int, void* Item) {
        if (FInfo && Item) {
            FCurrentRow = gridRow(Item);
            FInfo->MoveTo(FCurrentRow);
        }
        MergeShowRecord();
    };
    Pager->OnChange = [this](QObject*) { PagerChange(); };
    connect(BtnOptionen, &TCustomSpeedBtn::clicked, this, [this] { BtnOptionenClick(); });
    connect(BtnAlleAuswaehlen, &TCustomSpeedBtn::clicked, this, [this] { BtnAlleAuswaehlenClick(); });
    connect(BtnListeAuswaehlen, &TCustomSpeedBtn::clicked, this, [this] { BtnListeAuswaehlenClick(); });
    connect(BtnListeAbwaehlen, &TCustomSpeedBtn::clicked, this, [this] { BtnListeAbwaehlenClick(); });
    connect(BtnAlleAbwaehlen, &TCustomSpeedBtn::clicked, this, [this] { BtnAlleAbwaehlenClick(); });
    connect(BtnUseFilter, &TCustomSpeedBtn::clicked, this, [this] { BtnUseFilterClick(); });
    connect(BtnClose, &TCustomSpeedBtn::clicked, this, [this] { reject(); });

    // Three quarters of the screen, centred on it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        resize(area.width() * 3 / 4, area.height() * 3 / 4);
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

TDlgDQListe& TDlgDQListe::Instance()
{
    QPointer<TDlgDQListe>& instance = dqListeInstance();
    if (!instance) {
        instance = new TDlgDQListe;
        qAddPostRoutine(deleteDQListe);
    }
    return *instance;
}

void TDlgDQListe::Execute(TSeriendruckInfo& Info)
{
    TDlgDQListe& dialog = Instance();
    dialog.Prepare(Info);
    // Whatever ends the window, the source leaves preview and the hints come back.
    struct TFinish {
        TDlgDQListe& Dialog;
        ~TFinish() { Dialog.Finish(); }
    } finish{dialog};
    RunModal(&dialog);
}

void TDlgDQListe::Prepare(TSeriendruckInfo& Info)
{
    FInfo = &Info;
    FCurrentRow = Info.GetFiltered(Info.FilteredNo());
    FEditMode = Info.EditMode();
    FUseSelected = Info.UseSelected;
    // The layout window previews the record clicked here, and unselected records are listed too.
    Info.SetEditMode(false);
    Info.SetUseSelected(false);
    SetMergeStatusHintsPaused(true);
    setWindowTitle(QStringLiteral("Seriendruck: ") + Info.FileName);
    BtnUseFilter->SetDown(Info.UseFilter);
    BuildColumns();
    ShowCounts();
}

void TDlgDQListe::Finish()
{
    SetMergeStatusHintsPaused(false);
    if (!FInfo)
        return;
    // The record picked here stays current when the list is rebuilt, as long as it passes.
    if (FCurrentRow >= 0)
        FInfo->SetRecordNo(FCurrentRow);
    // The selection made here takes effect now.
    if (FInfo->UseSelected != FUseSelected)
        FInfo->SetUseSelected(FUseSelected);
    else
        FInfo->GetFilteredRecords();
    FInfo->SetEditMode(FEditMode);
    IGListe->Clear();
    FInfo = nullptr;
    MergeShowRecord();
}

void TDlgDQListe::BuildColumns()
{
    TGridColumns& columns = IGListe->Columns();
    columns.BeginUpdate();
    columns.Clear();
    TGridColumn* check = columns.Add();
    check->SetGridColType(gctCheckBox);
    check->SetWidth(20);
    const QFontMetrics header(IGListe->HeaderFont());
    // Room for the cell's line and text indent, so that the widest text shows whole.
    const int margin = IGListe->GridLineWidth() + 4;
    std::vector<TWidestText> widest(size_t(FInfo->FieldCount()), TWidestText(IGListe->font()));
    const QList<int> values =
        FInfo->GetMaxColWidths([&widest](int Field, const QString& Text) { return widest[size_t(Field)].Offer(Text); },
                               true, MaxColumnWidth - margin, -1, MaxShownLength);
    for (int i = 0; i < FInfo->FieldCount(); ++i) {
        TGridColumn* column = columns.Add();
        column->SetGridColType(gctFixText);
        const QString name = FInfo->GetFieldName(i);
        column->SetCaption(name);
        column->SetMinWidth(20);
        const int width = std::max(header.horizontalAdvance(name), values.value(i));
        column->SetWidth(UnscaleFromDpi(std::min(MaxColumnWidth, width + margin)));
        // A column cut at the cap shows more of its texts in the room the window has beyond the columns.
        column->SetAutoSizing(width + margin > MaxColumnWidth);
    }
    columns.EndUpdate();
}

void TDlgDQListe::FitGridToRows(const QSize& Room)
{
    const int line = IGListe->GridLineWidth();
    const int header = ScaleToDpi(IGListe->FixedHeight()) + line;
    const int pitch = ScaleToDpi(IGListe->RowHeight()) + line;
    const QScrollBar* across = IGListe->horizontalScrollBar();
    const int chrome = 2 * IGListe->frameWidth() + (across->isVisible() ? across->height() : 0) + header;
    const int rows = std::max((Room.height() - chrome) / std::max(pitch, 1), 1);
    const QRect place(0, 0, Room.width(), std::min(Room.height(), chrome + rows * pitch));
    if (IGListe->geometry() != place)
        IGListe->setGeometry(place);
}

void TDlgDQListe::ShowCounts()
{
    TxtGesAnzahl->SetValue(FInfo->RecordCount());
    TxtGefiltert->SetValue(FInfo->FilteredCount());
    const int count = FInfo->FilteredCount();
    FShowRows = count;
    FPages = count / RowsPerPage;
    FLastPageRows = count % RowsPerPage;
    if (FLastPageRows == 0)
        FLastPageRows = RowsPerPage;
    else
        ++FPages;
    // The list opens at the current record, and stays there while the filter lets it pass.
    int position = 0;
    if (count > 0 && FInfo->MoveTo(FCurrentRow)) {
        position = FInfo->FilteredNo();
    } else if (count > 0) {
        FInfo->SetFilteredNo(0);
        FCurrentRow = FInfo->GetFiltered(0);
    }
    // The pager's own change notices would fill its first page and pick its first row on the way.
    FCurrentPage = -1;
    Pager->SetPages(FPages);
    Pager->SetPageIndex(position / RowsPerPage);
    FCurrentPage = position / RowsPerPage;
    FillPage(position % RowsPerPage);
}

void TDlgDQListe::FillPage(int Row)
{
    IGListe->Clear();
    IGListe->SetTopRowNo(FCurrentPage * RowsPerPage + 1);
    if (FShowRows == 0 || !FInfo)
        return;
    const int first = FCurrentPage * RowsPerPage;
    const int count = FCurrentPage == FPages - 1 ? FLastPageRows : RowsPerPage;
    std::vector<void*> rows;
    rows.reserve(size_t(count));
    // Rows are as high as the value of most lines on the page needs, up to a few lines.
    constexpr int MaxRowLines = 4;
    int lines = 1;
    for (int i = 0; i < count; ++i) {
        const int row = FInfo->GetFiltered(first + i);
        rows.push_back(gridItem(row));
        for (int f = 0; f < FInfo->FieldCount() && lines < MaxRowLines; ++f) {
            QString scratch;
            const QStringView value = FInfo->FieldValues.ValueView(f, row, scratch, MaxShownLength);
            const qsizetype breaks = value.count(u'\n') + value.count(u'\r') - value.count(u"\r\n");
            lines = int(std::min<qsizetype>(MaxRowLines, std::max<qsizetype>(lines, breaks + 1)));
        }
    }
    IGListe->SetMinRowHeight(lines > 1 ? lines * QFontMetrics(IGListe->font()).height() + 4 : 0);
    IGListe->SetData(rows);
    IGListe->SetRowCount(count);
    IGListe->SetRow(std::clamp(Row, 0, count - 1));
}

void TDlgDQListe::PagerChange()
{
    if (!FInfo || FCurrentPage < 0 || FCurrentPage == Pager->PageIndex())
        return;
    FCurrentPage = Pager->PageIndex();
    FillPage();
}

void TDlgDQListe::Select(int Row, bool Value)
{
    if (FInfo->Selected(Row) == Value)
        return;
    FInfo->SetSelected(Row, Value);
    LayoutModified = true;
}

void TDlgDQListe::SelectAll(bool Value)
{
    for (int r = 0; r < FInfo->RecordCount(); ++r)
        Select(r, Value);
    IGListe->UpdateData();
}

void TDlgDQListe::SelectListed(bool Value)
{
    for (void* item : IGListe->Data())
        if (item)
            Select(gridRow(item), Value);
    IGListe->UpdateData();
}

void TDlgDQListe::BtnAlleAuswaehlenClick()
{
    SelectAll(true);
}

void TDlgDQListe::BtnAlleAbwaehlenClick()
{
    SelectAll(false);
}

void TDlgDQListe::BtnListeAuswaehlenClick()
{
    SelectListed(true);
}

void TDlgDQListe::BtnListeAbwaehlenClick()
{
    SelectListed(false);
}

void TDlgDQListe::BtnUseFilterClick()
{
    // The switch is kept with the layout.
    if (FInfo->UseFilter != BtnUseFilter->Down())
        LayoutModified = true;
    FInfo->SetUseFilter(BtnUseFilter->Down());
    ShowCounts();
}

void TDlgDQListe::BtnOptionenClick()
{
    if (!TDlgDQOptionen::Execute(*FInfo, this))
        return;
    BtnUseFilter->SetDown(FInfo->UseFilter);
    ShowCounts();
}
