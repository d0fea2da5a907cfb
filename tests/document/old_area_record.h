// An area record of layouts before version 13, written by hand, for the readers of old layouts and cards.
#pragma once

#include "foundation/filer.h"
#include "foundation/filerhelpers.h"
#include "tests/fills/old_fill_records.h"

#include <QBuffer>

// An area record of the old form (files 3 to 12): own values, integer margins, fill kind, colours, texture name,
// font choice, hatch from version 10, old font, picture.
inline QByteArray oldAreaRecord(int Version, int32_t OldFillKind)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter w(&buffer);
        for (double v : {900.0, 500.0, 0.0, 0.0})
            w.WriteFloat(v);
        w.WriteBoolean(false);
        w.WriteBoolean(false);
        for (int32_t v : {1, 2, 3, 4})
            w.WriteInteger(v);
        w.WriteInteger(OldFillKind);
        fillstest::writeOldColours(w, Version);
        w.WriteString(QString());
        w.WriteBoolean(true);
        if (Version >= 10)
            fillstest::writeOldHatch(w);
        w.WriteString(QStringLiteral("Arial"));
        w.WriteInteger(int32_t(9));
        w.WriteInteger(int32_t(0));
        WriteFontStyle(w, TFontStyles{fsBold});
        fillstest::writeOldImageRecord(w, Version);
    }
    return buffer.data();
}
