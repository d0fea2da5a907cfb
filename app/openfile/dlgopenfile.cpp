// The open-file dialog: its form, views, tiles' menu and the three ways callers run it.
#include "app/openfile/dlgopenfile.h"

#include "app/mainstate.h"
#include "app/online/onlinesettings.h"
#include "app/online/vorlagendlg.h"
#include "app/openfile/dlgopenfilezoom.h"
#include "app/openfile/fraopenfile.h"
#include "app/openfile/openfileinfos.h"
#include "foundation/basics.h"
#include "foundation/options.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "widgets/appservices.h"
#include "widgets/dirtreeview.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Offers layouts, pictures or other files as tiles in one modal dialog that is created on first
// use and then reused. Each run goes through a Prepare method, Run and Finish in that order, which
// the static Execute overloads do for their callers, and ends with a modal code and FFilename. A
// view puts its files into the shared VisibleFiles list, from which fillFrames builds the tiles,
// and FCurrent remembers the view so that it is not built twice. The tiles' context menu acts on
// the tile stored in FPopupFra.
QPointer<TDlgOpenFile> gDlgOpenFile;

// Makes folders end in exactly the form the other paths use: "D:/Karten" becomes "D:/Karten/", and
// one that already ends so is kept. An empty folder stays empty, as a lone "/" would mean the
// root.
QString withSeparator(const QString& Folder)
{
    if (Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')))
        return Folder;
    return Folder + QLatin1Char('/');
}

QWidget* buttonPanel(const QString& Name, QPushButton*& Button, const QString& Caption, QWidget* Parent)
{
    auto* panel = new QWidget(Parent);
    panel->setObjectName(Name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    Button = new QPushButton(Caption, panel);
    // Swaps the two-letter prefix: the panel "PnHistory" gets the button "BtnHistory".
    Button->setObjectName(QStringLiteral("Btn") + Name.mid(2));
    // A checkable button toggles itself on each click and knows nothing of its neighbours;
    // pressButton keeps at most one of the four down.
    Button->setCheckable(true);
    Button->setMinimumHeight(32);
    layout->addWidget(Button);
    return panel;
}

} // namespace

TDlgOpenFile::TDlgOpenFile(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgOpenFile"));
    buildForm();
}

TDlgOpenFile::~TDlgOpenFile() = default;

TDlgOpenFile& TDlgOpenFile::Instance()
{
    // The dialog has no parent and the QPointer does not own it, so FreeInstance is what deletes
    // it. After that the pointer is null and the next call builds a new form.
    if (!gDlgOpenFile) {
        gDlgOpenFile = new TDlgOpenFile();
        // The flag lets the clean-up be registered once, however often the form is rebuilt. Qt
        // runs post routines while the application object is being destroyed, and no widget may
        // outlive that object.
        static bool cleanupAdded = false;
        if (!cleanupAdded) {
            qAddPostRoutine(FreeInstance);
            cleanupAdded = true;
        }
    }
    return *gDlgOpenFile;
}

void TDlgOpenFile::FreeInstance()
{
    delete gDlgOpenFile.data();
}

// Builds the left pane (view buttons, folder tree, lower button), the right pane (tiles, file
// details) and the menu before connecting any signal, because the handlers use widgets from all of
// these parts.
void TDlgOpenFile::buildForm()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    outer->addWidget(splitter);

    PnLeft = new QWidget(splitter);
    PnLeft->setObjectName(QStringLiteral("PnLeft"));
    PnLeft->setMinimumWidth(200);
    auto* left = new QVBoxLayout(PnLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    PnHistory =
        buttonPanel(QStringLiteral("PnHistory"), BtnHistory, QStringLiteral("Zuletzt verwendete Layouts"), PnLeft);
    PnFavoriten = buttonPanel(QStringLiteral("PnFavoriten"), BtnFavoriten, QStringLiteral("Favoriten"), PnLeft);
    PnVorlagen = buttonPanel(QStringLiteral("PnVorlagen"), BtnVorlagen, QStringLiteral("Vorlagen"), PnLeft);
    PnDefault = buttonPanel(QStringLiteral("PnDefault"), BtnDefault, QStringLiteral("Standardverzeichnis"), PnLeft);
    for (QWidget* panel : {PnHistory, PnFavoriten, PnVorlagen, PnDefault})
        left->addWidget(panel);
    DirTreeView1 = new TDirTreeView(PnLeft);
    DirTreeView1->setObjectName(QStringLiteral("DirTreeView1"));
    DirTreeView1->SetDriveTypes({dtFloppy, dtFixed, dtNetwork, dtCDROM, dtRAM});
    left->addWidget(DirTreeView1, 1);
    PnFilter = new QWidget(PnLeft);
    PnFilter->setObjectName(QStringLiteral("PnFilter"));
    auto* filter = new QHBoxLayout(PnFilter);
    BtnButton1 = new QPushButton(QStringLiteral("Neues Layout ..."), PnFilter);
    BtnButton1->setObjectName(QStringLiteral("BtnButton1"));
    FocusTarget = new QLineEdit(PnFilter);
    FocusTarget->setObjectName(QStringLiteral("FocusTarget"));
    // With no width and no frame the field cannot be seen; it serves as a place for the keyboard
    // focus, which pressButton moves here.
    FocusTarget->setFixedWidth(0);
    FocusTarget->setFrame(false);
    filter->addStretch(1);
    filter->addWidget(BtnButton1);
    filter->addStretch(1);
    filter->addWidget(FocusTarget);
    left->addWidget(PnFilter);

    PnRight = new QWidget(splitter);
    PnRight->setObjectName(QStringLiteral("PnRight"));
    auto* right = new QVBoxLayout(PnRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    SBDateien = new TOpenFileView(PnRight);
    right->addWidget(SBDateien, 1);
    PnFileInfos = new QWidget(PnRight);
    PnFileInfos->setObjectName(QStringLiteral("PnFileInfos"));
    auto* infos = new QVBoxLayout(PnFileInfos);
    infos->setContentsMargins(8, 4, 8, 4);
    TxtFullname = new QLabel(PnFileInfos);
    TxtFullname->setObjectName(QStringLiteral("TxtFullname"));
    // An explicit minimum overrides the label's size hint, which would be as wide as its text.
    // Without it a long path would keep the pane from getting narrower.
    TxtFullname->setMinimumWidth(1);
    infos->addWidget(TxtFullname);
    auto* details = new QHBoxLayout();
    details->addWidget(new QLabel(QStringLiteral("Letzte Änderung:"), PnFileInfos));
    TxtFileDate = new QLabel(PnFileInfos);
    TxtFileDate->setObjectName(QStringLiteral("TxtFileDate"));
    details->addWidget(TxtFileDate);
    details->addSpacing(16);
    details->addWidget(new QLabel(QStringLiteral("Dateigröße:"), PnFileInfos));
    TxtFileSize = new QLabel(PnFileInfos);
    TxtFileSize->setObjectName(QStringLiteral("TxtFileSize"));
    details->addWidget(TxtFileSize);
    details->addStretch(1);
    details->addWidget(new QLabel(QStringLiteral("Weitere Funktionen per Rechtsklick"), PnFileInfos));
    infos->addLayout(details);
    right->addWidget(PnFileInfos);
    // Extra width goes to the tiles; the left pane keeps its size when the dialog grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({250, 750});

    PMDatei = new QMenu(this);
    PMDatei->setObjectName(QStringLiteral("PMDatei"));
    const auto item = [this](const QString& Name, const QString& Caption) {
        QAction* action = PMDatei->addAction(Caption);
        action->setObjectName(Name);
        return action;
    };
    MIZoom = item(QStringLiteral("MIZoom"), QStringLiteral("Bild größer anzeigen ..."));
    PMDatei->addSeparator();
    MIEntfernen = item(QStringLiteral("MIEntfernen"), QStringLiteral("Aus Liste entfernen"));
    MIFavoritenAdd = item(QStringLiteral("MIFavoritenAdd"), QStringLiteral("Zu Favoriten hinzufügen"));
    MIFavoritenDel = item(QStringLiteral("MIFavoritenDel"), QStringLiteral("Aus Favoritenliste entfernen"));
    PMDatei->addSeparator();
    MIDateiLoeschen = item(QStringLiteral("MIDateiLoeschen"), QStringLiteral("Datei in Papierkorb werfen"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The quarter second between the menu's closing and the moment timerFired enables the tiles
    // again.
    Timer1->setInterval(250);
    Timer1->setSingleShot(true);

    connect(BtnHistory, &QPushButton::clicked, this, [this] { ShowHistory(); });
    connect(BtnFavoriten, &QPushButton::clicked, this, [this] { ShowFavoriten(); });
    connect(BtnVorlagen, &QPushButton::clicked, this, [this] { vorlagenClicked(); });
    connect(BtnDefault, &QPushButton::clicked, this, [this] { defaultClicked(); });
    // The result is mrNo whether the button reads "Neues Layout ..." or "Abbrechen"; what it means
    // is up to the caller of the run.
    connect(BtnButton1, &QPushButton::clicked, this, [this] { done(mrNo); });
    DirTreeView1->OnChange = [this](QObject*, QTreeWidgetItem* Node) { treeChanged(Node); };
    SBDateien->OnFrameContextMenu = [this](TFraOpenFile* Frame, const QPoint& GlobalPos) {
        PopupFor(Frame, GlobalPos);
    };
    // The menu's loop ended: the highlight stays a moment longer, then every tile is enabled again.
    connect(PMDatei, &QMenu::aboutToHide, this, [this] { popupClosed(); });
    connect(Timer1, &QTimer::timeout, this, [this] { timerFired(); });
    connect(MIZoom, &QAction::triggered, this, [this] { zoomClicked(); });
    // FPopupFra is read when the entry is triggered, not when it is connected, so it is the tile
    // of the latest menu.
    connect(MIEntfernen, &QAction::triggered, this, [this] { RemoveFrame(FPopupFra); });
    connect(MIFavoritenAdd, &QAction::triggered, this, [this] { favoritenAdd(); });
    connect(MIFavoritenDel, &QAction::triggered, this, [this] { favoritenDel(); });
    connect(MIDateiLoeschen, &QAction::triggered, this, [this] { dateiLoeschen(); });

    // Three quarters of the screen, centred.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The size must be set before the move, which centres by the new rect(). On an available
        // area of 1920 x 1040 at the origin the dialog becomes 1440 x 780, and 959 - 719 puts its
        // left edge at 240, leaving 240 on the right as well.
        resize(area.width() * 3 / 4, area.height() * 3 / 4);
        move(area.center() - rect().center());
    }
    PnFileInfos->hide();
}

// --- running

void TDlgOpenFile::beginRun(TBFIFileType Kind, const QString& Caption)
{
    FFileTypes = Kind;
    setWindowTitle(Caption);
    // An earlier run's name must not survive: the Execute overloads hand out FFilename even when
    // the run was cancelled.
    FFilename.clear();
    // Matches none of the views shown by the buttons or the tree, so the first view of the run is
    // built anew, even if the last run ended in the same one.
    FCurrent = cvUnbekannt;
    FSelected.clear();
    FFileInfo = nullptr;
    PnFileInfos->hide();
    BtnButton1->setText(QStringLiteral("Neues Layout ..."));
}

// Sets kind, paths and colours before the first view is shown, as filling a view reads them. The
// first view is the history or the folder selected in the tree.
void TDlgOpenFile::PrepareLayouts(bool Alle, bool Start, const QString& VorlagenPath, QIODevice* Stream)
{
    beginRun(bfftLayout, QStringLiteral("Layoutdatei öffnen:"));
    FAlle = Alle;
    FStart = Start;
    FVorlagenPath = VorlagenPath;
    FVorlStream = Stream;
    FDefaultPath = withSeparator(LayoutPath);
    PnHistory->show();
    PnFavoriten->show();
    PnDefault->show();
    // A template path or a stream is enough to show the button. With a stream alone it may still
    // be greyed, namely when no web service is configured.
    PnVorlagen->setVisible(!VorlagenPath.isEmpty() || Stream);
    // Online templates need the web service.
    BtnVorlagen->setEnabled(!VorlagenPath.isEmpty() || OnlineServiceConfigured());
    FTextColor = Qt::white;
    FBkgrColor = Qt::gray;
    SBDateien->SetBackground(FBkgrColor);
    // Has to come before ShowDirectory below, which takes its folder from the tree. The last
    // layout folder goes before the default one.
    setTreeFolder(LastLayoutDir.isEmpty() ? FDefaultPath : LastLayoutDir);
    // The other variants hide the history; a layout run begins where the last one left it.
    pressButton(Start || FLayoutHistoryDown ? BtnHistory : nullptr);
    // Replaces the caption beginRun has just set; the button's result stays mrNo.
    if (!Start)
        BtnButton1->setText(QStringLiteral("Abbrechen"));
    if (BtnHistory->isChecked())
        ShowHistory();
    else
        ShowDirectory();
}

// Passes an empty default path on, which hides the button for the standard folder and means that
// an empty ShowPath folder is not replaced by another.
void TDlgOpenFile::PreparePictures(bool GetBitmap, const QString& ShowPath, const QString& Title)
{
    // A folder view of one kind without a default folder.
    const QString caption = !Title.isEmpty() ? Title
                                             : (GetBitmap ? QStringLiteral("Bilddatei auswählen:")
                                                          : QStringLiteral("Grafikdatei auswählen:"));
    PrepareFiles(GetBitmap ? bfftImage : bfftGraphic, ShowPath, QString(), caption);
}

void TDlgOpenFile::PrepareFiles(TBFIFileType FileTypes, const QString& ShowPath, const QString& DefaultPath,
                                const QString& Title)
{
    beginRun(FileTypes, Title.isEmpty() ? QStringLiteral("Datei auswählen:") : Title);
    // Forgets the stream of an earlier layout run, which belonged to that run's caller.
    FVorlStream = nullptr;
    FDefaultPath = withSeparator(DefaultPath);
    PnHistory->hide();
    PnVorlagen->hide();
    PnDefault->setVisible(!DefaultPath.isEmpty());
    PnFavoriten->show();
    FTextColor = Qt::gray;
    FBkgrColor = QColor(255, 250, 240);
    SBDateien->SetBackground(FBkgrColor);
    BtnButton1->setText(QStringLiteral("Abbrechen"));
    pressButton(nullptr);
    setTreeFolder(withSeparator(ShowPath));
    ShowDirectory();
    // An empty start folder gives way to the default folder, if there is one, and its button is
    // then shown pressed. The count is right only after ShowDirectory has filled the list.
    if (VisibleFiles().Count() == 0 && !DefaultPath.isEmpty())
        defaultClicked();
}

int TDlgOpenFile::Run()
{
    return RunModal(this);
}

void TDlgOpenFile::Finish()
{
    BitmapCreator().Clear();
    // Only layout runs remember the history button. The other kinds release it in
    // pressButton(nullptr) and would overwrite the remembered state with false.
    if (FFileTypes == bfftLayout)
        FLayoutHistoryDown = BtnHistory->isChecked();
}

// Hands the modal code through unchanged because it tells the outcomes apart: mrYes for a file,
// mrOk for a template whose layout is in Stream, mrNo for the lower button. FileName is a path in
// the first case and the template's name in the second.
int TDlgOpenFile::Execute(bool Alle, bool Start, const QString& VorlagenPath, QIODevice* Stream, QString& FileName,
                          QWidget* Parent)
{
    Q_UNUSED(Parent);
    TDlgOpenFile& dialog = Instance();
    dialog.PrepareLayouts(Alle, Start, VorlagenPath, Stream);
    const int result = dialog.Run();
    dialog.Finish();
    FileName = dialog.Filename();
    return result;
}

bool TDlgOpenFile::Execute(bool GetBitmap, const QString& ShowPath, const QString& Title, QString& FileName)
{
    TDlgOpenFile& dialog = Instance();
    dialog.PreparePictures(GetBitmap, ShowPath, Title);
    const int result = dialog.Run();
    dialog.Finish();
    FileName = dialog.Filename();
    return result == mrYes;
}

bool TDlgOpenFile::Execute(TBFIFileType FileTypes, QString& ShowPath, const QString& DefaultPath, const QString& Title,
                           QString& FileName)
{
    TDlgOpenFile& dialog = Instance();
    dialog.PrepareFiles(FileTypes, ShowPath, DefaultPath, Title);
    const int result = dialog.Run();
    dialog.Finish();
    FileName = dialog.Filename();
    if (result != mrYes)
        return false;
    // ShowPath follows the user only when the file came from a folder chosen in the tree. A pick
    // from the favourites or the default folder leaves the caller's path as it was.
    if (dialog.Current() == cvDirectory)
        ShowPath = dialog.DirTreeView1->Directory();
    return true;
}

TFraOpenFile* TDlgOpenFile::PopupFrame() const
{
    return FPopupFra;
}

void TDlgOpenFile::TakeFile(const QString& FileName)
{
    // The name is stored before done() ends the modal loop, since the caller reads it straight
    // after Run returns.
    FFilename = FileName;
    done(mrYes);
}

void TDlgOpenFile::TakeTemplate(const QString& Name)
{
    // No path here, just the template's name: its layout already lies in the stream given to
    // PrepareLayouts. mrOk in place of mrYes marks the difference.
    FFilename = Name;
    done(mrOk);
}

// --- views

void TDlgOpenFile::pressButton(QPushButton* Button)
{
    // Works like an exclusive button group that also allows none: a null Button matches nothing
    // and releases all four.
    for (QPushButton* button : {BtnHistory, BtnFavoriten, BtnVorlagen, BtnDefault})
        button->setChecked(button == Button);
    if (Button)
        FocusTarget->setFocus();
}

// Rebuilds the tiles from VisibleFiles, which the view must have filled before. CanDelete is true
// for lists whose entries can be taken out, and decides about both the tiles' remove function and
// the menu entry.
void TDlgOpenFile::fillFrames(bool CanDelete)
{
    // Updating is held back while tiles come and go one by one; they are arranged once, after the
    // last has been added.
    SBDateien->SetUpdating(true);
    SBDateien->ClearFrames();
    TVisibleFiles& files = VisibleFiles();
    for (int i = 0; i < files.Count(); ++i) {
        TFraOpenFile* frame = SBDateien->AddFrame(files.GetItem(i), FTextColor, CanDelete);
        frame->OnClickFrame = [this](TImageFileInfo* Info) {
            if (Info)
                TakeFile(Info->Fullname());
        };
        frame->OnClickRemove = [this](TFraOpenFile* Frame) { RemoveFrame(Frame); };
        frame->OnShowInfos = [this](TImageFileInfo* Info) { showInfos(Info); };
    }
    SBDateien->SetUpdating(false);
    SBDateien->ArrangeFrames();
    MIEntfernen->setVisible(CanDelete);
    showNoFiles();
}

void TDlgOpenFile::showNoFiles()
{
    // With tiles present the empty text takes away a message left by an earlier view.
    if (SBDateien->FrameCount() > 0) {
        SBDateien->ShowNoFiles(QString());
        return;
    }
    const auto folderText = [](const QString& Folder) {
        return QStringLiteral("In dem Ordner\r\n\"") + Folder
               + QStringLiteral("\"\r\nwurden keine entsprechenden Dateien gefunden!");
    };
    QString text;
    switch (FCurrent) {
    case cvFavoriten: text = QStringLiteral("Keine Favoriten angegeben!"); break;
    case cvStandard:
    // Both views of the default folder name FDefaultPath, whereas the tree view names the folder
    // the tree has selected.
    case cvTexturen: text = folderText(FDefaultPath); break;
    case cvDirectory: text = folderText(DirTreeView1->Directory()); break;
    case cvUnbekannt:
    case cvHistory:
    case cvVorlagen: break;
    }
    SBDateien->ShowNoFiles(text);
}

void TDlgOpenFile::showButtonView(QPushButton* Button, TDOFCurrentView View, const std::function<void()>& Fill,
                                  bool CanDelete)
{
    // Pressing comes before the early return on purpose: a click on the button that is already
    // down has just released it, and this puts it down again although the view stays as it is.
    pressButton(Button);
    if (FCurrent == View)
        return;
    // Must be set before fillFrames, which ends in showNoFiles, where the message is chosen by
    // FCurrent.
    FCurrent = View;
    Fill();
    fillFrames(CanDelete);
}

void TDlgOpenFile::ShowStandard()
{
    // Removing only changes the history and the favourites: a folder view offers no remove.
    showButtonView(BtnDefault, cvStandard, [this] { showDefaultFolder(); }, false);
}

void TDlgOpenFile::ShowTexturen()
{
    // Same folder and same filling as ShowStandard, but recorded as a view of its own.
    showButtonView(BtnDefault, cvTexturen, [this] { showDefaultFolder(); }, false);
}

void TDlgOpenFile::showDefaultFolder()
{
    // The tree shows where the files come from.
    if (!FDefaultPath.isEmpty())
        setTreeFolder(FDefaultPath);
    VisibleFiles().AddDirectory(FFileTypes, FDefaultPath);
}

void TDlgOpenFile::ShowHistory()
{
    showButtonView(
        BtnHistory, cvHistory, [this] { VisibleFiles().AddHistrory(FAlle); }, true);
}

void TDlgOpenFile::ShowFavoriten()
{
    showButtonView(
        BtnFavoriten, cvFavoriten, [this] { VisibleFiles().AddFavoriten(FFileTypes); }, true);
}

void TDlgOpenFile::ShowDirectory()
{
    const QString folder = DirTreeView1->Directory();
    // View and folder must both match. After the history was shown, for instance, FCurrent differs
    // and the same folder is read again.
    if (FCurrent == cvDirectory && FSelected == folder)
        return;
    FCurrent = cvDirectory;
    FSelected = folder;
    VisibleFiles().AddDirectory(FFileTypes, folder);
    fillFrames(false);
}

void TDlgOpenFile::setTreeFolder(const QString& Folder)
{
    // SetDirectory and Reload may report a changed node. The flag makes treeChanged ignore it;
    // otherwise a folder set by the program would pass for the user's choice, release the pressed
    // button and switch to the folder view.
    FSettingTree = true;
    DirTreeView1->SetDirectory(Folder);
    if (!DirTreeView1->Loaded())
        DirTreeView1->Reload();
    FSettingTree = false;
}

// Does by hand what treeChanged does for a click in the tree, because setTreeFolder silences that
// handler. The tree comes first, as ShowDirectory asks it for the folder.
void TDlgOpenFile::ChooseFolder(const QString& Folder)
{
    setTreeFolder(withSeparator(Folder));
    pressButton(nullptr);
    ShowDirectory();
}

void TDlgOpenFile::treeChanged(QTreeWidgetItem* Node)
{
    // Reacts to the user only: changes made by setTreeFolder or arriving while the dialog is
    // hidden are passed over.
    if (FSettingTree || !Node || !isVisible())
        return;
    pressButton(nullptr);
    // The user chose the folder: its files are read anew, also when it is the one shown (a layout saved there
    // since).
    FCurrent = cvUnbekannt;
    ShowDirectory();
}

void TDlgOpenFile::defaultClicked()
{
    if (FFileTypes == bfftTexture)
        ShowTexturen();
    else
        ShowStandard();
}

void TDlgOpenFile::vorlagenClicked()
{
    // The button is down while the chooser is open and is released again if nothing was chosen. A
    // successful choice closes this dialog too, with the layout already written to FVorlStream.
    pressButton(BtnVorlagen);
    if (!FVorlStream) {
        BtnVorlagen->setChecked(false);
        return;
    }
    QString name;
    if (VorlageAuswaehlen(QStringLiteral("Karten-Vorlage auswählen:"), QStringLiteral("Anlässe:"), FVorlStream, name)) {
        TakeTemplate(name);
        return;
    }
    BtnVorlagen->setChecked(false);
}

void TDlgOpenFile::CalcColumns()
{
    SBDateien->ArrangeFrames();
}

void TDlgOpenFile::ArrangeFrames()
{
    SBDateien->ArrangeFrames();
}

// --- tiles

void TDlgOpenFile::showInfos(TImageFileInfo* FileInfo)
{
    FFileInfo = FileInfo;
    // Null means that no file is to be described, so the details panel goes away.
    if (!FileInfo) {
        PnFileInfos->hide();
        return;
    }
    const QString full = QDir::toNativeSeparators(FileInfo->Fullname());
    // Shortened in the middle, so the start of the path and the file name stay readable; the
    // tooltip has it in full. The 16 pixels are the panel's two side margins of 8: a panel 600
    // wide leaves 584 for the text, and a very narrow one still gets 50.
    TxtFullname->setText(
        TxtFullname->fontMetrics().elidedText(full, Qt::ElideMiddle, std::max(50, PnFileInfos->width() - 16)));
    TxtFullname->setToolTip(full);
    const QLocale locale;
    const QDateTime date = FileInfo->FileDate();
    TxtFileDate->setText(locale.toString(date.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                         + date.time().toString(QStringLiteral("hh:mm:ss")));
    TxtFileSize->setText(FileSizeToText(FileInfo->FileSize()));
    PnFileInfos->show();
}

void TDlgOpenFile::dropFrame(TFraOpenFile* Frame)
{
    // The details panel must let go of the info before the entry is removed.
    if (FFileInfo == Frame->FileInfo())
        showInfos(nullptr);
    VisibleFiles().RemoveFileInfo(Frame->FileInfo());
    // The tile goes last because the steps above read the info through it. showNoFiles then brings
    // up the message if it was the last one.
    SBDateien->RemoveFrame(Frame);
    showNoFiles();
}

// Takes the file off the list being shown, history or favourites, and leaves the file itself on
// disk. In the other views it returns without a change.
void TDlgOpenFile::RemoveFrame(TFraOpenFile* Frame)
{
    if (!Frame || !Frame->FileInfo())
        return;
    TImageFileInfo* info = Frame->FileInfo();
    if (FCurrent == cvHistory)
        GetProgOptionen().HistoryDelete(info->Fullname());
    else if (FCurrent == cvFavoriten) {
        FavoritesOf(FFileTypes).DeleteFile(info->HashValue());
        // The info's flag is kept in step with the favourites list, since PopupFor picks the menu
        // entries by it.
        info->SetIstFavorit(false);
    } else
        return;
    dropFrame(Frame);
}

void TDlgOpenFile::PopupFor(TFraOpenFile* Frame, const QPoint& GlobalPos)
{
    if (!Frame || !Frame->FileInfo())
        return;
    // A menu closed less than 250 ms ago may have left the timer running; it would enable the
    // tiles while the new menu is open.
    Timer1->stop();
    // Disabled tiles keep their highlight when the mouse moves onto the menu.
    SBDateien->SetFramesEnabled(false);
    FPopupFra = Frame;
    TImageFileInfo* info = Frame->FileInfo();
    // The larger picture is offered only once the tile's own preview has been created.
    MIZoom->setVisible(info->ImageState() == bfisCreated);
    // The two entries exclude each other: a favourite can be removed, any other file added.
    MIFavoritenAdd->setVisible(!info->IstFavorit());
    MIFavoritenDel->setVisible(info->IstFavorit());
    // popup() returns at once. What follows happens in the entries' handlers and in popupClosed.
    PMDatei->popup(GlobalPos);
}

void TDlgOpenFile::popupClosed()
{
    // FPopupFra stays set here, because the handler of the chosen entry can run after the menu has
    // hidden and still needs the tile.
    Timer1->start();
}

void TDlgOpenFile::timerFired()
{
    Timer1->stop();
    SBDateien->SetFramesEnabled(true);
    // Null after dateiLoeschen has removed the tile; then there is no highlight left to take back.
    if (FPopupFra) {
        FPopupFra->Unhighlight();
        SBDateien->viewport()->update();
    }
}

void TDlgOpenFile::zoomClicked()
{
    if (!FPopupFra || !FPopupFra->FileInfo())
        return;
    // The name is copied before the zoom dialog runs, so taking the file afterwards does not
    // depend on the tile or its info.
    const QString name = FPopupFra->FileInfo()->Fullname();
    if (TDlgOpenFileZoom::Instance().Execute(name, FFileTypes == bfftLayout))
        TakeFile(name);
}

void TDlgOpenFile::favoritenAdd()
{
    if (!FPopupFra || !FPopupFra->FileInfo())
        return;
    TImageFileInfo* info = FPopupFra->FileInfo();
    info->SetIstFavorit(true);
    // The list takes the path when adding but the hash value when deleting.
    FavoritesOf(FFileTypes).AddFile(info->Fullname());
    SBDateien->viewport()->update();
}

void TDlgOpenFile::favoritenDel()
{
    if (!FPopupFra || !FPopupFra->FileInfo())
        return;
    TImageFileInfo* info = FPopupFra->FileInfo();
    info->SetIstFavorit(false);
    FavoritesOf(FFileTypes).DeleteFile(info->HashValue());
    // Only the favourites view loses the tile; a folder still holds the file.
    if (FCurrent == cvFavoriten)
        dropFrame(FPopupFra);
    SBDateien->viewport()->update();
}

void TDlgOpenFile::dateiLoeschen()
{
    if (!FPopupFra || !FPopupFra->FileInfo())
        return;
    // Kept in a local variable because FPopupFra is cleared before the tile is dropped.
    TFraOpenFile* frame = FPopupFra;
    TImageFileInfo* info = frame->FileInfo();
    const QString name = info->Fullname();
    // The preview creator has to let go of the info before the file is moved and the info removed.
    BitmapCreator().Remove(info);
    if (!DeleteToRecycleBin(name)) {
        // When the file could not be moved, the user hears a beep, and history, favourites and
        // tile stay as they are.
        MessageBeep(0x30);
        return;
    }
    GetProgOptionen().HistoryDelete(name);
    FavoritesOf(FFileTypes).DeleteFile(info->HashValue());
    // Cleared before the tile goes: the timer started by the menu's closing may fire later, and
    // timerFired would otherwise reach for the removed tile.
    FPopupFra = nullptr;
    // Still reads the info through the tile, so the cache may give it up only after this call.
    dropFrame(frame);
    // The kind's cache forgets the file, so a new file of that name gets a preview of its own.
    LoadedFiles(FFileTypes).RemoveFile(info);
}

void TDlgOpenFile::wheelEvent(QWheelEvent* Event)
{
    // Wheel events no control took: over the right side they scroll the tiles.
    QWidget* child = childAt(Event->position().toPoint());
    // No child at all, as at a bare spot of the dialog, counts as the right side. Over the left
    // pane the event is ignored and goes on to whoever else may want it.
    if (!child || child == PnRight || PnRight->isAncestorOf(child)) {
        // The angle is passed on with its sign, which carries the direction; one notch of an
        // ordinary wheel gives 120 or -120.
        SBDateien->WheelScroll(Event->angleDelta().y());
        Event->accept();
        return;
    }
    Event->ignore();
}
