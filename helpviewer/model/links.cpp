// Links of the help file: numbered help objects, link targets, topic and keyword references, A/K-links and
// related-topics links with their per-topic pools, and the link codes of topic pages.
#include "helpviewer/model/links.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/helpreader.h"
#include "helpviewer/poolcompare.h"
#include "helpviewer/textroutines.h"

namespace helpviewer {

// ---- TLinkBasic ----

void TLinkBasic::ReadFields(THelpReader& reader)
{
    // The three reads follow the record layout: number, name, context. TLinkTarget::ReadFields
    // goes on from here with its own field, so a read added or dropped here shifts everything
    // after it.
    FIntID = reader.ReadInteger();
    FName = reader.ReadString();
    FContext = reader.ReadInteger();
}

// Only the text is lower-cased here, so a key with capitals in it never matches.
bool TLinkBasic::ContainsText(const QString& text, const QString& key, bool wholeWord)
{
    // QString finds an empty key at position 0 of every text, so without this test an empty search
    // would match everything.
    if (key.isEmpty())
        return false;
    const QString lower = text.toLower();
    qsizetype pos = lower.indexOf(key);
    if (pos < 0)
        return false;
    if (!wholeWord)
        return true;
    // Tries one hit after another until one stands free. With "Starting art" and the key "art",
    // the hit at 2 fails because a letter stands before it; the search resumes at 5, finds 9, and
    // the end of the text closes the word. Digits and punctuation count as word borders.
    while (pos >= 0) {
        const qsizetype end = pos + key.size();
        const bool startOk = pos == 0 || !lower[pos - 1].isLetter();
        const bool endOk = end >= lower.size() || !lower[end].isLetter();
        if (startOk && endOk)
            return true;
        if (end >= lower.size())
            return false;
        // The key is not empty here, so end lies beyond pos and the loop must come to an end.
        pos = lower.indexOf(key, end);
    }
    return false;
}

// ---- TLinkTarget ----

TLinkTarget::TLinkTarget() : FTopic(NoTopic()) {}

TLinkTarget::TLinkTarget(TTopic* topic, const QString& name) : FTopic(topic)
{
    FName = name;
}

TLinkTarget::TLinkTarget(THelpReader& reader) : FTopic(NoTopic())
{
    ReadFields(reader);
}

// Sets all the fields that either pool sorts by, so one key object serves both lookups. Calling it
// on a target that is already in a pool would break that pool's order.
void TLinkTarget::SetKey(int id, TTopic* topic, const QString& name)
{
    FIntID = id;
    FTopic = topic;
    FName = name;
}

void TLinkTarget::ReadFields(THelpReader& reader)
{
    TLinkBasic::ReadFields(reader);
    FImpID = reader.ReadInteger();
}

// One shared object, made on the first call. Failed lookups return it instead of null, and callers
// recognise it by its address, as GetTargetInfo does.
TLinkTarget* NoTarget()
{
    static TLinkTarget none(NoTopic(), QString());
    return &none;
}

// ---- TLinkTargets ----

static int targetByName(const TLinkTarget* item, const TLinkTarget* key)
{
    // The name decides only within one topic: "Zeta" in topic 3 sorts before "Alpha" in topic 5.
    // Both topics are dereferenced, so a target in this pool must not have a null topic.
    const int byTopic = CompareInt(item->Topic()->IntID(), key->Topic()->IntID());
    return byTopic != 0 ? byTopic : CompareTextAscii(item->Name(), key->Name());
}

TLinkTargets::TLinkTargets()
    : FIntIDs([](const TLinkTarget* a, const TLinkTarget* b) { return CompareInt(a->IntID(), b->IntID()); }, nullptr,
              true, false),
      FNamen(targetByName, nullptr, false, false), FKey(std::make_unique<TLinkTarget>())
{
}

TLinkTargets::~TLinkTargets()
{
    // This pool only borrows the targets, so it lets go of them before the owning pool deletes
    // them.
    FNamen.Clear();
}

void TLinkTargets::Read(THelpReader& reader)
{
    // Both pools are filled unsorted and put in order once, after the last record. Existing
    // targets are not cleared, so a second Read adds to them.
    FIntIDs.SetSorted(false);
    FNamen.SetSorted(false);
    // A true flag precedes each record and a false one ends the table. The cost is charged before
    // the record is built.
    while (reader.ReadBoolean()) {
        reader.Charge(RecordCost<TLinkTarget>(2));
        AddTarget(std::make_unique<TLinkTarget>(reader));
    }
    FIntIDs.SetSorted(true);
    FNamen.SetSorted(true);
}

void TLinkTargets::AddTarget(std::unique_ptr<TLinkTarget> target)
{
    // The borrowing pool must come first: after release() the unique_ptr is empty and get() would
    // give null.
    FNamen.Add(target.get());
    FIntIDs.Add(target.release());
}

void TLinkTargets::Clear()
{
    FNamen.Clear();
    FIntIDs.Clear();
}

TLinkTarget* TLinkTargets::GetTarget(int id) const
{
    // The lookups share FKey and overwrite it even though they are const, so two of them must not
    // run at the same time on one table.
    FKey->SetKey(id, NoTopic(), QString());
    TLinkTarget* target = FIntIDs.FindItem(FKey.get());
    return target ? target : NoTarget();
}

TLinkTarget* TLinkTargets::GetTarget(const TTopic* topic, const QString& name) const
{
    // The cast only serves SetKey's signature; the comparison just reads the topic's number. The
    // topic must not be null, while the -1 plays no part in the name order.
    FKey->SetKey(-1, const_cast<TTopic*>(topic), name);
    TLinkTarget* target = FNamen.FindItem(FKey.get());
    return target ? target : NoTarget();
}

QString TLinkTargets::GetTargetInfo(int id) const
{
    TLinkTarget* target = GetTarget(id);
    return target == NoTarget() ? QStringLiteral("???") : target->Name();
}

void TLinkTargets::UpdateTopics()
{
    for (TLinkTarget* target : FIntIDs.List())
        target->UpdateTopic();
}

// ---- TLinkTopic ----

TLinkTopic::TLinkTopic() : Topic(NoTopic()), Target(NoTarget()) {}

TLinkTopic::TLinkTopic(THelpReader& reader, THelpModel& model)
{
    // Both numbers are resolved at once, with no later AfterLoad step, so topics and link targets
    // must be loaded before this runs.
    Topic = model.Topics.GetTopic(reader.ReadInteger());
    Target = model.LinkTargets.GetTarget(reader.ReadInteger());
}

void TLinkTopic::Assign(const TLinkTopic& source)
{
    Topic = source.Topic;
    Target = source.Target;
}

// ---- TLinkTopics ----

TLinkTopics::TLinkTopics(THelpReader& reader, THelpModel& model, bool topicsLoaded)
{
    const int count = reader.ReadCount(2, int(sizeof(TEntry)));
    for (int i = 0; i < count; ++i) {
        // Read before the branch, so that the stream advances equally on both paths. Before the
        // topics exist, the numbers 7, 0, 12 leave two entries, 7 and 12, whose topics stay null
        // until AfterLoad.
        const int number = reader.ReadInteger();
        if (topicsLoaded)
            Add(model.Topics.GetTopic(number));
        else if (number != 0) // a raw number 0 would be a nil entry, which is never added
            FEntries.push_back({nullptr, number});
    }
}

void TLinkTopics::Add(TTopic* topic)
{
    if (topic)
        FEntries.push_back({topic, 0});
}

void TLinkTopics::AfterLoad(THelpModel& model)
{
    // Entries that already have a topic are left alone, so topics added by pointer keep theirs.
    for (TEntry& entry : FEntries)
        if (!entry.Topic)
            entry.Topic = model.Topics.GetTopic(entry.Number);
}

void TLinkTopics::FillTopics(TTopicList& strings) const
{
    // Keeps the order of the entries and also their duplicates, unlike TLinkKeywords::FillTopics.
    // Entries not yet resolved are left out.
    strings.clear();
    for (const TEntry& entry : FEntries)
        if (entry.Topic)
            strings.append({entry.Topic->Caption(), entry.Topic});
}

// ---- TLinkKeywords ----

TLinkKeywords::TLinkKeywords(THelpReader& reader, THelpModel& model, bool aLinks)
{
    // The number pairs have a meaning only within the chosen index, and they are looked up right
    // away, so that index must be loaded first.
    const TKeywords& index = aLinks ? model.ALinks : model.Keywords;
    const int count = reader.ReadCount(4, int(sizeof(TKeyword*)));
    for (int i = 0; i < count; ++i) {
        // Two separate statements fix the order, main before sub; C++ leaves the order open for
        // reads written as call arguments.
        const int mainID = reader.ReadInteger();
        const int subID = reader.ReadInteger();
        Add(index.FindKeyword(mainID, subID));
    }
}

void TLinkKeywords::Add(TKeyword* keyword)
{
    // Keywords that were not found are dropped here, so Count() can be smaller than the count in
    // the stream.
    if (keyword)
        FKeywords.push_back(keyword);
}

void TLinkKeywords::FillTopics(TTopicList& items, bool titel) const
{
    items.clear();
    // AddTopics skips what the list already holds: keywords with the topics A, B and B, C give A,
    // B, C.
    for (const TKeyword* keyword : FKeywords)
        keyword->AddTopics(items, titel);
}

// ---- THHCtrlLink, TAorKLink, TRelTopicsLink ----

void THHCtrlLink::Read(THelpReader& reader, THelpModel& model, bool topicsLoaded)
{
    FIntID = reader.ReadInteger();
    reader.ReadInteger(); // kept by the authoring tool, not used here
    AsMenu = reader.ReadBoolean();
    ShowOne = reader.ReadBoolean();
}

TAorKLink::TAorKLink(bool aLinks)
    : FALinks(aLinks), FDefaultTopic(NoTopic()), FKeywords(std::make_unique<TLinkKeywords>())
{
}

// FKeywords stays null in this form, so Keywords() must not be called on it; only the number is
// meant to be used.
TAorKLink::TAorKLink(TSearchKey) : FALinks(false), FDefaultTopic(nullptr) {}

TAorKLink::TAorKLink(THelpReader& reader, THelpModel& model, bool topicsLoaded) : TAorKLink(false)
{
    Read(reader, model, topicsLoaded);
}

TAorKLink::~TAorKLink() = default;

void TAorKLink::Read(THelpReader& reader, THelpModel& model, bool topicsLoaded)
{
    THHCtrlLink::Read(reader, model, topicsLoaded);
    FALinks = reader.ReadBoolean();
    FDefaultNr = reader.ReadInteger();
    // FDefaultNr is kept so that AfterLoad can find the topic later; until then the link shows
    // NoTopic().
    FDefaultTopic = topicsLoaded ? model.Topics.GetTopic(FDefaultNr) : NoTopic();
    // The keywords are resolved now, whatever topicsLoaded says, and FALinks must have been read
    // by then because it picks the index.
    FKeywords = std::make_unique<TLinkKeywords>(reader, model, FALinks);
}

void TAorKLink::AfterLoad(THelpModel& model)
{
    // Zero or a negative number stands for no default topic.
    FDefaultTopic = FDefaultNr <= 0 ? NoTopic() : model.Topics.GetTopic(FDefaultNr);
}

TRelTopicsLink::TRelTopicsLink() : FTopics(std::make_unique<TLinkTopics>()) {}

TRelTopicsLink::TRelTopicsLink(THelpReader& reader, THelpModel& model, bool topicsLoaded) : TRelTopicsLink()
{
    Read(reader, model, topicsLoaded);
}

TRelTopicsLink::~TRelTopicsLink() = default;

void TRelTopicsLink::Read(THelpReader& reader, THelpModel& model, bool topicsLoaded)
{
    THHCtrlLink::Read(reader, model, topicsLoaded);
    FTopics = std::make_unique<TLinkTopics>(reader, model, topicsLoaded);
}

void TRelTopicsLink::AfterLoad(THelpModel& model)
{
    FTopics->AfterLoad(model);
}

// ---- TLinkPool ----

TLinkPool::TLinkPool(std::unique_ptr<THHCtrlLink> key)
    : FIntIDs([](const THHCtrlLink* a, const THHCtrlLink* b) { return CompareInt(a->IntID(), b->IntID()); }, nullptr,
              true, false),
      FKey(std::move(key))
{
}

TLinkPool::~TLinkPool() = default;

void TLinkPool::AfterLoad(THelpModel& model)
{
    for (THHCtrlLink* link : FIntIDs.List())
        link->AfterLoad(model);
}

void TLinkPool::Add(std::unique_ptr<THHCtrlLink> link)
{
    // A link without a number gets the one after the highest: with 3 and 8 in the pool it becomes
    // 9, and in an empty pool 1. This must happen before the link is added, because the number is
    // its sort key.
    if (link->IntID() < 0) {
        THHCtrlLink* last = FIntIDs.Last();
        link->SetIntID(last ? last->IntID() + 1 : 1);
    }
    FIntIDs.Add(link.release());
}

THHCtrlLink* TLinkPool::FindLinkBase(int intID) const
{
    // Gives null for an unknown number, unlike the target lookups, so callers have to check.
    FKey->SetIntID(intID);
    return FIntIDs.FindItem(FKey.get());
}

TAorKLinks::TAorKLinks() : TLinkPool(std::make_unique<TAorKLink>(TAorKLink::TSearchKey())) {}

TRelTopicsLinks::TRelTopicsLinks() : TLinkPool(std::make_unique<TRelTopicsLink>()) {}

void TAorKLinks::Read(THelpReader& reader, THelpModel& model, int count)
{
    // Passing false leaves the default topics open until the pool's AfterLoad has run.
    for (int i = 0; i < count; ++i)
        Add(std::make_unique<TAorKLink>(reader, model, false));
}

void TRelTopicsLinks::Read(THelpReader& reader, THelpModel& model, int count)
{
    for (int i = 0; i < count; ++i)
        Add(std::make_unique<TRelTopicsLink>(reader, model, false));
}

// ---- link codes ----

TLinkCode ParseLinkCode(const QString& href)
{
    TLinkCode result;
    const qsizetype open = href.indexOf(QStringLiteral("\u00B6["));
    if (open < 0)
        return result;
    // The search starts behind the two-character opening marker. In "x¶[P12]¶" the markers are
    // found at 1 and 6, which makes the code "P12", a pop-up with number 12.
    const qsizetype close = href.indexOf(QStringLiteral("]\u00B6"), open + 2);
    if (close < 0)
        return result;
    result.Code = href.mid(open + 2, close - open - 2);
    if (result.Code.isEmpty())
        return result;
    const QString rest = result.Code.mid(1);
    switch (result.Code[0].unicode()) {
    case 'A': result.Kind = lckALink; break;
    case 'K': result.Kind = lckKLink; break;
    case 'R': result.Kind = lckRelTopics; break;
    case 'L': result.Kind = lckTopic; break;
    case 'M': result.Kind = lckMacro; break;
    case 'E': result.Kind = lckExternal; break;
    case 'P': result.Kind = lckPopup; break;
    case 'T': result.Kind = lckTooltip; break;
    // An unknown letter, lower-case ones included, leaves Kind at lckNone although Code is already
    // filled, so callers should test Kind.
    default: return result;
    }
    const bool popup = result.Kind == lckPopup || result.Kind == lckTooltip;
    // A macro number may have a "#" before it: "M#15" gives 15. Text that does not convert gives
    // -1.
    if (result.Kind == lckMacro) {
        const QString id = rest.startsWith(QChar('#')) ? rest.mid(1) : rest;
        if (!TryStrToInt(id, result.Number))
            result.Number = -1;
    } else if (result.Kind != lckExternal) {
        // External links skip this and keep Number at 0; their content is in Code.
        result.Number = FirstNumberDef(rest, popup ? 0 : -1);
    }
    return result;
}

QString AboutAnchor(const QString& href)
{
    if (!href.startsWith(QStringLiteral("about:\u00BF")))
        return QString();
    // 7 is the length of the prefix, so "about:¿top" gives "top".
    return href.mid(7);
}

} // namespace helpviewer
