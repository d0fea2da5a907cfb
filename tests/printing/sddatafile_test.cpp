// Reading data files: encodings, line ends, separators, the reading mends and files refused unread.
#include "printing/mailmerge/seriendruckinfo.h"

#include "platform/codepage.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

enum class DfEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Utf16LENoMark, Utf16BENoMark, Windows1252, Latin1 };

QByteArray dfEncode(const QString& Text, DfEncoding Encoding)
{
    switch (Encoding) {
    case DfEncoding::Utf8: return Text.toUtf8();
    case DfEncoding::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + Text.toUtf8();
    case DfEncoding::Utf16LE:
        return QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom).encode(Text);
    case DfEncoding::Utf16BE:
        return QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom).encode(Text);
    case DfEncoding::Utf16LENoMark: return QStringEncoder(QStringEncoder::Utf16LE).encode(Text);
    case DfEncoding::Utf16BENoMark: return QStringEncoder(QStringEncoder::Utf16BE).encode(Text);
    case DfEncoding::Windows1252: return codepage::toAnsi(Text);
    case DfEncoding::Latin1: return Text.toLatin1();
    }
    return {};
}

bool dfWrite(const QString& Path, const QByteArray& Bytes)
{
    QFile file(Path);
    return file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size();
}

// A source of the given fields reading Path.
void dfConnect(TSeriendruckInfo& Info, const QString& Path, const QStringList& Names, QChar Separator,
               QChar Delimiter = QChar(0))
{
    Info.Reset();
    Info.CreateNewFields(Names);
    Info.FileType = sdft_Text;
    Info.FileName = Path;
    Info.Separator = Separator;
    Info.Delimiter = Delimiter;
}

QStringList dfRow(const TSeriendruckInfo& Info, int Row)
{
    QStringList values;
    for (int f = 0; f < Info.FieldCount(); ++f)
        values.append(Info.FieldValues.GetValue(f, Row));
    return values;
}

} // namespace

TEST(SDDataFile, EncodingsLineEndsAndSeparators)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adressen.txt"));
    const struct {
        DfEncoding encoding;
        const char* name;
        bool euro;
    } encodings[] = {
        {DfEncoding::Utf8, "UTF-8", true},
        {DfEncoding::Utf8Bom, "UTF-8 BOM", true},
        {DfEncoding::Utf16LE, "UTF-16 LE", true},
        {DfEncoding::Utf16BE, "UTF-16 BE", true},
        {DfEncoding::Utf16LENoMark, "UTF-16 LE without a mark", true},
        {DfEncoding::Utf16BENoMark, "UTF-16 BE without a mark", true},
        {DfEncoding::Windows1252, "Windows-1252", true},
        {DfEncoding::Latin1, "Latin-1", false},
    };
    const char* lineEnds[] = {"\r\n", "\n", "\r"};
    const QChar separators[] = {u'\t', u';', u','};
    for (const auto& enc : encodings)
        for (const char* end : lineEnds)
            for (const QChar sep : separators) {
                const QString price = enc.euro ? QStringLiteral("5 €") : QStringLiteral("5 EUR");
                const QStringList lines = {
                    QStringList{QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("Straße")}.join(sep),
                    QStringList{QStringLiteral("Müller"), QStringLiteral("Köln"), QStringLiteral("Straße 5")}.join(sep),
                    QStringList{QStringLiteral("Meier"), QStringLiteral("Bonn"), price}.join(sep),
                };
                // The last line ends without a line end.
                const QString text = lines.join(QString::fromLatin1(end));
                ASSERT_TRUE(dfWrite(path, dfEncode(text, enc.encoding)));
                TSeriendruckInfo info;
                dfConnect(info, path, {QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("Straße")}, sep);
                const std::string what = std::string(enc.name) + " sep " + QString(sep).toStdString() + " end "
                                         + QByteArray(end).toHex().toStdString();
                ASSERT_TRUE(info.ImportTextFile()) << what;
                ASSERT_EQ(info.RecordCount(), 2) << what;
                EXPECT_EQ(dfRow(info, 0),
                          (QStringList{QStringLiteral("Müller"), QStringLiteral("Köln"), QStringLiteral("Straße 5")}))
                    << what;
                EXPECT_EQ(dfRow(info, 1), (QStringList{QStringLiteral("Meier"), QStringLiteral("Bonn"), price}))
                    << what;
            }
}

TEST(SDDataFile, LinesDecodeOneByOne)
{
    // UTF-8 and Windows-1252 lines in one file each read right; a pure ASCII line stays as it is.
    const QByteArray bytes = QByteArray("M\xC3\xBCller\r\nM\xFCller\nplain ascii\t;,\"x\"\r");
    EXPECT_EQ(DecodeDataFileLines(bytes), (QStringList{QStringLiteral("Müller"), QStringLiteral("Müller"),
                                                       QStringLiteral("plain ascii\t;,\"x\"")}));
    EXPECT_EQ(DecodeDataFileLines(QByteArray("a\r\n\r\nb\n")), (QStringList{"a", "", "b"}));
    // The wizard's compact lines cut alike.
    for (const QByteArray& text :
         {QByteArray("a\r\n\r\nb\n"), QByteArray("a\r\rb\r\n\nc"), QByteArray("\n"), QByteArray("x\r"), QByteArray()}) {
        const TDataFileLines lines = TDataFileLines::FromText(DecodeDataFileText(text));
        QStringList cut;
        for (const QStringView line : lines)
            cut.append(line.toString());
        EXPECT_EQ(cut, DecodeDataFileLines(text)) << text.toHex().toStdString();
    }
    EXPECT_TRUE(DecodeDataFileLines(QByteArray()).isEmpty());
    // Overlong forms and surrogates are no UTF-8.
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF", 2));
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80", 3));
    EXPECT_FALSE(IsValidUtf8("\xC3", 1));
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80", 4));
}

TEST(SDDataFile, SeparatedLinesSplitHonouringQuotesAndPositions)
{
    const QChar none(0);
    EXPECT_EQ(TSeriendruckInfo::SplitSeparated(QStringLiteral("a;;c"), u';', none), (QStringList{"a", "", "c"}));
    EXPECT_EQ(TSeriendruckInfo::SplitSeparated(QStringLiteral("\"x;y\";z"), u';', u'"'), (QStringList{"x;y", "z"}));
    EXPECT_EQ(TSeriendruckInfo::SplitSeparated(QStringLiteral("\"Firma \"\"Sonne\"\" GmbH\";b"), u';', u'"'),
              (QStringList{QStringLiteral("Firma \"Sonne\" GmbH"), "b"}));
    EXPECT_EQ(TSeriendruckInfo::CountSeparatedFields({QStringLiteral("a;\"b;c\";d"), QStringLiteral("x")}, u';', u'"'),
              3);
    EXPECT_EQ(TSeriendruckInfo::CountSeparatedFields(QStringList(), u';', u'"'), 0);
    EXPECT_EQ(TSeriendruckInfo::SplitAtPositions(QStringLiteral("abcdefgh"), {3, 5}),
              (QStringList{"abc", "de", "fgh"}));

    TSeriendruckInfo info;
    info.CreateNewFields({"A", "B", "C"});
    info.Separator = u';';
    info.NamesFirst = false;
    info.ImportTextBuffer({QStringLiteral("1;2;3;4;5"), QStringLiteral("x")});
    EXPECT_EQ(info.FileType, sdft_Text);
    ASSERT_EQ(info.RecordCount(), 2);
    EXPECT_EQ(dfRow(info, 0), (QStringList{"1", "2", "3"})); // extra values dropped
    EXPECT_EQ(dfRow(info, 1), (QStringList{"x", "", ""}));   // missing ones empty
    EXPECT_EQ(info.RecordNo(), 0);

    // Fixed positions: a field past the line end is empty, values are trimmed.
    info.FileKind = sdfk_Fix;
    info.FieldInfos[0].FieldPos = 1;
    info.FieldInfos[0].FieldLen = 6;
    info.FieldInfos[1].FieldPos = 7;
    info.FieldInfos[1].FieldLen = 4;
    info.FieldInfos[2].FieldPos = 30;
    info.FieldInfos[2].FieldLen = 5;
    info.ImportTextBuffer({QStringLiteral("  Abc Köln      ")});
    ASSERT_EQ(info.RecordCount(), 1);
    EXPECT_EQ(dfRow(info, 0), (QStringList{"Abc", QStringLiteral("Köln"), ""}));

    // Names first and one line: no record.
    info.FileKind = sdfk_Var;
    info.NamesFirst = true;
    info.ImportTextBuffer({QStringLiteral("A;B;C")});
    EXPECT_EQ(info.RecordCount(), 0);
    EXPECT_EQ(info.RecordNo(), -1);
    // Own data files: TAB without delimiter.
    info.Separator = u'\t';
    info.ImportTextBuffer({QStringLiteral("A\tB")});
    EXPECT_EQ(info.FileType, sdft_Data);
}

TEST(SDDataFile, ReadingMends)
{
    TSeriendruckInfo info;
    info.CreateNewFields({"Name", "Adresse", "Ort"});
    info.Separator = u';';
    info.Delimiter = u'"';
    info.ImportTextBuffer({
        QString(), // blank lines are no names line
        QStringLiteral("   "),
        QStringLiteral("Name;Adresse;Ort"),
        QStringLiteral("\"Firma \"\"Sonne\"\" GmbH\";\"Hauptstr. 1"), // a cell of two lines
        QStringLiteral("Hinterhaus\";Köln"),
        QString(),            // nor records
        QStringLiteral(";;"), // all values empty: no record
        QStringLiteral("Meier;;Bonn"),
    });
    ASSERT_EQ(info.RecordCount(), 2);
    EXPECT_EQ(dfRow(info, 0), (QStringList{QStringLiteral("Firma \"Sonne\" GmbH"),
                                           QStringLiteral("Hauptstr. 1\nHinterhaus"), QStringLiteral("Köln")}));
    EXPECT_EQ(dfRow(info, 1), (QStringList{"Meier", "", "Bonn"}));

    // A cell of three lines, the middle one without a delimiter.
    info.ImportTextBuffer(
        {QStringLiteral("Name;Adresse;Ort"), QStringLiteral("A;\"1"), QStringLiteral("2;x"), QStringLiteral("3\";B")});
    ASSERT_EQ(info.RecordCount(), 1);
    EXPECT_EQ(dfRow(info, 0), (QStringList{"A", "1\n2;x\n3", "B"}));

    // A delimiter inside a value is a character of it: three lines stay three records.
    info.ImportTextBuffer({QStringLiteral("Name;Adresse;Ort"), QStringLiteral("Monitor 24\" Zoll;199;Berlin"),
                           QStringLiteral("Maus;19;Hamburg"), QStringLiteral("Tastatur;29;Köln")});
    ASSERT_EQ(info.RecordCount(), 3);
    EXPECT_EQ(dfRow(info, 0), (QStringList{QStringLiteral("Monitor 24\" Zoll"), "199", "Berlin"}));
    EXPECT_EQ(dfRow(info, 2), (QStringList{"Tastatur", "29", QStringLiteral("Köln")}));

    info.ImportTextBuffer({QStringLiteral("Name;Adresse;Ort"), QStringLiteral("\"offen;a;b"), QStringLiteral("c;d;e"),
                           QStringLiteral("\"auch;f;g"), QStringLiteral("h;i;j")});
    ASSERT_EQ(info.RecordCount(), 2);
    // The first quote closes at the third line's: one value over three lines, as any spreadsheet reads it.
    EXPECT_EQ(dfRow(info, 0), (QStringList{"offen;a;b\nc;d;e\nauch", "f", "g"}));
    EXPECT_EQ(dfRow(info, 1), (QStringList{"h", "i", "j"}));
    // A quoted value that never closes is plain text: every line stays its own record, nothing is lost.
    info.ImportTextBuffer({QStringLiteral("Name;Adresse;Ort"), QStringLiteral("\"offen;a;b"), QStringLiteral("c;d;e"),
                           QStringLiteral("\"\"auch;f;g")});
    ASSERT_EQ(info.RecordCount(), 3);
    EXPECT_EQ(dfRow(info, 0), (QStringList{"\"offen", "a", "b"}));
    EXPECT_EQ(dfRow(info, 1), (QStringList{"c", "d", "e"}));
    EXPECT_EQ(dfRow(info, 2), (QStringList{"auch", "f", "g"}));
}

TEST(SDDataFile, DelimitersOpenQuotedValuesOnlyAtTheirStart)
{
    const QChar q(u'"');
    const struct {
        const char* line;
        QStringList values;
    } cases[] = {
        {"\"x;y\";z", {"x;y", "z"}},   {"24\" Zoll;b", {"24\" Zoll", "b"}}, {"a\"b\"c;d", {"a\"b\"c", "d"}},
        {"\"\";\"\"\"\"", {"", "\""}}, {"  \"x;y\";z", {"  x;y", "z"}}, // blanks before the opening quote stay
        {"\"x\"y;z", {"xy", "z"}},                                      // text after the closing quote is appended
        {"\"open;z", {"\"open", "z"}},                                  // never closed: plain text
        {"a;\"b\"\"\"", {"a", "b\""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSeriendruckInfo::SplitSeparated(QString::fromUtf8(c.line), u';', q), c.values) << c.line;
    // The widest record counts, a quoted line break within one record.
    EXPECT_EQ(TSeriendruckInfo::CountSeparatedFields(
                  {QStringLiteral("a"), QStringLiteral("1;\"2"), QStringLiteral("x;y\";3;4")}, u';', q),
              4);
    EXPECT_EQ(TSeriendruckInfo::CountSeparatedFields({QStringLiteral("24\" Zoll;1"), QStringLiteral("a;b;c")}, u';', q),
              3);
}

TEST(SDDataFile, AFileReadInPiecesGivesWhatItsLinesGive)
{
    // A quoted line break whose CR and LF lie on both sides of the first megabyte read: the file read a piece at a
    // time gives the same records as its lines read whole, and no empty one.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gross.csv"));
    QByteArray bytes = "Nr;Text\r\n";
    constexpr qsizetype Piece = qsizetype(1) << 20;
    for (int i = 0; bytes.size() < Piece - 100; ++i)
        bytes += QByteArray::number(i) + ";K\xc3\xb6ln \"Mitte\"\r\n";
    const QByteArray open = "letzte;\"erste Zeile";
    bytes += QByteArray(Piece - 1 - bytes.size() - open.size(), 'x') + open;
    ASSERT_EQ(bytes.size(), Piece - 1);
    bytes += "\r\nzweite Zeile\"\r\nEnde;\xfc\r\n"; // the CR is the last byte of the piece
    ASSERT_TRUE(dfWrite(path, bytes));
    TSeriendruckInfo file;
    dfConnect(file, path, {"Nr", "Text"}, u';', u'"');
    ASSERT_TRUE(file.ImportTextFile());
    TSeriendruckInfo whole;
    dfConnect(whole, path, {"Nr", "Text"}, u';', u'"');
    whole.ImportTextBuffer(DecodeDataFileLines(bytes));
    ASSERT_EQ(file.RecordCount(), whole.RecordCount());
    for (int r = 0; r < file.RecordCount(); ++r)
        ASSERT_EQ(dfRow(file, r), dfRow(whole, r)) << r;
    const int last = file.RecordCount() - 1;
    EXPECT_EQ(dfRow(file, last - 1).at(1), QStringLiteral("erste Zeile\nzweite Zeile"));
    EXPECT_EQ(dfRow(file, last), (QStringList{"Ende", QStringLiteral("ü")}));
    EXPECT_EQ(dfRow(file, 0), (QStringList{"0", QStringLiteral("Köln \"Mitte\"")}));
}

TEST(SDDataFile, RefusedBeforeSplitting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("daten.csv"));
    const struct {
        QByteArray bytes;
        TDataFileProblem problem;
    } cases[] = {
        {QByteArray("Name\0Ort\r\nA\0B", 13), TDataFileProblem::dfpNoText},
        {QByteArray("PK\x03\x04\x14\x00\x06\x00", 8), TDataFileProblem::dfpOfficeDocument},
        {QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00", 10), TDataFileProblem::dfpOfficeDocument},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dfWrite(path, c.bytes));
        TSeriendruckInfo info;
        dfConnect(info, path, {"A", "B"}, u';');
        info.ImportTextBuffer({QStringLiteral("x;y"), QStringLiteral("bleibt;da")});
        EXPECT_FALSE(info.ImportTextFile());
        EXPECT_EQ(info.LastError(), sdeNoFile);
        EXPECT_EQ(info.LastProblem(), c.problem);
        // A failed read leaves the loaded rows as they were.
        ASSERT_EQ(info.RecordCount(), 1);
        EXPECT_EQ(info.FieldValues.GetValue(0, 0), QStringLiteral("bleibt"));
    }
    // Bytes that are no text hold no NUL at all at times: one in ten of them is a control character.
    QByteArray noise(4096, Qt::Uninitialized);
    quint32 seed = 166;
    for (char& b : noise) {
        seed = seed * 1664525u + 1013904223u;
        b = char(1 + (seed >> 24) % 255);
    }
    ASSERT_TRUE(dfWrite(path, noise));
    TSeriendruckInfo info;
    dfConnect(info, path, {"A", "B"}, u';');
    EXPECT_FALSE(info.ImportTextFile());
    EXPECT_EQ(info.LastProblem(), TDataFileProblem::dfpNoText);
    // UTF-16 is full of NUL bytes, with a mark or without one, and is text; so is a text with a stray control
    // character (an escape, a page break, an end-of-file mark).
    for (const QByteArray& text :
         {dfEncode(QStringLiteral("A;B\r\n1;2"), DfEncoding::Utf16LE),
          dfEncode(QStringLiteral("A;B\r\nÖ;2"), DfEncoding::Utf16BENoMark), QByteArray("A;B\r\n1\x1B;2\f\r\n\x1A")}) {
        SCOPED_TRACE(text.toHex().toStdString());
        ASSERT_TRUE(dfWrite(path, text));
        dfConnect(info, path, {"A", "B"}, u';');
        EXPECT_TRUE(info.ImportTextFile());
        EXPECT_GE(info.RecordCount(), 1);
    }

    dfConnect(info, dir.filePath(QStringLiteral("fehlt.csv")), {"A"}, u';');
    EXPECT_FALSE(info.ImportTextFile());
    EXPECT_EQ(info.LastProblem(), TDataFileProblem::dfpMissing);

    dfConnect(info, dir.path(), {"A"}, u';');
    EXPECT_FALSE(info.ImportTextFile());
    EXPECT_EQ(info.LastProblem(), TDataFileProblem::dfpUnreadable);

    // Too large: a sparse file, refused by its size before anything is read.
    const QString large = dir.filePath(QStringLiteral("gross.txt"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(MaxDataFileSize + 1));
    }
    dfConnect(info, large, {"A"}, u';');
    EXPECT_FALSE(info.ImportTextFile());
    EXPECT_EQ(info.LastError(), sdeNoFile);
    EXPECT_EQ(info.LastProblem(), TDataFileProblem::dfpTooLarge);
}
