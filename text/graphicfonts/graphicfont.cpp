// Graphic font model, its slot table, metrics, the glyph image cache and the ".qmb" file.
#include "text/graphicfonts/graphicfont.h"

#include "drawing/images/imagecodecs.h"
#include "drawing/metafile/metafile.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpgraphics.h"
#include "platform/straightargb.h"
#include "text/graphicfonts/graphicfontspool.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

// Longest side, in pixels, of the size a metafile glyph reports as its own; larger frames are
// scaled down to it with their proportions kept.
constexpr int MaxMetafileGlyphSide = 2000;

// The pixel size of a metafile glyph: its frame, fitted into 2000 x 2000 when larger; empty when it is none.
QSize MetafileGlyphSize(const QByteArray& bytes)
{
    const TMetafile metafile(bytes);
    if (!metafile.IsValid())
        return {};
    const QSizeF own = metafile.Bounds().size();
    QSizeF target = own;
    if (std::max(own.width(), own.height()) > MaxMetafileGlyphSide)
        target = QSizeF(MaxMetafileGlyphSide, MaxMetafileGlyphSide);
    // The smaller ratio keeps the proportions: a 4000 x 1000 frame gives min(0.5, 2) = 0.5 and
    // becomes 2000 x 500. A frame within the limit is its own target, so its scale is 1.
    const double scale = std::min(target.width() / own.width(), target.height() / own.height());
    const double w = std::nearbyint(own.width() * scale), h = std::nearbyint(own.height() * scale);
    // Checked before the conversion to int, which is undefined for NaN and infinity; a frame of
    // zero width and small height ends here through 0 / 0.
    if (!std::isfinite(w) || !std::isfinite(h))
        return {};
    // A thin side may round to nothing, so it is raised to one pixel: 8000 x 1 scales by 0.25, and
    // the height 0.25 rounds to 0 and becomes 1.
    return QSize(std::max(1, int(std::min(w, 1e6))), std::max(1, int(std::min(h, 1e6))));
}

// The metafile played into width x height pixels; null when nothing of it plays.
QImage PlayMetafileGlyph(const QByteArray& bytes, QSize size)
{
    TMetafile metafile(bytes);
    if (!metafile.IsValid() || size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    // A new QImage holds uninitialised memory, so it must be cleared before records are played
    // over it.
    picture.fill(Qt::transparent);
    {
        TGPGraphics graphics(&picture);
        metafile.Play(&graphics, TGPRectF(0, 0, float(size.width()), float(size.height())));
    }
    // Judged by the records played, not by the pixels: a metafile that plays but leaves the
    // picture transparent still counts as a picture.
    if (metafile.Stats().Played == 0)
        return {};
    return picture;
}

const QString FontMagic = QStringLiteral("@@QMB@@");
const QString FontEndMarker = QStringLiteral("@@EOF@@");
constexpr int FontVersion = 1;
constexpr int FontFileBuffer = 1024;

// The character of each slot, by position: A is 0, @ is 29, the digits begin at 30, a is 42 and ?
// is 89. The font file stores glyphs by slot number alone, so reordering or inserting characters
// here would give the glyphs of existing files to other characters.
const QString& slotChars()
{
    static const QString chars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00C4\u00D6\u00DC@0123456789()"
                                                "abcdefghijklmnopqrstuvwxyz\u00E4\u00F6\u00FC\u00DF"
                                                "!\"#$%&*+,-./:;<=>?");
    return chars;
}

// Slots a (42) to ü (70), which lie 42 places after A (0) to Ü (28). The ß in slot 71 stays out,
// as the table holds no capital for it.
bool isPartnerLower(int slot)
{
    return slot >= 42 && slot <= 70;
}
bool isPartnerUpper(int slot)
{
    return slot >= 0 && slot <= 28;
}

} // namespace

// The slot must lie inside the table, since QString::at does not accept an index out of range.
QChar GraphicFontSlotChar(int slot)
{
    return slotChars().at(slot);
}

// ---- TGFCharInfo ----

TGFCharInfo::TGFCharInfo() = default;

// Copies the glyph's data but neither its picture pointer nor its pool link. The pool entry knows
// only the source and clears only the source's pointer when it goes, so a copied pointer would be
// left dangling; the copy gets an entry of its own when it is first pictured.
TGFCharInfo::TGFCharInfo(const TGFCharInfo& source)
    : FBaseLine(source.FBaseLine), FLOffset(source.FLOffset), FROffset(source.FROffset), FStream(source.FStream),
      FFilename(source.FFilename)
{
}

TGFCharInfo::TGFCharInfo(const QByteArray& imageBytes) : FStream(imageBytes) {}

TGFCharInfo::TGFCharInfo(TReader& reader)
{
    Read(reader);
}

TGFCharInfo::~TGFCharInfo()
{
    // The entry is dropped from the pool that holds it, which need not be the program's: a pool entry must not
    // outlive the character it pictures (it writes back into it when it goes).
    if (FPool)
        FPool->Remove(this);
}

// Bytes already held take precedence, and then only the name changes. The file is read just for a
// glyph without bytes, and one that cannot be opened leaves it empty without an error.
void TGFCharInfo::SetFilename(const QString& value)
{
    FFilename = value;
    if (!FStream.isEmpty() || value.isEmpty())
        return;
    QFile file(value);
    if (file.exists() && file.open(QIODevice::ReadOnly))
        FStream = file.readAll();
}

bool TGFCharInfo::IsMetafile() const
{
    return TMetafile::Detect(FStream) != mfkNone;
}

void TGFCharInfo::measureMetafile()
{
    // Its size comes from the frame; playing it once, small, tells whether it draws at all.
    const QSize own = MetafileGlyphSize(FStream);
    if (own.isEmpty()) {
        FUndecodable = true;
        return;
    }
    const int side = std::max(own.width(), own.height());
    // The longer side becomes 16 pixels and the other follows: 2000 x 500 is probed at 16 x 4. At
    // 2000 x 10 the integer division gives 0 for the height, which is raised to 1.
    const QSize probe(std::max(1, own.width() * 16 / side), std::max(1, own.height() * 16 / side));
    if (PlayMetafileGlyph(FStream, probe).isNull()) {
        FUndecodable = true;
        return;
    }
    FImgWidth = float(own.width());
    FImgHeight = float(own.height());
}

// Fills in the glyph's size. A bitmap glyph is decoded through the pool for it, which also sets
// FImage; a metafile glyph is only measured and gets no pool entry here. Failure sets
// FUndecodable, so later calls return at once and the size stays 0.
void TGFCharInfo::LoadImage()
{
    if (FImage || FUndecodable)
        return;
    if (IsMetafile()) {
        if (FImgWidth == 0 || FImgHeight == 0)
            measureMetafile();
        return;
    }
    TGPImage* image = GFCharPool()->GetImage(this);
    if (image) {
        FImgHeight = float(image->GetHeight());
        FImgWidth = float(image->GetWidth());
    }
}

// The picture belongs to the pool and may be deleted when another glyph is fetched, so callers use
// it at once and neither keep nor delete it.
TGPImage* TGFCharInfo::CharImage()
{
    LoadImage();
    if (FUndecodable)
        return nullptr;
    if (IsMetafile())
        return GFCharPool()->GetImage(this, QSize(int(FImgWidth), int(FImgHeight)));
    return FImage;
}

// The size matters to metafile glyphs only; a bitmap glyph comes back in its own pixels and is
// scaled when drawn.
TGPImage* TGFCharInfo::CharImage(int width, int height)
{
    if (!IsMetafile())
        return CharImage();
    LoadImage();
    if (FUndecodable)
        return nullptr;
    // Shown larger than any screen or page would need, it is drawn no finer.
    constexpr int MaxShownSide = 4096;
    // Each side is limited by itself, so 8000 x 2000 is played at 4096 x 2000; Draw stretches the
    // picture over its target rectangle anyway.
    return GFCharPool()->GetImage(this, QSize(std::clamp(width, 1, MaxShownSide), std::clamp(height, 1, MaxShownSide)));
}

void TGFCharInfo::Draw(TGPGraphics& graphics, const TGPRectF& dest)
{
    TGPImage* image = nullptr;
    if (IsMetafile()) {
        // The device pixels Dest covers along its own sides.
        const QTransform t = graphics.worldToDevice();
        // The length of the transformed x axis gives the scale along the width even under
        // rotation: turned by 90 degrees and doubled, m11 is 0 and m12 is 2, so a width of 50
        // covers 100 device pixels.
        const double sx = std::hypot(t.m11(), t.m12()) * std::abs(double(dest.Width));
        const double sy = std::hypot(t.m21(), t.m22()) * std::abs(double(dest.Height));
        // Written as a negated comparison so that NaN is turned away together with zero.
        if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy))
            return;
        // Rounded up so that the picture is not coarser than the pixels it covers, and limited
        // before the conversion because a double beyond the range of int has no defined result.
        image = CharImage(int(std::min(std::ceil(sx), 1e6)), int(std::min(std::ceil(sy), 1e6)));
    } else {
        image = CharImage();
    }
    if (image)
        graphics.DrawImage(image, dest);
}

float TGFCharInfo::GetImgHeight()
{
    // Zero stands for not measured yet. The size outlives the pool entry, so a glyph whose picture
    // was dropped is not decoded again just to be measured.
    if (FImgHeight == 0)
        LoadImage();
    return FImgHeight;
}

float TGFCharInfo::GetImgWidth()
{
    if (FImgWidth == 0)
        LoadImage();
    return FImgWidth;
}

// The height above the base line, which is given in percent of the picture height from the bottom:
// 80 pixels with a base line of 25 leave 60. A base line of zero or below leaves the full height.
float TGFCharInfo::GetCharHeight()
{
    const float h = GetImgHeight();
    return FBaseLine > 0 ? h - h * FBaseLine / 100 : h;
}

bool TGFCharInfo::Usable()
{
    // NaN fails the comparison too, so a damaged base line never reaches the division.
    return GetImgHeight() > 0 && GetImgWidth() > 0 && FBaseLine < 100;
}

// The order of the fields is the file format and must stay the same as in Write.
void TGFCharInfo::Read(TReader& reader)
{
    // The stored file name is information only: nothing is loaded from the local disk by it.
    FFilename = reader.ReadString();
    FBaseLine = float(reader.ReadFloat());
    FLOffset = float(reader.ReadFloat());
    FROffset = float(reader.ReadFloat());
    const int64_t count = reader.ReadInt64();
    reader.FlushBuffer();
    FStream = reader.ReadBytes(count);
}

void TGFCharInfo::Write(QIODevice* stream, TWriter& writer) const
{
    writer.WriteString(FFilename);
    writer.WriteFloat(FBaseLine);
    writer.WriteFloat(FLOffset);
    writer.WriteFloat(FROffset);
    writer.WriteInteger(int64_t(FStream.size()));
    // The picture bytes go to the device past the writer, so the fields still in its buffer must
    // be written out first or they would land behind the bytes.
    writer.FlushBuffer();
    if (stream->write(FStream) != FStream.size())
        throw EWriteError(errmsg::WriteError(*stream));
}

// ---- image cache ----

TGFCharPoolInfo::TGFCharPoolInfo(TGFCharInfo* charInfo, QSize size) : FCharInfo(charInfo)
{
    if (charInfo->IsMetafile()) {
        // Metafile glyphs are played by the program's player at the size asked for.
        if (size.isEmpty())
            size = MetafileGlyphSize(charInfo->FStream);
        const QImage played = size.isEmpty() ? QImage() : PlayMetafileGlyph(charInfo->FStream, size);
        if (played.isNull())
            throw EImageError(ImageDecodeErrorMessage());
        FImage = std::make_unique<TGPBitmap>(StraightArgb32(played));
        FSize = size;
    } else {
        const QImage decoded = DecodeImage(charInfo->FStream).Image;
        FSize = decoded.size();
        FImage = std::make_unique<TGPBitmap>(decoded);
    }
    // Four bytes per pixel, so 2000 x 500 counts as 4,000,000. Widening the first factor makes the
    // whole product 64-bit.
    FBytes = qint64(FSize.width()) * FSize.height() * 4;
    // Set last, when nothing can throw any more: a failed construction runs no destructor, so a
    // pointer set earlier would not be cleared.
    charInfo->FImage = FImage.get();
}

TGFCharPoolInfo::~TGFCharPoolInfo()
{
    FCharInfo->FImage = nullptr;
    FCharInfo->FPool = nullptr;
}

TGFCharPool::TGFCharPool() : FImagePool(true, false) {}

// Finds or makes the glyph's entry and puts it at the front, so the entries at the back are the
// first to go. An empty size accepts a metafile picture of whatever size is held. Null means the
// glyph could not be decoded.
TGPImage* TGFCharPool::GetImage(TGFCharInfo* charInfo, QSize size)
{
    int index = IndexOfCharInfo(charInfo);
    // A metafile glyph asked for at another size is played anew.
    if (index >= 0 && charInfo->IsMetafile() && !size.isEmpty() && FImagePool.Items(index)->Size() != size) {
        deleteEntry(index);
        index = -1;
    }
    if (index > 0)
        FImagePool.Move(index, 0);
    if (index >= 0)
        return charInfo->FImage;
    // A character pictured by another pool leaves it: only one entry may write back into it.
    if (charInfo->FPool && charInfo->FPool != this)
        charInfo->FPool->Remove(charInfo);
    std::unique_ptr<TGFCharPoolInfo> entry;
    try {
        entry = std::make_unique<TGFCharPoolInfo>(charInfo, size);
    } catch (const EStreamError&) {
        // Bytes that are no picture: the glyph keeps them and is set like a character without glyph.
        charInfo->FUndecodable = true;
        return nullptr;
    }
    FBytes += entry->Bytes();
    FImagePool.Insert(0, entry.release());
    charInfo->FPool = this;
    // Entries go from the back, so the new one at the front survives. The byte limit leaves at
    // least one entry, which lets a single picture larger than MaxBytes stay and be returned.
    while (FImagePool.Count() > MaxImages || (FBytes > MaxBytes && FImagePool.Count() > 1))
        deleteEntry(FImagePool.Count() - 1);
    return charInfo->FImage;
}

void TGFCharPool::deleteEntry(int index)
{
    // The entry must be asked for its bytes while it still exists.
    FBytes -= FImagePool.Items(index)->Bytes();
    FImagePool.Delete(index);
}

void TGFCharPool::Remove(TGFCharInfo* charInfo)
{
    const int index = IndexOfCharInfo(charInfo);
    if (index >= 0)
        deleteEntry(index);
}

int TGFCharPool::IndexOfCharInfo(const TGFCharInfo* charInfo) const
{
    const auto& list = FImagePool.List();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->CharInfo() == charInfo)
            return int(i);
    return -1;
}

// ---- TGraphicFont ----

TGraphicFont::TGraphicFont() = default;

TGraphicFont::TGraphicFont(const QString& fontName)
{
    LoadFromFile(fontName);
}

TGraphicFont::~TGraphicFont()
{
    for (auto& charInfo : FCharInfos)
        charInfo.reset();
}

TGFCharInfo* TGraphicFont::CharInfo(int slot) const
{
    return slot >= 0 && slot < SlotCount ? FCharInfos[size_t(slot)].get() : nullptr;
}

// Takes over the glyph and destroys the one held before; with a slot out of range the glyph passed
// in is destroyed instead. After a change to NoCharSlot, UpdateNoCharIdx must run, since
// GetIdxOfChar relies on the index kept there.
void TGraphicFont::SetCharInfo(int slot, std::unique_ptr<TGFCharInfo> charInfo)
{
    if (slot >= 0 && slot < SlotCount)
        FCharInfos[size_t(slot)] = std::move(charInfo);
}

bool TGraphicFont::LoadFromFile(const QString& fileName)
{
    return LoadFromFile(GraphicFontsFolder(), fileName);
}

bool TGraphicFont::LoadFromFile(const QString& folder, const QString& fileName)
{
    return LoadFromPath(QDir(folder).filePath(fileName + QStringLiteral(".qmb")), fileName);
}

// A file that cannot be opened throws, while a wrong marker or version returns false. The name and
// the substitute slot are set in both outcomes of the read.
bool TGraphicFont::LoadFromPath(const QString& path, const QString& fontName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(errmsg::CannotOpenFile().arg(QDir::toNativeSeparators(path)));
    bool result;
    {
        TReader reader(&file, FontFileBuffer);
        result = ReadFont(reader);
    }
    FFilename = fontName;
    UpdateNoCharIdx();
    return result;
}

void TGraphicFont::SaveToFile()
{
    SaveToFile(GraphicFontsFolder());
}

void TGraphicFont::SaveToFile(const QString& folder)
{
    // The mean width and greatest height go into the file's header, so they must be current before
    // anything is written.
    CalcMetrics();
    const QString path = QDir(folder).filePath(FFilename + QStringLiteral(".qmb"));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an exception
    // on the way leaves the existing font file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(errmsg::CannotCreateFile().arg(QDir::toNativeSeparators(path)));
    {
        TWriter writer(&file, FontFileBuffer);
        WriteFont(&file, writer);
        // The end marker may still sit in the buffer and has to reach the file before the commit.
        writer.FlushBuffer();
    }
    if (!file.commit())
        throw EWriteError(errmsg::WriteError(file));
}

void TGraphicFont::UpdateNoCharIdx()
{
    FNoCharIdx = FCharInfos[NoCharSlot] ? NoCharSlot : -1;
}

// Tries the character's own slot, then its other case, then the substitute glyph: with slot 42
// empty and slot 0 filled, "a" is shown by the glyph of "A". A character outside the table, such
// as a space, gives −1 and not the substitute.
int TGraphicFont::GetIdxOfChar(QChar ch) const
{
    const int slot = int(slotChars().indexOf(ch));
    if (slot < 0)
        return -1;
    if (FCharInfos[size_t(slot)])
        return slot;
    if (isPartnerLower(slot) && FCharInfos[size_t(slot - PartnerDistance)])
        return slot - PartnerDistance;
    if (isPartnerUpper(slot) && FCharInfos[size_t(slot + PartnerDistance)])
        return slot + PartnerDistance;
    return FNoCharIdx;
}

TGFCharInfo* TGraphicFont::GetFirstChar() const
{
    for (const auto& charInfo : FCharInfos)
        if (charInfo)
            return charInfo.get();
    return nullptr;
}

void TGraphicFont::CalcMetrics()
{
    float sum = 0;
    float maxHeight = 0;
    int count = 0;
    for (const auto& charInfo : FCharInfos) {
        if (!charInfo)
            continue;
        sum += charInfo->GetImgWidth();
        maxHeight = qMax(maxHeight, charInfo->GetCharHeight());
        ++count;
    }
    // A font without glyphs has no mean width; 0 keeps the file free of NaN.
    FAvgWidth = count > 0 ? sum / float(count) : 0;
    FMaxHeight = maxHeight;
}

bool TGraphicFont::ReadFont(TReader& reader)
{
    if (reader.ReadString() != FontMagic)
        return false;
    // Tested before any field is assigned, so a file of an unsupported version leaves the font's
    // values and glyphs untouched.
    if (reader.ReadInteger() >= 2)
        return false;
    FAvgWidth = float(reader.ReadFloat());
    FMaxHeight = float(reader.ReadFloat());
    FSpaceSize = float(reader.ReadFloat());
    FCharSpace = float(reader.ReadFloat());
    // One flag per slot, followed by the glyph if it is set. Empty slots are reset so that loading
    // over a filled font keeps no old glyphs.
    for (auto& charInfo : FCharInfos)
        if (reader.ReadBoolean())
            charInfo = std::make_unique<TGFCharInfo>(reader);
        else
            charInfo.reset();
    // The marker is found here only if the records before it were read at their right lengths, so
    // it confirms the whole file.
    return reader.ReadString() == FontEndMarker;
}

void TGraphicFont::WriteFont(QIODevice* stream, TWriter& writer)
{
    writer.WriteString(FontMagic);
    writer.WriteInteger(int32_t(FontVersion));
    writer.WriteFloat(FAvgWidth);
    writer.WriteFloat(FMaxHeight);
    writer.WriteFloat(FSpaceSize);
    writer.WriteFloat(FCharSpace);
    for (const auto& charInfo : FCharInfos) {
        // Written for empty slots too, because the position in this sequence is all that ties a
        // glyph to its character.
        writer.WriteBoolean(bool(charInfo));
        if (charInfo)
            charInfo->Write(stream, writer);
    }
    writer.WriteString(FontEndMarker);
}
