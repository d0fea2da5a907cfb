// The web-service client against the test server: scrambling, commands, listings, checked downloads, redirects,
// timeouts, refused peers and addresses, the name and date helpers, and the order client's upload.
#include "online_fixture.h"

#include "app/network/netloader.h"
#include "app/online/httpclient.h"
#include "app/online/onlinesettings.h"
#include "app/online/onlinewire.h"
#include "app/online/orderclient.h"
#include "foundation/filer.h"
#include "platform/codepage.h"

#include <QBuffer>
#include <QElapsedTimer>

using namespace onlinetest;

namespace {

using OnlineClientTest = OnlineTest;

// Builds a listing as the text file command returns it: the first word, then a "T" before each
// name, then "X" as the end mark. The "c" behind the mark must not turn up in the names the client
// reads.
QByteArray onlineTextFilesListing(const QString& FirstWord)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before the buffer is read, so nothing it might still
        // hold back can be missing from the returned bytes.
        TWriter writer(&buffer);
        writer.WriteString(FirstWord);
        for (const char* name : {"a", "b"}) {
            writer.WriteString(QStringLiteral("T"));
            writer.WriteString(QLatin1String(name));
        }
        writer.WriteString(QStringLiteral("X"));
        writer.WriteString(QStringLiteral("c"));
    }
    return buffer.data();
}

TEST(OnlineScrambleTest, QueriesTextsAndStreamsGoBothWaysAndWrapAtTheTableEnd)
{
    // Default settings come first because the table is derived from the Tabelle setting. The
    // comparison with a freshly made table below holds only for the same text.
    SetOnlineSettings(TOnlineSettings());
    const QByteArray& table = ScrambleTable();
    ASSERT_EQ(table.size(), 512);
    EXPECT_EQ(table, MakeScrambleTable(TOnlineSettings().Tabelle));
    EXPECT_NE(table, MakeScrambleTable(QStringLiteral("anders")));

    const QString five = ScrambleQuery(QStringLiteral("CMD=X"), 0x3C);
    // Each byte becomes a percent sign and two hex digits, and the start index goes in front as a
    // pair of its own: 3 * (1 + 5) = 18 characters, beginning with %3C for 0x3C.
    EXPECT_EQ(five.size(), 18);
    EXPECT_TRUE(five.startsWith(QStringLiteral("%3C%")));
    EXPECT_EQ(DescrambleAnswer(five), QStringLiteral("CMD=X"));
    // With no start given, the text must still come back, since the receiver takes the start from
    // the first pair. The umlauts and the ß show that characters beyond ASCII survive the way
    // there and back.
    EXPECT_EQ(DescrambleAnswer(ScrambleQuery(QStringLiteral("CMD=CHECK&Grüße=1"))),
              QStringLiteral("CMD=CHECK&Grüße=1"));

    // From start 255 over more than 257 bytes the index passes 511 and goes on at 0.
    QString longText;
    // Byte i is combined with the table entry at (start + i) modulo 512, so with start 255 byte
    // 257 lands on 512, which is entry 0. 300 letters are enough to go past that point.
    for (int i = 0; i < 300; ++i)
        longText += QLatin1Char(char('a' + i % 26));
    const QString scrambled = ScrambleQuery(longText, 255);
    ASSERT_EQ(scrambled.size(), 3 * 301);
    // Byte 257 of the text used table[0].
    const int pair = 4 + 3 * 257;
    // The index points at the hex digits, 4 + 3 * 257 = 775, so the group with its percent sign
    // starts at 774, which is 3 * 258: the start pair and 257 bytes lie before it. The digits are
    // upper case.
    EXPECT_EQ(
        scrambled.mid(pair - 1, 3),
        QStringLiteral("%%1").arg(uint8_t(longText[257].toLatin1() ^ table[0]), 2, 16, QLatin1Char('0')).toUpper());
    EXPECT_EQ(DescrambleAnswer(scrambled), longText);

    const QByteArray plain = longText.toLatin1();
    QByteArray stream = ScrambleStream(plain, 255);
    // A stream carries its start as one raw byte in front instead of as hex text, hence one byte
    // more than the plain text, and text byte 257 sits at position 258.
    ASSERT_EQ(stream.size(), plain.size() + 1);
    EXPECT_EQ(uint8_t(stream[1 + 257]), uint8_t(plain[257] ^ table[0]));
    // Descrambling works in place and leaves the start byte where it is, so a reader has to skip
    // the first byte to get at the text.
    DescrambleStream(stream);
    EXPECT_EQ(stream.mid(1), plain);
    // A stream of a start byte alone has no content to convert and must stay as it is.
    QByteArray single(1, char(9));
    DescrambleStream(single);
    EXPECT_EQ(single, QByteArray(1, char(9)));

    // Unreadable pairs count as 0, as does an unreadable start index.
    EXPECT_EQ(DescrambleAnswer(QStringLiteral("%ZZ%QQ%")), codepage::fromAnsi(QByteArray(1, table[0])));
}

TEST(OnlineScrambleTest, NamesAndDatesOfTheServer)
{
    // An umlaut becomes its base letter and a colon, ß stays, and a space becomes %20.
    EXPECT_EQ(EncodeServerFileName(QStringLiteral("Grüße Bild")), QStringLiteral("Gru:ße%20Bild"));
    EXPECT_EQ(EncodeServerFileName(QStringLiteral("Ä Ö Ü ä ö ü")), QStringLiteral("A:%20O:%20U:%20a:%20o:%20u:"));
    // These characters have a meaning of their own in an address: an unencoded # or ?, for
    // example, would end the path and cut the file name short.
    EXPECT_EQ(EncodeServerFileName(QStringLiteral("a#b?c&d+e%f")), QStringLiteral("a%23b%3Fc%26d%2Be%25f"));
    // The way back for the umlauts only: "u:" and "A:" become one letter again, and ß needs no
    // change.
    EXPECT_EQ(RestoreUmlauts(QStringLiteral("Gru:ße A:pfel")), QStringLiteral("Grüße Äpfel"));

    // The form is right but the day does not exist. The result has to be invalid and must not roll
    // over into March.
    EXPECT_FALSE(ParseServerDateTime(QStringLiteral("2024-02-30 10:00:00")).isValid());
    // A date without a time counts as midnight.
    EXPECT_EQ(ParseServerDateTime(QStringLiteral("2024-02-28")), QDateTime(QDate(2024, 2, 28), QTime(0, 0, 0)));
    EXPECT_EQ(ParseServerDateTime(QStringLiteral("2024-12-24 18:30:15")),
              QDateTime(QDate(2024, 12, 24), QTime(18, 30, 15)));
    EXPECT_FALSE(ParseServerDateTime(QStringLiteral("2024-12-24 25:00:00")).isValid());
}

TEST_F(OnlineClientTest, ConnectionCheckByEchoAndRefusedPeersAndAddresses)
{
    THTTPClient& client = HTTPClient();
    EXPECT_TRUE(client.CheckConnection());
    ASSERT_EQ(server.Commands.size(), 1);
    EXPECT_EQ(server.Commands[0], QStringLiteral("CMD=CHECK"));

    // A wrong echo with status 200.
    server.OnCommand = [](const QString&, const QString&) {
        return TTestHttpsServer::TextAnswer(QStringLiteral("EC=NOPE"));
    };
    EXPECT_FALSE(client.CheckConnection());

    // An answer the client does not trust: no system authority signed the test certificate.
    server.OnCommand = [](const QString& Command, const QString&) {
        // The echo is right again, so the missing trust in the certificate is the only thing left
        // that can make the check fail.
        return TTestHttpsServer::TextAnswer(QStringLiteral("EC=") + Command);
    };
    SetOnlineTrustedCertificates({});
    server.ClearLog();
    EXPECT_FALSE(client.CheckConnection());
    // The connection ends during the TLS handshake, before a command is sent, so the server has
    // nothing to record.
    EXPECT_TRUE(server.Commands.isEmpty());
    // Trust is restored here, as otherwise the checks below would fail because of the certificate
    // and say nothing about the address or the stopped server.
    SetOnlineTrustedCertificates({TestCertificate().Certificate.toPem()});

    // No request at all for an http address or an empty one.
    for (const QString& address : {QStringLiteral("http://127.0.0.1:%1").arg(server.Port()), QString()}) {
        configure(address);
        server.ClearLog();
        EXPECT_FALSE(OnlineServiceConfigured());
        EXPECT_FALSE(client.CheckConnection()) << address.toStdString();
        QBuffer stream;
        EXPECT_FALSE(client.DownloadVorlage(QStringLiteral("FWK/a/b.fwl"), stream));
        // The condition never becomes true, so this waits out the 100 ms and gives a request that
        // was sent after all the time to show up in the log.
        waitFor([] { return false; }, 100);
        EXPECT_TRUE(server.Log.isEmpty()) << address.toStdString();
    }

    // A server that is down.
    configure(server.Address());
    // The address is configured while the server still runs and stays valid in form, so the
    // failure comes from the connection and not from the address check above.
    server.Stop();
    EXPECT_FALSE(client.CheckConnection());
    EXPECT_FALSE(client.LastError().isEmpty());
}

TEST_F(OnlineClientTest, TextFileListingAndAnswerValues)
{
    server.OnCommand = [](const QString& Command, const QString& Query) {
        // Only the folder "gut" gets the command back as the first word. Any other folder gets a
        // well-formed listing with a wrong first word, which the client must reject.
        if (Command == QLatin1String(OnlineWire::CmdTextFiles))
            return TTestHttpsServer::StreamAnswer(onlineTextFilesListing(Query.contains(QStringLiteral("FOLDER=gut"))
                                                                             ? Command
                                                                             : QStringLiteral("FALSCH")),
                                                  255);
        return TTestHttpsServer::TextAnswer(
            QStringLiteral("EC=%1\nB=T\nN=42\nD=2024-05-01 12:00:00\nX=zz").arg(Command));
    };
    THTTPClient& client = HTTPClient();
    // The old entry shows that a listing replaces the contents of the list and does not append to
    // them.
    QStringList names{QStringLiteral("alt")};
    EXPECT_TRUE(client.GetTextFiles(QStringLiteral("gut"), names));
    EXPECT_EQ(names, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(server.Commands.last(), QStringLiteral("CMD=TXTLS&FOLDER=gut&REC=1"));
    EXPECT_FALSE(client.GetTextFiles(QStringLiteral("schlecht"), names));
    // A failed listing also empties the list, so the names of the previous call cannot be taken
    // for the result of this one.
    EXPECT_TRUE(names.isEmpty());

    // The values read below come from the answer to this command, so it has to succeed before they
    // are asked for.
    ASSERT_TRUE(client.CheckConnection());
    EXPECT_TRUE(client.AnswerAsBoolean(QStringLiteral("B")));
    EXPECT_EQ(client.AnswerAsInteger(QStringLiteral("N")), 42);
    // Text that is not a number yields 0, and a name the answer does not contain yields an empty
    // string. Neither counts as an error.
    EXPECT_EQ(client.AnswerAsInteger(QStringLiteral("X")), 0);
    EXPECT_EQ(client.AnswerAsDateTime(QStringLiteral("D")), QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
    EXPECT_EQ(client.AnswerAsString(QStringLiteral("fehlt")), QString());
}

TEST_F(OnlineClientTest, DownloadsNeedStatus200AndMoreThanTenBytes)
{
    const QString base = QLatin1String(OnlineWire::TexturBase);
    TRoute ten;
    ten.Body = QByteArray(10, 'x');
    server.SetRoute(base + QStringLiteral("zehn"), ten);
    TRoute eleven;
    eleven.Body = QByteArray(11, 'y');
    server.SetRoute(base + QStringLiteral("elf"), eleven);
    THTTPClient& client = HTTPClient();
    QBuffer stream;
    // The limit from both sides: ten bytes are refused even with status 200, eleven are accepted.
    EXPECT_FALSE(client.DownloadTextur(QStringLiteral("zehn"), stream));
    EXPECT_TRUE(client.DownloadTextur(QStringLiteral("elf"), stream));
    EXPECT_EQ(stream.data(), eleven.Body);
    // The stream is left at its start, so a caller can read the download without seeking first.
    EXPECT_EQ(stream.pos(), 0);
    // The server's 404 page is longer than ten bytes, yet no download.
    QBuffer missing;
    EXPECT_FALSE(client.DownloadTextur(QStringLiteral("fehlt"), missing));
    EXPECT_TRUE(missing.data().isEmpty());
    // Names are encoded below the base address.
    server.SetRoute(base + QStringLiteral("Gru:ße Bild#1.ti"), eleven);
    QString text;
    // The umlaut is sent as "u:", while the space and the # travel percent-encoded and match the
    // route in decoded form. The ending .ti is added by the client.
    EXPECT_TRUE(client.DownloadTexturInfo(QStringLiteral("Grüße Bild#1"), text));
    EXPECT_EQ(text, QString(11, QLatin1Char('y')));
}

// Without the network module a request fails for good at once, saying which library is missing.
TEST_F(OnlineClientTest, WithoutTheNetworkModuleRequestsFailNamingIt)
{
    const QString base = QLatin1String(OnlineWire::TexturBase);
    TRoute eleven;
    eleven.Body = QByteArray(11, 'y');
    server.SetRoute(base + QStringLiteral("elf"), eleven);
    const QString missing = QStringLiteral("/nicht/da/libfwk_network.so");
    SetNetModuleForTesting(missing);
    THttpTransfer transfer;
    const THttpResult result = transfer.Get(QUrl(server.Address() + base + QStringLiteral("elf")), 100);
    THTTPClient& client = HTTPClient();
    QBuffer stream;
    const bool downloaded = client.DownloadTextur(QStringLiteral("elf"), stream);
    // The override applies beyond this test's own objects, so it is taken back right after the two
    // requests, and the results are checked afterwards from local variables.
    SetNetModuleForTesting(QString());

    EXPECT_FALSE(result.Answered);
    EXPECT_TRUE(result.Permanent);
    EXPECT_EQ(result.Error, QStringLiteral("Keine Verbindung möglich: die Bibliothek \"%1\" fehlt.").arg(missing));
    EXPECT_FALSE(downloaded);
    // The client passes on the text of the transfer unchanged, so the user learns which library is
    // missing.
    EXPECT_EQ(client.LastError(), result.Error);
    EXPECT_EQ(server.Log, QStringList());
    // The module back in its place, the same client downloads.
    EXPECT_TRUE(client.DownloadTextur(QStringLiteral("elf"), stream));
    EXPECT_EQ(stream.data(), eleven.Body);
}

TEST_F(OnlineClientTest, OversizedAnswersAreAbortedAndNothingIsKept)
{
    const QString path = QLatin1String(OnlineWire::VorlagenBase) + QStringLiteral("FWK/Anlass/Gross.fwl");
    TRoute huge;
    huge.Body = LayoutBytes();
    // 70 * 2^20 = 73400320 bytes are announced while the body is a small valid layout, so only the
    // announced length can be the reason for the refusal.
    huge.Announced = 70ll << 20;
    server.SetRoute(path, huge);
    // Aborted when the length is announced, not when the answer's timeout (a minute) ends the wait for the rest.
    configure(server.Address(), 60000);
    QBuffer stream;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(HTTPClient().DownloadVorlage(QStringLiteral("FWK/Anlass/Gross.fwl"), stream));
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_TRUE(stream.data().isEmpty());

    // A template must be a layout file.
    TRoute noLayout;
    // The text is longer than ten bytes and comes with status 200, so it passes the general
    // download rules and fails only on its content.
    noLayout.Body = QByteArray("<html>kein Layout, aber lang genug</html>");
    server.SetRoute(path, noLayout);
    EXPECT_FALSE(HTTPClient().DownloadVorlage(QStringLiteral("FWK/Anlass/Gross.fwl"), stream));
    TRoute layout;
    layout.Body = LayoutBytes();
    server.SetRoute(path, layout);
    EXPECT_TRUE(HTTPClient().DownloadVorlage(QStringLiteral("FWK/Anlass/Gross.fwl"), stream));
    EXPECT_EQ(stream.data(), layout.Body);
}

TEST_F(OnlineClientTest, RedirectsUpToTenOnlyToHttps)
{
    const QString base = QLatin1String(OnlineWire::TexturBase);
    TRoute target;
    target.Body = QByteArray("das Ziel der Umleitungen");
    server.SetRoute(base + QStringLiteral("r0"), target);
    // Route r1 leads to r0, r2 to r1 and so on, so the number in the name is the number of
    // redirects up to the target: r10 needs exactly the ten allowed, r11 one too many.
    for (int i = 1; i <= 11; ++i) {
        TRoute hop;
        hop.Status = 302;
        hop.Headers.append({"Location", (server.Address() + base + QStringLiteral("r%1").arg(i - 1)).toLatin1()});
        server.SetRoute(base + QStringLiteral("r%1").arg(i), hop);
    }
    TRoute insecure;
    insecure.Status = 302;
    insecure.Headers.append(
        {"Location", QStringLiteral("http://127.0.0.1:%1%2r0").arg(server.Port()).arg(base).toLatin1()});
    server.SetRoute(base + QStringLiteral("unsicher"), insecure);

    THTTPClient& client = HTTPClient();
    QBuffer stream;
    EXPECT_TRUE(client.DownloadTextur(QStringLiteral("r3"), stream));
    EXPECT_EQ(stream.data(), target.Body);
    EXPECT_TRUE(client.DownloadTextur(QStringLiteral("r10"), stream));
    EXPECT_FALSE(client.DownloadTextur(QStringLiteral("r11"), stream));
    // With the log empty beforehand, the single entry below is the first request itself. The hop
    // to the http address was not followed.
    server.ClearLog();
    EXPECT_FALSE(client.DownloadTextur(QStringLiteral("unsicher"), stream));
    EXPECT_EQ(server.Log.size(), 1);
}

TEST_F(OnlineClientTest, ASilentServerEndsAfterTheTimeout)
{
    configure(server.Address(), 400);
    server.OnCommand = [](const QString&, const QString&) {
        TRoute silent;
        silent.Silent = true;
        return silent;
    };
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(HTTPClient().CheckConnection());
    // The lower limit lies a little under the 400 ms so that a coarse timer does not fail the
    // test. It shows that the client really waited and did not give up at once.
    EXPECT_GE(timer.elapsed(), 350);
    EXPECT_LT(timer.elapsed(), 20000);
    // A slow answer within the timeout still counts: one slower than the timeout above, within one far beyond it,
    // so that a busy machine's delays cannot push the answer past it.
    configure(server.Address(), 5000);
    server.OnCommand = [](const QString& Command, const QString&) {
        TRoute slow = TTestHttpsServer::TextAnswer(QStringLiteral("EC=") + Command);
        slow.DelayMs = 600;
        return slow;
    };
    EXPECT_TRUE(HTTPClient().CheckConnection());
}

TEST_F(OnlineClientTest, OrderClientCommandsAndUploadWithTheFilesOwnProgress)
{
    // The order script's answers echo the command under BE, where the other client expects it
    // under EC.
    server.OnCommand = [](const QString& Command, const QString&) {
        return TTestHttpsServer::TextAnswer(QStringLiteral("BE=") + Command + QStringLiteral("\nOK=T"));
    };
    ClientStuff::THTTPClient order;
    EXPECT_TRUE(order.DeleteUploadFile(QStringLiteral("karte.fwl")));
    EXPECT_EQ(server.Commands.last(), QStringLiteral("CMD=UPDEL&DATEINM=karte.fwl"));
    EXPECT_EQ(server.Paths.last(), QLatin1String(OnlineWire::OrderScriptPath));
    EXPECT_TRUE(order.AnswerAsBoolean(QStringLiteral("OK")));

    QByteArray received;
    // Only the upload script's path is answered with the file's size. A post to another path gets
    // "0", which makes the upload fail.
    server.OnPost = [&](const QString& Path, const QByteArray& Body) {
        received = Body;
        TRoute answer;
        answer.Body = Path == QLatin1String(OnlineWire::UploadScriptPath) ? QByteArray("102400") : QByteArray("0");
        return answer;
    };
    QByteArray content(100 * 1024, '\0');
    // Since 7 and 256 have no common factor, the low byte of i * 7 runs through all 256 values,
    // zero and line breaks included. The upload must therefore carry binary content unchanged.
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 7);
    QBuffer file(&content);
    file.open(QIODevice::ReadOnly);
    QList<qint64> progress;
    EXPECT_TRUE(order.Upload(file, QStringLiteral("karte.fwl"),
                             [&](ClientStuff::TWorkMode, qint64 Count) { progress.append(Count); }));
    ASSERT_FALSE(progress.isEmpty());
    // The posted body is longer than the file because of the form fields around it. Progress
    // counts the file's bytes alone, so it ends at 100 * 1024 = 102400 and never exceeds that.
    EXPECT_EQ(progress.last(), 102400);
    for (qint64 count : progress)
        EXPECT_LE(count, 102400);
    EXPECT_TRUE(received.contains("name=\"MODUS\""));
    EXPECT_TRUE(received.contains("filename=\"karte.fwl\""));
    EXPECT_TRUE(received.contains(content));

    // An answer other than the size is a failure.
    server.OnPost = [](const QString&, const QByteArray&) {
        TRoute answer;
        answer.Body = "102399";
        return answer;
    };
    // One byte less than the file's size is already a failure. The empty callback shows that
    // progress reporting is optional.
    EXPECT_FALSE(order.Upload(file, QStringLiteral("karte.fwl"), {}));
}

} // namespace
