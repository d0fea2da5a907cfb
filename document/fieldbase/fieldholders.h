// The one way out of a field: whoever keeps a field of the layout beyond the field list (the selection, the
// properties panel and its frames, an open field dialog, the main window) hears here when it leaves, while it is
// still whole, and lets go.
#pragma once

class TFeldBasis;
class TFelderBasis;

class TFieldHolder {
public:
    // Registers and unregisters itself; a holder that goes while the others are being told is skipped.
    TFieldHolder();
    virtual ~TFieldHolder();
    TFieldHolder(const TFieldHolder&) = delete;
    TFieldHolder& operator=(const TFieldHolder&) = delete;

    // Feld leaves List (nil: every field of List leaves, as the list is cleared). Called on the GUI thread before
    // the field can be freed; nothing may be recorded on the field any more.
    virtual void FieldLeaving(const TFelderBasis& List, TFeldBasis* Feld) = 0;

protected:
    // Whether Held is one of the fields that leave: Leaving itself, or with nil any field of List.
    static bool Leaves(const TFelderBasis& List, const TFeldBasis* Leaving, const TFeldBasis* Held);
};

// Tells every holder; the field list calls it whenever a field leaves it, freed or handed to a caller. Fields of a
// list outside the GUI thread have no holders.
void TellFieldLeaving(const TFelderBasis& List, TFeldBasis* Feld);
