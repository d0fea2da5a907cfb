// Window classes of the help file: placement, caption, navigation, toolbar buttons, home and jump buttons.
#include "helpviewer/model/windowclasses.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/helpreader.h"
#include "helpviewer/textroutines.h"

#include <algorithm>

namespace helpviewer {

std::function<bool(TWindowClass&, int)> TWindowClass::ShowTopicNr;
std::function<void(const QString&)> TWindowClass::OpenUrl;

TWindowClass::TWindowClass(THelpReader& reader, THelpModel& model)
{
    FIntID = reader.ReadInteger();
    Name = reader.ReadString();
    Caption = reader.ReadString();
    Left = reader.ReadInteger();
    Top = reader.ReadInteger();
    Width = reader.ReadInteger();
    Height = reader.ReadInteger();
    UserSave = reader.ReadBoolean();
    Navigation = reader.ReadBoolean();
    ContentClosed = reader.ReadBoolean();
    AutoSync = reader.ReadBoolean();
    ShowMenu = reader.ReadBoolean();
    AutoShowHide = reader.ReadBoolean();
    TabSearch = reader.ReadBoolean();
    TabAdvanced = reader.ReadBoolean();
    TabFavorites = reader.ReadBoolean();
    // Enumerations hold a byte; a value outside the known ones falls back to the first.
    const int navTab = reader.ReadInteger();
    DefaultNavTab = (navTab >= ntContent && navTab <= ntFavorites) ? TNavTab(navTab) : ntContent;
    NavWidth = reader.ReadInteger();
    Buttons = uint32_t(reader.ReadInteger());
    Jump1Text = reader.ReadString();
    Jump2Text = reader.ReadString();
    Jump1ToTopic = reader.ReadBoolean();
    Jump2ToTopic = reader.ReadBoolean();
    HomeToTopic = reader.ReadBoolean();
    Jump1Url = reader.ReadString();
    Jump2Url = reader.ReadString();
    HomeUrl = reader.ReadString();
    Jump1Topic = reader.ReadInteger();
    Jump2Topic = reader.ReadInteger();
    DefaultTopic = reader.ReadInteger();
    HomeTopic = reader.ReadInteger();
    MacroCalls = model.Macros.GetMacroCalls(reader.ReadInteger());
    BrowseMenu = reader.ReadBoolean();
    BrowseBtnFlat = reader.ReadBoolean();
    UserBtnsFlat = reader.ReadBoolean();
    const int position = reader.ReadInteger();
    ImagePosition = (position >= bipLeft && position <= bipBottom) ? TBtnImgPosition(position) : bipLeft;
}

void TWindowClass::DefaultTopics(int defaultTopic)
{
    if (DefaultTopic == 0)
        DefaultTopic = defaultTopic;
    if (HomeTopic == 0)
        HomeTopic = defaultTopic;
}

void TWindowClass::SetDefaults()
{
    Left = 100;
    Top = 100;
    Width = 480;
    Height = 360;
    Navigation = true;
    AutoSync = true;
    ShowMenu = true;
    Buttons = wbBack | wbForward;
    Jump1ToTopic = Jump2ToTopic = HomeToTopic = true;
    Jump1Topic = Jump2Topic = DefaultTopic = HomeTopic = 0;
}

bool TWindowClass::execButton(bool toTopic, int topicNr, const QString& url)
{
    if (toTopic)
        return ShowTopicNr ? ShowTopicNr(*this, topicNr) : false;
    if (OpenUrl)
        OpenUrl(url);
    return true;
}

// ---- TWindowClasses ----

static bool nameLess(const TWindowClass* a, const TWindowClass* b)
{
    return CompareTextAscii(a->Name, b->Name) < 0;
}

void TWindowClasses::Clear()
{
    FNames.clear();
    FIDs.clear();
    FStandard = nullptr;
}

void TWindowClasses::Add(std::unique_ptr<TWindowClass> windowClass)
{
    const auto at = std::upper_bound(FNames.begin(), FNames.end(), windowClass.get(), nameLess);
    FNames.insert(at, windowClass.get());
    const auto it = std::upper_bound(FIDs.begin(), FIDs.end(), windowClass->IntID(),
                                     [](int id, const auto& c) { return id < c->IntID(); });
    FIDs.insert(it, std::move(windowClass));
    FStandard = nullptr;
    for (const auto& c : FIDs)
        if (c->IntID() == 0) {
            FStandard = c.get();
            break;
        }
}

void TWindowClasses::Read(THelpModel& model)
{
    Clear();
    auto stream = model.HelpFile.GetData(QStringLiteral("Windows"));
    if (!stream)
        RaiseDamagedStream();
    THelpReader reader(*stream);
    while (reader.ReadBoolean())
        Add(std::make_unique<TWindowClass>(reader, model));
}

TWindowClass* TWindowClasses::GetClass(int id) const
{
    const auto it = std::lower_bound(FIDs.begin(), FIDs.end(), id, [](const auto& c, int key) { return c->IntID() < key; });
    return (it != FIDs.end() && (*it)->IntID() == id) ? it->get() : FStandard;
}

TWindowClass* TWindowClasses::GetClass(const QString& name) const
{
    const auto it = std::lower_bound(FNames.begin(), FNames.end(), name, [](const TWindowClass* c, const QString& key) {
        return CompareTextAscii(c->Name, key) < 0;
    });
    return (it != FNames.end() && CompareTextAscii((*it)->Name, name) == 0) ? *it : FStandard;
}

void TWindowClasses::DefaultTopics(int defaultTopic)
{
    for (auto& c : FIDs)
        c->DefaultTopics(defaultTopic);
}

TWindowClass* TWindowClasses::DefaultWindowClass() const
{
    return FIDs.empty() ? nullptr : FIDs.front().get();
}

} // namespace helpviewer
