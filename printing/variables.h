// Variables of print texts: constants, expressions, counters, queries and data fields, and their list.
#pragma once

#include "foundation/datetime.h"
#include "foundation/objpool.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TExpressionEvaluator;
class TReader;
class TVariablen;
class TWriter;

// Names of variables and functions: a letter or '_', then letters, digits and '_'.
inline bool IsNameStart(QChar c)
{
    return c == QLatin1Char('_') || c.isLetter();
}

inline bool IsNameChar(QChar c)
{
    return c == QLatin1Char('_') || c.isLetterOrNumber();
}

enum TVarType : uint8_t {
    vtUnbekannt,
    vtKonstText,
    vtKonstNum,
    vtFunktion,
    vtAusdruckText,
    vtAusdruckNum,
    vtZaehler,
    vtAbfrageText,
    vtAbfrageZahl,
    vtAbfrageDatum,
    vtAbfrageListe,
    vtDatenfeld,
};

QString VarTypeName(TVarType type);
// Counters and the four query kinds: they also stand in the asking list.
bool IsQueriedType(TVarType type);

// The common base; also the nameless search key of type vtUnbekannt.
class TVarBasis {
public:
    TVarBasis(TVarType type, const QString& name);
    virtual ~TVarBasis();
    TVarBasis(const TVarBasis&) = delete;
    TVarBasis& operator=(const TVarBasis&) = delete;

    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    TVarType VarType() const { return FVarType; }
    bool IstNum() const { return FIstNum; }
    int Nachkomma() const { return FNachkomma; }
    void SetNachkomma(int value) { FNachkomma = value; }
    int AbfrageIdx() const { return GetAbfrageIdx(); }
    QString VarTypeName() const { return ::VarTypeName(FVarType); }
    // The list the variable belongs to; expressions look up the other variables there.
    TVariablen* Owner() const { return FOwner; }

    virtual int GetAbfrageIdx() const { return -1; }
    virtual void SetAbfrageIdx(int value) {}
    // Writes Boolean true, the type, the name and the decimal count; each class adds its own fields.
    virtual void Write(TWriter& writer) const;
    // Reads the class's own fields (the list has read the common ones).
    virtual void ReadFields(TReader& reader) {}
    virtual QString AsText(int nachkomma) { return FText; }
    virtual double AsValue(double neutral) { return neutral; }
    virtual void Druckbeginn() {}
    virtual QString Hinweis();
    virtual void NaechstesEtikett() {}
    virtual void UpdateValue(const QString& params) {}

    void Assign(const TVarBasis& source);
    // The value brought up to date and shown without a decimal count.
    QString AktValue();

protected:
    friend class TVariablen;

    TVarType FVarType;
    QString FName;
    QString FText;
    double FWert = 0;
    bool FIstNum = false;
    int FNachkomma = -1;
    bool FAktuell = false;
    TVariablen* FOwner = nullptr;
};

class TVarKonstateText : public TVarBasis {
public:
    void Write(TWriter& writer) const override;
    void ReadFields(TReader& reader) override;
    explicit TVarKonstateText(const QString& name);
    const QString& Text() const { return FText; }
    void SetText(const QString& text) { FText = text; }
};

class TVarKonstateNum : public TVarBasis {
public:
    void Write(TWriter& writer) const override;
    void ReadFields(TReader& reader) override;
    explicit TVarKonstateNum(const QString& name);
    double Wert() const { return FWert; }
    void SetWert(double value);
    QString AsText(int nachkomma) override;
    double AsValue(double neutral) override { return FWert; }
};

class TVarAusdruck : public TVarBasis {
public:
    void Write(TWriter& writer) const override;
    void ReadFields(TReader& reader) override;
    using TVarBasis::TVarBasis;
    const QString& Formel() const { return FFormel; }
    void SetFormel(const QString& formel) { FFormel = formel; }
    QString Hinweis() override;

protected:
    QString FFormel;
    bool FUpdating = false;
};

class TVarAusdruckText : public TVarAusdruck {
public:
    explicit TVarAusdruckText(const QString& name);
    void UpdateValue(const QString& params) override;
};

class TVarAusdruckNum : public TVarAusdruck {
public:
    explicit TVarAusdruckNum(const QString& name);
    ~TVarAusdruckNum() override;
    const QString& Fehler() const { return FFehler; }
    QString AsText(int nachkomma) override;
    double AsValue(double neutral) override;
    void UpdateValue(const QString& params) override;

private:
    std::unique_ptr<TExpressionEvaluator> FEvaluator;
    QString FFehler;
};

enum TZaehlerBasis : uint8_t {
    zbDezimal,
    zbHexadezimal,
    zbGrossbuchstaben,
    zbKleinbuchstaben,
    zbAlphaNumGross,
    zbAlphaNumKlein,
    zbFreiesFormat,
};

enum TZaehlerReset : uint8_t { zrDruckbeginn, zrAbfrage, zrUeberlaufStart, zrUeberlauf };

class TVarZaehler : public TVarBasis {
public:
    void Write(TWriter& writer) const override;
    void ReadFields(TReader& reader) override;
    explicit TVarZaehler(const QString& name);

    // Start, minimum and maximum are kept without the literal characters of a free format.
    QString StartWert() const { return WithFormat(FStartWert); }
    void SetStartWert(const QString& value);
    QString MinWert() const { return WithFormat(FMinWert); }
    void SetMinWert(const QString& value) { FMinWert = WithoutFormat(value); }
    QString MaxWert() const { return WithFormat(FMaxWert); }
    void SetMaxWert(const QString& value) { FMaxWert = WithoutFormat(value); }
    const QString& Format() const { return FFormat; }
    void SetFormat(const QString& format) { FFormat = format; }
    TZaehlerBasis Basis() const { return FBasis; }
    void SetBasis(TZaehlerBasis basis);
    int Schrittweite() const { return FSchrittweite; }
    void SetSchrittweite(int value) { FSchrittweite = value; }
    int AnzahlStellen() const { return FAnzahlStellen; }
    void SetAnzahlStellen(int value) { FAnzahlStellen = value; }
    bool KeineNullen() const { return FKeineNullen; }
    void SetKeineNullen(bool value) { FKeineNullen = value; }
    bool FuelleBlanks() const { return FFuelleBlanks; }
    void SetFuelleBlanks(bool value) { FFuelleBlanks = value; }
    int Intervall() const { return FIntervall; }
    void SetIntervall(int value) { FIntervall = value; }
    TZaehlerReset Zuruecksetzen() const { return FZuruecksetzen; }
    void SetZuruecksetzen(TZaehlerReset value) { FZuruecksetzen = value; }
    const QString& Abfragetext() const { return FAbfragetext; }
    void SetAbfragetext(const QString& text) { FAbfragetext = text; }
    const QString& AktWert() const { return FAktWert; }
    void SetAktWert(const QString& value) { FAktWert = value; }
    int AktIntervall() const { return FAktIntervall; }
    void SetAktIntervall(int value) { FAktIntervall = value; }
    const QString& AktText() const { return FAktText; }

    int GetAbfrageIdx() const override { return FAbfrageIdx; }
    void SetAbfrageIdx(int value) override { FAbfrageIdx = value; }
    QString AsText(int nachkomma) override { return FAktText; }
    double AsValue(double neutral) override;
    void Druckbeginn() override;
    void NaechstesEtikett() override;

    // Adds the step once, digit by digit with carry; an overflow starts again.
    void Step();
    void UpdateAktText();
    // The edit mask of a value: one mask character per digit, or the free format with escaped literals.
    QString EditMask() const;

private:
    friend class TVariablen;
    QString WithFormat(const QString& raw) const;
    QString WithoutFormat(const QString& value) const;

    QString FStartWert = QStringLiteral("0001");
    QString FFormat = QStringLiteral("0000");
    TZaehlerBasis FBasis = zbDezimal;
    int FSchrittweite = 1;
    int FAnzahlStellen = 4;
    bool FKeineNullen = false;
    bool FFuelleBlanks = false;
    int FIntervall = 1;
    QString FMinWert = QStringLiteral("0001");
    QString FMaxWert = QStringLiteral("9999");
    TZaehlerReset FZuruecksetzen = zrDruckbeginn;
    QString FAbfragetext;
    int FAbfrageIdx = -1;
    QString FAktWert = QStringLiteral("0001");
    int FAktIntervall = 0;
    QString FAktText = QStringLiteral("0001");
};

// What every query has: the question, its place in the asking order and how often it is asked.
class TVarAbfrage : public TVarBasis {
public:
    void Write(TWriter& writer) const override;
    void ReadFields(TReader& reader) override;
    using TVarBasis::TVarBasis;
    const QString& AbfrageText() const { return FAbfrageText; }
    void SetAbfrageText(const QString& text) { FAbfrageText = text; }
    int GetAbfrageIdx() const override { return FAbfrageIdx; }
    void SetAbfrageIdx(int value) override { FAbfrageIdx = value; }
    int Intervall() const { return FIntervall; }
    void SetIntervall(int value) { FIntervall = value; }
    bool PflichtFeld() const { return FPflichtFeld; }
    void SetPflichtFeld(bool value) { FPflichtFeld = value; }
    bool Optional() const { return FOptional; }
    void SetOptional(bool value) { FOptional = value; }
    bool NeueVorgabe() const { return FNeueVorgabe; }
    void SetNeueVorgabe(bool value) { FNeueVorgabe = value; }
    int AktIntervall() const { return FAktIntervall; }

    void Druckbeginn() override;
    void NaechstesEtikett() override;

protected:
    friend class TVariablen;
    QString FAbfrageText;
    int FAbfrageIdx = -1;
    int FIntervall = 0;
    bool FPflichtFeld = false;
    bool FOptional = false;
    bool FNeueVorgabe = false;
    int FAktIntervall = 0;
};

class TVarAbfrageText : public TVarAbfrage {
public:
    void Write(TWriter& writer) const override;
    void ReadFields(TReader& reader) override;
    explicit TVarAbfrageText(const QString& name);
    QString Vorgabe;
    int MinZeichen = 0;
    int MaxZeichen = 50;
    int TextType = 0;
    QString Maske;
    QString AktText;
    QString Platzhalter;
    bool Leerzeichen = false;
    bool OhneMaske = false;

    QString AsText(int nachkomma) override;
};

class TVarAbfrageZahl : public TVarAbfrage {
public:
    void Write(TWriter& writer) const override;
    void ReadFields(TReader& reader) override;
    explicit TVarAbfrageZahl(const QString& name);
    double Vorgabe = 0;
    double MinWert = 0;
    double MaxWert = 1e14;
    double Inkrement = 1;
    int ZahlNachkomma = 0; // the query's own decimal count
    double AktWert = 0;
    double Platzhalter = 0;

    QString AsText(int nachkomma) override;
    double AsValue(double neutral) override;

private:
    double Current() const;
};

enum TAbfrVorgabeDatum : uint8_t { abdTagesdatum, abdDruckdatum, abdWieAngegeben };

class TVarAbfrageDatum : public TVarAbfrage {
public:
    void Write(TWriter& writer) const override;
    void ReadFields(TReader& reader) override;
    explicit TVarAbfrageDatum(const QString& name);
    TAbfrVorgabeDatum Vorgabe = abdTagesdatum;
    TDateTime VorgabeDatum = 0;
    QString AusgabeFormat; // the items of a date code
    TDateTime AktDatum = 0;

    QString AsText(int nachkomma) override;
};

class TVarAbfrageListe : public TVarAbfrage {
public:
    void Write(TWriter& writer) const override;
    void ReadFields(TReader& reader) override;
    explicit TVarAbfrageListe(const QString& name);
    const QStringList& Vorgaben() const { return FVorgaben; }
    // The new entries; the value is a number when every entry reads as one.
    void SetVorgaben(const QStringList& entries);
    // Appends the entries.
    void FillStrings(QStringList& strings) const { strings += FVorgaben; }
    const QString& Vorgabe() const { return FVorgabe; }
    // A changed default also becomes the current choice.
    void SetVorgabe(const QString& value);
    const QString& AktAuswahl() const { return FAktAuswahl; }
    void SetAktAuswahl(const QString& value) { FAktAuswahl = value; }

    QString AsText(int nachkomma) override;
    double AsValue(double neutral) override;

private:
    friend class TVariablen;
    QStringList FVorgaben;
    QString FVorgabe;
    QString FAktAuswahl;
};

class TVarDatenfeld : public TVarBasis {
public:
    void Write(TWriter& writer) const override;
    void ReadFields(TReader& reader) override;
    explicit TVarDatenfeld(const QString& name);
    QString Feldname;
    QChar DezSep; // the decimal separator of the data: "," or "."
    bool Trimmen = false;
    QString NotFound;
    QString NoRecord;
    QString EmptyField;
    int VonStelle = 1;
    int BisStelle = 0;
    // Not stored: set by whoever defines the variable.
    void SetIstNum(bool value) { FIstNum = value; }

    QString AsText(int nachkomma) override;
    double AsValue(double neutral) override;
    void UpdateValue(const QString& params) override;

private:
    bool ReadNumber(double& value) const;
};

// One row of the asking list as a query dialog shows it.
struct TAbfrageZeile {
    QString Name;
    QString Text;
    QString TypName;
    TVarBasis* Variable = nullptr;
};

// Owns the variables, sorted by name without regard to case; the queried ones also stand in the
// asking list, sorted by their asking index.
class TVariablen {
public:
    TVariablen();
    ~TVariablen();
    TVariablen(const TVariablen&) = delete;
    TVariablen& operator=(const TVariablen&) = delete;

    TVarBasis* Add(std::unique_ptr<TVarBasis> item);
    void Delete(TVarBasis* item);
    void Clear();
    TVarBasis* Find(const QString& name) const;
    int Count() const { return FVars.Count(); }
    TVarBasis* Items(int index) const { return FVars.Items(index); }
    const std::vector<TVarBasis*>& AbfrageListe() const { return FAbfrage.List(); }

    // Names with their variables: numbers only with nurNum, and without `exclude` unless alle is set.
    QList<std::pair<QString, TVarBasis*>> FillStrings(bool nurNum, bool alle, const TVarBasis* exclude) const;
    QStringList FillStrings() const;
    QList<TAbfrageZeile> FillAbfrage() const;
    // Gives the variables the asking order of the rows (from 1) and sorts the asking list again.
    void UpdateAbfrage(const QList<TVarBasis*>& rows);
    // Walks the asking list as FillAbfrage shows it; false past the end.
    bool GetAbfrage(TVarBasis*& abfrage, bool start);

    void Druckbeginn();
    void NaechstesEtikett();
    void UpdateValues();
    void Resort();

    // Each variable, then Boolean false.
    void Write(TWriter& writer) const;
    // Empties the list, reads the variables and brings their values up to date.
    void Read(TReader& reader);

private:
    static bool IsAsked(const TVarBasis* item);

    TObjPool<TVarBasis> FVars;    // owns the variables
    TObjPool<TVarBasis> FAbfrage; // the queried ones, not owned
    mutable TVarBasis FKey;       // nameless search key
    int FVarIdx = 0;
};

// A new variable of a stored type; none for the types without a class (0, 3 and above 11).
std::unique_ptr<TVarBasis> CreateVariable(int type, const QString& name);

// The program-wide list: created empty, and nothing in the program fills it.
TVariablen& ProgramVariables();

// Formats a value with n decimals for n >= 0, else in the general format.
QString VarNumberText(double value, int nachkomma);
