// Document model of a read RTF text: font and colour tables, paragraphs of formatted runs, tab stops, bullets.
#pragma once

#include "platform/gdiplus/font.h"
#include "platform/wintypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Style flags of a run.
enum : uint8_t {
    rsBold = 0x01,
    rsItalic = 0x02,
    rsUnderline = 0x04,
    rsDottedUnderline = 0x08,
    rsStrikeOut = 0x10,
    rsSuperscript = 0x20,
    rsSubscript = 0x40,
};

// The character format a run carries; the reader keeps one per open group.
struct TRTFCharFormat {
    int32_t FontIndex = 0;
    float Size = 12; // points
    int32_t ColorIndex = 0;
    int32_t HighlightIndex = 0; // 0: no highlight
    uint8_t Style = 0;

    bool operator==(const TRTFCharFormat&) const = default;
};

// One piece of text in one character format.
struct TRTFRun : TRTFCharFormat {
    QString Text;
};

enum TRTFTabAlignment : uint8_t { rtaLeft = 0, rtaCenter = 1, rtaRight = 2, rtaDecimal = 3 };
enum TRTFTabLeader : uint8_t {
    rtlNone = 0,
    rtlDots = 1,
    rtlHyphens = 2,
    rtlUnderline = 3,
    rtlThick = 4,
    rtlDouble = 5
};

struct TRTFTab {
    int32_t Position = 0; // twips from the left edge of the text area
    uint8_t Alignment = rtaLeft;
    uint8_t Leader = rtlNone;
};

enum TRTFParaAlignment : uint8_t { rpaLeft = 0, rpaRight = 1, rpaCenter = 2, rpaJustify = 3 };

// What a paragraph mark hands on to the next paragraph.
struct TRTFParaFormat {
    uint8_t Alignment = rpaLeft;
    int32_t FirstIndent = 0; // relative to the left indent, may be negative
    int32_t LeftIndent = 0;
    int32_t RightIndent = 0;
    std::vector<TRTFTab> Tabs; // by position
};

struct TRTFParagraph : TRTFParaFormat {
    float RightLimit = 0; // twips, set by the layout
    int32_t BulletFontIndex = 0;
    QString BulletText;
    // Never empty: the last run receives the text still to come.
    std::vector<TRTFRun> Runs;

    // True when the paragraph has anything to show: text in a run or a bullet.
    bool HasContent() const;
};

struct TRTFFontEntry {
    QString Name;
    TGPFontFamily Family; // "Arial" when the system lacks the font; a symbol font shows look-alikes

    // An entry for a font-table name.
    static TRTFFontEntry ForName(const QString& name);
};

class TRTFDocument {
public:
    // A new document: empty tables and one paragraph with one run of 12 points.
    TRTFDocument();

    std::vector<TRTFFontEntry> Fonts;
    std::vector<TARGB> Colors;
    // Never empty; the last one holds what follows the last paragraph mark.
    std::vector<TRTFParagraph> Paragraphs;

    // The family of a table entry; the first entry outside the table, "Arial" without a table.
    const TGPFontFamily* FontFamilyAt(int index) const;
    // Opaque black outside the table.
    TARGB TextColorAt(int index) const;
    // Opaque white outside the table.
    TARGB HighlightColorAt(int index) const;
};
