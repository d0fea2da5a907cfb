// The fixed table of the 103 help macros: identifiers, names, short names, parameter kinds and routines.
#pragma once

#include "foundation/objpool.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace helpviewer {

struct TMacroParamValue;
using TMacroParamValues = std::vector<TMacroParamValue>;

enum TMacroType : uint8_t {
    mtUnknown,
    mtAbout,
    mtAddAccelerator,
    mtALink,
    mtAnnotate,
    mtAppendItem,
    mtBack,
    mtBackFlush,
    mtBookmarkDefine,
    mtBookmarkMore,
    mtBrowseButtons,
    mtChangeButtonBinding,
    mtChangeEnable,
    mtChangeItemBinding,
    mtCheckItem,
    mtCollapseSections,
    mtClose,
    mtCloseSecondarys,
    mtCloseWindow,
    mtCompare,
    mtContents,
    mtControlPanel,
    mtCopyTopic,
    mtCreateButton,
    mtCreateToolbarButton,
    mtDeleteItem,
    mtDeleteMenu,
    mtDeleteMark,
    mtDestroyButton,
    mtDestroyToolbarButton,
    mtDisableButton,
    mtDisableToolbarButton,
    mtDisableItem,
    mtDisableMenu,
    mtEnableButton,
    mtEnableToolbarButton,
    mtEnableItem,
    mtEnableMenu,
    mtEndMPrint,
    mtExecFile,
    mtExit,
    mtExpandSections,
    mtExtAbleItem,
    mtExtInsertItem,
    mtExtInsertMenu,
    mtFileExist,
    mtFileOpen,
    mtFind,
    mtFinder,
    mtFloatingMenu,
    mtFlush,
    mtFocusWindow,
    mtGenerate,
    mtGoToMark,
    mtHelpOn,
    mtHelpOnTop,
    mtTTVersion,
    mtHistory,
    mtIfThen,
    mtIfThenElse,
    mtInitMPrint,
    mtInsertItem,
    mtInsertMenu,
    mtIsBook,
    mtIsMark,
    mtIsNotMark,
    mtJumpContents,
    mtJumpContext,
    mtJumpHash,
    mtJumpHelpOn,
    mtJumpId,
    mtJumpKeyword,
    mtLoadButtonImage,
    mtLoadToolbarImage,
    mtKLink,
    mtMenu,
    mtMPrintHash,
    mtMPrintID,
    mtNext,
    mtNoShow,
    mtNot,
    mtPopupContext,
    mtPopupHash,
    mtPopupID,
    mtPositionWindow,
    mtPrev,
    mtPrint,
    mtRegisterRoutine,
    mtRemoveAccelerator,
    mtResetMenu,
    mtSaveMark,
    mtSearch,
    mtSetContents,
    mtSetPopupColor,
    mtShellExecute,
    mtShortCut,
    mtShowWarnings,
    mtSplashScreen,
    mtTCard,
    mtTest,
    mtTestALink,
    mtTestKLink,
    mtUncheckItem,
    mtUpdateWindow
};

enum TParamKind : uint8_t {
    pkValueList,
    pkOtherList,
    pkComboBox,
    pkKeywords,
    pkMacro,
    pkMarkerMacro,
    pkFilename,
    pkImageFile,
    pkInputValue,
    pkInputText,
    pkScreenValue,
    pkColor,
    pkDirectory,
    pkTopicName,
    pkTopicContext,
    pkPopupName
};

// Which built-in routine a macro has; mrWindow routines act on a viewer window and are bound by it.
enum TMacroRoutine : uint8_t { mrWindow, mrNotImplemented, mrNoActionSuccess, mrNoActionFailure, mrNoActionLeave };

class TMacroInfo;

// A macro's routine: the viewer window it runs in, the macro, the parameter values of the call.
using TMacroFunc = std::function<bool(QObject* sender, const TMacroInfo& macro, TMacroParamValues& params)>;

class TMacroParam {
public:
    TMacroParam(TParamKind paramKind, bool canBeEmpty) : FParamKind(paramKind), FCanBeEmpty(canBeEmpty) {}
    TParamKind ParamKind() const { return FParamKind; }
    bool CanBeEmpty() const { return FCanBeEmpty; }
    bool HasQuotes() const;

private:
    TParamKind FParamKind;
    bool FCanBeEmpty;
};

class TMacroInfo {
public:
    TMacroInfo(TMacroType macroType, const QString& name, const QString& shortName, TMacroRoutine routine);

    TMacroType MacroType() const { return FMacroType; }
    const QString& Search() const { return FSearch; }
    const QString& FullName() const { return FFullName; }
    const QString& ShortName() const { return FShortName; }
    TMacroRoutine Routine() const { return FRoutine; }

    void AddParam(TParamKind paramKind, bool canBeEmpty);
    int ParamCount() const { return int(FParams.size()); }
    const TMacroParam& Param(int index) const { return FParams[size_t(index)]; }

    QString GetContextID() const { return QStringLiteral("Makro_") + FFullName; }
    QString GetMacroName() const { return FShortName.isEmpty() ? FFullName : FShortName; }
    void GetDefaultParams(QStringList& params) const;

    // Binds the routine of a window macro; the others have theirs built in.
    void SetMacroFunc(TMacroFunc func) { FMacroFunc = std::move(func); }
    bool ExecMacro(QObject* sender, TMacroParamValues& params) const;

private:
    friend class TMacroInfos;
    TMacroType FMacroType;
    QString FSearch;
    QString FFullName;
    QString FShortName;
    TMacroRoutine FRoutine;
    std::vector<TMacroParam> FParams;
    TMacroFunc FMacroFunc;
};

class TMacroInfos {
public:
    TMacroInfos();

    // Short names (fewer than 4 characters) first, then full names; both without regard to case; nullptr when none.
    const TMacroInfo* FindMacro(const QString& macroName) const;
    TMacroInfo* FindMacro(const QString& macroName);
    // One line per macro in full-name order: the full name, with " (" short name ")" when there is one.
    QStringList FillComboBox() const;
    const TMacroInfo* ByType(TMacroType type) const;
    int Count() const { return int(FByType.size()); }

private:
    std::vector<TMacroInfo*> FByType; // identifiers 1 to 103 in order
    TObjPool<TMacroInfo> FMacrosFN;   // owning, sorted by Search, ordinal
    TObjPool<TMacroInfo> FMacrosSN;   // with a short name, sorted by ShortName, ordinal
    std::unique_ptr<TMacroInfo> FKey;
};

// The one macro table of the program.
TMacroInfos& MacroInfos();

// The display text of one call: full name, "(", the parameter texts separated by ", ", ")".
QString MacroCallDispText(const TMacroInfo& macro, const TMacroParamValues& params);

} // namespace helpviewer
