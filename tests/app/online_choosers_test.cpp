// The template and gallery choosers as the user meets them, against the test server: consent once, catalogues
// read once, previews arriving in the background, downloads checked, and the messages of every failure.
#include "online_fixture.h"

#include "app/imagesourcechoosers.h"
#include "app/network/netloader.h"
#include "app/online/httpclient.h"
#include "app/online/bildergalerie.h"
#include "app/online/bildergaleriedlg.h"
#include "app/online/onlinesettings.h"
#include "app/online/onlinewire.h"
#include "app/online/previewloader.h"
#include "app/online/vorlagen.h"
#include "app/online/vorlagendlg.h"
#include "drawing/images/cryptclass.h"
#include "editors/imagesource/imagesourceservices.h"
#include "foundation/filer.h"
#include "foundation/options.h"
#include "foundation/zipstream.h"
#include "platform/codepage.h"
#include "tests/app/walks_fixture.h"
#include "tests/common/layout_fixture.h"
#include "tests/common/window_input.h"
#include "widgets/modalresults.h"
#include "widgets/pictureview.h"

#include <QBuffer>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>

using namespace onlinetest;

namespace {

// The paths are put together from the OnlineWire constants, so the routes the tests register and
// the requests they count use the same strings.
const QString kVorlagenBase = QLatin1String(OnlineWire::VorlagenBase);
const QString kGalerie = QLatin1String(OnlineWire::GalerieOrt) + QLatin1String(OnlineWire::GalerieOrt2);

struct OnlineVorlagenTest : OnlineTest {
    // The exact bytes served as Torte.fwl, kept so that a test can compare the stream it gets back
    // byte for byte.
    QByteArray layout;

    // Sets the table for the whole group: three previews but a single .fwl route. Torte is thus
    // the one template that can be opened, while Kerzen can be shown and picked but fails at the
    // download, which AFailedDownloadTellsTheUserAndGivesFalse depends on.
    void SetUp() override
    {
        OnlineTest::SetUp();
        layout = LayoutBytes();
        serveListing(QLatin1String(OnlineWire::VorlagenMarker));
        const QList<std::pair<QString, QColor>> torten{{QStringLiteral("Torte"), QColor(200, 60, 60)},
                                                       {QStringLiteral("Kerzen"), QColor(60, 120, 200)},
                                                       {QStringLiteral("Ballons"), QColor(60, 160, 80)}};
        for (const auto& [name, color] : torten) {
            TRoute jpeg;
            jpeg.Body = JpegPicture(color, name);
            server.SetRoute(kVorlagenBase + QStringLiteral("FWK/Geburtstag/") + name + QStringLiteral(".jpg"), jpeg);
        }
        TRoute file;
        file.Body = layout;
        server.SetRoute(kVorlagenBase + QStringLiteral("FWK/Geburtstag/Torte.fwl"), file);
    }

    void serveListing(const QString& Marker)
    {
        // Each folder covers a rule of the category list. Geburtstag has five entries but counts
        // 3, since Torte.fwl and the upper-case Alt.JPG are left out. Leer holds only a text file
        // and is still listed, with 0. "Gru:ße" is the wire form of an umlaut and has to appear as
        // "Grüße".
        const QByteArray listing = VorlagenListing(
            Marker, {{QStringLiteral("Geburtstag"),
                      {QStringLiteral("Torte.jpg"), QStringLiteral("Torte.fwl"), QStringLiteral("Kerzen.jpg"),
                       QStringLiteral("Ballons.jpg"), QStringLiteral("Alt.JPG")}},
                     {QStringLiteral("Leer"), {QStringLiteral("liesmich.txt")}},
                     {QStringLiteral("Gru:ße"), {QStringLiteral("Gru:ße Bild.jpg")}}});
        // The listing is captured by value because the handler is called long after this function
        // has returned. Commands other than the directory one are answered with "EC=" and their
        // own name, which the connection check accepts; "EC=?" in the test without a connection is
        // the counterpart it refuses.
        server.OnCommand = [listing](const QString& Command, const QString&) {
            if (Command == QLatin1String(OnlineWire::CmdDirEntries))
                return TTestHttpsServer::StreamAnswer(listing, 200);
            return TTestHttpsServer::TextAnswer(QStringLiteral("EC=") + Command);
        };
    }

    // Runs the entry operation with Script answering the chooser.
    bool choose(const std::function<int(TDlgVorlagen*)>& Script, QBuffer& Stream, QString& Name)
    {
        // Only the template chooser goes to Script. For other dialogs -1 leaves the answer to
        // runner->Result, so a test accepts or declines the consent box by setting that field.
        runner->Answer = [Script](QDialog* Dialog) {
            if (auto* chooser = qobject_cast<TDlgVorlagen*>(Dialog))
                return Script(chooser);
            return -1;
        };
        // Opened for both directions: the chosen template is written into it and the test then
        // reads it back.
        Stream.open(QIODevice::ReadWrite);
        return VorlageAuswaehlen(QStringLiteral("Karten-Vorlage auswählen:"), QStringLiteral("Anlässe:"), &Stream,
                                 Name);
    }

    // Counts the logged commands that contain the text "CMD=" plus Command. It is a substring
    // match, so a command whose name merely begins the same would be counted too.
    int commands(const char* Command) const
    {
        return int(server.Commands.filter(QStringLiteral("CMD=") + QLatin1String(Command)).size());
    }
};

// Returns the row texts in display order, so comparing the result with a list checks the sorting
// as well as the captions.
QStringList onlineChooserListTexts(const QListWidget* List)
{
    QStringList texts;
    for (int i = 0; i < List->count(); ++i)
        texts.append(List->item(i)->text());
    return texts;
}

// A condition for waitFor. The items are untyped pointers, so it may only be given a view filled
// with TVorlagenInfo. An empty view counts as done, which is why callers show a category first.
bool allVorlagenPreviewsDone(const TPictureView* View)
{
    for (void* item : View->Items())
        if (!static_cast<TVorlagenInfo*>(item)->ImageDone())
            return false;
    return true;
}

// Two things are remembered between calls, the consent and the listing, while the connection is
// checked anew each time. The counts at the end tell these apart.
TEST_F(OnlineVorlagenTest, ConsentOnceAndTheListingOnceOverTwoCalls)
{
    QBuffer stream;
    QString name;
    // Declining the consent requests nothing.
    runner->Result = mrCancel;
    // The script would cancel the chooser as well, so false alone proves little. The empty log and
    // the missing VorlagenInfos show that it ended at the consent box.
    EXPECT_FALSE(choose([](TDlgVorlagen*) { return int(mrCancel); }, stream, name));
    EXPECT_TRUE(server.Log.isEmpty());
    EXPECT_EQ(VorlagenInfos(), nullptr);

    // 1 accepts the consent box. The titles are cleared so that the count below covers just the
    // two calls that follow, not the declined one.
    runner->Result = 1;
    runner->Titles.clear();
    QStringList shown;
    const auto look = [&](TDlgVorlagen* Dialog) {
        shown = onlineChooserListTexts(Dialog->LBVerzeichnisse);
        EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Karten-Vorlage auswählen:"));
        EXPECT_EQ(Dialog->LbKategorien->text(), QStringLiteral("Anlässe:"));
        EXPECT_FALSE(Dialog->BtnOK->isEnabled());
        return int(mrCancel);
    };
    EXPECT_FALSE(choose(look, stream, name));
    EXPECT_FALSE(choose(look, stream, name));
    EXPECT_EQ(runner->Titles.count(QStringLiteral("Vorlage auswählen ...")), 1);
    EXPECT_EQ(commands(OnlineWire::CmdDirEntries), 1);
    // Two checks against one directory command: the second call reused the listing but still asked
    // whether the server answers.
    EXPECT_EQ(commands(OnlineWire::CmdCheck), 2);
    // value(0) yields an empty string when no such command was logged, so a missing request fails
    // the comparison instead of indexing past the end.
    EXPECT_EQ(server.Commands.filter(QStringLiteral("CMD=DIRLS")).value(0),
              QStringLiteral("CMD=DIRLS&FOLDER=FWK&REC=1"));
    // Sorted, umlauts restored, only ".jpg" entries counted.
    EXPECT_EQ(shown,
              QStringList({QStringLiteral("Geburtstag (3)"), QStringLiteral("Grüße (1)"), QStringLiteral("Leer (0)")}));
}

TEST_F(OnlineVorlagenTest, AWrongMarkerGivesNoCategoriesAndNoMessage)
{
    serveListing(QStringLiteral("XXXXX"));
    QBuffer stream;
    QString name;
    // Starts at -1 so that a 0 afterwards proves the chooser was really opened and had no
    // categories, rather than the script never having run.
    int count = -1;
    EXPECT_FALSE(choose(
        [&](TDlgVorlagen* Dialog) {
            count = Dialog->LBVerzeichnisse->count();
            return int(mrCancel);
        },
        stream, name));
    EXPECT_EQ(count, 0);
    // The complete list of dialogs: consent, then the chooser, with no error message between them.
    EXPECT_EQ(runner->Titles,
              QStringList({QStringLiteral("Vorlage auswählen ..."), QStringLiteral("Karten-Vorlage auswählen:")}));
}

TEST_F(OnlineVorlagenTest, NoConnectionShowsTheMessageNamingTheHost)
{
    // Replaces the handler from SetUp with an answer the connection check does not accept. The
    // server is still reachable, so it is the content of the answer that counts as no connection.
    server.OnCommand = [](const QString&, const QString&) {
        return TTestHttpsServer::TextAnswer(QStringLiteral("EC=?"));
    };
    QBuffer stream;
    QString name;
    EXPECT_FALSE(choose([](TDlgVorlagen*) { return int(mrCancel); }, stream, name));
    // Has to stop the test on failure, because the next lines index the second entry. The message
    // takes the place of the chooser, which never appears among the titles.
    ASSERT_EQ(runner->Titles.size(), 2);
    EXPECT_EQ(runner->Titles[1], QStringLiteral("Keine Verbindung!"));
    EXPECT_TRUE(runner->Texts[1].contains(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(VorlagenInfos(), nullptr);
}

// The network module is loaded with the first request: where it is missing, the message names it instead of
// blaming the connection, nothing is requested, and previews arrive empty so the cells show their names.
TEST_F(OnlineVorlagenTest, AMissingNetworkModuleIsNamedAndNothingIsRequested)
{
    const QString missing = QStringLiteral("/nicht/da/libfwk_network.so");
    // This setting is global and outlives the test. It is taken back below before the first
    // ASSERT, since a failing ASSERT leaves the function at once and would otherwise leave later
    // tests without the module.
    SetNetModuleForTesting(missing);
    QBuffer stream;
    QString name;
    // The script would accept the chooser if it came up, so a false result here means the failure
    // was noticed before that.
    const bool chosen = choose([](TDlgVorlagen*) { return int(mrOk); }, stream, name);

    TPreviewLoader loader;
    QList<const void*> loaded;
    int nonNull = 0;
    // Records the key of each delivery and counts the images that are not null. Every request is
    // expected to be answered, even when nothing could be loaded.
    loader.OnLoaded = [&](const void* Key, const QImage& Image) {
        loaded << Key;
        nonNull += Image.isNull() ? 0 : 1;
    };
    // These two serve only as distinct addresses for the loader's keys; their values are never
    // read. They must stay separate objects, or the order check below could not tell the requests
    // apart.
    const int first = 0;
    const int second = 0;
    const QString url = server.Address() + kVorlagenBase + QStringLiteral("FWK/Geburtstag/Torte.jpg");
    loader.Request(&first, url, QSize(80, 60));
    loader.RequestPainted(&second, url, QSize(80, 60));
    // Deliveries come in the background, so the test waits for both before the module setting is
    // reset. Request and RequestPainted are both covered, as each has to report back.
    EXPECT_TRUE(waitFor([&] { return loaded.size() == 2; }));
    SetNetModuleForTesting(QString());

    EXPECT_FALSE(chosen);
    ASSERT_EQ(runner->Titles.size(), 2);
    EXPECT_EQ(runner->Titles[1], QStringLiteral("Keine Verbindung!"));
    EXPECT_TRUE(runner->Texts[1].contains(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(runner->Texts[1].contains(QStringLiteral("die Bibliothek \"%1\" fehlt.").arg(missing)))
        << runner->Texts[1].toStdString();
    EXPECT_EQ(loaded, (QList<const void*>{&first, &second}));
    EXPECT_EQ(nonNull, 0);
    // No download was started at all: the empty images come from the missing module and not from
    // failed requests.
    EXPECT_EQ(loader.Started(), 0);
    EXPECT_EQ(server.Log, QStringList());
    EXPECT_EQ(VorlagenInfos(), nullptr);

    // With the module in its place the same client connects.
    EXPECT_TRUE(HTTPClient().CheckConnection());
    // The log was empty until here, so an entry can only come from this check. It also shows that
    // the earlier failure to load the module is not remembered.
    EXPECT_FALSE(server.Log.isEmpty());
}

// A click on the row already shown must not fill the view again, since that would drop the
// selection and disable the button. A click on another row must do just that.
TEST_F(OnlineVorlagenTest, ClickingTheShownCategoryKeepsTheChoice)
{
    QBuffer stream;
    QString name;
    EXPECT_FALSE(choose(
        [&](TDlgVorlagen* Dialog) {
            Dialog->show();
            Dialog->activateWindow();
            QListWidget* list = Dialog->LBVerzeichnisse;
            // visualItemRect gives viewport coordinates, so the click has to go to the viewport
            // and not to the list itself.
            const auto clickRow = [&](int Row) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(Row)).center());
            };
            clickRow(0);
            // The view sorts by name: Ballons is item 0, Kerzen 1 and Torte 2. The indices used in
            // these tests rely on that order, not on the order of the listing.
            EXPECT_EQ(Dialog->PVVorlagen->Count(), 3);
            Dialog->PVVorlagen->SetSelectedItem(Dialog->PVVorlagen->Item(1));
            EXPECT_TRUE(Dialog->BtnOK->isEnabled());
            EXPECT_EQ(Dialog->TxtAktuell->text(), QStringLiteral("Kerzen"));
            clickRow(0);
            EXPECT_TRUE(Dialog->BtnOK->isEnabled());
            EXPECT_EQ(Dialog->SelectedVorlage()->Name(), QStringLiteral("Kerzen"));
            EXPECT_EQ(Dialog->TxtAktuell->text(), QStringLiteral("Kerzen"));
            clickRow(1);
            EXPECT_FALSE(Dialog->BtnOK->isEnabled());
            EXPECT_TRUE(Dialog->TxtAktuell->text().isEmpty());
            Dialog->hide();
            return int(mrCancel);
        },
        stream, name));
}

TEST_F(OnlineVorlagenTest, OpeningATemplateGivesALayoutTheReaderOpens)
{
    QBuffer stream;
    QString name;
    ASSERT_TRUE(choose(
        [&](TDlgVorlagen* Dialog) {
            Dialog->show();
            Dialog->activateWindow();
            Dialog->ShowKategorie(0);
            // Previews arrive in the background, the cells showing their names meanwhile.
            EXPECT_TRUE(waitFor([&] { return allVorlagenPreviewsDone(Dialog->PVVorlagen); }));
            Dialog->PVVorlagen->SetSelectedItem(Dialog->PVVorlagen->Item(2));
            // Painted at once rather than through the event queue, so that the saved picture
            // already shows the selection just made.
            Dialog->repaint();
            savePng(*Dialog, QStringLiteral("templates-chooser.png"));
            const QImage shot = Dialog->PVVorlagen->grab().toImage();
            // The first cell (Ballons, green) shows its picture.
            const QColor inside = shot.pixelColor(Dialog->PVVorlagen->ClientRect().left() + 60,
                                                  Dialog->PVVorlagen->ClientRect().top() + 140);
            // Ballons was drawn in (60, 160, 80), so green should exceed red by about 100. The
            // margin of 40 leaves room for JPEG loss, yet a white or grey cell, where both are
            // equal, fails.
            EXPECT_GT(inside.green(), inside.red() + 40);
            Dialog->BtnOK->click();
            Dialog->hide();
            return Dialog->result();
        },
        stream, name));
    EXPECT_EQ(name, QStringLiteral("Torte"));
    // The stream is handed over rewound. ReadLayout below reads from the current position and
    // would find nothing if it stood at the end of the written bytes.
    EXPECT_EQ(stream.pos(), 0);
    EXPECT_EQ(stream.data(), layout);
    // Beyond equal bytes, the real reader must accept the stream and find the card kind that was
    // stored.
    TLayoutFixture opened;
    EXPECT_TRUE(opened.datei.ReadLayout(stream, true).Ok());
    EXPECT_EQ(opened.karte.KartenArt(), kaA4_A4_Hochformat);
    // Each preview was fetched once.
    EXPECT_EQ(server.Count(kVorlagenBase + QStringLiteral("FWK/Geburtstag/Torte.jpg")), 1);
}

// Picks Kerzen, which has a preview but no .fwl on the server. The click on OK must leave the
// dialog without an accepting result, so that the call gives false.
TEST_F(OnlineVorlagenTest, AFailedDownloadTellsTheUserAndGivesFalse)
{
    QBuffer stream;
    QString name;
    EXPECT_FALSE(choose(
        [&](TDlgVorlagen* Dialog) {
            Dialog->ShowKategorie(0);
            Dialog->PVVorlagen->SetSelectedItem(Dialog->PVVorlagen->Item(1));
            Dialog->BtnOK->click();
            return Dialog->result();
        },
        stream, name));
    // last() needs a non-empty list, hence the ASSERT before it.
    ASSERT_GE(runner->Titles.size(), 1);
    EXPECT_EQ(runner->Titles.last(), QStringLiteral("Fehler beim Download!"));
    EXPECT_TRUE(runner->Texts.last().contains(QStringLiteral("Die Vorlage konnte nicht geladen werden.")));
    // Neither output may be touched by a failed download; the caller must not find a name without
    // a layout.
    EXPECT_TRUE(stream.data().isEmpty());
    EXPECT_TRUE(name.isEmpty());
}

// The middle of the cell of item Index, in the view's own coordinates.
QPoint cellCentre(const TPictureView* View, int Index)
{
    // Finds the cell by asking the view itself: every fourth pixel in both directions is tested
    // and the hits are averaged. Hits at x = 8, 12 and 16 give 12, for example. No knowledge of
    // the cell layout is needed, and for a partly visible cell the result is the middle of its
    // visible part.
    QPoint sum;
    int hits = 0;
    for (int y = 0; y < View->height(); y += 4)
        for (int x = 0; x < View->width(); x += 4)
            if (View->GetItemIndexAtPos(x, y) == Index) {
                sum += QPoint(x, y);
                ++hits;
            }
    // With no hits, as for an index that is not shown, the point lies outside the view, so a click
    // there picks nothing instead of a wrong cell.
    return hits > 0 ? sum / hits : QPoint(-100, -100);
}

// The chooser walked by mouse and keys through its window: a click or the arrow keys in the list show a category,
// a click on a cell picks its template; a double click or Return opens it, Escape leaves without one.
TEST_F(OnlineVorlagenTest, TheChooserByMouseAndKeys)
{
    // One way to leave the chooser: End performs it after the common walk has picked Torte, Chosen
    // and Name say what the call must then return.
    struct Case {
        const char* What;
        std::function<void(TDlgVorlagen*)> End;
        bool Chosen;
        QString Name;
    };
    // The event goes to the window at the cell's position mapped into it, not straight to the
    // view, so it takes the route of a real double click.
    const auto dclick = [](TDlgVorlagen* Dialog, int Index) {
        TPictureView* view = Dialog->PVVorlagen;
        QTest::mouseDClick(fwktest::windowOf(view), Qt::LeftButton, {},
                           fwktest::pointInWindow(view, cellCentre(view, Index)));
        QCoreApplication::processEvents();
    };
    const Case cases[] = {
        {"a double click on a cell", [&](TDlgVorlagen* Dialog) { dclick(Dialog, 2); }, true, QStringLiteral("Torte")},
        {"Return in the view", [](TDlgVorlagen* Dialog) { apptest::keyOn(Dialog->PVVorlagen, Qt::Key_Return); }, true,
         QStringLiteral("Torte")},
        {"Escape", [](TDlgVorlagen* Dialog) { apptest::keyOn(Dialog, Qt::Key_Escape); }, false, QString()},
    };
    // The stream and name are fresh in every round, so that the Escape case can prove they stay
    // empty after a template had been chosen before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QBuffer stream;
        QString name;
        const bool chosen = choose(
            [&](TDlgVorlagen* Dialog) {
                apptest::showOn(Dialog);
                QListWidget* list = Dialog->LBVerzeichnisse;
                apptest::clickOn(list->viewport(), list->visualItemRect(list->item(0)).center());
                EXPECT_EQ(Dialog->PVVorlagen->Count(), 3);
                // The arrow keys in the list show the next category and back, nothing chosen.
                apptest::keyOn(list, Qt::Key_Down);
                // One row down is "Grüße", which has a single picture; going back up must give the
                // three of Geburtstag again.
                EXPECT_EQ(Dialog->PVVorlagen->Count(), 1);
                EXPECT_FALSE(Dialog->BtnOK->isEnabled());
                apptest::keyOn(list, Qt::Key_Up);
                EXPECT_EQ(Dialog->PVVorlagen->Count(), 3);
                EXPECT_FALSE(Dialog->BtnOK->isEnabled());
                EXPECT_TRUE(Dialog->TxtAktuell->text().isEmpty());
                EXPECT_TRUE(waitFor([&] { return allVorlagenPreviewsDone(Dialog->PVVorlagen); }));
                // A click on the third cell picks Torte.
                apptest::clickOn(Dialog->PVVorlagen, cellCentre(Dialog->PVVorlagen, 2));
                EXPECT_EQ(Dialog->TxtAktuell->text(), QStringLiteral("Torte"));
                EXPECT_TRUE(Dialog->BtnOK->isEnabled());
                savePng(*Dialog, QStringLiteral("walk-templates-chooser.png"));
                c.End(Dialog);
                const int result = Dialog->result();
                Dialog->hide();
                return result;
            },
            stream, name);
        EXPECT_EQ(chosen, c.Chosen);
        EXPECT_EQ(name, c.Name);
        // Escape must leave the stream empty although a template was already selected and the OK
        // button enabled.
        EXPECT_EQ(stream.data(), c.Chosen ? layout : QByteArray());
    }
}

TEST_F(OnlineVorlagenTest, WithoutAnAddressNothingIsOfferedOrRequested)
{
    configure(QString());
    QBuffer stream;
    QString name;
    // The script would accept, and still neither the consent box nor the chooser appears: the call
    // gives up before its first dialog.
    EXPECT_FALSE(choose([](TDlgVorlagen*) { return int(mrOk); }, stream, name));
    EXPECT_TRUE(runner->Titles.isEmpty());
    EXPECT_TRUE(server.Log.isEmpty());
}

// --- gallery

struct OnlineGalerieTest : OnlineTest {
    // The full-size picture packed into all three containers, kept to compare with what the
    // gallery returns.
    QByteArray bild5;

    void SetUp() override
    {
        OnlineTest::SetUp();
        // The default locale belongs to the whole process, so it is saved here and put back in
        // TearDown. German is needed for the expected size texts, which have a decimal comma.
        FLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        serveKatalog(QLatin1String(OnlineWire::GalerieKatalogId), 1);
        const QList<std::pair<int, QColor>> bilder{
            {5, QColor(40, 140, 60)}, {7, QColor(200, 150, 30)}, {12, QColor(50, 80, 200)}};
        for (const auto& [nr, color] : bilder) {
            TRoute jpeg;
            jpeg.Body = JpegPicture(color, GalerieBildName(nr));
            // The small previews lie in the folder of their theme, while the containers with the
            // full pictures lie directly under the gallery's base path.
            server.SetRoute(kGalerie + QStringLiteral("natur/") + GalerieBildName(nr) + QStringLiteral(".jp"), jpeg);
        }
        bild5 = JpegPicture(QColor(40, 140, 60), QStringLiteral("Wald"), QSize(800, 600));
        // Only the wrapping differs between the three: 5 is valid, 7 has a version too new and 12
        // a wrong identifier. Each failure in the load test can therefore only come from that
        // difference.
        serveContainer(5, MakeGalerieContainer(bild5, 1, OnlineWire::GalerieContainerId));
        serveContainer(7, MakeGalerieContainer(bild5, 2, OnlineWire::GalerieContainerId));
        serveContainer(12, MakeGalerieContainer(bild5, 1, "XXXX"));
    }
    void TearDown() override
    {
        QLocale::setDefault(FLocale);
        OnlineTest::TearDown();
    }
    QLocale FLocale;

    // Calling this again replaces the catalogue route, which the test of wrong catalogues uses.
    // The themes and the pictures (12, 5, 7) are deliberately out of order, as the chooser must
    // sort them to Feste, Natur and 5, 7, 12. The second number of a picture is its size in KB.
    void serveKatalog(const QString& Identifier, int Version)
    {
        TRoute katalog;
        katalog.Body = Deflate(
            GalerieKatalog(Identifier, Version,
                           {{QStringLiteral("Natur"), QStringLiteral("natur"), {{12, 2048}, {5, 896}, {7, 897}}},
                            {QStringLiteral("Feste"), QStringLiteral("feste"), {{3, 100}}}}));
        server.SetRoute(kGalerie + QLatin1String(OnlineWire::GalerieKatalog), katalog);
    }
    void serveContainer(int Nr, const QByteArray& Bytes)
    {
        TRoute container;
        container.Body = Bytes;
        server.SetRoute(containerPath(Nr), container);
    }
    // Used both to register a container and to count its downloads, so the two cannot drift apart.
    static QString containerPath(int Nr)
    {
        return kGalerie + GalerieBildName(Nr) + QLatin1String(OnlineWire::GalerieBildSuffix);
    }

    // Script sees every dialog here, including the consent box and the preview, and must itself
    // return -1 for those it does not handle.
    bool choose(const std::function<int(QDialog*)>& Script, QByteArray& Bild, QString& Thema, QString& Name)
    {
        runner->Answer = Script;
        return GalerieBildAuswaehlen(Bild, Thema, Name);
    }
};

TEST_F(OnlineGalerieTest, AFailedCatalogueDownloadGivesAnEmptyChooserWithoutMessage)
{
    // A failed download is treated differently from a damaged catalogue: the chooser opens with no
    // themes and no message, while the next test expects a message and no chooser.
    server.SetRoute(kGalerie + QLatin1String(OnlineWire::GalerieKatalog),
                    TRoute{404, {}, "nicht gefunden, leider", 0, -1, -1, false});
    QByteArray bild;
    QString thema;
    QString name;
    int count = -1;
    EXPECT_FALSE(choose(
        [&](QDialog* Dialog) {
            if (auto* chooser = qobject_cast<TDlgBilderGalerie*>(Dialog)) {
                count = chooser->LBThemen->count();
                return int(mrCancel);
            }
            return -1;
        },
        bild, thema, name));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(runner->Titles, QStringList({QStringLiteral("Bild auswählen ..."), QStringLiteral("Bildergalerie:")}));
}

TEST_F(OnlineGalerieTest, AWrongCatalogueIsReportedAndDropped)
{
    struct Case {
        QString Identifier;
        int Version;
        QString Text;
    };
    for (const Case& c : {Case{QStringLiteral("FALSCHID"), 1, QStringLiteral("allgemeiner Lesefehler")},
                          Case{QLatin1String(OnlineWire::GalerieKatalogId), 2, QStringLiteral("aktuellere Version")}}) {
        // Switches the consent question off, so that the error message is the only title in each
        // round.
        GetProgOptionen().GalerieConfirm = false;
        serveKatalog(c.Identifier, c.Version);
        runner->Titles.clear();
        runner->Texts.clear();
        QByteArray bild;
        QString thema;
        QString name;
        EXPECT_FALSE(choose([](QDialog*) { return -1; }, bild, thema, name));
        ASSERT_EQ(runner->Titles.size(), 1) << c.Identifier.toStdString();
        EXPECT_EQ(runner->Titles[0], QStringLiteral("Fehler!"));
        EXPECT_TRUE(runner->Texts[0].contains(c.Text)) << runner->Texts[0].toStdString();
        // The refused catalogue must not be kept. Otherwise the second case would meet the first
        // one's data instead of downloading its own.
        EXPECT_EQ(BilderInfos(), nullptr);
    }
}

TEST(OnlineGalerieContainerTest, ContainersAreCheckedBeforeUse)
{
    // This test has no fixture to configure anything, so the default settings are put in place.
    // The forged container below is encoded with the key from the same defaults.
    SetOnlineSettings(TOnlineSettings());
    const QByteArray picture = JpegPicture(Qt::red, QStringLiteral("x"));
    QByteArray out;
    EXPECT_EQ(ReadGalerieContainer(MakeGalerieContainer(picture, 1, OnlineWire::GalerieContainerId), out), qvdLoadOk);
    EXPECT_EQ(out, picture);
    EXPECT_EQ(ReadGalerieContainer(MakeGalerieContainer(picture, 2, OnlineWire::GalerieContainerId), out),
              qvdLoadWrongVers);
    EXPECT_EQ(ReadGalerieContainer(MakeGalerieContainer(picture, 1, "ABCD"), out), qvdLoadWrongId);
    EXPECT_EQ(ReadGalerieContainer(QByteArray("kein Container, nur Text"), out), qvdLoadRead);
    // out still held the picture from the successful read at the top, so being empty now shows
    // that a failed read clears it.
    EXPECT_TRUE(out.isEmpty());

    // A length far beyond the bytes that follow: refused before anything is allocated for it.
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    {
        // The container is written by hand in its field order: identifier, version, length, bytes.
        // MakeGalerieContainer takes no length and so cannot produce a false one. The block ends
        // the writer before the buffer is used.
        TWriter writer(&content);
        writer.WriteString(QLatin1String(OnlineWire::GalerieContainerId));
        writer.WriteInteger(1);
        // Claims 1,099,511,627,776 bytes where 8 follow. The cast is needed because shifting a
        // 32-bit int by 40 is undefined.
        writer.WriteInteger(int64_t(1) << 40);
        writer.Write("abcdefgh", 8);
    }
    QByteArray forged = Deflate(content.data());
    TCryptClass(codepage::toAnsi(TOnlineSettings().Bildschluessel)).DecryptMemoryStream(forged);
    EXPECT_EQ(ReadGalerieContainer(forged, out), qvdLoadRead);
    EXPECT_TRUE(out.isEmpty());
}

TEST(OnlineGalerieNamesTest, PictureNamesAndSizes)
{
    EXPECT_EQ(GalerieBildName(5), QStringLiteral("QVD000005"));
    // The number is padded to six digits but never cut, so a seventh digit simply makes the name
    // longer.
    EXPECT_EQ(GalerieBildName(1234567), QStringLiteral("QVD1234567"));
    EXPECT_EQ(GalerieBildNr(QStringLiteral("QVD000017")), 17);
    EXPECT_EQ(GalerieBildNr(QStringLiteral("QVDabc")), -1);

    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QBuffer katalog;
    // The reader class takes the catalogue uncompressed; only the copy served over the network in
    // serveKatalog is deflated.
    katalog.setData(GalerieKatalog(QLatin1String(OnlineWire::GalerieKatalogId), 1,
                                   {{QStringLiteral("Natur"), QStringLiteral("natur"), {{9, 897}, {5, 896}}}}));
    katalog.open(QIODevice::ReadOnly);
    TBilderInfos infos(katalog);
    // Restored before the ASSERTs, since one that fails returns at once and would leave the German
    // locale to later tests. It is set again only for the two size texts.
    QLocale::setDefault(previous);
    ASSERT_EQ(infos.LastResult(), qvdOK);
    ASSERT_EQ(infos.Count(), 1);
    TBilderThema* thema = infos.Thema(0);
    // The folder gets its closing slash when read, so a file name can be appended directly.
    EXPECT_EQ(thema->Dir(), QStringLiteral("natur/"));
    ASSERT_EQ(thema->Count(), 2);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The two sizes lie on either side of the switch of units: 896 is still shown in KB, while 897
    // becomes 897 / 1024 = 0.876, shown as 0,88 MB. Picture 5 comes first although the catalogue
    // lists 9 before it.
    EXPECT_EQ(thema->Bild(0)->GetInfos(), QStringLiteral("1600 x 1200 Pixel  (ca. 896 KB)"));
    EXPECT_EQ(thema->Bild(1)->GetInfos(), QStringLiteral("1600 x 1200 Pixel  (ca. 0,88 MB)"));
    QLocale::setDefault(previous);
    EXPECT_EQ(thema->FindBild(QStringLiteral("QVD000005")), thema->Bild(0));
    // A name without a number and a number the theme does not have both give null.
    EXPECT_EQ(thema->FindBild(QStringLiteral("QVDabc")), nullptr);
    EXPECT_EQ(thema->FindBild(QStringLiteral("QVD000006")), nullptr);
}

TEST_F(OnlineGalerieTest, LoadErrorsKeepTheChooserAndAPreviewedPictureIsNotFetchedAgain)
{
    QByteArray bild;
    QString thema;
    QString name;
    // Together with the check for 1 at the end this proves that both load errors and the preview
    // happened within one run of the chooser, not by opening it again.
    int chooserRuns = 0;
    ASSERT_TRUE(choose(
        [&](QDialog* Dialog) {
            // The preview opens from inside the chooser, through the click on BtnVorschau below,
            // so this lambda is entered a second time while its first call is still running.
            if (auto* preview = qobject_cast<TDlgBilderGalerieVorschau*>(Dialog)) {
                EXPECT_EQ(preview->windowTitle(), QStringLiteral("Bildergalerie - Bildvorschau:"));
                EXPECT_EQ(preview->Image().size(), QSize(800, 600));
                preview->show();
                savePng(*preview, QStringLiteral("gallery-preview.png"));
                preview->hide();
                return int(mrCancel);
            }
            auto* chooser = qobject_cast<TDlgBilderGalerie*>(Dialog);
            if (!chooser)
                return -1;
            ++chooserRuns;
            chooser->show();
            chooser->activateWindow();
            EXPECT_EQ(onlineChooserListTexts(chooser->LBThemen),
                      QStringList({QStringLiteral("Feste (1)"), QStringLiteral("Natur (3)")}));
            // Theme 1 is Natur after sorting, with the pictures 5, 7 and 12 as items 0 to 2.
            chooser->ShowThema(1);
            TPictureView* view = chooser->PVBilder;
            EXPECT_TRUE(waitFor([&] {
                for (void* item : view->Items())
                    if (!static_cast<TBildInfo*>(item)->ImageDone())
                        return false;
                return true;
            }));
            // Version 2: the message, the chooser stays.
            view->SetSelectedItem(view->Item(1));
            EXPECT_EQ(chooser->TxtAktuell->text(), QStringLiteral("1600 x 1200 Pixel  (ca. 0,88 MB)"));
            chooser->BtnOK->click();
            EXPECT_EQ(runner->Titles.last(), QStringLiteral("Falsche Dateiversion!"));
            // After the refused version the dialog must not have been accepted, or the caller
            // would take an empty picture for a chosen one.
            EXPECT_NE(chooser->result(), int(mrOk));
            // A wrong identifier: the load error with code 4.
            view->SetSelectedItem(view->Item(2));
            chooser->BtnOK->click();
            EXPECT_EQ(runner->Titles.last(), QStringLiteral("Fehler beim Download!"));
            EXPECT_TRUE(runner->Texts.last().contains(QStringLiteral("Error-Code: 4")));
            // The full-size preview, then "Laden" takes the kept data.
            view->SetSelectedItem(view->Item(0));
            chooser->repaint();
            savePng(*chooser, QStringLiteral("gallery-chooser.png"));
            chooser->BtnVorschau->click();
            // The preview needs the full picture and so downloads the container. The same count
            // after OK shows that loading took the data already fetched.
            EXPECT_EQ(server.Count(containerPath(5)), 1);
            chooser->BtnOK->click();
            chooser->hide();
            return chooser->result();
        },
        bild, thema, name));
    EXPECT_EQ(chooserRuns, 1);
    EXPECT_EQ(server.Count(containerPath(5)), 1);
    EXPECT_EQ(bild, bild5);
    EXPECT_EQ(thema, QStringLiteral("Natur"));
    EXPECT_EQ(name, QStringLiteral("QVD000005"));

    // The next call preselects the same picture; a name without a number selects nothing.
    void* selected = nullptr;
    const auto look = [&](QDialog* Dialog) {
        auto* chooser = qobject_cast<TDlgBilderGalerie*>(Dialog);
        if (!chooser)
            return -1;
        selected = chooser->PVBilder->SelectedItem();
        return int(mrCancel);
    };
    // thema and name are input as well as output: they still hold the last choice, and the chooser
    // selects that picture when it opens.
    EXPECT_FALSE(choose(look, bild, thema, name));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(static_cast<TBildInfo*>(selected)->Name(), QStringLiteral("QVD000005"));
    name = QStringLiteral("QVDabc");
    // Drops the kept gallery data, so the second look starts afresh and the selection can only
    // depend on the name passed in.
    FreeBilderGalerie();
    EXPECT_FALSE(choose(look, bild, thema, name));
    // selected was not null after the first look, so null here was really set by the second one.
    EXPECT_EQ(selected, nullptr);
}

// The gallery walked through its window: a click on a theme lists its pictures, a click on a cell picks one and
// enables the preview and "Laden", the preview button shows it, a double click loads it.
TEST_F(OnlineGalerieTest, TheChooserByMouse)
{
    QByteArray bild;
    QString thema;
    QString name;
    int previews = 0;
    ASSERT_TRUE(choose(
        [&](QDialog* Dialog) {
            // The preview is only counted and closed at once; its download has happened by then,
            // which the last check of the test builds on.
            if (qobject_cast<TDlgBilderGalerieVorschau*>(Dialog)) {
                ++previews;
                return int(mrCancel);
            }
            auto* chooser = qobject_cast<TDlgBilderGalerie*>(Dialog);
            if (!chooser)
                return -1;
            apptest::showOn(chooser);
            QListWidget* list = chooser->LBThemen;
            apptest::clickOn(list->viewport(), list->visualItemRect(list->item(1)).center());
            TPictureView* view = chooser->PVBilder;
            EXPECT_EQ(view->Count(), 3);
            // Showing a theme selects nothing, so both buttons stay disabled until a cell is
            // clicked.
            EXPECT_FALSE(chooser->BtnOK->isEnabled());
            EXPECT_FALSE(chooser->BtnVorschau->isEnabled());
            apptest::clickOn(view, cellCentre(view, 0));
            EXPECT_EQ(chooser->TxtAktuell->text(), QStringLiteral("1600 x 1200 Pixel  (ca. 896 KB)"));
            EXPECT_TRUE(chooser->BtnOK->isEnabled());
            EXPECT_TRUE(chooser->BtnVorschau->isEnabled());
            apptest::clickOn(chooser->BtnVorschau);
            EXPECT_EQ(previews, 1);
            EXPECT_TRUE(waitFor([&] {
                for (void* item : view->Items())
                    if (!static_cast<TBildInfo*>(item)->ImageDone())
                        return false;
                return true;
            }));
            chooser->repaint();
            savePng(*chooser, QStringLiteral("walk-gallery-chooser.png"));
            // Loads picture 5 directly, without the button. The result is read after the pending
            // events have run.
            QTest::mouseDClick(fwktest::windowOf(view), Qt::LeftButton, {},
                               fwktest::pointInWindow(view, cellCentre(view, 0)));
            QCoreApplication::processEvents();
            const int result = chooser->result();
            chooser->hide();
            return result;
        },
        bild, thema, name));
    EXPECT_EQ(bild, bild5);
    EXPECT_EQ(thema, QStringLiteral("Natur"));
    EXPECT_EQ(name, QStringLiteral("QVD000005"));
    // The preview's download served the load.
    EXPECT_EQ(server.Count(containerPath(5)), 1);
}

TEST_F(OnlineGalerieTest, TheImageSourceOffersTheGalleryOnlyWithAnAddress)
{
    InstallImageSourceChoosers();
    TImageSourceServices* services = ImageSourceServices();
    ASSERT_NE(services, nullptr);
    EXPECT_TRUE(services->GalleryAvailable());
    // The address is removed while the same services object stays installed, so availability must
    // be asked afresh each time and not settled at installation.
    configure(QString());
    EXPECT_FALSE(services->GalleryAvailable());
    QByteArray bild;
    QString thema;
    QString name;
    // Even when called directly, without regard to GalleryAvailable, the choice must fail before
    // any request is made.
    EXPECT_FALSE(services->ChooseGalleryPicture(bild, thema, name));
    EXPECT_TRUE(server.Log.isEmpty());
    // The installed services are global; removing them keeps later tests from finding them.
    SetImageSourceServices(nullptr);
}

} // namespace
