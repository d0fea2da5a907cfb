// Pop-up texts and pop-up styles of the help file, and the placement rule of a pop-up layer.
#pragma once

#include "foundation/objpool.h"

#include <QString>

#include <memory>
#include <vector>

namespace helpviewer {

class THelpModel;
class THelpReader;

class TFormPopupStyle {
public:
    TFormPopupStyle() = default;
    explicit TFormPopupStyle(THelpReader& reader);

    int IntID = 0;
    int Width = 0, Height = 0;
    int Timeout = 0, Delay = 0;
    int CapColor = 0;
    bool Shadow = false;
    int ShadowColor = 0, ShadowOpacity = 0, ShadowX = 0, ShadowY = 0;
    bool CloseShow = false;
    QString CloseText, FormatText, CaptionFont, CloseFont;
    int BorderSize = 0, DeltaX = 0, DeltaY = 0;
};

class TFormPopupStyles {
public:
    TFormPopupStyles();
    ~TFormPopupStyles();
    void Load(THelpReader& reader);
    void Clear();
    void Add(std::unique_ptr<TFormPopupStyle> style);
    TFormPopupStyle* GetStyle(int id) const;
    TFormPopupStyle* DefaultStyle() const { return FDefault; }
    int Count() const { return FIntIDs.Count(); }

private:
    TFormPopupStyle* find(int id) const;
    TObjPool<TFormPopupStyle> FIntIDs; // sorted by number, owning
    std::unique_ptr<TFormPopupStyle> FKey;
    TFormPopupStyle* FDefault = nullptr;
};

class TFormPopupText {
public:
    TFormPopupText() = default;
    TFormPopupText(THelpReader& reader, const TFormPopupStyles& styles);

    int IntID = 0;
    bool Tooltip = false;
    TFormPopupStyle* Style = nullptr; // not owned; nullptr only when the file has neither the style nor style 0
    QString Title;
    QString Text;
};

class TFormPopupTexte {
public:
    TFormPopupTexte();
    ~TFormPopupTexte();
    void Load(THelpReader& reader, const TFormPopupStyles& styles);
    void Clear();
    void Add(std::unique_ptr<TFormPopupText> text);
    TFormPopupText* GetText(int id) const;
    // The number is the first run of "-" and digits in the address (0 when there is none).
    TFormPopupText* GetText(const QString& href) const;
    int Count() const { return FIntIDs.Count(); }

private:
    TObjPool<TFormPopupText> FIntIDs; // sorted by number, owning
    std::unique_ptr<TFormPopupText> FKey;
};

// Where a pop-up layer goes inside its container, all in pixels relative to the container.
struct TPopupPlacementInput {
    int MouseX = 0, MouseY = 0;
    int LayerWidth = 0, LayerHeight = 0; // offset size of the layer
    int ShadowX = 0, ShadowY = 0;        // the style's raw values, also without shadow
    int ContainerWidth = 0, ContainerHeight = 0, ContainerTop = 0;
    int ScrollLeft = 0, ScrollTop = 0;
    // A request without a mouse event (a button or macro): the layer starts 4 pixels in from the container's
    // corner, then the overflow rules apply.
    bool AtCorner = false;
};
void PlacePopup(const TPopupPlacementInput& input, int& left, int& top);

// The style of a text whose style is missing while the file has no style 0: a plain framed note.
const TFormPopupStyle& BuiltInPopupStyle();

} // namespace helpviewer
