// The object field of older layouts: its record, the placeholder with the notice, and its object's bytes.
#include "fields/objekt/feldobjekt.h"

#include "document/docstate.h"
#include "document/fieldbase/fieldmath.h"
#include "document/layout/layoutbereich.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/gptexthelpers.h"
#include "drawing/mygraphics.h"
#include "fields/objekt/olestorage.h"
#include "foundation/filer.h"
#include "foundation/services.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpstateguard.h"

#include <QIODevice>

// Carries an embedded object over from an older layout and shows a notice where it stood. _Read
// takes the record and sets FLoadObject; one of the two _ReadObject methods must run after it,
// because that flag decides whether there are bytes to fetch. Both hand the bytes to SetObjekt,
// which enforces the size limit. Painting draws the notice and never looks at the bytes.
TFeldObjekt::TFeldObjekt(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY)
{
    init();
}

TFeldObjekt::TFeldObjekt(const TFeldObjekt* Source) : TFeldFlaeche(Source)
{
    init();
    copyOwn(*Source);
}

TFeldObjekt::TFeldObjekt(const TFeldObjekt* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    init();
    copyOwn(*Source);
}

void TFeldObjekt::init()
{
    FCanEdit = false;
    FCanRotate = true;
    SetFeldType(ftObjekt);
}

void TFeldObjekt::copyOwn(const TFeldObjekt& Source)
{
    // The stretch flag, the load flag and the object travel together; FAbstand is inherited and
    // not handled here. QByteArray shares its data, so even a large object is not duplicated by
    // the copy.
    FStretch = Source.FStretch;
    FLoadObject = Source.FLoadObject;
    FObjekt = Source.FObjekt;
}

void TFeldObjekt::SetObjekt(const QByteArray& Value)
{
    // The limit is inclusive: 268435456 bytes are kept, one byte more empties the field, including
    // an object it held before.
    FObjekt = Value.size() <= MaxObjektSize ? Value : QByteArray();
}

QString TFeldObjekt::ObjektKlasse() const
{
    return FObjekt.isEmpty() ? QString() : olestorage::ObjectClassName(FObjekt);
}

QString TFeldObjekt::ClipboardFormat()
{
    return QStringLiteral("FWK: OLE-Objekt");
}

QString TFeldObjekt::Hinweis()
{
    // One line feed per break: a line feed followed by a carriage return would show as an empty line between.
    return QStringLiteral("Objekt-Feld:\nWird ab Version 5\nnicht mehr unterstützt!");
}

void TFeldObjekt::_Read(TReader& Reader)
{
    TFeldFlaeche::_Read(Reader);
    FStretch = Reader.ReadBoolean();
    // A version 12 file holds a whole number here, version 13 a float; reading the wrong kind
    // would misplace every value after it.
    FAbstand = FileVersion < 13 ? float(Reader.ReadInteger()) : ReadFiniteSingle(Reader);
    FLoadObject = Reader.ReadBoolean();
}

void TFeldObjekt::_WritePrint(TWriter& Writer)
{
    // _Write has an empty body in this class, yet the step is counted.
    _Write(Writer);
    if (TProgressService* progress = ProgressService())
        progress->CountStep();
}

void TFeldObjekt::CopyValues(const TFeldBasis& Source)
{
    TFeldFlaeche::CopyValues(Source);
    if (const auto* source = dynamic_cast<const TFeldObjekt*>(&Source))
        copyOwn(*source);
}

void TFeldObjekt::paintHinweis(TMyGraphics& Graphics, const TGPRectF& R) const
{
    // Without an area, or when the area has no current font, the default-constructed font is used.
    const TFontInfo* font = FBereich ? FBereich->GetCurrentFontInfo() : nullptr;
    TFontInfo fallback;
    DrawImagePlaceholder(&Graphics, font ? font : &fallback, R, Hinweis());
}

void TFeldObjekt::Paint(TMyGraphics& Graphics)
{
    TFeldFlaeche::Paint(Graphics);
    if (AnzeigeEntwurf)
        return;
    // The guard needs a name: a temporary would be destroyed before paintHinweis runs.
    const TGraphicsStateGuard frame(&Graphics, BeginPaint(Graphics));
    paintHinweis(Graphics, FRelRect);
}

void TFeldObjekt::PaintOnBitmap(TMyGraphics& Graphics)
{
    TFeldFlaeche::PaintOnBitmap(Graphics);
    paintHinweis(Graphics, FRelRect);
}

void TFeldObjekt::_ReadObject(QIODevice& Stream)
{
    if (FLoadObject) {
        const qint64 rest = Stream.size() - Stream.pos();
        // peek leaves the position alone, so the header is still part of what is read below. With
        // 9000 bytes left and a header announcing 5000, framed is 5012 and the stream stops there;
        // without a usable header it is -1 and all 9000 are taken.
        const qint64 framed = olestorage::FramedObjectLength(Stream.peek(olestorage::StreamHeaderSize), rest);
        const qint64 length = framed > 0 ? framed : rest;
        if (length <= MaxObjektSize) {
            SetObjekt(Stream.read(length));
        } else {
            // An oversized object is skipped unread, leaving the stream where reading it would
            // have.
            FObjekt.clear();
            Stream.seek(Stream.pos() + length);
        }
    }
    if (TProgressService* progress = ProgressService())
        progress->PaintLine(Stream.pos());
}

void TFeldObjekt::_ReadObject(TReader& Reader)
{
    if (FLoadObject)
        ReadBinaryValue(Reader, [this](QIODevice& Stream) {
            // The size is checked before readAll, so an oversized value is never loaded into
            // memory.
            SetObjekt(Stream.size() <= MaxObjektSize ? Stream.readAll() : QByteArray());
        });
    if (TProgressService* progress = ProgressService())
        progress->PaintLine(Reader.Position());
}
