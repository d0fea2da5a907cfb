// Buttons placed in topic pages: one info per button number with its action kind and action object.
#include "helpviewer/model/buttons.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/helpreader.h"
#include "helpviewer/poolcompare.h"
#include "helpviewer/textroutines.h"

namespace helpviewer {

// Loads the button records and finds them again by number or by a page's element id. A record
// starts with its number and kind, and the kind decides what follows in the stream, so Read has to
// consume exactly that part for the next record to start in the right place. The accessors hand
// out an action object only while the kind matches it. AfterLoad is a second pass that passes the
// loaded model on to the macro calls.
TBtnInfo::TBtnInfo(THelpReader& reader, THelpModel& model)
{
    Read(reader, model);
}

TBtnInfo::~TBtnInfo() = default;

TAorKLink* TBtnInfo::AorKLink() const
{
    return (FActionKind == bakKLink || FActionKind == bakALink) ? FAorKLink.get() : nullptr;
}

TRelTopicsLink* TBtnInfo::RelTopics() const
{
    return FActionKind == bakRelTopics ? FRelTopics.get() : nullptr;
}

void TBtnInfo::Read(THelpReader& reader, THelpModel& model)
{
    FIntID = reader.ReadInteger();
    // The kind is stored as an Integer; only its lowest byte counts.
    const uint8_t kind = uint8_t(reader.ReadInteger() & 0xFF);
    // A stored 260 is 0x104, so its low byte 4 gives bakKLink. A low byte above 8 becomes bakNone,
    // and no action data is read for it.
    FActionKind = kind <= bakSymbol ? TBtnActionKind(kind) : bakNone;
    switch (kind) {
    case bakTopic: FLinkTopic = std::make_unique<TLinkTopic>(reader, model); break;
    case bakFormPopup: FFormPopup = model.PopupTexte.GetText(reader.ReadInteger()); break;
    // The number is not kept, but it must be read to stay in step with the stream.
    case bakTextPopup: reader.ReadInteger(); break;
    case bakKLink:
    case bakALink: FAorKLink = std::make_unique<TAorKLink>(reader, model, true); break;
    case bakRelTopics: FRelTopics = std::make_unique<TRelTopicsLink>(reader, model, true); break;
    case bakMacro: FMacroCalls = std::make_unique<TMacroCalls>(reader, model); break;
    default: break;
    }
}

void TBtnInfo::AfterLoad(THelpModel& model)
{
    if (FActionKind == bakMacro && FMacroCalls)
        FMacroCalls->AfterLoad(model);
}

TBtnInfos::TBtnInfos()
    : FIntIDs([](const TBtnInfo* a, const TBtnInfo* b) { return CompareInt(a->IntID(), b->IntID()); }, nullptr, true,
              false),
      FKey(std::make_unique<TBtnInfo>())
{
}

TBtnInfos::~TBtnInfos() = default;

void TBtnInfos::Clear()
{
    FIntIDs.Clear();
}

void TBtnInfos::Read(THelpModel& model)
{
    Clear();
    FIntIDs.SetSorted(false);
    auto stream = model.HelpFile.GetData(QStringLiteral("Buttons"));
    if (!stream)
        RaiseDamagedStream();
    THelpReader reader(*stream, model.LoadBudget);
    const int count = reader.ReadCount(4, RecordCost<TBtnInfo>());
    for (int i = 0; i < count; ++i)
        FIntIDs.Add(std::make_unique<TBtnInfo>(reader, model).release());
    FIntIDs.SetSorted(true);
}

void TBtnInfos::AfterLoad(THelpModel& model)
{
    for (TBtnInfo* info : FIntIDs.List())
        info->AfterLoad(model);
}

TBtnInfo* TBtnInfos::GetInfo(int id) const
{
    FKey->SetIntID(id);
    return FIntIDs.FindItem(FKey.get());
}

TBtnInfo* TBtnInfos::GetInfo(const QString& tagID) const
{
    int number = -1;
    // For example, "btn12" gives 12. An id that is too short or has no number after its third
    // character searches for -1, the number an info has before one is set.
    if (tagID.size() < 4 || !TryStrToInt(tagID.mid(3), number))
        number = -1;
    return GetInfo(number);
}

} // namespace helpviewer
