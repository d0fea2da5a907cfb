// Enumerations, special characters and request callbacks of the formatted text.
#pragma once

#include "foundation/boolstate.h"
#include "text/glyphs/justification.h"

#include <QString>

#include <functional>

// What ends a part or a sub-part; the ordinals are stored. Values above mfttSpace end a line.
enum TMFTTerminator : int {
    mfttNone,        // the run ends inside a word
    mfttVarBreak,    // end of a variable or function part
    mfttHyphen,      // after a "-" that belongs to the run
    mfttSoftHyphen,  // at a soft hyphen
    mfttSpace,       // at a blank
    mfttLinefeed,    // a blank at which the line was broken (layout only)
    mfttHyphenBreak, // a hyphen or soft hyphen at which the line was broken (layout only)
    mfttCharBreak,   // a forced break inside a word or after a variable (layout only)
    mfttReturn,      // a manual line break
    mfttParaEnd,     // end of the paragraph
};
constexpr int MFTTerminatorMax = mfttParaEnd;

// The first member marks mixed values of a selection.
enum TMyFormTextUnderline : int {
    mftuDifferent,
    mftuNone,
    mftuSingle,
    mftuDouble,
    mftuBoldLine,
    mftuDotted,
    mftuBoldDotted,
    mftuDashed,
    mftuBoldDashed,
};
constexpr int MyFormTextUnderlineMax = mftuBoldDashed;

// The first member marks mixed values of a selection; a paragraph lays it out as single spacing.
enum TMyFormTextLineDistance : int {
    mftldDifferent,
    mftldEinzeilig,
    mftldAnderthalb,
    mftldZweizeilig,
    mftldProportional,
    mftldMindestens,
    mftldDurchschuss,
};
constexpr int MyFormTextLineDistanceMax = mftldDurchschuss;

// The text a variable or function part holds in place of its characters.
constexpr char16_t MFTVarPartChar = 0x00A4;
// The soft hyphen of the formatted text.
constexpr char16_t MFTSoftHyphen = 0x00A6;
// Guillemets: plain text for SetText names a variable between "»" and "«"; AsString writes "«name»".
constexpr char16_t MFTGuillemetLeft = 0x00AB;
constexpr char16_t MFTGuillemetRight = 0x00BB;
// The capital sharp s, used for "ß" in capitals where the font has it.
constexpr char16_t MFTCapitalSharpS = 0x1E9E;

class TMyFormText;

// The owner of a text answers a variable's value, a function's value, and whether a text in braces is a function.
using TMFTVarRequest = std::function<void(TMyFormText* sender, const QString& varName, QString& varText)>;
using TMFTFuncRequest = std::function<void(TMyFormText* sender, const QString& funcText, QString& funcValue)>;
using TMFTFuncTextOK = std::function<void(TMyFormText* sender, const QString& funcText, bool& isFuncText)>;
