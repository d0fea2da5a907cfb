// Graphic fonts made of pictures: one glyph, the font with its 90 slots and file, the glyph image cache.
#pragma once

#include "foundation/objpool.h"
#include "platform/gdiplus/gptypes.h"
#include "platform/wintypes.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QIODevice;
class QPainter;
class TGFCharPool;
class TGPGraphics;
class TGPGraphicsPath;
class TGPImage;
class TGraphicFont;
class TGraphicTextChar;
class TReader;
class TWriter;

using TGraphicTextChars = TObjPool<TGraphicTextChar>;

// One glyph: the encoded picture, where its base line lies and how much of its width is no body.
class TGFCharInfo {
public:
    TGFCharInfo();
    explicit TGFCharInfo(const TGFCharInfo& source);
    explicit TGFCharInfo(const QByteArray& imageBytes);
    explicit TGFCharInfo(TReader& reader);
    ~TGFCharInfo();
    TGFCharInfo& operator=(const TGFCharInfo&) = delete;

    const QByteArray& Stream() const { return FStream; }
    const QString& Filename() const { return FFilename; }
    // Keeps the name; an empty glyph takes the bytes of an existing file of that name.
    void SetFilename(const QString& value);

    // The decoded picture at its own size (a metafile: its frame, at most 2000 pixels a side), valid until
    // other glyph pictures push it out of the cache; nullptr when the bytes are no picture.
    TGPImage* CharImage();
    // Draws the glyph stretched into Dest: a metafile played at the size it is shown on the graphics' device.
    void Draw(TGPGraphics& graphics, const TGPRectF& dest);
    // A metafile glyph: its picture drawn at width x height pixels (cached as such); otherwise CharImage.
    TGPImage* CharImage(int width, int height);
    bool IsMetafile() const;
    TGPImage* Image() const { return FImage; }
    void LoadImage();
    float GetImgHeight();
    float GetImgWidth();
    float GetCharHeight();
    // A glyph the layout can place: its picture decodes and its base line leaves a part above it.
    bool Usable();

    void Read(TReader& reader);
    void Write(QIODevice* stream, TWriter& writer) const;

    float FBaseLine = 0;
    float FLOffset = 0;
    float FROffset = 0;
    float FOutHeight = 0;
    float FOutWidth = 0;
    float FCharHeight = 0;
    float FCharWidth = 0;
    float FCharLeft = 0;
    float FCharRight = 0;
    bool FChanged = false;

private:
    friend class TGFCharPoolInfo;
    friend class TGFCharPool;

    QByteArray FStream;
    QString FFilename;
    void measureMetafile();

    TGPImage* FImage = nullptr;   // owned by the cache entry
    TGFCharPool* FPool = nullptr; // the pool holding that entry: it goes with the character
    float FImgHeight = 0;
    float FImgWidth = 0;
    bool FUndecodable = false; // decoding failed once; not tried again
};

// A cache entry: owns the decoded picture of one glyph.
class TGFCharPoolInfo {
public:
    // Decodes the glyph's bytes (a metafile: plays it at Size, or at its own size when Size is empty); throws
    // EImageError when they are no picture.
    explicit TGFCharPoolInfo(TGFCharInfo* charInfo, QSize size = QSize());
    ~TGFCharPoolInfo();
    TGFCharPoolInfo(const TGFCharPoolInfo&) = delete;
    TGFCharPoolInfo& operator=(const TGFCharPoolInfo&) = delete;

    TGFCharInfo* CharInfo() const { return FCharInfo; }
    QSize Size() const { return FSize; }
    qint64 Bytes() const { return FBytes; }

private:
    TGFCharInfo* FCharInfo;
    std::unique_ptr<TGPImage> FImage;
    QSize FSize;
    qint64 FBytes = 0;
};

// Decoded glyph pictures of all fonts, most recently used first: at most MaxImages of them and, but for the
// newest, at most MaxBytes of pixels.
class TGFCharPool {
public:
    static constexpr int MaxImages = 100;
    static constexpr qint64 MaxBytes = qint64(64) << 20;

    TGFCharPool();
    // Size: the pixel size a metafile glyph is wanted at (empty: its own size); a bitmap has its own only.
    TGPImage* GetImage(TGFCharInfo* charInfo, QSize size = QSize());
    void Remove(TGFCharInfo* charInfo);
    int IndexOfCharInfo(const TGFCharInfo* charInfo) const;
    int Count() const { return FImagePool.Count(); }
    qint64 Bytes() const { return FBytes; }

private:
    void deleteEntry(int index);

    TObjPool<TGFCharPoolInfo> FImagePool;
    qint64 FBytes = 0;
};

// One graphic font with its 90 character slots.
class TGraphicFont {
public:
    static constexpr int SlotCount = 90;
    static constexpr int NoCharSlot = 89;
    static constexpr int PartnerDistance = 42;

    TGraphicFont();
    // Loads the font of that name from the fonts folder; a file that is no font is ignored.
    explicit TGraphicFont(const QString& fontName);
    ~TGraphicFont();
    TGraphicFont(const TGraphicFont&) = delete;
    TGraphicFont& operator=(const TGraphicFont&) = delete;

    const QString& Filename() const { return FFilename; }
    void SetFilename(const QString& value) { FFilename = value; }
    float AvgWidth() const { return FAvgWidth; }
    float MaxHeight() const { return FMaxHeight; }
    int NoCharIdx() const { return FNoCharIdx; }

    TGFCharInfo* CharInfo(int slot) const;
    // Puts a glyph into a slot (the font takes it) and frees the one there before.
    void SetCharInfo(int slot, std::unique_ptr<TGFCharInfo> charInfo);

    // The fonts folder + name + ".qmb"; false when the content is no graphic font.
    bool LoadFromFile(const QString& fileName);
    bool LoadFromFile(const QString& folder, const QString& fileName);
    // The file as it stands on disk (its extension in any case) under the given font name.
    bool LoadFromPath(const QString& path, const QString& fontName);
    // Writes to the fonts folder + Filename() + ".qmb"; the previous file stays until the new one is complete.
    void SaveToFile();
    void SaveToFile(const QString& folder);

    // The slot a character is set with, or -1 (drawn as a space).
    int GetIdxOfChar(QChar ch) const;
    TGFCharInfo* GetFirstChar() const;
    void CalcMetrics();
    bool ReadFont(TReader& reader);
    void WriteFont(QIODevice* stream, TWriter& writer);

    // Straight layout of a possibly multi-line text; positions relative to TextRect's top left.
    std::unique_ptr<TGraphicTextChars> CreateTextChars(const TGPRectF& textRect, const QString& text, float size,
                                                       int hAlignment, int vAlignment, float lineSpace);
    // The text along a path; characters that do not fit are left out.
    std::unique_ptr<TGraphicTextChars> CreateTextChars(const TGPGraphicsPath& path, const TGPRectF& textRect,
                                                       const QString& text, float size, bool rotateChars,
                                                       int alignmentH);
    void DrawText(TGPGraphics& graphics, const TGPRectF& textRect, const QString& text, float size, int hAlignment,
                  int vAlignment, float lineSpace);
    void DrawChars(TGPGraphics& graphics, const TRect& outRect);
    void DrawListItem(QPainter& painter, const TRect& outRect, bool selected);

    void ScaleChar(TGFCharInfo& charInfo, float size);
    void CreateLineChars(TGraphicTextChars& chars, const TGPRectF& textRect, float lineTop, const QString& line,
                         float size, int hAlignment);

    float FSpaceSize = 100;
    float FCharSpace = 10;
    float FSpaceWidth = 0;
    float FSpacing = 0;

private:
    // A line's glyphs (nullptr for a space) after scaling, and the pen start for the alignment.
    struct TLineLayout {
        std::vector<TGFCharInfo*> glyphs;
        float start = 0;
    };
    TLineLayout LayoutLine(const QString& line, float width, float size, int hAlignment);
    void UpdateNoCharIdx();

    QString FFilename;
    float FAvgWidth = 0;
    float FMaxHeight = 0;
    int FNoCharIdx = -1;
    std::array<std::unique_ptr<TGFCharInfo>, SlotCount> FCharInfos;
};

// The characters of each slot, in slot order.
QChar GraphicFontSlotChar(int slot);
