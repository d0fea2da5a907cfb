// Window classes of the help file: placement, caption, navigation, toolbar buttons, home and jump buttons.
#include "helpviewer/model/windowclasses.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/helpreader.h"
#include "helpviewer/poolcompare.h"
#include "helpviewer/textroutines.h"

namespace helpviewer {

// Window class records are loaded here into two pools over the same objects, one by number that
// owns them and one by name. Reading resolves each record's macro calls through the model, so the
// macros must be loaded first. Topic numbers left at 0 are filled in afterwards by DefaultTopics.
// Buttons act through two static callbacks shared by all classes, which the viewer has to set
// before a click can have an effect. Lookups write their search value into one shared key object,
// so they must not run concurrently.
std::function<bool(TWindowClass&, int)> TWindowClass::ShowTopicNr;
std::function<void(const QString&)> TWindowClass::OpenUrl;

// The order of the reads is the record layout; moving one shifts all the values after it.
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
    // The range test comes before the cast because the enumeration is a byte wide: a stored 256
    // would otherwise be cut to 0 and any other large number to some arbitrary tab.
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

// 0 stands for "no topic chosen", so a class with its own number keeps it. With default 7,
// DefaultTopic 0 and HomeTopic 3 become 7 and 3. The jump topics are left alone.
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
    // The mask is 4 | 8 = 12, so ShowButton(wbBack) holds (12 & 4 = 4) while ShowButton(wbHome)
    // does not (12 & 64 = 0).
    Buttons = wbBack | wbForward;
    Jump1ToTopic = Jump2ToTopic = HomeToTopic = true;
    // Left at 0 so that a later DefaultTopics can fill in the default and home topics.
    Jump1Topic = Jump2Topic = DefaultTopic = HomeTopic = 0;
}

// For a topic the result is the callback's own, or false when none is set. For an address it is
// true in either case, as OpenUrl reports nothing back.
bool TWindowClass::execButton(bool toTopic, int topicNr, const QString& url)
{
    if (toTopic)
        return ShowTopicNr ? ShowTopicNr(*this, topicNr) : false;
    if (OpenUrl)
        OpenUrl(url);
    return true;
}

// ---- TWindowClasses ----

TWindowClasses::TWindowClasses()
    : FIDs([](const TWindowClass* a, const TWindowClass* b) { return CompareInt(a->IntID(), b->IntID()); }, nullptr,
           true, false),
      FNames([](const TWindowClass* a, const TWindowClass* b) { return CompareTextAscii(a->Name, b->Name); }, nullptr,
             false, false),
      FKey(std::make_unique<TWindowClass>())
{
}

TWindowClasses::~TWindowClasses()
{
    Clear();
}

void TWindowClasses::Clear()
{
    // The name pool only borrows its pointers, so it goes before the pool that deletes the
    // classes.
    FNames.Clear();
    FIDs.Clear();
    FStandard = nullptr;
}

void TWindowClasses::Add(std::unique_ptr<TWindowClass> windowClass)
{
    // The name pool takes the bare pointer first; release then hands ownership to the number pool,
    // after which windowClass is empty.
    FNames.Add(windowClass.get());
    FIDs.Add(windowClass.release());
    FKey->SetIntIDForKey(0);
    // Looked up again after each add, so FStandard is right whatever the order of the records, and
    // stays nullptr until class 0 arrives.
    FStandard = FIDs.FindItem(FKey.get());
}

void TWindowClasses::Read(THelpModel& model)
{
    Clear();
    auto stream = model.HelpFile.GetData(QStringLiteral("Windows"));
    if (!stream)
        RaiseDamagedStream();
    THelpReader reader(*stream, model.LoadBudget);
    // A boolean stands before each record: true means another class follows, false ends the list.
    while (reader.ReadBoolean()) {
        // Charged against the load budget before the object is built, with 2 for the two pools
        // that hold it.
        reader.Charge(RecordCost<TWindowClass>(2));
        Add(std::make_unique<TWindowClass>(reader, model));
    }
}

// An unknown number falls back to class 0, so the result is nullptr only when that is absent too.
// FindClass has no such fallback.
TWindowClass* TWindowClasses::GetClass(int id) const
{
    FKey->SetIntIDForKey(id);
    TWindowClass* windowClass = FIDs.FindItem(FKey.get());
    return windowClass ? windowClass : FStandard;
}

TWindowClass* TWindowClasses::FindClass(const QString& name) const
{
    // Found by its name alone, whichever number the class has.
    FKey->Name = name;
    return FNames.FindItem(FKey.get());
}

void TWindowClasses::DefaultTopics(int defaultTopic)
{
    for (TWindowClass* windowClass : FIDs.List())
        windowClass->DefaultTopics(defaultTopic);
}

TWindowClass* TWindowClasses::DefaultWindowClass() const
{
    // The pool is sorted by number, so this is the lowest one. With classes 1 and 3 it gives class
    // 1, where StandardWindowClass gives nullptr.
    return FIDs.First();
}

} // namespace helpviewer
