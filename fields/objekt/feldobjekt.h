// The object field of older layouts: read with its record and its object's bytes, shown as a placeholder with a
// notice, never saved.
#pragma once

#include "document/fieldbase/feldflaeche.h"

#include <QByteArray>
#include <QString>

class QIODevice;

class TFeldObjekt : public TFeldFlaeche {
public:
    TFeldObjekt(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    explicit TFeldObjekt(const TFeldObjekt* Source);
    TFeldObjekt(const TFeldObjekt* Source, float OffsetX, float OffsetY);

    // The three lines the placeholder shows.
    static QString Hinweis();

    // The area values, Boolean stretch, the margin (Integer before file version 13, else Float), Boolean
    // whether an object follows elsewhere.
    void _Read(TReader& Reader) override;
    // Object fields are no longer supported: nothing is written, so saving drops them.
    void _Write(TWriter& Writer) override {}
    void _WritePrint(TWriter& Writer) override;
    void CopyValues(const TFeldBasis& Source) override;
    void Paint(TMyGraphics& Graphics) override;
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    bool UseOLEObjects() const override { return true; }

    // The object in the raw data behind the filer data: in the container's stream form as long as its header says,
    // otherwise everything up to the end (nothing after it is ours).
    void _ReadObject(QIODevice& Stream);
    // The object as one binary value behind the record of an old group's member.
    void _ReadObject(TReader& Reader);

    // The embedded object as the layout held it, byte for byte; empty when the field holds none.
    const QByteArray& Objekt() const { return FObjekt; }
    void SetObjekt(const QByteArray& Value);
    bool HasObjekt() const { return !FObjekt.isEmpty(); }
    // The object's class as its data names it; empty without an object or when the data names none.
    QString ObjektKlasse() const;
    // The clipboard format under which the program copies an object (its bytes as they are).
    static QString ClipboardFormat();
    // Objects larger than this are not kept (the field then holds none).
    static constexpr qint64 MaxObjektSize = qint64(256) * 1024 * 1024;

    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value) { FStretch = Value; }
    bool LoadObject() const { return FLoadObject; }

private:
    void init();
    void copyOwn(const TFeldObjekt& Source);
    void paintHinweis(TMyGraphics& Graphics, const TGPRectF& R) const;

    bool FStretch = false;
    bool FLoadObject = false;
    QByteArray FObjekt;
};
