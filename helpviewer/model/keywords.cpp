// Keyword index and A-link index: main and sub keywords with their topics, lookups, tree contents and search.
#include "helpviewer/model/keywords.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/helpreader.h"
#include "helpviewer/poolcompare.h"
#include "helpviewer/textroutines.h"

#include <algorithm>

namespace helpviewer {

namespace {

// Main keywords own their sub keywords, and both levels are held in two pools: one by number,
// which owns them, and one by name, which only points to them. Loading takes two passes: Read
// stores topic numbers, and AfterLoad turns them into topics, so topic lookups and searches give
// results only after AfterLoad. The same classes serve the keyword and the A-link index, which
// differ in the stream they read. Lookups write into a shared key object, even though they are
// const.
template <typename T>
int byName(const T* item, const T* key)
{
    return AnsiCompareText(item->Name(), key->Name());
}

template <typename T>
int byID(const T* item, const T* key)
{
    return CompareInt(item->IntID(), key->IntID());
}

} // namespace

// ---- TKeyword ----

TKeyword::TKeyword()
    : FTopics([](const TTopic* a, const TTopic* b) { return AnsiCompareText(a->Caption(), b->Caption()); }, nullptr,
              false, false)
{
}

TKeyword::~TKeyword() = default;

void TKeyword::ReadFields(THelpReader& reader)
{
    FIntID = reader.ReadInteger();
    FName = reader.ReadString();
    // The numbers, and later the topics' pool.
    const int count = reader.ReadCount(2, int(sizeof(int) + sizeof(TTopic*)));
    // The numbers wait here until AfterLoad looks up their topics.
    FTopicIDs.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        FTopicIDs.push_back(reader.ReadInteger());
}

void TKeyword::AfterLoad(THelpModel& model)
{
    for (int id : FTopicIDs) {
        TTopic* topic = model.Topics.GetTopic(id);
        if (topic != NoTopic())
            InsertTopic(topic);
    }
    // The numbers have served their purpose; with the list empty, a second AfterLoad would add
    // nothing.
    FTopicIDs.clear();
    FTopicIDs.shrink_to_fit();
}

bool TKeyword::HasTopic(const TTopic* topic) const
{
    return FTopics.IndexOf(topic) >= 0;
}

// False for a keyword without topics and for one whose sole topic is the given one, the same cases
// in which FillOtherTopics leaves its list empty.
bool TKeyword::HasOtherTopicAs(const TTopic* topic) const
{
    return std::any_of(FTopics.List().begin(), FTopics.List().end(), [topic](const TTopic* t) { return t != topic; });
}

static QString topicText(const TTopic* topic, bool titel)
{
    return titel ? topic->Caption() : topic->Name();
}

// Adds to what the list already holds and skips topics it contains, so that a search across
// several keywords lists a page once. FillTopics, in contrast, starts from an empty list.
void TKeyword::AddTopics(TTopicList& items, bool titel) const
{
    for (TTopic* topic : FTopics.List())
        if (!TopicListHas(items, topic))
            items.append({topicText(topic, titel), topic});
}

void TKeyword::FillTopics(TTopicList& items, bool titel) const
{
    items.clear();
    for (TTopic* topic : FTopics.List())
        items.append({topicText(topic, titel), topic});
}

void TKeyword::FillOtherTopics(TTopicList& items, const TTopic* topic, bool titel) const
{
    items.clear();
    for (TTopic* t : FTopics.List())
        if (t != topic)
            items.append({topicText(t, titel), t});
}

// Needs a parent. The form "main, sub" is the one that TKeywords::FindKeyword takes apart again at
// the first comma.
QString TSubKeyword::FullName() const
{
    return FParent->Name() + QStringLiteral(", ") + FName;
}

// ---- TSubKeywords ----

std::unique_ptr<TSubKeywords> TSubKeywords::Create(TMainKeyword* parent, THelpReader& reader)
{
    const int count = reader.ReadCount(6, RecordCost<TSubKeyword>(2));
    // A keyword without sub keywords gets no list at all, which is why the callers test the
    // pointer before using it.
    if (count <= 0)
        return nullptr;
    auto list = std::make_unique<TSubKeywords>(parent);
    for (int i = 0; i < count; ++i) {
        auto keyword = std::make_unique<TSubKeyword>(parent);
        keyword->ReadFields(reader);
        list->AddKeyword(std::move(keyword));
    }
    return list;
}

TSubKeywords::TSubKeywords(TMainKeyword* parent)
    : FIntIDs(byID<TSubKeyword>, nullptr, true, false), FNames(byName<TSubKeyword>, nullptr, false, false),
      FKey(std::make_unique<TSubKeyword>(parent))
{
}

TSubKeywords::~TSubKeywords()
{
    // The name pool holds borrowed pointers and is emptied while the keywords still exist.
    FNames.Clear();
}

void TSubKeywords::AddKeyword(std::unique_ptr<TSubKeyword> keyword)
{
    // A keyword without a number gets the one after the highest: after 1, 2 and 5 it becomes 6,
    // and in an empty list 1. It is never 0, which TKeywords::FindKeyword takes to mean the main
    // keyword. The number has to be set before the keyword enters the pool sorted by it.
    if (keyword->IntID() < 0) {
        TSubKeyword* last = FIntIDs.Last();
        keyword->SetIntID(last ? last->IntID() + 1 : 1);
    }
    FNames.Add(keyword.get());
    FIntIDs.Add(keyword.release());
}

void TSubKeywords::AfterLoad(THelpModel& model)
{
    for (TSubKeyword* keyword : FIntIDs.List())
        keyword->AfterLoad(model);
}

TSubKeyword* TSubKeywords::FindKeyword(int intID) const
{
    FKey->SetIntID(intID);
    return FIntIDs.FindItem(FKey.get());
}

TSubKeyword* TSubKeywords::FindKeyword(const QString& name) const
{
    FKey->SetName(name);
    return FNames.FindItem(FKey.get());
}

// Only the names are lowered here, so the filter must already be in lower case. An empty filter
// keeps all sub keywords.
std::vector<TSubKeyword*> TSubKeywords::Filtered(const QString& filter, bool anywhere) const
{
    std::vector<TSubKeyword*> result;
    for (TSubKeyword* keyword : FNames.List()) {
        const QString lower = keyword->Name().toLower();
        if (anywhere ? lower.contains(filter) : lower.startsWith(filter))
            result.push_back(keyword);
    }
    return result;
}

std::vector<TSubKeyword*> TSubKeywords::WithTopic(const TTopic* topic) const
{
    std::vector<TSubKeyword*> result;
    for (TSubKeyword* keyword : FNames.List())
        if (keyword->HasTopic(topic))
            result.push_back(keyword);
    return result;
}

// Expects searchKey in lower case, as the names are lowered before comparing. Topics already in
// foundTopics are not added again.
void TSubKeywords::SearchTopics(const QString& searchKey, TTopicList& foundTopics) const
{
    for (const TSubKeyword* keyword : FIntIDs.List())
        if (keyword->Name().toLower().contains(searchKey))
            keyword->AddTopics(foundTopics, true);
}

// Restores the order of the name pool, which the lookup by name and the tree contents depend on.
// The pool by number is not affected by names.
void TSubKeywords::SortNames()
{
    FNames.Sort();
}

// ---- TMainKeyword ----

TMainKeyword::TMainKeyword(THelpReader& reader)
{
    ReadFields(reader);
}

TMainKeyword::~TMainKeyword() = default;

void TMainKeyword::ReadFields(THelpReader& reader)
{
    TKeyword::ReadFields(reader);
    // The sub keywords follow their main keyword's own fields in the stream, so the order of these
    // two steps is fixed.
    FSubKeywords = TSubKeywords::Create(this, reader);
}

void TMainKeyword::AfterLoad(THelpModel& model)
{
    TKeyword::AfterLoad(model);
    if (FSubKeywords)
        FSubKeywords->AfterLoad(model);
}

TSubKeyword* TMainKeyword::FindSubKeyword(int intID) const
{
    return FSubKeywords ? FSubKeywords->FindKeyword(intID) : nullptr;
}

TSubKeyword* TMainKeyword::FindSubKeyword(const QString& name) const
{
    return FSubKeywords ? FSubKeywords->FindKeyword(name) : nullptr;
}

// The sub keywords are searched whether or not the main name matches, since each has its own
// topics.
void TMainKeyword::SearchTopics(const QString& searchKey, TTopicList& foundTopics) const
{
    if (FName.toLower().contains(searchKey))
        AddTopics(foundTopics, true);
    if (FSubKeywords)
        FSubKeywords->SearchTopics(searchKey, foundTopics);
}

void TMainKeyword::SortSubKeywordNames()
{
    if (FSubKeywords)
        FSubKeywords->SortNames();
}

// ---- TKeywords ----

TKeywords::TKeywords(bool aLinks)
    : FALinks(aLinks), FIntIDs(byID<TMainKeyword>, nullptr, true, false),
      FNames(byName<TMainKeyword>, nullptr, false, false), FKey(std::make_unique<TMainKeyword>())
{
}

TKeywords::~TKeywords()
{
    Clear();
}

void TKeywords::Clear()
{
    // The names go first because FIntIDs owns the keywords they point to.
    FNames.Clear();
    FIntIDs.Clear();
}

void TKeywords::Read(THelpModel& model)
{
    Clear();
    // Both pools are left unsorted while loading and put in order once at the end; lookups need
    // them sorted.
    FIntIDs.SetSorted(false);
    FNames.SetSorted(false);
    auto stream = model.HelpFile.GetData(FALinks ? QStringLiteral("ALinks") : QStringLiteral("Keywords"));
    if (!stream)
        RaiseDamagedStream();
    THelpReader reader(*stream, model.LoadBudget);
    const int count = reader.ReadCount(8, RecordCost<TMainKeyword>(2));
    for (int i = 0; i < count; ++i)
        Add(std::make_unique<TMainKeyword>(reader));
    FIntIDs.SetSorted(true);
    FNames.SetSorted(true);
}

void TKeywords::Add(std::unique_ptr<TMainKeyword> keyword)
{
    FNames.Add(keyword.get());
    FIntIDs.Add(keyword.release());
}

void TKeywords::AfterLoad(THelpModel& model)
{
    for (TMainKeyword* keyword : FIntIDs.List())
        keyword->AfterLoad(model);
}

TMainKeyword* TKeywords::FindMainKeyword(int intID) const
{
    FKey->SetIntID(intID);
    return FIntIDs.FindItem(FKey.get());
}

TMainKeyword* TKeywords::FindMainKeyword(const QString& name) const
{
    FKey->SetName(name);
    return FNames.FindItem(FKey.get());
}

TKeyword* TKeywords::FindKeyword(int mainID, int subID) const
{
    TMainKeyword* main = FindMainKeyword(mainID);
    if (!main)
        return nullptr;
    // Sub numbers start at 1, so 0 or less asks for the main keyword itself. An unknown sub number
    // gives null and does not fall back to the main keyword.
    if (subID > 0)
        return main->FindSubKeyword(subID);
    return main;
}

TKeyword* TKeywords::FindKeyword(const QString& mainName, const QString& subName) const
{
    TMainKeyword* main = FindMainKeyword(mainName);
    if (!main)
        return nullptr;
    if (!subName.isEmpty())
        return main->FindSubKeyword(subName);
    return main;
}

TKeyword* TKeywords::FindKeyword(const QString& name) const
{
    const qsizetype comma = name.indexOf(QChar(','));
    if (comma < 0)
        return FindKeyword(name, QString());
    // "Drucker, Papier" looks for the sub keyword "Papier" under "Drucker". Spaces are trimmed
    // around the sub name but not around the main name, and "Drucker," with nothing after the
    // comma gives the main keyword.
    return FindKeyword(name.left(comma), name.mid(comma + 1).trimmed());
}

std::vector<TKeywordNode> TKeywords::TreeNodes() const
{
    std::vector<TKeywordNode> nodes;
    for (TMainKeyword* keyword : FNames.List()) {
        TKeywordNode node;
        node.Keyword = keyword;
        if (keyword->SubKeywords())
            node.Children = keyword->SubKeywords()->Names();
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// Lowers the caller's filter in place, so the caller gets back the text that was matched. Sub
// keywords are filtered even when their main keyword matches: with "druck", a keyword "Drucker"
// whose sole sub keyword is "Papier" appears without children.
std::vector<TKeywordNode> TKeywords::TreeNodes(QString& filter) const
{
    if (filter.isEmpty())
        return TreeNodes();
    filter = filter.toLower();
    std::vector<TKeywordNode> nodes;
    for (TMainKeyword* keyword : FNames.List()) {
        TKeywordNode node;
        node.Keyword = keyword;
        if (keyword->SubKeywords())
            node.Children = keyword->SubKeywords()->Filtered(filter, true);
        // A main keyword that does not match stays only for the sub keywords that do.
        if (keyword->Name().toLower().contains(filter) || !node.Children.empty())
            nodes.push_back(std::move(node));
    }
    return nodes;
}

std::vector<TKeywordNode> TKeywords::TreeNodes(const TTopic* topic) const
{
    std::vector<TKeywordNode> nodes;
    for (TMainKeyword* keyword : FNames.List()) {
        // The main keyword must have the topic itself; a sub keyword that has it does not bring in
        // its main keyword here, unlike in the tree made from a text filter.
        if (!keyword->HasTopic(topic))
            continue;
        TKeywordNode node;
        node.Keyword = keyword;
        if (keyword->SubKeywords())
            node.Children = keyword->SubKeywords()->WithTopic(topic);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

void TKeywords::SearchTopics(const QString& searchKey, bool exact, TTopicList& foundTopics) const
{
    // An exact search looks up a main keyword by its whole name and leaves sub keywords out. The
    // other search finds the key anywhere in main and sub names and needs it in lower case.
    if (exact) {
        if (TMainKeyword* keyword = FindMainKeyword(searchKey))
            keyword->AddTopics(foundTopics, true);
        return;
    }
    for (const TMainKeyword* keyword : FNames.List())
        keyword->SearchTopics(searchKey, foundTopics);
}

void TKeywords::SortNames()
{
    FNames.Sort();
}

} // namespace helpviewer
