// Macro call lists of the help file: the "Macros" stream, after-load resolution, running and display texts.
#pragma once

#include "helpviewer/macros/macrotable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace helpviewer {

class THelpModel;
class THelpReader;
class TLinkKeywords;
class TMacroCalls;
class TTopic;

// Where the running macros come from.
enum TMacroContext { mcNone = 0, mcTopicStart = 3, mcTopicLeave = 4 };

// Program-wide state of the macro runs and the two services the viewer window provides.
struct TMacroState {
    TMacroContext MacroContext = mcNone;
    bool ButtonsChanged = false;
    // Call lists running now: nested ones (IfThen, IfThenElse, Not) run inside the outermost.
    int RunDepth = 0;
    bool ShowMacroWarnings = true;
    // The help file's own start list runs: like a topic's lists it may not start programs.
    bool FileStartRunning = false;
    // Shows a macro error (macro name, message, display text of the call); set by the main form.
    std::function<void(const QString&, const QString&, const QString&)> ShowMacroError;
    // Rebuilds the user buttons of the window a run changed them in.
    std::function<void(QObject* sender)> RebuildUserButtons;
};
TMacroState& MacroState();

// Reports a failed macro unless warnings are switched off.
void ReportMacroError(const QString& macroName, const QString& errorMsg, const QString& params);

// One parameter value of a call: its text and, by kind, the object it holds.
struct TMacroParamValue {
    TMacroParamValue();
    explicit TMacroParamValue(const QString& text);
    TMacroParamValue(TMacroParamValue&&) noexcept;
    TMacroParamValue& operator=(TMacroParamValue&&) noexcept;
    ~TMacroParamValue();

    QString Text;
    std::unique_ptr<TMacroCalls> Calls;      // pkMacro, pkMarkerMacro
    std::unique_ptr<TLinkKeywords> Keywords; // pkKeywords
    TTopic* Topic = nullptr;                 // pkTopicName, pkTopicContext after AfterLoad
    bool HasNumber = false;                  // a topic or pop-up stored by number
    int Number = 0;
};

class TMacroCall {
public:
    explicit TMacroCall(const TMacroInfo* macroInfo = nullptr);
    TMacroCall(THelpReader& reader, THelpModel& model);

    const TMacroInfo* MacroInfo() const { return FMacroInfo; }
    TMacroParamValues& ParamValues() { return FParamValues; }
    const TMacroParamValues& ParamValues() const { return FParamValues; }

    void AfterLoad(THelpModel& model);
    bool ExecMacro(QObject* sender);
    QString GetDispText() const;

private:
    const TMacroInfo* FMacroInfo;
    TMacroParamValues FParamValues;
};

class TMacroCalls {
public:
    TMacroCalls() = default;
    TMacroCalls(THelpReader& reader, THelpModel& model);
    virtual ~TMacroCalls();

    int IntID() const { return FIntID; }
    void SetIntID(int value) { FIntID = value; }
    int Count() const { return FCalls.Count(); }
    TMacroCall& Call(int index) { return *FCalls.Items(index); }
    void Append(std::unique_ptr<TMacroCall> call) { FCalls.Add(call.release()); }

    virtual void Read(THelpReader& reader, THelpModel& model);
    void AfterLoad(THelpModel& model);
    bool ExecMacros(QObject* sender);
    QString GetDispText() const;
    bool IsEmpty() const { return FCalls.Count() == 0; }

private:
    int FIntID = -1;
    TObjPool<TMacroCall> FCalls{true, false}; // in file order, owning
};

// The call list of a link in topic text; the text refers to it by Href.
class TMacroLink : public TMacroCalls {
public:
    using TMacroCalls::TMacroCalls;
    void Read(THelpReader& reader, THelpModel& model) override;
    QString Href() const;
};

// The call lists used by the links of one topic.
class TMacroLinks {
public:
    TMacroLinks();
    ~TMacroLinks();
    // Reads count call-list numbers; the caller has read the count.
    void Read(THelpReader& reader, THelpModel& model, int count);
    TMacroCalls* FindLink(int intID) const;
    int Count() const { return FIntIDs.Count(); }

private:
    TObjPool<TMacroCalls> FIntIDs; // sorted by number, not owning
    std::unique_ptr<TMacroCalls> FKey;
};

// All call lists of the help file.
class TMacros {
public:
    TMacros();
    ~TMacros();

    void Read(THelpModel& model);
    void AfterLoad(THelpModel& model);
    void Clear();
    TMacroCalls* GetMacroCalls(int macroID) const;
    TMacroCalls* GetMacro(int macroID) const;
    bool ExecMacro(QObject* sender, const QString& macroID) const;
    int Count() const { return FMacroCalls.Count(); }

    // The list to run once when the file opens; the viewer window sets it back to NoMacroCalls after running it.
    TMacroCalls* FileStartMacros = nullptr;

private:
    TObjPool<TMacroCalls> FMacroCalls; // sorted by number, owning
    std::unique_ptr<TMacroCalls> FSearchKey;
};

// The empty call list that stands for "no call list".
TMacroCalls* NoMacroCalls();

// Splits a text of several calls at ":" and ";" outside parentheses; empty calls are dropped.
QStringList SplitMacroCalls(const QString& text);

} // namespace helpviewer
