// Fill records of layouts before version 13, written by hand: picture, colours, hatch and the whole descriptor.
#pragma once

#include "fills/fillinfo.h"

#include "tests/fills/fills_test_support.h"

namespace fillstest {

// The picture record of layouts before version 13 without a picture (or with the bytes of Picture, from version 8
// on): no source, an empty output step, the whole picture, no transparency and no effect.
// File names the picture from Folder and Name.
inline void writeOldImageRecord(TWriter& w, int version, const QByteArray* Picture = nullptr,
                                const QString& Folder = QString(), const QString& Name = QString())
{
    if (version >= 8)
        w.WriteBoolean(Picture != nullptr);
    if (version >= 8 && Picture) {
        w.WriteInteger(int32_t(Picture->size()));
        w.Write(Picture->constData(), Picture->size());
    }
    w.WriteString(Folder);
    w.WriteString(Name);
    w.WriteInteger(int32_t(0));
    w.WriteBoolean(false);
    w.WriteInteger(int32_t(0));
    w.WriteBoolean(false);
    w.WriteInteger(int32_t(0));
    w.WriteInteger(int32_t(0));
    w.WriteBoolean(false);
    w.WriteInteger(int32_t(0));
    w.WriteBoolean(true);
    for (int i = 0; i < 4; ++i)
        w.WriteInteger(int32_t(0));
    w.WriteBoolean(false);
    w.WriteBoolean(false);
    w.WriteInteger(int32_t(0));
    if (version >= 8) {
        w.WriteInteger(int32_t(0));
        w.WriteInteger(int32_t(0));
    }
}

// Colours of the old records: red and blue as Windows colours; before version 10 the second is the
// transparent marker, from 10 on blue at alpha 0x80. Gradient kind 4 (horizontal).
inline void writeOldColours(TWriter& w, int version)
{
    if (version < 10) {
        w.WriteInteger(int32_t(0x000000FF));
        w.WriteInteger(int32_t(0x10FFFFFF));
    } else {
        w.WriteInteger(int32_t(0x000000FF));
        w.WriteInteger(int32_t(0x00FF0000));
        w.WriteInteger(int32_t(255));
        w.WriteInteger(int32_t(0x80));
    }
    w.WriteInteger(int32_t(bfHorz));
}

// Cross hatch, green on white at alpha 0.
inline void writeOldHatch(TWriter& w)
{
    for (int32_t v : {int32_t(HatchStyleCross), 0x0000FF00, 255, 0x00FFFFFF, 0})
        w.WriteInteger(v);
}

// The descriptor record of versions 3 to 12: DoFill where the type keeps it, the old kind, the colours, an
// unknown texture name, the hatch from version 10 on and an empty picture.
inline QByteArray oldFillRecord(int version, int32_t kind, TFillReadType type, const QByteArray* Picture = nullptr)
{
    return written([&](TWriter& w) {
        if (type == frtReadFirst)
            w.WriteBoolean(true);
        w.WriteInteger(kind);
        writeOldColours(w, version);
        w.WriteString(QStringLiteral("Keine solche Textur"));
        if (version >= 10)
            writeOldHatch(w);
        writeOldImageRecord(w, version, Picture);
        if (type == frtReadLast)
            w.WriteBoolean(true);
    });
}

} // namespace fillstest
