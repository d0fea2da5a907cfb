// The glyph frame of the graphic-font editor: one character slot with its picture, base line and two margins.
#pragma once

#include "widgets/extdialog.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>

class QLabel;
class TDropFilesPanel;
class TGFCharInfo;
class TGraphicFont;
class TImgSpeedBtn;
class TPaintBox;

enum TFGFSilder { fgfsNone, fgfsBaseL, fgfsBaseR, fgfsLeft, fgfsRight };

// The picture of a glyph file's bytes: a metafile played by the program's player, any other picture decoded; null
// when the bytes are none.
QImage DecodeGlyphPicture(const QByteArray& Bytes);
// "Die Datei "%s" enthält keine lesbare Grafik." filled with the file name.
QString UnreadableGlyphMessage(const QString& FileName);

// Pixel rectangle with right and bottom exclusive, as the marker arithmetic wants it.
struct TGlyphRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

class TFraGraphicsFonts : public QWidget {
    Q_OBJECT
public:
    explicit TFraGraphicsFonts(QWidget* Parent = nullptr);

    // Loads a glyph (nullptr empties the tile).
    void SetCharInfo(const TGFCharInfo* CharInfo);
    // Writes the tile into its slot of Font: a new glyph of the tile's bytes and metrics, or none.
    void GetCharInfo(TGraphicFont& Font) const;
    // Takes a picture file; an unreadable one is refused with a message. True when taken.
    bool LoadImage(const QString& Filename);
    void UpdateImgRect();

    int Index() const { return FIndex; }
    void SetIndex(int Value) { FIndex = Value; }
    bool Changed() const { return FChanged; }
    void SetChanged(bool Value) { FChanged = Value; }
    bool HasPicture() const { return !FStream.isNull(); }
    const QByteArray& Stream() const { return FStream; }
    const QString& Filename() const { return FFilename; }
    // The metrics in percent as the marker lines stand now; a line not moved gives its stored metric.
    float BaseLine() const;
    float LOffset() const;
    float ROffset() const;

    const TGlyphRect& ImgRect() const { return FImgRect; }
    int BLine() const { return FBLine; }
    int LLine() const { return FLLine; }
    int RLine() const { return FRLine; }
    TFGFSilder Slider() const { return FSlider; }

    // Several files chosen or dropped: the editor fills this slot and the following ones.
    std::function<void(const QStringList& Files, int StartIdx)> OnMultiChars;

    TDropFilesPanel* DropFileTarget;
    QLabel* Label1;
    QLabel* LbZeichen;
    TImgSpeedBtn* BtnDatei;
    TImgSpeedBtn* BtnLoeschen;
    TPaintBox* PBZeichen;
    TExtDialog DlgEntfernen;

    // The picture filter of the open dialog.
    static QStringList PictureFilters();

private:
    void clearPicture();
    // Where the marker lines stand for metrics in percent.
    int baseLineAt(float Percent) const;
    int leftLineAt(float Percent) const;
    int rightLineAt(float Percent) const;
    void paintZeichen(QPainter& Canvas);
    void mouseDown(QMouseEvent* Event);
    void mouseMove(QMouseEvent* Event);
    void btnDateiClick();
    void btnLoeschenClick();
    void takeFiles(const QStringList& Files);

    QByteArray FStream; // null while the slot has no picture
    QString FFilename;
    float FBaseLine = 0;
    float FLOffset = 0;
    float FROffset = 0;
    QImage FImage;
    TGlyphRect FImgRect;
    TGlyphRect FOutRect;
    int FBLine = 0;
    int FLLine = 0;
    int FRLine = 0;
    QRect FBSliderL;
    QRect FBSliderR;
    QRect FLSlider;
    QRect FRSlider;
    TFGFSilder FSlider = fgfsNone;
    int FDelta = 0;
    int FIndex = 0;
    bool FChanged = false;
};
