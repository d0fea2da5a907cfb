// Spelling languages: each with its dictionary files, options, speller and user dictionary, and the pool of them.
#pragma once

#include "helpviewer/spell/spellcheck.h"

#include "foundation/pointerlist.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TMyMemIniFile;
class TParamDialog;

namespace helpviewer {

struct THtmlElement;
class TLanguagePool;

class TLanguageInfo {
public:
    TLanguageInfo(const QString& htmlId, const QString& name);
    // From a locale: "de-DE", "Deutsch (Deutschland)", 1031; a C or POSIX locale counts as German (Germany).
    explicit TLanguageInfo(const QLocale& locale);
    ~TLanguageInfo();

    TLanguageInfo(const TLanguageInfo&) = delete;
    TLanguageInfo& operator=(const TLanguageInfo&) = delete;

    TSpellReturnCode CheckWord(const QString& word);
    void GetVariants(const QString& word, QStringList& strings);
    void Reload();
    // Into the user dictionary and the speller; the dictionary is saved at once.
    void AddUserWord(const QString& word);
    void ReadInfo(const TMyMemIniFile& ini);
    void WriteInfo(TMyMemIniFile& ini) const;
    void ReadUserDict(const QString& userFolder);
    // False when the file could not be written; the words stay in memory.
    bool WriteUserDict();

    QString HtmlID() const { return FHtmlID; }
    int LocaleID() const { return FLocaleID; }
    void SetLocaleID(int value) { FLocaleID = value; }
    QString Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    QString AffFile() const { return FAffFile; }
    void SetAffFile(const QString& value) { FAffFile = value; }
    QString DicFile() const { return FDicFile; }
    void SetDicFile(const QString& value) { FDicFile = value; }
    bool IgnoreAllCaps() const { return FIgnoreAllCaps; }
    void SetIgnoreAllCaps(bool value);
    bool IgnoreMixedDigits() const { return FIgnoreMixedDigits; }
    void SetIgnoreMixedDigits(bool value);
    bool IgnoreRomanNumerals() const { return FIgnoreRomanNumerals; }
    void SetIgnoreRomanNumerals(bool value);
    const QStringList& UserDict() const { return FUserDict; }
    bool HasSpeller() const { return bool(FSpeller); }

private:
    friend class TLanguagePool;
    void CreateSpeller();
    QString userDictFile(const QString& folder) const;

    TLanguagePool* FPool = nullptr; // the pool that holds the info, for its dialog
    QString FUserFolder;

    QString FHtmlID;
    int FLocaleID = 0;
    QString FName;
    QString FAffFile, FDicFile;
    bool FIgnoreAllCaps = true, FIgnoreMixedDigits = true, FIgnoreRomanNumerals = true;
    std::unique_ptr<TAbstractSpeller> FSpeller;
    QStringList FUserDict;
    int FWordsAdded = 0;
    bool FNoFilesFound = false;
};

class TLanguagePool {
public:
    TLanguagePool();
    ~TLanguagePool();

    TLanguagePool(const TLanguagePool&) = delete;
    TLanguagePool& operator=(const TLanguagePool&) = delete;

    void AddInfo(std::unique_ptr<TLanguageInfo> info);
    void DelInfo(TLanguageInfo* info);
    TLanguageInfo* FindInfo(const QString& htmlId) const;
    TLanguageInfo* FindInfo(int localeId) const;
    TLanguageInfo* FindOrCreate(const QString& htmlId);
    TLanguageInfo* GetInfo(const QString& htmlId, TLanguageInfo* defaultInfo) const;
    TLanguageInfo* GetInfo(const THtmlElement& element) const;
    TLanguageInfo* GetLanguage(const THtmlElement& element) const;
    void FillStrings(TStringObjects<TLanguageInfo>& strings, bool all) const;
    // Dictionaries of the dictionary folder that no language uses yet: display name and html id.
    void FillOthers(QList<QPair<QString, QString>>& strings) const;
    // The dialog is asked once per language with (name, dictionary file, affix file) when files are missing.
    void ReadInfos(const QString& iniFolder, const QString& userFolder, TParamDialog* dlgError);
    void WriteInfos(const QString& iniFolder) const;

    int Count() const { return int(FInfos.size()); }
    TLanguageInfo* Items(int index) const { return FInfos[size_t(index)].get(); }
    bool HasDicts() const { return FHasDicts; }
    QString UserPath() const { return FUserPath; }
    // The info of the user's locale, made with the pool; nullptr once it was deleted.
    TLanguageInfo* DefaultInfo() const { return FDefaultInfo; }
    TParamDialog* DlgError() const { return FDlgError; }
    // Where FillOthers looks: Debian's Hunspell dictionaries unless a test says otherwise.
    QString DictionaryFolder = QStringLiteral("/usr/share/hunspell");

private:
    std::vector<std::unique_ptr<TLanguageInfo>> FInfos; // sorted by html id, case-sensitive
    QString FUserPath;
    bool FHasDicts = false;
    TParamDialog* FDlgError = nullptr;
    TLanguageInfo* FDefaultInfo = nullptr;
};

TLanguageInfo* StandardLanguage();
TLanguageInfo* AnyLanguage();
TLanguageInfo* NoLanguage();
TLanguageInfo* DefaultLanguage();
// The language of the project; the editing control sets it. Falls back to DefaultLanguage, then StandardLanguage.
TLanguageInfo* ProjectLanguage();
void SetProjectLanguage(TLanguageInfo* info);
TLanguagePool& LanguagePool();
// Whether spellers may be made: the engine is linked in.
extern bool HunspellLoaded;

// The Windows locale number of a language tag ("de-DE" 1031, "en-US" 1033); 0 when the table has none.
int LocaleIdOfHtmlId(const QString& htmlId);
// The German name of a language tag, "Deutsch (Deutschland)"; empty when the table has none.
QString GermanLanguageName(const QString& htmlId);

} // namespace helpviewer
