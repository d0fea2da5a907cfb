// A picture with its chain of image filters, the cached result, its stream forms and its placement in a rectangle.
#pragma once

#include "drawing/gphelpers.h"
#include "drawing/imagefilter/filtersteps.h"
#include "drawing/imagefilter/sourcesteps.h"
#include "foundation/programtypes.h"

#include <QRect>
#include <QSize>

#include <vector>

class TGPGraphics;
class TGPGraphicsPath;

class TImageInfos {
public:
    TImageInfos();
    virtual ~TImageInfos();
    TImageInfos(const TImageInfos&) = delete;
    TImageInfos& operator=(const TImageInfos&) = delete;

    TBF_OriginalBild* OriginalBild() const { return FOriginalBild.get(); }
    TBF_AusgabeBild* AusgabeBild() const { return FAusgabeBild.get(); }

    int OutWidth() const { return FOriginalBild->OutWidth(); }
    int OutHeight() const { return FOriginalBild->OutHeight(); }
    const QString& Datei() const { return FOriginalBild->Datei; }
    QString FullName() const { return FOriginalBild->Pfad + FOriginalBild->Datei; }
    bool Empty() const { return FOriginalBild->MemImage() == nullptr; }
    TBildQuelle BildQuelle() const { return FOriginalBild->BildQuelle; }
    TImgOutSize ImgOutSize() const { return FAusgabeBild->ImgOutSize; }
    const TGPRectF& PicFrame() const { return FPicFrame; }
    const TGPRectF& PicRect() const { return FPicRect; }
    bool PicLandscape() const { return FPicLandscape; }

    // ---- The effect steps
    int Count() const { return int(FEffekte.size()); }
    TBildFilterBasis* GetEffekt(int idx) const;
    int IndexOf(const TBildFilterBasis* effekt) const;
    // A new step of the given identifier (2 to 38) with default settings; nullptr for another number.
    TBildFilterBasis* AddEffekt(TBildFilterTyp typ);
    template <class Step>
    Step* Add()
    {
        return static_cast<Step*>(Append(std::make_unique<Step>(this)));
    }
    void DeleteEffekt(TBildFilterBasis* effekt);
    void MoveEffekt(TBildFilterBasis* effekt, int toIndex);

    // ---- Applying
    virtual void PrepareOutBitmap(bool vignette);
    // The cached result of the chain, built when absent; a null picture without a source picture.
    QImage GetOutBitmap();
    // What painting draws: the result, the missing-picture placeholder, or a null picture for a
    // mail-merge source whose picture is not supplied.
    QImage GetOutBitmap(const TGPGraphics* graphics, const TGPRectF& outRect, bool vignette, bool preview);
    // The size of the chain's result where it is known without building it (no steps), else an invalid size.
    QSize KnownOutSize() const;
    // For painting on a screen or into a picture: the result decoded at about the size it is drawn (placing it,
    // as UpdatePicFrame does, in pixels of the full result); null where the full result is needed (steps, an
    // edited or missing picture, a printer). While the decode is pending an older size or a null picture comes
    // back and PicturePending() holds.
    QImage DisplayBitmap(const TGPGraphics* graphics, const TGPRectF& outRect, TRectAlign hAlign, TRectAlign vAlign,
                         bool preview);
    bool PicturePending() const { return FPicturePending; }
    // The part of a display bitmap that PicRect() names in pixels of the full result.
    TGPRectF DisplaySourceRect(const QImage& displayed) const;
    // The picture entering (GetBitmapBefore) or leaving (GetEffektBitmap) a step, for previews.
    QImage GetBitmapBefore(const TBildFilterBasis* effekt);
    QImage GetEffektBitmap(const TBildFilterBasis* effekt);
    virtual void Invalidate();

    // ---- Copying and loading
    virtual void Assign(const TImageInfos& source);
    std::unique_ptr<TImageInfos> Clone() const;
    void LoadFromFile(const QString& fileName);
    void RemovePathInfo() { FOriginalBild->Pfad.clear(); }

    // ---- Streams
    virtual void Read(TReader& reader, int fileVers, bool picOwner, bool vignettenInfos);
    virtual void Write(TWriter& writer) const;
    virtual void ReadBis35(TReader& reader, int fileVers, bool picOwner, bool vignettenInfos);

    // ---- Placement
    TGPRectF CalcPicRect(const TGPRectF& outRect);
    void AlignOutRect(TGPRectF& outRect, THAlignment picHAlign, TVAlignment picVAlign);
    void AlignOutRect(TGPRectF& outRect, float delta, THAlignment picHAlign, TVAlignment picVAlign);
    // outBitmap may be null: the painting bitmap of the chain is used then.
    void UpdatePicFrame(const TGPGraphics* graphics, const QImage& outBitmap, const TGPRectF& outRect,
                        TRectAlign hAlign, TRectAlign vAlign, bool preview, bool zeigeStreifen);
    void Paint(TGPGraphics* graphics, const TGPRectF& outRect);
    void Paint(TGPGraphics* graphics, const TGPRectF& outRect, bool preview);
    void Paint(TGPGraphics* graphics, const TGPRectF& outRect, const TGPGraphicsPath* clipPath, bool preview);

protected:
    // The cached result, if any (no build).
    const QImage& CachedOutBitmap() const { return FOutBitmap; }
    // Draws the part source of the bitmap into dest. For a printer the part is cut once and kept, so that every
    // page of a run hands the same picture on and a PDF file holds it once.
    void DrawPicture(TGPGraphics* graphics, const QImage& bitmap, const TGPRectF& dest, const TGPRectF& source);

private:
    TBildFilterBasis* Append(std::unique_ptr<TBildFilterBasis> step);
    QImage BuildOutBitmap(const TBildFilterBasis* stopAt, bool applyStopStep);
    void placeForSize(double bw, double bh, const TGPRectF& outRect, TRectAlign hAlign, TRectAlign vAlign, bool preview,
                      bool zeigeStreifen);

    std::unique_ptr<TBF_OriginalBild> FOriginalBild;
    std::unique_ptr<TBF_AusgabeBild> FAusgabeBild;
    std::vector<std::unique_ptr<TBildFilterBasis>> FEffekte;
    QImage FOutBitmap;
    QImage FEffektBitmap;
    QImage FDisplayBitmap;
    QImage FPrintedPart;
    qint64 FPrintedPartOf = 0;
    QRect FPrintedPartRect;
    QString FDisplayKey;
    bool FPicturePending = false;
    TGPRectF FPicRect;
    TGPRectF FPicFrame;
    bool FPicLandscape = false;
};
