// Macro call lists of the help file: the "Macros" stream, after-load resolution, running and display texts.
#include "helpviewer/macros/macrocalls.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/helpreader.h"
#include "helpviewer/poolcompare.h"
#include "helpviewer/textroutines.h"

namespace helpviewer {

namespace {

// Nested call lists are rare and shallow; the bound keeps a damaged stream from exhausting the stack.
constexpr int MaxCallListDepth = 32;

// Compares by id alone, so a lookup can pass an otherwise empty key object that carries just the
// wanted id.
int byIntID(const TMacroCalls* item, const TMacroCalls* key)
{
    return CompareInt(item->IntID(), key->IntID());
}

} // namespace

// One state for the whole program: nested runs find the same RunDepth and ButtonsChanged here,
// which is how they know that they are nested.
TMacroState& MacroState()
{
    static TMacroState state;
    return state;
}

// Without a callback, or with warnings switched off, the error is dropped silently.
void ReportMacroError(const QString& macroName, const QString& errorMsg, const QString& params)
{
    TMacroState& state = MacroState();
    if (state.ShowMacroWarnings && state.ShowMacroError)
        state.ShowMacroError(macroName, errorMsg, params);
}

// A value may hold a nested call list or a keyword list; moving it hands these on, which is why
// the reading constructor passes its values with std::move.
TMacroParamValue::TMacroParamValue() = default;
TMacroParamValue::TMacroParamValue(const QString& text) : Text(text) {}
TMacroParamValue::TMacroParamValue(TMacroParamValue&&) noexcept = default;
TMacroParamValue& TMacroParamValue::operator=(TMacroParamValue&&) noexcept = default;
TMacroParamValue::~TMacroParamValue() = default;

// Stands for "no macros" in place of a null pointer, so callers can run or print the result
// without a test. It is static and must not be deleted; whoever needs to know whether a list was
// found compares with this address.
TMacroCalls* NoMacroCalls()
{
    static TMacroCalls none;
    return &none;
}

// ---- TMacroCall ----

TMacroCall::TMacroCall(const TMacroInfo* macroInfo) : FMacroInfo(macroInfo) {}

// Reads the macro's name, the number of stored values and then the values, each in the form that
// its parameter's kind demands. The order of reads is the stream's format: one read too many or
// too few shifts everything after it.
TMacroCall::TMacroCall(THelpReader& reader, THelpModel& model)
{
    const QString name = reader.ReadString();
    FMacroInfo = MacroInfos().FindMacro(name);
    // Without the macro the kinds of the stored values are unknown: the rest of the stream cannot be read.
    if (!FMacroInfo)
        RaiseDamagedStream();
    const int paramCount = FMacroInfo->ParamCount();
    // Charged for all the parameters the macro takes, not just the stored ones, since the missing
    // ones are filled in below and take room too.
    reader.Charge(qint64(paramCount) * int(sizeof(TMacroParamValue)));
    const int stored = reader.ReadCount();
    // A surplus value would have no parameter to tell its kind.
    if (stored > paramCount)
        RaiseDamagedStream();
    FParamValues.reserve(size_t(paramCount));
    const bool aLinkKeywords = FMacroInfo->MacroType() == mtALink || FMacroInfo->MacroType() == mtTestALink;
    for (int i = 0; i < stored; ++i) {
        TMacroParamValue value;
        switch (FMacroInfo->Param(i).ParamKind()) {
        case pkKeywords:
            // A flag precedes the value: true for a keyword list, false for plain text.
            if (reader.ReadBoolean())
                value.Keywords = std::make_unique<TLinkKeywords>(reader, model, aLinkKeywords);
            else
                value.Text = reader.ReadString();
            break;
        case pkMacro: value.Calls = std::make_unique<TMacroCalls>(reader, model); break;
        case pkMarkerMacro:
            if (reader.ReadBoolean())
                value.Calls = std::make_unique<TMacroCalls>(reader, model);
            else
                value.Text = reader.ReadString();
            break;
        case pkTopicName:
        case pkTopicContext:
        case pkPopupName:
            if (reader.ReadBoolean()) {
                // "#" together with HasNumber marks a reference by number that AfterLoad has still
                // to settle; a stored text "#" lacks HasNumber and stays text.
                value.Text = QStringLiteral("#");
                value.HasNumber = true;
                value.Number = reader.ReadInteger();
            } else {
                value.Text = reader.ReadString();
            }
            break;
        default: value.Text = reader.ReadString(); break;
        }
        FParamValues.push_back(std::move(value));
    }
    // A call stored with fewer values than its macro takes: the missing ones count as left out.
    while (int(FParamValues.size()) < paramCount)
        FParamValues.emplace_back(QStringLiteral("@"));
}

// Second step of loading, which turns topic numbers into topics and passes down into nested lists.
// The "#" is cleared on the way, so a second call finds nothing left to resolve.
void TMacroCall::AfterLoad(THelpModel& model)
{
    if (!FMacroInfo)
        return;
    for (int i = 0; i < int(FParamValues.size()) && i < FMacroInfo->ParamCount(); ++i) {
        TMacroParamValue& value = FParamValues[size_t(i)];
        switch (FMacroInfo->Param(i).ParamKind()) {
        case pkMacro:
        case pkMarkerMacro:
            if (value.Calls)
                value.Calls->AfterLoad(model);
            break;
        case pkTopicName:
        case pkTopicContext:
            if (value.Text == QStringLiteral("#") && value.HasNumber) {
                value.Topic = model.Topics.GetTopic(value.Number);
                value.Text.clear();
            }
            break;
        // A pop-up keeps its number instead of getting a topic; just the marker text goes.
        case pkPopupName:
            if (value.Text == QStringLiteral("#") && value.HasNumber)
                value.Text.clear();
            break;
        default: break;
        }
    }
}

bool TMacroCall::ExecMacro(QObject* sender)
{
    return FMacroInfo ? FMacroInfo->ExecMacro(sender, FParamValues) : false;
}

QString TMacroCall::GetDispText() const
{
    return FMacroInfo ? MacroCallDispText(*FMacroInfo, FParamValues) : QString();
}

// Builds the call as text, with resolved topics shown by name or context number. Values missing at
// the end of params count as "@", so a short list works too.
QString MacroCallDispText(const TMacroInfo& macro, const TMacroParamValues& params)
{
    QStringList texts;
    for (int i = 0; i < macro.ParamCount(); ++i) {
        const TMacroParam& param = macro.Param(i);
        static const TMacroParamValue leftOut(QStringLiteral("@"));
        const TMacroParamValue& value = i < int(params.size()) ? params[size_t(i)] : leftOut;
        QString text;
        const TParamKind kind = param.ParamKind();
        if ((kind == pkMacro || kind == pkMarkerMacro) && value.Calls)
            text = value.Calls->GetDispText();
        else if (kind == pkTopicName && value.Topic)
            text = value.Topic->Name();
        else if (kind == pkTopicContext && value.Topic)
            text = QString::number(value.Topic->Context());
        else if ((kind == pkKeywords && value.Keywords) || (kind == pkPopupName && value.HasNumber))
            text.clear();
        else
            text = value.Text;
        // With values 5, "@" and x, the middle one may be left out and the result ends in "(5, ,
        // x)". The check comes before the quotes, so an empty slot gets none; a parameter that
        // can't be empty shows its "@".
        if (param.CanBeEmpty() && value.Text == QStringLiteral("@") && !value.Calls && !value.Keywords
            && !value.Topic) {
            texts.append(QString()); // a left-out parameter keeps its slot
            continue;
        }
        if (param.HasQuotes())
            text = QStringLiteral("\u0060") + text + QStringLiteral("\u00B4");
        texts.append(text);
    }
    return macro.FullName() + QStringLiteral("(") + texts.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// ---- TMacroCalls ----

TMacroCalls::TMacroCalls(THelpReader& reader, THelpModel& model)
{
    Read(reader, model);
}

TMacroCalls::~TMacroCalls() = default;

void TMacroCalls::Read(THelpReader& reader, THelpModel& model)
{
    // The depth is counted in the reader because each nested list is a new object reading from the
    // same reader. Counting from 0, level 32 still loads and level 33 is rejected.
    if (++reader.Depth() > MaxCallListDepth)
        RaiseDamagedStream();
    FCalls.Clear();
    FIntID = reader.ReadInteger();
    const int count = reader.ReadCount(1, RecordCost<TMacroCall>());
    for (int i = 0; i < count; ++i)
        FCalls.Add(std::make_unique<TMacroCall>(reader, model).release());
    --reader.Depth();
}

void TMacroCalls::AfterLoad(THelpModel& model)
{
    for (TMacroCall* call : FCalls.List())
        call->AfterLoad(model);
}

// Runs every call in order even after one has failed; the result is false if at least one failed.
bool TMacroCalls::ExecMacros(QObject* sender)
{
    TMacroState& state = MacroState();
    // A nested list belongs to the run that called it: only the outermost run starts with unchanged
    // buttons and rebuilds them at its end, so no change made before or inside a condition is lost.
    const bool outermost = state.RunDepth == 0;
    if (outermost)
        state.ButtonsChanged = false;
    // Lowers the depth again even if a macro throws; otherwise later runs would take themselves
    // for nested and never rebuild the buttons.
    struct TDepth {
        int& depth;
        explicit TDepth(int& d) : depth(d) { ++depth; }
        ~TDepth() { --depth; }
    };
    bool result = true;
    {
        const TDepth running(state.RunDepth);
        for (TMacroCall* call : FCalls.List())
            if (!call->ExecMacro(sender))
                result = false;
    }
    // The guard's block has ended, so RunDepth is back at 0 and a list started by the rebuild
    // counts as an outermost run itself.
    if (outermost && state.ButtonsChanged && state.RebuildUserButtons)
        state.RebuildUserButtons(sender);
    return result;
}

QString TMacroCalls::GetDispText() const
{
    QStringList texts;
    for (const TMacroCall* call : FCalls.List())
        texts.append(call->GetDispText());
    return texts.join(QStringLiteral("; "));
}

// ---- TMacroLink ----

void TMacroLink::Read(THelpReader& reader, THelpModel& model)
{
    TMacroCalls::Read(reader, model);
    reader.ReadInteger(); // carried by the authoring tool, not used here
}

// The list with id 12 gives "¶[M#12]¶".
QString TMacroLink::Href() const
{
    return QStringLiteral("\u00B6[M#") + QString::number(IntID()) + QStringLiteral("]\u00B6");
}

// ---- TMacroLinks ----

TMacroLinks::TMacroLinks() : FIntIDs(byIntID, nullptr, false, false), FKey(std::make_unique<TMacroCalls>()) {}

TMacroLinks::~TMacroLinks() = default;

// Resolves the ids at once, so model.Macros must have been read before. A negative or unknown id
// adds the shared empty list.
void TMacroLinks::Read(THelpReader& reader, THelpModel& model, int count)
{
    FIntIDs.Clear();
    for (int i = 0; i < count; ++i)
        FIntIDs.Add(model.Macros.GetMacroCalls(reader.ReadInteger()));
}

TMacroCalls* TMacroLinks::FindLink(int intID) const
{
    FKey->SetIntID(intID);
    return FIntIDs.FindItem(FKey.get());
}

// ---- TMacros ----

TMacros::TMacros()
    : FileStartMacros(NoMacroCalls()), FMacroCalls(byIntID, nullptr, true, false),
      FSearchKey(std::make_unique<TMacroCalls>())
{
}

TMacros::~TMacros() = default;

// FileStartMacros may point to one of the lists just cleared, so it goes back to the empty list.
void TMacros::Clear()
{
    FMacroCalls.Clear();
    FileStartMacros = NoMacroCalls();
}

// Stream layout: the count, then for each list a flag and its data, and last the id of the list to
// run at file start.
void TMacros::Read(THelpModel& model)
{
    Clear();
    auto stream = model.HelpFile.GetData(QStringLiteral("Macros"));
    if (!stream)
        RaiseDamagedStream();
    THelpReader reader(*stream, model.LoadBudget);
    // Sorting is off while the lists are added and on again before the start id is looked up.
    FMacroCalls.SetSorted(false);
    const int count = reader.ReadCount(3, RecordCost<TMacroLink>());
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<TMacroCalls> calls;
        // The flag picks the class, and with it the format: a link carries one more integer at its
        // end.
        if (reader.ReadBoolean())
            calls = std::make_unique<TMacroLink>();
        else
            calls = std::make_unique<TMacroCalls>();
        calls->Read(reader, model);
        FMacroCalls.Add(calls.release());
    }
    FMacroCalls.SetSorted(true);
    FileStartMacros = GetMacro(reader.ReadInteger());
}

void TMacros::AfterLoad(THelpModel& model)
{
    for (TMacroCalls* calls : FMacroCalls.List())
        calls->AfterLoad(model);
}

TMacroCalls* TMacros::GetMacroCalls(int macroID) const
{
    return macroID < 0 ? NoMacroCalls() : GetMacro(macroID);
}

// Writes the id into the shared key object although the method is const, so lookups must not run
// at the same time in two threads.
TMacroCalls* TMacros::GetMacro(int macroID) const
{
    FSearchKey->SetIntID(macroID);
    TMacroCalls* calls = FMacroCalls.FindItem(FSearchKey.get());
    return calls ? calls : NoMacroCalls();
}

// The result tells whether the list was found, not whether its macros succeeded. Text that isn't a
// number is looked up as -1.
bool TMacros::ExecMacro(QObject* sender, const QString& macroID) const
{
    int id = -1;
    if (!TryStrToInt(macroID, id))
        id = -1;
    TMacroCalls* calls = GetMacro(id);
    if (calls == NoMacroCalls())
        return false;
    calls->ExecMacros(sender);
    return true;
}

// Splits at colons and semicolons outside parentheses and drops empty pieces: "A(x:y):B(1);;C()"
// gives "A(x:y)", "B(1)" and "C()". Spaces are kept, so "A(); B()" yields " B()" as its second
// call.
QStringList SplitMacroCalls(const QString& text)
{
    QStringList calls;
    QString current;
    int depth = 0;
    for (QChar c : text) {
        if (c == QChar('('))
            ++depth;
        else if (c == QChar(')'))
            --depth;
        if (depth == 0 && (c == QChar(':') || c == QChar(';'))) {
            if (!current.isEmpty())
                calls.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // The last call has no separator after it and is added here.
    if (!current.isEmpty())
        calls.append(current);
    return calls;
}

} // namespace helpviewer
