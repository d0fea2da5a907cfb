// The program update's fetches with their one deadline, the version and notes on the server, and the package
// download with its checks before anything is kept.
#include "app/online/progupdate.h"

#include "app/online/onlinesettings.h"
#include "app/online/onlinewire.h"
#include "foundation/filestuff.h"
#include "foundation/options.h"
#include "platform/codepage.h"
#include "platform/safesave.h"
#include "widgets/frmstatus.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Decides when an update search is due, reads the server's version and change notes, and downloads
// the package together with its digest. The fetches run through one retry loop bounded by a
// deadline that its caller creates, so a caller with several fetches shares one time limit among
// them. The version text is checked for its fixed shape before it is split into numbers or used in
// the package's file name. The package stays in memory until its length, archive header and digest
// have passed, and only then is it saved.
constexpr int kUpdateAttempts = 10;
constexpr qint64 kDigestFileCap = 4096;

TOpenFolderHook& openFolderHook()
{
    // Built on first use, so a hook can be set from any place without depending on the order in
    // which globals are initialised.
    static TOpenFolderHook hook;
    return hook;
}

QString updateFileUrl(const QString& Name)
{
    const QString base = OnlineBaseUrl();
    // An empty result tells fetchUpdateFile() that no address is set; the path alone would make a
    // useless URL.
    return base.isEmpty() ? QString() : base + QLatin1String(OnlineWire::UpdateBase) + Name;
}

// Up to ten attempts while no answer came, all within the deadline; an answer of any status ends the fetch (Qt
// has followed the redirects, at most ten and never from https to http). Each attempt has a client of its own.
THttpResult fetchUpdateFile(const QString& Name, qint64 Cap, const THttpProgress& Progress,
                            const QDeadlineTimer& Deadline)
{
    THttpResult result;
    const QString url = updateFileUrl(Name);
    if (url.isEmpty()) {
        result.Error = QStringLiteral("Es ist keine Adresse des Online-Dienstes eingestellt.");
        return result;
    }
    for (int attempt = 0; attempt < kUpdateAttempts && !Deadline.hasExpired(); ++attempt) {
        THttpTransfer transfer;
        // Each attempt gets only the time that is left, not a fresh limit. The deadline can run
        // out between the loop's test and this call, hence the minimum of 1 ms.
        result =
            transfer.Get(QUrl(url, QUrl::StrictMode), Cap, Progress, std::max<qint64>(1, Deadline.remainingTime()));
        if (result.Answered || result.Permanent)
            break;
    }
    // The deadline, not the peer, ended it: the transfer's own text would only say that it was cancelled.
    if (!result.Answered && !result.Permanent && Deadline.hasExpired())
        result.Error = QStringLiteral("Der Server hat nicht rechtzeitig geantwortet.");
    return result;
}

// Why a fetch brought no file, for the user.
QString fetchFailure(const QString& Name, const THttpResult& Result)
{
    if (Result.Answered && Result.Status == 404)
        return QStringLiteral("Die Datei \"%1\" liegt nicht auf dem Server.").arg(Name);
    if (Result.Answered)
        return QStringLiteral("Der Server antwortete auf die Anfrage nach \"%1\" mit dem Status %2.")
            .arg(Name)
            .arg(Result.Status);
    // Both texts go in with a single arg() call, so a "%2" inside the name would not be taken for
    // a placeholder.
    return QStringLiteral("Die Datei \"%1\" konnte nicht geladen werden: %2")
        .arg(Name, Result.Error.isEmpty() ? QStringLiteral("keine Verbindung zum Server.") : Result.Error);
}

QDeadlineTimer updateDeadline()
{
    // The time starts running here: a caller with several fetches must create one deadline and
    // pass it on, not call this for each.
    return QDeadlineTimer(OnlineSettings().UpdateFrist);
}

// "5.03" as its two numbers; the text has been checked.
void splitVersion(const QString& Version, int& Major, int& Minor)
{
    // The fixed positions rely on the checked shape: "5.03" gives "5" and "03", so 5 and 3.
    Major = Version.left(1).toInt();
    Minor = Version.mid(2, 2).toInt();
}

// The companion's digest: 64 hexadecimal digits, optionally followed by blanks and the file name.
QByteArray readDigest(const QByteArray& Text)
{
    static const QRegularExpression digest(QStringLiteral("^([0-9A-Fa-f]{64})(\\s.*)?$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    // Whatever follows the digits must begin with white space, so a run of 65 hexadecimal digits
    // is refused. The result is in lower case because DownloadSetup() compares it with toHex(),
    // which writes lower case; an empty result means no digest.
    const QRegularExpressionMatch match = digest.match(QString::fromLatin1(Text.trimmed()));
    return match.hasMatch() ? match.captured(1).toLower().toLatin1() : QByteArray();
}

void fetchNews(QString& Text, int Major, int Minor, const QDeadlineTimer& Deadline)
{
    // Cleared first because CollectUpdateNews() reuses one string: after a failed fetch the
    // previous version's notes would otherwise be added twice.
    Text.clear();
    // The minor number is padded to two digits, so 5 and 3 give the prefix followed by "5.03.txt".
    const QString name = QLatin1String(OnlineWire::UpdateNewsPrefix) + QString::number(Major) + QLatin1Char('.')
                         + QStringLiteral("%1").arg(Minor, 2, 10, QLatin1Char('0')) + QStringLiteral(".txt");
    const THttpResult result = fetchUpdateFile(name, OnlineWire::MaxUpdateTextBytes, {}, Deadline);
    if (result.Ok())
        Text = codepage::fromAnsi(result.Body);
}

} // namespace

QString UpdateDamagedMessage()
{
    return QStringLiteral("Die geladene Datei ist unvollständig oder beschädigt und wurde verworfen.");
}

bool IsUpdateDue(const QDate& Today)
{
    const TProgOptionen& options = GetProgOptionen();
    const QDate last = options.UpdLastSearch;
    switch (options.UpdIntervall) {
    case uiUnbekannt:
    case uiImmer: return true;
    // Any other day counts, not just a later one, so a search is also due after the clock was set
    // back or when no date is stored.
    case uiTaeglich: return Today != last;
    case uiWoechtlich: {
        int todayYear = 0;
        int lastYear = 0;
        const int todayWeek = Today.weekNumber(&todayYear);
        const int lastWeek = last.weekNumber(&lastYear);
        // The year is the one the ISO week belongs to: 30 December 2024 and 2 January 2025 both
        // lie in week 1 of 2025, so no search is due between them. Comparing it also keeps the
        // same week a year later from counting as already searched.
        return todayWeek != lastWeek || todayYear != lastYear;
    }
    default: return false;
    }
}

bool IsValidUpdateVersion(const QString& Version)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]\\.[0-9][0-9]$"));
    return pattern.match(Version).hasMatch();
}

bool IsUpdateAvailable(int Major, int Minor, QString& Version)
{
    Version.clear();
    const THttpResult result = fetchUpdateFile(QLatin1String(OnlineWire::UpdateVersionFile),
                                               OnlineWire::MaxUpdateTextBytes, {}, updateDeadline());
    if (!result.Ok())
        return false;
    const QString text = QString::fromLatin1(result.Body).trimmed();
    if (!IsValidUpdateVersion(text))
        return false;
    // Version is filled even when the server's version is not newer; only the return value tells
    // the caller whether to offer it.
    Version = text;
    int serverMajor = 0;
    int serverMinor = 0;
    splitVersion(text, serverMajor, serverMinor);
    TProgOptionen& options = GetProgOptionen();
    options.UpdLastSearch = QDate::currentDate();
    options.WriteOptUpdate();
    // The minor number counts only when the major numbers are equal: 6.00 is newer than 5.99, and
    // 5.10 is newer than 5.09.
    return serverMajor > Major || (serverMajor == Major && serverMinor > Minor);
}

void GetUpdateNews(QString& Text, int Major, int Minor, qint64 RemainingMs)
{
    // A RemainingMs of 0 is a deadline that has already expired, so no attempt is made and Text
    // ends up empty.
    fetchNews(Text, Major, Minor, RemainingMs < 0 ? updateDeadline() : QDeadlineTimer(RemainingMs));
}

QString CollectUpdateNews(int NewMajor, int NewMinor, int RunMajor, int RunMinor)
{
    const QDeadlineTimer deadline = updateDeadline();
    QString html = QStringLiteral("<html><body><span lang=\"DE\">");
    QString text;
    if (NewMajor == RunMajor) {
        // Running 5.01 with 5.04 on the server fetches 5.04, 5.03 and 5.02. A version without
        // notes adds nothing, and once the deadline has passed the remaining rounds end without a
        // request.
        for (int minor = NewMinor; minor > RunMinor; --minor) {
            fetchNews(text, NewMajor, minor, deadline);
            html += text;
        }
    } else {
        for (int major = NewMajor; major > RunMajor; --major)
            for (int minor = NewMinor; minor >= 0; --minor) {
                fetchNews(text, major, minor, deadline);
                html += text;
            }
    }
    return html + QStringLiteral("</span></body></html>");
}

QString UpdatePackageName(const QString& Version)
{
    return QLatin1String(OnlineWire::UpdatePackagePrefix) + Version + QLatin1String(OnlineWire::UpdatePackageSuffix);
}

bool IsDebianPackage(const QByteArray& Bytes)
{
    // The archive's magic, then the first member's 60-byte header beginning with its 16-byte name field.
    if (!Bytes.startsWith(QByteArrayView("!<arch>\n", 8)) || Bytes.size() < 8 + 60)
        return false;
    // The name field is padded with blanks, and some archivers close the name with a slash; both
    // are removed before the comparison.
    QByteArray name = Bytes.mid(8, 16).trimmed();
    if (name.endsWith('/'))
        name.chop(1);
    // A member header ends with a backquote and a line feed in its last two bytes, 58 and 59,
    // which shows that the header is really in place.
    return name == "debian-binary" && Bytes.mid(8 + 58, 2) == QByteArrayView("`\n", 2);
}

bool DownloadSetup(const QString& Version, QString& FileName, const THttpProgress& Progress)
{
    // Checked before anything else because the text becomes part of both the request and the path
    // of the saved file.
    if (!IsValidUpdateVersion(Version))
        return false;
    FileName = UpdatePackageName(Version);
    const QString folder = IncludeTrailingPathDelimiter(GetProgOptionen().UpdDownloadPath);
    TFrmStatus& status = FrmStatus();
    status.ShowStatus(QStringLiteral("Download der Datei \"") + FileName + QStringLiteral("\" ..."), 100);
    // The destructor hides the status display on every way out, including the exceptions thrown
    // below.
    struct THideStatus {
        TFrmStatus& Status;
        ~THideStatus() { Status.Hide(true); }
    } hide{status};
    const QDeadlineTimer deadline = updateDeadline();
    const QString digestName = FileName + QLatin1String(OnlineWire::UpdateDigestSuffix);
    // The small digest file comes first: without it the package could not be checked, so the large
    // download is not even begun.
    const THttpResult digestFile = fetchUpdateFile(digestName, kDigestFileCap, {}, deadline);
    if (!digestFile.Ok())
        throw EUpdateDownload(fetchFailure(digestName, digestFile));
    const THttpResult package = fetchUpdateFile(
        FileName, OnlineWire::MaxUpdatePackageBytes,
        [&](qint64 Count, qint64 Total) {
            // Without a known total there is no percentage to show, but the caller's Progress
            // still gets the raw counts. 3 of 4 million bytes show as 75.
            if (Total > 0)
                status.SetValue(int(std::nearbyint(double(Count) / double(Total) * 100.0)));
            if (Progress)
                Progress(Count, Total);
        },
        deadline);
    if (!package.Ok())
        throw EUpdateDownload(fetchFailure(FileName, package));
    const QByteArray digest = readDigest(digestFile.Body);
    // A body counts as complete only against an announced length; when none was announced, the
    // package is refused.
    const bool complete = package.Announced >= 0 && package.Body.size() == package.Announced;
    // The cheap tests stand first, so the hash over the whole package is computed only when they
    // have passed.
    if (!complete || digest.isEmpty() || !IsDebianPackage(package.Body)
        || QCryptographicHash::hash(package.Body, QCryptographicHash::Sha256).toHex() != digest)
        throw EUpdateDownload(UpdateDamagedMessage());
    // The first write to disk: each failure above throws before it, so a refused package leaves no
    // file behind.
    if (!QDir().mkpath(folder) || SaveFileSafely(folder + FileName, package.Body) != TSafeSaveResult::ssOk)
        throw EUpdateDownload(QStringLiteral("Die Datei \"%1\" konnte nicht im Verzeichnis \"%2\" gespeichert werden.")
                                  .arg(FileName, QDir::toNativeSeparators(folder)));
    return true;
}

void SetOpenFolderHook(TOpenFolderHook Hook)
{
    openFolderHook() = std::move(Hook);
}

bool OpenFolderForUser(const QString& Folder)
{
    // A hook that is set replaces the desktop call entirely, and its result is returned as it is.
    if (openFolderHook())
        return openFolderHook()(Folder);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Folder));
}
