// Font classes shared by the font dialog and the character map: class pictures, the class filter and the font list.
#pragma once

#include "foundation/fontstuff.h"
#include "platform/gdiplus/gdiplus.h"
#include "widgets/datacombobox.h"
#include "widgets/orvpanel.h"

#include <QPixmap>

#include <array>
#include <functional>

class QBoxLayout;
class QLabel;
class TFloatInput;
class TImgButton;
class TMyCheckBox;
class TMyGraphics;
class TOrvColorBox;

enum TFontFamily : int { ffDontCare, ffRoman, ffSwiss, ffModern, ffScript, ffDecorative, ffSymbol };
// A set of font classes: bit n for class n.
using TFontFamilies = unsigned;
constexpr TFontFamilies AllFontFamilies = 0x7F;
constexpr TFontFamilies FontFamilyBit(int Family)
{
    return 1u << Family;
}

// The class of a family: that of the installed list; a symbol font that is not installed still counts as one.
int FontClassOf(const QString& Name);
// The installed families of the classes in the set, in the list's order, plus Always whatever its class (also
// when it is not installed, at its sorted place).
void FillFontClassNames(TFontNameItems& Items, TFontFamilies Families, const QString& Always);

// The 16 × 16 picture of a font class; any other number gives the "no class" picture.
const QPixmap& FontClassPicture(int Family);

// Draws a text with a family at an em height in pixels into a rectangle; returns the measured box.
TGPRectF DrawFamilyText(TMyGraphics& Graphics, const QString& Text, const TGPFontFamily& Family, float EmPixels,
                        int Style, TARGB Color, const TGPRectF& Rect, const TGPStringFormat* Format);
// Measures the same without drawing.
TGPRectF MeasureFamilyText(TMyGraphics& Graphics, const QString& Text, const TGPFontFamily& Family, float EmPixels,
                           int Style, const TGPRectF& Rect, const TGPStringFormat* Format);
// Pixel em height of a size as the font list and the samples take it: Size × 254 / 72.
constexpr float ListEmPixels(float Size)
{
    return Size * 254.0f / 72.0f;
}

// The group box of the seven class check boxes, each with its picture. Clicks from the user report the class;
// SetFamilies ticks the boxes without reporting.
class TFontClassGroup : public TOrvGroupBox {
    Q_OBJECT
public:
    explicit TFontClassGroup(QWidget* Parent = nullptr);

    void SetFamilies(TFontFamilies Families);
    TFontFamilies Families() const;
    TMyCheckBox* Box(int Family) const { return FBoxes[size_t(Family)]; }

    std::function<void(int Family, bool Checked)> OnClassClicked;

private:
    std::array<TMyCheckBox*, 7> FBoxes{};
    bool FSyncing = false;
};

// The owner-drawn family list: class picture, the name in its own face, a readable name beside hard-to-read faces.
class TFontNameBox : public TDataComboBox {
    Q_OBJECT
public:
    // ReadableAbove: a name whose measured top lies above this (pixels from the item's top) gets its readable
    // twin, as script and decorative faces do.
    explicit TFontNameBox(QWidget* Parent = nullptr, float ReadableAbove = -2);

    // Fills the list with the families of the classes plus Current, and shows Current as the box's text.
    void Fill(TFontFamilies Families, const QString& Current);
    // The class of an entry.
    int FontClass(int Index) const { return Values(Index); }
    float ReadableAbove() const { return FReadableAbove; }
    // Draws one entry into a rectangle of a painter (the list's item painting; benchmarks call it directly).
    void DrawItem(QPainter& Painter, const QRect& Rect, int Index, bool Selected) const;

protected:
    // The closed box shows its entry as the list draws it.
    void paintEvent(QPaintEvent* Event) override;

private:
    float FReadableAbove;
};

// The font row of the font dialog and the character map: "Schriftart:", the family list and the button that shows
// every class, with the class filter below them.
struct TFontChooserControls {
    QLabel* Label;
    TFontNameBox* Names;
    TImgButton* AllFamilies;
    TFontClassGroup* Classes;
};
TFontChooserControls AddFontChooser(QWidget* Parent, QBoxLayout* Layout, float ReadableAbove);

// A size input in points as the font editors take it: 4 to 1500, steps of 1, one decimal, out-of-range values pulled in.
void SetupFontSizeInput(TFloatInput* Input);
// The colour box's button runs the colour dialog with opacity.
void SetupFontColorBox(TOrvColorBox* Box);
