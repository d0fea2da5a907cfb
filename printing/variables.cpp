// Variables of print texts and their list.
#include "printing/variables.h"

#include "printing/autotext.h"
#include "printing/expression.h"
#include "printing/numberformat.h"
#include "printing/printerrors.h"
#include "foundation/regionalsettings.h"
#include "printing/sdvaluesource.h"
#include "printing/textsources.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kZirkulaer = "Zirkulärer Bezug!";

// Builds the exception but leaves the throw to the caller. The text has the form "?Name: message".
ECalcError calcError(const QString& name, const QString& text)
{
    return ECalcError(QLatin1Char('?') + name + QStringLiteral(": ") + text);
}

bool isPrinting()
{
    // Without a data source nothing counts as printing, so the queries then show their
    // placeholders.
    const TMergeValueSource* source = MergeValueSource();
    return source && source->IsPrinting();
}

TDateTime today()
{
    // The whole part of the value is the day and the fraction is the time, so 45000.75 becomes
    // 45000.
    return std::trunc(CurrentDateTime());
}

} // namespace

QString VarTypeName(TVarType type)
{
    switch (type) {
    case vtUnbekannt: break;
    case vtKonstText: return QStringLiteral("Konstanter Text");
    case vtKonstNum: return QStringLiteral("Konstanter Wert");
    case vtFunktion: return QStringLiteral("Eingebaute Funktion");
    case vtAusdruckText: return QStringLiteral("Ausdruck (Text)");
    case vtAusdruckNum: return QStringLiteral("Ausdruck (Wert)");
    case vtZaehler: return QStringLiteral("Zähler");
    case vtAbfrageText: return QStringLiteral("Abfrage: Text");
    case vtAbfrageZahl: return QStringLiteral("Abfrage: Wert");
    case vtAbfrageDatum: return QStringLiteral("Abfrage: Datum");
    case vtAbfrageListe: return QStringLiteral("Abfrage: Liste");
    case vtDatenfeld: return QStringLiteral("Datenfeld");
    }
    // Reached by vtUnbekannt and by values outside the enumeration.
    return QStringLiteral("(?unbekannt?)");
}

bool IsQueriedType(TVarType type)
{
    // Relies on the order of TVarType: everything from vtZaehler to vtAbfrageListe counts as
    // queried. Counters are included, so membership alone does not mean that the user is asked;
    // IsAsked decides that.
    return type >= vtZaehler && type <= vtAbfrageListe;
}

// A negative number of decimals means the general format, while 0 is a real request for no
// decimals.
QString VarNumberText(double value, int nachkomma)
{
    return nachkomma < 0 ? FloatToStrGeneral(value) : FloatToStrFixed(value, nachkomma);
}

// --- TVarBasis -------------------------------------------------------------------------------

TVarBasis::TVarBasis(TVarType type, const QString& name) : FVarType(type), FName(name) {}

TVarBasis::~TVarBasis() = default;

QString TVarBasis::Hinweis()
{
    return QStringLiteral("Aktueller Wert: ~") + AsText(-1) + QLatin1Char('~');
}

// Copies the name, the value and the number settings only. The type, the owner and the FAktuell
// mark of the target stay as they are.
void TVarBasis::Assign(const TVarBasis& source)
{
    FName = source.FName;
    FText = source.FText;
    FWert = source.FWert;
    FIstNum = source.FIstNum;
    FNachkomma = source.FNachkomma;
}

QString TVarBasis::AktValue()
{
    // Updates first, so the text is not taken from an earlier state. An expression still marked
    // FAktuell keeps its result.
    UpdateValue(QString());
    return AsText(-1);
}

// --- constants -------------------------------------------------------------------------------

TVarKonstateText::TVarKonstateText(const QString& name) : TVarBasis(vtKonstText, name) {}

TVarKonstateNum::TVarKonstateNum(const QString& name) : TVarBasis(vtKonstNum, name)
{
    FIstNum = true;
    // Goes through SetWert so that the text is filled from the start as well.
    SetWert(0);
}

void TVarKonstateNum::SetWert(double value)
{
    FWert = value;
    FText = FloatToStrGeneral(value);
}

QString TVarKonstateNum::AsText(int nachkomma)
{
    return nachkomma < 0 ? FText : FloatToStrFixed(FWert, nachkomma);
}

// --- expressions -----------------------------------------------------------------------------

QString TVarAusdruck::Hinweis()
{
    return QStringLiteral("Ausdruck: ~") + FFormel + QLatin1Char('~');
}

TVarAusdruckText::TVarAusdruckText(const QString& name) : TVarAusdruck(vtAusdruckText, name) {}

void TVarAusdruckText::UpdateValue(const QString& params)
{
    // Being entered again while still updating means that the formula leads back to this variable.
    // The exception then passes through the expressions on the circle, and none of them gets its
    // FAktuell mark.
    if (FUpdating) {
        FText = FName;
        throw calcError(FName, QString::fromUtf8(kZirkulaer));
    }
    // Lets a variable that several formulas use be worked out once per round; UpdateValues clears
    // the mark.
    if (FAktuell)
        return;
    FUpdating = true;
    // The destructor clears the mark on an exception too. Otherwise one failed update would make
    // each later one look like a circle.
    struct TUnmark {
        bool& Flag;
        ~TUnmark() { Flag = false; }
    } unmark{FUpdating};

    FText.clear();
    const QString& f = FFormel;
    // A variable that belongs to no list looks up its references in the program-wide one.
    const TVariablen& list = FOwner ? *FOwner : ProgramVariables();
    int i = 0;
    while (i < f.size()) {
        const QChar c = f[i];
        // A "$" or "@" without the start of a name behind it, for instance at the end of the
        // formula, is ordinary text.
        const bool reference =
            (c == QLatin1Char('$') || c == QLatin1Char('@')) && i + 1 < f.size() && IsNameStart(f[i + 1]);
        if (!reference) {
            FText += c;
            ++i;
            continue;
        }
        const int start = i++;
        while (i < f.size() && IsNameChar(f[i]))
            ++i;
        const QString name = f.mid(start + 1, i - start - 1);
        int nachkomma = -1;
        // A "|" ends the name and is dropped, so letters can follow directly: with Nr = 7, "$Nr|a"
        // gives "7a". A single digit in brackets sets the decimals, as in "$Preis[2]". Other
        // bracketed text is left in the formula as plain text.
        if (i < f.size() && f[i] == QLatin1Char('|')) {
            ++i;
        } else if (i + 2 < f.size() && f[i] == QLatin1Char('[') && f[i + 1] >= QLatin1Char('0')
                   && f[i + 1] <= QLatin1Char('9') && f[i + 2] == QLatin1Char(']')) {
            nachkomma = f[i + 1].unicode() - '0';
            i += 3;
        }
        TVarBasis* variable = list.Find(name);
        if (!variable) {
            // An unknown name stays as it was written.
            FText += f.mid(start, i - start);
            continue;
        }
        // Updating the reference first makes the result independent of the order in the list. For
        // an expression this call goes down into its own references, which is where a circle shows
        // up.
        variable->UpdateValue(QString());
        FText += variable->AsText(nachkomma);
    }
    FAktuell = true;
}

TVarAusdruckNum::TVarAusdruckNum(const QString& name) : TVarAusdruck(vtAusdruckNum, name)
{
    FIstNum = true;
}

TVarAusdruckNum::~TVarAusdruckNum() = default;

void TVarAusdruckNum::UpdateValue(const QString& params)
{
    if (FUpdating) {
        FFehler = QString::fromUtf8(kZirkulaer);
        throw calcError(FName, FFehler);
    }
    if (FAktuell)
        return;
    FUpdating = true;
    struct TUnmark {
        bool& Flag;
        ~TUnmark() { Flag = false; }
    } unmark{FUpdating};
    // Created only now because the owner is set after construction, when the variable joins a
    // list.
    if (!FEvaluator)
        FEvaluator = std::make_unique<TExpressionEvaluator>(FOwner);
    // A circle back to this variable sets FFehler during the evaluation; Calculate keeps it.
    FWert = FEvaluator->Calculate(FFormel, FFehler);
    // Also set when Calculate returns with an error in FFehler, so the formula is not evaluated
    // again in this round. AsText then throws the error and AsValue gives the neutral value.
    FAktuell = true;
}

QString TVarAusdruckNum::AsText(int nachkomma)
{
    if (!FFehler.isEmpty()) {
        FText = QStringLiteral("?");
        throw calcError(FName, FFehler);
    }
    FText = VarNumberText(FWert, nachkomma);
    return FText;
}

double TVarAusdruckNum::AsValue(double neutral)
{
    return FFehler.isEmpty() ? FWert : neutral;
}

// --- queries ---------------------------------------------------------------------------------

void TVarAbfrage::Druckbeginn()
{
    // The position within the interval counts upwards from 1, unlike the countdown of the counter.
    // With an interval of 0 or below it is not touched.
    if (FIntervall > 0)
        FAktIntervall = 1;
}

void TVarAbfrage::NaechstesEtikett()
{
    if (FIntervall > 0) {
        ++FAktIntervall;
        // With an interval of 3 the position runs 1, 2, 3 and then 1 again.
        if (FAktIntervall > FIntervall)
            FAktIntervall = 1;
    }
}

TVarAbfrageText::TVarAbfrageText(const QString& name) : TVarAbfrage(vtAbfrageText, name) {}

QString TVarAbfrageText::AsText(int nachkomma)
{
    // In print the entered text comes first, then the placeholder, then the default, which may
    // leave the text empty. Outside printing the entry is ignored, and with nothing else to show
    // the variable appears as its own reference, such as "{$Name}".
    if (isPrinting())
        FText = !AktText.isEmpty() ? AktText : !Platzhalter.isEmpty() ? Platzhalter : Vorgabe;
    else if (!Platzhalter.isEmpty())
        FText = Platzhalter;
    else if (!Vorgabe.isEmpty())
        FText = Vorgabe;
    else
        FText = QStringLiteral("{$") + FName + QLatin1Char('}');
    return FText;
}

TVarAbfrageZahl::TVarAbfrageZahl(const QString& name) : TVarAbfrage(vtAbfrageZahl, name)
{
    FIstNum = true;
}

// AsText and AsValue both read through here, so the text and the calculated value always switch
// together between entry and placeholder.
double TVarAbfrageZahl::Current() const
{
    return isPrinting() ? AktWert : Platzhalter;
}

QString TVarAbfrageZahl::AsText(int nachkomma)
{
    FText = VarNumberText(Current(), nachkomma);
    return FText;
}

double TVarAbfrageZahl::AsValue(double neutral)
{
    return Current();
}

TVarAbfrageDatum::TVarAbfrageDatum(const QString& name)
    : TVarAbfrage(vtAbfrageDatum, name), VorgabeDatum(today()), AktDatum(VorgabeDatum)
{
}

QString TVarAbfrageDatum::AsText(int nachkomma)
{
    // The number of decimals has no meaning for a date and is ignored. The current date is used
    // whether or not printing is under way.
    FText = FormatDateCode(AktDatum, AusgabeFormat);
    return FText;
}

TVarAbfrageListe::TVarAbfrageListe(const QString& name) : TVarAbfrage(vtAbfrageListe, name) {}

void TVarAbfrageListe::SetVorgaben(const QStringList& entries)
{
    FVorgaben = entries;
    // A single entry that is no number makes the whole list a text variable. An empty list counts
    // as numeric, and AsValue still falls back to the neutral value if the selection is no number.
    FIstNum = std::all_of(entries.begin(), entries.end(), [](const QString& e) {
        double value = 0;
        return TryStrToFloat(e, value);
    });
}

void TVarAbfrageListe::SetVorgabe(const QString& value)
{
    // A new default also becomes the selection. Setting the same default again leaves a different
    // selection in place.
    if (value != FVorgabe) {
        FVorgabe = value;
        FAktAuswahl = value;
    }
}

QString TVarAbfrageListe::AsText(int nachkomma)
{
    double value = 0;
    // The selection is formatted only when decimals are asked for and it reads as a number;
    // otherwise it appears exactly as it was chosen.
    if (nachkomma >= 0 && TryStrToFloat(FAktAuswahl, value))
        FText = FloatToStrFixed(value, nachkomma);
    else
        FText = FAktAuswahl;
    return FText;
}

double TVarAbfrageListe::AsValue(double neutral)
{
    double value = 0;
    return TryStrToFloat(FAktAuswahl, value) ? value : neutral;
}

// --- data field ------------------------------------------------------------------------------

TVarDatenfeld::TVarDatenfeld(const QString& name)
    : TVarBasis(vtDatenfeld, name), DezSep(RegionalSettings().DecimalSeparator)
{
}

void TVarDatenfeld::UpdateValue(const QString& params)
{
    QString value;
    const TMergeValueSource* source = MergeValueSource();
    // A missing data source is treated like a missing record. The substitute texts below are used
    // as they are, without trimming or cutting.
    const SD_ValueError result = source ? source->GetFieldValue(Feldname, value) : sdveNoRecord;
    if (result == sdveFieldError) {
        FText = NotFound;
        return;
    }
    if (result == sdveNoRecord) {
        FText = NoRecord;
        return;
    }
    if (Trimmen) {
        // Control characters and blanks at both ends.
        int first = 0, last = int(value.size()) - 1;
        while (first <= last && value[first].unicode() <= ' ')
            ++first;
        while (last >= first && value[last].unicode() <= ' ')
            --last;
        value = value.mid(first, last - first + 1);
    }
    // Tested after trimming, so a field of blanks counts as empty when Trimmen is set. The cut
    // comes later, and an empty result of it does not bring in EmptyField.
    if (value.isEmpty()) {
        FText = EmptyField;
        return;
    }
    // Positions count from 1 and the end is included: "ABCDEF" from 2 to 4 takes mid(1, 3), which
    // is "BCD". An end of 0 or below means the rest of the text, and an end before the start gives
    // an empty text.
    const int from = std::max(VonStelle, 1);
    FText = BisStelle > 0 ? value.mid(from - 1, std::max(BisStelle - from + 1, 0)) : value.mid(from - 1);
}

bool TVarDatenfeld::ReadNumber(double& value) const
{
    QString text = FText;
    const QChar sep = RegionalSettings().DecimalSeparator;
    // Grouping signs must go before the decimal sign is changed, or a new decimal point could be
    // removed as grouping. With "," as DezSep, "1.234,50" becomes "1234,50" and then takes the
    // regional separator. Any other DezSep is treated as a point.
    if (DezSep == QLatin1Char(',')) {
        text.remove(QLatin1Char('.'));
        text.replace(QLatin1Char(','), sep);
    } else {
        text.remove(QLatin1Char(','));
        text.replace(QLatin1Char('.'), sep);
    }
    return TryStrToFloat(text, value);
}

QString TVarDatenfeld::AsText(int nachkomma)
{
    double value = 0;
    // Text that cannot be read as a number is returned unchanged instead of raising an error.
    if (FIstNum && nachkomma >= 0 && ReadNumber(value))
        return FloatToStrFixed(value, nachkomma);
    return FText;
}

double TVarDatenfeld::AsValue(double neutral)
{
    double value = 0;
    if (FIstNum && ReadNumber(value))
        return value;
    return neutral;
}

// --- TVariablen ------------------------------------------------------------------------------

namespace {
int compareVarNames(const TVarBasis* item, const TVarBasis* key)
{
    // Names that differ only in case compare as equal, so Find ignores case.
    return QString::compare(item->Name(), key->Name(), Qt::CaseInsensitive);
}

int compareAbfrageIdx(const TVarBasis* item, const TVarBasis* key)
{
    return item->AbfrageIdx() < key->AbfrageIdx() ? -1 : item->AbfrageIdx() > key->AbfrageIdx() ? 1 : 0;
}

QString varNameOf(const TVarBasis* item)
{
    return item->Name();
}
} // namespace

TVariablen::TVariablen()
    : FVars(compareVarNames, varNameOf, true, false), FAbfrage(compareAbfrageIdx, varNameOf, false, false),
      FKey(vtUnbekannt, QString())
{
}

TVariablen::~TVariablen()
{
    Clear();
}

bool TVariablen::IsAsked(const TVarBasis* item)
{
    // Counters are in the query list for their stepping, but they are asked for only when their
    // reset mode is zrAbfrage.
    if (item->VarType() == vtZaehler)
        return static_cast<const TVarZaehler*>(item)->Zuruecksetzen() == zrAbfrage;
    return IsQueriedType(item->VarType());
}

TVarBasis* TVariablen::Add(std::unique_ptr<TVarBasis> item)
{
    TVarBasis* raw = item.release();
    raw->FOwner = this;
    if (IsQueriedType(raw->VarType())) {
        // The new query goes behind the last one. Its index must be set before FAbfrage.Add,
        // because the list is ordered by it; the first query gets 1.
        const TVarBasis* last = FAbfrage.Last();
        raw->SetAbfrageIdx(last ? last->AbfrageIdx() + 1 : 1);
        FAbfrage.Add(raw);
    }
    FVars.Add(raw);
    return raw;
}

void TVariablen::Delete(TVarBasis* item)
{
    // The query list drops its pointer first, so that it never refers to an item already deleted
    // through FVars. Clear keeps the same order.
    FAbfrage.RemoveItem(item);
    FVars.DeleteItem(item);
}

void TVariablen::Clear()
{
    FAbfrage.Clear();
    FVars.Clear();
    FVarIdx = 0;
}

TVarBasis* TVariablen::Find(const QString& name) const
{
    // FKey is a reusable search item, since the comparison takes two variables. Find changes it
    // although it is const, so calls on the same list must not overlap.
    FKey.SetName(name);
    return FVars.FindItem(&FKey);
}

QList<std::pair<QString, TVarBasis*>> TVariablen::FillStrings(bool nurNum, bool alle, const TVarBasis* exclude) const
{
    QList<std::pair<QString, TVarBasis*>> result;
    for (TVarBasis* v : FVars.List()) {
        // The excluded variable is left out only while alle is false.
        if (!alle && v == exclude)
            continue;
        if (nurNum && !v->IstNum())
            continue;
        result.append({v->Name(), v});
    }
    return result;
}

QStringList TVariablen::FillStrings() const
{
    QStringList result;
    for (const TVarBasis* v : FVars.List())
        result.append(v->Name());
    return result;
}

QList<TAbfrageZeile> TVariablen::FillAbfrage() const
{
    QList<TAbfrageZeile> rows;
    for (TVarBasis* v : FAbfrage.List()) {
        if (!IsAsked(v))
            continue;
        TAbfrageZeile row;
        row.Name = v->Name();
        // The casts hold because only queried types enter FAbfrage, and those other than the
        // counter derive from TVarAbfrage.
        row.Text = v->VarType() == vtZaehler ? static_cast<TVarZaehler*>(v)->Abfragetext()
                                             : static_cast<TVarAbfrage*>(v)->AbfrageText();
        row.TypName = v->VarTypeName();
        row.Variable = v;
        rows.append(row);
    }
    return rows;
}

void TVariablen::UpdateAbfrage(const QList<TVarBasis*>& rows)
{
    // The order of the rows becomes the query order, numbered from 1. The indexes change inside
    // the items, so the list has to be sorted again afterwards.
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->SetAbfrageIdx(i + 1);
    FAbfrage.Sort();
}

bool TVariablen::GetAbfrage(TVarBasis*& abfrage, bool start)
{
    // Steps through the queries across calls: pass start once, then call without it until the
    // result is false. FVarIdx keeps the place, and Clear sets it back as well.
    if (start)
        FVarIdx = 0;
    while (FVarIdx < FAbfrage.Count()) {
        TVarBasis* v = FAbfrage.Items(FVarIdx++);
        if (IsAsked(v)) {
            abfrage = v;
            return true;
        }
    }
    abfrage = nullptr;
    return false;
}

void TVariablen::Druckbeginn()
{
    // Counters and queries move on before the values are updated, so expressions that use them see
    // the state for the first label.
    for (TVarBasis* v : FAbfrage.List())
        v->Druckbeginn();
    UpdateValues();
}

void TVariablen::NaechstesEtikett()
{
    for (TVarBasis* v : FAbfrage.List())
        v->NaechstesEtikett();
    UpdateValues();
}

void TVariablen::UpdateValues()
{
    // All marks must be cleared before the first update. An update can pull in variables further
    // down the list, and one still marked would supply its old result.
    for (TVarBasis* v : FVars.List())
        v->FAktuell = false;
    for (TVarBasis* v : FVars.List())
        v->UpdateValue(QString());
}

void TVariablen::Resort()
{
    // The list is ordered by name, so it must be sorted again after a name has been changed in
    // place.
    FVars.Sort();
}

TVariablen& ProgramVariables()
{
    static TVariablen variables;
    return variables;
}

// --- data source -----------------------------------------------------------------------------

namespace {
// Returns a reference to the pointer, so that the getter and the setter share one place. It is
// null until a source is set.
TMergeValueSource*& sdSource()
{
    static TMergeValueSource* source = nullptr;
    return source;
}
} // namespace

TMergeValueSource* MergeValueSource()
{
    return sdSource();
}

void SetMergeValueSource(TMergeValueSource* source)
{
    // Only the pointer is kept, and nothing here deletes it. The caller must keep the source alive
    // while it is set, and can pass null to remove it.
    sdSource() = source;
}
