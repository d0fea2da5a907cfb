// A placed character of a graphic text and the per-character offsets and turns applied after layout.
#pragma once

#include "platform/gdiplus/gptypes.h"
#include "text/graphicfonts/graphicfont.h"

#include <vector>

class TGPGraphics;
class TGPGraphicsPath;

// One drawn glyph: its picture's centre relative to the text rectangle, its turn and output size.
class TGraphicTextChar {
public:
    TGraphicTextChar(TGFCharInfo* charInfo, float centerX, float centerY);

    TGFCharInfo* CharInfo() const { return FCharInfo; }
    float CenterX() const { return FCenterX; }
    float CenterY() const { return FCenterY; }
    float Rotate() const { return FRotate; }
    const TGPRectF& OutRect() const { return FOutRect; }

    float HalfWidth() const { return FOutRect.Width / 2; }
    float LeftSide() const { return FCenterX - HalfWidth(); }
    float RightSide() const { return FCenterX + HalfWidth(); }

    // Adds the picture's rectangle, turned and placed, to the path.
    void AddChar(TGPGraphicsPath& path, const TGPRectF& outRect) const;
    void DrawChar(TGPGraphics& graphics, const TGPRectF& outRect) const;
    // CharPos is absolute; the centre is kept relative to OutRect's top left.
    void MoveAndRotate(const TGPRectF& outRect, const TGPPointF& charPos, float angle);
    void Offset(const TGPPointF& delta);
    void AddRotate(float angle) { FRotate += angle; }

private:
    TGFCharInfo* FCharInfo; // not owned
    float FCenterX;
    float FCenterY;
    float FRotate = 0;
    TGPRectF FOutRect;
};

// Adds offsets[j] to the i-th character's centre, j running through the offsets again and again.
void AddCharOffsets(TGraphicTextChars& chars, const std::vector<TGPPointF>& offsets);
// Adds rotates[j] to the i-th character's turn, j cyclic as above.
void AddCharRotates(TGraphicTextChars& chars, const std::vector<float>& rotates);
