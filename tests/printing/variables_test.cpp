// Variables: values of each kind, counters stepping and overflowing, circular references, the list.
#include "printing/variables.h"

#include "printing/printerrors.h"
#include "tests/printing/printtext_fixture.h"

namespace {

// Exercises the variables without a document: values are set by hand, and the resulting texts,
// numbers and stored counter values are compared. Expressions are put into a TVariablen, where
// they find the variables they refer to and are worked out by UpdateValues. AsValue takes a
// fallback for variables that have no number, and AsText takes a count of decimals, with -1 for no
// fixed count. Queries and data fields also depend on the source given to SetMergeValueSource,
// through which a test switches printing on or supplies a record.
class VariablesTest : public PrintTextTest {};

// The list takes ownership and hands back the object it was given, which makes the cast to T
// right. The pointer holds until the list deletes the entry or is cleared.
template <typename T>
T* add(TVariablen& list, const char* name)
{
    return static_cast<T*>(list.Add(std::make_unique<T>(QString::fromUtf8(name))));
}

struct StepCase {
    TZaehlerBasis Basis;
    const char* Format;
    const char* Value;
    int Step;
    const char* Expected;
};

TEST_F(VariablesTest, CountersStepInTheirBase)
{
    // Worked sums: hex FF is 255, plus 17 is 272, or 110 in hex. With letters A counts as 0, so 27
    // is 1 times 26 plus 1 and AA becomes BB. In b0 the 9 plus 11 is 20, which leaves 0 and
    // carries 2, turning a into c. Under the placeholder A the digit 9 is followed by the letter
    // A, hence 999 becomes A00.
    const StepCase cases[] = {
        {zbDezimal, "0000", "0099", 1, "0100"},
        {zbDezimal, "0000", "0001", 25, "0026"},
        {zbDezimal, "0000", "0975", 25, "1000"},
        {zbHexadezimal, "0000", "00F", 1, "010"},
        {zbHexadezimal, "0000", "00f", 1, "010"},
        {zbHexadezimal, "0000", "0FF", 17, "110"},
        {zbGrossbuchstaben, "0000", "AZ", 1, "BA"},
        {zbGrossbuchstaben, "0000", "AA", 27, "BB"},
        {zbKleinbuchstaben, "0000", "az", 1, "ba"},
        {zbAlphaNumGross, "0000", "0Z", 1, "10"},
        {zbAlphaNumGross, "0000", "09", 1, "0A"},
        {zbAlphaNumKlein, "0000", "0z", 1, "10"},
        {zbAlphaNumKlein, "0000", "09", 1, "0a"},
        {zbDezimal, "0000", "0?9", 1, "010"}, // a character that is no digit counts as 0
        // Free format: the base of each placeholder from the right; literals are not stored.
        {zbFreiesFormat, "A-00", "X19", 1, "X20"},
        {zbFreiesFormat, "A-00", "X99", 1, "Y00"},
        {zbFreiesFormat, "a-00", "x99", 1, "y00"},
        {zbFreiesFormat, "A-00", "999", 1, "A00"},
        {zbFreiesFormat, "B0", "A9", 1, "B0"},
        {zbFreiesFormat, "b0", "a9", 11, "c0"},
    };
    for (const StepCase& c : cases) {
        TVarZaehler counter(QStringLiteral("Z"));
        counter.SetBasis(c.Basis);
        counter.SetFormat(QString::fromUtf8(c.Format));
        // Ordinal comparison puts z above the digits and the other letters, so no expected value
        // exceeds this maximum and no case ends in an overflow.
        counter.SetMaxWert(QStringLiteral("zzzz"));
        counter.SetSchrittweite(c.Step);
        counter.SetAktWert(QString::fromUtf8(c.Value));
        counter.Step();
        EXPECT_EQ(counter.AktWert(), QString::fromUtf8(c.Expected)) << c.Value << " + " << c.Step;
    }
}

TEST_F(VariablesTest, CounterOverflowStartsAgain)
{
    TVarZaehler counter(QStringLiteral("Z"));
    counter.SetAktWert(QStringLiteral("9999"));
    counter.Step();
    EXPECT_EQ(counter.AktWert(), QStringLiteral("0001")); // the minimum
    EXPECT_EQ(counter.AktText(), QStringLiteral("0001"));

    counter.SetStartWert(QStringLiteral("0100"));
    counter.SetZuruecksetzen(zrUeberlaufStart);
    // Set after the start value, because SetStartWert changes the current value as well.
    counter.SetAktWert(QStringLiteral("9999"));
    counter.Step();
    EXPECT_EQ(counter.AktWert(), QStringLiteral("0100")); // the start value

    // Above the maximum in ordinal comparison.
    counter.SetZuruecksetzen(zrUeberlauf);
    counter.SetMaxWert(QStringLiteral("0050"));
    counter.SetAktWert(QStringLiteral("0050"));
    // 0050 becomes 0051, which is above the maximum, and plain overflow goes to the minimum, not
    // to the start value 0100 set before.
    counter.Step();
    EXPECT_EQ(counter.AktWert(), QStringLiteral("0001"));

    // A step too large for the digits overflows instead of leaving the value as it was.
    TVarZaehler small(QStringLiteral("K"));
    small.SetMaxWert(QStringLiteral("99"));
    small.SetMinWert(QStringLiteral("01"));
    small.SetAktWert(QStringLiteral("05"));
    small.SetSchrittweite(100);
    // 5 plus 100 is 105, which does not fit two places and so counts as an overflow.
    small.Step();
    EXPECT_EQ(small.AktWert(), QStringLiteral("01"));

    // A letter counter past "ZZ".
    TVarZaehler letters(QStringLiteral("L"));
    letters.SetBasis(zbGrossbuchstaben);
    letters.SetMinWert(QStringLiteral("AA"));
    letters.SetMaxWert(QStringLiteral("ZZ"));
    letters.SetAktWert(QStringLiteral("ZZ"));
    // ZZ is the highest value of two letters, so the step has no place to carry into.
    letters.Step();
    EXPECT_EQ(letters.AktWert(), QStringLiteral("AA"));
}

TEST_F(VariablesTest, CounterTextsAndMasks)
{
    TVarZaehler counter(QStringLiteral("Z"));
    counter.SetAktWert(QStringLiteral("0042"));
    // Hides leading zeros; the fill switch below puts a blank in place of each, so the width of 4
    // is kept.
    counter.SetKeineNullen(true);
    counter.UpdateAktText();
    EXPECT_EQ(counter.AktText(), QStringLiteral("42"));
    counter.SetFuelleBlanks(true);
    counter.UpdateAktText();
    EXPECT_EQ(counter.AktText(), QStringLiteral("  42"));
    EXPECT_EQ(counter.AsValue(1), 42);
    counter.SetAktWert(QStringLiteral("0000"));
    counter.UpdateAktText();
    // Zero itself is hidden whole: all four places turn to blanks and no 0 remains.
    EXPECT_EQ(counter.AktText(), QStringLiteral("    "));
    EXPECT_EQ(counter.EditMask(), QStringLiteral("0000"));

    TVarZaehler free(QStringLiteral("F"));
    free.SetBasis(zbFreiesFormat);
    free.SetFormat(QStringLiteral("A-00"));
    free.SetStartWert(QStringLiteral("X-12"));
    EXPECT_EQ(free.AktWert(), QStringLiteral("X12")); // kept without the literal
    EXPECT_EQ(free.StartWert(), QStringLiteral("X-12"));
    free.UpdateAktText();
    EXPECT_EQ(free.AktText(), QStringLiteral("X-12"));
    EXPECT_FALSE(free.IstNum());
    EXPECT_EQ(free.AsValue(7), 7);
    EXPECT_EQ(free.EditMask(), QStringLiteral("A\\-00"));
    // The case shown comes from the placeholder, not from the stored X.
    free.SetFormat(QStringLiteral("a-00"));
    free.UpdateAktText();
    EXPECT_EQ(free.AktText(), QStringLiteral("x-12"));
    free.SetAktWert(QStringLiteral("5")); // shorter than the format: filling stops with the value
    free.UpdateAktText();
    // The 5 fills the first place, and the dash and the zeros are left out.
    EXPECT_EQ(free.AktText(), QStringLiteral("5"));

    TVarZaehler hex(QStringLiteral("H"));
    hex.SetBasis(zbHexadezimal);
    hex.SetAnzahlStellen(3);
    EXPECT_EQ(hex.EditMask(), QStringLiteral("XXX"));
    EXPECT_FALSE(hex.IstNum());
}

TEST_F(VariablesTest, CountersStepEveryIntervalOfLabels)
{
    TVarZaehler counter(QStringLiteral("Z"));
    counter.SetIntervall(3);
    counter.SetAktWert(QStringLiteral("0007"));
    counter.Druckbeginn(); // resets to the start value
    EXPECT_EQ(counter.AktWert(), QStringLiteral("0001"));
    QStringList seen;
    for (int label = 0; label < 7; ++label) {
        // Three labels share a value, and the state after Druckbeginn stands for the first of
        // them: two calls leave 0001, the third steps to 0002 and the sixth to 0003.
        counter.NaechstesEtikett();
        seen.append(counter.AktText());
    }
    EXPECT_EQ(seen, QStringList({"0001", "0001", "0002", "0002", "0002", "0003", "0003"}));

    // Without the reset at print start the counter goes on, one step for the new run.
    counter.SetZuruecksetzen(zrUeberlauf);
    counter.Druckbeginn();
    EXPECT_EQ(counter.AktWert(), QStringLiteral("0004"));
}

TEST_F(VariablesTest, ConstantsAndExpressions)
{
    TVariablen list;
    auto* zero = add<TVarKonstateNum>(list, "Null");
    EXPECT_EQ(zero->AsText(-1), QStringLiteral("0"));
    auto* k = add<TVarKonstateNum>(list, "K");
    k->SetWert(21);
    auto* pi = add<TVarKonstateNum>(list, "Pi");
    pi->SetWert(3.14159);
    EXPECT_EQ(pi->AsText(-1), QStringLiteral("3,14159"));
    EXPECT_EQ(pi->AsText(2), QStringLiteral("3,14"));
    auto* big = add<TVarKonstateNum>(list, "Gross");
    big->SetWert(1e20);
    EXPECT_EQ(big->AsText(-1), QStringLiteral("1E20"));

    auto* doppelt = add<TVarAusdruckNum>(list, "Doppelt");
    doppelt->SetFormel(QStringLiteral("$K * 2"));
    auto* satz = add<TVarAusdruckText>(list, "Satz");
    // Shows how references end: [2] gives the decimals, a bar ends the name and is dropped, a
    // comma just ends it. A name that is not in the list stays as written, bar included, and so
    // does a $ without a name.
    satz->SetFormel(QStringLiteral("Preis: $Pi[2] EUR, $Doppelt|x @K, $Fehlt|, $ 5"));
    auto* falsch = add<TVarAusdruckNum>(list, "Falsch");
    // The error of a broken formula is kept until the value is asked for: UpdateValues passes,
    // AsValue gives the fallback and AsText raises.
    falsch->SetFormel(QStringLiteral("1 +"));
    list.UpdateValues();
    EXPECT_EQ(doppelt->AsValue(0), 42);
    EXPECT_EQ(doppelt->AsText(2), QStringLiteral("42,00"));
    EXPECT_EQ(satz->AsText(-1), QStringLiteral("Preis: 3,14 EUR, 42x 21, $Fehlt|, $ 5"));
    EXPECT_EQ(satz->AsValue(9), 9);
    EXPECT_EQ(falsch->AsValue(1), 1);
    try {
        falsch->AsText(-1);
        FAIL() << "no error";
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("?Falsch: Wert erwartet"));
    }
    EXPECT_EQ(doppelt->Hinweis(), QStringLiteral("Ausdruck: ~$K * 2~"));
    EXPECT_EQ(k->Hinweis(), QStringLiteral("Aktueller Wert: ~21~"));
}

TEST_F(VariablesTest, CircularNumberExpressionsEndWithAnErrorInBoth)
{
    TVariablen list;
    auto* a = add<TVarAusdruckNum>(list, "A");
    a->SetFormel(QStringLiteral("$B + 1"));
    auto* b = add<TVarAusdruckNum>(list, "B");
    b->SetFormel(QStringLiteral("$A + 1"));
    list.UpdateValues();
    for (TVarBasis* v : {static_cast<TVarBasis*>(a), static_cast<TVarBasis*>(b)}) {
        EXPECT_EQ(v->AsValue(1), 1) << v->Name().toStdString();
        try {
            v->AsText(-1);
            // Unlike FAIL, this does not leave the test, so the second variable is checked as
            // well.
            ADD_FAILURE() << "no error";
        } catch (const ECalcError& e) {
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("Zirkulärer Bezug!"))) << e.what();
        }
    }
}

TEST_F(VariablesTest, CircularTextExpressionsRaise)
{
    TVariablen list;
    auto* t1 = add<TVarAusdruckText>(list, "T1");
    t1->SetFormel(QStringLiteral("x$T2"));
    auto* t2 = add<TVarAusdruckText>(list, "T2");
    t2->SetFormel(QStringLiteral("$T1"));
    try {
        // T1 needs T2 and T2 needs T1 again; unlike with number expressions, the error is raised
        // by the update itself.
        list.UpdateValues();
        FAIL() << "no error";
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("?T1: Zirkulärer Bezug!"));
    }
    // The marks are undone: after a repair the values come.
    t2->SetFormel(QStringLiteral("y"));
    list.UpdateValues();
    EXPECT_EQ(t1->AsText(-1), QStringLiteral("xy"));
}

TEST_F(VariablesTest, QueriesShowPlaceholdersOutsidePrinting)
{
    FixedValueSource source;
    // The query asks this source whether printing is under way. Outside printing it shows the
    // placeholder, else the default, else its name in braces; while printing it shows the answer.
    SetMergeValueSource(&source);
    TVarAbfrageText text(QStringLiteral("Name"));
    EXPECT_EQ(text.AsText(-1), QStringLiteral("{$Name}"));
    text.Vorgabe = QStringLiteral("Vorgabe");
    EXPECT_EQ(text.AsText(-1), QStringLiteral("Vorgabe"));
    text.Platzhalter = QStringLiteral("Platzhalter");
    text.AktText = QStringLiteral("Antwort");
    EXPECT_EQ(text.AsText(-1), QStringLiteral("Platzhalter"));
    source.Printing = true;
    EXPECT_EQ(text.AsText(-1), QStringLiteral("Antwort"));

    TVarAbfrageZahl number(QStringLiteral("Zahl"));
    number.AktWert = 2.5;
    number.Platzhalter = 1;
    EXPECT_EQ(number.AsText(2), QStringLiteral("2,50"));
    source.Printing = false;
    EXPECT_EQ(number.AsText(-1), QStringLiteral("1"));
    EXPECT_EQ(number.AsValue(0), 1);

    TVarAbfrageDatum date(QStringLiteral("Datum"));
    EXPECT_EQ(date.AsText(-1), QStringLiteral("27.01.2026")); // today, the short date
    date.AusgabeFormat = QStringLiteral("TTTT T. MMMM");
    EXPECT_EQ(date.AsText(-1), QStringLiteral("Dienstag 27. Januar"));
    date.AusgabeFormat = QStringLiteral("TT, MM"); // a comma is no item: nothing to show
    EXPECT_EQ(date.AsText(-1), QString());

    TVarAbfrageListe choice(QStringLiteral("Liste"));
    choice.SetVorgaben({QStringLiteral("1"), QStringLiteral("2,5")});
    // A list is numeric as long as its entries read as numbers; the "ja" below ends that.
    EXPECT_TRUE(choice.IstNum());
    choice.SetVorgabe(QStringLiteral("2,5"));
    EXPECT_EQ(choice.AktAuswahl(), QStringLiteral("2,5"));
    EXPECT_EQ(choice.AsText(2), QStringLiteral("2,50"));
    EXPECT_EQ(choice.AsValue(0), 2.5);
    choice.SetVorgaben({QStringLiteral("ja"), QStringLiteral("2")});
    EXPECT_FALSE(choice.IstNum());

    // Queries are asked once every Intervall labels.
    text.SetIntervall(2);
    text.Druckbeginn();
    EXPECT_EQ(text.AktIntervall(), 1);
    text.NaechstesEtikett();
    EXPECT_EQ(text.AktIntervall(), 2);
    text.NaechstesEtikett();
    EXPECT_EQ(text.AktIntervall(), 1);
}

TEST_F(VariablesTest, DataFieldsCutTrimAndReadNumbers)
{
    FixedValueSource source;
    SetMergeValueSource(&source);
    TVarDatenfeld field(QStringLiteral("Ort"));
    field.Feldname = QStringLiteral("Stadt");
    field.NotFound = QStringLiteral("nicht gefunden");
    field.NoRecord = QStringLiteral("kein Datensatz");
    field.EmptyField = QStringLiteral("leer");
    source.Value = QStringLiteral("Berlin");
    // Positions count from 1 and both ends belong to the cut: 2 to 4 of Berlin is "erl". An end of
    // 0 means up to the end of the text.
    field.VonStelle = 2;
    field.BisStelle = 4;
    EXPECT_EQ(field.AktValue(), QStringLiteral("erl"));
    EXPECT_EQ(source.AskedName, QStringLiteral("Stadt"));
    field.BisStelle = 0;
    EXPECT_EQ(field.AktValue(), QStringLiteral("erlin"));
    field.VonStelle = 1;
    source.Value = QStringLiteral("  \t ");
    EXPECT_EQ(field.AktValue(), QStringLiteral("  \t "));
    // Without trimming the blanks count as content; trimmed they leave nothing, and the text for
    // an empty field takes over.
    field.Trimmen = true;
    EXPECT_EQ(field.AktValue(), QStringLiteral("leer"));
    source.Result = sdveFieldError;
    EXPECT_EQ(field.AktValue(), QStringLiteral("nicht gefunden"));
    source.Result = sdveNoRecord;
    EXPECT_EQ(field.AktValue(), QStringLiteral("kein Datensatz"));

    source.Result = sdveNoError;
    source.Value = QStringLiteral("1,234.5");
    // DezSep names the decimal sign and the other sign is dropped as grouping, so 1,234.5 here and
    // 1.234,5 further down both give 1234.5.
    field.DezSep = QLatin1Char('.');
    field.SetIstNum(true);
    // Fetches the value from the source; the test calls it again after changing the source value
    // and the decimal sign.
    field.UpdateValue(QString());
    EXPECT_EQ(field.AsValue(0), 1234.5);
    EXPECT_EQ(field.AsText(1), QStringLiteral("1234,5"));
    EXPECT_EQ(field.AsText(-1), QStringLiteral("1,234.5"));
    source.Value = QStringLiteral("1.234,5");
    field.DezSep = QLatin1Char(',');
    field.UpdateValue(QString());
    EXPECT_EQ(field.AsValue(0), 1234.5);
    field.SetIstNum(false);
    EXPECT_EQ(field.AsValue(3), 3);

    SetMergeValueSource(nullptr); // no mail merge: no record
    EXPECT_EQ(field.AktValue(), QStringLiteral("kein Datensatz"));
}

TEST_F(VariablesTest, TheListFindsSortsAndAsks)
{
    EXPECT_EQ(ProgramVariables().Count(), 0);
    TVariablen list;
    auto* z = add<TVarZaehler>(list, "zaehler");
    auto* q = add<TVarAbfrageText>(list, "Frage");
    auto* n = add<TVarKonstateNum>(list, "Betrag");
    auto* r = add<TVarZaehler>(list, "Runde");
    r->SetZuruecksetzen(zrAbfrage);
    r->SetAbfragetext(QStringLiteral("Startwert?"));
    q->SetAbfrageText(QStringLiteral("Name?"));
    EXPECT_EQ(list.FillStrings(), QStringList({"Betrag", "Frage", "Runde", "zaehler"}));
    EXPECT_EQ(list.Find(QStringLiteral("FRAGE")), q);
    EXPECT_EQ(list.Find(QStringLiteral("Nix")), nullptr);
    // Counters and queries are numbered in the order they are added. The constant takes no number,
    // so Runde gets 3 although it is the fourth entry.
    EXPECT_EQ(z->AbfrageIdx(), 1);
    EXPECT_EQ(q->AbfrageIdx(), 2);
    EXPECT_EQ(r->AbfrageIdx(), 3);
    EXPECT_EQ(n->AbfrageIdx(), -1);

    // Numeric entries only, without n itself, sorted by name, so Runde comes before zaehler.
    const auto numbers = list.FillStrings(true, false, n);
    ASSERT_EQ(numbers.size(), 2); // the counters; the text query is no number, Betrag excluded
    EXPECT_EQ(numbers[0].second, r);
    EXPECT_EQ(list.FillStrings(true, true, n).size(), 3);

    // Counters are asked only when they reset by query.
    QList<TAbfrageZeile> rows = list.FillAbfrage();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Name, QStringLiteral("Frage"));
    EXPECT_EQ(rows[0].Text, QStringLiteral("Name?"));
    EXPECT_EQ(rows[0].TypName, QStringLiteral("Abfrage: Text"));
    EXPECT_EQ(rows[1].Text, QStringLiteral("Startwert?"));
    EXPECT_EQ(rows[1].TypName, QStringLiteral("Zähler"));

    list.UpdateAbfrage({r, q});
    TVarBasis* asked = nullptr;
    QList<TVarBasis*> order;
    // The first call passes true to begin at the front and later ones pass false; the loop ends
    // when GetAbfrage finds no further question.
    for (bool start = true; list.GetAbfrage(asked, start); start = false)
        order.append(asked);
    EXPECT_EQ(order, QList<TVarBasis*>({r, q}));

    // The list owned the query, so q is not to be used from here on.
    list.Delete(q);
    EXPECT_EQ(list.Find(QStringLiteral("Frage")), nullptr);
    EXPECT_EQ(list.FillAbfrage().size(), 1);
    n->SetName(QStringLiteral("Zins"));
    // Sorting ignores case: zaehler stands before Zins, which plain character order would reverse.
    list.Resort();
    EXPECT_EQ(list.FillStrings(), QStringList({"Runde", "zaehler", "Zins"}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(VariablesTest, TypesOutOfRangeAreNamedUnknown)
{
    EXPECT_EQ(VarTypeName(vtUnbekannt), QStringLiteral("(?unbekannt?)"));
    EXPECT_EQ(VarTypeName(vtFunktion), QStringLiteral("Eingebaute Funktion"));
    EXPECT_EQ(VarTypeName(vtAusdruckNum), QStringLiteral("Ausdruck (Wert)"));
    EXPECT_EQ(VarTypeName(vtDatenfeld), QStringLiteral("Datenfeld"));
    // The value 42 lies past the known types and gets the same name as vtUnbekannt.
    EXPECT_EQ(VarTypeName(TVarType(42)), QStringLiteral("(?unbekannt?)"));
}

} // namespace
