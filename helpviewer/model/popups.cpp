// Pop-up texts and pop-up styles of the help file, and the placement rule of a pop-up layer.
#include "helpviewer/model/popups.h"

#include "helpviewer/helpreader.h"
#include "helpviewer/textroutines.h"

#include <algorithm>

namespace helpviewer {

TFormPopupStyle::TFormPopupStyle(THelpReader& reader)
{
    IntID = reader.ReadInteger();
    Width = reader.ReadInteger();
    Height = reader.ReadInteger();
    Timeout = reader.ReadInteger();
    Delay = reader.ReadInteger();
    CapColor = reader.ReadInteger();
    Shadow = reader.ReadBoolean();
    ShadowColor = reader.ReadInteger();
    ShadowOpacity = reader.ReadInteger();
    ShadowX = reader.ReadInteger();
    ShadowY = reader.ReadInteger();
    CloseShow = reader.ReadBoolean();
    CloseText = reader.ReadString();
    FormatText = reader.ReadString();
    CaptionFont = reader.ReadString();
    CloseFont = reader.ReadString();
    BorderSize = reader.ReadInteger();
    DeltaX = reader.ReadInteger();
    DeltaY = reader.ReadInteger();
}

void TFormPopupStyles::Clear()
{
    FIntIDs.clear();
    FDefault = nullptr;
}

void TFormPopupStyles::Add(std::unique_ptr<TFormPopupStyle> style)
{
    const auto it = std::upper_bound(FIntIDs.begin(), FIntIDs.end(), style->IntID,
                                     [](int id, const auto& s) { return id < s->IntID; });
    FIntIDs.insert(it, std::move(style));
    FDefault = find(0);
}

void TFormPopupStyles::Load(THelpReader& reader)
{
    Clear();
    while (reader.ReadBoolean())
        FIntIDs.push_back(std::make_unique<TFormPopupStyle>(reader));
    std::stable_sort(FIntIDs.begin(), FIntIDs.end(), [](const auto& a, const auto& b) { return a->IntID < b->IntID; });
    FDefault = find(0);
}

TFormPopupStyle* TFormPopupStyles::find(int id) const
{
    const auto it = std::lower_bound(FIntIDs.begin(), FIntIDs.end(), id, [](const auto& s, int key) { return s->IntID < key; });
    return (it != FIntIDs.end() && (*it)->IntID == id) ? it->get() : nullptr;
}

TFormPopupStyle* TFormPopupStyles::GetStyle(int id) const
{
    TFormPopupStyle* style = find(id);
    return style ? style : FDefault;
}

TFormPopupText::TFormPopupText(THelpReader& reader, const TFormPopupStyles& styles)
{
    IntID = reader.ReadInteger();
    Tooltip = reader.ReadBoolean();
    Text = reader.ReadString();
    Style = styles.GetStyle(reader.ReadInteger());
    Title = reader.ReadString();
}

void TFormPopupTexte::Clear()
{
    FIntIDs.clear();
}

void TFormPopupTexte::Add(std::unique_ptr<TFormPopupText> text)
{
    const auto it = std::upper_bound(FIntIDs.begin(), FIntIDs.end(), text->IntID,
                                     [](int id, const auto& t) { return id < t->IntID; });
    FIntIDs.insert(it, std::move(text));
}

void TFormPopupTexte::Load(THelpReader& reader, const TFormPopupStyles& styles)
{
    Clear();
    while (reader.ReadBoolean())
        FIntIDs.push_back(std::make_unique<TFormPopupText>(reader, styles));
    std::stable_sort(FIntIDs.begin(), FIntIDs.end(), [](const auto& a, const auto& b) { return a->IntID < b->IntID; });
}

TFormPopupText* TFormPopupTexte::GetText(int id) const
{
    const auto it = std::lower_bound(FIntIDs.begin(), FIntIDs.end(), id, [](const auto& t, int key) { return t->IntID < key; });
    return (it != FIntIDs.end() && (*it)->IntID == id) ? it->get() : nullptr;
}

TFormPopupText* TFormPopupTexte::GetText(const QString& href) const
{
    return GetText(FirstNumberDef(href, 0));
}

void PlacePopup(const TPopupPlacementInput& in, int& left, int& top)
{
    const int neededWidth = in.LayerWidth + in.ShadowX;
    left = in.MouseX;
    if (in.ContainerWidth < left + neededWidth)
        left = in.ContainerWidth - neededWidth;
    if (left < 0)
        left = 4;
    const int neededHeight = in.LayerHeight + in.ShadowY;
    top = in.MouseY - in.ContainerTop + 10;
    if (in.ContainerHeight < top + neededHeight)
        top = in.ContainerHeight - neededHeight - 10;
    if (top < 0)
        top = 4;
    left += in.ScrollLeft;
    top += in.ScrollTop;
}

} // namespace helpviewer
