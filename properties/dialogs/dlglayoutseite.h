// The page dialog: background fill and font of one page of the card, which its areas and fields inherit.
#pragma once

#include "properties/dialogs/dlglayoutteil.h"

class TLayoutBasisSeite;

class TDlgLayoutSeite : public TDlgLayoutTeil {
    Q_OBJECT
public:
    explicit TDlgLayoutSeite(QWidget* Parent = nullptr);

    // Edits the page's fill and font; on "Übernehmen" one undo step holds the page as it was, the page takes the
    // values and the layout is marked modified. True then; "Verwerfen" changes nothing.
    static bool Execute(TLayoutBasisSeite* Seite);

    // The steps of Execute, for tests that drive the dialog without a nested loop.
    void Prepare(TLayoutBasisSeite* Seite);
    void Finish(int Result);

private:
    TLayoutBasisSeite* FSeite = nullptr;
};
