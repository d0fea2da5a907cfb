// The RTF control words the reader acts on: one constant table sorted for binary search.
#include "text/richtext/rtfcontrolwords.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using TEntry = std::pair<std::string_view, TRTFWord>;

// Sorted by the letters; a constant, so readers on several threads share it.
constexpr std::array Words{
    TEntry{"ansi", rwAnsi},
    TEntry{"ansicpg", rwAnsicpg},
    TEntry{"b", rwB},
    TEntry{"bin", rwBin},
    TEntry{"blue", rwBlue},
    TEntry{"bullet", rwBullet},
    TEntry{"cell", rwCell},
    TEntry{"cf", rwCf},
    TEntry{"chcbpat", rwChcbpat},
    TEntry{"colortbl", rwColortbl},
    TEntry{"deff", rwDeff},
    TEntry{"deflang", rwDeflang},
    TEntry{"emdash", rwEmdash},
    TEntry{"endash", rwEndash},
    TEntry{"f", rwF},
    TEntry{"fcharset", rwFcharset},
    TEntry{"fi", rwFi},
    TEntry{"fldinst", rwSkipDestination},
    TEntry{"fnil", rwFnil},
    TEntry{"fonttbl", rwFonttbl},
    TEntry{"footer", rwSkipDestination},
    TEntry{"footerf", rwSkipDestination},
    TEntry{"footerl", rwSkipDestination},
    TEntry{"footerr", rwSkipDestination},
    TEntry{"footnote", rwSkipDestination},
    TEntry{"fs", rwFs},
    TEntry{"green", rwGreen},
    TEntry{"header", rwSkipDestination},
    TEntry{"headerf", rwSkipDestination},
    TEntry{"headerl", rwSkipDestination},
    TEntry{"headerr", rwSkipDestination},
    TEntry{"highlight", rwHighlight},
    TEntry{"i", rwI},
    TEntry{"info", rwSkipDestination},
    TEntry{"lang", rwLang},
    TEntry{"ldblquote", rwLdblquote},
    TEntry{"li", rwLi},
    TEntry{"line", rwLine},
    TEntry{"listoverridetable", rwSkipDestination},
    TEntry{"listtable", rwSkipDestination},
    TEntry{"lquote", rwLquote},
    TEntry{"nosupersub", rwNosupersub},
    TEntry{"object", rwSkipDestination},
    TEntry{"par", rwPar},
    TEntry{"pard", rwPard},
    TEntry{"pict", rwSkipDestination},
    TEntry{"plain", rwPlain},
    TEntry{"pnlvlblt", rwPnlvlblt},
    TEntry{"pnlvlbody", rwPnlvlbody},
    TEntry{"pntext", rwPntext},
    TEntry{"qc", rwQc},
    TEntry{"qj", rwQj},
    TEntry{"ql", rwQl},
    TEntry{"qr", rwQr},
    TEntry{"rdblquote", rwRdblquote},
    TEntry{"red", rwRed},
    TEntry{"revtbl", rwSkipDestination},
    TEntry{"ri", rwRi},
    TEntry{"row", rwRow},
    TEntry{"rquote", rwRquote},
    TEntry{"rtf", rwRtf},
    TEntry{"shp", rwSkipDestination},
    TEntry{"strike", rwStrike},
    TEntry{"stylesheet", rwSkipDestination},
    TEntry{"sub", rwSub},
    TEntry{"super", rwSuper},
    TEntry{"tab", rwTab},
    TEntry{"tb", rwTb},
    TEntry{"tldot", rwTldot},
    TEntry{"tleq", rwTleq},
    TEntry{"tlhyph", rwTlhyph},
    TEntry{"tlth", rwTlth},
    TEntry{"tlul", rwTlul},
    TEntry{"tqc", rwTqc},
    TEntry{"tqdec", rwTqdec},
    TEntry{"tqr", rwTqr},
    TEntry{"tx", rwTx},
    TEntry{"u", rwU},
    TEntry{"uc", rwUc},
    TEntry{"ul", rwUl},
    TEntry{"uld", rwUld},
    TEntry{"ulnone", rwUlnone},
    TEntry{"viewkind", rwViewkind},
};

// Compares the letters alone, byte by byte, so the enum value never affects the order. The static
// check and the look-up share this function because a binary search is only right in the order the
// table was sorted by. A prefix comes before its longer words: "f", "fcharset", "fi".
constexpr bool byLetters(const TEntry& a, const TEntry& b)
{
    return a.first < b.first;
}

// Equal neighbours pass this check. If a word stood in the table twice, the look-up would return
// the first of the two.
static_assert(std::is_sorted(Words.begin(), Words.end(), byLetters), "control words must stay sorted");
// The sum is 83 entries; adding or removing a word means changing its group's number here. The 18
// skipped destinations are separate entries that share one value, so the table is longer than the
// enum.
static_assert(Words.size() == 61 + 18 + 1 + 3,
              "61 words of the rich edit, 18 skipped destinations, binary data, cells, rows and character shading");

} // namespace

// Expects the bare letters, without backslash or numeric parameter, in exact case: "Par" sorts
// before "ansi", matches nothing and gives rwUnknown.
TRTFWord RTFControlWord(std::string_view letters)
{
    // The rwUnknown in the probe only fills the pair; byLetters never reads it.
    const auto it = std::lower_bound(Words.begin(), Words.end(), TEntry{letters, rwUnknown}, byLetters);
    // The search yields the first entry not less than the letters, which need not be equal: "foo"
    // lands on "footer" and must be refused. Letters past "viewkind" give end(), so that test has
    // to come before the dereference.
    return it != Words.end() && it->first == letters ? it->second : rwUnknown;
}

// Takes the result of RTFControlWord; 0 tells the caller that the word needs other handling, as
// for rwTab, rwLine and rwUnknown.
char16_t RTFSpecialCharacter(TRTFWord word)
{
    switch (word) {
    case rwBullet: return u'\u2022';
    case rwLquote: return u'\u2018';
    case rwRquote: return u'\u2019';
    case rwLdblquote: return u'\u201C';
    case rwRdblquote: return u'\u201D';
    case rwEmdash: return u'\u2014';
    case rwEndash: return u'\u2013';
    default: return 0;
    }
}
