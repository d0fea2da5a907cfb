// Spell checking: the abstract speller, the speller over the Hunspell library and the words to ignore.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class TReader;
class TWriter;

struct Hunhandle;

namespace helpviewer {

enum TSpellerType : uint8_t { sptMSOffice, sptISpell, sptHunspell };

enum TSpellOption : uint8_t {
    spoSuggestFromUserDict,
    spoIgnoreAllCaps,
    spoIgnoreMixedDigits,
    spoIgnoreRomanNumerals,
    spoFindUncappedSentences,
    spoFindMissingSpaces,
    spoFindRepeatWord,
    spoFindExtraSpaces,
    spoFindSpacesBeforePunc,
    spoFindSpacesAfterPunc,
    spoRateSuggestions,
    spoFindInitialNumerals
};
// Bit n stands for option n.
using TSpellOptions = uint16_t;
constexpr TSpellOptions SpellOptionBit(TSpellOption option)
{
    return TSpellOptions(1u << option);
}

enum TSpellReturnCode : uint8_t {
    srNoErrors,
    srUnknownInputWord,
    srReturningChangeAlways,
    srReturningChangeOnce,
    srInvalidHyphenation,
    srErrorCapitalization,
    srWordConsideredAbbreviation,
    srHyphChangesSpelling,
    srNoMoreSuggestions,
    srMoreInfoThanBufferCouldHold,
    srNoSentenceStartCap,
    srRepeatWord,
    srExtraSpaces,
    srMissingSpace,
    srInitialNumeral
};

using TLanguage = uint16_t;

class TAbstractSpeller {
public:
    TAbstractSpeller(TLanguage language, TSpellOptions options, TSpellerType spellerType);
    virtual ~TAbstractSpeller() = default;

    TAbstractSpeller(const TAbstractSpeller&) = delete;
    TAbstractSpeller& operator=(const TAbstractSpeller&) = delete;

    virtual void Add(const QString& word) = 0;
    virtual void ChangeAlways(const QString& word, const QString& newWord) = 0;
    virtual void ChangeOnce(const QString& word, const QString& newWord) = 0;
    // Looks at the first maxLength characters of the buffer; start and length describe the part looked at.
    virtual TSpellReturnCode FindMisspell(const QString& buffer, int maxLength, int& start, int& length) = 0;
    virtual TSpellReturnCode FindNextMisspell(const QString& buffer, int maxLength, int& start, int& length) = 0;
    virtual void IgnoreAlways(const QString& word) = 0;
    virtual void GetVariants(const QString& word, QStringList& strings) = 0;
    virtual QString GetChangeText() = 0;
    virtual QString GetMisspellText() = 0;

    void GetSuggestions(const QString& word, QStringList& strings) { GetVariants(word, strings); }
    // Correct when the program-wide ignore list holds the word.
    TSpellReturnCode SpellWord(const QString& word);

    TSpellerType SpellerType() const { return FSpellerType; }
    TLanguage Language() const { return FLanguage; }
    TSpellOptions Options() const { return FOptions; }
    bool IgnoreAllCaps() const { return FOptions & SpellOptionBit(spoIgnoreAllCaps); }
    bool IgnoreMixedDigits() const { return FOptions & SpellOptionBit(spoIgnoreMixedDigits); }
    bool IgnoreRomanNumerals() const { return FOptions & SpellOptionBit(spoIgnoreRomanNumerals); }
    void SetIgnoreAllCaps(bool value) { setOption(spoIgnoreAllCaps, value); }
    void SetIgnoreMixedDigits(bool value) { setOption(spoIgnoreMixedDigits, value); }
    void SetIgnoreRomanNumerals(bool value) { setOption(spoIgnoreRomanNumerals, value); }

protected:
    TLanguage FLanguage;
    TSpellerType FSpellerType;
    TSpellOptions FOptions;
    bool FNotActive = false;

private:
    void setOption(TSpellOption option, bool value);
};

class THunSpeller : public TAbstractSpeller {
public:
    THunSpeller(TLanguage language, TSpellOptions options);
    // Loads the dictionary; without readable files the speller stays inactive and finds every word correct.
    THunSpeller(const QString& affFile, const QString& dicFile, TSpellOptions options);
    ~THunSpeller() override;

    void Add(const QString& word) override;
    void ChangeAlways(const QString&, const QString&) override {}
    void ChangeOnce(const QString&, const QString&) override {}
    TSpellReturnCode FindMisspell(const QString& buffer, int maxLength, int& start, int& length) override;
    TSpellReturnCode FindNextMisspell(const QString& buffer, int maxLength, int& start, int& length) override
    {
        return FindMisspell(buffer, maxLength, start, length);
    }
    void IgnoreAlways(const QString&) override {}
    void GetVariants(const QString& word, QStringList& strings) override;
    QString GetChangeText() override { return QString(); }
    QString GetMisspellText() override { return QString(); }

    bool Active() const { return FHunspell && !FNotActive; }

private:
    // Words go to the engine in the dictionary's own encoding.
    QByteArray encode(const QString& word) const;
    QString decode(const char* text) const;

    Hunhandle* FHunspell = nullptr;
    bool FUtf8 = true;
};

// Words the user chose to ignore everywhere; case-sensitive, kept sorted.
class TSpellIgnors {
public:
    void Add(const QString& word);
    // Also true for a word ending in "." whose form without the point is held.
    bool Found(const QString& word) const;
    void Read(TReader& reader);
    void Write(TWriter& writer) const;
    const QStringList& Words() const { return FWords; }
    void Clear() { FWords.clear(); }

private:
    bool contains(const QString& word) const;
    QStringList FWords;
};

TSpellIgnors& SpellIgnors();

} // namespace helpviewer
