// Printing a card on the program's printer: how each card kind's pages and areas are placed on the sheet, which
// go on the front and which on the back, one printer job per sheet side.
#pragma once

#include "fields/card/kartentypes.h"

#include <QList>

#include <functional>

class QString;
class QWidget;
class TFWKFelder;
class TLayoutBereich;
class TLayoutKarte;
class TMyGraphics;

// The side argument of a card print.
enum TDruckSeite : int {
    dsBeide = 0,  // front, the turn-sheet question, back
    dsVorne = 1,  // the front (outside) only
    dsHinten = 2, // the back (inside) only
};

class TKartenDruck {
public:
    TKartenDruck(TLayoutKarte& Karte, TFWKFelder& Felder) : FKarte(Karte), FFelder(Felder) {}

    // Asked between front and back when both sides print: True prints the back. Unset, the back follows.
    std::function<bool()> AskRueckseite;

    // Prints the card once; kinds without a back print their front whatever the side.
    void PrintKarte(int Side);
    // Whether the card's kind prints a back job.
    static bool HatRueckseite(int KartenArt);

private:
    void frontJob();
    void backJob();

    TLayoutKarte& FKarte;
    TFWKFelder& FFelder;
};

// The card panels of the outside page of a kind in the order its front job paints them, a later one over an
// earlier one; the sheet picture paints them in the same order.
QList<TSeitenTyp> AussenFolge(TKartenArt Art);

// An area of a card page as every output shows it: its background, then its fields as the page prints them, at
// the area's place on its page, turned by half a turn within its rectangle when it prints turned and NoFlip is not
// set. The print runs and the sheet picture paint their areas through it.
void PaintBereich(TMyGraphics& Graphics, TLayoutBereich& Bereich, bool NoFlip);

// Asks for the name of a file to write (a save dialog run through the modal runner); Proposal is the file
// proposed, or a folder (ending in "/") to open without a name, Suffix the extension added when the name has none.
// Empty when cancelled.
QString AskOutputFileName(QWidget* Parent, const QString& Title, const QString& Proposal, const QString& Filter,
                          const QString& Suffix);
// Asks where a print run on the PDF printer writes its file, proposing the layout's name (a layout never saved:
// "Ohne Namen") in the last layout folder. Empty when cancelled.
QString AskPdfFileName(QWidget* Parent);
