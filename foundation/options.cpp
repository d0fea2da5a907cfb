// The program options.
#include "foundation/options.h"

#include "foundation/filestuff.h"
#include "foundation/lookup3.h"
#include "foundation/regvalues.h"
#include "foundation/services.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// Section names in the options file. They form part of the stored format, so a changed name would
// make existing entries read as absent and fall back to their defaults. Status also serves, with a
// backslash added, as the registry key of the three switches in TFWKOptionen.
const QString kStatus = QStringLiteral("Status");
const QString kMain = QStringLiteral("Main");
const QString kUpdate = QStringLiteral("Update");
const QString kTexturen = QStringLiteral("Texturen");

// Owns the single object. It is empty until GetProgOptionen first runs and again after
// FreeProgOptionen.
std::unique_ptr<TProgOptionen> gProgOptionen;

QString FlushFailureText(const QString& fileName, const Exception& error)
{
    // Both values go into one arg call, so a file name that itself contains %2 is not taken for a
    // placeholder.
    return QStringLiteral("Die Einstellungen konnten nicht in der Datei %1 gespeichert werden:\n%2")
        .arg(fileName, error.Message());
}

} // namespace

QDate NoUpdateSearchDate()
{
    return QDate(1899, 12, 30);
}

// The lists exist from the start but have no store until ReadOptions hands them one. FOptFile is
// declared before them in the class, so they are destroyed while the store still exists.
TProgOptionen::TProgOptionen()
    : FHistory(std::make_unique<THistoryInfos>()),
      FFavLayouts(std::make_unique<THashFileInfos>(QStringLiteral("Favorites"))),
      FFavImages(std::make_unique<THashFileInfos>(QStringLiteral("Bitmaps"))),
      FFavGraphics(std::make_unique<THashFileInfos>(QStringLiteral("Graphics"))),
      FFavTextures(std::make_unique<THashFileInfos>(QStringLiteral("Textures")))
{
}

// Only what is already in the store reaches the disk here. Changed option fields must have gone
// through WriteOptions beforehand or they are lost.
TProgOptionen::~TProgOptionen()
{
    // The program's end: a failure is told as at any flush, and nothing is raised.
    if (FOptFile)
        FlushOptFile();
}

// Needs an open store: FOptFile is used unchecked, so each caller tests it first.
bool TProgOptionen::FlushOptFile()
{
    try {
        FOptFile->UpdateFile();
    } catch (const Exception& error) {
        // Told once: while the disk stays full, later flushes fail the same way and only go to the log.
        const QString text = FlushFailureText(FOptFile->FileName(), error);
        // The service may be null, for instance when the flush runs very early or very late; the
        // text then goes to the log.
        TUserMessageService* messages = UserMessageService();
        if (!FFlushFailureShown && messages)
            messages->ShowError(text);
        else
            qWarning().noquote() << text;
        FFlushFailureShown = true;
        return false;
    }
    // A success arms the message again. With the results fail, fail, success, fail, the user is
    // told at the first and the fourth flush, and the second is only logged.
    FFlushFailureShown = false;
    return true;
}

bool TProgOptionen::ReadOptions(const QString& FileName)
{
    // Asked before anything else, because converting the old history in ReadValues flushes and can
    // create the file, which would make a first start look like a later one.
    const bool existed = QFileInfo(FileName).isFile();
    // The store is made once. A further call reads the values again from that same store, whatever
    // name it is given.
    if (!FOptFile) {
        FOptFile = std::make_unique<TMyMemIniFile>(FileName);
        for (THashFileInfos* list : {static_cast<THashFileInfos*>(FHistory.get()), FFavLayouts.get(), FFavImages.get(),
                                     FFavGraphics.get(), FFavTextures.get()})
            list->SetIniFile(FOptFile.get());
    }
    // A first start reads the defaults too, so backups and confirmations are on from the beginning.
    ReadValues();
    return existed;
}

// Virtual, so ReadOptions also reaches the registry values of TFWKOptionen. The order matters:
// OldLayoutPath depends on RootPath, and the history conversion depends on OldLayoutPath.
void TProgOptionen::ReadValues()
{
    if (!FOptFile)
        return;
    TMyMemIniFile& ini = *FOptFile;
    // The defaults given here count, not the initial values in the class: BackupFile and the
    // confirmations are false until this has run, then true unless the file says otherwise.
    BackupFile = ini.ReadBool(kStatus, QStringLiteral("BackupFile"), true);
    GalerieConfirm = ini.ReadBool(kStatus, QStringLiteral("GalerieConfirm"), true);
    GSPath = ini.ReadString(kStatus, QStringLiteral("GSPath"), QString());
    InternetConfirm = ini.ReadBool(kStatus, QStringLiteral("InternetConfirm"), true);
    WarnKeinDru = ini.ReadBool(kStatus, QStringLiteral("WarnKeinDrucker"), true);
    ViewSwitches.Entwurf = ini.ReadBool(kStatus, QStringLiteral("Entwurf"), false);
    ViewSwitches.MarkInnere = ini.ReadBool(kStatus, QStringLiteral("Mark-Innere"), true);
    ViewSwitches.Lineal = ini.ReadBool(kStatus, QStringLiteral("Lineal"), true);
    ProgrammStart = ini.ReadInteger(kStatus, QStringLiteral("Programm-Start"), 0);
    MoveSizeStep = float(ini.ReadFloat(kStatus, QStringLiteral("MoveSizeStep"), 10));

    // Two places are tried, and the entry under Main counts only when the first one gives nothing.
    // WriteRootPath writes to Main.
    RootPath = ini.ReadString(QString(), QStringLiteral("RootPath"), QString());
    if (RootPath.isEmpty())
        RootPath = ini.ReadString(kMain, QStringLiteral("RootPath"), QString());

    const QString documents = MyDocumentsFolder;
    DataPath = ini.ReadString(kMain, QStringLiteral("DataPath"), documents);
    PicturePath = ini.ReadString(kMain, QStringLiteral("PicturePath"), documents);
    GraphicsPath = ini.ReadString(kMain, QStringLiteral("GraphicsPath"), documents);
    TexturePath = ini.ReadString(kMain, QStringLiteral("TexturePath"), documents);
    LayoutPath = ini.ReadString(kMain, QStringLiteral("LayoutPath"), QString());
    OldDataPath = ini.ReadString(kMain, QStringLiteral("OldDataPath"), documents);
    OldPicturePath = ini.ReadString(kMain, QStringLiteral("OldPicturePath"), documents);
    OldGraphicsPath = ini.ReadString(kMain, QStringLiteral("OldGraphicsPath"), documents);
    OldSymbolPath = ini.ReadString(kMain, QStringLiteral("OldSymbolPath"), RSymbolFolder);
    OldTexturePath = ini.ReadString(kMain, QStringLiteral("OldTexturePath"), documents);
    OldLayoutPath = ini.ReadString(kMain, QStringLiteral("OldLayoutPath"), QString());
    // An empty entry counts like a missing one. Layouts/ is appended directly, so RootPath must
    // end with a delimiter: D:/App/ gives D:/App/Layouts/.
    if (OldLayoutPath.isEmpty())
        OldLayoutPath = RootPath.isEmpty() ? documents : RootPath + QStringLiteral("Layouts/");

    DlgAutoUpdate = true;
    ReadFileHistory();
    FFavLayouts->ReadSection();
    FFavImages->ReadSection();
    FFavGraphics->ReadSection();
    FFavTextures->ReadSection();
}

// Converts the old form only when ReadSection reports False. Needs an open store, which ReadValues
// has checked.
void TProgOptionen::ReadFileHistory()
{
    if (FHistory->ReadSection())
        return;
    // Older versions kept the history as one text with "|" between the files.
    QString old = FOptFile->ReadString(kStatus, QStringLiteral("History"), QString());
    // Bars become line breaks, so a text using either separator, or both, is split by the one loop
    // below.
    old.replace(QLatin1Char('|'), QLatin1Char('\n'));
    for (QString entry : old.split(QLatin1Char('\n'))) {
        if (entry.isEmpty())
            continue;
        // Old entries may lack the extension: Karte becomes Karte.fwl, while Karte.FWL stays as it
        // is.
        if (!entry.endsWith(QLatin1String(".fwl"), Qt::CaseInsensitive))
            entry += QLatin1String(".fwl");
        // An entry with a folder is taken over without looking for the file. A bare name is looked
        // up in OldLayoutPath and dropped when no such file is there.
        if (LastPathDelimiter(entry) >= 0)
            FHistory->AddFile(entry);
        else if (!OldLayoutPath.isEmpty() && QFileInfo(OldLayoutPath + entry).isFile())
            FHistory->AddFile(OldLayoutPath + entry);
    }
    FHistory->WriteSection();
    FlushOptFile();
}

// Copies the fields into the store only; UpdateFile or the destructor brings them to disk.
// RootPath, the update settings and the history are not included and have their own writing
// methods.
void TProgOptionen::WriteOptions()
{
    if (!FOptFile)
        return;
    TMyMemIniFile& ini = *FOptFile;
    ini.WriteBool(kStatus, QStringLiteral("BackupFile"), BackupFile);
    ini.WriteBool(kStatus, QStringLiteral("InternetConfirm"), InternetConfirm);
    ini.WriteBool(kStatus, QStringLiteral("GalerieConfirm"), GalerieConfirm);
    ini.WriteString(kStatus, QStringLiteral("GSPath"), GSPath);
    ini.WriteBool(kStatus, QStringLiteral("WarnKeinDrucker"), WarnKeinDru);
    ini.WriteBool(kStatus, QStringLiteral("Entwurf"), ViewSwitches.Entwurf);
    ini.WriteBool(kStatus, QStringLiteral("Mark-Innere"), ViewSwitches.MarkInnere);
    ini.WriteBool(kStatus, QStringLiteral("Lineal"), ViewSwitches.Lineal);
    ini.WriteInteger(kStatus, QStringLiteral("Programm-Start"), ProgrammStart);
    ini.WriteFloat(kStatus, QStringLiteral("MoveSizeStep"), double(MoveSizeStep));
    ini.WriteString(kMain, QStringLiteral("DataPath"), DataPath);
    ini.WriteString(kMain, QStringLiteral("PicturePath"), PicturePath);
    ini.WriteString(kMain, QStringLiteral("GraphicsPath"), GraphicsPath);
    ini.WriteString(kMain, QStringLiteral("TexturePath"), TexturePath);
    ini.WriteString(kMain, QStringLiteral("LayoutPath"), LayoutPath);
    ini.WriteString(kMain, QStringLiteral("OldDataPath"), OldDataPath);
    ini.WriteString(kMain, QStringLiteral("OldPicturePath"), OldPicturePath);
    ini.WriteString(kMain, QStringLiteral("OldGraphicsPath"), OldGraphicsPath);
    ini.WriteString(kMain, QStringLiteral("OldSymbolPath"), OldSymbolPath);
    ini.WriteString(kMain, QStringLiteral("OldTexturePath"), OldTexturePath);
    ini.WriteString(kMain, QStringLiteral("OldLayoutPath"), OldLayoutPath);
    ini.WriteBool(kStatus, QStringLiteral("DlgAutoUpdate"), DlgAutoUpdate);
    FFavLayouts->WriteSection();
    FFavImages->WriteSection();
    FFavGraphics->WriteSection();
    FFavTextures->WriteSection();
}

// Not part of ReadValues, so it needs its own call after ReadOptions. Without a store the fields
// keep their values.
void TProgOptionen::ReadOptUpdate()
{
    if (!FOptFile)
        return;
    // The downloads folder sits beside the documents folder.
    QDir documents(MyDocumentsFolder);
    // With C:/Users/x/Documents as the documents folder, the default becomes
    // C:/Users/x/Downloads/.
    documents.cdUp();
    const QString downloads = IncludeTrailingPathDelimiter(documents.path()) + QStringLiteral("Downloads/");
    UpdDownloadPath = FOptFile->ReadString(kUpdate, QStringLiteral("DownloadPath"), downloads);
    const int intervall = FOptFile->ReadInteger(kUpdate, QStringLiteral("Intervall"), 0);
    // The number is checked before the cast, so an edited or damaged entry outside uiUnbekannt to
    // uiNie gives uiUnbekannt and not an undefined enum value.
    UpdIntervall = intervall >= uiUnbekannt && intervall <= uiNie ? TUpdIntervall(intervall) : uiUnbekannt;
    UpdLastSearch = FOptFile->ReadDate(kUpdate, QStringLiteral("LastSearch"), NoUpdateSearchDate());
}

void TProgOptionen::WriteOptUpdate()
{
    if (!FOptFile)
        return;
    FOptFile->WriteString(kUpdate, QStringLiteral("DownloadPath"), UpdDownloadPath);
    FOptFile->WriteInteger(kUpdate, QStringLiteral("Intervall"), int(UpdIntervall));
    FOptFile->WriteDate(kUpdate, QStringLiteral("LastSearch"), UpdLastSearch);
    // The flush writes the whole store, so other changes still waiting there reach the disk too.
    // Its result is not passed on; FlushOptFile itself reports a failure.
    FlushOptFile();
}

void TProgOptionen::WriteRootPath()
{
    if (FOptFile)
        FOptFile->WriteString(kMain, QStringLiteral("RootPath"), RootPath);
}

int TProgOptionen::ReadNewFunc()
{
    // 0 stands both for a missing entry and for a store that is not open yet.
    return FOptFile ? FOptFile->ReadInteger(kMain, QStringLiteral("NewFunc"), 0) : 0;
}

void TProgOptionen::WriteNewFunc(int Value)
{
    if (FOptFile)
        FOptFile->WriteInteger(kMain, QStringLiteral("NewFunc"), Value);
}

void TProgOptionen::ReadFormState(QWidget* Form)
{
    if (FOptFile)
        FOptFile->ReadFormState(Form);
}

void TProgOptionen::WriteFormState(const QWidget* Form)
{
    if (FOptFile)
        FOptFile->WriteFormState(Form);
}

bool TProgOptionen::UpdateFile()
{
    // False also when no store is open; the test on the left keeps FlushOptFile from using a null
    // pointer.
    return FOptFile && FlushOptFile();
}

void TProgOptionen::HistoryAdd(const QString& Filename)
{
    FHistory->AddFile(Filename);
}

void TProgOptionen::HistoryDelete(int32_t Hash)
{
    FHistory->DeleteFile(Hash);
    // The shortened list goes into the store at once but reaches the disk only with the next
    // flush.
    FHistory->WriteSection();
}

void TProgOptionen::HistoryDelete(const QString& Filename)
{
    HistoryDelete(HashText(Filename));
}

QString TProgOptionen::HistoryFileName(int Idx) const
{
    // An index out of range gives an empty text, which is also how HistoryLastFile answers for an
    // empty history.
    if (Idx < 0 || Idx >= FHistory->Count())
        return QString();
    return FHistory->GetInfo(Idx)->Fullname();
}

QString TProgOptionen::HistoryLastFile() const
{
    return HistoryFileName(0);
}

// False means nothing was added; the menu has been emptied all the same.
bool TProgOptionen::HistoryFillMenu(QMenu* Menu, const std::function<void(int Tag)>& ItemClick)
{
    Menu->clear();
    // The open layout is the newest entry; it is not offered.
    const int first = LayoutFileName.isEmpty() ? 0 : 1;
    const int count = FHistory->Count();
    if (first >= count)
        return false;
    // Ten places at most, and never past the last entry. With a layout open, 12 entries give
    // places 1 to 10 and 4 entries give 1 to 3; with none open, 12 entries give 0 to 9.
    for (int place = first; place <= std::min(first + 9, count - 1); ++place) {
        const THashFileInfo* info = FHistory->GetInfo(place);
        QString caption = info->Filename();
        caption.replace(QLatin1Char('&'), QLatin1String("&&")); // no accelerators from file names
        QAction* action = Menu->addAction(caption);
        action->setStatusTip(info->Fullname());
        action->setToolTip(info->Fullname());
        // The place is the index in the history, not the row in the menu: with a layout open the
        // first row carries 1. It fits HistoryFileName only while the history is unchanged, so the
        // menu must be filled again after a change.
        action->setData(place);
        // ItemClick and place are captured by copy because the action fires long after this call
        // has returned. Menu as the context object ends the connection when the menu is destroyed.
        QObject::connect(action, &QAction::triggered, Menu, [ItemClick, place] {
            if (ItemClick)
                ItemClick(place);
        });
    }
    return true;
}

bool TProgOptionen::TextureNotMarked(const QString& Texture) const
{
    // The texture's name is the key in its section. A missing entry and a missing store both count
    // as not marked.
    return !(FOptFile && FOptFile->ReadBool(kTexturen, Texture, false));
}

void TProgOptionen::TextureMark(const QString& Texture)
{
    if (FOptFile)
        FOptFile->WriteBool(kTexturen, Texture, true);
}

void TFWKOptionen::ReadValues()
{
    // The base call returns early without a store, but the three registry switches are read even
    // then.
    TProgOptionen::ReadValues();
    ViewSwitches.MarkDruBereich = RegReadBool(kStatus + QLatin1Char('\\'), QStringLiteral("Mark-DruBereich"), true);
    ViewSwitches.MarkTrenner = RegReadBool(kStatus + QLatin1Char('\\'), QStringLiteral("Mark-Trenner"), true);
    ViewSwitches.Anschnitte = RegReadBool(kStatus + QLatin1Char('\\'), QStringLiteral("Anschnitte"), true);
}

void TFWKOptionen::WriteOptions()
{
    TProgOptionen::WriteOptions();
    // These three bypass the options file, so UpdateFile and its failure handling have no part in
    // them.
    RegWriteBool(kStatus + QLatin1Char('\\'), QStringLiteral("Mark-DruBereich"), ViewSwitches.MarkDruBereich);
    RegWriteBool(kStatus + QLatin1Char('\\'), QStringLiteral("Mark-Trenner"), ViewSwitches.MarkTrenner);
    RegWriteBool(kStatus + QLatin1Char('\\'), QStringLiteral("Anschnitte"), ViewSwitches.Anschnitte);
}

// The new object holds no store yet; ReadOptions must run before its values mean anything. The
// reference stays valid until FreeProgOptionen.
TProgOptionen& GetProgOptionen()
{
    if (!gProgOptionen)
        gProgOptionen = std::make_unique<TFWKOptionen>();
    return *gProgOptionen;
}

void FreeProgOptionen()
{
    // Does nothing when no object exists. A later GetProgOptionen would make a fresh object
    // without a store, so nothing should ask for the options after this.
    gProgOptionen.reset();
}
