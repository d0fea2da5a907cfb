// Persistent font info: the font description with inherited-value flags, its stream forms and style boxes.
#include "drawing/fontinfopersistent.h"

#include "drawing/gphelpers.h"
#include "foundation/filer.h"
#include "foundation/filerhelpers.h"
#include "foundation/fonthelpers.h"
#include "foundation/zentral.h"

#include <array>
#include <cmath>

namespace {

// A layout names a few fonts in many fields: each name read is shared with the last ones like it rather than held
// once a field.
QString sharedName(const QString& Name)
{
    // One ring per thread, so no lock is needed. Returning the stored QString shares its character
    // buffer through Qt's implicit sharing.
    thread_local std::array<QString, 8> recent;
    thread_local size_t next = 0;
    for (const QString& known : recent)
        if (known == Name)
            return known;
    recent[next] = Name;
    // The slot filled longest ago is replaced next: a ninth different name overwrites the first. A
    // hit does not renew an entry's place.
    next = (next + 1) % recent.size();
    return Name;
}

// The file version from which sizes are Floats and colours ARGB values.
constexpr int firstVersionWithFloatSize = 13;

} // namespace

TFontInfo::TFontInfo(const TGPFontInfo* source)
{
    // The base default constructor has already set up Arial at 10 points, so a null source leaves
    // a usable default with all four flags false.
    Assign(source);
}

// Starts from the parent and lays over it the values that current marks as its own. The flags of
// the result are the parent's, not those of current.
TFontInfo::TFontInfo(const TFontInfo* current, const TFontInfo* parent)
{
    Assign(parent);
    ApplyCurrent(current);
}

void TFontInfo::Assign(const TGPFontInfo* fontInfo)
{
    TGPFontInfo::Assign(fontInfo);
    if (const auto* info = dynamic_cast<const TFontInfo*>(fontInfo)) {
        FUseName = info->FUseName;
        FUseSize = info->FUseSize;
        FUseStyle = info->FUseStyle;
        FUseColor = info->FUseColor;
    } else {
        // A plain TGPFontInfo carries no flags, so nothing counts as this object's own value. A
        // null source ends here too, as the cast yields null.
        FUseName = FUseSize = FUseStyle = FUseColor = false;
    }
}

void TFontInfo::SetDefault()
{
    TGPFontInfo::SetDefault();
    FUseName = FUseSize = FUseStyle = FUseColor = false;
}

void TFontInfo::Change(const TFontInfo* current, const TFontInfo* parent)
{
    // current must be a different object from this one, because the parent's values overwrite all
    // fields and flags before current is read.
    Assign(parent);
    ApplyCurrent(current);
}

void TFontInfo::ApplyCurrent(const TFontInfo* current)
{
    if (!current)
        return;
    // With a parent of Arial 10 black and a current of Courier 12 red that has only FUseSize set,
    // the result is Arial 12 black. Fields are written directly so that one UpdateFamily serves
    // all of them; OnColorChanged is not called.
    if (current->FUseName)
        FName = current->FName;
    if (current->FUseSize)
        FSize = current->FSize;
    if (current->FUseStyle)
        FStyle = current->FStyle;
    if (current->FUseColor)
        FColor = current->FColor;
    // UpdateFamily ends with UpdateMetrics.
    UpdateFamily();
}

TARGB TFontInfo::CurrentColor(const TFontInfo* parent) const
{
    // Looks one level up only: the parent's colour is taken whatever the parent's own flags say.
    return FUseColor || !parent ? FColor : parent->Color();
}

void TFontInfo::UpdateFontInfo(TGPFontInfo* fontInfo) const
{
    if (!fontInfo)
        return;
    // Works through the setters, so the target refreshes its family and metrics and reports a
    // colour change. The name goes first because SetName may adjust the style to the new family; a
    // style set afterwards has the last word.
    if (FUseName)
        fontInfo->SetName(FName);
    if (FUseSize)
        fontInfo->SetSize(FSize);
    if (FUseStyle)
        fontInfo->SetStyle(FStyle);
    if (FUseColor)
        fontInfo->SetColor(FColor);
}

void TFontInfo::Update(const TFontDesc& font)
{
    // Only the description fields change; the family, face flags, class and metrics keep their
    // former state until UpdateFamily runs.
    FName = font.Name;
    FSize = float(font.Size);
    FStyle = font.Style;
    FColor = ColorToARGB(font.Color);
}

void TFontInfo::UpdateFont(TFontDesc& font) const
{
    font.Name = FName;
    font.Size = int32_t(std::nearbyint(FSize));
    font.Style = FStyle;
    font.Color = ARGBToColor(FColor);
}

void TFontInfo::Read(TReader& reader)
{
    Read(reader, FileVersion);
}

void TFontInfo::Read(TReader& reader, int fileVersion)
{
    // The order of reads is the stream format and must match Write: name, size, style, colour,
    // then the four flags. Older versions differ only in how size and colour are stored.
    FName = sharedName(reader.ReadString());
    if (fileVersion < firstVersionWithFloatSize) {
        FSize = float(reader.ReadInteger());
        FStyle = ReadFontStyle(reader);
        FColor = ColorToARGB(TColor(reader.ReadInteger()));
    } else {
        FSize = float(reader.ReadFloat());
        FStyle = ReadFontStyle(reader);
        // The mask keeps the low 32 bits, so opaque black comes out as 0xFF000000 whether it was
        // stored as 4278190080 or as -16777216.
        FColor = TARGB(uint64_t(reader.ReadInt64()) & 0xFFFFFFFFu);
    }
    FUseName = reader.ReadBoolean();
    FUseSize = reader.ReadBoolean();
    FUseStyle = reader.ReadBoolean();
    FUseColor = reader.ReadBoolean();
}

void TFontInfo::ReadAsFont(TReader& reader)
{
    FName = reader.ReadString();
    FSize = float(reader.ReadInteger());
    // In this form the colour comes before the style and no flags follow, so the flags keep their
    // values.
    FColor = ColorToARGB(TColor(reader.ReadInteger()));
    SetStyle(ReadFontStyle(reader));
}

void TFontInfo::Write(TWriter& writer) const
{
    writer.WriteString(FName);
    writer.WriteFloat(FSize);
    WriteFontStyle(writer, FStyle);
    // Going through uint32_t keeps the number non-negative: opaque black is written as 4278190080.
    // Write produces only the form that Read expects from version 13 on.
    writer.WriteInteger(int64_t(uint32_t(FColor)));
    writer.WriteBoolean(FUseName);
    writer.WriteBoolean(FUseSize);
    writer.WriteBoolean(FUseStyle);
    writer.WriteBoolean(FUseColor);
}

float TFontInfo::GetOldLineHeight() const
{
    // A screen font of the logical font's height, its cell rounded to whole pixels as GDI reports it.
    const TGPFontFamily* family =
        FFontFamily && FFontFamily->IsAvailable() ? FFontFamily.get() : TGPFontFamily::GenericSansSerif();
    const int s = GPStyle();
    const double em = family->GetEmHeight(s);
    // GetLogFont stores the em height as a negative number.
    const double height = std::abs(GetLogFont().Height);
    if (!(em > 0) || !(height > 0))
        return 1;
    const double ascent = std::nearbyint(family->GetCellAscent(s) * height / em);
    const double descent = std::nearbyint(family->GetCellDescent(s) * height / em);
    const double cell = ascent + descent;
    if (!(cell > 0))
        return 1;
    // The result is a factor, 1 plus the internal leading's share of the cell. For a height of
    // 254, em 2000, ascent 1800 and descent 400, the cell is 229 + 51 = 280 and the factor 1 + 26
    // / 280, about 1.093. Where nothing can be measured the factor is 1.
    return float(1 + (cell - height) / cell);
}

void TFontInfo::GetStyles(const IFontStyleBox& comboBox, TFontStyles& styles)
{
    // Cleared first, so a box without a valid selection yields the plain style, and underline and
    // strike-out never survive.
    styles = TFontStyles();
    const int index = comboBox.ItemIndex();
    if (comboBox.Count() > 0 && index >= 0 && index < comboBox.Count()) {
        const int data = comboBox.ItemData(index);
        // Item data holds bold as 1 and italic as 2, so 3 stands for both; SetStyles builds its
        // value the same way.
        if (data & 1)
            styles.Include(fsBold);
        if (data & 2)
            styles.Include(fsItalic);
    }
}

void TFontInfo::GetStyles(const IFontStyleBox& comboBox)
{
    GetStyles(comboBox, FStyle);
}

bool TFontInfo::SetStyles(IFontStyleBox& comboBox, TFontStyles styles)
{
    int value = styles.Contains(fsBold) ? 1 : 0;
    comboBox.SetData(value);
    if (styles.Contains(fsItalic))
        value += 2;
    int found = -1;
    for (int i = 0; i < comboBox.Count(); ++i) {
        if (comboBox.ItemData(i) == value) {
            found = i;
            break;
        }
    }
    // The first item is left to SetData above; this step only moves to a later one.
    if (found > 0)
        comboBox.SetItemIndex(found);
    // The result is true only when the box had no selection and was put on its first item, or on
    // -1 if empty. A style missing from the list is not reported if some item is still selected.
    if (comboBox.ItemIndex() < 0) {
        comboBox.SetItemIndex(comboBox.Count() > 0 ? 0 : -1);
        return true;
    }
    return false;
}

bool TFontInfo::SetStyles(IFontStyleBox& comboBox) const
{
    return SetStyles(comboBox, FStyle);
}

void TFontInfo::ChangeFont(const QString& name, IFontStyleBox& styleBox)
{
    TFontStyles styles;
    // The selection has to be read before SetItems replaces the list it refers to.
    GetStyles(styleBox, styles);
    SetName(name);
    TFontNameItems items;
    FillFontStyles(name, items);
    styleBox.SetItems(items);
    SetStyles(styleBox, styles);
    // Replaces whatever style SetName settled on with the one chosen in the box, which knows only
    // bold and italic.
    FStyle = styles;
}

TStatus TFontInfo::AddText(TGPGraphicsPath* path, const QString& text, const TGPPointF& origin,
                           TStringAlignment hAlignment, TStringAlignment vAlignment) const
{
    if (!path)
        return InvalidParameter;
    TGPStringFormat* format = TypographicFormat();
    // Both alignments are set on every call, so nothing depends on what the format object held
    // before.
    format->SetAlignment(hAlignment);
    format->SetLineAlignment(vAlignment);
    // The length -1 takes the whole text. The em size is SizeMM, so the outline comes out in
    // tenths of a millimetre, and GPStyle leaves out underline and strike-out.
    return path->AddString(text, -1, FFontFamily.get(), GPStyle(), SizeMM(), origin, format);
}

TStatus TFontInfo::AddText(TGPGraphicsPath* path, const QString& text, const TGPRectF& layoutRect,
                           TStringAlignment hAlignment, TStringAlignment vAlignment) const
{
    if (!path)
        return InvalidParameter;
    TGPStringFormat* format = TypographicFormat();
    format->SetAlignment(hAlignment);
    format->SetLineAlignment(vAlignment);
    // Here the alignments place the text inside the rectangle, not relative to a point.
    return path->AddString(text, -1, FFontFamily.get(), GPStyle(), SizeMM(), layoutRect, format);
}
