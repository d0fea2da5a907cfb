// Folders, start-up values and small system services.
#include "foundation/systemservices.h"

#include "foundation/filestuff.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <cmath>
#include <memory>

#include <pwd.h>
#include <unistd.h>

// Works out the program's folders, command line and screen density at start and keeps them in
// globals, beside small services for memory, keyboard state, the trash and a debug file.
// InitBasics drives the start: it stores the arguments that the option look-ups search, then fills
// the folder values, where later steps build on earlier ones. The folder getters ask
// GetShellFolder first and use a fallback path when it gives an empty text. Scaling functions
// share one density, which SetScreenDpi writes. DoneBasics closes the debug file.
QString ProgName;
QString ProgPath;
QString UserDataFolder;
QString LocalAppDataFolder;
QString MyDocumentsFolder;
QString TempFolder;
bool DebugMode = false;
bool ScreenScaled = false;

namespace {

QStringList gArguments;
// Stays above 0 because SetScreenDpi replaces other values with 96; UnscaleFromDpi divides by it.
int gScreenDpi = 96;
// Null as long as no protocol is open; DebugProtocolOpen tests just that.
std::unique_ptr<QFile> gDebugProtocol;

// An empty text means the folder has not been asked for yet.
struct TMakerFolderCache {
    QString Common, Local, CommonDocuments;
};
TMakerFolderCache gMakerFolders;

QString WithSlash(const QString& Folder)
{
    // An empty folder stays empty: with a slash added it would name the root folder, and callers
    // could no longer see that it is unavailable.
    if (Folder.isEmpty())
        return Folder;
    return IncludeTrailingPathDelimiter(Folder);
}

// The path comes back whether or not the folder could be made, so a result is no proof that the
// folder exists.
QString Created(const QString& Folder)
{
    if (!Folder.isEmpty())
        QDir().mkpath(Folder);
    return Folder;
}

QString HomeFallback(const QString& Sub)
{
    return WithSlash(QDir::homePath()) + Sub;
}

} // namespace

QLocale PointFormat()
{
    return QLocale::c();
}

// The order matters: HasCmdLineOption searches gArguments, and GetUserDataFolder puts ProgName,
// and in its fallback ProgPath, into the path. Clearing the cache lets a second run work out the
// maker folders again.
void InitBasics(const QStringList& Arguments, bool RunsAsProgram)
{
    gArguments = Arguments;
    gMakerFolders = {};
    DebugMode = HasCmdLineOption(QStringLiteral("-Debug"));
    TempFolder = GetWindowsFolder(2);
    const QString exe = Arguments.isEmpty() ? QString() : QFileInfo(Arguments.first()).absoluteFilePath();
    ProgName = ExtractFileNameOnly(exe);
    ProgPath = ExtractFilePath(exe);
    UserDataFolder = GetUserDataFolder();
    LocalAppDataFolder = GetLocalAppDataFolder();
    MyDocumentsFolder = GetMyDocumentsFolder();
    // Comes after ProgPath is set, because the protocol's file name starts with it.
    if (DebugMode && RunsAsProgram)
        StartDebugProtocol();
}

void DoneBasics()
{
    gDebugProtocol.reset();
}

QString GetShellFolder(int Csidl)
{
    // The XDG locations that stand in for the shell folders. Machine-wide folders writable by every user do not
    // exist here, so the common ones live in the user's data folder.
    QStandardPaths::StandardLocation location;
    switch (Csidl) {
    case CSIDL_PERSONAL: location = QStandardPaths::DocumentsLocation; break;
    case CSIDL_APPDATA: location = QStandardPaths::GenericDataLocation; break;
    case CSIDL_LOCAL_APPDATA: location = QStandardPaths::GenericConfigLocation; break;
    case CSIDL_COMMON_APPDATA: location = QStandardPaths::GenericDataLocation; break;
    case CSIDL_COMMON_DOCUMENTS: location = QStandardPaths::GenericDataLocation; break;
    // The empty text makes callers take their fallback path.
    default: return QString();
    }
    return WithSlash(QStandardPaths::writableLocation(location));
}

// Normally the data folder, the maker folder and ProgName in that order; the fallback beside the
// program leaves out the maker folder.
QString GetUserDataFolder()
{
    QString folder = GetShellFolder(CSIDL_APPDATA);
    if (folder.isEmpty())
        folder = ProgPath + QStringLiteral("Data/");
    else
        folder += MakerFolderName();
    return Created(folder + ProgName + QLatin1Char('/'));
}

QString GetCommonMakerFolder()
{
    const QString shell = GetShellFolder(CSIDL_COMMON_APPDATA);
    if (shell.isEmpty())
        return Created(HomeFallback(QStringLiteral("Gemeinsame Dateien/")) + MakerFolderName());
    return Created(shell + MakerFolderName());
}

// Only the fallback folder is created here; the regular one is returned as the system names it.
// GetLocalMakerFolder creates its own folder below either.
QString GetLocalAppDataFolder()
{
    const QString shell = GetShellFolder(CSIDL_LOCAL_APPDATA);
    if (shell.isEmpty())
        return Created(HomeFallback(QStringLiteral("Eigene Dateien/Programmdaten/")));
    return shell;
}

QString GetMyDocumentsFolder()
{
    const QString shell = GetShellFolder(CSIDL_PERSONAL);
    if (shell.isEmpty())
        return Created(HomeFallback(QStringLiteral("Eigene Dateien/")));
    return shell;
}

// Gives the same folder as GetCommonMakerFolder, since both shell numbers map to the same location
// and both fallbacks agree.
QString GetCommonDocumentsMakerFolder()
{
    const QString shell = GetShellFolder(CSIDL_COMMON_DOCUMENTS);
    if (shell.isEmpty())
        return Created(HomeFallback(QStringLiteral("Gemeinsame Dateien/")) + MakerFolderName());
    return Created(shell + MakerFolderName());
}

QString GetLocalMakerFolder()
{
    return Created(GetLocalAppDataFolder() + MakerFolderName());
}

// Computed at the first call and then kept until InitBasics empties the cache, so the folder is
// created only once.
QString CommonMakerFolder()
{
    if (gMakerFolders.Common.isEmpty())
        gMakerFolders.Common = GetCommonMakerFolder();
    return gMakerFolders.Common;
}

QString LocalMakerFolder()
{
    if (gMakerFolders.Local.isEmpty())
        gMakerFolders.Local = GetLocalMakerFolder();
    return gMakerFolders.Local;
}

QString CommonDocumentsMakerFolder()
{
    if (gMakerFolders.CommonDocuments.isEmpty())
        gMakerFolders.CommonDocuments = GetCommonDocumentsMakerFolder();
    return gMakerFolders.CommonDocuments;
}

QString GetWindowsFolder(int Kind)
{
    if (Kind == 2)
        return WithSlash(QDir::tempPath().left(260));
    return QString();
}

// Starts from the base folder each time, so sub folders do not pile up: "A" and then "B" ends in
// "B/", not "A/B/". The sub folder itself is not created here.
void SetUserDataSubFolder(const QString& Sub)
{
    UserDataFolder = GetUserDataFolder();
    if (!Sub.isEmpty())
        UserDataFolder += Sub + QLatin1Char('/');
}

// Takes the account the process runs as and turns to the environment only when the account has no
// entry.
QString GetWindowsUserName()
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name).left(1024);
    return qEnvironmentVariable("USER").left(1024);
}

int GetFileVersion(const QString& FileName, int& Major, int& Minor, int& Release, int& Build)
{
    Major = Minor = Release = Build = 0;
    constexpr int kFileNotFound = 2;
    constexpr int kResourceTypeNotFound = 1813;
    // The result is never 0, so a caller cannot mistake the zeroed outputs for a version that was
    // read.
    return QFileInfo::exists(FileName) ? kResourceTypeNotFound : kFileNotFound;
}

int GetAvailPhysMemMB()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : meminfo.readAll().split('\n')) {
        if (line.startsWith("MemAvailable:")) {
            // Joining runs of blanks into one makes the number the second part: "MemAvailable:
            // 8123456 kB" gives 8123456, and 8123456 / 1024 gives 7933.
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2)
                return int(parts.at(1).toLongLong() / 1024); // the value is in kB
        }
    }
    return 0;
}

TShiftState GetCurrentShiftState()
{
    TShiftState state;
    // Without a GUI application there is no keyboard or mouse to ask, so the state stays empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return state;
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    if (keys & Qt::ShiftModifier)
        state |= ssShift;
    if (keys & Qt::AltModifier)
        state |= ssAlt;
    if (keys & Qt::ControlModifier)
        state |= ssCtrl;
    if (buttons & Qt::LeftButton)
        state |= ssLeft;
    if (buttons & Qt::RightButton)
        state |= ssRight;
    if (buttons & Qt::MiddleButton)
        state |= ssMiddle;
    return state;
}

bool DeleteToRecycleBin(const QString& Path)
{
    // The freedesktop trash of the user: the item goes to Trash/files, a .trashinfo beside it in Trash/info
    // remembers where it came from, so the desktop's trash can restore it.
    const QFileInfo source(Path);
    // A link whose target is gone does not count as existing, so links are tested separately and
    // can still be moved.
    if (Path.isEmpty() || (!source.exists() && !source.isSymLink()))
        return false;
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return false;
    const QString trash = dataHome + QStringLiteral("/Trash");
    if (!QDir().mkpath(trash + QStringLiteral("/files")) || !QDir().mkpath(trash + QStringLiteral("/info")))
        return false;
    // Only the owner may enter the trash, whatever rights the moved items carry.
    QFile::setPermissions(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString absolute = source.absoluteFilePath();
    const QString name = source.fileName();
    // A repeated name gets its number before the last extension: "a.tar.gz" becomes "a.tar.2.gz".
    const QString base = source.completeBaseName();
    const QString suffix = source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix();
    QString trashName = name;
    for (int i = 2;; ++i) {
        QFile info(trash + QStringLiteral("/info/") + trashName + QStringLiteral(".trashinfo"));
        // Creating the info file exclusively reserves the name.
        if (!QFileInfo::exists(trash + QStringLiteral("/files/") + trashName) && info.open(QIODevice::NewOnly)) {
            info.write("[Trash Info]\nPath=" + QUrl::toPercentEncoding(absolute, "/")
                       + "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "\n");
            info.close();
            if (QDir().rename(absolute, trash + QStringLiteral("/files/") + trashName))
                return true;
            // When the move fails the reserved info file goes too, so the trash lists no item it
            // does not hold.
            info.remove();
            return false;
        }
        // Ends the search after the plain name and the numbers 2 to 10000.
        if (i > 10000)
            return false;
        trashName = base + QLatin1Char('.') + QString::number(i) + suffix;
    }
}

namespace {

// The first argument after the program path that begins with Option (lower-case comparison).
const QString* FindOption(const QString& Option)
{
    const QString option = Option.toLower();
    // Index 0 is the program path and is skipped. Only the beginning is compared, so "-Debug" also
    // finds "-debugfile". The returned pointer is good until InitBasics replaces the list.
    for (qsizetype i = 1; i < gArguments.size(); ++i)
        if (gArguments.at(i).left(option.size()).toLower() == option)
            return &gArguments.at(i);
    return nullptr;
}

} // namespace

bool HasCmdLineOption(const QString& Option)
{
    return FindOption(Option) != nullptr;
}

// Whatever follows the option is returned in its own case, separator included: "-File=X" asked for
// "-file" gives "=X".
QString GetCmdLineOptionValue(const QString& Option)
{
    const QString* argument = FindOption(Option);
    return argument ? argument->mid(Option.size(), 256) : QString();
}

float UpdateScreenDpi(const QPoint& FormTopLeft)
{
    QScreen* screen = nullptr;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        screen = QGuiApplication::screenAt(FormTopLeft + QPoint(1, 1));
        // A form whose corner lies on no screen takes the density of the primary one.
        if (!screen)
            screen = QGuiApplication::primaryScreen();
    }
    SetScreenDpi(screen ? int(std::nearbyint(screen->logicalDotsPerInch())) : 96);
    return gScreenDpi / 96.0f;
}

// Sets both values together, so ScreenScaled agrees with the density the scaling functions use.
void SetScreenDpi(int Dpi)
{
    gScreenDpi = Dpi > 0 ? Dpi : 96;
    ScreenScaled = gScreenDpi != 96;
}

int ScreenDpi()
{
    return gScreenDpi;
}

int ScaleToDpi(int Value)
{
    if (!ScreenScaled)
        return Value;
    // The product is formed in 64 bits so that large values do not overflow. Halves go to the even
    // neighbour in the default rounding mode: at 120, 10 gives 12.5 and becomes 12, while 6 gives
    // 7.5 and becomes 8.
    return int(std::nearbyint(double(int64_t(Value) * gScreenDpi) / 96.0));
}

int UnscaleFromDpi(int Value)
{
    if (!ScreenScaled)
        return Value;
    return int(std::nearbyint(double(int64_t(Value) * 96) / gScreenDpi));
}

// Edges are scaled one by one, so rectangles sharing an edge still meet, but widths can differ
// from a scaled width: at 120, edges 6 and 10 become 8 and 12, while a width of 4 scales to 5.
TRect ScaledRect(int Left, int Top, int Right, int Bottom)
{
    return TRect{ScaleToDpi(Left), ScaleToDpi(Top), ScaleToDpi(Right), ScaleToDpi(Bottom)};
}

QString DebugProtocolFileName()
{
    return ProgPath + QStringLiteral("@DebugProt-") + GetWindowsUserName() + QStringLiteral(".txt");
}

void StartDebugProtocol()
{
    auto file = std::make_unique<QFile>(DebugProtocolFileName());
    // Failing to open is not an error: the protocol is then simply not open.
    if (file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        gDebugProtocol = std::move(file);
}

bool DebugProtocolOpen()
{
    return gDebugProtocol != nullptr;
}

QByteArray CodesToAnsiString(std::initializer_list<double> Codes)
{
    QByteArray result;
    // Going through int drops the fraction first, and only the low byte is kept: 65.9 and 321 both
    // give "A".
    for (double code : Codes)
        result.append(char(uint8_t(int(code))));
    return result;
}

// Each code becomes one UTF-16 unit, so 8364.3 gives the euro sign.
QString CodesToString(std::initializer_list<double> Codes)
{
    QString result;
    for (double code : Codes)
        result.append(QChar(char16_t(int(code))));
    return result;
}
