// Window classes of the help file: placement, caption, navigation, toolbar buttons, home and jump buttons.
#pragma once

#include "foundation/objpool.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace helpviewer {

class THelpModel;
class THelpReader;
class TMacroCalls;

enum TNavTab : uint8_t { ntContent, ntIndex, ntSearch, ntFavorites };
enum TBtnImgPosition : uint8_t { bipLeft, bipTop, bipRight, bipBottom };

// Bits of the button mask: the toolbar actions a window class shows.
enum TWindowButton : uint32_t {
    wbHide = 2,
    wbBack = 4,
    wbForward = 8,
    wbStop = 16,
    wbRefresh = 32,
    wbHome = 64,
    wbOptions = 4096,
    wbPrint = 8192,
    wbJump1 = 262144,
    wbJump2 = 524288,
    wbFontSize = 1048576,
    wbNext = 2097152,
    wbPrevious = 4194304
};

class TWindowClass {
public:
    TWindowClass() = default;
    TWindowClass(THelpReader& reader, THelpModel& model);
    virtual ~TWindowClass() = default;

    int IntID() const { return FIntID; }
    void SetIntIDForKey(int value) { FIntID = value; }

    QString Name, Caption;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool UserSave = false, Navigation = false, ContentClosed = false, AutoSync = false, AutoShowHide = false;
    bool ShowMenu = false, TabSearch = false, TabAdvanced = false, TabFavorites = false;
    TNavTab DefaultNavTab = ntContent;
    int NavWidth = 0;
    uint32_t Buttons = 0;
    QString Jump1Text, Jump2Text;
    bool Jump1ToTopic = false, Jump2ToTopic = false, HomeToTopic = false;
    QString Jump1Url, Jump2Url, HomeUrl;
    int Jump1Topic = 0, Jump2Topic = 0, DefaultTopic = 0, HomeTopic = 0;
    bool BrowseMenu = false, BrowseBtnFlat = false, UserBtnsFlat = false;
    TBtnImgPosition ImagePosition = bipLeft;
    TMacroCalls* MacroCalls = nullptr; // read with the record; not run by the viewer

    // Whether an action with this tag is visible: the tag is 0 or more and all its bits are in the mask.
    bool ShowButton(int tag) const { return tag >= 0 && (Buttons & uint32_t(tag)) == uint32_t(tag); }
    void DefaultTopics(int defaultTopic);
    void SetDefaults();

    // The home and jump buttons: a topic through ShowTopicNr, or an address handed to the shell.
    bool ExecBtnHome() { return execButton(HomeToTopic, HomeTopic, HomeUrl); }
    bool ExecBtnJump1() { return execButton(Jump1ToTopic, Jump1Topic, Jump1Url); }
    bool ExecBtnJump2() { return execButton(Jump2ToTopic, Jump2Topic, Jump2Url); }

    // Set by the viewer: shows a topic by number in the class's window; opens an address with the shell.
    static std::function<bool(TWindowClass&, int)> ShowTopicNr;
    static std::function<void(const QString&)> OpenUrl;

private:
    bool execButton(bool toTopic, int topicNr, const QString& url);

    int FIntID = 0;
};

class TWindowClasses {
public:
    TWindowClasses();
    ~TWindowClasses();
    void Read(THelpModel& model);
    void Clear();
    int Count() const { return FIDs.Count(); }
    TWindowClass* Item(int index) const { return FIDs.Items(index); }
    void Add(std::unique_ptr<TWindowClass> windowClass);

    TWindowClass* GetClass(int id) const;
    // The class of that name, ASCII case ignored; nullptr when no class has it.
    TWindowClass* FindClass(const QString& name) const;
    void DefaultTopics(int defaultTopic);
    TWindowClass* DefaultWindowClass() const;
    // The class with number 0; nullptr when the file has none.
    TWindowClass* StandardWindowClass() const { return FStandard; }

private:
    TObjPool<TWindowClass> FIDs;   // sorted by number, owning
    TObjPool<TWindowClass> FNames; // sorted by name, ASCII case ignored
    std::unique_ptr<TWindowClass> FKey;
    TWindowClass* FStandard = nullptr;
};

} // namespace helpviewer
