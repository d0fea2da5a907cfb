// The pictures of the text tool bars that the text-style list lacks: colours, alignments and lists, drawn in code.
#pragma once

class TMyImageList;

enum TRichToolImage : int {
    rtiFarbe,
    rtiHgFarbe,
    rtiLinks,
    rtiZentriert,
    rtiRechts,
    rtiBlock,
    rtiBullet,
    rtiNummern,
};

// A 22 × 22 list in the order above, made once after the application object exists.
TMyImageList& RichToolImages();
