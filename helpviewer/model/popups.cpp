// Pop-up texts and pop-up styles of the help file, and the placement rule of a pop-up layer.
#include "helpviewer/model/popups.h"

#include "helpviewer/helpreader.h"
#include "helpviewer/poolcompare.h"
#include "helpviewer/textroutines.h"

namespace helpviewer {

TFormPopupStyle::TFormPopupStyle(THelpReader& reader)
{
    // The reads follow the field order of the stream, which has no field names, so changing their
    // order or number would misread the rest.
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

TFormPopupStyles::TFormPopupStyles()
    : FIntIDs([](const TFormPopupStyle* a, const TFormPopupStyle* b) { return CompareInt(a->IntID, b->IntID); },
              nullptr, true, false),
      FKey(std::make_unique<TFormPopupStyle>())
{
}

TFormPopupStyles::~TFormPopupStyles() = default;

void TFormPopupStyles::Clear()
{
    FIntIDs.Clear();
    // FDefault points into the pool just emptied and would otherwise dangle.
    FDefault = nullptr;
}

void TFormPopupStyles::Add(std::unique_ptr<TFormPopupStyle> style)
{
    FIntIDs.Add(style.release());
    // Looked up again on each add, since the new style may be number 0, the default. Without a
    // style 0 it stays null.
    FDefault = find(0);
}

void TFormPopupStyles::Load(THelpReader& reader)
{
    // Loading replaces the old styles. FDefault stays null until the pool is sorted again and
    // find(0) can run.
    Clear();
    FIntIDs.SetSorted(false);
    while (reader.ReadBoolean()) {
        reader.Charge(RecordCost<TFormPopupStyle>());
        FIntIDs.Add(std::make_unique<TFormPopupStyle>(reader).release());
    }
    FIntIDs.SetSorted(true);
    FDefault = find(0);
}

TFormPopupStyle* TFormPopupStyles::find(int id) const
{
    // The shared key is overwritten by every lookup, so lookups on one object must not overlap.
    FKey->IntID = id;
    return FIntIDs.FindItem(FKey.get());
}

TFormPopupStyle* TFormPopupStyles::GetStyle(int id) const
{
    // With styles 0 and 3 loaded, asking for 7 gives style 0. If there is no style 0 either, the
    // result is null.
    TFormPopupStyle* style = find(id);
    return style ? style : FDefault;
}

TFormPopupText::TFormPopupText(THelpReader& reader, const TFormPopupStyles& styles)
{
    IntID = reader.ReadInteger();
    Tooltip = reader.ReadBoolean();
    Text = reader.ReadString();
    // The style is looked up while the text is read, so the styles must be loaded before the
    // texts. It belongs to the style pool, so texts have to be loaded again after the styles are
    // reloaded.
    Style = styles.GetStyle(reader.ReadInteger());
    Title = reader.ReadString();
}

TFormPopupTexte::TFormPopupTexte()
    : FIntIDs([](const TFormPopupText* a, const TFormPopupText* b) { return CompareInt(a->IntID, b->IntID); }, nullptr,
              true, false),
      FKey(std::make_unique<TFormPopupText>())
{
}

TFormPopupTexte::~TFormPopupTexte() = default;

void TFormPopupTexte::Clear()
{
    FIntIDs.Clear();
}

void TFormPopupTexte::Add(std::unique_ptr<TFormPopupText> text)
{
    FIntIDs.Add(text.release());
}

void TFormPopupTexte::Load(THelpReader& reader, const TFormPopupStyles& styles)
{
    Clear();
    FIntIDs.SetSorted(false);
    while (reader.ReadBoolean()) {
        reader.Charge(RecordCost<TFormPopupText>());
        FIntIDs.Add(std::make_unique<TFormPopupText>(reader, styles).release());
    }
    FIntIDs.SetSorted(true);
}

TFormPopupText* TFormPopupTexte::GetText(int id) const
{
    FKey->IntID = id;
    return FIntIDs.FindItem(FKey.get());
}

TFormPopupText* TFormPopupTexte::GetText(const QString& href) const
{
    // An address without a number looks up text 0.
    return GetText(FirstNumberDef(href, 0));
}

void PlacePopup(const TPopupPlacementInput& in, int& left, int& top)
{
    const int neededWidth = in.LayerWidth + in.ShadowX;
    left = in.AtCorner ? 4 : in.MouseX;
    // Moves the layer left until it fits with its shadow: in a container 300 wide, a layer of 100
    // plus 4 at mouse position 250 would end at 354, so left becomes 196. A layer wider than the
    // container would get a negative left and starts at 4 instead.
    if (in.ContainerWidth < left + neededWidth)
        left = in.ContainerWidth - neededWidth;
    if (left < 0)
        left = 4;
    const int neededHeight = in.LayerHeight + in.ShadowY;
    top = in.AtCorner ? 4 : in.MouseY - in.ContainerTop + 10;
    // The layer normally opens 10 below the mouse. With a container height of 200, a top of 190
    // and a needed height of 54, it moves up to 136, which keeps 10 free at the bottom.
    if (in.ContainerHeight < top + neededHeight)
        top = in.ContainerHeight - neededHeight - 10;
    if (top < 0)
        top = 4;
    // Scrolling is added last, because the checks above work in coordinates of the visible area.
    left += in.ScrollLeft;
    top += in.ScrollTop;
}

const TFormPopupStyle& BuiltInPopupStyle()
{
    // Built once, on the first call, and then shared as a constant, so callers may keep the
    // reference. Fields not set here keep the defaults of TFormPopupStyle.
    static const TFormPopupStyle style = [] {
        TFormPopupStyle s;
        s.IntID = -1;
        s.CapColor = 0xE0C8A0; // light blue title bar (Windows colour value)
        s.Shadow = true;
        s.ShadowColor = 0x808080;
        s.ShadowOpacity = 50;
        s.ShadowX = 4;
        s.ShadowY = 4;
        s.FormatText = QStringLiteral("background-color:#ffffe1; border:1px solid #808080; "
                                      "font-family:Tahoma,sans-serif; font-size:9pt; color:#000000;");
        s.CaptionFont = QStringLiteral("font-weight:bold;");
        s.BorderSize = 2;
        s.DeltaX = 2;
        s.DeltaY = 2;
        return s;
    }();
    return style;
}

} // namespace helpviewer
