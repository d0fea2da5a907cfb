// Links of the help file: numbered help objects, link targets, topic and keyword references, A/K-links and
// related-topics links with their per-topic pools, and the link codes of topic pages.
#pragma once

#include "helpviewer/helpreader.h"
#include "helpviewer/model/topiclist.h"

#include "foundation/objpool.h"

#include <QString>

#include <memory>
#include <vector>

class QIODevice;

namespace helpviewer {

class THelpModel;
class TKeyword;
class TTopic;

// Base of the numbered and named help objects (topics, link targets).
class TLinkBasic {
public:
    TLinkBasic() = default;
    virtual ~TLinkBasic() = default;

    int IntID() const { return FIntID; }
    const QString& Name() const { return FName; }
    int Context() const { return FContext; }

    virtual void ReadFields(THelpReader& reader);

    // The text test of the topic search: Key (given in lower case) in the lower-cased Text; with WholeWord only
    // where no letter stands right before or after it.
    static bool ContainsText(const QString& text, const QString& key, bool wholeWord);

protected:
    int FIntID = -1;
    QString FName;
    int FContext = 0;
    int FImpID = 0;
};

// A named jump target inside a topic page.
class TLinkTarget : public TLinkBasic {
public:
    TLinkTarget();
    TLinkTarget(TTopic* topic, const QString& name);
    explicit TLinkTarget(THelpReader& reader);
    // The search key of the target table.
    void SetKey(int id, TTopic* topic, const QString& name);

    TTopic* Topic() const { return FTopic; }
    int ImpID() const { return FImpID; }
    void ReadFields(THelpReader& reader) override;
    void UpdateTopic() { FImpID = 0; }

private:
    TTopic* FTopic;
};

// The link target table of the open help file.
class TLinkTargets {
public:
    TLinkTargets();
    ~TLinkTargets();
    void Read(THelpReader& reader);
    void AddTarget(std::unique_ptr<TLinkTarget> target);
    void Clear();
    TLinkTarget* GetTarget(int id) const;
    TLinkTarget* GetTarget(const TTopic* topic, const QString& name) const;
    QString GetTargetInfo(int id) const;
    void UpdateTopics();
    int Count() const { return FIntIDs.Count(); }

private:
    TObjPool<TLinkTarget> FIntIDs; // sorted by id, owning
    TObjPool<TLinkTarget> FNamen;  // sorted by topic number, then name
    std::unique_ptr<TLinkTarget> FKey;
};

// The target every failed target lookup gives.
TLinkTarget* NoTarget();

// A topic with an optional target in it (topic buttons).
class TLinkTopic {
public:
    TLinkTopic();
    TLinkTopic(THelpReader& reader, THelpModel& model);
    TTopic* Topic = nullptr;
    TLinkTarget* Target = nullptr;
    void Assign(const TLinkTopic& source);
};

// The topic list of a related-topics link. Read before the topics exist, it keeps the numbers until AfterLoad.
class TLinkTopics {
public:
    TLinkTopics() = default;
    TLinkTopics(THelpReader& reader, THelpModel& model, bool topicsLoaded);
    void Add(TTopic* topic);
    void AfterLoad(THelpModel& model);
    int Count() const { return int(FEntries.size()); }
    TTopic* Item(int index) const { return FEntries[size_t(index)].Topic; }
    void FillTopics(TTopicList& strings) const;

private:
    struct TEntry {
        TTopic* Topic = nullptr;
        int Number = 0; // while Topic is not resolved yet
    };
    std::vector<TEntry> FEntries;
};

// The keyword list of an A-link or K-link (and of keyword macro parameters).
class TLinkKeywords {
public:
    TLinkKeywords() = default;
    TLinkKeywords(THelpReader& reader, THelpModel& model, bool aLinks);
    void Add(TKeyword* keyword);
    int Count() const { return int(FKeywords.size()); }
    TKeyword* Item(int index) const { return FKeywords[size_t(index)]; }
    const std::vector<TKeyword*>& Keywords() const { return FKeywords; }
    // The union of the keywords' topics, each once (first occurrence wins).
    void FillTopics(TTopicList& items, bool titel) const;

private:
    std::vector<TKeyword*> FKeywords;
};

class THHCtrlLink {
public:
    virtual ~THHCtrlLink() = default;
    int IntID() const { return FIntID; }
    void SetIntID(int value) { FIntID = value; }
    bool AsMenu = false;
    bool ShowOne = false;
    virtual void Read(THelpReader& reader, THelpModel& model, bool topicsLoaded);
    virtual void AfterLoad(THelpModel& model) = 0;

protected:
    int FIntID = -1;
};

class TAorKLink : public THHCtrlLink {
public:
    explicit TAorKLink(bool aLinks = false);
    // A bare link for searching by number: it touches no topic, so that the topics' own pools can make it.
    struct TSearchKey {};
    explicit TAorKLink(TSearchKey);
    TAorKLink(THelpReader& reader, THelpModel& model, bool topicsLoaded);
    ~TAorKLink() override;

    bool ALinks() const { return FALinks; }
    TTopic* DefaultTopic() const { return FDefaultTopic; }
    TLinkKeywords& Keywords() { return *FKeywords; }
    void Read(THelpReader& reader, THelpModel& model, bool topicsLoaded) override;
    void AfterLoad(THelpModel& model) override;

private:
    bool FALinks;
    TTopic* FDefaultTopic;
    int FDefaultNr = 0;
    std::unique_ptr<TLinkKeywords> FKeywords;
};

class TRelTopicsLink : public THHCtrlLink {
public:
    TRelTopicsLink();
    TRelTopicsLink(THelpReader& reader, THelpModel& model, bool topicsLoaded);
    ~TRelTopicsLink() override;

    TLinkTopics& Topics() { return *FTopics; }
    void Read(THelpReader& reader, THelpModel& model, bool topicsLoaded) override;
    void AfterLoad(THelpModel& model) override;

private:
    std::unique_ptr<TLinkTopics> FTopics;
};

// The links of one kind on one topic page, sorted by their number.
class TLinkPool {
public:
    explicit TLinkPool(std::unique_ptr<THHCtrlLink> key);
    virtual ~TLinkPool();
    // Reads count links; the caller has read the count.
    virtual void Read(THelpReader& reader, THelpModel& model, int count) = 0;
    void AfterLoad(THelpModel& model);
    void Add(std::unique_ptr<THHCtrlLink> link);
    THHCtrlLink* FindLinkBase(int intID) const;
    int Count() const { return FIntIDs.Count(); }

protected:
    TObjPool<THHCtrlLink> FIntIDs; // sorted by number, owning
    std::unique_ptr<THHCtrlLink> FKey;
};

class TAorKLinks : public TLinkPool {
public:
    // What one link costs the load budget: the link and its keyword list.
    static constexpr int RecordCost = helpviewer::RecordCost<TAorKLink>() + helpviewer::RecordCost<TLinkKeywords>(0);

    TAorKLinks();
    void Read(THelpReader& reader, THelpModel& model, int count) override;
    TAorKLink* FindLink(int intID) const { return static_cast<TAorKLink*>(FindLinkBase(intID)); }
};

class TRelTopicsLinks : public TLinkPool {
public:
    // What one link costs the load budget: the link and its topic list.
    static constexpr int RecordCost = helpviewer::RecordCost<TRelTopicsLink>() + helpviewer::RecordCost<TLinkTopics>(0);

    TRelTopicsLinks();
    void Read(THelpReader& reader, THelpModel& model, int count) override;
    TRelTopicsLink* FindLink(int intID) const { return static_cast<TRelTopicsLink*>(FindLinkBase(intID)); }
};

// The source of the "link" URL scheme: it serves nothing, so such URLs fall back to the browser's own handling.
class THTMLLinks {
public:
    QIODevice* GetStream(const QString& href) const { return nullptr; }
};

// Link codes of topic pages.
enum TLinkCodeKind { lckNone, lckALink, lckKLink, lckRelTopics, lckTopic, lckMacro, lckExternal, lckPopup, lckTooltip };

struct TLinkCode {
    TLinkCodeKind Kind = lckNone;
    QString Code;   // the text between the markers, with its kind letter
    int Number = 0; // A, K, R, L: -1 when the code has no number; P and T: 0
};

// Reads the code between the first "¶[" and the next "]¶" of a link address; lckNone when there is none.
TLinkCode ParseLinkCode(const QString& href);
// The anchor of an "about:¿" address, or an empty text when the address is not one.
QString AboutAnchor(const QString& href);

} // namespace helpviewer
