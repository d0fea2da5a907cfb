// The area dialog: margins, background fill and font of one area, optionally passed on to the other pages.
#pragma once

#include "properties/dialogs/dlglayoutteil.h"
#include "widgets/extdialog.h"

#include <functional>

class QCheckBox;
class TDlgBereichLayout;
class TFloatInput;
class TLayoutBereich;

// The host's titles for the dialog and its font frame (which of card, page, outside or inside page the area
// inherits from).
using TSetBereichLayout = std::function<void(TDlgBereichLayout* Sender, TLayoutBereich* Bereich)>;

class TDlgBereichLayout : public TDlgLayoutTeil {
    Q_OBJECT
public:
    explicit TDlgBereichLayout(QWidget* Parent = nullptr);

    // The one dialog of the program run, made on first use.
    static TDlgBereichLayout* Instance();
    // Edits the area; ZeigeAlleSeiten shows "Alle Angaben auch auf die anderen Seiten übertragen.", which the host
    // reads afterwards. On "Übernehmen" one undo step holds the area as it was, the area takes the values and the
    // layout is marked modified. True then; "Verwerfen" changes nothing.
    static bool Execute(TLayoutBereich* LayoutBereich, const TSetBereichLayout& OnSetBereichLayout,
                        bool ZeigeAlleSeiten, TLayoutBereich* Bereich);

    // The steps of Execute, for tests that drive the dialog without a nested loop.
    void Prepare(TLayoutBereich* LayoutBereich, const TSetBereichLayout& OnSetBereichLayout, bool ZeigeAlleSeiten,
                 TLayoutBereich* Bereich);
    void Finish(int Result);

    TLayoutBereich* Bereich() const { return FBereich; }

    QCheckBox* CBAlleSeiten;
    TFloatInput* FILinks;
    TFloatInput* FIRechts;
    TFloatInput* FIOben;
    TFloatInput* FIUnten;
    TExtDialog MsgRangeError;

private:
    TLayoutBereich* FLayoutBereich = nullptr;
    TLayoutBereich* FBereich = nullptr;
    bool FZeigeAlleSeiten = false;
};
