// The topic table: topics by number, context number and name, link references, and the topic search.
#include "helpviewer/model/topics.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/helpreader.h"
#include "helpviewer/htmledit/htmltext.h"
#include "helpviewer/poolcompare.h"
#include "helpviewer/textroutines.h"

namespace helpviewer {

// ---- TTopic ----

struct TTopic::TPageLinks {
    // These lists are held by value but reached through one pointer, so a page without links pays
    // only for that pointer.
    TAorKLinks AorK;
    TRelTopicsLinks RelTopics;
    TMacroLinks Macros;
};

TTopic::TTopic(int nr, const QString& text) : FMacrosStart(NoMacroCalls()), FMacrosLeave(NoMacroCalls())
{
    FIntID = nr;
    FHTMLText = text;
}

// The order of the reads is the record layout, so fields cannot be swapped. Window class and macro
// calls are resolved to pointers while reading, which means the model's window classes and macros
// must be loaded before the topics. The address of the model's help file is kept for reading the
// page later, so the model must outlive the topic.
TTopic::TTopic(THelpReader& reader, THelpModel& model) : FMacrosStart(NoMacroCalls()), FMacrosLeave(NoMacroCalls())
{
    FHelpFile = &model.HelpFile;
    FIntID = reader.ReadInteger();
    FName = reader.ReadString();
    FContext = reader.ReadInteger();
    FCaption = reader.ReadString();
    const int classNr = reader.ReadInteger();
    // An unknown class number gives the class with number 0, or nullptr when there is no such
    // class either.
    FWinClass = model.WindowClasses.GetClass(classNr);
    // PageLinks allocates on first call, so it is called only for a count above 0; otherwise each
    // topic would get its own link lists.
    if (const int count = reader.ReadCount(6, TAorKLinks::RecordCost); count > 0)
        PageLinks().AorK.Read(reader, model, count);
    if (const int count = reader.ReadCount(5, TRelTopicsLinks::RecordCost); count > 0)
        PageLinks().RelTopics.Read(reader, model, count);
    if (const int count = reader.ReadCount(2, sizeof(void*)); count > 0)
        PageLinks().Macros.Read(reader, model, count);
    FMacrosStart = model.Macros.GetMacroCalls(reader.ReadInteger());
    FMacrosLeave = model.Macros.GetMacroCalls(reader.ReadInteger());
}

TTopic::TPageLinks& TTopic::PageLinks()
{
    if (!FLinks)
        FLinks = std::make_unique<TPageLinks>();
    return *FLinks;
}

const TAorKLinks& TTopic::AorKLinks() const
{
    // A static empty list lets the method return a reference that stays valid for pages without
    // links, without allocating anything.
    static const TAorKLinks none;
    return FLinks ? FLinks->AorK : none;
}

const TRelTopicsLinks& TTopic::RelTopicsLinks() const
{
    static const TRelTopicsLinks none;
    return FLinks ? FLinks->RelTopics : none;
}

const TMacroLinks& TTopic::MacroLinks() const
{
    static const TMacroLinks none;
    return FLinks ? FLinks->Macros : none;
}

// Defined here and not in the header because the unique_ptr can delete TPageLinks only where that
// type is complete.
TTopic::~TTopic() = default;

// Sets the fields all three pools of TTopics compare by, so one key object serves each of them.
void TTopic::SetKey(int nr, int context, const QString& name)
{
    FIntID = nr;
    FContext = context;
    FName = name;
}

const QString& TTopic::HTMLText()
{
    // Read once: a page that cannot be shown is not looked for again at every request.
    if (!FPageRead && FHTMLText.isEmpty() && FHelpFile) {
        // Set before the read, so a page that comes back empty still counts as read.
        FPageRead = true;
        FHTMLText = FHelpFile->GetTopic(FIntID, &FPageError, &FPageSize);
    } else if (FHTMLText.isEmpty() && FPageError == tpeNone) {
        FPageError = tpeMissing;
    }
    return FHTMLText;
}

// Has to wait until all topics are in the table, since a link may point to a topic that comes
// later in the stream.
void TTopic::AfterLoad(THelpModel& model)
{
    if (!FLinks)
        return;
    FLinks->AorK.AfterLoad(model);
    FLinks->RelTopics.AfterLoad(model);
}

static bool execWithContext(TMacroCalls* calls, TMacroContext context, QObject* sender)
{
    // A topic without macros counts as success and leaves the global macro state untouched.
    if (calls == NoMacroCalls())
        return true;
    // The context is global state that the macros can consult while they run; it goes back to
    // mcNone as soon as they return.
    MacroState().MacroContext = context;
    const bool result = calls->ExecMacros(sender);
    MacroState().MacroContext = mcNone;
    return result;
}

bool TTopic::ExecStartMacros(QObject* sender)
{
    return execWithContext(FMacrosStart, mcTopicStart, sender);
}

bool TTopic::ExecLeaveMacros(QObject* sender)
{
    return execWithContext(FMacrosLeave, mcTopicLeave, sender);
}

bool TTopic::SearchTitel(const QString& searchKey, bool exakt) const
{
    return ContainsText(FCaption, searchKey, exakt);
}

// For "<body>Ab<b>c</b>d<br>tail" the rest is "ab<b>c</b>d<br>tail", and the result is "abcd".
// Nothing is put in place of a tag, so words separated only by a tag run together.
QString TopicSearchText(const QString& html)
{
    const qsizetype body = html.indexOf(QStringLiteral("<body"));
    if (body < 0)
        return QString();
    const qsizetype bodyEnd = html.indexOf(QChar('>'), body);
    if (bodyEnd < 0)
        return QString();
    const QString rest = html.mid(bodyEnd + 1).toLower();
    // Text up to the first "<", then every text between a ">" and the next "<"; a tail without "<" is dropped.
    QString collected;
    qsizetype pos = 0;
    while (pos < rest.size()) {
        const qsizetype lt = rest.indexOf(QChar('<'), pos);
        if (lt < 0)
            break;
        collected += QStringView(rest).mid(pos, lt - pos);
        const qsizetype gt = rest.indexOf(QChar('>'), lt);
        if (gt < 0)
            break;
        pos = gt + 1;
    }
    // Entities are decoded last: an "&lt;" in the text turned into "<" any earlier would be taken
    // for the start of a tag.
    return DecodeEntities(collected);
}

// The caption is tried first because it is in memory, while the page text may have to be read from
// the help file and is then kept.
bool TTopic::Search(const QString& searchKey, bool exakt)
{
    if (SearchTitel(searchKey, exakt))
        return true;
    const QString& html = HTMLText();
    if (html.isEmpty())
        return false;
    // The same test as in TopicSearchText, made here so that a page without a body tag is a plain
    // miss and no search runs on an empty string.
    const qsizetype body = html.indexOf(QStringLiteral("<body"));
    if (body < 0 || html.indexOf(QChar('>'), body) < 0)
        return false;
    return ContainsText(TopicSearchText(html), searchKey, exakt);
}

TTopic* NoTopic()
{
    // One shared object, so callers can compare pointers to detect a failed lookup. Its text of
    // one blank is not empty, so HTMLText returns it without trying a read or recording an error.
    static TTopic none(-1, QStringLiteral(" "));
    return &none;
}

// ---- TTopics ----

TTopics::TTopics()
    : FTopics([](const TTopic* a, const TTopic* b) { return CompareInt(a->TopicNr(), b->TopicNr()); }, nullptr, true,
              false),
      FContext([](const TTopic* a, const TTopic* b) { return CompareInt(a->Context(), b->Context()); }, nullptr, false,
               false),
      FNames([](const TTopic* a, const TTopic* b) { return CompareTextAscii(a->Name(), b->Name()); }, nullptr, false,
             false),
      FKey(std::make_unique<TTopic>(-1, QString())), FDefaultTopic(NoTopic())
{
}

TTopics::~TTopics()
{
    Clear();
}

void TTopics::Clear()
{
    // The borrowing pools are emptied before the owning one, so they do not hold pointers to
    // deleted topics. The default topic is reset for the same reason.
    FContext.Clear();
    FNames.Clear();
    FTopics.Clear();
    FDefaultTopic = NoTopic();
}

void TTopics::Read(THelpModel& model)
{
    Clear();
    // Sorting is off while the pools fill and switched on once at the end, which avoids keeping
    // the order at each of the many adds.
    FTopics.SetSorted(false);
    FContext.SetSorted(false);
    FNames.SetSorted(false);
    auto stream = model.HelpFile.GetData(QStringLiteral("Topics"));
    if (!stream)
        RaiseDamagedStream();
    {
        THelpReader reader(*stream, model.LoadBudget);
        // Each topic sits in two pools, those with a context number in a third.
        const int count = reader.ReadCount(8, RecordCost<TTopic>(3));
        FTopics.SetCapacity(count);
        FNames.SetCapacity(count);
        for (int i = 0; i < count; ++i) {
            TTopic* topic = new TTopic(reader, model);
            FTopics.Add(topic);
            FNames.Add(topic);
            // Topics without a context number stay out of this pool, so looking up context 0 gives
            // NoTopic instead of an arbitrary topic.
            if (topic->Context() > 0)
                FContext.Add(topic);
        }
        FTopics.SetSorted(true);
        FContext.SetSorted(true);
        FNames.SetSorted(true);
        // Needs the sorted number pool, so it must follow SetSorted(true). The link targets come
        // next in the same stream and are read by the same reader.
        FDefaultTopic = GetTopic(reader.ReadInteger());
        model.LinkTargets.Read(reader);
    }
    for (TTopic* topic : FTopics.List())
        topic->AfterLoad(model);
}

// Gives NoTopic instead of nullptr on a miss, so callers need no null test. Like the other lookups
// it overwrites the shared FKey although it is const, so two lookups must not run at the same
// time.
TTopic* TTopics::GetTopic(int nr) const
{
    if (nr <= 0)
        return NoTopic();
    FKey->SetKey(nr, 0, QString());
    TTopic* topic = FTopics.FindItem(FKey.get());
    return topic ? topic : NoTopic();
}

TTopic* TTopics::FindTopic(int contextNr) const
{
    FKey->SetKey(-1, contextNr, QString());
    TTopic* topic = FContext.FindItem(FKey.get());
    return topic ? topic : NoTopic();
}

TTopic* TTopics::FindTopic(const QString& keyword) const
{
    FKey->SetKey(-1, 0, keyword);
    TTopic* topic = FNames.FindItem(FKey.get());
    return topic ? topic : NoTopic();
}

// The first character of the address is skipped and the target is whatever follows the first bar:
// "t12|abc" gives target "abc" and topic 12. Without a number the default of -1 leads to NoTopic.
TTopic* TTopics::GetTopicAndTarget(const QString& href, QString& target) const
{
    const qsizetype bar = href.indexOf(QChar('|'));
    target = bar < 0 ? QString() : href.mid(bar + 1);
    return GetTopic(FirstNumberDef(href.mid(1), -1));
}

void TTopics::Search(const QString& searchKey, bool exakt, bool inhalt, TTopicList& foundTopics,
                     const std::function<void()>& step) const
{
    if (inhalt) {
        for (TTopic* topic : FTopics.List()) {
            // Called before the checks, so progress also advances for topics that are already
            // listed or do not match.
            if (step)
                step();
            if (!TopicListHas(foundTopics, topic) && topic->Search(searchKey, exakt))
                foundTopics.append({topic->Caption(), topic});
        }
        return;
    }
    // A topic the keywords found already is listed once, as with the texts.
    for (TTopic* topic : FTopics.List())
        if (!TopicListHas(foundTopics, topic) && topic->SearchTitel(searchKey, exakt))
            foundTopics.append({topic->Caption(), topic});
    if (step)
        step();
}

} // namespace helpviewer
