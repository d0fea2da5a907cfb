// Variables on the filer: golden bytes of every kind and of counters in every base, round trips, bad input.
#include "printing/variables.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "tests/printing/printtext_fixture.h"

#include <QBuffer>

#include <functional>

namespace {

// Fixes the stored form of a variable list byte by byte. The tests fill a TVariablen, compare what
// it writes with hex text, read that hex into a second list and write it again, so writer and
// reader are held to one form. Each variable is led by true, followed by its type number, its
// name, its Nachkomma value (-1 unless set) and the fields of its class; a false ends the list.
// The read helper works on its own copy of the bytes, as QBuffer needs an array it can modify, and
// lets EReadError pass to the caller.
class VarFilerTest : public PrintTextTest {
protected:
    static void read(TVariablen& list, const QByteArray& bytes)
    {
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer);
        list.Read(reader);
    }
};

// Parts of the fixtures, written out by hand: tags 09 true, 08 false, 02 Int8, 06 short string,
// 12 UTF-16 string (the empty text), 05 extended float, 11 date.
#define EMPTY "12 00 00 00 00"

// Fill adds one variable to an empty list; Bytes is the whole list, end mark included, in hex text
// whose blanks only part the fields.
struct GoldenCase {
    const char* Kind;
    std::function<void(TVariablen&)> Fill;
    const char* Bytes;
};

TEST_F(VarFilerTest, EveryKindWritesItsFieldsInOrder)
{
    const GoldenCase cases[] = {
        {"constant text",
         [](TVariablen& l) {
             auto v = std::make_unique<TVarKonstateText>(QStringLiteral("T"));
             v->SetText(QStringLiteral("ab"));
             l.Add(std::move(v));
         },
         "09 02 01 06 01 54 02 ff  06 02 61 62  08"},
        {"constant number",
         [](TVariablen& l) {
             auto v = std::make_unique<TVarKonstateNum>(QStringLiteral("N"));
             // As an extended float 2.5 is 1.25 times 2: the mantissa starts with A0 and the
             // exponent is 4000, stored with the low byte first.
             v->SetWert(2.5);
             v->SetNachkomma(2);
             l.Add(std::move(v));
         },
         "09 02 02 06 01 4e 02 02  05 00 00 00 00 00 00 00 a0 00 40  08"},
        {"text expression",
         [](TVariablen& l) {
             auto v = std::make_unique<TVarAusdruckText>(QStringLiteral("A"));
             v->SetFormel(QStringLiteral("x"));
             l.Add(std::move(v));
         },
         "09 02 04 06 01 41 02 ff  06 01 78  08"},
        {"number expression",
         [](TVariablen& l) {
             auto v = std::make_unique<TVarAusdruckNum>(QStringLiteral("B"));
             // The file takes the formula text itself, 31 2b 31, and no result.
             v->SetFormel(QStringLiteral("1+1"));
             l.Add(std::move(v));
         },
         "09 02 05 06 01 42 02 ff  06 03 31 2b 31  08"},
        {"counter", [](TVariablen& l) { l.Add(std::make_unique<TVarZaehler>(QStringLiteral("Z"))); },
         "09 02 06 06 01 5a 02 ff"
         " 06 04 30 30 30 31  06 04 30 30 30 30  02 00  02 01  02 04  08 08  02 01"
         " 06 04 30 30 30 31  06 04 39 39 39 39  02 00  " EMPTY "  02 01  06 04 30 30 30 31  02 00"
         " 08"},
        {"text query",
         [](TVariablen& l) {
             auto v = std::make_unique<TVarAbfrageText>(QStringLiteral("Q"));
             v->SetAbfrageText(QStringLiteral("Frage?"));
             v->Vorgabe = QStringLiteral("v");
             l.Add(std::move(v));
         },
         "09 02 07 06 01 51 02 ff"
         " 06 06 46 72 61 67 65 3f  02 01  02 00  08 08 08"
         " 06 01 76  02 00  02 32  02 00  " EMPTY " " EMPTY " " EMPTY "  08 08"
         " 08"},
        {"number query", [](TVariablen& l) { l.Add(std::make_unique<TVarAbfrageZahl>(QStringLiteral("W"))); },
         "09 02 08 06 01 57 02 ff"
         " " EMPTY "  02 01  02 00  08 08 08"
         " 05 00 00 00 00 00 00 00 00 00 00"
         " 05 00 00 00 00 00 00 00 00 00 00"
         " 05 00 00 00 80 f4 20 e6 b5 2d 40"
         " 05 00 00 00 00 00 00 00 80 ff 3f"
         " 02 00"
         " 05 00 00 00 00 00 00 00 00 00 00"
         " 05 00 00 00 00 00 00 00 00 00 00"
         " 08"},
        {"date query",
         [](TVariablen& l) {
             // No date is set, so both stored dates are the fixture's today: 46049 days after 30
             // December 1899, which is 27 January 2026.
             auto v = std::make_unique<TVarAbfrageDatum>(QStringLiteral("D"));
             v->AusgabeFormat = QStringLiteral("TT.MM");
             l.Add(std::move(v));
         },
         "09 02 09 06 01 44 02 ff"
         " " EMPTY "  02 01  02 00  08 08 08"
         " 02 00  11 00 00 00 00 20 7c e6 40  06 05 54 54 2e 4d 4d  11 00 00 00 00 20 7c e6 40"
         " 08"},
        {"list query",
         [](TVariablen& l) {
             auto v = std::make_unique<TVarAbfrageListe>(QStringLiteral("L"));
             // Each entry is led by true and a false closes the entries, as in the variable list
             // itself.
             v->SetVorgaben({QStringLiteral("1"), QStringLiteral("2")});
             // SetVorgabe also makes the value the current choice, so the 2 is stored twice after
             // the entries.
             v->SetVorgabe(QStringLiteral("2"));
             l.Add(std::move(v));
         },
         "09 02 0a 06 01 4c 02 ff"
         " " EMPTY "  02 01  02 00  08 08 08"
         " 09 06 01 31  09 06 01 32  08  06 01 32  06 01 32"
         " 08"},
        {"data field",
         [](TVariablen& l) {
             auto v = std::make_unique<TVarDatenfeld>(QStringLiteral("F"));
             v->Feldname = QStringLiteral("Ort");
             v->NotFound = QStringLiteral("?");
             v->EmptyField = QStringLiteral("-");
             l.Add(std::move(v));
         },
         "09 02 0b 06 01 46 02 ff"
         " 06 03 4f 72 74  06 01 2c  08  06 01 3f  " EMPTY "  06 01 2d  02 01  02 00"
         " 08"},
    };
    for (const GoldenCase& c : cases) {
        TVariablen list;
        c.Fill(list);
        const QByteArray expected = fwktest::hex(c.Bytes);
        EXPECT_EQ(fwktest::written(list).toHex(' '), expected.toHex(' ')) << c.Kind;
        TVariablen again;
        read(again, expected);
        EXPECT_EQ(fwktest::written(again).toHex(' '), expected.toHex(' ')) << c.Kind;
    }
}

// One counter per base. The last byte of FormatBytes is the base as a number, 00 for decimal up to
// 06 for the free format.
struct CounterCase {
    TZaehlerBasis Basis;
    const char* Format;
    const char* Start;       // as passed, with the literals of a free format
    const char* StartBytes;  // the stored start value, also the current value
    const char* FormatBytes; // format and base
    const char* Shown;       // AktText after reading
};

TEST_F(VarFilerTest, CountersOfEveryBasePersist)
{
    const CounterCase cases[] = {
        {zbDezimal, "0000", "0042", "06 04 30 30 34 32", "06 04 30 30 30 30  02 00", "0042"},
        {zbHexadezimal, "0000", "00F", "06 03 30 30 46", "06 04 30 30 30 30  02 01", "00F"},
        {zbGrossbuchstaben, "0000", "AZ", "06 02 41 5a", "06 04 30 30 30 30  02 02", "AZ"},
        {zbKleinbuchstaben, "0000", "az", "06 02 61 7a", "06 04 30 30 30 30  02 03", "az"},
        {zbAlphaNumGross, "0000", "0Z", "06 02 30 5a", "06 04 30 30 30 30  02 04", "0Z"},
        {zbAlphaNumKlein, "0000", "0z", "06 02 30 7a", "06 04 30 30 30 30  02 05", "0z"},
        // The free format keeps only the characters at placeholders.
        {zbFreiesFormat, "A-00", "X-12", "06 03 58 31 32", "06 04 41 2d 30 30  02 06", "X-12"},
    };
    for (const CounterCase& c : cases) {
        TVariablen list;
        auto* counter = static_cast<TVarZaehler*>(list.Add(std::make_unique<TVarZaehler>(QStringLiteral("Z"))));
        // Base and format are set first because they decide which characters of the start value
        // are stored: X-12 under A-00 is kept as X12.
        counter->SetBasis(c.Basis);
        counter->SetFormat(QString::fromUtf8(c.Format));
        counter->SetStartWert(QString::fromUtf8(c.Start));
        const QByteArray start = fwktest::hex(c.StartBytes);
        // Cuts off the tag and the length byte, so 06 03 58 31 32 leaves X12. This holds for short
        // strings, whose length takes one byte.
        const QString raw = QString::fromLatin1(start.mid(2));
        // The start bytes appear twice because SetStartWert sets the current value too; minimum
        // and maximum remain 0001 and 9999 in every base.
        const QByteArray expected = fwktest::hex("09 02 06 06 01 5a 02 ff") + start + fwktest::hex(c.FormatBytes)
                                    + fwktest::hex("02 01  02 04  08 08  02 01"
                                                   " 06 04 30 30 30 31  06 04 39 39 39 39  02 00  " EMPTY "  02 01")
                                    + start + fwktest::hex("02 00  08");
        EXPECT_EQ(counter->AktWert(), raw) << c.Start;
        EXPECT_EQ(fwktest::written(list).toHex(' '), expected.toHex(' ')) << c.Start;
        TVariablen again;
        read(again, expected);
        // A cast of a null pointer stays null, so the check after it still works when the name is
        // missing.
        auto* back = static_cast<TVarZaehler*>(again.Find(QStringLiteral("Z")));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Basis(), c.Basis);
        // The read has to rebuild the shown text on its own: the stored X12 comes back as X-12,
        // with the literal taken from the format.
        EXPECT_EQ(back->AktText(), QString::fromUtf8(c.Shown)) << c.Start;
        EXPECT_EQ(back->StartWert(), QString::fromUtf8(c.Start));
        EXPECT_EQ(fwktest::written(again), expected);
    }
}

TEST_F(VarFilerTest, ReadingRestoresTheListsAndValues)
{
    TVariablen list;
    auto* k = static_cast<TVarKonstateNum*>(list.Add(std::make_unique<TVarKonstateNum>(QStringLiteral("K"))));
    k->SetWert(21);
    auto* e = static_cast<TVarAusdruckNum*>(list.Add(std::make_unique<TVarAusdruckNum>(QStringLiteral("Doppelt"))));
    // The lower-case k refers to K, since names are found without regard to case.
    e->SetFormel(QStringLiteral("$k * 2"));
    auto* q = static_cast<TVarAbfrageText*>(list.Add(std::make_unique<TVarAbfrageText>(QStringLiteral("Frage"))));
    auto* c = static_cast<TVarZaehler*>(list.Add(std::make_unique<TVarZaehler>(QStringLiteral("Anzahl"))));
    // With this reset mode the counter is among the questions asked.
    c->SetZuruecksetzen(zrAbfrage);
    // Puts the counter ahead of the query, the reverse of the order in which they were added, so
    // the order checked below must come from the file.
    list.UpdateAbfrage({c, q});
    const QByteArray bytes = fwktest::written(list);

    TVariablen again;
    // An entry from before the read must be gone afterwards.
    again.Add(std::make_unique<TVarKonstateText>(QStringLiteral("alt")));
    read(again, bytes);
    EXPECT_EQ(again.FillStrings(), QStringList({"Anzahl", "Doppelt", "Frage", "K"}));
    EXPECT_EQ(again.Find(QStringLiteral("Doppelt"))->AsValue(0), 42); // values are up to date
    TVarBasis* asked = nullptr;
    // True starts from the first question and false moves on to the next.
    ASSERT_TRUE(again.GetAbfrage(asked, true));
    EXPECT_EQ(asked->Name(), QStringLiteral("Anzahl"));
    ASSERT_TRUE(again.GetAbfrage(asked, false));
    EXPECT_EQ(asked->Name(), QStringLiteral("Frage"));
    EXPECT_EQ(fwktest::written(again), bytes);
    // An empty list is just the end mark.
    TVariablen empty;
    EXPECT_EQ(fwktest::written(empty), fwktest::hex("08"));
}

TEST_F(VarFilerTest, BadInputEndsInAReadError)
{
    // The string that is too long claims 9 bytes with 1 left, and base 07 is one past the highest,
    // 06. The empty input lacks even the end mark of an empty list.
    const char* const inputs[] = {
        "09 02 03 06 01 58 02 ff 08",                      // type 3 has no class
        "09 02 00 06 01 58 02 ff 08",                      // nor has type 0
        "09 02 0c 06 01 58 02 ff 08",                      // nor any type above 11
        "09 02 01 06 01 54 02 ff",                         // ends before the text
        "09 02 01 06 09 54",                               // a string longer than the rest
        "09 02 06 06 01 5a 02 ff 06 01 30 06 01 30 02 07", // a counter base out of range
        "09 02 0b 06 01 46 02 ff 06 01 4f 06 02 2c 2c",    // a "character" of two
        "",
    };
    for (const char* input : inputs) {
        TVariablen list;
        EXPECT_THROW(read(list, fwktest::hex(input)), EReadError) << input;
    }
    // Reads the first input again for its message; a read that did not throw has already failed in
    // the loop.
    TVariablen list;
    try {
        read(list, fwktest::hex("09 02 03 06 01 58 02 ff 08"));
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ungültiger Eigenschaftswert"));
    }
}

} // namespace
