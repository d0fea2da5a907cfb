// The fill and pattern dialog: its form, the working copies of one Execute, page switching, preview and structures.
#include "editors/fill/dlgfuellung.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "editors/fill/frafuellung.h"
#include "editors/imagesource/imagesourceservices.h"
#include "fills/fillinfo.h"
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternkonfetti.h"
#include "fills/patterns/patternquadrate.h"
#include "fills/patterns/patternrays.h"
#include "fills/patterns/patternshapes.h"
#include "fills/patterns/patternstripes.h"
#include "fills/patterns/patterntartan.h"
#include "fills/patterns/patterntexture.h"
#include "fills/patterns/patternthreads.h"
#include "fills/patterns/patterntiles.h"
#include "fills/patterns/patternvichy.h"
#include "fills/patterns/patternxmasstar.h"
#include "fills/textures/structures.h"
#include "foundation/errors.h"
#include "foundation/filestuff.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpinplace.h"
#include "platform/gdiplus/gpstateguard.h"
#include "widgets/appservices.h"
#include "widgets/fixedwindowsize.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/myimagelist.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int FillDialogHelpContext = 1000;
constexpr int BGFuellungHelpContext = 1001;
constexpr int MusterFuellungHelpContext = 1019;
constexpr int StrukturHelpContext = 1018;
constexpr float PreviewScale = 0.4f;
constexpr int StructureCellWidth = 64;
// The client size the dialog is designed for at 96 dpi.
constexpr QSize DesignedSize(958, 576);

// Name becomes the sheet's object name, Caption is read as UTF-8 because of its umlauts, and a
// HelpContext of 0 makes the constructor set none on a pattern sheet.
struct TPatternSheetInfo {
    const char* Name;
    const char* Caption;
    int HelpContext;
};

// In TPatternType order; the tiles sheet takes its help context from the visible tile sheet.
const TPatternSheetInfo PatternSheetTable[PatternTypeCount] = {
    {"TSOhneMuster", "Ohne Muster", 1000}, {"TSBlumen", "Blumen", 1003},     {"TSSterne", "Polygone/Sterne", 1013},
    {"TSKreise", "Kreise", 1012},          {"TSStrahlen", "Strahlen", 1014}, {"TSStreifen", "Streifen", 1015},
    {"TSFaeden", "Fäden", 1004},           {"TSKacheln", "Kacheln", 0},      {"TSVichy", "Vichy-Muster", 1017},
    {"TSTartan", "Tartan-Muster", 1016},   {"TSKonfetti", "Konfetti", 207},  {"TSQuadrate", "Quadrate", 209},
    {"TSShapes", "Shapes", 211},           {"TSRauten", "Rauten", 214},      {"TSWeihnachten", "Weihnachtssterne", 216},
    {"TSTexturen", "Bitmaps", 202},
};

// In TPatternTileType order.
const TPatternSheetInfo TileSheetTable[6] = {
    {"TSTileRechteck", "Rechtecke", 1010},           {"TSTileRaute", "Rauten", 1009},
    {"TSTileSechseck", "Sechsecke", 1011},           {"TSTileAchteck", "Achtecke", 1006},
    {"TSTileEllenbogen", "Ellenbogenverband", 1007}, {"TSTileParkett", "Parkettverband", 1008},
};

// The kinds whose elements take the element fill: the sheet "Musterfüllung" shows for them.
bool usesElementFill(TPatternType kind)
{
    // Asked by PCMusterChange for the tab and by PaintPreview for the drawing, so the tab shows
    // for just those kinds whose preview uses the element fill. A new kind that takes one has to
    // be listed here.
    switch (kind) {
    case ptFlower:
    case ptStar:
    case ptCircles:
    case ptRays:
    case ptTiles:
    case ptShapes:
    case ptXmasStar: return true;
    default: return false;
    }
}

// As a function static the table exists from the first call on, even if that call comes while
// globals of other units are still being initialised.
std::array<std::unique_ptr<TFillSheetHook>, PatternTypeCount>& patternHooks()
{
    static std::array<std::unique_ptr<TFillSheetHook>, PatternTypeCount> hooks;
    return hooks;
}

std::array<std::unique_ptr<TFillSheetHook>, 6>& tileHooks()
{
    static std::array<std::unique_ptr<TFillSheetHook>, 6> hooks;
    return hooks;
}

QPointer<TDlgFuellung>& fillDialogInstance()
{
    // The QPointer turns null when the dialog is destroyed. Instance then makes a new one, and the
    // hook setters don't reach into a dead one.
    static QPointer<TDlgFuellung> dialog;
    return dialog;
}

TStruktur* structureOfColumn(const QTableWidget* grid, int column)
{
    const QTableWidgetItem* item = grid->item(0, column);
    // The cell carries a bare pointer put there as void*, so whatever fills the grid must store it
    // in just this form under UserRole. An empty cell gives null.
    return item ? static_cast<TStruktur*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// A structure cell: white, the structure inset by 2 pixels, the chosen one framed 3 pixels wide.
class TStructureCellDelegate : public QStyledItemDelegate {
public:
    explicit TStructureCellDelegate(QTableWidget* Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        Painter->save();
        PaintEnabledOrGreyed(*Painter, Option.rect, Option.state & QStyle::State_Enabled, Option.palette,
                             [&](QPainter& Canvas) { paintCell(Canvas, Option.rect, Index.column()); });
        Painter->restore();
    }

private:
    void paintCell(QPainter& Canvas, QRect r, int Column) const
    {
        Canvas.fillRect(r, Qt::white);
        r.adjust(2, 2, -2, -2);
        if (TStruktur* structure = structureOfColumn(FGrid, Column)) {
            TMyGraphics graphics(&Canvas, false, true);
            structure->Fill(&graphics, TGPRectF(float(r.x()), float(r.y()), float(r.width()), float(r.height())),
                            false);
        }
        // Drawn after the structure, or the structure would cover it. Widened by 1 on each side,
        // the 3 pixel line runs over the white margin and the outermost pixels of the structure;
        // the miter join keeps its corners square.
        if (FGrid->currentColumn() == Column) {
            QPen pen(FGrid->palette().color(QPalette::Highlight), 3);
            pen.setJoinStyle(Qt::MiterJoin);
            Canvas.setPen(pen);
            Canvas.setBrush(Qt::NoBrush);
            Canvas.drawRect(r.adjusted(-1, -1, 1, 1));
        }
    }

private:
    QTableWidget* FGrid;
};

} // namespace

// Puts a hook in the slot of its pattern kind and returns the one it replaces; for a kind out of
// range the caller gets its own hook back. An open slot is made by passing null. An existing
// dialog gets just Create here; Load follows with the next Prepare.
std::unique_ptr<TFillSheetHook> SetPatternSheetHook(TPatternType Kind, std::unique_ptr<TFillSheetHook> Hook)
{
    if (Kind < 0 || Kind >= PatternTypeCount)
        return Hook;
    std::unique_ptr<TFillSheetHook>& slot = patternHooks()[size_t(Kind)];
    std::unique_ptr<TFillSheetHook> replaced = std::exchange(slot, std::move(Hook));
    // A dialog made before the hook came gets the sheet's controls now.
    if (TDlgFuellung* dialog = fillDialogInstance(); dialog && slot)
        slot->Create(*dialog, dialog->PatternSheet(Kind));
    return replaced;
}

// Works like SetPatternSheetHook for the tile sheets. The 6 is also the length of TileSheetTable,
// FTileSheets and FTiles, which have to grow together.
std::unique_ptr<TFillSheetHook> SetTileSheetHook(TPatternTileType Kind, std::unique_ptr<TFillSheetHook> Hook)
{
    if (Kind < 0 || Kind >= 6)
        return Hook;
    std::unique_ptr<TFillSheetHook>& slot = tileHooks()[size_t(Kind)];
    std::unique_ptr<TFillSheetHook> replaced = std::exchange(slot, std::move(Hook));
    if (TDlgFuellung* dialog = fillDialogInstance(); dialog && slot)
        slot->Create(*dialog, dialog->TileSheet(Kind));
    return replaced;
}

// Creates the controls and calls FormCreate at the very end, because the hooks run there get the
// whole dialog and may reach for any control. No fill is loaded here; that is the work of Prepare.
TDlgFuellung::TDlgFuellung(QWidget* Parent) : TModalDialog(Parent), DlgDeleteTartanBand(this), DlgStrukturKopie(this)
{
    setObjectName(QStringLiteral("DlgFuellung"));
    setWindowTitle(QStringLiteral("Füllung bearbeiten:"));
    SetHelpContext(this, FillDialogHelpContext);
    // A dialog border: the user cannot resize the dialog.
    SetFixedWindowSize(this, DesignedSize);

    auto* main = new QVBoxLayout(this);
    // Narrow margins: the widest pattern page and the fill frame side by side take nearly a small screen's width,
    // which the dialog must fit with its frame.
    main->setContentsMargins(6, 6, 6, 6);
    auto* top = new QHBoxLayout;
    main->addLayout(top, 3);

    PCMuster = new TMyPageControl(this);
    PCMuster->setObjectName(QStringLiteral("PCMuster"));
    top->addWidget(PCMuster, 3);
    // The loop index is the TPatternType value, and FormCreate stores it as the sheet's Tag. The
    // order of the table therefore decides which pattern a page stands for.
    for (int kind = 0; kind < PatternTypeCount; ++kind) {
        const TPatternSheetInfo& info = PatternSheetTable[kind];
        auto* sheet = new TMyTabSheet(PCMuster);
        sheet->setObjectName(QString::fromLatin1(info.Name));
        sheet->SetCaption(QString::fromUtf8(info.Caption));
        if (info.HelpContext)
            SetHelpContext(sheet, info.HelpContext);
        FPatternSheets[size_t(kind)] = sheet;
    }
    TSOhneMuster = FPatternSheets[ptNone];
    TSKacheln = FPatternSheets[ptTiles];
    // The tile sheets are pages of a second page control inside the tiles sheet, so a tile pattern
    // is chosen by two active pages: PCMuster gives the pattern type, PCKacheln the tile type.
    PCKacheln = new TMyPageControl(TSKacheln);
    PCKacheln->setObjectName(QStringLiteral("PCKacheln"));
    auto* tilesLayout = new QVBoxLayout(TSKacheln);
    tilesLayout->setContentsMargins(2, 2, 2, 2);
    tilesLayout->addWidget(PCKacheln);
    for (int kind = 0; kind < 6; ++kind) {
        const TPatternSheetInfo& info = TileSheetTable[kind];
        auto* sheet = new TMyTabSheet(PCKacheln);
        sheet->setObjectName(QString::fromLatin1(info.Name));
        sheet->SetCaption(QString::fromUtf8(info.Caption));
        SetHelpContext(sheet, info.HelpContext);
        FTileSheets[size_t(kind)] = sheet;
    }

    auto* right = new QVBoxLayout;
    top->addLayout(right, 2);
    PCFuellung = new TMyPageControl(this);
    PCFuellung->setObjectName(QStringLiteral("PCFuellung"));
    right->addWidget(PCFuellung);
    TSBGFuellung = new TMyTabSheet(PCFuellung);
    TSBGFuellung->setObjectName(QStringLiteral("TSBGFuellung"));
    TSBGFuellung->SetCaption(QStringLiteral("Hintergrundfüllung"));
    SetHelpContext(TSBGFuellung, BGFuellungHelpContext);
    TSMusterFuellung = new TMyTabSheet(PCFuellung);
    TSMusterFuellung->setObjectName(QStringLiteral("TSMusterFuellung"));
    TSMusterFuellung->SetCaption(QStringLiteral("Musterfüllung"));
    SetHelpContext(TSMusterFuellung, MusterFuellungHelpContext);
    FraBGFuellung = new TFraFuellung(TSBGFuellung);
    FraBGFuellung->setObjectName(QStringLiteral("FraBGFuellung"));
    FraPFFuellung = new TFraFuellung(TSMusterFuellung);
    FraPFFuellung->setObjectName(QStringLiteral("FraPFFuellung"));
    FraPFFuellung->SetCaption(QString());
    // Narrow margins around the fill frames: their gradient list takes the room, on a small screen too.
    for (auto [sheet, frame] : {std::pair<QWidget*, QWidget*>{TSBGFuellung, FraBGFuellung},
                                std::pair<QWidget*, QWidget*>{TSMusterFuellung, FraPFFuellung}}) {
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(frame);
    }
    PCFuellung->SetActivePage(TSBGFuellung);

    auto* bottom = new QHBoxLayout;
    main->addLayout(bottom, 2);
    Preview = new TPaintBox(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setMinimumSize(400, 200);
    Preview->OnPaint = [this](QPainter& Canvas) { PaintPreview(Canvas, Preview->size()); };
    bottom->addWidget(Preview, 3);

    auto* side = new QVBoxLayout;
    bottom->addLayout(side, 2);
    CPStruktur = new TOrvCheckPanel(this);
    CPStruktur->setObjectName(QStringLiteral("CPStruktur"));
    CPStruktur->SetCaption(QStringLiteral("Mit Struktur überlagern:"));
    CPStruktur->SetChecked(true);
    SetHelpContext(CPStruktur, StrukturHelpContext);
    auto* structureLayout = new QVBoxLayout(CPStruktur);
    structureLayout->setContentsMargins(8, 22, 8, 8);
    BtnStrukturAdd = new TImgButton(CPStruktur);
    BtnStrukturAdd->setObjectName(QStringLiteral("BtnStrukturAdd"));
    BtnStrukturAdd->SetCaption(QStringLiteral("Hinzufügen ..."));
    BtnStrukturAdd->setToolTip(QStringLiteral("Eine neue Struktur(-datei) hinzufügen."));
    TxtKeineStrukturen = new QLabel(QStringLiteral("Es wurden keine Strukturen gefunden bzw. geladen!"), CPStruktur);
    TxtKeineStrukturen->setObjectName(QStringLiteral("TxtKeineStrukturen"));
    TxtKeineStrukturen->setWordWrap(true);
    SGStruktur = new QTableWidget(CPStruktur);
    SGStruktur->setObjectName(QStringLiteral("SGStruktur"));
    SGStruktur->setRowCount(1);
    SGStruktur->horizontalHeader()->hide();
    SGStruktur->verticalHeader()->hide();
    SGStruktur->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGStruktur->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SGStruktur->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Selection is switched off because the current cell is the choice: the delegate frames it and
    // currentCellChanged reports it.
    SGStruktur->setSelectionMode(QAbstractItemView::NoSelection);
    SGStruktur->setShowGrid(false);
    SGStruktur->horizontalHeader()->setDefaultSectionSize(StructureCellWidth);
    SGStruktur->verticalHeader()->setDefaultSectionSize(StructureCellWidth);
    SGStruktur->setItemDelegate(new TStructureCellDelegate(SGStruktur));
    structureLayout->addWidget(BtnStrukturAdd, 0, Qt::AlignLeft);
    structureLayout->addWidget(TxtKeineStrukturen);
    structureLayout->addWidget(SGStruktur);
    side->addWidget(CPStruktur, 1);

    auto* buttons = new QHBoxLayout;
    side->addLayout(buttons);
    BtnOK = new TImgButton(this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetCaption(QStringLiteral("Übernehmen"));
    BtnOK->SetModalResult(mrOk);
    BtnCancel = new TImgButton(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->SetCaption(QStringLiteral("Verwerfen"));
    BtnCancel->SetModalResult(mrCancel);
    BtnCancel->SetCancel(true);
    BtnHelp = new TImgButton(this);
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    BtnHelp->SetCaption(QStringLiteral("Hilfe"));
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnHelp);

    DlgDeleteTartanBand.SetDialogType(mtConfirmation);
    DlgDeleteTartanBand.SetTitle(QStringLiteral("Löschen?"));
    DlgDeleteTartanBand.SetInfo(
        {QStringLiteral("Wollen Sie das angezeigte Band"), QStringLiteral("wirklich löschen?")});
    DlgDeleteTartanBand.SetBtnSystem({mbYes, mbNo});
    DlgDeleteTartanBand.SetBtnDefault(2);
    DlgStrukturKopie.SetDialogType(mtError);
    DlgStrukturKopie.SetTitle(QStringLiteral("Struktur hinzufügen"));
    DlgStrukturKopie.SetInfo({QStringLiteral("Die Datei \"%s\""),
                              QStringLiteral("konnte nicht in den Ordner der Strukturen kopiert werden!")});
    DlgStrukturKopie.SetBtnSystem({mbOK});

    connect(BtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(BtnHelp, &QPushButton::clicked, this, [this] { ShowHelpContext(GetHelpContext(this)); });
    connect(BtnStrukturAdd, &QPushButton::clicked, this, [this] { BtnStrukturAddClick(); });
    // Clearing the check leaves FStructure as it is. Finish writes both values, so a structure can
    // stay chosen without being drawn, and checking the box again brings it back.
    CPStruktur->OnChecked = [this](QObject*) {
        FDrawStructure = CPStruktur->Checked();
        RepaintPreview();
    };
    // A column of -1, as after the grid is emptied, or a cell without a structure leaves
    // FStructure unchanged; the grid and the preview are still repainted.
    connect(SGStruktur, &QTableWidget::currentCellChanged, this, [this](int, int column, int, int) {
        if (column >= 0)
            if (TStruktur* structure = structureOfColumn(SGStruktur, column))
                FStructure = structure;
        SGStruktur->viewport()->update();
        RepaintPreview();
    });
    // The active pages are themselves the user's choice: these handlers read FPatternType and
    // FTileType back from the page's Tag.
    PCMuster->OnChange = [this](QObject*) { PCMusterChange(); };
    PCKacheln->OnChange = [this](QObject*) { PCKachelnChange(); };
    FormCreate();
}

// Defaulted in this unit, where the included headers make the pattern and fill types complete, as
// the smart pointers need for deleting them.
TDlgFuellung::~TDlgFuellung() = default;

// Gives the sheets their Tag and runs Create for the hooks registered so far; hooks that come
// later get theirs from the setters. For one hook in one dialog, Create thus runs in one of the
// two places.
void TDlgFuellung::FormCreate()
{
    FraBGFuellung->OnChange = [this](QObject*) { FraBGChange(); };
    FraPFFuellung->OnChange = [this](QObject*) { FraPFChange(); };
    for (int kind = 0; kind < PatternTypeCount; ++kind) {
        FPatternSheets[size_t(kind)]->setProperty("Tag", kind);
        if (patternHooks()[size_t(kind)])
            patternHooks()[size_t(kind)]->Create(*this, FPatternSheets[size_t(kind)]);
    }
    for (int kind = 0; kind < 6; ++kind) {
        FTileSheets[size_t(kind)]->setProperty("Tag", kind);
        if (tileHooks()[size_t(kind)])
            tileHooks()[size_t(kind)]->Create(*this, FTileSheets[size_t(kind)]);
    }
}

// A missing sheet or a sheet without a Tag counts as 0, the first page: no pattern in PCMuster,
// rectangles in PCKacheln.
int TDlgFuellung::SheetTag(const TMyTabSheet* Sheet)
{
    return Sheet ? Sheet->property("Tag").toInt() : 0;
}

// The frame was handed pointers to the four working fills by Prepare, so just the kind chosen in
// it has to be taken over here.
void TDlgFuellung::FraBGChange()
{
    FFillBGType = FraBGFuellung->FillType();
    RepaintPreview();
}

void TDlgFuellung::FraPFChange()
{
    FFillPFType = FraPFFuellung->FillType();
    RepaintPreview();
}

TDlgFuellung* TDlgFuellung::Instance()
{
    QPointer<TDlgFuellung>& dialog = fillDialogInstance();
    if (!dialog)
        dialog = new TDlgFuellung(nullptr);
    return dialog;
}

// Runs Prepare, the modal loop and Finish in this order. FillInfo is written in Finish alone, so
// an exception before that leaves it as it was; the working copies are then released here, because
// the dialog lives on for the next call.
bool TDlgFuellung::Execute(TFillInfo* FillInfo, TLayoutBereich* Bereich)
{
    if (!FillInfo)
        return false;
    TDlgFuellung* dialog = Instance();
    int result = mrCancel;
    try {
        dialog->Prepare(*FillInfo, Bereich);
        result = RunModal(dialog);
    } catch (...) {
        dialog->ReleaseWorkingState();
        throw;
    }
    return dialog->Finish(result, *FillInfo);
}

namespace {
template <typename Kind>
std::unique_ptr<Kind> workingFill(const TFillBasic* source)
{
    // The same source builds all four kinds, whatever kind it has itself, so a ready object waits
    // when the user switches the kind of fill in a frame.
    return std::make_unique<Kind>(source);
}
} // namespace

// Loads a fill into working copies that the frames, the hooks and the preview use; FillInfo itself
// is just read. It begins with a release, so leftovers of a run that did not reach Finish are gone
// before new copies are made.
void TDlgFuellung::Prepare(const TFillInfo& FillInfo, TLayoutBereich* Bereich)
{
    ReleaseWorkingState();
    // Set before the copies exist. A paint arriving in between gets null from the Working...
    // methods for what is not there yet and leaves that part out.
    FPrepared = true;
    FillStructureGrid();

    const TFillBasic* bg = FillInfo.FillBG();
    FFillBGType = bg->FillType();
    FFillBGImage = workingFill<TFillImage>(bg);
    FFillBGBlending = workingFill<TFillBlending>(bg);
    FFillBGTexture = workingFill<TFillTexture>(bg);
    FFillBGHatch = workingFill<TFillHatch>(bg);
    FraBGFuellung->SetFillInfos(FFillBGType, FFillBGImage.get(), FFillBGBlending.get(), FFillBGTexture.get(),
                                FFillBGHatch.get(), true);
    const TFillBasic* pf = FillInfo.FillPF();
    FFillPFType = pf->FillType();
    FFillPFImage = workingFill<TFillImage>(pf);
    FFillPFBlending = workingFill<TFillBlending>(pf);
    FFillPFTexture = workingFill<TFillTexture>(pf);
    FFillPFHatch = workingFill<TFillHatch>(pf);
    FraPFFuellung->SetFillInfos(FFillPFType, FFillPFImage.get(), FFillPFBlending.get(), FFillPFTexture.get(),
                                FFillPFHatch.get(), true);
    FraBGFuellung->SetBereich(Bereich);

    const TPatternBasic* pattern = FillInfo.Pattern();
    // One working pattern is built per kind, all from the same source. Edits on one sheet survive
    // a visit to another, and Finish takes the pattern of the page that is active at the end.
    FPatternType = pattern->PatternType();
    FPatternFlower = std::make_unique<TPatternFlower>(pattern);
    FPatternStar = std::make_unique<TPatternStar>(pattern);
    FPatternCircles = std::make_unique<TPatternCircles>(pattern);
    FPatternRays = std::make_unique<TPatternRays>(pattern);
    FPatternStripes = std::make_unique<TPatternStripes>(pattern);
    FPatternThreads = std::make_unique<TPatternThreads>(pattern);
    FPatternVichy = std::make_unique<TPatternVichy>(pattern);
    FPatternTartan = std::make_unique<TPatternTartan>(pattern);
    FPatternKonfetti = std::make_unique<TPatternKonfetti>(pattern);
    FPatternQuadrate = std::make_unique<TPatternQuadrate>(pattern);
    FPatternShapes = std::make_unique<TPatternShapes>(pattern);
    FPatternRauten = std::make_unique<TPatternRauten>(pattern);
    FPatternXmasStar = std::make_unique<TPatternXmasStar>(pattern);
    FPatternTexture = std::make_unique<TPatternTexture>(pattern);
    // Just a carrier: the tiles being edited live in FTiles, and Finish puts a clone of the chosen
    // one into this shell.
    FPatternTilesShell = std::make_unique<TPatternTiles>(pattern);

    const TPatternTileBasic* tile = nullptr;
    if (const auto* tiles = dynamic_cast<const TPatternTiles*>(pattern); tiles && FPatternType == ptTiles)
        tile = tiles->Tile();
    // A tile type outside 0 to 5 is pulled to the nearer end, so FTileType can index FTiles
    // without a further check. Without a tile pattern the first tile sheet is taken.
    FTileType = tile ? std::clamp(int(tile->TileType()), 0, 5) : 0;
    for (int kind = 0; kind < 6; ++kind)
        FTiles[size_t(kind)] = TPatternTileBasic::Make(kind, tile);

    FDrawStructure = FillInfo.DrawStructure();
    // FDrawStructure is set first, so an OnChecked raised by this call writes the same value back.
    CPStruktur->SetChecked(FDrawStructure);
    SelectStructure(FillInfo.Structure());

    // The pattern page comes before the tile page. For tiles the first call takes the help context
    // of whichever tile page was still active, and the second then replaces it with that of the
    // right one.
    ShowPatternSheet(FPatternType);
    ShowTileSheet(FTileType);

    // Marks the time in which Load fills the controls from the working copies. It has to be
    // cleared on an exception too, since the one dialog instance is used again and would otherwise
    // stay in this state.
    FUpdating = true;
    try {
        for (auto& hook : patternHooks())
            if (hook)
                hook->Load(*this);
        for (auto& hook : tileHooks())
            if (hook)
                hook->Load(*this);
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
    // Run again after the hooks had the dialog in hand, so that types, tab and help context match
    // the pages now active.
    PCMusterChange();
    PCKachelnChange();
    // Every opening starts from the designed size, grown only where the pages need more: no size an earlier
    // opening or the user gave it stays.
    layout()->invalidate();
    // The layout was invalidated so that the hint is worked out anew for the present pages.
    // expandedTo takes the larger value for width and height separately: a hint of 980 by 560
    // gives 980 by 576.
    SetFixedWindowSize(this, DesignedSize.expandedTo(minimumSizeHint()));
}

// Writes the working copies into FillInfo if the dialog was accepted, and releases them in either
// case. The test of FPrepared is needed because the copies are dereferenced below and are null
// without a Prepare.
bool TDlgFuellung::Finish(int Result, TFillInfo& FillInfo)
{
    const bool accepted = Result == mrOk && FPrepared;
    if (accepted) {
        // Passes the working fill of the chosen kind to the background or the element side of the
        // fill info. For ftNone the setter gets null; the other three fills are ignored.
        auto writeFill = [](TFillInfo& info, bool background, TFillType kind, const TFillImage& image,
                            const TFillBlending& blend, const TFillTexture& texture, const TFillHatch& hatch) {
            switch (kind) {
            case ftNone:
                if (background)
                    info.SetFillBG(nullptr);
                else
                    info.SetFillPF(nullptr);
                break;
            case ftImage: background ? info.ChangeBGTo(image) : info.ChangePFTo(image); break;
            case ftBlending: background ? info.ChangeBGTo(blend) : info.ChangePFTo(blend); break;
            case ftTexture: background ? info.ChangeBGTo(texture) : info.ChangePFTo(texture); break;
            case ftHatched: background ? info.ChangeBGTo(hatch) : info.ChangePFTo(hatch); break;
            }
        };
        writeFill(FillInfo, true, FFillBGType, *FFillBGImage, *FFillBGBlending, *FFillBGTexture, *FFillBGHatch);
        writeFill(FillInfo, false, FFillPFType, *FFillPFImage, *FFillPFBlending, *FFillPFTexture, *FFillPFHatch);
        if (FPatternType == ptNone) {
            FillInfo.SetPattern(nullptr);
        } else if (FPatternType == ptTiles) {
            // The shell gets a tile of its own by Clone, because the one in FTiles still belongs
            // to the dialog and is deleted by ReleaseWorkingState. Without the clone two owners
            // would point at one tile.
            FPatternTilesShell->SetTile(FTiles[size_t(FTileType)]->Clone());
            FillInfo.SetPattern(FPatternTilesShell.get());
        } else {
            // The pointer leads into the working state, which ends a few lines below: it is valid
            // for the length of this call and not beyond Finish.
            FillInfo.SetPattern(WorkingPattern(FPatternType));
        }
        FillInfo.SetDrawStructure(FDrawStructure);
        FillInfo.SetStructure(FStructure);
    }
    ReleaseWorkingState();
    return accepted;
}

// Called by Prepare, by Finish and after an exception in Execute; a second call finds null
// pointers and does no harm. FPrepared falls first, so a later paint draws just the checker
// ground. FStructure is not owned here and stays.
void TDlgFuellung::ReleaseWorkingState()
{
    FPrepared = false;
    // The frames must not keep pointers into what is released here.
    FraBGFuellung->SetFillInfos(FFillBGType, nullptr, nullptr, nullptr, nullptr, true);
    FraPFFuellung->SetFillInfos(FFillPFType, nullptr, nullptr, nullptr, nullptr, true);
    FFillBGImage.reset();
    FFillBGBlending.reset();
    FFillBGTexture.reset();
    FFillBGHatch.reset();
    FFillPFImage.reset();
    FFillPFBlending.reset();
    FFillPFTexture.reset();
    FFillPFHatch.reset();
    FPatternFlower.reset();
    FPatternStar.reset();
    FPatternCircles.reset();
    FPatternRays.reset();
    FPatternStripes.reset();
    FPatternThreads.reset();
    FPatternVichy.reset();
    FPatternTartan.reset();
    FPatternKonfetti.reset();
    FPatternQuadrate.reset();
    FPatternShapes.reset();
    FPatternRauten.reset();
    FPatternXmasStar.reset();
    FPatternTexture.reset();
    FPatternTilesShell.reset();
    for (auto& tile : FTiles)
        tile.reset();
}

// Gives null for ptNone and also for ptTiles, whose drawing goes through WorkingTile and FTileType
// instead. The dialog keeps ownership: a pointer from here ends with the next ReleaseWorkingState,
// so it must not be kept from one run to the next.
TPatternBasic* TDlgFuellung::WorkingPattern(TPatternType Kind) const
{
    switch (Kind) {
    case ptFlower: return FPatternFlower.get();
    case ptStar: return FPatternStar.get();
    case ptCircles: return FPatternCircles.get();
    case ptRays: return FPatternRays.get();
    case ptStripes: return FPatternStripes.get();
    case ptThreads: return FPatternThreads.get();
    case ptVichy: return FPatternVichy.get();
    case ptTartan: return FPatternTartan.get();
    case ptKonfetti: return FPatternKonfetti.get();
    case ptQuadrate: return FPatternQuadrate.get();
    case ptShapes: return FPatternShapes.get();
    case ptRauten: return FPatternRauten.get();
    case ptXmasStar: return FPatternXmasStar.get();
    case ptTexturen: return FPatternTexture.get();
    default: return nullptr;
    }
}

// Null stands both for an index outside 0 to 5 and for the time between runs, when the tiles are
// released; callers test the result.
TPatternTileBasic* TDlgFuellung::WorkingTile(int Kind) const
{
    return Kind >= 0 && Kind < 6 ? FTiles[size_t(Kind)].get() : nullptr;
}

// Follows the kind chosen in the background frame. For ftNone the result is null, and the preview
// shows the checker ground in its place.
TFillBasic* TDlgFuellung::WorkingBGFill() const
{
    switch (FFillBGType) {
    case ftImage: return FFillBGImage.get();
    case ftBlending: return FFillBGBlending.get();
    case ftTexture: return FFillBGTexture.get();
    case ftHatched: return FFillBGHatch.get();
    default: return nullptr;
    }
}

// With ftNone this is null as well, and PaintPreview then calls the Draw that takes no element
// fill.
TFillBasic* TDlgFuellung::WorkingPFFill() const
{
    switch (FFillPFType) {
    case ftImage: return FFillPFImage.get();
    case ftBlending: return FFillPFBlending.get();
    case ftTexture: return FFillPFTexture.get();
    case ftHatched: return FFillPFHatch.get();
    default: return nullptr;
    }
}

// The texture is rebuilt before the repaint is asked for, so the preview shows the changed
// settings. Between runs there is no pattern, and just the repaint is left.
void TDlgFuellung::UpdateVichyTexture()
{
    if (FPatternVichy)
        FPatternVichy->CreateTexture();
    RepaintPreview();
}

void TDlgFuellung::UpdateTartanTexture()
{
    if (FPatternTartan)
        FPatternTartan->CreateTexture();
    RepaintPreview();
}

void TDlgFuellung::UpdateThreadsTexture()
{
    if (FPatternThreads)
        FPatternThreads->CreateTexture();
    RepaintPreview();
}

// Takes the tile type as a parameter rather than FTileType, so a tile that isn't on the active
// page can be brought up to date too.
void TDlgFuellung::UpdateTileTexture(int Kind)
{
    if (TPatternTileBasic* tile = WorkingTile(Kind))
        tile->CreateTexture();
    RepaintPreview();
}

// update() just queues a paint, and Qt merges several requests into one. That is why Prepare can
// pass through many methods that end here without drawing the pattern each time.
void TDlgFuellung::RepaintPreview()
{
    Preview->update();
}

// Queued, so the handler that asked for the deletion has returned before the band goes, along with
// whatever OnTartanBandDeleted takes down. With this as the context object the call is dropped if
// the dialog is destroyed first.
void TDlgFuellung::PostDeleteTartanBand(int Index)
{
    QMetaObject::invokeMethod(
        this, [this, Index] { WMDeleteTartanBand(Index); }, Qt::QueuedConnection);
}

void TDlgFuellung::WMDeleteTartanBand(int Index)
{
    // Checked at the time of running, as things may have changed since the posting: the run may be
    // over and the pattern released, or the band gone. Two posts for index 2 of three bands delete
    // one band; the second finds a count of 2 and returns.
    if (!FPatternTartan || Index < 0 || Index >= FPatternTartan->Count())
        return;
    FPatternTartan->DeleteBand(Index);
    // Told after the deletion, so the listener already finds the pattern without the band, and
    // before the texture is rebuilt from the bands that remain.
    if (OnTartanBandDeleted)
        OnTartanBandDeleted(Index);
    UpdateTartanTexture();
}

// Empties the grid and fills it again from the structure list; used by Prepare and after a file
// was added. The current cell is lost on the way, so both callers go on to SelectStructure.
void TDlgFuellung::FillStructureGrid()
{
    SGStruktur->clearContents();
    SGStruktur->setColumnCount(0);
    Strukturen().FillGrid(SGStruktur);
    if (Strukturen().Count() == 0)
        SGStruktur->hide();
    for (int c = 0; c < SGStruktur->columnCount(); ++c)
        SGStruktur->setColumnWidth(c, StructureCellWidth);
    SGStruktur->setRowHeight(0, StructureCellWidth);
    // isHidden tells whether the grid itself was hidden. isVisible would not do: during Prepare
    // the dialog may not be on screen yet, and then it is false for a grid full of structures.
    TxtKeineStrukturen->setVisible(SGStruktur->isHidden());
}

// Finds the column by comparing pointers and makes its cell the current one. Null, the empty
// structure and one missing from the grid end with column -1, which leaves no cell framed.
void TDlgFuellung::SelectStructure(TStruktur* Structure)
{
    int column = -1;
    if (Structure && Structure != TStrukturen::Empty())
        for (int c = 0; c < SGStruktur->columnCount(); ++c)
            if (structureOfColumn(SGStruktur, c) == Structure) {
                column = c;
                break;
            }
    {
        // The cell is set without its signal, since the choice is stored below in any case. The
        // repaints the handler would have made are therefore done by hand at the end of this
        // method.
        const QSignalBlocker blocker(SGStruktur);
        SGStruktur->setCurrentCell(column >= 0 ? 0 : -1, column);
    }
    if (column >= 0)
        SGStruktur->scrollToItem(SGStruktur->item(0, column), QAbstractItemView::PositionAtTop);
    // A fill without a structure keeps none until the user picks one; an unlisted one it brought stays.
    FStructure = Structure ? Structure : TStrukturen::Empty();
    SGStruktur->viewport()->update();
    RepaintPreview();
}

// Lets the user pick a file, copies it into the structure folder if it lies elsewhere, loads it
// and makes it the choice. A cancel or a failed copy or load returns before the grid is touched,
// so the former choice stays.
void TDlgFuellung::BtnStrukturAddClick()
{
    TImageSourceServices* services = ImageSourceServices();
    if (!services)
        return;
    QString showPath = StructureFolder;
    QString fileName;
    if (!services->ChoosePictureFile(showPath, QString(), QStringLiteral("Datei mit Strukturmuster hinzufügen:"),
                                     fileName))
        return;
    QDir().mkpath(StructureFolder);
    const QFileInfo chosen(fileName);
    QString name = chosen.fileName();
    // Both sides are made absolute and cleaned before the comparison, so "a/b/../b/" and "a/b"
    // count as one folder. A file picked from the structure folder itself is used in place and not
    // copied a second time.
    if (QDir::cleanPath(chosen.absolutePath()) != QDir::cleanPath(QFileInfo(StructureFolder).absoluteFilePath())) {
        CopyFileUnique(fileName, StructureFolder, name);
        // The copy's own failure is silent: without the file nothing is added.
        if (!QFileInfo::exists(StructureFolder + name)) {
            DlgStrukturKopie.ExecuteParams(QStringList{chosen.fileName()});
            return;
        }
    }
    TStruktur* structure = nullptr;
    try {
        structure = Strukturen().AddItem(StructureFolder + name);
    } catch (const Exception& e) {
        ShowErrorDialog(e.Message());
        return;
    }
    // The grid must be refilled before the selection, because SelectStructure looks for the new
    // structure among the grid's cells.
    FillStructureGrid();
    SelectStructure(structure);
    TxtKeineStrukturen->hide();
}

// A kind out of range leaves the page as it is. PCMusterChange is called directly, so the state
// that hangs on the page is brought up to date even if the wanted page was active already.
void TDlgFuellung::ShowPatternSheet(TPatternType Kind)
{
    if (Kind >= 0 && Kind < PatternTypeCount)
        PCMuster->SetActivePage(FPatternSheets[size_t(Kind)]);
    PCMusterChange();
}

void TDlgFuellung::ShowTileSheet(int Kind)
{
    if (Kind >= 0 && Kind < 6)
        PCKacheln->SetActivePage(FTileSheets[size_t(Kind)]);
    PCKachelnChange();
}

// Takes the pattern type from the active page and adjusts what depends on it: the tab of the
// element fill, the help context and the preview.
void TDlgFuellung::PCMusterChange()
{
    FPatternType = TPatternType(SheetTag(PCMuster->ActivePage()));
    const bool elementFill = usesElementFill(FPatternType);
    TSMusterFuellung->SetTabVisible(elementFill);
    // A hidden tab must not stay the open page. Going from flowers, with "Musterfüllung" open, to
    // stripes leads back to the background fill.
    if (!elementFill && PCFuellung->ActivePage() == TSMusterFuellung)
        PCFuellung->SetActivePage(TSBGFuellung);
    // For tiles the help belongs to the inner page, as the outer sheet has no context of its own.
    // It is stored on the dialog, where the help button reads it.
    const TMyTabSheet* helpSheet = FPatternType == ptTiles ? PCKacheln->ActivePage() : PCMuster->ActivePage();
    SetHelpContext(this, GetHelpContext(helpSheet));
    RepaintPreview();
}

void TDlgFuellung::PCKachelnChange()
{
    // The tile type is kept up to date under other patterns too, but the help context changes just
    // while tiles are shown, or it would replace the one of the active pattern sheet.
    FTileType = std::clamp(SheetTag(PCKacheln->ActivePage()), 0, 5);
    if (FPatternType == ptTiles)
        SetHelpContext(this, GetHelpContext(PCKacheln->ActivePage()));
    RepaintPreview();
}

// Paints in layers from the bottom up: checker, background fill, pattern or tile, structure. It
// works on the unsaved copies, so edits show before they are accepted. A call that comes in while
// one is still running returns at once.
void TDlgFuellung::PaintPreview(QPainter& Canvas, const QSize& Size)
{
    if (FPainting)
        return;
    FPainting = true;
    ++FPaintCount;
    // Drawn on a picture first: only paints on pictures keep the pattern's many small fills on this thread.
    QImage picture(Size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before the first stroke.
    picture.fill(Qt::transparent);
    QPainter pictureCanvas(&picture);
    try {
        // One tenth of a millimetre takes 0.4 pixel: the fill's coordinates are scaled onto the box.
        pictureCanvas.scale(PreviewScale, PreviewScale);
        TMyGraphics graphics(&pictureCanvas, false, true);
        graphics.SetFaktor(PreviewScale);
        // The box is converted into the fill's units: 400 by 200 pixels divided by 0.4 give 1000
        // by 500 tenths of a millimetre, that is 100 by 50 mm.
        const TGPRectF rect(0, 0, float(Size.width()) / PreviewScale, float(Size.height()) / PreviewScale);
        graphics.FillRectangle(CheckerBrush(), rect);
        if (FPrepared) {
            TGraphicsStateGuard state(&graphics);
            // Keeps what a pattern draws beyond the edge inside the area; the guard puts the
            // former state back at the end of the block.
            graphics.SetClip(rect, CombineModeIntersect);
            // A pattern is thousands of small fills; see PaintInPlace.
            PaintInPlace(graphics, [&] {
                if (TFillBasic* bg = WorkingBGFill())
                    bg->Fill(&graphics, rect, false);
                // Null for kinds without an element fill and for ftNone; in both cases the Draw
                // without a fill argument is used below.
                TFillBasic* element = usesElementFill(FPatternType) ? WorkingPFFill() : nullptr;
                if (FPatternType == ptTiles) {
                    if (TPatternTileBasic* tile = WorkingTile(FTileType)) {
                        if (element)
                            tile->Draw(&graphics, rect, element);
                        else
                            tile->Draw(&graphics, rect);
                    }
                } else if (TPatternBasic* pattern = WorkingPattern(FPatternType)) {
                    if (element)
                        pattern->Draw(&graphics, rect, element);
                    else
                        pattern->Draw(&graphics, rect);
                }
                if (FDrawStructure && FStructure)
                    FStructure->Fill(&graphics, rect, false);
            });
        }
    } catch (...) {
        // A failing pattern leaves the preview incomplete; the paint event must not carry the error on.
    }
    // The painter has to be finished before its picture is drawn onto the box. This is reached
    // after an error too, so what was painted until then appears.
    pictureCanvas.end();
    Canvas.drawImage(0, 0, picture);
    // Also reached when a pattern has thrown, because the catch above lets nothing through; a flag
    // left set would make later paints return at the top.
    FPainting = false;
}
