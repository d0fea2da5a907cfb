// The topic table: topics by number, context number and name, link references, and the topic search.
#include "helpviewer/model/topics.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/helpreader.h"
#include "helpviewer/htmledit/htmltext.h"
#include "helpviewer/textroutines.h"

#include <algorithm>

namespace helpviewer {

// ---- TTopic ----

void TTopic::Init()
{
    FAorKLinks = std::make_unique<TAorKLinks>();
    FRelTopicsLinks = std::make_unique<TRelTopicsLinks>();
    FMacroLinks = std::make_unique<TMacroLinks>();
    FMacrosStart = NoMacroCalls();
    FMacrosLeave = NoMacroCalls();
}

TTopic::TTopic(int nr, const QString& text)
{
    Init();
    FIntID = nr;
    FHTMLText = text;
}

TTopic::TTopic(THelpReader& reader, THelpModel& model)
{
    Init();
    FHelpFile = &model.HelpFile;
    FIntID = reader.ReadInteger();
    FName = reader.ReadString();
    FContext = reader.ReadInteger();
    FCaption = reader.ReadString();
    const int classNr = reader.ReadInteger();
    FWinClass = model.WindowClasses.GetClass(classNr);
    FAorKLinks->Read(reader, model);
    FRelTopicsLinks->Read(reader, model);
    FMacroLinks->Read(reader, model);
    FMacrosStart = model.Macros.GetMacroCalls(reader.ReadInteger());
    FMacrosLeave = model.Macros.GetMacroCalls(reader.ReadInteger());
}

TTopic::~TTopic() = default;

const QString& TTopic::HTMLText()
{
    if (FHTMLText.isEmpty() && FHelpFile)
        FHTMLText = FHelpFile->GetTopic(FIntID);
    return FHTMLText;
}

void TTopic::AfterLoad(THelpModel& model)
{
    FAorKLinks->AfterLoad(model);
    FRelTopicsLinks->AfterLoad(model);
}

static bool execWithContext(TMacroCalls* calls, TMacroContext context, QObject* sender)
{
    if (calls == NoMacroCalls())
        return true;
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
    return DecodeEntities(collected);
}

bool TTopic::Search(const QString& searchKey, bool exakt)
{
    if (SearchTitel(searchKey, exakt))
        return true;
    const QString& html = HTMLText();
    if (html.isEmpty())
        return false;
    const qsizetype body = html.indexOf(QStringLiteral("<body"));
    if (body < 0 || html.indexOf(QChar('>'), body) < 0)
        return false;
    return ContainsText(TopicSearchText(html), searchKey, exakt);
}

TTopic* NoTopic()
{
    static TTopic none(-1, QStringLiteral(" "));
    return &none;
}

// ---- TTopics ----

TTopics::TTopics() : FDefaultTopic(NoTopic()) {}

TTopics::~TTopics() = default;

void TTopics::Clear()
{
    FContext.clear();
    FNames.clear();
    FTopics.clear();
    FDefaultTopic = NoTopic();
}

void TTopics::Read(THelpModel& model)
{
    Clear();
    auto stream = model.HelpFile.GetData(QStringLiteral("Topics"));
    if (!stream)
        RaiseDamagedStream();
    {
        THelpReader reader(*stream);
        const int count = reader.ReadCount(8);
        FTopics.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            auto topic = std::make_unique<TTopic>(reader, model);
            FNames.push_back(topic.get());
            if (topic->Context() > 0)
                FContext.push_back(topic.get());
            FTopics.push_back(std::move(topic));
        }
        std::stable_sort(FTopics.begin(), FTopics.end(),
                         [](const auto& a, const auto& b) { return a->TopicNr() < b->TopicNr(); });
        std::stable_sort(FContext.begin(), FContext.end(),
                         [](const TTopic* a, const TTopic* b) { return a->Context() < b->Context(); });
        std::stable_sort(FNames.begin(), FNames.end(),
                         [](const TTopic* a, const TTopic* b) { return CompareTextAscii(a->Name(), b->Name()) < 0; });
        FDefaultTopic = GetTopic(reader.ReadInteger());
        model.LinkTargets.Read(reader);
    }
    for (auto& topic : FTopics)
        topic->AfterLoad(model);
}

TTopic* TTopics::GetTopic(int nr) const
{
    if (nr <= 0)
        return NoTopic();
    const auto it = std::lower_bound(FTopics.begin(), FTopics.end(), nr,
                                     [](const auto& t, int key) { return t->TopicNr() < key; });
    return (it != FTopics.end() && (*it)->TopicNr() == nr) ? it->get() : NoTopic();
}

TTopic* TTopics::FindTopic(int contextNr) const
{
    const auto it = std::lower_bound(FContext.begin(), FContext.end(), contextNr,
                                     [](const TTopic* t, int key) { return t->Context() < key; });
    return (it != FContext.end() && (*it)->Context() == contextNr) ? *it : NoTopic();
}

TTopic* TTopics::FindTopic(const QString& keyword) const
{
    const auto it = std::lower_bound(FNames.begin(), FNames.end(), keyword,
                                     [](const TTopic* t, const QString& key) { return CompareTextAscii(t->Name(), key) < 0; });
    return (it != FNames.end() && CompareTextAscii((*it)->Name(), keyword) == 0) ? *it : NoTopic();
}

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
        for (const auto& topic : FTopics) {
            if (step)
                step();
            if (!TopicListHas(foundTopics, topic.get()) && topic->Search(searchKey, exakt))
                foundTopics.append({topic->Caption(), topic.get()});
        }
        return;
    }
    for (const auto& topic : FTopics)
        if (topic->SearchTitel(searchKey, exakt))
            foundTopics.append({topic->Caption(), topic.get()});
    if (step)
        step();
}

} // namespace helpviewer
