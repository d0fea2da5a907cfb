// The program's field list: text and variable-text fields, old text conversion, pasting from the clipboard,
// moving fields to a new card kind's areas and mail-merge refresh.
#pragma once

#include "fields/card/kartentypes.h"
#include "fields/felder/felder.h"

#include <QList>

#include <functional>

class TLayoutBereich;
class TLayer;
struct TLayoutCanvas;

class TFWKFelder : public TFelder {
public:
    explicit TFWKFelder(TPreviewBasis* Preview);

    // The quantity-text field an old text field holding a quantity text stands for, under the same ID.
    std::unique_ptr<TFeldBasis> CreateMengenText(const TFeldBasis& TextFeld) override;

    // Pastes the fields on the clipboard into Bereich, "TQM: ZLM-Field" preferred. False without field data.
    // The records are read in full before anything changes: a damaged record raises its read error and leaves
    // the list, the layers and the selection as they were.
    bool ClipboardPaste(TLayoutBereich* Bereich);
    // The same from the bytes of a field section, already taken from the clipboard.
    void PasteStream(const QByteArray& Data, TLayoutBereich* Bereich);
    // After a change of card kind: every field whose page type lies elsewhere in the new kind moves there.
    void ChangeBereich(TKartenArt KartenArt);
    // After the new kind is laid out: a field reaching out of its area moves in by as little as it takes (a field
    // larger than its area lies at the area's left or top edge), so that it is seen and printed with its panel.
    void MoveIntoBereiche();
    // The mail-merge data, the record or the edit mode changed: fields drop what they cached of it.
    void ResetSerienTexte();

    // Records the pasted fields (then the selection) as one undo step "aus Zwischenablage einfügen"; the
    // program's edit helper installs it.
    std::function<void(const QList<TFeldBasis*>& Pasted)> OnUndoPaste;
};

// The program's field list.
TFelder* GetFelder();
// The active layer of the page being edited (nil when no layer list is current).
TLayer* CurrentLayer();

// --- Hit tests and handles limited to a set of card pages (the sheet view shows several at once)
bool IsHitInSeiten(const TFeldBasis& Feld, int X, int Y, TSeiten Seiten);
TFeldBasis* IsHitInSeiten(TLayer& Layer, int X, int Y, TSeiten Seiten, TFeldBasis* AktFeld);
void PaintMarksInSeiten(TLayer& Layer, TLayoutCanvas& Canvas, TSeiten Seiten, bool Drehen);
