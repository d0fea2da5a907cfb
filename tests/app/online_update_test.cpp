// The program update against the test server: when it is due, the version check with its retries and deadline,
// the change notes shown as inert text, the package download with every check, and the three dialogs.
#include "online_fixture.h"

#include "app/dlgselectdirectory.h"
#include "app/online/dlgprogupdate.h"
#include "app/online/onlinesettings.h"
#include "app/online/onlinewire.h"
#include "app/online/progupdate.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "tests/app/walks_fixture.h"
#include "tests/common/test_support.h"
#include "widgets/modalresults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace onlinetest;

namespace {

// Drives the program update from the due date to the kept package. A search compares the served
// version with the running 5.01 set by the fixture, gathers the change notes and shows the offer,
// whose button downloads the package and checks it against its SHA-256 companion. Two limits
// matter: the timeout of one answer and the deadline over all attempts, both set with setDeadline.
// The runner answers the dialogs, files go to a temporary folder and a hook catches the opening of
// folders, so tests can check texts, files and side effects.
const QString kUpdateBase = QLatin1String(OnlineWire::UpdateBase);

// A Debian package's bytes: the ar magic, "debian-binary" with "2.0\n", and a control member of Size bytes.
QByteArray debPackage(int Size = 4000)
{
    // One ar member: a header of 60 bytes (16 + 12 + 6 + 6 + 8 + 10 + 2), its fields padded with
    // blanks, then the data. The size field states the length without the fill byte.
    const auto member = [](const QByteArray& Name, const QByteArray& Data) {
        QByteArray header = Name.leftJustified(16, ' ');
        header += QByteArray("0").leftJustified(12, ' ');
        header += QByteArray("0").leftJustified(6, ' ');
        header += QByteArray("0").leftJustified(6, ' ');
        header += QByteArray("100644").leftJustified(8, ' ');
        header += QByteArray::number(Data.size()).leftJustified(10, ' ');
        header += "`\n";
        QByteArray out = header + Data;
        // ar members start at even offsets. The header is even, so data of odd length calls for
        // one more byte.
        if (out.size() % 2)
            out += '\n';
        return out;
    };
    QByteArray control(Size, '\0');
    // A fixed pattern of changing bytes: 3, 10, 17 and so on, wrapping from 255 to 6. The control
    // member is thus no real xz archive; only the frame around it is genuine.
    for (int i = 0; i < Size; ++i)
        control[i] = char(i * 7 + 3);
    // With the default Size the package has 8 + 64 + 4060 = 4132 bytes.
    return "!<arch>\n" + member("debian-binary", "2.0\n") + member("control.tar.xz", control);
}

QByteArray sha256Line(const QByteArray& Bytes, const QString& Name)
{
    // The form sha256sum writes: 64 hex digits, two blanks, the file name.
    return QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex() + "  " + Name.toLatin1() + "\n";
}

// Child processes of this test process, over all its threads.
QStringList childProcesses()
{
    QStringList children;
    // The kernel lists children under the thread that made them, so each task has to be read; a
    // file that cannot be opened is passed over.
    QDirIterator tasks(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (tasks.hasNext()) {
        QFile file(tasks.next() + QStringLiteral("/children"));
        if (file.open(QIODevice::ReadOnly))
            children += QString::fromLatin1(file.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return children;
}

struct OnlineUpdateTest : OnlineTest {
    QTemporaryDir dir;
    QStringList openedFolders;
    // This and the next two are taken when the fixture object is built, before SetUp overwrites
    // the globals.
    int oldMajor = ProgVersionMajor;
    int oldMinor = ProgVersionMinor;
    QString oldTitle = ProgTitle;

    void SetUp() override
    {
        OnlineTest::SetUp();
        // Drops the options the base touched and reads new ones from the test's folder, where no
        // file exists yet, so the tests start from defaults.
        FreeProgOptionen();
        GetProgOptionen().ReadOptions(dir.filePath(QStringLiteral("optionen.ini")));
        GetProgOptionen().ReadOptUpdate();
        // The folder itself is not made here: a download has to make it, and FilesBelow gives an
        // empty list until then.
        GetProgOptionen().UpdDownloadPath = dir.filePath(QStringLiteral("Downloads")) + QLatin1Char('/');
        // Major 5 and minor 1 stand for 5.01: the minor part is written with two digits.
        ProgVersionMajor = 5;
        ProgVersionMinor = 1;
        ProgTitle = QStringLiteral("Festwerk 5.01");
        // Ample for a busy machine or a sanitizer build (a case that ran out of time would show the message of a
        // server that did not answer in time instead of its own); the tests of the deadline set their own.
        setDeadline(30000, 20000);
        // Stands in for the desktop's file manager: the folder is noted and reported as opened.
        SetOpenFolderHook([this](const QString& Folder) {
            openedFolders.append(Folder);
            return true;
        });
    }

    void TearDown() override
    {
        // The hook holds this fixture's address and must not outlive it.
        SetOpenFolderHook({});
        ProgVersionMajor = oldMajor;
        ProgVersionMinor = oldMinor;
        ProgTitle = oldTitle;
        FreeProgOptionen();
        OnlineTest::TearDown();
    }

    // Changes the current settings instead of starting anew as configure does, so the server's
    // address stays. Milliseconds bounds the whole operation with all its attempts, TimeoutMs a
    // single answer.
    void setDeadline(int Milliseconds, int TimeoutMs = 3000)
    {
        TOnlineSettings settings = OnlineSettings();
        settings.Zeitlimit = TimeoutMs;
        settings.UpdateFrist = Milliseconds;
        SetOnlineSettings(settings);
    }

    void serveVersion(const QByteArray& Text)
    {
        TRoute route;
        route.Body = Text;
        server.SetRoute(kUpdateBase + QStringLiteral("FWK.txt"), route);
    }

    void servePackage(const QString& Version, const QByteArray& Package, const QByteArray& Digest)
    {
        const QString name = UpdatePackageName(Version);
        TRoute package;
        package.Body = Package;
        server.SetRoute(kUpdateBase + name, package);
        TRoute digest;
        digest.Body = Digest;
        server.SetRoute(kUpdateBase + name + QStringLiteral(".sha256"), digest);
    }

    // Without the closing slash, unlike UpdDownloadPath; the folder hook is expected to get this
    // form.
    QString downloads() const { return dir.filePath(QStringLiteral("Downloads")); }
};

TEST_F(OnlineUpdateTest, DueByIntervalLastSearchAndIsoWeek)
{
    TProgOptionen& options = GetProgOptionen();
    const QDate today(2026, 1, 29); // Thursday of ISO week 5 of 2026
    struct Case {
        TUpdIntervall Intervall;
        QDate Last;
        bool Due;
    };
    // uiImmer and uiUnbekannt are due even on the day of the last search, while uiNie is not due
    // even when no search ever ran. The weekly rule compares week and year together: 29 January
    // 2025 also lies in a week 5, yet a search is due.
    const Case cases[] = {
        {uiUnbekannt, today, true},
        {uiImmer, today, true},
        {uiTaeglich, today, false},
        {uiTaeglich, today.addDays(-1), true},
        {uiTaeglich, NoUpdateSearchDate(), true},
        {uiWoechtlich, QDate(2026, 1, 26), false}, // Monday of the same week
        {uiWoechtlich, QDate(2025, 1, 29), true},  // week 5 of the year before
        {uiWoechtlich, QDate(2026, 1, 25), true},  // the Sunday before
        {uiNie, NoUpdateSearchDate(), false},
    };
    for (const Case& c : cases) {
        options.UpdIntervall = c.Intervall;
        options.UpdLastSearch = c.Last;
        EXPECT_EQ(IsUpdateDue(today), c.Due) << int(c.Intervall) << " " << c.Last.toString().toStdString();
    }
    // ISO week 1 of 2027 begins on Monday 4 January; 1 January 2027 still belongs to week 53 of 2026.
    options.UpdIntervall = uiWoechtlich;
    // One day later the year differs but the week does not, so nothing is due; on 4 January a new
    // week has begun after just four days.
    options.UpdLastSearch = QDate(2026, 12, 31);
    EXPECT_FALSE(IsUpdateDue(QDate(2027, 1, 1)));
    EXPECT_TRUE(IsUpdateDue(QDate(2027, 1, 4)));
}

TEST_F(OnlineUpdateTest, VersionFileReadTrimmedAndCheckedBeforeUse)
{
    TProgOptionen& options = GetProgOptionen();
    struct Case {
        QByteArray Text;
        bool Newer;
        bool Searched;
    };
    // The form asks for two digits after the point, with line ends trimmed: 5.3 and 5.03x are
    // refused. 4.99 is valid but older, since the major number decides first. A valid answer
    // counts as a search even if nothing is newer.
    const Case cases[] = {
        {"5.03\r\n", true, true}, {"5.01\r\n", false, true}, {"5.03", true, true},
        {"6.02", true, true},     {"4.99\n", false, true},   {"5.3", false, false},
        {"../x", false, false},   {"", false, false},        {"5.03x", false, false},
    };
    for (const Case& c : cases) {
        options.UpdLastSearch = NoUpdateSearchDate();
        serveVersion(c.Text);
        QString version;
        EXPECT_EQ(IsUpdateAvailable(5, 1, version), c.Newer) << c.Text.toStdString();
        EXPECT_EQ(options.UpdLastSearch == QDate::currentDate(), c.Searched) << c.Text.toStdString();
        if (c.Newer) {
            EXPECT_EQ(version, QString::fromLatin1(c.Text).trimmed());
        }
    }
    // What was stored reached the options file.
    TMyMemIniFile ini(dir.filePath(QStringLiteral("optionen.ini")));
    // The cases after 4.99 fail, and the date was reset in memory only; today's date in the file
    // shows that a failed search did not write the options.
    EXPECT_EQ(ini.ReadDate(QStringLiteral("Update"), QStringLiteral("LastSearch"), NoUpdateSearchDate()),
              QDate::currentDate());
}

TEST_F(OnlineUpdateTest, HttpErrorEndsAtOnceASilentServerWithinTheDeadline)
{
    TProgOptionen& options = GetProgOptionen();
    options.UpdLastSearch = QDate(2020, 5, 5);
    QString version;
    // Nothing served: 404, one request only.
    EXPECT_FALSE(IsUpdateAvailable(5, 1, version));
    // A status from the server is an answer, so the file is not asked for again.
    EXPECT_EQ(server.Count(kUpdateBase + QStringLiteral("FWK.txt")), 1);
    EXPECT_EQ(options.UpdLastSearch, QDate(2020, 5, 5));

    TRoute silent;
    silent.Silent = true;
    server.SetRoute(kUpdateBase + QStringLiteral("FWK.txt"), silent);
    // The deadline (0.8 s) ends it, not the answer's timeout (a minute): far apart, so that a busy machine's delays
    // cannot blur them.
    setDeadline(800, 60000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(IsUpdateAvailable(5, 1, version));
    // Far above the 0.8 s deadline and far below the minute of one answer, so it tells which limit
    // ended the wait.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(options.UpdLastSearch, QDate(2020, 5, 5));

    // A connection that fails is tried again, ten times at most.
    server.ClearLog();
    server.Stop();
    setDeadline(20000);
    EXPECT_FALSE(IsUpdateAvailable(5, 1, version));
}

TEST_F(OnlineUpdateTest, NotesOfEveryVersionBetweenNewestFirst)
{
    // 5.01 is served as well, to show that the running version's notes are left out. The e4 is a
    // Latin-1 umlaut, expected back as ä.
    for (const char* v : {"5.01", "5.02", "5.03", "6.00", "6.01", "6.02"}) {
        TRoute notes;
        notes.Body = QByteArray("<p>Neu in ") + v + QByteArray(": \xe4nderungen</p>");
        server.SetRoute(kUpdateBase + QStringLiteral("FWK-Updates_%1.txt").arg(QLatin1String(v)), notes);
    }
    // The arguments are the new version, then the old one: 5.03 and 5.02 are collected, 5.01 is
    // not.
    const QString minor = CollectUpdateNews(5, 3, 5, 1);
    EXPECT_LT(minor.indexOf(QStringLiteral("Neu in 5.03: änderungen")), minor.indexOf(QStringLiteral("Neu in 5.02")));
    EXPECT_GE(minor.indexOf(QStringLiteral("Neu in 5.02")), 0);
    EXPECT_FALSE(minor.contains(QStringLiteral("5.01")));

    // Clears the requests of the first call, which did ask for 5.x notes. For the step to a new
    // major version just 6.02, 6.01 and 6.00 are collected, and no 5.x file is requested.
    server.ClearLog();
    const QString major = CollectUpdateNews(6, 2, 5, 1);
    EXPECT_LT(major.indexOf(QStringLiteral("6.02")), major.indexOf(QStringLiteral("6.01")));
    EXPECT_LT(major.indexOf(QStringLiteral("6.01")), major.indexOf(QStringLiteral("6.00")));
    EXPECT_GE(major.indexOf(QStringLiteral("6.00")), 0);
    EXPECT_TRUE(server.Paths.filter(QStringLiteral("_5.")).isEmpty())
        << server.Paths.join(QLatin1Char(' ')).toStdString();
}

// A picture of the notes is never fetched, and where it stood nothing is drawn: the notes look as without it.
TEST(NewsBrowser, ARefusedPictureShowsNothing)
{
    // Both texts are drawn at the same size, so the two pictures can be compared pixel by pixel; a
    // frame or gap for the missing picture would show.
    auto shown = [](const QString& Html) {
        TNewsBrowser browser;
        browser.resize(360, 120);
        browser.setHtml(Html);
        browser.show();
        QCoreApplication::processEvents();
        return std::make_pair(browser.grab().toImage(), browser.RefusedResources());
    };
    const auto [withPicture, refused] =
        shown(QStringLiteral("<p>Besser drucken.<img src=\"https://127.0.0.1:1/bild.png\"></p><p>Mehr Vorlagen.</p>"));
    const auto [without, none] = shown(QStringLiteral("<p>Besser drucken.</p><p>Mehr Vorlagen.</p>"));
    fwktest::savePng(withPicture, QStringLiteral("update-notes-refused-picture.png"));
    EXPECT_GE(refused, 1);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(withPicture, without);
}

// Text after a script or a style sheet starts a line of its own, as in a browser, not at the end of the paragraph
// before; an element left open takes the rest of the notes.
TEST(NewsBrowser, TextAfterAScriptOrAStyleSheetKeepsItsOwnLine)
{
    TNewsBrowser browser;
    // Covers a tag in upper case, a blank within the closing tag, a style sheet over several lines
    // and a script never closed, which swallows "nie".
    browser.SetNotes(QStringLiteral("<p>Besser drucken.</p><SCRIPT type=\"text/javascript\">document.write('SKRIPT')"
                                    "</script ><a href=\"https://127.0.0.1:1/x\">Mehr</a><p>Neu.</p>"
                                    "<style>\np { color: red }\n</style>Ende<script>nie"));
    EXPECT_EQ(browser.toPlainText().replace(QLatin1Char('\n'), QLatin1Char('|')).toStdString(),
              "Besser drucken.|Mehr|Neu.|Ende");
}

TEST_F(OnlineUpdateTest, OfferShowsNotesAsInertTextAndKeepsACheckedPackage)
{
    serveVersion("5.02\r\n");
    TRoute notes;
    // The picture lies on the test server, so a fetch would show in its count; the script would
    // write a word that must not turn up in the text.
    notes.Body =
        "<h3>Version 5.02</h3><p>Besser drucken.<img src=\"" + server.Address().toLatin1()
        + "/bild.png\"></p><script>document.write('SKRIPT')</script><a href=\"https://127.0.0.1:1/x\">Mehr</a>";
    server.SetRoute(kUpdateBase + QStringLiteral("FWK-Updates_5.02.txt"), notes);
    TRoute bild;
    bild.Body = JpegPicture(Qt::red, QStringLiteral("X"));
    server.SetRoute(QStringLiteral("/bild.png"), bild);
    const QByteArray package = debPackage();
    servePackage(QStringLiteral("5.02"), package, sha256Line(package, UpdatePackageName(QStringLiteral("5.02"))));

    // Compared again after the download, to notice a child process that keeping the package might
    // have started.
    const QStringList childrenBefore = childProcesses();
    QString shownText;
    QString shownNotes;
    int refused = 0;
    runner->Answer = [&](QDialog* Dialog) {
        auto* offer = qobject_cast<TDlgProgUpdate*>(Dialog);
        if (!offer)
            return -1;
        offer->show();
        offer->activateWindow();
        QCoreApplication::processEvents();
        shownText = offer->FLbText->text();
        shownNotes = offer->WebBrowser1->toPlainText();
        refused = offer->WebBrowser1->RefusedResources();
        EXPECT_EQ(offer->TxtDownloadPath->text(), QDir::toNativeSeparators(downloads()));
        savePng(*offer, QStringLiteral("update-offer.png"));
        // Runs the whole download before it returns, so the result read next is the final one.
        offer->BtnUpdate->click();
        return offer->result();
    };
    QString version;
    ASSERT_TRUE(SearchProgUpdate());
    EXPECT_EQ(shownText, QStringLiteral("Es ist eine neue Version (5.02) dieses Programms verfügbar!"));
    EXPECT_TRUE(shownNotes.contains(QStringLiteral("Besser drucken.")));
    EXPECT_FALSE(shownNotes.contains(QStringLiteral("SKRIPT")));
    EXPECT_EQ(server.Count(QStringLiteral("/bild.png")), 0);
    EXPECT_EQ(server.Count(QStringLiteral("/x")), 0);
    EXPECT_GE(refused, 1);
    // Kept as it came, not executable, its folder shown; nothing started.
    const QString kept = downloads() + QStringLiteral("/OrvFestwerk_5.02_amd64.deb");
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), package);
    EXPECT_FALSE(QFileInfo(kept).isExecutable());
    EXPECT_EQ(openedFolders, QStringList{downloads()});
    EXPECT_EQ(childProcesses(), childrenBefore);
    // Neither the companion nor a partial file is left beside the package.
    EXPECT_EQ(FilesBelow(downloads()), QStringList{QStringLiteral("OrvFestwerk_5.02_amd64.deb")});
}

TEST_F(OnlineUpdateTest, DamagedPackagesAreDiscardedWithTheMessage)
{
    const QString version = QStringLiteral("5.03");
    const QString name = UpdatePackageName(version);
    const QByteArray good = debPackage();
    const QByteArray digest = sha256Line(good, name);
    QByteArray flipped = good;
    // Byte 4122 of 4132, one bit changed: the length and the ar magic still fit, and only the
    // digest gives it away.
    flipped[flipped.size() - 10] = char(flipped[flipped.size() - 10] ^ 0x20);
    // The first three bytes become those of an exe, and the case below computes its digest from
    // the changed bytes. The digest therefore fits, and the check of the contents has to refuse
    // the package.
    QByteArray mz = "MZ\x90";
    mz += good.mid(3);
    struct Case {
        const char* What;
        QByteArray Body;
        QByteArray Digest;
        qint64 Announced;
    };
    // "cut short" sends 1000 bytes but announces 4132. A sound package without a usable digest is
    // refused like a damaged one.
    const Case cases[] = {
        {"one flipped byte", flipped, digest, -1},
        {"cut short", good.left(1000), digest, good.size()},
        {"an exe under the name", mz, sha256Line(mz, name), -1},
        {"no digest", good, "keine Pruefsumme", -1},
    };
    for (const Case& c : cases) {
        runner->Titles.clear();
        runner->Texts.clear();
        TRoute package;
        package.Body = c.Body;
        package.Announced = c.Announced;
        server.SetRoute(kUpdateBase + name, package);
        TRoute sum;
        sum.Body = c.Digest;
        server.SetRoute(kUpdateBase + name + QStringLiteral(".sha256"), sum);
        TDlgProgUpdate offer;
        ASSERT_TRUE(offer.Prepare(version));
        offer.BtnUpdateClick();
        EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Fehler beim Download!")}) << c.What;
        EXPECT_TRUE(runner->Texts.value(0).contains(UpdateDamagedMessage())) << c.What;
        EXPECT_TRUE(FilesBelow(downloads()).isEmpty()) << c.What << FilesBelow(downloads()).join(' ').toStdString();
        EXPECT_TRUE(openedFolders.isEmpty()) << c.What;
    }
}

TEST_F(OnlineUpdateTest, RedirectsFollowedButNeverToHttp)
{
    const QString version = QStringLiteral("5.03");
    const QString name = UpdatePackageName(version);
    const QByteArray good = debPackage();
    // Only the package moves, to the mirror path; its companion is served where it was.
    TRoute moved;
    moved.Status = 302;
    moved.Headers = {{"Location", (server.Address() + QStringLiteral("/spiegel/") + name).toLatin1()}};
    server.SetRoute(kUpdateBase + name, moved);
    TRoute package;
    package.Body = good;
    server.SetRoute(QStringLiteral("/spiegel/") + name, package);
    TRoute sum;
    sum.Body = sha256Line(good, name);
    server.SetRoute(kUpdateBase + name + QStringLiteral(".sha256"), sum);
    QString fileName;
    EXPECT_TRUE(DownloadSetup(version, fileName));
    EXPECT_EQ(fileName, name);
    EXPECT_TRUE(QFileInfo::exists(downloads() + QLatin1Char('/') + name));
    // Removed so that the empty folder at the end speaks for the second download alone.
    QFile::remove(downloads() + QLatin1Char('/') + name);

    // The same mirror path over plain http: the download has to end with EUpdateDownload instead
    // of following it.
    moved.Headers = {
        {"Location", "http://127.0.0.1:" + QByteArray::number(server.Port()) + "/spiegel/" + name.toLatin1()}};
    server.SetRoute(kUpdateBase + name, moved);
    server.ClearLog();
    EXPECT_THROW(DownloadSetup(version, fileName), EUpdateDownload);
    EXPECT_EQ(server.Count(QStringLiteral("/spiegel/") + name), 0);
    EXPECT_TRUE(FilesBelow(downloads()).isEmpty());
}

// "Update laden ..." clicked in the offer while the server fails in one of its ways: the user is told why, the offer
// stays open for another try, and nothing is kept.
TEST_F(OnlineUpdateTest, AFailedDownloadSaysWhyAndKeepsTheOfferOpen)
{
    const QString version = QStringLiteral("5.03");
    const QString name = UpdatePackageName(version);
    const QByteArray good = debPackage();
    struct Case {
        const char* What;
        bool DigestSilent;
        bool PackageSilent;
        int PackageStatus;
        QString Says;
    };
    // The silent cases withhold one of the two files each, the companion or the package; in the
    // status cases the companion is in order and the package request fails.
    const Case cases[] = {
        {"a peer that never answers the companion", true, false, 200, QStringLiteral("nicht rechtzeitig geantwortet")},
        {"a peer that never answers the package", false, true, 200, QStringLiteral("nicht rechtzeitig geantwortet")},
        {"a package not on the server", false, false, 404,
         QStringLiteral("Die Datei \"%1\" liegt nicht auf dem Server.").arg(name)},
        {"a server error", false, false, 500, QStringLiteral("mit dem Status 500")},
    };
    for (const Case& c : cases) {
        TRoute sum;
        sum.Body = sha256Line(good, name);
        sum.Silent = c.DigestSilent;
        server.SetRoute(kUpdateBase + name + QStringLiteral(".sha256"), sum);
        TRoute package;
        package.Body = good;
        package.Status = c.PackageStatus;
        package.Silent = c.PackageSilent;
        server.SetRoute(kUpdateBase + name, package);
        // The whole download may take 1.5 s; one attempt alone would wait a minute.
        setDeadline(1500, 60000);
        runner->Titles.clear();
        runner->Texts.clear();
        TDlgProgUpdate offer;
        ASSERT_TRUE(offer.Prepare(version));
        apptest::showOn(&offer);
        QElapsedTimer clock;
        clock.start();
        apptest::clickOn(offer.BtnUpdate);
        // Lies between the 1.5 s of the deadline and the minute of one answer, so waiting for the
        // answer's timeout would fail here.
        EXPECT_LT(clock.elapsed(), 30000) << c.What;
        EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Fehler beim Download!")}) << c.What;
        EXPECT_TRUE(runner->Texts.value(0).contains(c.Says)) << c.What << runner->Texts.join('|').toStdString();
        EXPECT_TRUE(offer.isVisible()) << c.What;
        // 0 is what a QDialog holds before it is finished, but also its value when rejected, which
        // is why visibility is checked too.
        EXPECT_EQ(offer.result(), 0) << c.What;
        EXPECT_TRUE(FilesBelow(downloads()).isEmpty()) << c.What;
        EXPECT_TRUE(openedFolders.isEmpty()) << c.What;
        if (c.PackageSilent)
            savePng(offer, QStringLiteral("walk-progupdate-failed.png"));
        offer.hide();
    }
}

TEST_F(OnlineUpdateTest, WithoutTheTickTheMessageNamesTheFileAndTheOfferClosesWithNo)
{
    const QByteArray package = debPackage();
    // The digest line carries no file name here: the digest alone is enough.
    servePackage(QStringLiteral("5.02"), package, sha256Line(package, QString()));
    TDlgProgUpdate offer;
    ASSERT_TRUE(offer.Prepare(QStringLiteral("5.02")));
    // Without the tick the folder is not opened; the message names the file instead, and the offer
    // ends with mrNo.
    offer.CBAutoSetup->setChecked(false);
    offer.BtnUpdateClick();
    EXPECT_EQ(offer.result(), mrNo);
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Download beendet ...")});
    EXPECT_TRUE(runner->Texts.value(0).contains(QStringLiteral("\"OrvFestwerk_5.02_amd64.deb\"")));
    EXPECT_TRUE(openedFolders.isEmpty());
    // A version text that is no version is never offered.
    for (const QString& bad : {QStringLiteral("5.3"), QStringLiteral("../x"), QString()}) {
        TDlgProgUpdate other;
        EXPECT_FALSE(other.Prepare(bad));
    }
}

TEST_F(OnlineUpdateTest, SettingsShowTheLastSearchAndStoreOnlyWhenTaken)
{
    const QDate today = QDate::currentDate();
    // The day is passed in, so the words for today and yesterday do not depend on the clock; older
    // dates are written as day.month.year.
    EXPECT_EQ(LastUpdateSearchText(NoUpdateSearchDate(), today), QStringLiteral("Noch nie"));
    EXPECT_EQ(LastUpdateSearchText(today, today), QStringLiteral("Heute"));
    EXPECT_EQ(LastUpdateSearchText(today.addDays(-1), today), QStringLiteral("Gestern"));
    EXPECT_EQ(LastUpdateSearchText(QDate(2025, 3, 7), QDate(2026, 1, 1)), QStringLiteral("07.03.2025"));

    TProgOptionen& options = GetProgOptionen();
    options.UpdIntervall = uiTaeglich;
    options.UpdLastSearch = today.addDays(-1);
    // Puts the daily interval into the file, so that a dialog that stored nothing can be told from
    // one that did.
    options.WriteOptUpdate();
    const QString other = dir.filePath(QStringLiteral("Anderswo"));
    QDir().mkpath(other);
    // mrNo comes first: it must leave options and file alone, and the second round relies on that
    // when it again expects the daily button to be preset.
    for (const int answer : {int(mrNo), int(mrYes)}) {
        // Serves two dialogs: the settings, and the folder choice that opens inside them through
        // BtnDownloadPathClick.
        runner->Answer = [&](QDialog* Dialog) {
            if (auto* folder = qobject_cast<TDlgSelectDirectory*>(Dialog)) {
                folder->DirTreeView1->Reload();
                folder->DirTreeView1->SetDirectory(other);
                folder->BtnOK->click();
                return folder->result();
            }
            auto* settings = qobject_cast<TDlgProgUpdateEinst*>(Dialog);
            if (!settings)
                return -1;
            settings->show();
            settings->activateWindow();
            QCoreApplication::processEvents();
            EXPECT_EQ(settings->TxtLastSearch->text(), QStringLiteral("Gestern"));
            // Button 1 stands for the daily interval, button 2 for the weekly one, as the stored
            // values below show.
            EXPECT_TRUE(settings->FIntervall->button(1)->isChecked());
            settings->FIntervall->button(2)->setChecked(true);
            settings->BtnDownloadPathClick();
            if (answer == mrYes)
                savePng(*settings, QStringLiteral("update-settings.png"));
            return answer;
        };
        TDlgProgUpdateEinst::Execute();
        TMyMemIniFile ini(dir.filePath(QStringLiteral("optionen.ini")));
        const int stored = ini.ReadInteger(QStringLiteral("Update"), QStringLiteral("Intervall"), 0);
        const QString folder = ini.ReadString(QStringLiteral("Update"), QStringLiteral("DownloadPath"), QString());
        if (answer == mrNo) {
            EXPECT_EQ(stored, int(uiTaeglich));
            EXPECT_EQ(options.UpdIntervall, uiTaeglich);
            EXPECT_EQ(folder, downloads() + QLatin1Char('/'));
        } else {
            EXPECT_EQ(stored, int(uiWoechtlich));
            EXPECT_EQ(folder, other + QLatin1Char('/'));
        }
    }
}

TEST_F(OnlineUpdateTest, FirstRunQuestionStoresItsChoiceHoweverClosed)
{
    for (const int answer : {int(mrOk), int(mrCancel)}) {
        // Options and file both go, so each round is a first run again.
        FreeProgOptionen();
        QFile::remove(dir.filePath(QStringLiteral("optionen.ini")));
        GetProgOptionen().ReadOptions(dir.filePath(QStringLiteral("optionen.ini")));
        // The running version itself: a search that does run finds nothing newer, so the check
        // returns false in both rounds.
        serveVersion("5.01\r\n");
        runner->Answer = [answer](QDialog* Dialog) {
            auto* question = qobject_cast<TDlgProgUpdateStart*>(Dialog);
            if (!question)
                return -1;
            EXPECT_TRUE(question->FIntervall->button(1)->isChecked());
            // In the cancelled round button 3, never, is chosen first, to show that the choice is
            // stored all the same; in the other the preset daily button stays.
            question->FIntervall->button(3)->setChecked(answer == mrCancel);
            return answer;
        };
        runner->Titles.clear();
        EXPECT_FALSE(CheckProgUpdateAtStart());
        EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Automatisches Programm-Update:")});
        TMyMemIniFile ini(dir.filePath(QStringLiteral("optionen.ini")));
        const int stored = ini.ReadInteger(QStringLiteral("Update"), QStringLiteral("Intervall"), 0);
        EXPECT_EQ(stored, answer == mrCancel ? int(uiNie) : int(uiTaeglich));
        // The daily search ran once; never: not at all.
        EXPECT_EQ(server.Count(kUpdateBase + QStringLiteral("FWK.txt")), answer == mrCancel ? 0 : 1);
        // The second round has to count its requests from zero.
        server.ClearLog();
    }
}

} // namespace
