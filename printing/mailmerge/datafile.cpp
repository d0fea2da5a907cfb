// The data-file reader: bytes checked, decoded by byte-order mark or line by line (a line that is no UTF-8 by runs),
// and cut into lines.
#include "printing/mailmerge/datafile.h"

#include "platform/codepage.h"
#include "platform/safesave.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Turns the bytes of a data file into text lines and rewrites such a file with its line ends kept.
// TBytesKind judges the bytes first: it rejects office documents and binary data and recognises
// UTF-16; what remains is decoded as UTF-8 or, line by line, with the ANSI code page as fallback.
// The same rules serve reading a file whole, reading it in pieces through TDataFileReader, and
// TDataFileRewrite, where Open() comes first, then each line is kept, replaced or dropped, and
// Result() comes last. The splitting functions cut a line into values and track quotes across
// lines.
bool startsWith(const QByteArray& Bytes, const char* Prefix, qsizetype Size)
{
    return Bytes.size() >= Size && memcmp(Bytes.constData(), Prefix, size_t(Size)) == 0;
}

bool hasUtf16Bom(const QByteArray& Bytes)
{
    return startsWith(Bytes, "\xFF\xFE", 2) || startsWith(Bytes, "\xFE\xFF", 2);
}

// The first signature is that of ZIP archives, the container of newer office formats, so any ZIP
// file starting with it counts as an office document; the second is that of the older compound
// files.
bool isOfficeHeader(const QByteArray& Bytes)
{
    return startsWith(Bytes, "PK\x03\x04", 4) || startsWith(Bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

// What a data file's bytes are, seen a piece at a time: text, UTF-16 with a mark or without one (its zero bytes all
// in the high byte of a unit), or no text (zero bytes elsewhere, or many control characters that no text holds).
class TBytesKind {
public:
    // Pieces must come in file order and without gaps: FSize is the offset of the piece, and the
    // parity of the offset tells which half of a UTF-16 unit a zero byte belongs to.
    void Add(QByteArrayView Piece)
    {
        if (FHead.size() < 8)
            FHead += Piece.first(std::min<qsizetype>(8 - FHead.size(), Piece.size()));
        const auto* p = reinterpret_cast<const uint8_t*>(Piece.data());
        for (qsizetype i = 0; i < Piece.size(); ++i) {
            const uint8_t b = p[i];
            if (b >= 0x20 && b != 0x7F)
                continue;
            // Tab to CR (09 to 0D) and 1A are accepted; the other non-zero bytes below 20, and 7F,
            // count as control characters.
            if (b == 0)
                ++((FSize + i) % 2 == 0 ? FZerosEven : FZerosOdd);
            else if (b < 0x09 || (b > 0x0D && b != 0x1A) || b == 0x7F)
                ++FControls;
        }
        FSize += Piece.size();
    }
    // The order matters: office files hold zero bytes too and would otherwise be reported as no
    // text, and UTF-16 has to be recognised before its zero bytes count against the file. Text of
    // 6400 bytes passes with up to 102 control characters. An empty file has no problem here.
    TDataFileProblem Problem() const
    {
        if (isOfficeHeader(FHead))
            return TDataFileProblem::dfpOfficeDocument;
        if (Utf16() != enNone)
            return TDataFileProblem::dfpNone;
        // A text holds a stray control character at most; a file of other bytes holds one in ten or so.
        if (FZerosEven + FZerosOdd > 0 || FControls > 2 + FSize / 64)
            return TDataFileProblem::dfpNoText;
        return TDataFileProblem::dfpNone;
    }
    enum TUtf16 { enNone, enMarkLE, enMarkBE, enLE, enBE };
    // Without a mark the size must be even and the zero bytes confined to one half of the units;
    // with a mark neither is asked.
    TUtf16 Utf16() const
    {
        if (hasUtf16Bom(FHead))
            return uint8_t(FHead.at(0)) == 0xFF ? enMarkLE : enMarkBE;
        // Line ends and every Latin letter give a zero byte; a unit of two zero bytes is no text.
        if (FSize % 2 != 0 || (FZerosEven > 0) == (FZerosOdd > 0))
            return enNone;
        // The letter A is 41 00 in little-endian order, so its zero byte sits at an odd offset.
        return FZerosOdd > 0 ? enLE : enBE;
    }

private:
    QByteArray FHead;
    qint64 FSize = 0;
    qint64 FZerosEven = 0;
    qint64 FZerosOdd = 0;
    qint64 FControls = 0;
};

TBytesKind bytesKind(const QByteArray& Bytes)
{
    TBytesKind kind;
    kind.Add(Bytes);
    return kind;
}

// Expects bytes without a byte-order mark; DecodeDataFileText() has cut it off.
QString decodeUtf16(QByteArrayView Bytes, bool LittleEndian)
{
    QStringDecoder decoder(LittleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless);
    return decoder.decode(Bytes);
}

// The length of the valid UTF-8 sequence at P (ASCII counts as one), 0 when the bytes there are none.
int utf8SequenceLength(const uint8_t* P, qsizetype Left)
{
    const uint8_t b = P[0];
    if (b < 0x80)
        return 1;
    int more = 0;
    uint32_t cp = 0;
    // C0, C1 and everything from F5 up never start a valid sequence: the former could only encode
    // ASCII in two bytes, the latter lie beyond U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        more = 3;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (Left <= more)
        return 0;
    for (int k = 1; k <= more; ++k) {
        const uint8_t c = P[k];
        if ((c & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: C3 A4 gives 3 << 6 | 0x24, which is U+00E4.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects code points written longer than needed, such as E0 80 80, and the surrogate halves
    // D800 to DFFF, which UTF-8 may not contain.
    if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return more + 1;
}

// A line that is no valid UTF-8 as a whole: its UTF-8 sequences read as UTF-8 and the bytes between them in the
// ANSI code page, so that one stray byte of another program leaves the rest of the line as it was written.
QString decodeByRuns(const char* Data, qsizetype Size)
{
    const auto* p = reinterpret_cast<const uint8_t*>(Data);
    QString line;
    line.reserve(Size);
    qsizetype ansi = -1; // start of the bytes read in the code page
    // Decodes the open run of code-page bytes, if there is one, and closes it.
    const auto endAnsi = [&](qsizetype End) {
        if (ansi >= 0)
            line += codepage::fromAnsi(Data + ansi, End - ansi);
        ansi = -1;
    };
    for (qsizetype i = 0; i < Size;) {
        const int length = utf8SequenceLength(p + i, Size - i);
        if (length == 0) {
            if (ansi < 0)
                ansi = i;
            // Only one byte joins the run, so a valid sequence starting right behind it is still
            // found. In FC 6C C3 A4 the FC goes to the code page, and the rest reads as l and ä.
            ++i;
            continue;
        }
        endAnsi(i);
        if (length == 1)
            line += QChar(char16_t(p[i]));
        else
            line += QString::fromUtf8(Data + i, length);
        i += length;
    }
    endAnsi(Size);
    return line;
}

QString decodeLine(const char* Data, qsizetype Size)
{
    // Pure ASCII lines take the short way at the end; the first byte of 80 or above settles the
    // decoding of the whole line.
    for (qsizetype i = 0; i < Size; ++i)
        if (uint8_t(Data[i]) >= 0x80)
            return IsValidUtf8(Data, Size) ? QString::fromUtf8(Data, Size) : decodeByRuns(Data, Size);
    return QString::fromLatin1(Data, Size);
}

// Cuts at CR LF, LF or a lone CR; a line end at the very end makes no empty last line.
template <typename Char, typename Emit>
void forEachLine(const Char* Data, qsizetype Size, Emit onLine)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < Size; ++i) {
        const Char c = Data[i];
        if (c != Char('\n') && c != Char('\r'))
            continue;
        // Blank lines are reported with size 0. For a, CR LF, b, LF the calls are (0, 1) and (3,
        // 1).
        onLine(start, i - start);
        if (c == Char('\r') && i + 1 < Size && Data[i + 1] == Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < Size)
        onLine(start, Size - start);
}

} // namespace

bool IsValidUtf8(const char* Data, qsizetype Size)
{
    const auto* p = reinterpret_cast<const uint8_t*>(Data);
    qsizetype i = 0;
    while (i < Size) {
        // Plain ASCII eight bytes at a time.
        if (Size - i >= 8) {
            uint64_t word;
            memcpy(&word, p + i, 8);
            // The mask holds the top bit of each byte; when none is set, all eight are ASCII,
            // whatever the byte order.
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const int length = utf8SequenceLength(p + i, Size - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

TDataFileProblem CheckDataFileBytes(const QByteArray& Bytes)
{
    return bytesKind(Bytes).Problem();
}

QString DecodeDataFileText(const QByteArray& Bytes)
{
    switch (bytesKind(Bytes).Utf16()) {
    case TBytesKind::enMarkLE: return decodeUtf16(QByteArrayView(Bytes).sliced(2), true);
    case TBytesKind::enMarkBE: return decodeUtf16(QByteArrayView(Bytes).sliced(2), false);
    case TBytesKind::enLE: return decodeUtf16(Bytes, true);
    case TBytesKind::enBE: return decodeUtf16(Bytes, false);
    case TBytesKind::enNone: break;
    }
    const qsizetype skip = startsWith(Bytes, "\xEF\xBB\xBF", 3) ? 3 : 0;
    const char* data = Bytes.constData() + skip;
    const qsizetype size = Bytes.size() - skip;
    // Line ends are plain ASCII and never inside a UTF-8 sequence: when the whole text is valid UTF-8, so is each
    // line that holds a byte of 0x80 or more, and the other lines read alike in either encoding.
    if (IsValidUtf8(data, size))
        return QString::fromUtf8(data, size);
    QString text;
    text.reserve(size);
    qsizetype start = 0;
    // Runs up to and including `size`, so that a last line without a line end is decoded too. CR
    // and LF are handled one at a time: a CR LF yields an empty piece between them, and both
    // characters are copied unchanged.
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && data[i] != '\n' && data[i] != '\r')
            continue;
        text += decodeLine(data + start, i - start);
        if (i < size)
            text += data[i] == '\n' ? u'\n' : u'\r';
        start = i + 1;
    }
    return text;
}

// The views point into the caller's text, which has to outlive them.
QList<QStringView> DataFileLineViews(QStringView Text)
{
    QList<QStringView> lines;
    forEachLine(Text.data(), Text.size(),
                [&](qsizetype start, qsizetype size) { lines.append(Text.sliced(start, size)); });
    return lines;
}

QStringList DecodeDataFileLines(const QByteArray& Bytes)
{
    const QString text = DecodeDataFileText(Bytes);
    QStringList lines;
    for (const QStringView line : DataFileLineViews(text))
        lines.append(line.toString());
    return lines;
}

struct TDataFileStamper::TImpl {
    QCryptographicHash Hash{QCryptographicHash::Sha1};
    qint64 Size = 0;
};

TDataFileStamper::TDataFileStamper() : FImpl(std::make_unique<TImpl>()) {}
TDataFileStamper::~TDataFileStamper() = default;

// How the bytes are cut into pieces does not affect the result, so a stamp made piece by piece
// equals one made from the whole content.
void TDataFileStamper::Add(QByteArrayView Bytes)
{
    FImpl->Hash.addData(Bytes);
    FImpl->Size += Bytes.size();
}

TDataFileStamp TDataFileStamper::Result() const
{
    return {FImpl->Size, FImpl->Hash.result()};
}

TDataFileStamp DataFileStampOf(QByteArrayView Bytes)
{
    TDataFileStamper stamper;
    stamper.Add(Bytes);
    return stamper.Result();
}

TDataFileStamp DataFileStampOfFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxDataFileSize)
        return {};
    constexpr qint64 PieceSize = 1 << 20;
    QByteArray piece(PieceSize, Qt::Uninitialized);
    TDataFileStamper stamper;
    qint64 total = 0;
    for (qint64 n; (n = file.read(piece.data(), PieceSize)) > 0;) {
        total += n;
        stamper.Add(QByteArrayView(piece.constData(), n));
    }
    // A read error ends the loop just as the end of the file does; the byte count tells them
    // apart, and a file that changed size meanwhile gives an empty stamp too.
    return total == file.size() ? stamper.Result() : TDataFileStamp();
}

namespace {

// `Bytes` is left empty on every problem, so callers get either the complete checked content or
// nothing.
TDataFileProblem readDataFileBytes(const QString& FileName, QByteArray& Bytes)
{
    Bytes.clear();
    const QFileInfo info(FileName);
    if (!info.exists())
        return TDataFileProblem::dfpMissing;
    if (!info.isFile())
        return TDataFileProblem::dfpUnreadable;
    if (info.size() > MaxDataFileSize)
        return TDataFileProblem::dfpTooLarge;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return TDataFileProblem::dfpUnreadable;
    RemoveSaveLeftovers(FileName);
    // Asked again on the opened file, because the file may have been replaced or grown since
    // QFileInfo looked at it.
    const qint64 size = file.size();
    if (size > MaxDataFileSize)
        return TDataFileProblem::dfpTooLarge;
    Bytes.resize(qsizetype(size));
    // A short read or bytes left over mean the file changed or failed underway; half a file is not
    // passed on.
    if (file.read(Bytes.data(), size) != size || !file.atEnd()) {
        Bytes.clear();
        return TDataFileProblem::dfpUnreadable;
    }
    const TDataFileProblem problem = CheckDataFileBytes(Bytes);
    if (problem != TDataFileProblem::dfpNone)
        Bytes.clear();
    return problem;
}

} // namespace

QString DataFileProblemReason(TDataFileProblem Problem, const QString& FileName)
{
    switch (Problem) {
    case TDataFileProblem::dfpNone: return QString();
    case TDataFileProblem::dfpMissing: return QStringLiteral("Die Datei ist nicht vorhanden.");
    case TDataFileProblem::dfpNoText: return QStringLiteral("Die Datei ist keine Textdatei.");
    case TDataFileProblem::dfpOfficeDocument:
        return QStringLiteral("Die Datei ist ein Tabellen- oder Textdokument, keine Textdatei.");
    case TDataFileProblem::dfpTooLarge: return QStringLiteral("Die Datei ist größer als 256 MB.");
    case TDataFileProblem::dfpEmpty: return QStringLiteral("Die Datei enthält keine Daten.");
    case TDataFileProblem::dfpUnreadable: break;
    }
    const QFileInfo info(FileName);
    if (info.isDir())
        return QStringLiteral("Unter diesem Namen steht ein Ordner, keine Datei.");
    // The problem value carries no cause, so the file is opened once more to obtain a fresh errno.
    // If it opens now, the message blames the reading.
    const int file = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_CLOEXEC);
    if (file >= 0) {
        ::close(file);
        return QStringLiteral("Die Datei konnte nicht vollständig gelesen werden.");
    }
    // Nothing may be called between the failed open() and this line that could change errno.
    switch (errno) {
    case EACCES:
    case EPERM: return QStringLiteral("Das Lesen der Datei wurde verweigert (keine Leseberechtigung).");
    case EIO: return QStringLiteral("Der Datenträger meldet einen Ein-/Ausgabefehler.");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Die Datei ist nicht vorhanden.");
    default: return QStringLiteral("Die Datei konnte nicht gelesen werden (Systemfehler %1).").arg(errno);
    }
}

TDataFileProblem ReadDataFileText(const QString& FileName, QString& Text)
{
    Text.clear();
    QByteArray bytes;
    const TDataFileProblem problem = readDataFileBytes(FileName, bytes);
    if (problem == TDataFileProblem::dfpNone)
        Text = DecodeDataFileText(bytes);
    return problem;
}

TDataFileProblem TDataFileRewrite::Open(const QString& FileName)
{
    *this = TDataFileRewrite();
    const TDataFileProblem problem = readDataFileBytes(FileName, FBytes);
    if (problem != TDataFileProblem::dfpNone)
        return problem;
    FStamp = DataFileStampOf(FBytes);
    qsizetype start = 0;
    if (const TBytesKind::TUtf16 utf16 = bytesKind(FBytes).Utf16(); utf16 != TBytesKind::enNone) {
        FEncoding = utf16 == TBytesKind::enMarkLE || utf16 == TBytesKind::enLE ? enUtf16LE : enUtf16BE;
        FUnit = 2;
        // Written back without a mark when it had none.
        start = utf16 == TBytesKind::enMarkLE || utf16 == TBytesKind::enMarkBE ? 2 : 0;
    } else if (startsWith(FBytes, "\xEF\xBB\xBF", 3)) {
        FEncoding = enUtf8;
        start = 3;
    } else {
        const char* data = FBytes.constData();
        const bool beyondAscii = std::any_of(data, data + FBytes.size(), [](char c) { return uint8_t(c) >= 0x80; });
        // A file of pure ASCII counts as ANSI too; only an added text that the code page cannot
        // hold turns the result into UTF-8.
        FEncoding = beyondAscii && IsValidUtf8(data, FBytes.size()) ? enUtf8 : enAnsi;
    }
    FOut = FBytes.left(start);
    FOut.reserve(FBytes.size() + 1024);
    // The line end the file uses first is the one of new lines; a file without any takes CR LF.
    for (FPos = start; FPos < FBytes.size() && FUsualEnd.isEmpty(); FPos = FNext) {
        cut();
        FUsualEnd = FBytes.mid(FEnd, FNext - FEnd);
    }
    if (FUsualEnd.isEmpty())
        FUsualEnd = encode(QStringLiteral("\r\n"));
    // The last line ends as it did: the file's last character is a line end, or the file holds no line.
    const qsizetype length = FBytes.size() - start;
    const char16_t last = length >= FUnit ? unitAt(FBytes.size() - FUnit) : u'\0';
    FFinalEnd = length == 0 || (length % FUnit == 0 && (last == u'\n' || last == u'\r'));
    // The search for a line end moved FPos, so the first line is cut anew.
    FPos = start;
    cut();
    return problem;
}

char16_t TDataFileRewrite::unitAt(qsizetype Pos) const
{
    const auto* p = reinterpret_cast<const uint8_t*>(FBytes.constData()) + Pos;
    if (FUnit == 1)
        return p[0];
    return FEncoding == enUtf16LE ? char16_t(p[0] | p[1] << 8) : char16_t(p[0] << 8 | p[1]);
}

// Sets the bounds of the line starting at FPos: its text runs up to FEnd and its line end from
// there to FNext. Both are equal when no line end follows.
void TDataFileRewrite::cut()
{
    const qsizetype size = FBytes.size();
    FEnd = FPos;
    if (FUnit == 1) {
        const char* data = FBytes.constData();
        FEnd = std::find_if(data + FPos, data + size, [](char c) { return c == '\n' || c == '\r'; }) - data;
    }
    // Steps by whole units, so that the byte 0A inside a UTF-16 character such as U+010A is not
    // taken for a line end. For one-byte text the search above has already found the place.
    while (FEnd + FUnit <= size && unitAt(FEnd) != u'\n' && unitAt(FEnd) != u'\r')
        FEnd += FUnit;
    if (FEnd + FUnit > size) {
        // No line end: the rest is the last line (an odd byte of a UTF-16 file included).
        FEnd = FNext = size;
        return;
    }
    FNext = FEnd + FUnit;
    if (unitAt(FEnd) == u'\r' && FNext + FUnit <= size && unitAt(FNext) == u'\n')
        FNext += FUnit;
}

bool TDataFileRewrite::Current(QString& Line) const
{
    if (FPos >= FBytes.size())
        return false;
    const char* data = FBytes.constData() + FPos;
    const qsizetype size = FEnd - FPos;
    if (FUnit == 2) {
        QStringDecoder decoder(FEncoding == enUtf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        Line = decoder.decode(QByteArrayView(data, size));
    } else {
        Line = decodeLine(data, size);
    }
    return true;
}

// An empty line counts as blank, and so does the position past the last line; ask Current() first
// where that matters.
bool TDataFileRewrite::CurrentBlank() const
{
    for (qsizetype k = FPos; k + FUnit <= FEnd; k += FUnit)
        if (const char16_t c = unitAt(k); c != u' ' && c != u'\t')
            return false;
    return true;
}

void TDataFileRewrite::advance()
{
    FPos = FNext;
    cut();
}

QByteArray TDataFileRewrite::encode(const QString& Line) const
{
    switch (FEncoding) {
    case enUtf16LE:
    case enUtf16BE: {
        QStringEncoder encoder(FEncoding == enUtf16LE ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                               QStringEncoder::Flag::Stateless);
        return encoder.encode(Line);
    }
    case enUtf8: return Line.toUtf8();
    case enAnsi: break;
    }
    // Text beyond the code page comes out as UTF-8 here; put() notes that case in FToUtf8, and
    // asUtf8() then encodes from the stored text and not from these bytes.
    return codepage::isAnsiRepresentable(Line) ? codepage::toAnsi(Line) : Line.toUtf8();
}

// The line end passed in is only stored and goes out when another line follows; the end after the
// last line is left to Result().
void TDataFileRewrite::put(QByteArrayView Bytes, QByteArrayView End, const QString* Text)
{
    // A line that was the last without a line end gets one when another follows.
    if (FWritten)
        FOut += FPendingEnd.isEmpty() ? QByteArrayView(FUsualEnd) : QByteArrayView(FPendingEnd);
    if (FEncoding == enAnsi) {
        qsizetype text = -1;
        if (Text) {
            FToUtf8 = FToUtf8 || !codepage::isAnsiRepresentable(*Text);
            text = FTexts.size();
            FTexts.append(*Text);
        }
        // Recorded after the previous line end and before the new bytes, so FOut.size() is where
        // this line begins. A text index of -1 marks bytes kept from the file.
        FSpans.push_back({FOut.size(), Bytes.size(), text});
    }
    FOut += Bytes;
    FPendingEnd = End.toByteArray();
    FWritten = true;
}

// The bytes are copied undecoded, so a kept line stays identical unless the whole result turns to
// UTF-8. Only call it while Current() returns true: past the end it would add an empty line.
void TDataFileRewrite::Keep()
{
    put(QByteArrayView(FBytes).sliced(FPos, FEnd - FPos), QByteArrayView(FBytes).sliced(FEnd, FNext - FEnd));
    advance();
}

void TDataFileRewrite::Replace(const QString& Line)
{
    put(encode(Line), QByteArrayView(FBytes).sliced(FEnd, FNext - FEnd), &Line);
    advance();
}

void TDataFileRewrite::Drop()
{
    advance();
}

// Goes before the current line, which stays current; after the last line it appends. A file a, LF,
// b with c inserted at its end becomes a, LF, b, LF, c, without a final line end as before.
void TDataFileRewrite::Insert(const QString& Line)
{
    put(encode(Line), FUsualEnd, &Line);
}

QByteArray TDataFileRewrite::asUtf8() const
{
    // Line ends are ASCII and read alike in both encodings; each line's text is encoded anew.
    QByteArray out("\xEF\xBB\xBF");
    out.reserve(FOut.size() + FOut.size() / 8 + 3);
    qsizetype from = 0;
    for (const TSpan& span : FSpans) {
        out += QByteArrayView(FOut).sliced(from, span.Start - from);
        const QString text =
            span.Text >= 0 ? FTexts.at(span.Text) : decodeLine(FOut.constData() + span.Start, span.Size);
        out += text.toUtf8();
        from = span.Start + span.Size;
    }
    out += QByteArrayView(FOut).sliced(from);
    return out;
}

// Call it once, after the last line, since FOut is moved into the result unless it is re-encoded.
QByteArray TDataFileRewrite::Result()
{
    QByteArray out = FToUtf8 ? asUtf8() : std::move(FOut);
    if (FFinalEnd && FWritten)
        out += FPendingEnd.isEmpty() ? FUsualEnd : FPendingEnd;
    return out;
}

struct TDataFileReader::TImpl {
    static constexpr qsizetype PieceSize = qsizetype(1) << 20;

    bool fill();
    void decodeLineInto(const char* Data, qsizetype Size, QString& Line);

    QFile FFile;
    QByteArray FBuffer;
    qsizetype FPos = 0;
    // How far past FPos the bytes hold no line end: a line of megabytes is looked through once, not at every piece.
    qsizetype FScanned = 0;
    // True until Open() starts reading in pieces, so that Next() returns false and fill() reads
    // nothing.
    bool FEnd = true;
    bool FUtf16 = false;
    QString FText; // a UTF-16 file, decoded whole
    qsizetype FTextPos = 0;
    QStringDecoder FUtf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    TDataFileProblem FProblem = TDataFileProblem::dfpNone;
    TDataFileStamp FStamp;
    QString FLineEnd; // the first line's
};

void TDataFileReader::TImpl::decodeLineInto(const char* Data, qsizetype Size, QString& Line)
{
    bool ascii = true;
    for (qsizetype i = 0; i < Size && ascii; ++i)
        ascii = uint8_t(Data[i]) < 0x80;
    if (ascii) {
        Line.resize(Size);
        QChar* out = Line.data();
        for (qsizetype i = 0; i < Size; ++i)
            out[i] = QChar(char16_t(uint8_t(Data[i])));
    } else if (IsValidUtf8(Data, Size)) {
        Line.resize(Size);
        // UTF-8 never yields more UTF-16 units than it has bytes, so `Size` characters are room
        // enough; the line is cut to its real length afterwards.
        QChar* end = FUtf8.appendToBuffer(Line.data(), QByteArrayView(Data, Size));
        Line.resize(end - Line.constData());
    } else {
        Line = decodeByRuns(Data, Size);
    }
}

TDataFileReader::TDataFileReader() : FImpl(std::make_unique<TImpl>()) {}
TDataFileReader::~TDataFileReader() = default;

TDataFileProblem TDataFileReader::Problem() const
{
    return FImpl->FProblem;
}

TDataFileStamp TDataFileReader::Stamp() const
{
    return FImpl->FStamp;
}

const QString& TDataFileReader::LineEnd() const
{
    return FImpl->FLineEnd;
}

TDataFileProblem TDataFileReader::Open(const QString& FileName)
{
    TImpl& m = *FImpl;
    m.FProblem = TDataFileProblem::dfpNone;
    const QFileInfo info(FileName);
    if (!info.exists())
        return m.FProblem = TDataFileProblem::dfpMissing;
    if (!info.isFile())
        return m.FProblem = TDataFileProblem::dfpUnreadable;
    if (info.size() > MaxDataFileSize)
        return m.FProblem = TDataFileProblem::dfpTooLarge;
    m.FFile.setFileName(FileName);
    if (!m.FFile.open(QIODevice::ReadOnly))
        return m.FProblem = TDataFileProblem::dfpUnreadable;
    // What killed saves of this file left beside it goes when it is read again.
    RemoveSaveLeftovers(FileName);
    if (m.FFile.size() > MaxDataFileSize)
        return m.FProblem = TDataFileProblem::dfpTooLarge;
    // The kind is checked over the whole file before a line is handed out.
    if (isOfficeHeader(m.FFile.peek(8)))
        return m.FProblem = TDataFileProblem::dfpOfficeDocument;
    QByteArray piece(TImpl::PieceSize, Qt::Uninitialized);
    qint64 total = 0;
    TDataFileStamper stamper;
    TBytesKind kind;
    // First pass over the file, for its kind and its stamp; the lines are read in a second pass
    // from the start.
    for (qint64 n; (n = m.FFile.read(piece.data(), TImpl::PieceSize)) > 0;) {
        total += n;
        kind.Add(QByteArrayView(piece.constData(), n));
        stamper.Add(QByteArrayView(piece.constData(), n));
    }
    if (total != m.FFile.size() || !m.FFile.seek(0))
        return m.FProblem = TDataFileProblem::dfpUnreadable;
    if (const TDataFileProblem problem = kind.Problem(); problem != TDataFileProblem::dfpNone)
        return m.FProblem = problem;
    m.FUtf16 = kind.Utf16() != TBytesKind::enNone;
    m.FStamp = stamper.Result();
    if (m.FUtf16) {
        // Rare enough to be decoded whole.
        QByteArray bytes = m.FFile.readAll();
        if (bytes.size() != total)
            return m.FProblem = TDataFileProblem::dfpUnreadable;
        m.FText = DecodeDataFileText(bytes);
        m.FEnd = true;
        return m.FProblem;
    }
    m.FBuffer.clear();
    m.FPos = 0;
    m.FScanned = 0;
    // Has to be cleared before fill(), which reads nothing while it is set.
    m.FEnd = false;
    // False for an empty file as well as for a read error; FProblem holds which it was.
    if (!m.fill())
        return m.FProblem;
    if (startsWith(m.FBuffer, "\xEF\xBB\xBF", 3))
        m.FPos = 3;
    return m.FProblem;
}

bool TDataFileReader::TImpl::fill()
{
    if (FEnd)
        return false;
    // Drops the lines already handed out. FScanned counts from FPos and stays right when both move
    // to the front.
    FBuffer.remove(0, FPos);
    FPos = 0;
    const qsizetype kept = FBuffer.size();
    // Grown by half at least, so that a long line costs its bytes a few times over, not once per piece.
    if (FBuffer.capacity() < kept + PieceSize)
        FBuffer.reserve(std::max(kept + PieceSize, kept + kept / 2));
    FBuffer.resize(kept + PieceSize);
    const qint64 n = FFile.read(FBuffer.data() + kept, PieceSize);
    if (n < 0) {
        // Next() will end as at the end of the file, so a caller has to look at Problem()
        // afterwards.
        FProblem = TDataFileProblem::dfpUnreadable;
        FBuffer.resize(kept);
        FEnd = true;
        return false;
    }
    FBuffer.resize(kept + qsizetype(n));
    if (n == 0)
        FEnd = true;
    return n > 0;
}

bool TDataFileReader::Next(QString& Line)
{
    TImpl& m = *FImpl;
    if (m.FUtf16) {
        if (m.FTextPos >= m.FText.size())
            return false;
        const QChar* d = m.FText.constData();
        const qsizetype size = m.FText.size();
        qsizetype i = m.FTextPos;
        while (i < size && d[i] != u'\n' && d[i] != u'\r')
            ++i;
        Line = m.FText.sliced(m.FTextPos, i - m.FTextPos);
        if (m.FLineEnd.isEmpty() && i < size)
            m.FLineEnd = DataFileLineEnd(QStringView(d + i, std::min<qsizetype>(2, size - i)));
        if (i < size && d[i] == u'\r' && i + 1 < size && d[i + 1] == u'\n')
            ++i;
        m.FTextPos = i + 1;
        return true;
    }
    while (true) {
        const char* d = m.FBuffer.constData();
        const qsizetype size = m.FBuffer.size();
        qsizetype i = m.FPos + m.FScanned;
        while (i < size && d[i] != '\n' && d[i] != '\r')
            ++i;
        // A line end must be seen whole: a CR at the end of the piece may have its LF in the next.
        if ((i == size || (d[i] == '\r' && i + 1 == size)) && !m.FEnd) {
            // With a CR as last byte, i stays on it, so the next round looks at it again together
            // with what follows.
            m.FScanned = i - m.FPos;
            m.fill();
            continue;
        }
        m.FScanned = 0;
        // No byte is left; a blank line has its line end at i and gets past this test.
        if (i == m.FPos && i == size)
            return false;
        m.decodeLineInto(d + m.FPos, i - m.FPos, Line);
        if (m.FLineEnd.isEmpty() && i < size)
            m.FLineEnd =
                d[i] == '\r' && i + 1 < size && d[i + 1] == '\n' ? QStringLiteral("\r\n") : QString(QLatin1Char(d[i]));
        if (i < size && d[i] == '\r' && i + 1 < size && d[i + 1] == '\n')
            ++i;
        m.FPos = std::min(i + 1, size);
        return true;
    }
}

// Returns the number of values in the text, even when MaxValues let fewer into `Values`. The views
// point into `Text` or `Scratch`, so both must live on, and another call with the same scratch
// overwrites them. a;"b;c"; gives the three values a, b;c and an empty one.
qsizetype SplitSeparatedValues(QStringView Text, QChar Separator, QChar Delimiter, std::vector<QChar>& Scratch,
                               std::vector<QStringView>& Values, qsizetype MaxValues)
{
    Values.clear();
    qsizetype count = 0;
    const auto take = [&](QStringView Value) {
        if (count++ < MaxValues)
            Values.push_back(Value);
    };
    const bool delimited = !Delimiter.isNull();
    const QChar* d = Text.data();
    const qsizetype n = Text.size();
    QChar* out = nullptr;
    qsizetype i = 0;
    while (true) {
        const qsizetype start = i;
        bool quoted = false;
        if (delimited) {
            qsizetype q = i;
            // Blanks may stand before the opening delimiter and stay in the value. When the
            // separator itself is a blank, skipping them would swallow empty values.
            if (Separator != u' ')
                while (q < n && d[q] == u' ')
                    ++q;
            if (q < n && d[q] == Delimiter) {
                // A built value is never longer than its part of the text, so the scratch never moves while views
                // point in.
                if (!out) {
                    if (Scratch.size() < size_t(n))
                        Scratch.resize(size_t(n));
                    out = Scratch.data();
                }
                QChar* const value = out;
                QChar* w = std::copy(d + start, d + q, out);
                qsizetype k = q + 1;
                while (k < n) {
                    // Two delimiters in a row stand for one: "a""b" gives a"b.
                    if (d[k] != Delimiter) {
                        *w++ = d[k++];
                    } else if (k + 1 < n && d[k + 1] == Delimiter) {
                        *w++ = Delimiter;
                        k += 2;
                    } else {
                        quoted = true;
                        ++k;
                        break;
                    }
                }
                if (quoted) {
                    // Characters between the closing delimiter and the separator are added: "a"b
                    // gives ab.
                    while (k < n && d[k] != Separator)
                        *w++ = d[k++];
                    take(QStringView(value, w - value));
                    out = w;
                    i = k;
                }
            }
        }
        // Reached too when the closing delimiter is missing: "a;b is then split into "a and b,
        // delimiter included.
        if (!quoted) {
            while (i < n && d[i] != Separator)
                ++i;
            take(Text.sliced(start, i - start));
        }
        if (i >= n)
            return count;
        ++i; // the separator
    }
}

// Takes one line at a time: the result is passed as `Inside` for the following line. After 1;"a it
// is true, and b";2 then brings it back to false. `Separators` is counted up, not reset, by
// separators outside quotes.
bool EndsInsideQuotes(QStringView Text, QChar Separator, QChar Delimiter, bool Inside, int* Separators)
{
    bool atStart = !Inside;
    const QChar* d = Text.data();
    const qsizetype n = Text.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = d[k];
        if (Inside) {
            if (c == Delimiter) {
                if (k + 1 < n && d[k + 1] == Delimiter) {
                    ++k;
                } else {
                    Inside = false;
                    atStart = false;
                }
            }
        } else if (c == Separator) {
            atStart = true;
            if (Separators)
                ++*Separators;
        } else if (atStart && c == Delimiter && !Delimiter.isNull()) {
            Inside = true;
        } else if (!(atStart && c == u' ')) {
            atStart = false;
        }
    }
    return Inside;
}

QString DataFileLineEnd(QStringView Text)
{
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'\n')
            return QStringLiteral("\n");
        if (Text[i] == u'\r')
            return i + 1 < Text.size() && Text[i + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QString();
}

TDataFileLines TDataFileLines::FromText(QString Text)
{
    TDataFileLines lines;
    lines.FText = std::move(Text);
    // Only the starts are stored; at() works out where a line ends. They are 32 bits wide, so the
    // text must stay below 2^32 characters.
    forEachLine(lines.FText.constData(), lines.FText.size(),
                [&lines](qsizetype Start, qsizetype) { lines.FStarts.push_back(uint32_t(Start)); });
    lines.FStarts.shrink_to_fit();
    lines.FLineEnd = DataFileLineEnd(lines.FText);
    return lines;
}

// Index must be from 0 to size() - 1; the view is valid only as long as this object's text.
QStringView TDataFileLines::at(qsizetype Index) const
{
    const qsizetype start = FStarts[size_t(Index)];
    qsizetype end = Index + 1 < size() ? qsizetype(FStarts[size_t(Index) + 1]) : FText.size();
    // The line end before the next line: LF, CR LF or CR.
    if (Index + 1 < size()) {
        // LF goes first and then CR, so CR LF is taken off whole: in a, CR LF, b the second start
        // is 3 and the end moves from 3 to 1.
        if (end > start && FText.at(end - 1) == u'\n')
            --end;
        if (end > start && FText.at(end - 1) == u'\r')
            --end;
    } else {
        while (end > start && (FText.at(end - 1) == u'\n' || FText.at(end - 1) == u'\r'))
            --end;
    }
    return QStringView(FText).sliced(start, end - start);
}

void TDataFileLines::clear()
{
    FText.clear();
    FStarts.clear();
    FStamp = {};
    FLineEnd.clear();
}

TDataFileProblem ReadDataFileLines(const QString& FileName, TDataFileLines& Lines)
{
    QByteArray bytes;
    const TDataFileProblem problem = readDataFileBytes(FileName, bytes);
    const TDataFileStamp stamp = problem == TDataFileProblem::dfpNone ? DataFileStampOf(bytes) : TDataFileStamp();
    QString text = problem == TDataFileProblem::dfpNone ? DecodeDataFileText(bytes) : QString();
    // Releases the raw bytes before the line starts are collected, to hold less at once.
    bytes.clear();
    Lines = TDataFileLines::FromText(std::move(text));
    Lines.FStamp = stamp;
    return problem;
}
