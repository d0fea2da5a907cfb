// The web-service client: query scrambling, text and stream answers, listings and the checked downloads.
#include "app/online/httpclient.h"

#include "app/online/onlinesettings.h"
#include "app/online/onlinewire.h"
#include "fields/layoutfile/layoutfile.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zipstream.h"
#include "platform/codepage.h"
#include "widgets/frmstatus.h"

#include <QApplication>
#include <QBuffer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <cmath>

namespace {

// The table index wraps here. A start index fits in one byte (0 to 255), so the upper half is
// reached only by counting on.
constexpr int kScrambleTableSize = 512;

// Returns -1 for anything that is no hexadecimal digit, which lets hexPairValue tell a bad digit
// from the digit 0.
int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Two hexadecimal digits as a byte; 0 when they are none.
int hexPairValue(QChar High, QChar Low)
{
    const int h = hexDigitValue(High);
    const int l = hexDigitValue(Low);
    return h < 0 || l < 0 ? 0 : h * 16 + l;
}

// Writes the low 8 bits of Value as a percent sign and two digits: 10 becomes %0A. The fixed width
// of three characters is what DescrambleAnswer relies on.
void appendHexByte(QString& Out, int Value)
{
    static const char digits[] = "0123456789ABCDEF";
    Out += QLatin1Char('%');
    Out += QLatin1Char(digits[(Value >> 4) & 15]);
    Out += QLatin1Char(digits[Value & 15]);
}

// QBuffer ignores setData while it is open, so an open buffer gets its bytes replaced directly and
// keeps its open mode. In both cases the stream ends up open and at position 0.
void setStreamBytes(QBuffer& Stream, const QByteArray& Bytes)
{
    if (Stream.isOpen()) {
        Stream.buffer() = Bytes;
    } else {
        Stream.setData(Bytes);
        Stream.open(QIODevice::ReadWrite);
    }
    Stream.seek(0);
}

// The bytes every layout file begins with: its magic as a filer string.
const QByteArray& layoutMagicBytes()
{
    static const QByteArray bytes = [] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            // The inner block ends the writer before the buffer is read, so anything it holds
            // until its destruction is included.
            TWriter writer(&buffer);
            writer.WriteString(TLayoutFile::Magic());
        }
        return buffer.data();
    }();
    return bytes;
}

} // namespace

QString BuildCommandQuery(const QString& Command, const QString& Params)
{
    QString query = QStringLiteral("CMD=") + Command;
    if (!Params.isEmpty())
        query += QLatin1Char('&') + Params;
    return query;
}

// The first parameter gets no leading ampersand: starting from an empty query, a=x and then b=1
// give "a=x&b=1". Name and Value are inserted as they stand.
QString AddQueryParam(const QString& Query, const QString& Name, const QString& Value)
{
    if (Query.isEmpty())
        return Name + QLatin1Char('=') + Value;
    return Query + QLatin1Char('&') + Name + QLatin1Char('=') + Value;
}

// The result is the start index followed by the query bytes, each XORed with the next table byte
// and written as %XX. If the table byte were 0x21, "C" (0x43) would be sent as %62. A negative
// StartIndex picks a random one; others are reduced, so 300 becomes 44.
QString ScrambleQuery(const QString& Query, int StartIndex)
{
    const QByteArray table = ScrambleTable();
    const QByteArray bytes = codepage::toAnsi(Query);
    int index = StartIndex >= 0 ? StartIndex % 256 : int(QRandomGenerator::global()->bounded(256));
    QString out;
    out.reserve(3 * (bytes.size() + 1));
    appendHexByte(out, index);
    for (const char b : bytes) {
        appendHexByte(out, (uint8_t(b) ^ uint8_t(table[index])) & 0xFF);
        // With start index 255, the first 257 characters use entries 255 to 511 and the next one
        // uses entry 0.
        if (++index == kScrambleTableSize)
            index = 0;
    }
    return out;
}

// Reverses ScrambleQuery: groups of three characters, the first holding the start index. The
// separator before each pair is not checked. A text shorter than three characters gives an empty
// result.
QString DescrambleAnswer(const QString& Text)
{
    const QByteArray table = ScrambleTable();
    int index = Text.size() >= 3 ? hexPairValue(Text[1], Text[2]) : 0;
    QByteArray bytes;
    bytes.reserve(Text.size() / 3);
    // Pairs stand at 1-based positions 5, 8, 11 ...
    for (qsizetype p = 4; p + 1 < Text.size(); p += 3) {
        bytes.append(char(hexPairValue(Text[p], Text[p + 1]) ^ uint8_t(table[index])));
        if (++index == kScrambleTableSize)
            index = 0;
    }
    return codepage::fromAnsi(bytes);
}

// Works in place on raw bytes. Byte 0 is the start index and stays where it is, so callers must
// skip it. A stream of one byte or none has no content and is left alone.
void DescrambleStream(QByteArray& Stream)
{
    if (Stream.size() <= 1)
        return;
    const QByteArray tableBytes = ScrambleTable();
    const auto* table = reinterpret_cast<const uint8_t*>(tableBytes.constData());
    auto* data = reinterpret_cast<uint8_t*>(Stream.data());
    const qsizetype size = Stream.size();
    int index = data[0];
    qsizetype k = 1;
    // Whole runs up to the table's end, then from its start again.
    while (k < size) {
        // Splitting into runs avoids a wrap test per byte. With start index 200 and 1000 bytes,
        // the runs are 312, 512 and 175 bytes, together the 999 after the index.
        const qsizetype run = std::min<qsizetype>(size - k, kScrambleTableSize - index);
        for (qsizetype j = 0; j < run; ++j)
            data[k + j] ^= table[index + j];
        k += run;
        index = 0;
    }
}

// XOR with the same table bytes undoes itself, so the descrambling routine also scrambles once the
// start index has been put in front.
QByteArray ScrambleStream(const QByteArray& Plain, int StartIndex)
{
    QByteArray out;
    out.reserve(Plain.size() + 1);
    out.append(char(StartIndex & 0xFF));
    out.append(Plain);
    DescrambleStream(out);
    return out;
}

// Reads fixed positions as in "2024-03-05 14:07:09" without checking the separators. Missing parts
// fall back to 1 for month and day and 0 for the time, so "2024" is midnight on 1 January 2024. A
// missing year becomes 0, which QDate rejects, and the result is then an invalid QDateTime, as for
// month 13.
QDateTime ParseServerDateTime(const QString& Text)
{
    const auto number = [&](int From, int Length, int Default) {
        bool ok = false;
        const int value = Text.mid(From, Length).toInt(&ok);
        return ok ? value : Default;
    };
    const QDate date(number(0, 4, 0), number(5, 2, 1), number(8, 2, 1));
    const QTime time(number(11, 2, 0), number(14, 2, 0), number(17, 2, 0));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

// Escapes the characters that would change the meaning of an address and writes umlauts as letter
// plus colon: "Grün #2" becomes "Gru:n%20%232". Slashes pass unchanged, so a name may contain
// folders.
QString EncodeServerFileName(const QString& Text)
{
    QString out;
    out.reserve(Text.size() + 8);
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case ' ': out += QStringLiteral("%20"); break;
        case '#': out += QStringLiteral("%23"); break;
        case '%': out += QStringLiteral("%25"); break;
        case '&': out += QStringLiteral("%26"); break;
        case '+': out += QStringLiteral("%2B"); break;
        case '?': out += QStringLiteral("%3F"); break;
        case u'Ä': out += QStringLiteral("A:"); break;
        case u'Ö': out += QStringLiteral("O:"); break;
        case u'Ü': out += QStringLiteral("U:"); break;
        case u'ä': out += QStringLiteral("a:"); break;
        case u'ö': out += QStringLiteral("o:"); break;
        case u'ü': out += QStringLiteral("u:"); break;
        default: out += c; break;
        }
    }
    return out;
}

// Reverses only the umlaut pairs of EncodeServerFileName ("Gru:n" becomes "Grün"); percent escapes
// stay as they are.
QString RestoreUmlauts(const QString& Text)
{
    QString out = Text;
    out.replace(QStringLiteral("A:"), QStringLiteral("Ä"));
    out.replace(QStringLiteral("O:"), QStringLiteral("Ö"));
    out.replace(QStringLiteral("U:"), QStringLiteral("Ü"));
    out.replace(QStringLiteral("a:"), QStringLiteral("ä"));
    out.replace(QStringLiteral("o:"), QStringLiteral("ö"));
    out.replace(QStringLiteral("u:"), QStringLiteral("ü"));
    return out;
}

// --- THTTPClient

QString THTTPClient::ServerFileUrl(const char* Base, const QString& Filename)
{
    // Without a service address the result is empty, which download() refuses before any request.
    const QString base = OnlineBaseUrl();
    if (base.isEmpty())
        return {};
    return base + QLatin1String(Base) + EncodeServerFileName(Filename);
}

void THTTPClient::progress(qint64 Count, qint64 Total)
{
    // A total that is not positive is unknown and must not overwrite one reported earlier.
    if (Total > 0)
        FCountMax = Total;
    // The status window is a widget and may be touched only from the main thread; the check
    // thread's client reports nothing.
    if (FCountMax <= 0 || !qApp || QThread::currentThread() != qApp->thread())
        return;
    TFrmStatus& status = FrmStatus();
    // 512 of 2048 bytes show as 25. A hidden window is left hidden.
    if (status.isVisible())
        status.SetValue(int(std::nearbyint(double(Count) / double(FCountMax) * 100.0)));
}

// Common path of the file downloads. Stream is changed only on success; every failure leaves its
// reason in FLastError. FEmptyAnswer is reset first, so it describes this download and not an
// earlier one.
bool THTTPClient::download(const QString& Url, QBuffer& Stream, qint64 Cap)
{
    FCountMax = 0;
    FEmptyAnswer = false;
    if (!requireAddress() || Url.isEmpty())
        return false;
    const THttpResult result = FTransfer.Get(QUrl(Url, QUrl::TolerantMode), Cap,
                                             [this](qint64 Count, qint64 Total) { progress(Count, Total); });
    if (!result.Answered) {
        FLastError = result.Error;
        return false;
    }
    if (result.Status != 200) {
        FLastError = QStringLiteral("Der Server antwortete mit dem Status %1.").arg(result.Status);
        return false;
    }
    // Up to 10 bytes count as no data, 11 are accepted. The separate flag lets BtnDownloadClick
    // skip such a package, while other failures raise.
    if (result.Body.size() <= 10) {
        FEmptyAnswer = true;
        FLastError = QStringLiteral("Der Server lieferte keine Daten.");
        return false;
    }
    setStreamBytes(Stream, result.Body);
    return true;
}

// Despite its name, Filename is a complete address, such as ServerFileUrl builds; nothing is
// encoded or put in front here.
bool THTTPClient::DownloadFile(const QString& Filename, QBuffer& Stream, qint64 Cap)
{
    return download(Filename, Stream, Cap);
}

bool THTTPClient::DownloadTextFile(const QString& Filename, QString& Text)
{
    QBuffer stream;
    if (!DownloadFile(Filename, stream))
        return false;
    Text = codepage::fromAnsi(stream.data());
    return true;
}

bool THTTPClient::DownloadTexturInfo(const QString& Filename, QString& Text)
{
    return DownloadTextFile(
        ServerFileUrl(OnlineWire::TexturBase, Filename + QLatin1String(OnlineWire::TexturInfoSuffix)), Text);
}

bool THTTPClient::DownloadTextur(const QString& Filename, QBuffer& Stream)
{
    return download(ServerFileUrl(OnlineWire::TexturBase, Filename), Stream, OnlineWire::MaxTexturPaketBytes);
}

bool THTTPClient::DownloadVorlage(const QString& Filename, QBuffer& Stream)
{
    // Received into a buffer of its own, so the caller's stream stays unchanged when the content
    // turns out to be no layout file.
    QBuffer received;
    if (!download(ServerFileUrl(OnlineWire::VorlagenBase, Filename), received, OnlineWire::MaxVorlageBytes))
        return false;
    if (!received.data().startsWith(layoutMagicBytes())) {
        FLastError = QStringLiteral("Die Vorlage ist keine Layout-Datei.");
        return false;
    }
    setStreamBytes(Stream, received.data());
    return true;
}

bool THTTPClient::DownloadVorlagenBild(const QString& Filename, QBuffer& Stream)
{
    return download(ServerFileUrl(OnlineWire::VorlagenBase, Filename), Stream, OnlineWire::MaxPreviewBytes);
}

bool THTTPClient::SendCommand(const QString& Command, const QString& Params)
{
    return sendTextCommand(OnlineWire::ScriptPath, OnlineWire::EchoKey, Command, Params,
                           [this](qint64 Count, qint64 Total) { progress(Count, Total); });
}

// For binary answers; the text lines read by the AnswerAs methods are not touched.
bool THTTPClient::SendCommandStream(const QString& Command, const QString& Params, QBuffer& Stream)
{
    const THttpResult result = commandRequest(OnlineWire::ScriptPath, Command, Params,
                                              [this](qint64 Count, qint64 Total) { progress(Count, Total); });
    if (!result.Ok() || result.Body.isEmpty())
        return false;
    QByteArray bytes = result.Body;
    DescrambleStream(bytes);
    setStreamBytes(Stream, bytes);
    // Skips the start index that DescrambleStream leaves in byte 0. Callers must read on from here
    // and not seek back to 0.
    Stream.seek(1);
    return true;
}

bool THTTPClient::CheckConnection()
{
    return SendCommand(QLatin1String(OnlineWire::CmdCheck), QString());
}

bool THTTPClient::GetDirEntries(const QString& DirName, QBuffer& Stream)
{
    const QString params = AddQueryParam(AddQueryParam(QString(), QLatin1String(OnlineWire::ParamFolder), DirName),
                                         QLatin1String(OnlineWire::ParamSecond), QStringLiteral("1"));
    return SendCommandStream(QLatin1String(OnlineWire::CmdDirEntries), params, Stream);
}

// The answer is a sequence of filer strings: the command echoed, then "T" and a name for each
// file, ended by any other string. Filenames is cleared first and filled only after the whole list
// was read, so a broken answer leaves it empty and not half filled.
bool THTTPClient::GetTextFiles(const QString& DirName, QStringList& Filenames)
{
    Filenames.clear();
    const QString command = QLatin1String(OnlineWire::CmdTextFiles);
    const QString params = AddQueryParam(AddQueryParam(QString(), QLatin1String(OnlineWire::ParamFolder), DirName),
                                         QLatin1String(OnlineWire::ParamSecond), QStringLiteral("1"));
    QBuffer stream;
    if (!SendCommandStream(command, params, stream))
        return false;
    try {
        TReader reader(&stream, 1024);
        if (reader.ReadString() != command)
            return false;
        QStringList names;
        while (reader.ReadString() == QLatin1String("T"))
            names.append(reader.ReadString());
        Filenames = names;
    } catch (const Exception& e) {
        FLastError = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// Cap limits the packed bytes received, MaxInflated the unpacked ones. Stream is set only after
// unpacking succeeded; an exception from it becomes False with its text in FLastError.
bool THTTPClient::ReadCompressed(const QString& ServerFile, QBuffer& Stream, qint64 Cap, qint64 MaxInflated)
{
    QBuffer packed;
    if (!DownloadFile(ServerFile, packed, Cap))
        return false;
    try {
        TMemoryZipStream zip;
        const QByteArray& bytes = packed.data();
        zip.Write(bytes.constData(), int32_t(bytes.size()));
        // The bytes arrive already packed, so the stream must be told their size and state before
        // Decompress can work on them.
        zip.SetCompSize(int32_t(bytes.size()));
        zip.SetCompressed(true);
        // The smaller limit applies, which also keeps the value within the stream's own maximum.
        zip.Decompress(int32_t(std::min<qint64>(MaxInflated, TMemoryZipStream::MaxInflatedSize)));
        setStreamBytes(Stream, zip.Bytes());
    } catch (const Exception& e) {
        FLastError = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// --- TServiceClient

bool TServiceClient::requireAddress()
{
    // Clears the message of the previous request first, so that FLastError belongs to the current
    // one.
    FLastError.clear();
    if (OnlineServiceConfigured())
        return true;
    FLastError = QStringLiteral("Es ist keine Adresse des Online-Dienstes eingestellt.");
    return false;
}

// Returns the result even when it failed, with FLastError set; callers must test it before using
// the body, which is still scrambled. Without an address no request is sent and a default result
// comes back.
THttpResult TServiceClient::commandRequest(const char* ScriptPath, const QString& Command, const QString& Params,
                                           const THttpProgress& Progress)
{
    if (!requireAddress())
        return {};
    const QString url = OnlineBaseUrl() + QLatin1String(ScriptPath) + QLatin1Char('?')
                        + ScrambleQuery(BuildCommandQuery(Command, Params));
    THttpResult result = FTransfer.Get(QUrl(url, QUrl::TolerantMode), OnlineWire::MaxAnswerBytes, Progress);
    if (!result.Answered)
        FLastError = result.Error;
    else if (result.Status != 200)
        FLastError = QStringLiteral("Der Server antwortete mit dem Status %1.").arg(result.Status);
    return result;
}

bool TServiceClient::sendTextCommand(const char* ScriptPath, const char* EchoKey, const QString& Command,
                                     const QString& Params, const THttpProgress& Progress)
{
    const THttpResult result = commandRequest(ScriptPath, Command, Params, Progress);
    if (!result.Ok())
        return false;
    // The body is hexadecimal text, so Latin-1 is enough here; the real character conversion
    // happens in DescrambleAnswer. A failed request returns before this line and keeps the lines
    // of the previous answer, so read them only after True.
    FAnswer = DescrambleAnswer(QString::fromLatin1(result.Body)).split(QRegularExpression(QStringLiteral("\\r?\\n")));
    // The server must repeat the command under EchoKey. A page from elsewhere or a wrongly
    // descrambled answer lacks it and counts as failure despite status 200.
    return AnswerAsString(QLatin1String(EchoKey)) == Command;
}

bool TServiceClient::AnswerAsBoolean(const QString& Name) const
{
    // Only the exact value "T" is true; a missing line gives False.
    return AnswerAsString(Name) == QLatin1String("T");
}

QDateTime TServiceClient::AnswerAsDateTime(const QString& Name) const
{
    return ParseServerDateTime(AnswerAsString(Name));
}

// A missing line and a value that is no number both give 0, so callers cannot tell them from a
// real 0.
int TServiceClient::AnswerAsInteger(const QString& Name) const
{
    bool ok = false;
    const int value = AnswerAsString(Name).toInt(&ok);
    return ok ? value : 0;
}

// The equals sign belongs to the prefix, so "Ver" does not match a line "Version=2". The first
// matching line wins, and its value may itself contain equals signs. A missing name and an empty
// value both give an empty string.
QString TServiceClient::AnswerAsString(const QString& Name) const
{
    const QString prefix = Name + QLatin1Char('=');
    for (const QString& line : FAnswer)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}

THTTPClient& HTTPClient()
{
    // One per thread: the network access manager belongs to its thread.
    thread_local THTTPClient* client = nullptr;
    if (!client) {
        client = new THTTPClient;
        QThread* thread = QThread::currentThread();
        // The lambda names the thread-local pointer, so it must run in the thread whose client it
        // deletes. That is why the finished signal is connected directly: a queued call would run
        // in the thread owning the QThread object and drop that one's client.
        auto drop = [] {
            delete client;
            client = nullptr;
        };
        // The main thread's goes while the application object still exists: its network parts need it.
        if (qApp && thread == qApp->thread())
            qAddPostRoutine(drop);
        else
            QObject::connect(thread, &QThread::finished, thread, drop, Qt::DirectConnection);
    }
    return *client;
}
