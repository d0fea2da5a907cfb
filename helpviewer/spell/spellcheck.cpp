// Spell checking over the Hunspell library, and the program-wide words to ignore.
#include "helpviewer/spell/spellcheck.h"

#include "foundation/filer.h"

#include <hunspell/hunspell.h>

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace helpviewer {

namespace {

// Checks words against a Hunspell dictionary. SpellWord first asks the program-wide ignore list,
// then FindMisspell cuts off the separators around the word, applies the ignore options and asks
// the engine. Words are converted to the dictionary's encoding on the way in, and suggestions are
// converted back. The ignore list is kept sorted for binary search, and is read and written as a
// count followed by the words.
bool isSpellSeparator(QChar c)
{
    static const QString separators = QStringLiteral(" <>!.,;:/\\|[]{}()+_=~@&$%^*?#-\"`");
    return separators.contains(c);
}

// Looks at the letters only, not at their order, so "mild" also counts as a numeral. An empty word
// would too, but FindMisspell passes at least two characters.
bool isRomanNumeralText(const QString& word)
{
    static const QString romans = QStringLiteral("IVXLCDMivxlcdm");
    return std::all_of(word.begin(), word.end(), [](QChar c) { return romans.contains(c); });
}

} // namespace

TAbstractSpeller::TAbstractSpeller(TLanguage language, TSpellOptions options, TSpellerType spellerType)
    : FLanguage(language), FSpellerType(spellerType), FOptions(options)
{
}

void TAbstractSpeller::setOption(TSpellOption option, bool value)
{
    if (value)
        FOptions |= SpellOptionBit(option);
    else
        FOptions &= TSpellOptions(~SpellOptionBit(option));
}

TSpellReturnCode TAbstractSpeller::SpellWord(const QString& word)
{
    if (SpellIgnors().Found(word))
        return srNoErrors;
    int start = 0;
    int length = int(word.size());
    // The length goes in by value as the limit and by reference as a result; the results are not
    // used here.
    return FindMisspell(word, length, start, length);
}

THunSpeller::THunSpeller(TLanguage language, TSpellOptions options) : TAbstractSpeller(language, options, sptHunspell)
{
    FNotActive = true;
}

THunSpeller::THunSpeller(const QString& affFile, const QString& dicFile, TSpellOptions options)
    : TAbstractSpeller(0, options, sptHunspell)
{
    // If either file is unreadable the handle stays null, which Add, FindMisspell and GetVariants
    // test before they call the engine.
    if (QFileInfo(affFile).isReadable() && QFileInfo(dicFile).isReadable())
        FHunspell = Hunspell_create(QFile::encodeName(affFile).constData(), QFile::encodeName(dicFile).constData());
    if (FHunspell) {
        const char* encoding = Hunspell_get_dic_encoding(FHunspell);
        FUtf8 = !encoding || qstricmp(encoding, "UTF-8") == 0;
    }
    FNotActive = !FHunspell;
}

THunSpeller::~THunSpeller()
{
    if (FHunspell)
        Hunspell_destroy(FHunspell);
}

// Needs a loaded dictionary unless FUtf8 is set, which it is until one is loaded. An encoding Qt
// has no converter for is treated as Latin-1, here and in decode.
QByteArray THunSpeller::encode(const QString& word) const
{
    if (FUtf8)
        return word.toUtf8();
    const char* name = Hunspell_get_dic_encoding(FHunspell);
    if (auto enc = QStringConverter::encodingForName(name)) {
        QStringEncoder encoder(*enc);
        return encoder.encode(word);
    }
    return word.toLatin1();
}

QString THunSpeller::decode(const char* text) const
{
    if (FUtf8)
        return QString::fromUtf8(text);
    const char* name = Hunspell_get_dic_encoding(FHunspell);
    if (auto enc = QStringConverter::encodingForName(name)) {
        QStringDecoder decoder(*enc);
        return decoder.decode(QByteArray(text));
    }
    return QString::fromLatin1(text);
}

// The engine keeps the word only as long as this handle lives; the dictionary file is not changed.
void THunSpeller::Add(const QString& word)
{
    if (FHunspell && !word.isEmpty())
        Hunspell_add(FHunspell, encode(word).constData());
}

// The start is left untouched, and length comes back as the end of the word counted from the
// buffer's start. For "(Haus)," first is 1 and length goes from 7 to 5, so "Haus" is checked.
TSpellReturnCode THunSpeller::FindMisspell(const QString& buffer, int maxLength, int&, int& length)
{
    length = int(std::min<qsizetype>(buffer.size(), std::max(maxLength, 0)));
    if (!Active() || length < 2)
        return srNoErrors;
    int first = 0;
    while (first < length && isSpellSeparator(buffer[first]))
        ++first;
    const int lookedAt = length;
    while (length > 0 && isSpellSeparator(buffer[length - 1]))
        --length;
    if (first + 1 >= length)
        return srNoErrors; // one letter, or nothing but separators
    const QString word = buffer.mid(first, length - first);
    // The point after a word may be its own: the dictionary holds abbreviations ("usw.", "Nr.") with it.
    const bool point = length < lookedAt && buffer[length] == u'.';
    // Text without letters equals its upper case as well, so "2024" passes here already.
    if (IgnoreAllCaps() && word == word.toUpper())
        return srNoErrors;
    if (IgnoreMixedDigits() && std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); }))
        return srNoErrors;
    if (IgnoreRomanNumerals() && isRomanNumeralText(word))
        return srNoErrors;
    // The form with the point is tried first, for "usw."; a word at the end of a sentence is then
    // found without it below.
    if (point && Hunspell_spell(FHunspell, encode(word + u'.').constData()))
        return srNoErrors;
    return Hunspell_spell(FHunspell, encode(word).constData()) ? srNoErrors : srUnknownInputWord;
}

void THunSpeller::GetVariants(const QString& word, QStringList& strings)
{
    strings.clear();
    if (!FHunspell || word.isEmpty())
        return;
    char** list = nullptr;
    const int count = Hunspell_suggest(FHunspell, &list, encode(word).constData());
    for (int i = 0; i < count; ++i)
        strings.append(decode(list[i]));
    // The engine allocated the list and has to free it; decode has copied the texts by then.
    if (list)
        Hunspell_free_list(FHunspell, &list, count);
}

// The one search gives both the place that keeps the list sorted and the test for a duplicate.
void TSpellIgnors::Add(const QString& word)
{
    const auto it = std::lower_bound(FWords.begin(), FWords.end(), word);
    if (it == FWords.end() || *it != word)
        FWords.insert(it, word);
}

bool TSpellIgnors::contains(const QString& word) const
{
    return std::binary_search(FWords.begin(), FWords.end(), word);
}

bool TSpellIgnors::Found(const QString& word) const
{
    // Only one point is dropped: with "Nr" held, "Nr." is found but "Nr.." is not.
    return contains(word) || (word.endsWith(u'.') && contains(word.left(word.size() - 1)));
}

void TSpellIgnors::Read(TReader& reader)
{
    FWords.clear();
    const int32_t count = reader.ReadInteger();
    // Each word takes at least its tag and length byte.
    reader.CheckCount(std::max(count, 0), 2);
    for (int32_t i = 0; i < count; ++i)
        FWords.append(reader.ReadString());
    // The order in the stream is not relied on: contains and Add need a sorted list, and unique
    // removes only neighbouring duplicates.
    std::sort(FWords.begin(), FWords.end());
    FWords.erase(std::unique(FWords.begin(), FWords.end()), FWords.end());
}

void TSpellIgnors::Write(TWriter& writer) const
{
    writer.WriteInteger(int32_t(FWords.size()));
    for (const QString& word : FWords)
        writer.WriteString(word);
}

TSpellIgnors& SpellIgnors()
{
    static TSpellIgnors ignors;
    return ignors;
}

} // namespace helpviewer
