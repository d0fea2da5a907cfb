// The graphic field: its metafile bytes as stored, painting through the metafile player, old forms.
#include "fields/picture/feldgrafik.h"

#include "document/docstate.h"
#include "drawing/images/extclipboard.h"
#include "drawing/metafile/metafile.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpstateguard.h"
#include "platform/gdiplus/gpstateguard.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/services.h"
#include "foundation/zentral.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Reads the file into memory in one go. A file that cannot be opened throws, so the constructor
// that takes a file name then yields no field at all.
QByteArray ReadWholeFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(errmsg::CannotOpenFile().arg(fileName));
    return file.readAll();
}

// There may be no progress service; then nothing is shown and loading goes on.
void ShowReadPosition(qint64 position)
{
    if (TProgressService* progress = ProgressService())
        progress->PaintLine(position);
}

} // namespace

TFeldGrafik::TFeldGrafik(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftGrafik);
    FCanRotate = true;
}

// Delegates to the plain constructor first, so type and rotation are set before the file is
// touched. It reads directly instead of through LoadMetafile, which passes over a missing file in
// silence, whereas here that must raise an error.
TFeldGrafik::TFeldGrafik(const QString& FileName, TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX,
                         float PosY)
    : TFeldGrafik(Bereich, Preview, PosX, PosY)
{
    FGrafik = ReadWholeFile(FileName);
    SetIstNeu(false);
    // The folder keeps a closing slash so that FullName can simply join both parts:
    // "C:/Bilder/a.wmf" is split into "C:/Bilder/" and "a.wmf".
    const QFileInfo info(FileName);
    FDatei = info.fileName();
    FPfad = info.path() + QLatin1Char('/');
}

TFeldGrafik::TFeldGrafik(const TFeldGrafik* Source) : TFeldFlaeche(Source)
{
    copyOwn(*Source);
}

TFeldGrafik::TFeldGrafik(const TFeldGrafik* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    copyOwn(*Source);
}

TFeldGrafik::~TFeldGrafik() = default;

// Shared by both copy constructors and CopyValues, so a new member of this class has to be added
// here once. The byte array is implicitly shared by Qt, so a copy duplicates no picture data until
// one side changes it.
void TFeldGrafik::copyOwn(const TFeldGrafik& Source)
{
    FGrafik = Source.FGrafik;
    FPfad = Source.FPfad;
    FDatei = Source.FDatei;
    FIntern = Source.FIntern;
    FStretch = Source.FStretch;
}

// A source of another field type passes on only its area values; the cast then gives null and this
// field keeps its own picture.
void TFeldGrafik::CopyValues(const TFeldBasis& Source)
{
    TFeldFlaeche::CopyValues(Source);
    if (const auto* grafik = dynamic_cast<const TFeldGrafik*>(&Source))
        copyOwn(*grafik);
}

// Sets the bytes only; FDatei and FPfad are left to the caller. A show bitmap made from the former
// bytes would be stale, so it is dropped.
void TFeldGrafik::SetGrafik(const QByteArray& Bytes)
{
    FGrafik = Bytes;
    FreeShowBitmap();
}

void TFeldGrafik::SetStretch(bool Value)
{
    if (FStretch != Value) {
        FStretch = Value;
        FreeShowBitmap();
    }
}

void TFeldGrafik::LoadFromFile(const QString& FileName)
{
    const QFileInfo info(FileName);
    // Both name parts must be set before LoadMetafile, which finds the file through FullName.
    FDatei = info.fileName();
    FPfad = info.path() + QLatin1Char('/');
    LoadMetafile();
}

void TFeldGrafik::LoadMetafile()
{
    const QString name = FullName();
    // A missing file is passed over, but one that exists and cannot be opened still throws from
    // ReadWholeFile.
    if (!FDatei.isEmpty() && QFileInfo(name).isFile())
        SetGrafik(ReadWholeFile(name));
}

bool TFeldGrafik::LoadFromClipboard()
{
    TExtClipboard clipboard;
    QByteArray bytes;
    // Picture data on the clipboard takes precedence; file names are looked at only when there is
    // none.
    if (clipboard.GetMetafile(bytes)) {
        FDatei = ClipboardName();
        // With no folder, FullName is just the label from ClipboardName, not a path left over from
        // an earlier file.
        FPfad.clear();
        FIntern = true;
        SetGrafik(bytes);
        return true;
    }
    QStringList files;
    if (clipboard.GetMetaFiles(files)) {
        LoadFromFile(files.first());
        return HasGraphic();
    }
    return false;
}

// --- painting

void TFeldGrafik::drawMetafile(TMyGraphics& Graphics, TGPRectF OutRect, float Angle)
{
    if (FGrafik.isEmpty())
        return;
    // OutRect was passed by value, so whatever is changed here stays local and the caller's
    // rectangle, often FRelRect itself, is untouched.
    CalcInnerRect(OutRect);
    const TGraphicsStateGuard state(&Graphics);
    // GDI+ turns clockwise for positive angles, so the negated value turns the picture
    // counter-clockwise: an Angle of 90 becomes a rotation by -90 about the current origin.
    if (Angle != 0)
        Graphics.RotateTransform(-Angle);
    DrawMetafile(&Graphics, FGrafik, OutRect, FStretch, FDatei);
}

void TFeldGrafik::PaintGrafik(TMyGraphics& Graphics, const TGPRectF& OutRect, float Angle)
{
    // The area comes first so that the metafile lies on top of it. Both calls receive the angle,
    // because drawMetafile undoes its own rotation when it returns.
    PaintFlaeche(Graphics, OutRect, Angle);
    drawMetafile(Graphics, OutRect, Angle);
}

void TFeldGrafik::Paint(TMyGraphics& Graphics)
{
    PaintFramed(Graphics, {}, [&] { PaintGrafik(Graphics, FRelRect, FAngle); });
}

void TFeldGrafik::PaintOnBitmap(TMyGraphics& Graphics)
{
    TFeldFlaeche::PaintOnBitmap(Graphics);
    drawMetafile(Graphics, FRelRect, FAngle);
}

void TFeldGrafik::FreeMoveBitmap()
{
    // Asked before the base call and kept, so the answer describes the state before the base class
    // has finished the move.
    const bool resized = SizeChanged();
    TFeldFlaeche::FreeMoveBitmap();
    if (resized)
        FreeShowBitmap();
}

void TFeldGrafik::RemoveImagePathInfos()
{
    TFeldFlaeche::RemoveImagePathInfos();
    FPfad.clear();
}

// --- storing

void TFeldGrafik::_Write(TWriter& Writer)
{
    if (!WriteRecordHead(Writer))
        return;
    TFeldFlaeche::_Write(Writer);
    Writer.WriteBoolean(FStretch);
    Writer.WriteString(FDatei);
    Writer.WriteString(FPfad);
    Writer.WriteFloat(FAbstand);
    // The count goes ahead of the raw bytes because _Read needs it to know how many to take; an
    // empty graphic stores 0 and no bytes.
    Writer.WriteInteger(int64_t(FGrafik.size()));
    Writer.Write(FGrafik.constData(), FGrafik.size());
}

void TFeldGrafik::_Read(TReader& Reader)
{
    TFeldFlaeche::_Read(Reader);
    // Up to version 16 the record holds this flag, and _ReadGrafik later uses it to choose between
    // embedded data and the named file. Newer records carry the bytes themselves, so the flag is
    // not stored.
    FIntern = FileVersion > 16 ? true : Reader.ReadBoolean();
    FStretch = Reader.ReadBoolean();
    FDatei = Reader.ReadString();
    FPfad = Reader.ReadString();
    FAbstand = FileVersion < 13 ? float(Reader.ReadInteger()) : float(Reader.ReadFloat());
    // For older versions the record has no bytes; the field stays empty until one of the
    // _ReadGrafik methods fills it.
    FGrafik.clear();
    if (FileVersion > 16) {
        const int64_t count = Reader.ReadInt64();
        // The count comes from the file: checked against what is left before anything is taken.
        Reader.CheckCount(count);
        FGrafik = Reader.ReadBytes(count);
    }
    FreeShowBitmap();
}

void TFeldGrafik::_ReadGrafik(QIODevice& Stream)
{
    if (FIntern) {
        const qint64 start = Stream.pos();
        // Peeking leaves the position at the start, so the later read takes the header along with
        // the rest.
        const QByteArray head = Stream.peek(MetafileHeaderPeek);
        const qint64 length = MetafileLengthFromHeader(head);
        // The length comes from the data and must fit what is left: with 1000 bytes in the stream
        // and a start at 900, a length of 150 is refused.
        if (length <= 0 || length > Stream.size() - start)
            throw EReadError(errmsg::ReadError());
        SetGrafik(Stream.read(length));
    } else {
        LoadMetafile();
    }
    ShowReadPosition(Stream.pos());
}

void TFeldGrafik::_ReadGrafik(TReader& Reader)
{
    if (FIntern) {
        QByteArray bytes;
        ReadBinaryValue(Reader, [&bytes](QIODevice& stream) { bytes = stream.readAll(); });
        SetGrafik(bytes);
    } else {
        LoadMetafile();
    }
    ShowReadPosition(Reader.Position());
}
