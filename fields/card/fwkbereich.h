// An area of a card page: the card panel it shows and where its mark sits on the kind's scheme picture.
#pragma once

#include "document/layout/layoutbereich.h"
#include "fields/card/kartentypes.h"
#include "platform/wintypes.h"

class TFWKBereich : public TLayoutBereich {
public:
    TFWKBereich(TBereichTyp BereichTyp, TLayoutBasisSeite* Seite, TSeitenTyp SeitenTyp, int ImageIdx);

    TSeitenTyp SeitenTyp() const { return FSeitenTyp; }
    bool AufAussenS() const { return FAufAussenS; }
    const TPoint& MarkPos() const { return FMarkPos; }

    // Old cards (program version below 9) stored size and flags; newer records hold none: the card kind sets them.
    void ReadValues(TReader& Reader) override;
    void WriteValues(TWriter& Writer) override {}

    // Lays the area out for a card kind; the bleed of its sides is added to the size, not to the offset. The
    // paint rectangle follows at the next MoveBack or MoveToOffset. Returns the size after bleed.
    TGPSizeF SetDefault(const QString& Name, TSeitenTyp SeitenTyp, float Breite, float Hoehe, float OffsetX,
                        float OffsetY, bool FlipShow, bool FlipPrint, bool Rueckseite, bool Aussenseite,
                        TAnschnSeiten AnschnSeiten, int MarkX, int MarkY);

private:
    TSeitenTyp FSeitenTyp;
    bool FAufAussenS = false;
    TPoint FMarkPos;
};
