// The RTF fixtures of the reader's tests, shared with the rich edit's round trip.
#pragma once

namespace rtftest {

// What the rich edit writes for one paragraph of 10-point Arial.
const char* const typicalRichEdit =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 Hello world\\par\r\n}\r\n";

// One row of the reader's text table: an RTF input and the runs and paragraphs it must produce.
// Rows are filled by position, so the order of the fields matters, and a new field belongs at the
// end with a default. The pointers refer to string literals, which live as long as the program, so
// a row owns nothing and can be copied freely.
struct TTextCase {
    const char* name;
    // Backslashes are doubled for C++, so \\'e4 in the source reaches the reader as \'e4, the byte
    // for ä in the Western code page. Some rows are broken on purpose: they lack a closing brace,
    // stop in the middle of an escape or announce 999 binary bytes where three follow. Completing
    // them would remove the case they test. In the row with \bin3 the three bytes {}} are data, so
    // they close no group and the text goes on with b.
    const char* rtf;
    const char* expected; // describe() of the document, UTF-8
    // With -1 the input ends at its terminating zero, as in any C string. The row with a zero byte
    // inside gives 16, counting everything from the first brace to the last, because a plain
    // string length would stop after the 8 bytes up to the a and the reader would never meet the
    // zero. Change the number together with that text.
    int length = -1;      // bytes of the RTF when it holds a zero byte
};

// Texts of the runs: how words, escapes, special characters and groups become runs and paragraphs.
const TTextCase textCases[] = {
    {"rich edit: one run per word with its space, empty last paragraph", typicalRichEdit, "Hello |world|\xC2\xB6"},
    {"escaped byte in the code page", "{\\rtf1 B\\'e4r\\par}", "B\xC3\xA4r|\xC2\xB6"},
    {"upper-case hex digits", "{\\rtf1 \\'C4\\'d6\\par}", "\xC3\x84\xC3\x96|\xC2\xB6"},
    {"u with a question mark", "{\\rtf1 \\u8364?\\par}", "\xE2\x82\xAC|\xC2\xB6"},
    {"u keeps its character, the escaped replacement goes", "{\\rtf1 \\u8364\\'80\\par}", "\xE2\x82\xAC|\xC2\xB6"},
    {"u skips as many replacements as uc says", "{\\rtf1\\uc2 \\u8364ab\\par}", "\xE2\x82\xAC|\xC2\xB6"},
    {"uc 0: nothing skipped, the space ends the word", "{\\rtf1\\uc0 \\u8364 x\\par}",
     "\xE2\x82\xAC"
     "x|\xC2\xB6"},
    {"negative u is the upper half of 16 bits", "{\\rtf1 \\u-4064?\\par}", "\xEF\x80\xA0|\xC2\xB6"},
    {"uc ends with its group", "{\\rtf1{\\uc3 a}\\u8364?b\\par}",
     "a|\xE2\x82\xAC"
     "b|\xC2\xB6"},
    {"quotes and dashes", "{\\rtf1 \\lquote a\\rquote  \\ldblquote b\\rdblquote \\emdash\\endash\\bullet\\par}",
     "\xE2\x80\x98"
     "a\xE2\x80\x99 |\xE2\x80\x9C"
     "b\xE2\x80\x9D\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2|\xC2\xB6"},
    {"unknown word with its number leaves no text", "{\\rtf1 a\\sa200 b\\par}", "a|b|\xC2\xB6"},
    {"unknown negative number", "{\\rtf1 a\\sb-120 b\\par}", "a|b|\xC2\xB6"},
    {"escaped braces and backslash are text and open no group", "{\\rtf1 x\\{y\\}\\\\z\\par}", "x{y}\\z|\xC2\xB6"},
    {"escaped brace byte is text", "{\\rtf1 a\\'7bb\\'7dc\\par}", "a{b}c|\xC2\xB6"},
    {"backslash before another character is dropped", "{\\rtf1 a\\#b\\par}", "a#b|\xC2\xB6"},
    {"non-breaking space, optional and non-breaking hyphen stay within the word",
     "{\\rtf1 12,50\\~EUR Silben\\-trennung Tanz\\_Abend\\par}",
     "12,50\xC2\xA0"
     "EUR |Silben\xC2\xAD"
     "trennung |Tanz\xE2\x80\x91"
     "Abend|\xC2\xB6"},
    {"tab and line runs", "{\\rtf1 a\\tab b\\line c\\par}", "a|\xE2\x86\x92|b|\xE2\x86\xB5|c|\xC2\xB6"},
    {"line breaks of the input are no text", "{\\rtf1 a\r\nb\tc\\par}", "abc|\xC2\xB6"},
    {"two paragraphs", "{\\rtf1 one\\par two\\par}", "one|\xC2\xB6two|\xC2\xB6"},
    {"starred destination skipped", "{\\rtf1{\\*\\generator Writer 1.0;}a\\par}", "a|\xC2\xB6"},
    {"starred destination with escaped braces skipped", "{\\rtf1{\\*\\x a\\}b\\{}c\\par}", "c|\xC2\xB6"},
    {"style sheet, info, picture, header, footnote, lists skipped",
     "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}{\\pict\\pngblip 89504e47}"
     "{\\header H}{\\footnote F}{\\listtable{\\list x}}{\\fldinst HYPERLINK}a\\par}",
     "a|\xC2\xB6"},
    {"binary data skipped by its count", "{\\rtf1 a\\bin3 {}}b\\par}", "a|b|\xC2\xB6"},
    {"binary data in a skipped picture", "{\\rtf1{\\pict\\bin4 }}{a}b\\par}", "b|\xC2\xB6"},
    {"binary count past the end stops there", "{\\rtf1 a\\bin999 xyz", "a|"},
    {"colour parts outside the table leave no digits", "{\\rtf1 a\\fcharset0\\red255 b\\par}", "a|b|\xC2\xB6"},
    {"text without par stays", "{\\rtf1 abc}", "abc|"},
    {"text of an unclosed group stays", "{\\rtf1 abc", "abc|"},
    {"a group's text is flushed at its end", "{\\rtf1{abc}def\\par}", "abc|def|\xC2\xB6"},
    {"nothing after the outer group", "{\\rtf1 a}}} b\\par}", "a|"},
    {"text before the first brace is not read", "xyz{\\rtf1 a\\par}", "a|\xC2\xB6"},
    {"zero byte ends the text", "{\\rtf1 a\0 b\\par}", "a|", 16},
    {"escaped zero is nothing", "{\\rtf1 a\\'00b\\par}", "ab|\xC2\xB6"},
    {"escaped control characters are no text", "{\\rtf1 a\\'0ab\\'09c\\u10?d\\par}", "abcd|\xC2\xB6"},
    {"truncated escape", "{\\rtf1 a\\'4", "a|"},
    {"backslash at the very end", "{\\rtf1 a\\", "a|"},
};

// Documents of the reader's format tests: character words, groups, paragraph words and tabs, tables, bullets and
// clamped numbers.
const char* const formatFixtures[] = {
    "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
    "\\f1\\fs24\\cf1\\highlight2 a \\b b \\i\\ul c \\uld d \\ulnone\\strike e \\strike0\\super f "
    "\\sub g \\nosupersub\\b0\\i0 h \\b\\i\\plain i \\fs21 j \\b1 k \\b0 l\\par}",
    "{\\rtf1 a {\\b\\i\\fs40\\cf1\\highlight1\\ul bold} c \\b d {e} f\\b0  g\\par}",
    "{\\rtf1\\pard\\qj\\fi-360\\li720\\ri144\\tqr\\tldot\\tx2880\\tqdec\\tx4320\\tqc\\tlhyph\\tx5000"
    "\\tlul\\tx5100\\tlth\\tx5200\\tleq\\tx5300\\tx6000 a\\par b\\par\\pard\\qc c\\par"
    "\\qr d\\par\\ql e\\par}",
    "{\\rtf1\\b\\i\\fs30 a\\par\\pard b\\par}",
    "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red10\\green20\\blue30;}a\\par}",
    "{\\rtf1{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Times New Roman;}"
    "{\\f1\\fnil\\fcharset2{\\*\\panose 05050102010706020507} Some Font Nobody Has;}"
    "{\\f2 Courier New;}}\\f1 a\\par}",
    "{\\rtf1{\\fonttbl\\f0\\froman Times New Roman;\\f1\\fswiss Arial;}a\\par}",
    "{\\rtf1\\f3 a\\par}",
    "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}"
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
    "\\fi-360\\li360\\f0\\fs20 Item\\par{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0"
    "\\pnstart1\\pndec{\\pntxta.}}Second\\par\\pard plain\\par}",
    "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\pntext\\f0\\'B7\\tab}x\\par}",
    "{\\rtf1{\\colortbl;\\red300\\green-5\\blue99999999999999999999;}"
    "\\fs99999999999999999999\\li99999999\\fi-99999999\\ri-40000\\tx-5\\tx99999999 a\\par"
    "\\fs0 b\\par\\fs-8 c\\par}",
};

} // namespace rtftest
