// Program functions: the ten built-in values "@Today", "@Week", "@Random", "@CounterA" and the others.
#pragma once

#include "foundation/objpool.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

enum TProgFunc : uint8_t {
    pfTagesdatum,
    pfDruckdatum,
    pfUhrzeit,
    pfKWTagesdatum,
    pfKWDruckdatum,
    pfZufall,
    pfZaehlerA,
    pfZaehlerB,
    pfZaehlerC,
    pfZaehlerD,
};

// One function: builds one automatic-text code from its code character and the caller's parameter.
class TProgFunktion {
public:
    TProgFunktion(TProgFunc progFunc, const QString& name, bool istNum, const QString& hinweis);

    void SetName(const QString& name) { FName = name; }
    TProgFunc VarFunc() const { return FProgFunc; }
    const QString& Name() const { return FName; }
    bool IstNum() const { return FIstNum; }
    const QString& Hinweis() const { return FHinweis; }

    void UpdateValue(const QString& params);
    QString AsText() const { return FText; }
    // The value as a number when the function is one and its text reads as one, else `neutral`.
    double AsValue(double neutral);

private:
    TProgFunc FProgFunc;
    QString FName;
    QString FText;
    double FWert = 0;
    bool FIstNum;
    QString FHinweis;
};

// The list of all ten, sorted by name without regard to case.
class TProgFunktionen {
public:
    TProgFunktionen();
    TProgFunktion* Find(const QString& name) const;
    int Count() const { return FFuncs.Count(); }
    TProgFunktion* Items(int index) const { return FFuncs.Items(index); }
    // Names with their functions in list order; with nurNum only the numeric ones.
    QList<std::pair<QString, TProgFunktion*>> FillStrings(bool nurNum) const;

private:
    TObjPool<TProgFunktion> FFuncs; // owns the functions
    mutable TProgFunktion FKey;     // nameless search key
};

// The program-wide list.
TProgFunktionen& ProgramFunctions();
