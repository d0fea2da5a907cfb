// The RTF control words the reader acts on, and their look-up.
#pragma once

#include <cstdint>
#include <string_view>

// The words the rich edit writes, numbered in the order of their actions (1 to 61), then the words of
// foreign RTF that the reader must step over (destinations that hold no text, and binary data) or reads in
// its own way (table cells and rows, character shading).
enum TRTFWord : uint8_t {
    rwUnknown = 0,
    rwRtf,
    rwAnsicpg,
    rwDeff,
    rwDeflang,
    rwViewkind,
    rwUc,
    rwLang,
    rwTb,
    rwAnsi,
    rwFnil,
    rwFcharset,
    rwRed,
    rwGreen,
    rwBlue,
    rwPnlvlblt,
    rwPnlvlbody,
    rwFonttbl,
    rwColortbl,
    rwF,
    rwFs,
    rwCf,
    rwHighlight,
    rwPlain,
    rwB,
    rwI,
    rwStrike,
    rwUl,
    rwUld,
    rwUlnone,
    rwSuper,
    rwSub,
    rwNosupersub,
    rwPar,
    rwPard,
    rwQl,
    rwQr,
    rwQc,
    rwQj,
    rwFi,
    rwLi,
    rwRi,
    rwTqr,
    rwTqc,
    rwTqdec,
    rwTldot,
    rwTlhyph,
    rwTlul,
    rwTlth,
    rwTleq,
    rwTx,
    rwTab,
    rwLine,
    rwPntext,
    rwBullet,
    rwLquote,
    rwRquote,
    rwLdblquote,
    rwRdblquote,
    rwEmdash,
    rwEndash,
    rwU,
    rwSkipDestination,
    rwBin,
    rwCell,
    rwRow,
    rwChcbpat,
};

// The word of a control word's letters; rwUnknown for any other.
TRTFWord RTFControlWord(std::string_view letters);

// Special characters: the character a word stands for, 0 for other words.
char16_t RTFSpecialCharacter(TRTFWord word);
