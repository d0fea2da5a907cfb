// Buttons placed in topic pages: one info per button number with its action kind and action object.
#pragma once

#include "foundation/objpool.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace helpviewer {

class TAorKLink;
class TFormPopupText;
class THelpModel;
class THelpReader;
class TLinkTopic;
class TMacroCalls;
class TRelTopicsLink;

enum TBtnActionKind : uint8_t {
    bakNone,
    bakTopic,
    bakFormPopup,
    bakTextPopup,
    bakKLink,
    bakALink,
    bakRelTopics,
    bakMacro,
    bakSymbol
};

class TBtnInfo {
public:
    TBtnInfo() = default;
    TBtnInfo(THelpReader& reader, THelpModel& model);
    ~TBtnInfo();

    int IntID() const { return FIntID; }
    void SetIntID(int value) { FIntID = value; }
    TBtnActionKind ActionKind() const { return FActionKind; }

    TLinkTopic* LinkTopic() const { return FActionKind == bakTopic ? FLinkTopic.get() : nullptr; }
    TFormPopupText* FormPopup() const { return FActionKind == bakFormPopup ? FFormPopup : nullptr; }
    TAorKLink* AorKLink() const;
    TRelTopicsLink* RelTopics() const;
    TMacroCalls* MacroCalls() const { return FActionKind == bakMacro ? FMacroCalls.get() : nullptr; }

    void Read(THelpReader& reader, THelpModel& model);
    void AfterLoad(THelpModel& model);

private:
    int FIntID = -1;
    TBtnActionKind FActionKind = bakNone;
    // The action object by kind; the pop-up text belongs to the pop-up list.
    std::unique_ptr<TLinkTopic> FLinkTopic;
    TFormPopupText* FFormPopup = nullptr;
    std::unique_ptr<TAorKLink> FAorKLink;
    std::unique_ptr<TRelTopicsLink> FRelTopics;
    std::unique_ptr<TMacroCalls> FMacroCalls;
};

class TBtnInfos {
public:
    TBtnInfos();
    ~TBtnInfos();
    void Read(THelpModel& model);
    void AfterLoad(THelpModel& model);
    void Clear();
    int Count() const { return FIntIDs.Count(); }
    TBtnInfo* GetInfo(int id) const;
    // The page's element id: three characters, then the button number.
    TBtnInfo* GetInfo(const QString& tagID) const;

private:
    TObjPool<TBtnInfo> FIntIDs; // sorted by number, owning
    std::unique_ptr<TBtnInfo> FKey;
};

} // namespace helpviewer
