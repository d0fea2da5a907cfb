// Keyword index and A-link index: main and sub keywords with their topics, lookups, tree contents and search.
#include "helpviewer/model/keywords.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/helpreader.h"
#include "helpviewer/textroutines.h"

#include <algorithm>

namespace helpviewer {

namespace {

template <typename T>
bool nameLess(const T* a, const T* b)
{
    return AnsiCompareText(a->Name(), b->Name()) < 0;
}

template <typename T>
T* findByName(const std::vector<T*>& names, const QString& name)
{
    const auto it = std::lower_bound(names.begin(), names.end(), name,
                                     [](const T* k, const QString& key) { return AnsiCompareText(k->Name(), key) < 0; });
    return (it != names.end() && AnsiCompareText((*it)->Name(), name) == 0) ? *it : nullptr;
}

template <typename T>
T* findByID(const std::vector<std::unique_ptr<T>>& ids, int id)
{
    const auto it = std::lower_bound(ids.begin(), ids.end(), id, [](const auto& k, int key) { return k->IntID() < key; });
    return (it != ids.end() && (*it)->IntID() == id) ? it->get() : nullptr;
}

} // namespace

// ---- TKeyword ----

TKeyword::~TKeyword() = default;

void TKeyword::ReadFields(THelpReader& reader)
{
    FIntID = reader.ReadInteger();
    FName = reader.ReadString();
    const int count = reader.ReadCount(2);
    FTopicIDs.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        FTopicIDs.push_back(reader.ReadInteger());
}

void TKeyword::InsertTopic(TTopic* topic)
{
    const auto it = std::lower_bound(FTopics.begin(), FTopics.end(), topic, [](const TTopic* a, const TTopic* b) {
        return AnsiCompareText(a->Caption(), b->Caption()) < 0;
    });
    FTopics.insert(it, topic);
}

void TKeyword::AfterLoad(THelpModel& model)
{
    for (int id : FTopicIDs) {
        TTopic* topic = model.Topics.GetTopic(id);
        if (topic != NoTopic())
            InsertTopic(topic);
    }
    FTopicIDs.clear();
    FTopicIDs.shrink_to_fit();
}

bool TKeyword::HasTopic(const TTopic* topic) const
{
    return std::find(FTopics.begin(), FTopics.end(), topic) != FTopics.end();
}

bool TKeyword::HasOtherTopicAs(const TTopic* topic) const
{
    return std::any_of(FTopics.begin(), FTopics.end(), [topic](const TTopic* t) { return t != topic; });
}

static QString topicText(const TTopic* topic, bool titel)
{
    return titel ? topic->Caption() : topic->Name();
}

void TKeyword::AddTopics(TTopicList& items, bool titel) const
{
    for (TTopic* topic : FTopics)
        if (!TopicListHas(items, topic))
            items.append({topicText(topic, titel), topic});
}

void TKeyword::FillTopics(TTopicList& items, bool titel) const
{
    items.clear();
    for (TTopic* topic : FTopics)
        items.append({topicText(topic, titel), topic});
}

void TKeyword::FillOtherTopics(TTopicList& items, const TTopic* topic, bool titel) const
{
    items.clear();
    for (TTopic* t : FTopics)
        if (t != topic)
            items.append({topicText(t, titel), t});
}

QString TSubKeyword::FullName() const
{
    return FParent->Name() + QStringLiteral(", ") + FName;
}

// ---- TSubKeywords ----

std::unique_ptr<TSubKeywords> TSubKeywords::Create(TMainKeyword* parent, THelpReader& reader)
{
    const int count = reader.ReadCount(6);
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

void TSubKeywords::AddKeyword(std::unique_ptr<TSubKeyword> keyword)
{
    if (keyword->IntID() < 0)
        keyword->SetIntID(FIntIDs.empty() ? 1 : FIntIDs.back()->IntID() + 1);
    const auto at = std::upper_bound(FNames.begin(), FNames.end(), keyword.get(), nameLess<TSubKeyword>);
    FNames.insert(at, keyword.get());
    const auto it = std::upper_bound(FIntIDs.begin(), FIntIDs.end(), keyword->IntID(),
                                     [](int id, const auto& k) { return id < k->IntID(); });
    FIntIDs.insert(it, std::move(keyword));
}

void TSubKeywords::AfterLoad(THelpModel& model)
{
    for (auto& keyword : FIntIDs)
        keyword->AfterLoad(model);
}

TSubKeyword* TSubKeywords::FindKeyword(int intID) const
{
    return findByID(FIntIDs, intID);
}

TSubKeyword* TSubKeywords::FindKeyword(const QString& name) const
{
    return findByName(FNames, name);
}

std::vector<TSubKeyword*> TSubKeywords::Filtered(const QString& filter, bool anywhere) const
{
    std::vector<TSubKeyword*> result;
    for (TSubKeyword* keyword : FNames) {
        const QString lower = keyword->Name().toLower();
        if (anywhere ? lower.contains(filter) : lower.startsWith(filter))
            result.push_back(keyword);
    }
    return result;
}

std::vector<TSubKeyword*> TSubKeywords::WithTopic(const TTopic* topic) const
{
    std::vector<TSubKeyword*> result;
    for (TSubKeyword* keyword : FNames)
        if (keyword->HasTopic(topic))
            result.push_back(keyword);
    return result;
}

void TSubKeywords::SearchTopics(const QString& searchKey, TTopicList& foundTopics) const
{
    for (const auto& keyword : FIntIDs)
        if (keyword->Name().toLower().contains(searchKey))
            keyword->AddTopics(foundTopics, true);
}

void TSubKeywords::SortNames()
{
    std::stable_sort(FNames.begin(), FNames.end(), nameLess<TSubKeyword>);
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

void TKeywords::Clear()
{
    FNames.clear();
    FIntIDs.clear();
}

void TKeywords::Read(THelpModel& model)
{
    Clear();
    auto stream = model.HelpFile.GetData(FALinks ? QStringLiteral("ALinks") : QStringLiteral("Keywords"));
    if (!stream)
        RaiseDamagedStream();
    THelpReader reader(*stream);
    const int count = reader.ReadCount(8);
    for (int i = 0; i < count; ++i) {
        auto keyword = std::make_unique<TMainKeyword>(reader);
        FNames.push_back(keyword.get());
        FIntIDs.push_back(std::move(keyword));
    }
    std::stable_sort(FIntIDs.begin(), FIntIDs.end(), [](const auto& a, const auto& b) { return a->IntID() < b->IntID(); });
    std::stable_sort(FNames.begin(), FNames.end(), nameLess<TMainKeyword>);
}

void TKeywords::Add(std::unique_ptr<TMainKeyword> keyword)
{
    const auto at = std::upper_bound(FNames.begin(), FNames.end(), keyword.get(), nameLess<TMainKeyword>);
    FNames.insert(at, keyword.get());
    const auto it = std::upper_bound(FIntIDs.begin(), FIntIDs.end(), keyword->IntID(),
                                     [](int id, const auto& k) { return id < k->IntID(); });
    FIntIDs.insert(it, std::move(keyword));
}

void TKeywords::AfterLoad(THelpModel& model)
{
    for (auto& keyword : FIntIDs)
        keyword->AfterLoad(model);
}

TMainKeyword* TKeywords::FindMainKeyword(int intID) const
{
    return findByID(FIntIDs, intID);
}

TMainKeyword* TKeywords::FindMainKeyword(const QString& name) const
{
    return findByName(FNames, name);
}

TKeyword* TKeywords::FindKeyword(int mainID, int subID) const
{
    TMainKeyword* main = FindMainKeyword(mainID);
    if (!main)
        return nullptr;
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
    return FindKeyword(name.left(comma), name.mid(comma + 1).trimmed());
}

std::vector<TKeywordNode> TKeywords::TreeNodes() const
{
    std::vector<TKeywordNode> nodes;
    for (TMainKeyword* keyword : FNames) {
        TKeywordNode node;
        node.Keyword = keyword;
        if (keyword->SubKeywords())
            node.Children = keyword->SubKeywords()->Names();
        nodes.push_back(std::move(node));
    }
    return nodes;
}

std::vector<TKeywordNode> TKeywords::TreeNodes(QString& filter) const
{
    if (filter.isEmpty())
        return TreeNodes();
    filter = filter.toLower();
    std::vector<TKeywordNode> nodes;
    for (TMainKeyword* keyword : FNames) {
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
    for (TMainKeyword* keyword : FNames) {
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
    if (exact) {
        if (TMainKeyword* keyword = FindMainKeyword(searchKey))
            keyword->AddTopics(foundTopics, true);
        return;
    }
    for (const TMainKeyword* keyword : FNames)
        keyword->SearchTopics(searchKey, foundTopics);
}

void TKeywords::SortNames()
{
    std::stable_sort(FNames.begin(), FNames.end(), nameLess<TMainKeyword>);
}

} // namespace helpviewer
