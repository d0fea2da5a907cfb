// RTF layout and drawing: paragraphs broken into lines in twips, drawn through the graphics at any zoom and turn.
#pragma once

#include "platform/gdiplus/font.h"
#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gppen.h"
#include "platform/gdiplus/gpstringformat.h"
#include "platform/gdiplus/gptypes.h"
#include "text/richtext/rtfdocument.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class TMyGraphics;

// Bullets are set in their font at this size, regular.
constexpr float RTFBulletSize = 8;

enum TSuperSubType : uint8_t { ssNone = 0, ssSuper = 1, ssSub = 2 };
enum TRTFUnderline : uint8_t { ruNone = 0, ruSingle = 1, ruDotted = 2 };

// A placed piece of a run, in the run's character format.
struct TRTFLineItem : TRTFCharFormat {
    float X = 0; // twips
    QString Text;
    float Width = 0;
    bool Leader = false; // the text is a tab leader, drawn right-aligned in the item's box
    uint8_t Underline = ruNone;
    float UnderlineThickness = 0;
    uint8_t SuperSub = ssNone;
};

// The line being built; one per paragraph, reused line after line.
struct TRTFLine {
    float UsedWidth = 0; // right edge of the text placed so far, twips
    float Height = 0;
    float Baseline = 0; // absolute y, twips
    std::vector<TRTFLineItem> Items;
    bool HasTab = false;
    bool HasHighlight = false;
};

// One line as it was put out: what callers inspecting a layout see.
struct TRTFLineRecord {
    int Paragraph = 0;
    float Y = 0;
    float Height = 0;
    float Baseline = 0;
    float Offset = 0; // shift of the items for right or centred alignment
    float UsedWidth = 0;
    bool FirstLine = false;
    bool LastLine = false;
    std::vector<TRTFLineItem> Items; // after justification
};

// Lays a document out in a rectangle of Width × Height twips on a graphics whose world unit is one twip,
// and draws it there. All state of one call lives in one renderer, so threads each use their own.
class TRTFRenderer {
public:
    // The font cache: the font of the last item, remade only when font, size, style or position change.
    class TFont {
    public:
        TFont(TMyGraphics* graphics, const TRTFDocument* document);
        void ChangeFont(int FontID, float FontSize, int Style, TSuperSubType SuperSub);

        const TGPFont* GPFont() const { return FGPFont.get(); }
        const TGPFontFamily* GPFamily() const { return FGPFamily; }
        bool Selected() const { return FFontID != -1; }
        float LineHeight() const { return FLineHeight; }
        float EMHeight() const { return FEMHeight; }
        float Ascent() const { return FAscent; }
        float Descent() const { return FDescent; }
        float SpaceWidth() const { return FSpaceWidth; }
        float Underline() const { return FUnderline; }

    private:
        TMyGraphics* FGraphics;
        const TRTFDocument* FDocument;
        const TGPFontFamily* FGPFamily = nullptr;
        std::unique_ptr<TGPFont> FGPFont;
        int FFontID = -1;
        float FFontSize = 0; // reduced for superscript and subscript
        int FFontStyle = 0;
        TSuperSubType FSuperSub = ssNone;
        // What was asked for, so that reduced sizes and substituted styles still hit the cache.
        float FAskedSize = 0;
        int FAskedStyle = 0;
        float FLineHeight = 0;
        float FEMHeight = 0;
        float FAscent = 0;
        float FDescent = 0;
        float FUnderline = 0;
        float FSpaceWidth = 0;
    };

    TRTFRenderer(TMyGraphics* graphics, TRTFDocument* document, float width, float height);

    // Lines whose bottom would pass Bottom (twips) end the layout; they are neither drawn nor counted.
    void SetBottomLimit(float bottom) { FBottomLimit = bottom; }
    // Every line put out is appended here.
    void SetRecorder(std::vector<TRTFLineRecord>* lines) { FRecorder = lines; }
    // Lays out every paragraph, drawing when asked; returns the height taken (twips).
    float LayoutAll(bool draw);

private:
    struct TFit {
        int Count = 0;
        float Width = 0;
    };

    void FormatParagraph(TRTFParagraph& paragraph, bool draw);
    // SoftBreaks: where optional hyphens stood in Text (they are taken out of it); a line may end there with a
    // hyphen.
    void formatText(TRTFParagraph& paragraph, TRTFLineItem& item, const QString& text,
                    const std::vector<qsizetype>& softBreaks, qsizetype& pos, bool& firstLine, bool draw);
    float NextTabStop(const TRTFParagraph& paragraph, bool firstLine);
    // Next is the run after the tab.
    void PlaceTab(TRTFLineItem& item, const TRTFParagraph& paragraph, size_t next, bool firstLine);
    float alignedWidth(const TRTFParagraph& paragraph, size_t from);
    void OutputLine(const TRTFParagraph& paragraph, bool firstLine, bool lastLine, bool draw);
    void justify(float extra);
    void addItem(const TRTFLineItem& item);

    TRTFLineItem itemFrom(const TRTFRun& run) const;
    void selectFont(const TRTFLineItem& item);
    // Characters of Text from From on that fit between Left and Right in the current font, and their width.
    TFit measure(const QString& text, qsizetype from, float left, float right) const;
    float measureWidth(const QString& text, const TGPRectF& box) const;

    void drawBullet(const TRTFParagraph& paragraph);
    void drawHighlights(float offset);
    void drawItems(float offset);
    void drawUnderline(const TRTFLineItem& first, const TRTFLineItem& last, float offset);
    void drawStrikeOut(const TRTFLineItem& item, float x, float y);

    TMyGraphics* FGraphics;
    TRTFDocument* FDocument;
    float FWidth;
    float FHeight;
    float FX = 0;
    float FY = 0;
    float FDefaultTabWidth = 720;
    uint8_t FTabAlignment = rtaLeft;
    uint8_t FTabLeader = rtlNone;
    TFont FFont;
    TRTFLine FLine;
    int FParagraphIndex = 0;
    float FBottomLimit = std::numeric_limits<float>::infinity();
    bool FStopped = false;
    bool FWrapped = false;    // the last line put out ended where the width did, not at a line break
    bool FFontChosen = false; // this layout pass has chosen a font: the cache may still hold the last pass's
    std::vector<TRTFLineRecord>* FRecorder = nullptr;
    // Per call, so that painting threads share nothing.
    TGPStringFormat FFormat;
    TGPStringFormat FLeaderFormat;
    TGPSolidBrush FTextBrush;
    TGPSolidBrush FHighlightBrush;
    TGPPen FPen;
};

// Twips per world unit of the graphics' page unit; millimetre and pixel graphics both work in tenths of a millimetre.
double TwipsPerWorldUnit(const TMyGraphics* graphics);

// Draws an RTF text into Rect (world units) of the graphics, turned by Angle degrees about the rectangle's
// centre and aligned vertically (0 top, 1 centre, 2 bottom). The graphics' transform, turns and scales
// included, carries the text; its state is as before when the call returns.
void DrawRTFText(TMyGraphics* Graphics, const QByteArray& RTF, const TGPRectF& Rect, float Angle, int VAlign);
