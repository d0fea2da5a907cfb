// RTF reader: the subset the rich edit writes, read into a document; foreign and damaged RTF read as far as it goes.
#pragma once

#include "text/richtext/rtfdocument.h"

#include <QByteArray>

#include <memory>

// Limits of what a document holds, as the rich edit holds them.
constexpr int RTFMaxGroupDepth = 100; // deeper groups are skipped
constexpr int RTFMaxTabStops = 32;    // per paragraph
constexpr int RTFMaxTwips = 31680;    // indents and tab positions, 22 inches either way
constexpr float RTFMinFontSize = 1;
constexpr float RTFMaxFontSize = 1638;

// Reads the group that starts at the first "{" of the 8-bit text (which ends at its first zero byte);
// null when there is no "{". Never throws for bad input: it keeps what it could read.
std::unique_ptr<TRTFDocument> ReadRTF(const QByteArray& rtf);
