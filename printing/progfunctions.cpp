// Program functions and their list.
#include "printing/progfunctions.h"

#include "printing/autotext.h"
#include "printing/numberformat.h"

#include <algorithm>

namespace {

// Turns each program function into a small automatic-text template and keeps the expanded text as
// its value. The list builds its ten functions once, on first use; a caller finds one by name,
// calls UpdateValue with the parameters, and then reads AsText or AsValue, which rest on the text
// of the last update. The function objects are shared across the program, so an update from one
// place replaces the text seen everywhere else.
QString codeOf(TProgFunc func)
{
    switch (func) {
    case pfTagesdatum: return QStringLiteral("&");
    case pfDruckdatum: return QStringLiteral("%");
    case pfUhrzeit: return QStringLiteral("!");
    case pfKWTagesdatum: return QStringLiteral("/");
    case pfKWDruckdatum: return QStringLiteral("\\");
    case pfZufall: return QStringLiteral("?");
    case pfZaehlerA: return QStringLiteral("#A");
    case pfZaehlerB: return QStringLiteral("#B");
    case pfZaehlerC: return QStringLiteral("#C");
    case pfZaehlerD: return QStringLiteral("#D");
    }
    return QString();
}

bool isWeek(TProgFunc func)
{
    return func == pfKWTagesdatum || func == pfKWDruckdatum;
}

// Ignores case, so a search for "today" matches the entry "Today".
int compareNames(const TProgFunktion* item, const TProgFunktion* key)
{
    return QString::compare(item->Name(), key->Name(), Qt::CaseInsensitive);
}

QString nameOf(const TProgFunktion* item)
{
    return item->Name();
}

} // namespace

TProgFunktion::TProgFunktion(TProgFunc progFunc, const QString& name, bool istNum, const QString& hinweis)
    : FProgFunc(progFunc), FName(name), FIstNum(istNum), FHinweis(hinweis)
{
}

// Wraps the function's code and the parameters in braces and lets ExpandAutoText do the work: Week
// with "+1" becomes "{/W+1}".
void TProgFunktion::UpdateValue(const QString& params)
{
    QString code = codeOf(FProgFunc);
    // "@Week[+1]" means an offset in weeks, which the week code needs a letter for.
    if (isWeek(FProgFunc) && (params.startsWith(QLatin1Char('+')) || params.startsWith(QLatin1Char('-'))))
        code += QLatin1Char('W');
    FText = ExpandAutoText(QLatin1Char('{') + code + params + QLatin1Char('}'));
    if (isWeek(FProgFunc)) {
        // Cuts a week text at its first slash so that AsValue can read it as a number: "27/2024"
        // would become "27".
        const int slash = FText.indexOf(QLatin1Char('/'));
        if (slash >= 0)
            FText.truncate(slash);
    }
}

double TProgFunktion::AsValue(double neutral)
{
    double value = 0;
    // The flag is tested first: a function not marked numeric, such as Time, gives `neutral` even
    // if its text would parse.
    if (FIstNum && TryStrToFloat(FText, value)) {
        FWert = value;
        return value;
    }
    return neutral;
}

TProgFunktionen::TProgFunktionen()
    : FFuncs(compareNames, nameOf, true, false), FKey(pfTagesdatum, QString(), false, QString())
{
    const auto add = [this](TProgFunc func, const char* name, bool istNum, const QString& hinweis) {
        FFuncs.Add(new TProgFunktion(func, QString::fromLatin1(name), istNum, hinweis));
    };
    // The names stand without "@", because the text-part scanner passes over that sign before it
    // looks a name up.
    add(pfTagesdatum, "Today", false, QStringLiteral("Gibt das ~Tagesdatum~ zurück."));
    add(pfDruckdatum, "Printdate", false, QStringLiteral("Gibt das ~Druckdatum~ zurück."));
    add(pfUhrzeit, "Time", false, QStringLiteral("Gibt die ~Uhrzeit~ (bei Druckbeginn) zurück."));
    add(pfKWTagesdatum, "Week", true, QStringLiteral("Gibt die aktuelle ~Kalenderwoche~ zurück"));
    add(pfKWDruckdatum, "Printweek", true, QStringLiteral("Gibt die ~Kalenderwoche~ des Druckdatums zurück."));
    add(pfZufall, "Random", true, QStringLiteral("Gibt eine ~Zufallszahl~ zurück"));
    add(pfZaehlerA, "CounterA", true, QStringLiteral("Gibt den aktuellen Stand von ~Zähler A~ zurück."));
    add(pfZaehlerB, "CounterB", true, QStringLiteral("Gibt den aktuellen Stand von ~Zähler B~ zurück."));
    add(pfZaehlerC, "CounterC", true, QStringLiteral("Gibt den aktuellen Stand von ~Zähler C~ zurück."));
    add(pfZaehlerD, "CounterD", true, QStringLiteral("Gibt den aktuellen Stand von ~Zähler D~ zurück."));
}

TProgFunktion* TProgFunktionen::Find(const QString& name) const
{
    // The pool compares whole items, so the wanted name goes into a reusable key object. Its
    // function code does not matter, as compareNames looks at names alone.
    FKey.SetName(name);
    return FFuncs.FindItem(&FKey);
}

QList<std::pair<QString, TProgFunktion*>> TProgFunktionen::FillStrings(bool nurNum) const
{
    QList<std::pair<QString, TProgFunktion*>> result;
    for (TProgFunktion* f : FFuncs.List())
        if (!nurNum || f->IstNum())
            result.append({f->Name(), f});
    return result;
}

TProgFunktionen& ProgramFunctions()
{
    static TProgFunktionen functions;
    return functions;
}
