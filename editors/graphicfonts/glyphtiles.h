// The building blocks of the glyph assignment: the picture files of a folder, their file tiles with thumbnails, the
// character slots of a graphic font and the drag-and-drop rules between them.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class TFraGraphicFontChar;
class TFraGraphicFontFile;
class TGFCharInfo;
class TGraphicFont;
class TImgSpeedBtn;
class TInfoLabel;
class TPaintBox;

// Side of the thumbnails of file tiles and character slots.
constexpr int GlyphThumbSide = 100;

// A picture fitted and centred into a transparent 100 × 100 thumbnail; null stays null.
QImage GlyphThumbnail(const QImage& Picture);

// One picture file of the folder shown.
class TGraphicsFontCharsInfo {
public:
    explicit TGraphicsFontCharsInfo(const QString& Filename) : FFilename(Filename) {}

    const QString& Filename() const { return FFilename; }
    const QImage& Image() const { return FImage; }
    // True once a thumbnail was tried (a file that is no picture keeps none).
    bool ImageLoaded() const { return FTried; }
    // Makes the thumbnail; false when it was made (or tried) before.
    bool LoadImage();

    TFraGraphicFontFile* Frame = nullptr;

private:
    QString FFilename;
    QImage FImage;
    bool FTried = false;
};

// The picture files of one folder, sorted by name without regard to case.
class TGraphicsFontCharsInfos {
public:
    // Path names a folder. True when at least one picture file was found. Only the extensions .wmf, .emf, .png,
    // .jpg, .jpeg, .gif and .bmp count, compared whole; hidden files are left out.
    bool CreateInfos(const QString& Path);
    TGraphicsFontCharsInfo* FindInfo(const QString& Filename) const;
    TGraphicsFontCharsInfo* Items(int Index) const { return FInfos[size_t(Index)].get(); }
    int Count() const { return int(FInfos.size()); }
    void Clear() { FInfos.clear(); }

private:
    std::vector<std::unique_ptr<TGraphicsFontCharsInfo>> FInfos;
};

// The folder the assignment dialog shows, ending in "/" (empty outside the dialog's first use).
const QString& GraphicsFontCharsPath();
void SetGraphicsFontCharsPath(const QString& Value);

// Outline colours of tiles and slots.
namespace glyphcolors {
constexpr QRgb Gray = 0xFF808080;
constexpr QRgb Green = 0xFF008000;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Red = 0xFFFF0000;
} // namespace glyphcolors

// The private drag format of tiles and slots; the data names the source tile.
extern const QString GlyphTileMimeType;

// A tile of the file list: thumbnail, file name and the character of the slot the file went to.
class TFraGraphicFontFile : public QWidget {
    Q_OBJECT
public:
    explicit TFraGraphicFontFile(QWidget* Parent = nullptr);
    // 118 × 154 at 96 dpi.
    static QSize TileSize();

    // Binds the tile to a file at a position of the list; the character mark goes.
    void SetInfo(int Index, TGraphicsFontCharsInfo* CharInfo);
    // The tile stands for no file any more: it is neither painted, loaded, marked nor dragged.
    void ClearInfo();
    TGraphicsFontCharsInfo* CharInfo() const { return FCharInfo; }
    int Index() const { return FIndex; }
    bool ImageLoaded() const { return !FCharInfo || FCharInfo->ImageLoaded(); }
    void LoadImage();
    // The tile overlaps the visible height of its parent.
    bool InVisibleRect(int VisibleTop, int VisibleHeight) const;
    // QChar() removes the mark.
    void SetChar(QChar Ch);
    QChar Ch() const { return FChar; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value);
    QRgb OutlineColor() const { return FOutline; }

    std::function<void(TFraGraphicFontFile*)> OnMouseDown;

    TPaintBox* PaintBox1;
    TInfoLabel* InfoLabel1;
    QLabel* TxtChar;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;

private:
    void paintThumb(QPainter& Canvas);

    TGraphicsFontCharsInfo* FCharInfo = nullptr;
    int FIndex = -1;
    QChar FChar;
    bool FSelected = false;
    QRgb FOutline = glyphcolors::Gray;
    QPoint FPressPos;
    bool FPressedOnThumb = false;
};

// A character slot of the font: its glyph as it was, or one assigned here.
class TFraGraphicFontChar : public QWidget {
    Q_OBJECT
public:
    explicit TFraGraphicFontChar(QWidget* Parent = nullptr);
    ~TFraGraphicFontChar() override;

    void SetInfo(int Index, QChar Ch);
    // Shows the font's glyph (not owned; nullptr for an empty slot) and forgets what was assigned here.
    void SetCharInfo(TGFCharInfo* CharInfo);
    // Assigns the picture of a file as a new glyph.
    void SetNewInfo(const TGraphicsFontCharsInfo* CharInfo);
    // Hands the result to the font's slot: a new glyph (marked changed) replaces the font's, an emptied slot
    // frees it, an untouched one keeps it.
    void StoreNewInfo(TGraphicFont& Font);
    void FreeNewInfo();
    QString CurrentFilename() const;
    // Empties the slot; the file tile marked for it loses its mark.
    void Clear();
    void UpdateColor();

    int Index() const { return FIndex; }
    QChar Ch() const { return FChar; }
    bool HasGlyph() const { return FNewInfo || FCharInfo; }
    TGFCharInfo* CharInfo() const { return FCharInfo; }
    TGFCharInfo* NewInfo() const { return FNewInfo.get(); }
    TFraGraphicFontFile* Source() const { return FSource; }
    void SetSource(TFraGraphicFontFile* Value) { FSource = Value; }
    const QImage& Image() const { return FImage; }
    QRgb OutlineColor() const { return FOutline; }

    std::function<void(TFraGraphicFontChar*)> OnChanged;
    // Asked before a drop replaces the slot's picture; true lets it.
    std::function<bool(TFraGraphicFontChar*, QChar)> OnDropAccept;

    QLabel* TxtChar;
    TPaintBox* PaintBox1;
    TImgSpeedBtn* BtnDelete;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    friend bool DropOnGlyphSlot(QObject* Source, TFraGraphicFontChar* Target);
    friend void AssignFileToGlyphSlot(TFraGraphicFontFile* File, TFraGraphicFontChar* Target, QChar Shown);
    void makeThumb();
    void unmarkSource();
    void paintThumb(QPainter& Canvas);

    TGFCharInfo* FCharInfo = nullptr;
    std::unique_ptr<TGFCharInfo> FNewInfo;
    QChar FChar;
    int FIndex = -1;
    QImage FImage;
    QPointer<TFraGraphicFontFile> FSource;
    QRgb FOutline = glyphcolors::Gray;
    QPoint FPressPos;
    bool FPressedOnThumb = false;
};

// Whether a slot takes a dragged tile: a file tile with a file, or another slot that holds a glyph.
bool CanDropOnGlyphSlot(const QObject* Source, const TFraGraphicFontChar* Target);
// Drops the tile on the slot (asking OnDropAccept when the slot shows a picture); true when the slot changed.
bool DropOnGlyphSlot(QObject* Source, TFraGraphicFontChar* Target);
// The file's picture goes to the slot without a question; the tile shows Shown.
void AssignFileToGlyphSlot(TFraGraphicFontFile* File, TFraGraphicFontChar* Target, QChar Shown);
