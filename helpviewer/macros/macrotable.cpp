// The fixed table of the 103 help macros: identifiers, names, short names, parameter kinds and routines.
#include "helpviewer/macros/macrotable.h"

#include "helpviewer/macros/macrocalls.h"

#include <QObject>

namespace helpviewer {

namespace {

// Plain source data for one macro, which the TMacroInfos constructor turns into a TMacroInfo. The
// place of a row counts: ByType() finds a macro by its identifier minus one, so mtALink, with
// value 3, has to be the third row. A new macro needs its enum value and its row at the same
// position.
struct TMacroRow {
    TMacroType Type;
    const char* Name;
    // Empty when the macro has no short name. Otherwise it must be upper case and at most three
    // characters long, because FindMacro() upper-cases the text it looks up and tries short names
    // only for texts under four characters.
    const char* Short;
    TMacroRoutine Routine;
    // The order is the order of the arguments in a call. The flag becomes CanBeEmpty() of the
    // parameter.
    std::vector<std::pair<TParamKind, bool>> Params; // kind, may be left out
};

// One row per macro, in the order of the identifiers.
const std::vector<TMacroRow>& macroRows()
{
    // clang-format off
    static const std::vector<TMacroRow> rows = {
        {mtAbout, "About", "", mrWindow, {}},
        {mtAddAccelerator, "AddAccelerator", "AA", mrWindow, {{pkValueList, false}, {pkValueList, false}, {pkMacro, false}}},
        {mtALink, "ALink", "AL", mrNoActionLeave, {{pkKeywords, false}, {pkValueList, false}, {pkTopicName, true}, {pkOtherList, true}}},
        {mtAnnotate, "Annotate", "", mrWindow, {}},
        {mtAppendItem, "AppendItem", "AI", mrWindow, {{pkComboBox, false}, {pkInputText, false}, {pkInputText, false}, {pkMacro, false}}},
        {mtBack, "Back", "", mrWindow, {}},
        {mtBackFlush, "BackFlush", "", mrNotImplemented, {}},
        {mtBookmarkDefine, "BookmarkDefine", "", mrWindow, {}},
        {mtBookmarkMore, "BookmarkMore", "", mrNoActionSuccess, {}},
        {mtBrowseButtons, "BrowseButtons", "", mrNoActionSuccess, {}},
        {mtChangeButtonBinding, "ChangeButtonBinding", "CBB", mrWindow, {{pkOtherList, false}, {pkMacro, false}}},
        {mtChangeEnable, "ChangeEnable", "CE", mrWindow, {{pkOtherList, false}, {pkMacro, false}}},
        {mtChangeItemBinding, "ChangeItemBinding", "CIB", mrWindow, {{pkOtherList, false}, {pkMacro, false}}},
        {mtCheckItem, "CheckItem", "CI", mrWindow, {{pkOtherList, false}}},
        {mtCollapseSections, "CollapseSections", "COS", mrWindow, {}},
        {mtClose, "Close", "", mrWindow, {}},
        {mtCloseSecondarys, "CloseSecondarys", "CS", mrWindow, {}},
        {mtCloseWindow, "CloseWindow", "CW", mrWindow, {{pkOtherList, true}}},
        {mtCompare, "Compare", "", mrNotImplemented, {{pkFilename, false}}},
        {mtContents, "Contents", "", mrWindow, {}},
        {mtControlPanel, "ControlPanel", "", mrWindow, {{pkFilename, false}, {pkInputText, false}, {pkInputValue, true}}},
        {mtCopyTopic, "CopyTopic", "CT", mrNoActionSuccess, {}},
        {mtCreateButton, "CreateButton", "CB", mrWindow, {{pkInputText, false}, {pkInputText, false}, {pkMacro, false}, {pkOtherList, true}}},
        {mtCreateToolbarButton, "CreateToolbarButton", "CTB", mrWindow, {{pkInputText, false}, {pkInputText, false}, {pkMacro, false}, {pkOtherList, false}}},
        {mtDeleteItem, "DeleteItem", "", mrWindow, {{pkOtherList, false}}},
        {mtDeleteMenu, "DeleteMenu", "", mrWindow, {{pkOtherList, false}}},
        {mtDeleteMark, "DeleteMark", "", mrWindow, {{pkOtherList, false}}},
        {mtDestroyButton, "DestroyButton", "", mrWindow, {{pkOtherList, false}}},
        {mtDestroyToolbarButton, "DestroyToolbarButton", "", mrWindow, {{pkOtherList, false}}},
        {mtDisableButton, "DisableButton", "DB", mrWindow, {{pkOtherList, false}}},
        {mtDisableToolbarButton, "DisableToolbarButton", "DTB", mrWindow, {{pkOtherList, false}}},
        {mtDisableItem, "DisableItem", "DI", mrWindow, {{pkOtherList, false}}},
        {mtDisableMenu, "DisableMenu", "", mrWindow, {{pkOtherList, false}}},
        {mtEnableButton, "EnableButton", "EB", mrWindow, {{pkOtherList, false}}},
        {mtEnableToolbarButton, "EnableToolbarButton", "ETB", mrWindow, {{pkOtherList, false}}},
        {mtEnableItem, "EnableItem", "EI", mrWindow, {{pkOtherList, false}}},
        {mtEnableMenu, "EnableMenu", "", mrWindow, {{pkOtherList, false}}},
        {mtEndMPrint, "EndMPrint", "", mrNotImplemented, {}},
        {mtExecFile, "ExecFile", "EF", mrWindow, {{pkFilename, false}, {pkInputText, true}, {pkValueList, false}, {pkTopicName, true}}},
        {mtExit, "Exit", "", mrWindow, {}},
        {mtExpandSections, "ExpandSections", "EXS", mrWindow, {}},
        {mtExtAbleItem, "ExtAbleItem", "EAI", mrWindow, {{pkOtherList, false}, {pkValueList, false}}},
        {mtExtInsertItem, "ExtInsertItem", "EII", mrWindow, {{pkOtherList, false}, {pkInputText, false}, {pkInputText, false}, {pkMacro, false}, {pkInputValue, false}, {pkValueList, false}}},
        {mtExtInsertMenu, "ExtInsertMenu", "EIM", mrWindow, {{pkOtherList, false}, {pkInputText, false}, {pkInputText, false}, {pkInputValue, false}, {pkValueList, false}}},
        {mtFileExist, "FileExist", "FE", mrNoActionFailure, {{pkFilename, false}}},
        {mtFileOpen, "FileOpen", "FO", mrNotImplemented, {}},
        {mtFind, "Find", "", mrWindow, {}},
        {mtFinder, "Finder", "FD", mrWindow, {}},
        {mtFloatingMenu, "FloatingMenu", "", mrWindow, {}},
        {mtFlush, "Flush", "FH", mrNotImplemented, {}},
        {mtFocusWindow, "FocusWindow", "", mrWindow, {{pkOtherList, false}}},
        {mtGenerate, "Generate", "", mrNotImplemented, {{pkInputValue, false}, {pkInputValue, false}, {pkInputValue, false}}},
        {mtGoToMark, "GoToMark", "", mrWindow, {{pkOtherList, false}}},
        {mtHelpOn, "HelpOn", "", mrNotImplemented, {}},
        {mtHelpOnTop, "HelpOnTop", "", mrNotImplemented, {}},
        {mtTTVersion, "TTVersion", "", mrNotImplemented, {}},
        {mtHistory, "History", "", mrNotImplemented, {}},
        {mtIfThen, "IfThen", "IF", mrWindow, {{pkMarkerMacro, false}, {pkMacro, false}}},
        {mtIfThenElse, "IfThenElse", "IE", mrWindow, {{pkMarkerMacro, false}, {pkMacro, false}, {pkMacro, false}}},
        {mtInitMPrint, "InitMPrint", "", mrNotImplemented, {}},
        {mtInsertItem, "InsertItem", "", mrWindow, {{pkOtherList, false}, {pkInputText, false}, {pkInputText, false}, {pkMacro, false}, {pkInputValue, false}}},
        {mtInsertMenu, "InsertMenu", "", mrWindow, {{pkInputText, false}, {pkInputText, false}, {pkInputValue, false}}},
        {mtIsBook, "IsBook", "", mrNotImplemented, {}},
        {mtIsMark, "IsMark", "", mrWindow, {{pkOtherList, false}}},
        {mtIsNotMark, "IsNotMark", "NM", mrWindow, {{pkOtherList, false}}},
        {mtJumpContents, "JumpContents", "", mrWindow, {{pkFilename, false}}},
        {mtJumpContext, "JumpContext", "JC", mrNoActionSuccess, {{pkFilename, true}, {pkComboBox, true}, {pkTopicContext, false}}},
        {mtJumpHash, "JumpHash", "JH", mrNotImplemented, {{pkFilename, true}, {pkComboBox, true}, {pkInputValue, false}}},
        {mtJumpHelpOn, "JumpHelpOn", "", mrNotImplemented, {}},
        {mtJumpId, "JumpId", "JI", mrNoActionSuccess, {{pkFilename, true}, {pkComboBox, true}, {pkTopicName, false}}},
        {mtJumpKeyword, "JumpKeyword", "JK", mrNoActionSuccess, {{pkFilename, true}, {pkComboBox, true}, {pkKeywords, false}, {pkTopicName, true}}},
        {mtLoadButtonImage, "LoadButtonImage", "LBI", mrWindow, {{pkInputText, false}, {pkImageFile, false}, {pkColor, true}, {pkImageFile, true}, {pkColor, true}}},
        {mtLoadToolbarImage, "LoadToolbarImage", "LTI", mrWindow, {{pkInputText, false}, {pkImageFile, false}, {pkColor, true}, {pkImageFile, true}, {pkColor, true}}},
        {mtKLink, "KLink", "KL", mrNoActionLeave, {{pkKeywords, false}, {pkValueList, true}, {pkTopicName, true}, {pkOtherList, true}}},
        {mtMenu, "Menu", "MU", mrWindow, {}},
        {mtMPrintHash, "MPrintHash", "", mrNotImplemented, {{pkInputValue, false}}},
        {mtMPrintID, "MPrintID", "", mrNotImplemented, {{pkTopicName, false}}},
        {mtNext, "Next", "", mrWindow, {}},
        {mtNoShow, "NoShow", "", mrNotImplemented, {}},
        {mtNot, "Not", "", mrWindow, {{pkMarkerMacro, false}}},
        {mtPopupContext, "PopupContext", "PC", mrNoActionLeave, {{pkFilename, true}, {pkPopupName, false}}},
        {mtPopupHash, "PopupHash", "", mrNotImplemented, {{pkFilename, true}, {pkInputValue, false}}},
        {mtPopupID, "PopupID", "PI", mrNoActionLeave, {{pkFilename, true}, {pkPopupName, false}}},
        {mtPositionWindow, "PositionWindow", "PW", mrNoActionSuccess, {{pkScreenValue, false}, {pkScreenValue, false}, {pkScreenValue, false}, {pkScreenValue, false}, {pkValueList, false}, {pkOtherList, true}}},
        {mtPrev, "Prev", "", mrWindow, {}},
        {mtPrint, "Print", "", mrWindow, {}},
        {mtRegisterRoutine, "RegisterRoutine", "RR", mrNotImplemented, {{pkFilename, false}, {pkInputText, false}, {pkInputText, false}}},
        {mtRemoveAccelerator, "RemoveAccelerator", "RA", mrWindow, {{pkValueList, false}, {pkValueList, false}}},
        {mtResetMenu, "ResetMenu", "", mrWindow, {}},
        {mtSaveMark, "SaveMark", "", mrWindow, {{pkInputText, false}}},
        {mtSearch, "Search", "", mrWindow, {}},
        {mtSetContents, "SetContents", "", mrNotImplemented, {{pkFilename, false}, {pkTopicContext, false}}},
        {mtSetPopupColor, "SetPopupColor", "SPC", mrWindow, {{pkColor, false}}},
        {mtShellExecute, "ShellExecute", "SE", mrWindow, {{pkFilename, false}, {pkInputText, true}, {pkValueList, false}, {pkComboBox, true}, {pkDirectory, true}, {pkTopicName, true}}},
        {mtShortCut, "ShortCut", "SH", mrNoActionLeave, {{pkInputText, true}, {pkFilename, false}, {pkInputText, true}, {pkInputValue, true}, {pkInputValue, true}, {pkInputValue, false}, {pkTopicName, false}}},
        {mtShowWarnings, "ShowWarnings", "", mrWindow, {{pkValueList, true}}},
        {mtSplashScreen, "SplashScreen", "", mrWindow, {{pkImageFile, false}, {pkInputValue, true}, {pkInputValue, true}}},
        {mtTCard, "TCard", "", mrNotImplemented, {{pkValueList, false}}},
        {mtTest, "Test", "", mrNotImplemented, {{pkInputValue, false}}},
        {mtTestALink, "TestALink", "", mrNotImplemented, {{pkKeywords, false}}},
        {mtTestKLink, "TestKLink", "", mrNotImplemented, {{pkKeywords, false}}},
        {mtUncheckItem, "UncheckItem", "UI", mrWindow, {{pkOtherList, false}}},
        {mtUpdateWindow, "UpdateWindow", "UW", mrNotImplemented, {{pkFilename, true}, {pkComboBox, false}, {pkTopicName, false}}},
    };
    // clang-format on
    return rows;
}

} // namespace

// Kinds that hold numbers, fixed values, colours or context numbers go without quotes. Everything
// else is quoted, including a kind added later that is not listed here. Topic names and topic
// contexts therefore differ: pkTopicName is quoted, pkTopicContext is not.
bool TMacroParam::HasQuotes() const
{
    switch (FParamKind) {
    case pkValueList:
    case pkInputValue:
    case pkScreenValue:
    case pkColor:
    case pkTopicContext: return false;
    default: return true;
    }
}

// FSearch holds the lower-case name and is the sort key of the full-name pool, so it must be
// folded the same way as the text in FindMacro(). FMacroFunc starts empty and is bound later
// through SetMacroFunc().
TMacroInfo::TMacroInfo(TMacroType macroType, const QString& name, const QString& shortName, TMacroRoutine routine)
    : FMacroType(macroType), FSearch(name.toLower()), FFullName(name), FShortName(shortName), FRoutine(routine)
{
}

// Parameters are positional: the first call describes argument 0, the next argument 1, and so on.
void TMacroInfo::AddParam(TParamKind paramKind, bool canBeEmpty)
{
    FParams.emplace_back(paramKind, canBeEmpty);
}

// Replaces the content of params with one "@" per declared parameter, optional ones included.
// ExecFile with its four parameters gives four entries, About gives an empty list.
void TMacroInfo::GetDefaultParams(QStringList& params) const
{
    params.clear();
    for (size_t i = 0; i < FParams.size(); ++i)
        params.append(QStringLiteral("@"));
}

// Decides by the routine kind whether the call succeeds. Only mrWindow macros reach a bound
// function; for the other kinds the result is settled in the switch, so a function bound to them
// with SetMacroFunc() would not be called.
bool TMacroInfo::ExecMacro(QObject* sender, TMacroParamValues& params) const
{
    switch (FRoutine) {
    case mrNoActionSuccess: return true;
    case mrNoActionFailure: return false;
    // Succeeds without doing anything here, except in the mcTopicLeave context. ALink, for
    // example, returns true from a topic's start list and false from its leave list.
    case mrNoActionLeave:
        // These macros may not run while a topic is being left.
        return MacroState().MacroContext != mcTopicLeave;
    case mrNotImplemented:
        // The text is German for "Not implemented!". ReportMacroError() stays silent when warnings
        // are switched off, but the call counts as failed either way.
        ReportMacroError(FFullName, QStringLiteral("Nicht implementiert!"), MacroCallDispText(*this, params));
        return false;
    case mrWindow: break;
    }
    // A window macro whose function has not been bound yet fails without a message. The check is
    // needed because calling an empty std::function throws std::bad_function_call.
    return FMacroFunc ? FMacroFunc(sender, *this, params) : false;
}

// Gives "AddAccelerator (AA)" for a macro with a short name and plain "Back" for one without. Both
// pools use it as their text function.
static QString macroDisplayName(const TMacroInfo* info)
{
    QString line = info->FullName();
    if (!info->ShortName().isEmpty())
        line += QStringLiteral(" (") + info->ShortName() + QStringLiteral(")");
    return line;
}

// Builds two sorted views of the same TMacroInfo objects. FMacrosFN owns them and FMacrosSN only
// refers to them; as it is declared later, it is destroyed first, while the objects still exist.
// FKey is a search probe that is not added to either pool.
TMacroInfos::TMacroInfos()
    : FMacrosFN([](const TMacroInfo* a, const TMacroInfo* b) { return QString::compare(a->Search(), b->Search()); },
                macroDisplayName, true, false),
      FMacrosSN(
          [](const TMacroInfo* a, const TMacroInfo* b) { return QString::compare(a->ShortName(), b->ShortName()); },
          macroDisplayName, false, false),
      FKey(std::make_unique<TMacroInfo>(mtUnknown, QString(), QString(), mrNoActionFailure))
{
    for (const TMacroRow& row : macroRows()) {
        auto* info =
            new TMacroInfo(row.Type, QString::fromLatin1(row.Name), QString::fromLatin1(row.Short), row.Routine);
        // The pool sorts by Search(), which the constructor has already set, so the parameters can
        // still be added afterwards. Changing the name of an entry once it is in a pool would
        // break the order the lookup depends on.
        FMacrosFN.Add(info);
        // Macros without a short name stay out of this pool. Otherwise they would all share the
        // empty key, and looking up an empty name could return one of them.
        if (!info->ShortName().isEmpty())
            FMacrosSN.Add(info);
        for (const auto& [kind, canBeEmpty] : row.Params)
            info->AddParam(kind, canBeEmpty);
        // Appended in row order, which puts the macro with identifier n at index n - 1. ByType()
        // relies on that. These pointers do not own the objects.
        FByType.push_back(info);
    }
}

TMacroInfo* TMacroInfos::FindMacro(const QString& macroName)
{
    // std::as_const selects the const overload; without it this function would call itself
    // endlessly. Casting the const away is allowed because the constructor created the objects as
    // non-const.
    return const_cast<TMacroInfo*>(std::as_const(*this).FindMacro(macroName));
}

// Although const, the lookup writes the wanted name into the shared FKey, so two threads must not
// search at the same time. The fields of FKey that are not compared keep whatever an earlier
// search left in them.
const TMacroInfo* TMacroInfos::FindMacro(const QString& macroName) const
{
    // Short names have two or three characters, so longer texts skip this step. "aa" becomes "AA"
    // and finds AddAccelerator. A miss must fall through to the full names: "Not" has three
    // characters but no short name, and is found only below as "not".
    if (macroName.size() < 4) {
        FKey->FShortName = macroName.toUpper();
        if (TMacroInfo* info = FMacrosSN.FindItem(FKey.get()))
            return info;
    }
    // Lower-cased to match FSearch, as the pool compares ordinally. "JUMPID" and "JumpId" both
    // become "jumpid" and find the same macro.
    FKey->FSearch = macroName.toLower();
    return FMacrosFN.FindItem(FKey.get());
}

QStringList TMacroInfos::FillComboBox() const
{
    TStringObjects<TMacroInfo> lines;
    // The lines come from the full-name pool, so each macro appears once, whether or not it has a
    // short name, with its text made by macroDisplayName().
    FMacrosFN.FillStrings(lines, nullptr, true);
    QStringList result;
    // Only the text half of each pair is kept; the caller gets no macro pointer and has to go back
    // from a line to its macro by itself.
    for (const auto& line : lines)
        result.append(line.first);
    return result;
}

// Identifiers start at 1 because mtUnknown is 0, so mtAbout (1) is at index 0 and mtALink (3) at
// index 2.
const TMacroInfo* TMacroInfos::ByType(TMacroType type) const
{
    // mtUnknown has to be caught first: 0 - 1 in size_t wraps to the largest value and would index
    // far outside the vector. The second test rejects values beyond the last row, while an
    // identifier equal to the size is still valid.
    if (type == mtUnknown || size_t(type) > FByType.size())
        return nullptr;
    return FByType[size_t(type) - 1];
}

// The table is built on the first call and lives until the program ends. As all callers share this
// one instance, a function bound with SetMacroFunc() takes effect for every later run of that
// macro, and pointers to its entries stay valid meanwhile.
TMacroInfos& MacroInfos()
{
    static TMacroInfos infos;
    return infos;
}

} // namespace helpviewer
