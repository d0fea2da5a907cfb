// The update offer with its change notes, the update settings and the first-run question.
#include "app/online/dlgprogupdate.h"

#include "app/dlgselectdirectory.h"
#include "app/online/onlinesettings.h"
#include "app/online/progupdate.h"
#include "foundation/datetime.h"
#include "foundation/filestuff.h"
#include "foundation/options.h"
#include "foundation/regionalsettings.h"
#include "foundation/zentral.h"
#include "widgets/appservices.h"
#include "widgets/modalresults.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Handles the user's side of program updates: the search at start or on demand, the offer with its
// change notes and installer download, and the settings. The start check reads the options, asks
// the first-run question if no interval has been chosen yet, and searches only when a search is
// due; the search on demand ignores the interval. The dialogs live on the stack for a single call
// and meet only in the shared program options, which WriteOptUpdate stores. The offer stores a new
// folder at once, while the settings dialog holds its changes back until they are confirmed.
constexpr int kUpdateHelpContext = 245;
constexpr int kUpdateSettingsHelpContext = 246;

void setupUpdateMessage(TExtDialog& Dialog, QObject* Owner, TMsgDlgType Type, const QString& Title,
                        const QStringList& Lines)
{
    // The owner is the dialog that has the message as a member. The member is destroyed before the
    // owner's QObject base and removes itself from the child list, so the owner does not delete it
    // again.
    Dialog.setParent(Owner);
    Dialog.SetDialogType(Type);
    Dialog.SetTitle(Title);
    Dialog.SetInfo(Lines);
    Dialog.SetAlignment(taCenter);
    Dialog.SetPosition(poActiveCenter);
}

// Asks for another download folder; True with the folder (ending in "/") in Folder.
bool chooseDownloadFolder(QString& Folder)
{
    QString chosen;
    // Folder is both the starting point and the result; after a cancel it keeps its old value, so
    // callers can simply return.
    if (!TDlgSelectDirectory::Execute(QStringLiteral("Download-Verzeichnis für Updates ändern:"), Folder, true, chosen))
        return false;
    Folder = IncludeTrailingPathDelimiter(chosen);
    return true;
}

QLabel* updateTextLabel(const QString& Text, QWidget* Parent)
{
    auto* label = new QLabel(Text, Parent);
    label->setWordWrap(true);
    return label;
}

// The interval of the group's checked item (items count from uiImmer).
TUpdIntervall checkedIntervall(const QButtonGroup* Buttons)
{
    const int id = Buttons->checkedId();
    // Button ids start at 0 and the interval values at 1, so id 1 gives TUpdIntervall(2). Without
    // a checked button checkedId is -1, and the daily search is taken.
    return id >= 0 ? TUpdIntervall(id + 1) : uiTaeglich;
}

void checkIntervall(QButtonGroup* Buttons, TUpdIntervall Intervall)
{
    // The reverse of checkedIntervall: value 2 checks the button with id 1. A value outside
    // uiImmer to uiNie, such as one from damaged settings, checks the daily search instead.
    const int id = Intervall >= uiImmer && Intervall <= uiNie ? int(Intervall) - 1 : int(uiTaeglich) - 1;
    if (QAbstractButton* button = Buttons->button(id))
        button->setChecked(true);
}

} // namespace

// --- TNewsBrowser

TNewsBrowser::TNewsBrowser(QWidget* Parent) : QTextBrowser(Parent)
{
    // Links in the notes do nothing when clicked: the browser neither follows them itself nor
    // hands them to the system.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant TNewsBrowser::loadResource(int Type, const QUrl&)
{
    // The document asks here for everything the notes refer to, such as pictures and style sheets.
    // Nothing is fetched from disk or network; the request is only counted.
    ++FRefused;
    // A refused picture shows nothing: without an image the browser would draw its broken-picture glyph.
    if (Type == QTextDocument::ImageResource) {
        QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it must be filled; the format needs an alpha
        // channel for the pixel to be invisible.
        nothing.fill(Qt::transparent);
        return nothing;
    }
    return {};
}

// Qt's setSource ends up here, so the empty body keeps any navigation from replacing the notes.
// SetNotes is not affected, as setHtml does not take this way.
void TNewsBrowser::doSetSource(const QUrl&, QTextDocument::ResourceType) {}

void TNewsBrowser::SetNotes(const QString& Html)
{
    // An element left open runs to the end of the notes, as a browser reads it.
    static const QRegularExpression hidden(QStringLiteral("<(script|style)\\b.*?(</\\1\\s*>|$)"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    QString notes = Html;
    notes.remove(hidden);
    setHtml(notes);
}

QGroupBox* CreateUpdateIntervalGroup(QWidget* Parent, QButtonGroup*& Buttons)
{
    auto* group = new QGroupBox(QStringLiteral("Wann soll nach einem Programm-Update gesucht werden?"), Parent);
    group->setObjectName(QStringLiteral("RGIntervall"));
    // The button group is a child of the box and is deleted with it, so the pointer handed out in
    // Buttons is valid only as long as the returned box.
    Buttons = new QButtonGroup(group);
    auto* layout = new QVBoxLayout(group);
    // The order of the texts has to follow TUpdIntervall from uiImmer on, because the position
    // becomes the button id from which checkedIntervall calculates the value.
    const QStringList items{QStringLiteral("Bei jedem Programmstart"),
                            QStringLiteral("Nur beim ersten Programmstart des Tages (empfohlen)"),
                            QStringLiteral("Nur beim ersten Programmstart der aktuellen Kalenderwoche"),
                            QStringLiteral("Keine Suche nach Programm-Updates")};
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], group);
        button->setObjectName(QStringLiteral("RBIntervall%1").arg(i));
        // The id is given explicitly; otherwise QButtonGroup would assign negative ids, and the
        // conversion to and from the interval would fail. No button is checked yet, which is left
        // to checkIntervall.
        Buttons->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

// --- TDlgProgUpdate

TDlgProgUpdate::TDlgProgUpdate(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgProgUpdate"));
    SetHelpContext(this, kUpdateHelpContext);
    resize(560, 480);
    FLbText = new QLabel(this);
    FLbText->setObjectName(QStringLiteral("FLbText"));
    // Changing a copy of the label's own font keeps its family and size and adds only the weight.
    QFont bold = FLbText->font();
    bold.setBold(true);
    FLbText->setFont(bold);
    WebBrowser1 = new TNewsBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    LbDownloadPath = new QLabel(QStringLiteral("Download des Installationsprogramms nach:"), this);
    TxtDownloadPath = new QLabel(this);
    TxtDownloadPath->setObjectName(QStringLiteral("TxtDownloadPath"));
    TxtDownloadPath->setFrameShape(QFrame::StyledPanel);
    BtnDownloadPath = new QPushButton(QStringLiteral("Anderes Verzeichnis ..."), this);
    BtnDownloadPath->setObjectName(QStringLiteral("BtnDownloadPath"));
    CBAutoSetup = new QCheckBox(QStringLiteral("Nach dem Download den Ordner mit der Datei öffnen."), this);
    CBAutoSetup->setObjectName(QStringLiteral("CBAutoSetup"));
    CBAutoSetup->setChecked(true);
    BtnUpdate = new QPushButton(QStringLiteral("Update laden ..."), this);
    BtnUpdate->setObjectName(QStringLiteral("BtnUpdate"));
    BtnUpdate->setDefault(true);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    BtnHilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    BtnHilfe->setObjectName(QStringLiteral("BtnHilfe"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FLbText);
    layout->addWidget(WebBrowser1, 1);
    layout->addWidget(LbDownloadPath);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(TxtDownloadPath, 1);
    folderRow->addWidget(BtnDownloadPath);
    layout->addLayout(folderRow);
    layout->addWidget(CBAutoSetup);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnUpdate);
    buttons->addWidget(BtnAbbrechen);
    buttons->addWidget(BtnHilfe);
    layout->addLayout(buttons);

    // The three placeholders are filled in order by BtnUpdateClick: file name, folder, and the
    // file name once more. A change to these lines has to keep that order and number.
    setupUpdateMessage(MsgDownloadOK, this, mtInformation, QStringLiteral("Download beendet ..."),
                       {QStringLiteral("Der Download der Datei \"%s\""), QStringLiteral("in das Verzeichnis \"%s\""),
                        QStringLiteral("wurde ohne Fehler beendet."), QString(),
                        QStringLiteral("Sie können die Installation der neuen Version"),
                        QStringLiteral("durch Aufruf der Datei \"%s\""),
                        QStringLiteral("jeder Zeit - nach dem Beenden diese Programmes -"),
                        QStringLiteral("manuell durchführen.")});
    setupUpdateMessage(MsgDownloadError, this, mtError, QStringLiteral("Fehler beim Download!"),
                       {QStringLiteral("Der Download wurde vorzeitig mit folgender Meldung beendet:"), QString(),
                        QStringLiteral("%s")});

    connect(BtnUpdate, &QPushButton::clicked, this, [this] { BtnUpdateClick(); });
    connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(BtnHilfe, &QPushButton::clicked, this, [] { ShowHelpContext(kUpdateHelpContext); });
    connect(BtnDownloadPath, &QPushButton::clicked, this, [this] { BtnDownloadPathClick(); });
}

bool TDlgProgUpdate::Prepare(const QString& NewVersion)
{
    // The check has to come first, because the numbers below are cut out by fixed positions.
    if (!IsValidUpdateVersion(NewVersion))
        return false;
    FNewVersion = NewVersion;
    // One digit for the major number, one separator, then up to two digits for the minor number:
    // "5.07" gives 5 and 7.
    FNewMajor = NewVersion.left(1).toInt();
    FNewMinor = NewVersion.mid(2, 2).toInt();
    setWindowTitle(ProgTitle);
    FLbText->setText(QStringLiteral("Es ist eine neue Version (%1) dieses Programms verfügbar!").arg(NewVersion));
    TxtDownloadPath->setText(QDir::toNativeSeparators(FolderWithoutSlash(GetProgOptionen().UpdDownloadPath)));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The notes are collected from the new and the installed version number, and the wait cursor
    // covers the time this takes.
    const QString html = CollectUpdateNews(FNewMajor, FNewMinor, ProgVersionMajor, ProgVersionMinor);
    WebBrowser1->SetNotes(html);
    QApplication::restoreOverrideCursor();
    return true;
}

bool TDlgProgUpdate::Execute(const QString& NewVersion)
{
    TDlgProgUpdate dialog(QApplication::activeWindow());
    // A version number that is not accepted ends the call before a window appears.
    if (!dialog.Prepare(NewVersion))
        return false;
    return RunModal(&dialog) == mrYes;
}

void TDlgProgUpdate::BtnUpdateClick()
{
    QString fileName;
    try {
        // False returns to the open dialog without a message. An EUpdateDownload shows its text
        // first, and then the dialog stays open too, so the user can choose another folder and try
        // again.
        if (!DownloadSetup(FNewVersion, fileName))
            return;
    } catch (const EUpdateDownload& e) {
        MsgDownloadError.ExecuteParams(QStringList{e.Message()});
        return;
    }
    // The options hold the current folder, since BtnDownloadPathClick writes a change there at
    // once; the label's text is only a display form with native separators.
    const QString folder = FolderWithoutSlash(GetProgOptionen().UpdDownloadPath);
    if (CBAutoSetup->isChecked())
        OpenFolderForUser(folder);
    else
        MsgDownloadOK.ExecuteParams(QStringList{fileName, QDir::toNativeSeparators(folder), fileName});
    done(mrNo);
}

void TDlgProgUpdate::BtnDownloadPathClick()
{
    TProgOptionen& options = GetProgOptionen();
    QString folder = options.UpdDownloadPath;
    if (!chooseDownloadFolder(folder))
        return;
    // The new folder is stored immediately and remains even if the user then cancels the update.
    options.UpdDownloadPath = folder;
    TxtDownloadPath->setText(QDir::toNativeSeparators(FolderWithoutSlash(folder)));
    options.WriteOptUpdate();
}

// --- TDlgProgUpdateEinst

QString LastUpdateSearchText(const QDate& LastSearch, const QDate& Today)
{
    // Both an invalid date and the special value of NoUpdateSearchDate mean that no search has
    // taken place.
    if (!LastSearch.isValid() || LastSearch == NoUpdateSearchDate())
        return QStringLiteral("Noch nie");
    if (LastSearch == Today)
        return QStringLiteral("Heute");
    // addDays also crosses month and year ends, so on the first of a month the last day of the
    // previous month is "Gestern".
    if (LastSearch == Today.addDays(-1))
        return QStringLiteral("Gestern");
    // Older dates end up here, and so do dates after Today, as can happen when the clock was set
    // back.
    return FormatDateTime(RegionalSettings().ShortDateFormat, LastSearch, 0);
}

TDlgProgUpdateEinst::TDlgProgUpdateEinst(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgProgUpdateEinst"));
    setWindowTitle(QStringLiteral("Einstellungen des automatischen Programm-Updates: "));
    SetHelpContext(this, kUpdateSettingsHelpContext);
    auto* lbLast = new QLabel(QStringLiteral("Letzte Suche nach einem Programm-Update:"), this);
    TxtLastSearch = new QLabel(this);
    TxtLastSearch->setObjectName(QStringLiteral("TxtLastSearch"));
    RGIntervall = CreateUpdateIntervalGroup(this, FIntervall);
    auto* lbFolder = new QLabel(QStringLiteral("Download des Installationsprogramms nach:"), this);
    TxtDownloadPath = new QLabel(this);
    TxtDownloadPath->setObjectName(QStringLiteral("TxtDownloadPath"));
    TxtDownloadPath->setFrameShape(QFrame::StyledPanel);
    BtnDownloadPath = new QPushButton(QStringLiteral("Anderes Verzeichnis ..."), this);
    BtnDownloadPath->setObjectName(QStringLiteral("BtnDownloadPath"));
    BtnUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), this);
    BtnUebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    BtnUebernehmen->setDefault(true);
    BtnVerwerfen = new QPushButton(QStringLiteral("Verwerfen"), this);
    BtnVerwerfen->setObjectName(QStringLiteral("BtnVerwerfen"));
    BtnHilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    BtnHilfe->setObjectName(QStringLiteral("BtnHilfe"));

    auto* layout = new QVBoxLayout(this);
    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(lbLast);
    lastRow->addWidget(TxtLastSearch, 1);
    layout->addLayout(lastRow);
    layout->addWidget(RGIntervall);
    layout->addWidget(lbFolder);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(TxtDownloadPath, 1);
    folderRow->addWidget(BtnDownloadPath);
    layout->addLayout(folderRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnVerwerfen);
    buttons->addWidget(BtnHilfe);
    layout->addLayout(buttons);

    // The buttons only set the result. Saving is left to Finish, which treats everything except
    // mrYes as a discard, including closing the window.
    connect(BtnUebernehmen, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(BtnVerwerfen, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(BtnHilfe, &QPushButton::clicked, this, [] { ShowHelpContext(kUpdateSettingsHelpContext); });
    connect(BtnDownloadPath, &QPushButton::clicked, this, [this] { BtnDownloadPathClick(); });
}

void TDlgProgUpdateEinst::Prepare()
{
    const TProgOptionen& options = GetProgOptionen();
    TxtLastSearch->setText(LastUpdateSearchText(options.UpdLastSearch));
    checkIntervall(FIntervall, options.UpdIntervall);
    // FFolder always carries the trailing delimiter, as chooseDownloadFolder delivers it too; only
    // the label shows the path without it.
    FFolder = IncludeTrailingPathDelimiter(options.UpdDownloadPath);
    TxtDownloadPath->setText(QDir::toNativeSeparators(FolderWithoutSlash(FFolder)));
}

void TDlgProgUpdateEinst::Finish(int Result)
{
    if (Result != mrYes)
        return;
    TProgOptionen& options = GetProgOptionen();
    // Both values are set before the one write, so the interval and the folder are stored
    // together.
    options.UpdIntervall = checkedIntervall(FIntervall);
    options.UpdDownloadPath = FFolder;
    options.WriteOptUpdate();
}

void TDlgProgUpdateEinst::Execute()
{
    TDlgProgUpdateEinst dialog(QApplication::activeWindow());
    dialog.Prepare();
    // Prepare has to run before the window is shown and Finish while the dialog still exists,
    // because Finish reads the choice from its buttons.
    dialog.Finish(RunModal(&dialog));
}

void TDlgProgUpdateEinst::BtnDownloadPathClick()
{
    QString folder = FFolder;
    if (!chooseDownloadFolder(folder))
        return;
    // Only the dialog's own copy changes here; the options keep the old folder until Finish takes
    // it over.
    FFolder = folder;
    TxtDownloadPath->setText(QDir::toNativeSeparators(FolderWithoutSlash(folder)));
}

// --- TDlgProgUpdateStart

TDlgProgUpdateStart::TDlgProgUpdateStart(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgProgUpdateStart"));
    setWindowTitle(QStringLiteral("Automatisches Programm-Update:"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(updateTextLabel(QStringLiteral("Dieses Programm kann automatisch im Internet nach neueren "
                                                     "Programm-Versionen (Programm-Updates) suchen."),
                                      this));
    layout->addWidget(
        updateTextLabel(QStringLiteral("Wird eine neuere Version gefunden, so können Sie dann entscheiden, "
                                       "ob dann das notwendige Installationspaket automatisch aus dem "
                                       "Internet auf Ihren Rechner geladen wird."),
                        this));
    layout->addWidget(updateTextLabel(
        QStringLiteral("Es ist zu empfehlen regelmäßig nach Prorgamm-Updates zu suchen, da entdeckte Fehler im "
                       "Programm so schnell wie möglich korrigiert werden. Es kann auch sein, dass in aktuelleren "
                       "Versionen des Programms neue Funktionen oder Möglichkeiten eingebaut wurden."),
        this));
    RGIntervall = CreateUpdateIntervalGroup(this, FIntervall);
    // The recommended choice is checked from the start, so OK yields a usable interval even if the
    // user touches nothing.
    checkIntervall(FIntervall, uiTaeglich);
    layout->addWidget(RGIntervall);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    layout->addLayout(buttons);
    connect(BtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
}

void TDlgProgUpdateStart::Execute()
{
    TDlgProgUpdateStart dialog(QApplication::activeWindow());
    // The result is ignored on purpose of the flow: however the window is closed, the checked
    // interval is stored. It is then no longer uiUnbekannt, so the question does not return at the
    // next start.
    RunModal(&dialog);
    TProgOptionen& options = GetProgOptionen();
    options.UpdIntervall = checkedIntervall(dialog.FIntervall);
    options.WriteOptUpdate();
}

// --- entry points

bool CheckProgUpdateAtStart()
{
    if (!OnlineServiceConfigured())
        return false;
    TProgOptionen& options = GetProgOptionen();
    // The options must be read before the interval is tested, or the first-run question would
    // depend on values not yet loaded.
    options.ReadOptUpdate();
    if (options.UpdIntervall == uiUnbekannt)
        TDlgProgUpdateStart::Execute();
    QString version;
    // IsUpdateDue is tested first, so no query is made when none is due. An interval just chosen
    // in the first-run dialog already counts here, as both use the same options object.
    if (IsUpdateDue() && IsUpdateAvailable(ProgVersionMajor, ProgVersionMinor, version))
        return TDlgProgUpdate::Execute(version);
    return false;
}

bool SearchProgUpdate()
{
    QString version;
    if (!IsUpdateAvailable(ProgVersionMajor, ProgVersionMinor, version))
        return false;
    TDlgProgUpdate::Execute(version);
    // True means that a newer version was found, whatever the user did with the offer; the caller
    // can use False to report that there is none.
    return true;
}
