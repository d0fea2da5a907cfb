// A page of rich text as the rich edit writes it, shared by the RTF benchmarks.
#pragma once

#include <QByteArray>

namespace benchrtf {

// About 450 words as the rich edit writes them: paragraphs in two fonts, bold, italic, underlined and
// coloured words, a highlighted phrase, a bulleted list and a price list with dot leaders.
inline QByteArray page()
{
    const char* words[] = {"Einladung", "zum",        "Sommerfest", "mit",      "Kaffee", "und", "Kuchen,",
                           "Musik",     "Tanz-Abend", "bis",        "sp\\'e4t", "in",     "die", "Nacht."};
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
                     "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset0 Times New Roman;}}"
                     "{\\colortbl ;\\red200\\green0\\blue0;\\red0\\green0\\blue160;\\red255\\green255\\blue0;}"
                     "\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs36 Sommerfest\\b0\\fs20\\par\\pard\\qj ";
    int count = 0;
    auto addWords = [&](int n) {
        for (int i = 0; i < n; ++i, ++count) {
            const QByteArray word = words[count % 14];
            switch (count % 23) {
            case 3: rtf += "\\b " + word + "\\b0 "; break;
            case 7: rtf += "\\i " + word + "\\i0 "; break;
            case 11: rtf += "\\ul " + word + "\\ulnone "; break;
            case 15: rtf += "\\cf1 " + word + "\\cf0 "; break;
            case 19: rtf += "\\highlight3 " + word + "\\highlight0 "; break;
            default: rtf += word + " "; break;
            }
        }
    };
    for (int paragraph = 0; paragraph < 4; ++paragraph) {
        rtf += paragraph % 2 ? "\\f2\\fs24 " : "\\f0\\fs20 ";
        addWords(80);
        rtf += "\\par\r\n";
    }
    rtf += "\\pard\\f0\\fs20 ";
    for (int item = 0; item < 5; ++item) {
        rtf += "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li360 ";
        addWords(10);
        rtf += "\\par\r\n";
    }
    rtf += "\\pard\\tqr\\tldot\\tx6000 ";
    for (int line = 0; line < 8; ++line) {
        addWords(3);
        rtf += "\\tab " + QByteArray::number(line * 3 + 2) + ",50\\par\r\n";
    }
    rtf += "}";
    return rtf;
}

} // namespace benchrtf
