// The program's button pictograms and message symbols, drawn in code in one plain style.
#pragma once

#include <QImage>

// Number of button kinds that have a pictogram (kind 1 .. 87) and of message-symbol indexes (0 .. 49).
constexpr int KindPictogramCount = 87;
constexpr int DialogSymbolCount = 50;

// Symbol indexes of the message types.
constexpr int SymbolError = 8;
constexpr int SymbolInformation = 19;
constexpr int SymbolWarning = 25;
constexpr int SymbolQuestion = 45;

// The pictogram of a button kind (1 .. 87) as a Size × Size premultiplied ARGB image; Disabled gives the greyed,
// flat look of the classic disabled glyphs. A kind outside the range gives a transparent image.
QImage KindPictogram(int Kind, int Size, bool Disabled = false);
// The message symbol of an index (0 .. 49): error, information, warning and question at their indexes, a picture
// of its own at every other index (marks on discs, boxes and bubbles; documents, folders, disks and printers with a
// badge; tools). An index outside the range gives a transparent image.
QImage DialogSymbol(int Index, int Size);
// The two small images of the 16-pixel standard list: 0 a close cross, 1 a check mark.
QImage SmallPictogram(int Index, int Size);
