// Named bitmaps of the program, each made once and kept for the program's lifetime.
#pragma once

#include <QImage>
#include <QString>

// The bitmap of a name, in any case ("bbok" and "BBOK" give the same object); the caller does not own it.
// Names: "BM_EXIT", "BM_BACK", "BM_HELP" and the classic dialog glyphs "BBOK", "BBCANCEL", "BBHELP", "BBYES",
// "BBNO", "BBCLOSE", "BBABORT", "BBRETRY", "BBIGNORE", "BBALL". Another name raises EResNotFound and caches nothing.
const QImage& GetResBitmap(const QString& Name);
