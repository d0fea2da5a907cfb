// Glyph assignment dialog: filling the file list, loading thumbnails step by step, selection, typed characters and
// taking over or dropping the result.
#include "editors/graphicfonts/dlggraphicsfontchars.h"

#include "editors/dialogbuttons.h"
#include "foundation/options.h"
#include "text/graphicfonts/graphicfont.h"
#include "widgets/appservices.h"
#include "widgets/dirtreeview.h"
#include "widgets/frmstatus.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/orvscrollbox.h"
#include "widgets/waitcursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace {

// Lets the user assign pictures from a folder to the characters of a graphic font. A folder change
// goes through postFill to FillFileList, which reads the candidates, binds the visible tiles and
// starts a timer; loaderStep then binds and loads the rest in small pieces while the window keeps
// answering. FBoundCount, FLoadIndex and FVisiblePhase hold the loader's position, and StopLoading
// has to run before tiles or candidates are dropped. Assigned pictures wait in the slots until
// Finish stores or frees them. One instance serves all runs, so Prepare and Finish must enclose
// each of them.
constexpr int FilesPerRow = 6;
constexpr int SlotsPerRow = 8;
// Pause between the visible thumbnails and the rest, so the dialog answers the user first.
constexpr int BackgroundDelay = 200;
// Tiles bound per loader step after the visible ones: a few milliseconds' work.
constexpr int BindBatch = 24;

// An empty folder stays empty instead of becoming "/", so callers can still test for "no folder".
// "a/b" becomes "a/b/", and "a/b/" is left alone.
QString withSlash(const QString& Folder)
{
    return Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

// The palette by itself is not enough: a plain child widget fills its background with that colour
// only when autoFillBackground is on.
void whiteBackground(QWidget* Widget)
{
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    Widget->setPalette(palette);
    Widget->setAutoFillBackground(true);
}

} // namespace

TDlgGraphicsFontChars::TDlgGraphicsFontChars(QWidget* Parent)
    : TModalDialog(Parent), DlgVerwerfen(this), DlgDropOver(this)
{
    setObjectName(QStringLiteral("DlgGraphicsFontChars"));
    setWindowTitle(QStringLiteral("Grafiken zuordnen:"));
    SetHelpContext(this, HelpContextId);
    // The width of a scroll bar plus 4 is added to the window and both scroll areas, so the bar
    // takes no room from the tile columns.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    setFixedSize(945 + bar, 653);

    Label1 = new QLabel(QStringLiteral("Suchen in :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(6, 6);
    DirTreeView1 = new TDirTreeView(this);
    DirTreeView1->setObjectName(QStringLiteral("DirTreeView1"));
    DirTreeView1->SetDriveTypes({dtFloppy, dtFixed, dtNetwork, dtCDROM, dtRAM});
    DirTreeView1->setGeometry(4, 24, 224, 313);
    SCGraphicFiles = new TOrvScrollBox(this);
    SCGraphicFiles->setObjectName(QStringLiteral("SCGraphicFiles"));
    SCGraphicFiles->setGeometry(232, 24, 708 + bar, 313);
    whiteBackground(SCGraphicFiles->viewport());
    whiteBackground(SCGraphicFiles->Client());
    SCGraphicFiles->verticalScrollBar()->setSingleStep(80);
    // A one-pixel marker that FillFileList moves to the far corner of the list, giving the box its
    // full scroll range before the tiles exist. It ignores the mouse so as not to cover the tile
    // beneath it.
    FExtent = new QWidget(SCGraphicFiles->Client());
    FExtent->setAttribute(Qt::WA_TransparentForMouseEvents);
    FExtent->setGeometry(0, 0, 1, 1);
    Label2 = new QLabel(QStringLiteral("Ziehen Sie die gewünschte Grafik aus dem oberen Feld auf den entsprechenden "
                                       "Bereich im unteren Feld:"),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(6, 342);
    SCGraphicChars = new QScrollArea(this);
    SCGraphicChars->setObjectName(QStringLiteral("SCGraphicChars"));
    SCGraphicChars->setGeometry(4, 360, 936 + bar, 252);
    SCGraphicChars->verticalScrollBar()->setSingleStep(80);
    auto* chars = new QWidget;
    whiteBackground(chars);
    for (int i = 0; i < TGraphicFont::SlotCount; ++i) {
        auto* slot = new TFraGraphicFontChar(chars);
        slot->setObjectName(QStringLiteral("FraGraphicFontChar%1").arg(i));
        // Slot 10 stands in column 2 of row 1, as 10 = 1 * 8 + 2. For 90 slots the client below
        // gets (90 + 7) / 8 = 12 rows.
        slot->move(slot->width() * (i % SlotsPerRow) + 4, slot->height() * (i / SlotsPerRow) + 4);
        slot->SetInfo(i, GraphicFontSlotChar(i));
        slot->OnChanged = [this](TFraGraphicFontChar*) {
            FChanged = true;
            BtnOK->setEnabled(true);
        };
        // Asks before a picture is replaced: the character takes the place of "%s", and any answer
        // but Yes refuses the drop.
        slot->OnDropAccept = [this](TFraGraphicFontChar*, QChar Ch) {
            return DlgDropOver.ExecuteParams(QStringList{QString(Ch)}) == mrYes;
        };
        FCharFrames[size_t(i)] = slot;
    }
    const QSize slotSize = FCharFrames[0]->size();
    chars->setFixedSize(slotSize.width() * SlotsPerRow + 8,
                        slotSize.height() * ((TGraphicFont::SlotCount + SlotsPerRow - 1) / SlotsPerRow) + 8);
    SCGraphicChars->setWidget(chars);

    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    BtnOK = AddDialogButton(this, row, "BtnOK", QStringLiteral("Übernehmen"));
    BtnOK->SetDefaultImages(true);
    BtnOK->SetEnabledIndex(3);
    BtnCancel = AddDialogButton(this, row, "BtnCancel", QStringLiteral("Verwerfen"), 0, false, true);
    BtnCancel->SetDefaultImages(true);
    BtnCancel->SetEnabledIndex(4);
    BtnHelp = AddDialogButton(this, row, "BtnHelp", QStringLiteral("Hilfe"));
    BtnHelp->SetDefaultImages(true);
    BtnHelp->SetEnabledIndex(2);
    for (TImgButton* button : {BtnOK, BtnCancel, BtnHelp})
        button->setMinimumWidth(120);
    buttons->setGeometry(4, 620, width() - 8, 30);
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        StopLoading();
        done(mrOk);
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        if (canDiscard()) {
            StopLoading();
            done(mrCancel);
        }
    });
    connect(BtnHelp, &QPushButton::clicked, this, [] { ShowHelpContext(HelpContextId); });

    DlgVerwerfen.SetTitle(QStringLiteral("Verwerfen?"));
    DlgVerwerfen.SetDialogType(mtConfirmation);
    DlgVerwerfen.SetBtnSystem({mbYes, mbNo});
    DlgVerwerfen.SetInfo({QStringLiteral("Wollen Sie alle Änderungen wirklich verwerfen?")});
    DlgDropOver.SetTitle(QStringLiteral("Warnung!"));
    DlgDropOver.SetDialogType(mtWarning);
    DlgDropOver.SetBtnSystem({mbYes, mbNo});
    DlgDropOver.SetInfo({QStringLiteral("Für das Zeichen \"%s\" gibt es bereits eine Grafik!"), QString(),
                         QStringLiteral("Soll die vorhandene Grafik ersetzt werden?")});

    FLoader.setSingleShot(false);
    connect(&FLoader, &QTimer::timeout, this, [this] { loaderStep(); });
    // Scrolling starts the visible phase afresh, so pictures that have just come into view are
    // loaded ahead of the rest. Those already loaded are skipped, so little is repeated.
    const auto restart = [this] {
        if (isVisible()) {
            StopLoading();
            StartLoading();
        }
    };
    connect(SCGraphicFiles->verticalScrollBar(), &QScrollBar::valueChanged, this, restart);
    connect(SCGraphicFiles->horizontalScrollBar(), &QScrollBar::valueChanged, this, restart);
    // While the dialog is hidden a folder change starts nothing; Prepare requests the fill for the
    // next run.
    DirTreeView1->OnChange = [this](QObject*, QTreeWidgetItem*) {
        if (isVisible()) {
            StopLoading();
            postFill();
        }
    };
    // Keys go to the tree while it has the focus, so the dialog has to filter them there to catch
    // typed characters.
    DirTreeView1->installEventFilter(this);

    // The last folder is restored only if it still exists; otherwise the tree keeps its own
    // starting point.
    const QString stored = GetProgOptionen().GSPath;
    if (!stored.isEmpty() && QDir(stored).exists())
        DirTreeView1->SetDirectory(withSlash(stored));
}

TDlgGraphicsFontChars::~TDlgGraphicsFontChars()
{
    StopLoading();
}

TDlgGraphicsFontChars* TDlgGraphicsFontChars::Instance()
{
    // Kept for the program's lifetime with its 90 slots, as the folder it shows.
    static TDlgGraphicsFontChars* instance = new TDlgGraphicsFontChars;
    return instance;
}

// Runs must not overlap, since they would share one FGraphicFont and one set of slots.
bool TDlgGraphicsFontChars::Execute(TGraphicFont* GraphicFont)
{
    TDlgGraphicsFontChars* dialog = Instance();
    dialog->Prepare(GraphicFont);
    return dialog->Finish(RunModal(dialog));
}

void TDlgGraphicsFontChars::Prepare(TGraphicFont* GraphicFont)
{
    FGraphicFont = GraphicFont;
    FSelIndex = -1;
    FLongestStepMs = 0;
    for (TFraGraphicFontChar* slot : FCharFrames)
        slot->SetCharInfo(GraphicFont->CharInfo(slot->Index()));
    // The fill is posted, so it runs from the event loop and not inside Prepare.
    postFill();
    // Disabled after the slots are loaded, as OnChanged enables the button. Together with FChanged
    // this makes each run start as unchanged.
    BtnOK->setEnabled(false);
    FChanged = false;
}

// Must follow every Prepare, whatever the result. FGraphicFont has to be valid until here because
// the slots are stored into it.
bool TDlgGraphicsFontChars::Finish(int Result)
{
    {
        const THourGlass hourGlass;
        hide();
        StopLoading();
        for (TFraGraphicFontChar* slot : FCharFrames) {
            if (Result == mrOk)
                slot->StoreNewInfo(*FGraphicFont);
            else
                slot->FreeNewInfo();
            // The slots let go of their file tiles before freeFileFrames deletes them, or they
            // would be left with dangling pointers.
            slot->SetSource(nullptr);
        }
    }
    // Both sides are compared with a closing slash, so "a/b" and "a/b/" count as the same folder.
    // The folder is remembered after "Verwerfen" too.
    if (GraphicsFontCharsPath() != withSlash(GetProgOptionen().GSPath) && !GraphicsFontCharsPath().isEmpty())
        GetProgOptionen().GSPath = GraphicsFontCharsPath();
    freeFileFrames();
    FGraphicFont = nullptr;
    return Result == mrOk;
}

// Folds several requests into one fill: until the posted call has run, further ones return at
// once. The font test there drops a fill whose dialog has ended in the meantime.
void TDlgGraphicsFontChars::postFill()
{
    if (FFillPending)
        return;
    FFillPending = true;
    QTimer::singleShot(0, this, [this] {
        FFillPending = false;
        if (FGraphicFont)
            FillFileList();
    });
}

// Rebuilds the list for the tree's folder. The old links are undone first, from slots to tiles and
// from tiles to candidates, before the candidates themselves are cleared.
void TDlgGraphicsFontChars::FillFileList()
{
    const QString folder = withSlash(DirTreeView1->Directory());
    // Showing the tree reports its folder once more: the list of that folder stands already.
    if (folder == FFilledPath && !folder.isEmpty())
        return;
    StopLoading();
    SetGraphicsFontCharsPath(folder);
    FFilledPath = folder;
    for (TFraGraphicFontChar* slot : FCharFrames) {
        slot->UpdateColor();
        // The tiles are bound anew below; the marks are set again from the file names.
        slot->SetSource(nullptr);
    }
    if (FSelIndex >= 0 && FSelIndex < int(FFileFrames.size()))
        FFileFrames[size_t(FSelIndex)]->SetSelected(false);
    FSelIndex = -1;
    SCGraphicFiles->SetVertPosition(0);
    // The tiles were given entries of FCandidates and must drop them before Clear() below.
    for (TFraGraphicFontFile* tile : FFileFrames)
        tile->ClearInfo();
    FBoundCount = 0;
    FPendingMarks.clear();
    FCandidates.Clear();
    if (folder.isEmpty() || !FCandidates.CreateInfos(folder)) {
        // With no folder or no list, the marker goes back to the corner so that the box has
        // nothing left to scroll.
        FExtent->move(0, 0);
        SCGraphicFiles->UpdateScrollBars();
        return;
    }
    const int count = FCandidates.Count();
    TFrmStatus& status = FrmStatus();
    QString shown = folder;
    shown.chop(1);
    status.ShowStatus(QStringLiteral("Durchsuchen von \"%1\" ...").arg(QDir::toNativeSeparators(shown)), count);
    // Tiles are reused from folder to folder and only the surplus is deleted. Removing from the
    // back keeps each tile's position equal to its file index.
    while (int(FFileFrames.size()) > count) {
        delete FFileFrames.back();
        FFileFrames.pop_back();
    }
    // Has to run before bindTiles, which looks up the marks as it binds.
    flagAssignedFiles();
    // The box scrolls over the whole list at once; the tiles themselves are bound row by row, the visible ones
    // first, so that a folder of hundreds of pictures opens without a stall.
    const QSize tileSize = TFraGraphicFontFile::TileSize();
    // 20 files need (20 + 5) / 6 = 4 rows. The 1 is taken off because the marker itself fills the
    // last pixel.
    FExtent->move(tileSize.width() * FilesPerRow - 1,
                  tileSize.height() * ((count + FilesPerRow - 1) / FilesPerRow) - 1);
    SCGraphicFiles->UpdateScrollBars();
    bindTiles(visibleTileEnd(), &status);
    status.Hide(true);
    StartLoading();
}

// Gives the index after the last visible tile, counted from the top of the list. With rows 100
// high, a scroll position of 150 and a viewport of 300, the bottom is 450, which rounds up to 5
// rows or 30 tiles.
int TDlgGraphicsFontChars::visibleTileEnd() const
{
    const int rowHeight = TFraGraphicFontFile::TileSize().height();
    const int bottom = SCGraphicFiles->VertPosition() + SCGraphicFiles->viewport()->height();
    const int rows = (bottom + rowHeight - 1) / rowHeight;
    return std::min(FCandidates.Count(), rows * FilesPerRow);
}

// Binds without gaps from FBoundCount on, so every tile below that count has its file. An End
// beyond the list is cut back to the number of candidates.
void TDlgGraphicsFontChars::bindTiles(int End, TFrmStatus* Status)
{
    End = std::min(End, FCandidates.Count());
    for (int i = FBoundCount; i < End; ++i) {
        if (Status)
            Status->OneStep();
        // A new tile is made only when the reused ones run out; i then equals the size, so
        // push_back puts it at index i.
        if (i >= int(FFileFrames.size())) {
            auto* tile = new TFraGraphicFontFile(SCGraphicFiles->Client());
            tile->setObjectName(QStringLiteral("FraGraphicFontFile%1").arg(i));
            tile->move(tile->width() * (i % FilesPerRow), tile->height() * (i / FilesPerRow));
            tile->OnMouseDown = [this](TFraGraphicFontFile* Tile) { SelectFile(Tile->Index()); };
            FFileFrames.push_back(tile);
        }
        TFraGraphicFontFile* tile = FFileFrames[size_t(i)];
        tile->SetInfo(i, FCandidates.Items(i));
        // The key is the file index and the value the slot index. Tile and slot are linked in both
        // directions, as the tile shows the character and the slot knows its source.
        if (const auto mark = FPendingMarks.constFind(i); mark != FPendingMarks.cend()) {
            tile->SetChar(FCharFrames[size_t(*mark)]->Ch());
            FCharFrames[size_t(*mark)]->SetSource(tile);
        }
    }
    // The maximum keeps the count from falling when End lies below what is already bound.
    FBoundCount = std::max(FBoundCount, End);
}

// Matches the files with pictures the slots already have, ignoring case. If two slots use the same
// file, the later insert replaces the earlier one and the tile shows the higher slot's character.
void TDlgGraphicsFontChars::flagAssignedFiles()
{
    for (TFraGraphicFontChar* slot : FCharFrames) {
        const QString name = slot->CurrentFilename();
        if (name.isEmpty())
            continue;
        for (int i = 0; i < FCandidates.Count(); ++i)
            if (QString::compare(FCandidates.Items(i)->Filename(), name, Qt::CaseInsensitive) == 0)
                FPendingMarks.insert(i, slot->Index());
    }
}

// Says that every tile is bound, not that the pictures are loaded.
bool TDlgGraphicsFontChars::Filled() const
{
    return !FFillPending && FBoundCount == FCandidates.Count();
}

// Moving the index to the end leaves no picture waiting; work resumes when StartLoading sets it
// back.
void TDlgGraphicsFontChars::StopLoading()
{
    FLoader.stop();
    FLoadIndex = FCandidates.Count();
    FVisiblePhase = false;
}

void TDlgGraphicsFontChars::StartLoading()
{
    FVisiblePhase = true;
    FLoadIndex = 0;
    FLoader.start(0);
}

// Keeps the longest single step since Prepare in milliseconds: 2,500,000 ns count as 2.5.
void TDlgGraphicsFontChars::loaderStep()
{
    QElapsedTimer clock;
    clock.start();
    loadOne();
    FLongestStepMs = std::max(FLongestStepMs, double(clock.nsecsElapsed()) / 1e6);
}

// Does one piece of work per timer tick, a batch of tiles or a single picture, and returns so that
// input is handled in between.
void TDlgGraphicsFontChars::loadOne()
{
    const int top = SCGraphicFiles->VertPosition();
    const int height = SCGraphicFiles->viewport()->height();
    if (FVisiblePhase) {
        // Scrolling may have uncovered rows that are not bound yet; they need tiles before a
        // picture can be loaded into them.
        if (FBoundCount < visibleTileEnd()) {
            bindTiles(visibleTileEnd(), nullptr);
            return;
        }
        for (int i = 0; i < FBoundCount; ++i) {
            TFraGraphicFontFile* tile = FFileFrames[size_t(i)];
            if (!tile->ImageLoaded() && tile->InVisibleRect(top, height)) {
                tile->LoadImage();
                return;
            }
        }
        FVisiblePhase = false;
        FLoadIndex = 0;
        // Restarting with the delay makes the pause; the first background step sets the interval
        // back to 0 and goes on at full speed.
        FLoader.start(BackgroundDelay);
        return;
    }
    FLoader.setInterval(0);
    if (FBoundCount < FCandidates.Count()) {
        // With 30 of 100 files bound, the batches end at 54, 78 and 100.
        bindTiles(FBoundCount + BindBatch, nullptr);
        SCGraphicFiles->UpdateScrollBars();
        return;
    }
    while (FLoadIndex < FBoundCount) {
        // The index moves on before the load, so a picture that cannot be loaded is not tried
        // again and again in this pass.
        TFraGraphicFontFile* tile = FFileFrames[size_t(FLoadIndex++)];
        if (!tile->ImageLoaded()) {
            tile->LoadImage();
            return;
        }
    }
    // Without this the timer would go on firing at interval 0 with nothing to do.
    FLoader.stop();
}

// The old selection is cleared in any case, so an index out of range or a tile without a file
// leaves nothing selected.
void TDlgGraphicsFontChars::SelectFile(int Index)
{
    if (FSelIndex >= 0 && FSelIndex < int(FFileFrames.size()))
        FFileFrames[size_t(FSelIndex)]->SetSelected(false);
    FSelIndex = -1;
    if (Index < 0 || Index >= int(FFileFrames.size()) || !FFileFrames[size_t(Index)]->CharInfo())
        return;
    FSelIndex = Index;
    FFileFrames[size_t(Index)]->SetSelected(true);
}

// The result tells whether the key is used up. False lets it go on to the tree or the base dialog,
// as happens when no file is selected.
bool TDlgGraphicsFontChars::typedChar(const QString& Text)
{
    // Modifier keys give an empty text, and Enter, Escape or Tab are not printable, so these keep
    // their usual effect.
    if (FSelIndex < 0 || Text.size() != 1 || !FGraphicFont || !Text.at(0).isPrint())
        return false;
    const QChar typed = Text.at(0);
    int slot = FGraphicFont->GetIdxOfChar(typed);
    // The font draws a character without a picture of its own with its missing-character picture, or with nothing:
    // typed, the character still means its own slot, and the missing-character picture stays where it is.
    if (slot < 0 || (slot == TGraphicFont::NoCharSlot && GraphicFontSlotChar(slot) != typed)) {
        // Looks for the slot that carries this very character; the loop ends at the first match.
        slot = -1;
        for (int i = 0; i < TGraphicFont::SlotCount && slot < 0; ++i)
            if (GraphicFontSlotChar(i) == typed)
                slot = i;
    }
    // A printable character without a slot is still used up, so it does not start the tree's
    // search while a file is selected.
    if (slot < 0)
        return true;
    TFraGraphicFontFile* tile = FFileFrames[size_t(FSelIndex)];
    AssignFileToGlyphSlot(tile, FCharFrames[size_t(slot)], Text.at(0));
    SCGraphicChars->ensureWidgetVisible(FCharFrames[size_t(slot)]);
    return true;
}

bool TDlgGraphicsFontChars::eventFilter(QObject* Watched, QEvent* Event)
{
    // The dialog sees typed characters before the folder tree's own search does.
    if (Event->type() == QEvent::KeyPress && typedChar(static_cast<QKeyEvent*>(Event)->text()))
        return true;
    return TModalDialog::eventFilter(Watched, Event);
}

// Catches characters typed while the focus is outside the tree, where the event filter is not
// asked.
void TDlgGraphicsFontChars::keyPressEvent(QKeyEvent* Event)
{
    if (typedChar(Event->text()))
        return;
    TModalDialog::keyPressEvent(Event);
}

bool TDlgGraphicsFontChars::canDiscard()
{
    return !FChanged || DlgVerwerfen.Execute() == mrYes;
}

// Refused first, so the dialog ends through done() and RunModal receives mrCancel, the same as
// with the button.
void TDlgGraphicsFontChars::closeEvent(QCloseEvent* Event)
{
    Event->ignore();
    if (canDiscard()) {
        StopLoading();
        done(mrCancel);
    }
}

// The slots must have dropped their sources already; Finish sees to that.
void TDlgGraphicsFontChars::freeFileFrames()
{
    StopLoading();
    FSelIndex = -1;
    for (TFraGraphicFontFile* tile : FFileFrames)
        delete tile;
    FFileFrames.clear();
    FCandidates.Clear();
    FBoundCount = 0;
    FPendingMarks.clear();
    // Forgetting the folder is needed for the next run: FillFileList returns early for a path it
    // has already filled, and the list would stay empty.
    FFilledPath.clear();
}
