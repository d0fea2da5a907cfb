// The topic table: topics by number, context number and name, link references, and the topic search.
#pragma once

#include "helpviewer/model/links.h"
#include "helpviewer/model/topiclist.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace helpviewer {

class TAorKLinks;
class THelpFile;
enum TTopicPageError : int;
class THelpModel;
class THelpReader;
class TMacroCalls;
class TMacroLinks;
class TRelTopicsLinks;
class TWindowClass;

class TTopic : public TLinkBasic {
public:
    // A topic made without data: the search key and NoTopic.
    TTopic(int nr, const QString& text);
    TTopic(THelpReader& reader, THelpModel& model);
    ~TTopic() override;

    int TopicNr() const { return FIntID; }
    // The search key of the topic table.
    void SetKey(int nr, int context, const QString& name);
    const QString& Caption() const { return FCaption; }
    TWindowClass* WinClass() const { return FWinClass; }
    TMacroCalls* MacrosStart() const { return FMacrosStart; }
    TMacroCalls* MacrosLeave() const { return FMacrosLeave; }
    // The links of the page; empty lists for a page without links.
    const TAorKLinks& AorKLinks() const;
    const TRelTopicsLinks& RelTopicsLinks() const;
    const TMacroLinks& MacroLinks() const;

    // The page text, read from the help file on first use and kept; empty when the page cannot be shown.
    const QString& HTMLText();
    // Why HTMLText is empty (after it was asked for), and the page's size as the help file states it.
    TTopicPageError PageError() const { return FPageError; }
    qint64 PageSize() const { return FPageSize; }

    void AfterLoad(THelpModel& model);
    bool ExecStartMacros(QObject* sender);
    bool ExecLeaveMacros(QObject* sender);
    bool SearchTitel(const QString& searchKey, bool exakt) const;
    bool Search(const QString& searchKey, bool exakt);

private:
    struct TPageLinks;
    TPageLinks& PageLinks();

    QString FCaption;
    TWindowClass* FWinClass = nullptr;
    TMacroCalls* FMacrosStart;
    TMacroCalls* FMacrosLeave;
    // Made only for pages that have links: a help file may hold millions of topics, most of them without.
    std::unique_ptr<TPageLinks> FLinks;
    QString FHTMLText;
    const THelpFile* FHelpFile = nullptr;
    bool FPageRead = false;
    TTopicPageError FPageError{}; // none
    qint64 FPageSize = 0;
};

// The topic every failed lookup gives: number -1, page text " ", no window class.
TTopic* NoTopic();

// The searchable text of a page: the text outside tags after the body tag, lower-cased, entities decoded.
QString TopicSearchText(const QString& html);

class TTopics {
public:
    TTopics();
    ~TTopics();

    void Read(THelpModel& model);
    void Clear();
    int Count() const { return FTopics.Count(); }
    TTopic* Item(int index) const { return FTopics.Items(index); }

    TTopic* GetTopic(int nr) const;
    TTopic* FindTopic(int contextNr) const;
    TTopic* FindTopic(const QString& keyword) const;
    TTopic* GetTopicAndTarget(const QString& href, QString& target) const;
    TTopic* DefaultTopic() const { return FDefaultTopic; }

    // Adds the topics found to FoundTopics (caption, topic); Step is called once per topic searched in the page
    // texts, once for a caption-only search (the status window's progress).
    void Search(const QString& searchKey, bool exakt, bool inhalt, TTopicList& foundTopics,
                const std::function<void()>& step = {}) const;

private:
    TObjPool<TTopic> FTopics;  // sorted by number, owning
    TObjPool<TTopic> FContext; // context above 0, sorted by context
    TObjPool<TTopic> FNames;   // sorted by name, ASCII case ignored
    std::unique_ptr<TTopic> FKey;
    TTopic* FDefaultTopic;
};

} // namespace helpviewer
