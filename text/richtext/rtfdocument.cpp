// Document model of a read RTF text: table look-ups with their fall-backs.
#include "text/richtext/rtfdocument.h"

namespace {

// Built on the first call and kept until the program ends, so pointers to it stay valid.
const TGPFontFamily& arialFamily()
{
    static const TGPFontFamily family{QStringLiteral("Arial")};
    return family;
}

} // namespace

// Spaces, tabs and line breaks count as content too.
bool TRTFParagraph::HasContent() const
{
    if (!BulletText.isEmpty())
        return true;
    for (const TRTFRun& run : Runs)
        if (!run.Text.isEmpty())
            return true;
    return false;
}

TRTFDocument::TRTFDocument()
{
    Paragraphs.emplace_back();
    Paragraphs.back().Runs.emplace_back();
}

const TGPFontFamily* TRTFDocument::FontFamilyAt(int index) const
{
    if (Fonts.empty())
        return &arialFamily();
    // The negative test comes first, since size_t(-1) would be huge.
    if (index < 0 || size_t(index) >= Fonts.size())
        index = 0;
    // Points into Fonts, so adding entries may invalidate it.
    return &Fonts[size_t(index)].Family;
}

TARGB TRTFDocument::TextColorAt(int index) const
{
    // With three colours, indices 0 to 2 hit the table; 3 and -1 give black.
    return index >= 0 && size_t(index) < Colors.size() ? Colors[size_t(index)] : TARGB(0xFF000000);
}

TARGB TRTFDocument::HighlightColorAt(int index) const
{
    return index >= 0 && size_t(index) < Colors.size() ? Colors[size_t(index)] : TARGB(0xFFFFFFFF);
}

TRTFFontEntry TRTFFontEntry::ForName(const QString& name)
{
    TGPFontFamily family(name);
    // Name keeps the requested name even when Family falls back.
    return TRTFFontEntry{name, family.IsAvailable() ? family : arialFamily()};
}
