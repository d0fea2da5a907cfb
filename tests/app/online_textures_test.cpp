// Texture packages against the test server: the check thread and its safe names, the announcement once, the list
// with its new marks, and installing only pictures into the texture folder, whatever a package holds.
#include "online_fixture.h"

#include "app/online/dlgtexturedownload.h"
#include "app/online/onlinewire.h"
#include "app/online/texturpaket.h"
#include "fills/textures/textures.h"
#include "foundation/options.h"
#include "foundation/ziparchive.h"
#include "foundation/zentral.h"
#include "widgets/modalresults.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using namespace onlinetest;

namespace {

// Exercises the chain of a texture package: a check fetches the list of info files from the
// server, the dialog offers what it found, and the ticked packages are downloaded, checked and
// installed. Tests of the fixture set listing and the routes, run the dialog through the runner
// and then compare files on disk, the program's texture list and the recorded messages. The
// package list, the options and the textures are global, so the fixture resets them around each
// test. The last two tests need no server and call the installer or the name check directly.
const QString kTexturBase = QLatin1String(OnlineWire::TexturBase);

// The bytes of a package whose one entry states Size bytes in both of its headers.
QByteArray forgedSizePackage(quint32 Size)
{
    QByteArray zip = ZipPackage({{QStringLiteral("riesig.png"), PngPicture(Qt::blue)}});
    const qsizetype local = zip.indexOf(QByteArrayView("PK\x03\x04", 4));
    const qsizetype central = zip.indexOf(QByteArrayView("PK\x01\x02", 4));
    // ZIP numbers are little-endian, and the uncompressed size sits at offset 22 of the local
    // header and 24 of the central one. 0x80000000 is written as 00 00 00 80. The packed data
    // stays as it was, so only the stated size is wrong.
    for (int i = 0; i < 4; ++i) {
        zip[local + 22 + i] = char((Size >> (8 * i)) & 0xFF);
        zip[central + 24 + i] = char((Size >> (8 * i)) & 0xFF);
    }
    return zip;
}

// data holds the pattern folder and optionsDir the options file, apart from each other so that
// FilesBelow(data.path()) lists nothing but what an installation wrote.
struct OnlineTexturesTest : OnlineTest {
    QTemporaryDir data;
    QTemporaryDir optionsDir;
    const TFolderGuard folders;
    QStringList listing;
    // Counts the answered listing requests; a test that expects 1 proves that the dialog used the
    // check already started instead of asking again.
    int listings = 0;
    int listingDelayMs = 0;
    // The program's texture list as it was: the textures a download adds go again, so that a later test's fill
    // picker does not find them.
    QList<TGPTexture*> texturesBefore;

    // Waits for the loading first, so that the snapshot is not taken from a half filled list. The
    // pointers are not owned by the result and serve as identities. Static, as the library test
    // below has no fixture object.
    static QList<TGPTexture*> textures()
    {
        GPTextures().WaitForLoad();
        TStringObjects<TGPTexture> items;
        GPTextures().FillItems(items);
        QList<TGPTexture*> result;
        for (const auto& item : items)
            result << item.second;
        return result;
    }

    // The base comes first, as its command handler is replaced here. Freeing the options drops
    // what the base set in them; the new ones are read from a file in this test's own folder.
    void SetUp() override
    {
        OnlineTest::SetUp();
        texturesBefore = textures();
        FreeTexturePackages();
        FreeProgOptionen();
        GetProgOptionen().ReadOptions(optionsDir.filePath(QStringLiteral("optionen.ini")));
        FillPatternFolder = data.filePath(QStringLiteral("Füllmuster")) + QLatin1Char('/');
        // Only the parent folder is made below, so the installation has to make this one.
        TextureFolder = FillPatternFolder + QStringLiteral("Texturen/");
        QDir().mkpath(FillPatternFolder);
        server.OnCommand = [this](const QString& Command, const QString&) {
            if (Command == QLatin1String(OnlineWire::CmdTextFiles)) {
                ++listings;
                TRoute route = TTestHttpsServer::StreamAnswer(TextFilesListing(listing), 77);
                route.DelayMs = listingDelayMs;
                return route;
            }
            return TTestHttpsServer::TextAnswer(QStringLiteral("EC=") + Command);
        };
    }

    void TearDown() override
    {
        for (TGPTexture* texture : textures())
            if (!texturesBefore.contains(texture))
                GPTextures().Delete(texture);
        FreeTexturePackages();
        FreeProgOptionen();
        OnlineTest::TearDown();
    }

    // Serves only the bytes: for the package to be offered, its name with .txt must also stand in
    // listing.
    void servePackage(const QString& Name, const QByteArray& Zip, const QByteArray& Info = "Infos")
    {
        TRoute zip;
        zip.Body = Zip;
        server.SetRoute(kTexturBase + Name + QStringLiteral(".zip"), zip);
        TRoute info;
        info.Body = Info;
        server.SetRoute(kTexturBase + Name + QStringLiteral(".ti"), info);
    }

    // Opens the dialog in the menu's use and ticks the packages named.
    bool downloadTicked(const QStringList& Names)
    {
        // The click runs within the handler, so the dialog's result is read after it. Names are
        // matched against the item texts, without an extension, and one that is not listed has no
        // effect. An ETexturPaket from the installation reaches the caller.
        runner->Answer = [Names](QDialog* Dialog) {
            auto* dialog = qobject_cast<TDlgTextureDownload*>(Dialog);
            if (!dialog)
                return -1;
            for (int i = 0; i < dialog->CLBTexturen->count(); ++i) {
                QListWidgetItem* item = dialog->CLBTexturen->item(i);
                item->setCheckState(Names.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
            }
            EXPECT_EQ(dialog->BtnDownload->isEnabled(), !Names.isEmpty());
            dialog->BtnDownload->click();
            return dialog->result();
        };
        return TDlgTextureDownload::Execute(false);
    }
};

// Ten entries, four kept. Folder parts are cut off, so sub/b.jpg, ../c.png and /d.png land beside
// a.png. The texts and the exe fail on their extension, fake.png on its contents; verweis.png is a
// link and .versteckt.png a hidden name.
TEST_F(OnlineTexturesTest, OnlyPicturesUnderTheirBaseNamesAreWrittenAndRegistered)
{
    listing = {QStringLiteral("Natur.txt")};
    const QList<TZipItem> items{
        {QStringLiteral("a.png"), PngPicture(Qt::red)},
        {QStringLiteral("sub/b.jpg"), JpegPicture(Qt::green, QStringLiteral("b"))},
        {QStringLiteral("../c.png"), PngPicture(Qt::blue)},
        {QStringLiteral("/d.png"), PngPicture(Qt::yellow)},
        {QStringLiteral("readme.txt"), "Nur ein Text"},
        {QStringLiteral("x.TXT"), "Noch ein Text"},
        {QStringLiteral("fake.png"), "kein Bild, nur Text"},
        {QStringLiteral("x.exe"), "MZ\x90\0\3\0\0\0\4\0"},
        {QStringLiteral("verweis.png"), "/etc/passwd", true},
        {QStringLiteral(".versteckt.png"), PngPicture(Qt::gray)},
    };
    // The info text arrives as Latin-1 (fc and e4 for the umlauts) and is checked below to be
    // UTF-8 on disk.
    servePackage(QStringLiteral("Natur"), ZipPackage(items), "Bl\xfcten und Bl\xe4tter");
    GPTextures().WaitForLoad();
    const int before = GPTextures().Count();
    EXPECT_TRUE(downloadTicked({QStringLiteral("Natur")}));
    // Looks at the whole data folder, so a ../c.png written one level above Texturen would show
    // up.
    EXPECT_EQ(FilesBelow(data.path()),
              QStringList({QStringLiteral("Füllmuster/Natur.txt"), QStringLiteral("Füllmuster/Texturen/a.png"),
                           QStringLiteral("Füllmuster/Texturen/b.jpg"), QStringLiteral("Füllmuster/Texturen/c.png"),
                           QStringLiteral("Füllmuster/Texturen/d.png")}));
    EXPECT_EQ(GPTextures().Count(), before + 4);
    for (const char* name : {"a", "b", "c", "d"})
        EXPECT_NE(GPTextures().FindTexture(QLatin1String(name)), TGPTextures::Placeholder()) << name;
    QFile info(FillPatternFolder + QStringLiteral("Natur.txt"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(info.readAll()), QStringLiteral("Blüten und Blätter"));

    // The next check no longer lists it: its info file is there.
    FreeTexturePackages();
    // With the package list dropped, a new check asks the server again, whose listing still names
    // Natur.txt.
    StartTextureCheck();
    WaitForTextureCheck();
    ASSERT_NE(TexturePackages(), nullptr);
    EXPECT_TRUE(TexturePackages()->isEmpty());
    runner->Titles.clear();
    EXPECT_FALSE(TDlgTextureDownload::Execute(false));
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Keine neue Füllmuster!")});
}

// Aaa is good and comes before the damaged package, so each failure also shows that earlier work
// is kept. In the second round its info file already exists and it is no longer offered; naming it
// again then changes nothing.
TEST_F(OnlineTexturesTest, ForgedAndForeignPackagesRaiseTheMessageAndWriteNothing)
{
    listing = {QStringLiteral("Aaa.txt"), QStringLiteral("Bbb.txt"), QStringLiteral("Ccc.txt")};
    servePackage(QStringLiteral("Aaa"), ZipPackage({{QStringLiteral("gut.png"), PngPicture(Qt::red)}}));
    servePackage(QStringLiteral("Bbb"), forgedSizePackage(0x80000000u));
    servePackage(QStringLiteral("Ccc"), "<html><body>Wartungsarbeiten</body></html>");
    for (const QString& name : {QStringLiteral("Bbb"), QStringLiteral("Ccc")}) {
        FreeTexturePackages();
        try {
            downloadTicked({QStringLiteral("Aaa"), name});
            ADD_FAILURE() << "no exception for " << name.toStdString();
        } catch (const ETexturPaket& e) {
            EXPECT_EQ(
                e.Message(),
                QStringLiteral("Das Füllmuster-Paket \"%1\" ist beschädigt und wurde nicht installiert.").arg(name));
        }
        // The package before stays installed; of the damaged one nothing is there.
        EXPECT_EQ(FilesBelow(data.path()),
                  QStringList({QStringLiteral("Füllmuster/Aaa.txt"), QStringLiteral("Füllmuster/Texturen/gut.png")}))
            << name.toStdString();
    }
    // Checked before anything is inflated or written, whatever the order of the entries.
    const QByteArray mixed = ZipPackage(
        {{QStringLiteral("erst.png"), PngPicture(Qt::red)}, {QStringLiteral("dann.png"), PngPicture(Qt::green)}});
    QByteArray forged = mixed;
    // Finds the headers of the second entry: the last central header, and the first local one from
    // position 4 on, which skips the signature at 0.
    const qsizetype second = forged.lastIndexOf(QByteArrayView("PK\x01\x02", 4));
    const qsizetype secondLocal = forged.indexOf(QByteArrayView("PK\x03\x04", 4), 4);
    // At offset 3 from the start of each size field lies its highest byte, where 0x10 stands for
    // 0x10000000.
    for (const qsizetype at : {second + 24, secondLocal + 22}) {
        forged[at + 3] = char(0x10); // 256 MiB more
    }
    QTemporaryDir target;
    // The first entry is sound, so an installer that wrote while still checking would leave
    // erst.png here.
    EXPECT_THROW(InstallTexturPaket(QStringLiteral("Gemischt"), forged, target.path()), ETexturPaket);
    EXPECT_TRUE(FilesBelow(target.path()).isEmpty());
}

// A package that does not arrive is told as such, not as a damaged one; the packages before it stay installed.
TEST_F(OnlineTexturesTest, APackageThatDoesNotArriveSaysWhy)
{
    listing = {QStringLiteral("Aaa.txt"), QStringLiteral("Bbb.txt")};
    servePackage(QStringLiteral("Aaa"), ZipPackage({{QStringLiteral("gut.png"), PngPicture(Qt::red)}}));
    struct Case {
        const char* What;
        TRoute Route;
        QString Says;
    };
    TRoute silent;
    silent.Silent = true;
    TRoute failing;
    failing.Status = 500;
    failing.Body = QByteArray(200, 'x');
    const Case cases[] = {
        {"a peer that never answers", silent, QStringLiteral("nicht rechtzeitig geantwortet")},
        {"a server error", failing, QStringLiteral("Status 500")},
    };
    configure(server.Address(), 1500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Bbb left no info file in the round before, so the new check offers it again, now with
        // the next failure.
        FreeTexturePackages();
        server.SetRoute(kTexturBase + QStringLiteral("Bbb.zip"), c.Route);
        QString message;
        try {
            downloadTicked({QStringLiteral("Aaa"), QStringLiteral("Bbb")});
        } catch (const ETexturPaket& e) {
            message = e.Message();
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("Das Füllmuster-Paket \"Bbb\" konnte nicht geladen werden: ")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.Says)) << message.toStdString();
        EXPECT_EQ(FilesBelow(data.path()),
                  QStringList({QStringLiteral("Füllmuster/Aaa.txt"), QStringLiteral("Füllmuster/Texturen/gut.png")}));
    }
}

// Of the six names two survive the check: a parent path, a hidden name, a backslash and a line
// break each drop one. Herbst is marked beforehand and so counts as known: it is listed, but
// neither ticked nor shown as new.
TEST_F(OnlineTexturesTest, AnnouncedOnceUnsafeNamesDroppedAndNewOnesMarked)
{
    listing = {QStringLiteral("Winter.txt"), QStringLiteral("../Boese.txt"),   QStringLiteral(".Versteckt.txt"),
               QStringLiteral("a\\b.txt"),   QStringLiteral("Zeile\nNeu.txt"), QStringLiteral("Herbst.txt")};
    GetProgOptionen().TextureMark(QStringLiteral("Herbst"));
    // Started before the dialog, so that listings == 1 shows the announcement used this check.
    StartTextureCheck();
    QStringList shown;
    QList<bool> ticked;
    QList<bool> marked;
    runner->Answer = [&](QDialog* Dialog) {
        auto* dialog = qobject_cast<TDlgTextureDownload*>(Dialog);
        if (!dialog)
            return -1;
        dialog->show();
        dialog->activateWindow();
        // Sorted, Herbst is row 0 and Winter row 1; selecting Winter brings the text of Winter.ti
        // into LbInfo.
        dialog->CLBTexturen->setCurrentRow(1);
        QCoreApplication::processEvents();
        for (int i = 0; i < dialog->CLBTexturen->count(); ++i) {
            QListWidgetItem* item = dialog->CLBTexturen->item(i);
            shown.append(item->text());
            ticked.append(item->checkState() == Qt::Checked);
            marked.append(item->data(TDlgTextureDownload::NewRole).toBool());
        }
        EXPECT_EQ(dialog->LbInfo->text(), QStringLiteral("Eisblumen und Raureif"));
        savePng(*dialog, QStringLiteral("texture-download.png"));
        return int(mrCancel);
    };
    TRoute info;
    info.Body = "Eisblumen und Raureif";
    server.SetRoute(kTexturBase + QStringLiteral("Winter.ti"), info);
    // Yes to the announcement's question leads on to the package dialog, which the handler then
    // cancels, hence the false.
    runner->Result = mrYes;
    EXPECT_FALSE(TDlgTextureDownload::Execute(true));
    ASSERT_GE(runner->Texts.size(), 1);
    EXPECT_EQ(runner->Titles.first(), QStringLiteral("Neue Füllmuster gefunden!"));
    const QString question = runner->Texts.first();
    EXPECT_TRUE(question.contains(QStringLiteral("Es wurde ein neues Füllmusterpakete auf dem Server gefunden.")));
    EXPECT_TRUE(question.contains(QStringLiteral("Möchten Sie dieses nun laden und installieren?")));
    EXPECT_TRUE(question.contains(QStringLiteral("Hinweis: Sie können das Paket auch später unter ")));
    EXPECT_EQ(shown, QStringList({QStringLiteral("Herbst"), QStringLiteral("Winter")}));
    EXPECT_EQ(ticked, QList<bool>({false, true}));
    EXPECT_EQ(marked, QList<bool>({false, true}));
    EXPECT_EQ(listings, 1);
    // The announcement marks the package by itself; cancelling the dialog does not take that back.
    EXPECT_FALSE(GetProgOptionen().TextureNotMarked(QStringLiteral("Winter")));

    // Announced once: the next announcement stays silent.
    runner->Titles.clear();
    EXPECT_FALSE(TDlgTextureDownload::Execute(true));
    EXPECT_TRUE(runner->Titles.isEmpty());
}

TEST_F(OnlineTexturesTest, TheDialogWaitsForTheCheckThread)
{
    listing = {QStringLiteral("Sommer.txt"), QStringLiteral("Fruehling.txt")};
    // Set before the check starts, as the route takes the delay at the moment of the request. The
    // dialog is thus asked for while the list is still on its way.
    listingDelayMs = 600;
    StartTextureCheck();
    // Keeps a dialog that never came up apart from one with an empty list.
    int count = -1;
    runner->Answer = [&](QDialog* Dialog) {
        if (auto* dialog = qobject_cast<TDlgTextureDownload*>(Dialog)) {
            count = dialog->CLBTexturen->count();
            return int(mrCancel);
        }
        return -1;
    };
    EXPECT_FALSE(TDlgTextureDownload::Execute(false));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(listings, 1);
}

// libzip is loaded with the first package: where it is missing, the message says so and nothing is written.
TEST(TexturPaketLibrary, MissingZipLibraryIsNamedAndNothingIsWritten)
{
    // Built before the library name is swapped; the swap concerns TZipReader, whereas ZipPackage
    // calls libzip directly.
    const QByteArray package = ZipPackage({{QStringLiteral("gut.png"), PngPicture(Qt::red)}});
    QTemporaryDir target;
    const QList<TGPTexture*> texturesBefore = OnlineTexturesTest::textures();
    TZipReader::SetLibraryForTesting(QStringLiteral("libzip-fehlt.so.99"));
    QString message;
    try {
        InstallTexturPaket(QStringLiteral("Aaa"), package, target.path());
    } catch (const ETexturPaket& e) {
        message = e.Message();
    }
    TZipReader::SetLibraryForTesting(QString());
    EXPECT_EQ(message, QStringLiteral("Das Füllmuster-Paket \"Aaa\" wurde nicht installiert. ZIP-Archive können nicht "
                                      "gelesen werden: die Bibliothek \"libzip-fehlt.so.99\" fehlt."));
    EXPECT_TRUE(FilesBelow(target.path()).isEmpty());
    // The same bytes install now, so the failed attempt left nothing behind that blocks a later
    // one.
    EXPECT_EQ(InstallTexturPaket(QStringLiteral("Aaa"), package, target.path()).size(), 1);
    // The installed texture joins the program's list: later tests must not find it there.
    for (TGPTexture* texture : OnlineTexturesTest::textures())
        if (!texturesBefore.contains(texture))
            GPTextures().Delete(texture);
}

// The last extension decides, so a.png.exe is refused; .png alone has no base name and png no dot.
TEST(TexturPaketNames, PictureExtensionsInAnyCase)
{
    for (const char* yes : {"a.png", "b.JPG", "c.jpeg", "d.Bmp", "e.tif", "f.TIFF", "g.gif"})
        EXPECT_TRUE(IsTexturPictureName(QLatin1String(yes))) << yes;
    for (const char* no : {"x.TXT", "x.exe", "png", ".png", "a.png.exe", "a.svg"})
        EXPECT_FALSE(IsTexturPictureName(QLatin1String(no))) << no;
}

} // namespace
