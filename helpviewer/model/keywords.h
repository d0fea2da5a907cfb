// Keyword index and A-link index: main and sub keywords with their topics, lookups, tree contents and search.
#pragma once

#include "helpviewer/model/topiclist.h"

#include "foundation/objpool.h"

#include <QString>

#include <memory>
#include <vector>

namespace helpviewer {

class THelpModel;
class THelpReader;
class TMainKeyword;
class TTopic;

class TKeyword {
public:
    TKeyword();
    virtual ~TKeyword();

    int IntID() const { return FIntID; }
    void SetIntID(int value) { FIntID = value; }
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }

    virtual void ReadFields(THelpReader& reader);
    virtual void AfterLoad(THelpModel& model);
    virtual QString FullName() const { return FName; }

    int Count() const { return FTopics.Count(); }
    int TopicsCount() const { return Count(); }
    TTopic* GetTopic(int index) const { return FTopics.Items(index); }
    void InsertTopic(TTopic* topic) { FTopics.Add(topic); } // at its caption place
    bool HasTopic(const TTopic* topic) const;
    bool HasOtherTopicAs(const TTopic* topic) const;
    // Appends every topic not yet in the list; caption or name as the text.
    void AddTopics(TTopicList& items, bool titel) const;
    // Clears the list, then every topic in caption order (duplicates too).
    void FillTopics(TTopicList& items, bool titel) const;
    void FillOtherTopics(TTopicList& items, const TTopic* topic, bool titel) const;

protected:
    int FIntID = -1;
    QString FName;
    TObjPool<TTopic> FTopics;   // sorted by caption, not owning
    std::vector<int> FTopicIDs; // numbers until AfterLoad
};

class TSubKeyword : public TKeyword {
public:
    explicit TSubKeyword(TMainKeyword* parent) : FParent(parent) {}
    TMainKeyword* Parent() const { return FParent; }
    QString FullName() const override;

private:
    TMainKeyword* FParent;
};

class TSubKeywords {
public:
    explicit TSubKeywords(TMainKeyword* parent);
    ~TSubKeywords();
    // Nothing when the stream announces no sub keywords.
    static std::unique_ptr<TSubKeywords> Create(TMainKeyword* parent, THelpReader& reader);

    int Count() const { return FIntIDs.Count(); }
    TSubKeyword* Item(int index) const { return FIntIDs.Items(index); }
    void AddKeyword(std::unique_ptr<TSubKeyword> keyword);
    void AfterLoad(THelpModel& model);
    TSubKeyword* FindKeyword(int intID) const;
    TSubKeyword* FindKeyword(const QString& name) const;
    // Sub keywords in name order: all, those whose lower-case name contains (or begins with) the filter, or
    // those that list the topic.
    std::vector<TSubKeyword*> Names() const { return FNames.List(); }
    std::vector<TSubKeyword*> Filtered(const QString& filter, bool anywhere) const;
    std::vector<TSubKeyword*> WithTopic(const TTopic* topic) const;
    void SearchTopics(const QString& searchKey, TTopicList& foundTopics) const;
    void SortNames();

private:
    TObjPool<TSubKeyword> FIntIDs; // sorted by number, owning
    TObjPool<TSubKeyword> FNames;  // sorted by name
    std::unique_ptr<TSubKeyword> FKey;
};

class TMainKeyword : public TKeyword {
public:
    TMainKeyword() = default;
    explicit TMainKeyword(THelpReader& reader);
    ~TMainKeyword() override;

    void ReadFields(THelpReader& reader) override;
    void AfterLoad(THelpModel& model) override;
    TSubKeywords* SubKeywords() const { return FSubKeywords.get(); }
    TSubKeyword* FindSubKeyword(int intID) const;
    TSubKeyword* FindSubKeyword(const QString& name) const;
    void SearchTopics(const QString& searchKey, TTopicList& foundTopics) const;
    void SortSubKeywordNames();

private:
    std::unique_ptr<TSubKeywords> FSubKeywords;
};

// One node of the index tree: a main keyword and the sub keywords shown below it.
struct TKeywordNode {
    TMainKeyword* Keyword = nullptr;
    std::vector<TSubKeyword*> Children;
};

class TKeywords {
public:
    explicit TKeywords(bool aLinks);
    ~TKeywords();

    bool ALinks() const { return FALinks; }
    void Read(THelpModel& model);
    void AfterLoad(THelpModel& model);
    void Clear();
    int Count() const { return FIntIDs.Count(); }
    TMainKeyword* Item(int index) const { return FIntIDs.Items(index); }
    void Add(std::unique_ptr<TMainKeyword> keyword); // test fixtures and readers; keeps both indexes sorted

    TKeyword* FindKeyword(int mainID, int subID) const;
    TKeyword* FindKeyword(const QString& mainName, const QString& subName) const;
    TKeyword* FindKeyword(const QString& name) const;
    TMainKeyword* FindMainKeyword(int intID) const;
    TMainKeyword* FindMainKeyword(const QString& name) const;

    // What the index tree shows: all keywords; those matching the filter (lower-cased in place, as the
    // index tab keeps it); those that list the topic.
    std::vector<TKeywordNode> TreeNodes() const;
    std::vector<TKeywordNode> TreeNodes(QString& filter) const;
    std::vector<TKeywordNode> TreeNodes(const TTopic* topic) const;

    void SearchTopics(const QString& searchKey, bool exact, TTopicList& foundTopics) const;
    void SortNames();

private:
    bool FALinks;
    TObjPool<TMainKeyword> FIntIDs; // sorted by number, owning
    TObjPool<TMainKeyword> FNames;  // sorted by name
    std::unique_ptr<TMainKeyword> FKey;
};

} // namespace helpviewer
