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
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <limits>
#include <memory>

namespace {

constexpr int FilesPerRow = 6;
constexpr int SlotsPerRow = 8;
// Pause between the visible thumbnails and the rest, so the dialog answers the user first.
constexpr int BackgroundDelay = 200;

QString withSlash(const QString& Folder)
{
    return Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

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
        slot->move(slot->width() * (i % SlotsPerRow) + 4, slot->height() * (i / SlotsPerRow) + 4);
        slot->SetInfo(i, GraphicFontSlotChar(i));
        slot->OnChanged = [this](TFraGraphicFontChar*) {
            FChanged = true;
            BtnOK->setEnabled(true);
        };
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
    const auto restart = [this] {
        if (isVisible()) {
            StopLoading();
            StartLoading();
        }
    };
    connect(SCGraphicFiles->verticalScrollBar(), &QScrollBar::valueChanged, this, restart);
    connect(SCGraphicFiles->horizontalScrollBar(), &QScrollBar::valueChanged, this, restart);
    DirTreeView1->OnChange = [this](QObject*, QTreeWidgetItem*) {
        if (isVisible()) {
            StopLoading();
            postFill();
        }
    };
    DirTreeView1->installEventFilter(this);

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
    static std::unique_ptr<TDlgGraphicsFontChars> instance;
    if (!instance)
        instance = std::make_unique<TDlgGraphicsFontChars>();
    return instance.get();
}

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
    for (TFraGraphicFontChar* slot : FCharFrames)
        slot->SetCharInfo(GraphicFont->CharInfo(slot->Index()));
    postFill();
    BtnOK->setEnabled(false);
    FChanged = false;
}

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
            slot->SetSource(nullptr);
        }
    }
    if (GraphicsFontCharsPath() != withSlash(GetProgOptionen().GSPath) && !GraphicsFontCharsPath().isEmpty())
        GetProgOptionen().GSPath = GraphicsFontCharsPath();
    freeFileFrames();
    FGraphicFont = nullptr;
    return Result == mrOk;
}

void TDlgGraphicsFontChars::postFill()
{
    QTimer::singleShot(0, this, [this] {
        if (FGraphicFont)
            FillFileList();
    });
}

void TDlgGraphicsFontChars::FillFileList()
{
    StopLoading();
    SetGraphicsFontCharsPath(withSlash(DirTreeView1->Directory()));
    for (TFraGraphicFontChar* slot : FCharFrames) {
        slot->UpdateColor();
        // The tiles are bound anew below; the marks are set again from the file names.
        slot->SetSource(nullptr);
    }
    if (FSelIndex >= 0 && FSelIndex < int(FFileFrames.size()))
        FFileFrames[size_t(FSelIndex)]->SetSelected(false);
    FSelIndex = -1;
    SCGraphicFiles->SetVertPosition(0);
    for (TFraGraphicFontFile* tile : FFileFrames)
        tile->ClearInfo();
    FCandidates.Clear();
    if (GraphicsFontCharsPath().isEmpty() || !FCandidates.CreateInfos(GraphicsFontCharsPath())) {
        SCGraphicFiles->UpdateScrollBars();
        return;
    }
    const int count = FCandidates.Count();
    TFrmStatus& status = FrmStatus();
    QString folder = GraphicsFontCharsPath();
    folder.chop(1);
    status.ShowStatus(QStringLiteral("Durchsuchen von \"%1\" ...").arg(QDir::toNativeSeparators(folder)), count);
    while (int(FFileFrames.size()) > count) {
        delete FFileFrames.back();
        FFileFrames.pop_back();
    }
    for (int i = 0; i < count; ++i) {
        status.OneStep();
        if (i >= int(FFileFrames.size())) {
            auto* tile = new TFraGraphicFontFile(SCGraphicFiles->Client());
            tile->setObjectName(QStringLiteral("FraGraphicFontFile%1").arg(i));
            tile->move(tile->width() * (i % FilesPerRow), tile->height() * (i / FilesPerRow));
            tile->OnMouseDown = [this](TFraGraphicFontFile* Tile) { SelectFile(Tile->Index()); };
            FFileFrames.push_back(tile);
        }
        FFileFrames[size_t(i)]->SetInfo(i, FCandidates.Items(i));
    }
    status.Hide(true);
    SCGraphicFiles->UpdateScrollBars();
    flagAssignedFiles();
    StartLoading();
}

void TDlgGraphicsFontChars::flagAssignedFiles()
{
    for (TFraGraphicFontChar* slot : FCharFrames) {
        const QString name = slot->CurrentFilename();
        if (name.isEmpty())
            continue;
        if (TGraphicsFontCharsInfo* info = FCandidates.FindInfo(name); info && info->Frame) {
            info->Frame->SetChar(slot->Ch());
            slot->SetSource(info->Frame);
        }
    }
}

void TDlgGraphicsFontChars::StopLoading()
{
    FLoader.stop();
    FLoadIndex = int(FFileFrames.size());
    FVisiblePhase = false;
}

void TDlgGraphicsFontChars::StartLoading()
{
    FVisiblePhase = true;
    FLoadIndex = 0;
    FLoader.start(0);
}

void TDlgGraphicsFontChars::loaderStep()
{
    const int top = SCGraphicFiles->VertPosition();
    const int height = SCGraphicFiles->viewport()->height();
    if (FVisiblePhase) {
        for (TFraGraphicFontFile* tile : FFileFrames)
            if (tile->CharInfo() && !tile->ImageLoaded() && tile->InVisibleRect(top, height)) {
                tile->LoadImage();
                return;
            }
        FVisiblePhase = false;
        FLoadIndex = 0;
        FLoader.start(BackgroundDelay);
        return;
    }
    FLoader.setInterval(0);
    while (FLoadIndex < int(FFileFrames.size())) {
        TFraGraphicFontFile* tile = FFileFrames[size_t(FLoadIndex++)];
        if (tile->CharInfo() && !tile->ImageLoaded()) {
            tile->LoadImage();
            return;
        }
    }
    FLoader.stop();
}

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

bool TDlgGraphicsFontChars::typedChar(const QString& Text)
{
    if (FSelIndex < 0 || Text.size() != 1 || !FGraphicFont || !Text.at(0).isPrint())
        return false;
    const int slot = FGraphicFont->GetIdxOfChar(Text.at(0));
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

void TDlgGraphicsFontChars::closeEvent(QCloseEvent* Event)
{
    Event->ignore();
    if (canDiscard()) {
        StopLoading();
        done(mrCancel);
    }
}

void TDlgGraphicsFontChars::freeFileFrames()
{
    StopLoading();
    FSelIndex = -1;
    for (TFraGraphicFontFile* tile : FFileFrames)
        delete tile;
    FFileFrames.clear();
    FCandidates.Clear();
}
