// The TIFF codec's library, loaded with the first TIFF picture (DecodeTiff and EncodeTiff are in imagecodecs.h).
#pragma once

#include <QString>

// Tests: the library file TIFF pictures are read and written with from the next picture on ("" for the usual one).
void SetTiffLibraryForTesting(const QString& FileName);
