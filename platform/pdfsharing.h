// PDF files with each repeated object written once: the shading functions, shadings and patterns of a gradient that
// every card of a print run draws alike.
#pragma once

#include <vector>

class QIODevice;

// Copies the PDF file Source (as Qt's PDF writer makes it: one cross-reference table, no object streams) to Out,
// leaving out every object that repeats an earlier one: a dictionary without a stream, equal byte for byte once its
// references are turned to the objects kept. References to it then name the earlier one, and its number becomes a
// free entry. An object named before it is written stays, as does all of a file of another form, which is copied as
// it is. False when Source cannot be read or Out not written.
bool CopyPdfSharingRepeats(QIODevice& Source, QIODevice& Out);

// One file of Qt's PDF writer made of several such files (the pieces of a long print run, each begun where the last
// ended): their pages in order under one page tree, numbered anew, the first piece's document information kept, and
// every dictionary that repeats an earlier one, of any piece, left out as above. False when a piece is of another
// form or cannot be read, or Out not written. A single piece is copied as by CopyPdfSharingRepeats.
bool CopyPdfPiecesSharingRepeats(const std::vector<QIODevice*>& Pieces, QIODevice& Out);
