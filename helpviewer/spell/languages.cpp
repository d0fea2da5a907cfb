// Spelling languages and their pool: dictionary files, ignore options, user dictionaries, element languages.
#include "helpviewer/spell/languages.h"

#include "helpviewer/css/cssmodel.h"
#include "helpviewer/css/formattemplates.h"
#include "helpviewer/css/parastyle.h"

#include "foundation/inifile.h"
#include "foundation/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace helpviewer {

// Keeps an object for each spelling language and a pool of them, sorted by html id. ReadInfos
// fills the pool from an ini file and loads the user dictionaries; a language makes its speller
// only when CheckWord first needs it, handing over the options and user words it holds. The pool
// also decides which language an element is checked in: its attribute first, then the template of
// its class, then the project language. The standard, any and no-language objects stand outside
// the pool and are recognised by address.
bool HunspellLoaded = true;

namespace {

// A LocaleID of 0 marks a language without a number, as with de-BE. Name is UTF-8 and has to be
// decoded as such.
struct TLanguageEntry {
    const char* HtmlID;
    int LocaleID;
    const char* Name;
};

const TLanguageEntry languageTable[] = {
    {"da-DK", 1030, "Dänisch (Dänemark)"},       {"de-AT", 3079, "Deutsch (Österreich)"},
    {"de-BE", 0, "Deutsch (Belgien)"},           {"de-CH", 2055, "Deutsch (Schweiz)"},
    {"de-DE", 1031, "Deutsch (Deutschland)"},    {"de-LI", 5127, "Deutsch (Liechtenstein)"},
    {"de-LU", 4103, "Deutsch (Luxemburg)"},      {"en-AU", 3081, "Englisch (Australien)"},
    {"en-CA", 4105, "Englisch (Kanada)"},        {"en-GB", 2057, "Englisch (Großbritannien)"},
    {"en-US", 1033, "Englisch (USA)"},           {"es-ES", 3082, "Spanisch (Spanien)"},
    {"fr-CH", 4108, "Französisch (Schweiz)"},    {"fr-FR", 1036, "Französisch (Frankreich)"},
    {"it-IT", 1040, "Italienisch (Italien)"},    {"nl-NL", 1043, "Niederländisch (Niederlande)"},
    {"pl-PL", 1045, "Polnisch (Polen)"},         {"pt-BR", 1046, "Portugiesisch (Brasilien)"},
    {"pt-PT", 2070, "Portugiesisch (Portugal)"}, {"sv-SE", 1053, "Schwedisch (Schweden)"},
};

// The comparison is exact, so "de-de" does not find the row "de-DE".
const TLanguageEntry* findLanguageEntry(const QString& htmlId)
{
    for (const TLanguageEntry& entry : languageTable)
        if (htmlId == QLatin1String(entry.HtmlID))
            return &entry;
    return nullptr;
}

QString htmlIdOfLocale(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QStringLiteral("de-DE");
    // QLocale names have an underscore: "de_AT" becomes "de-AT", the form the table and the pool
    // are searched with.
    return QString(locale.name()).replace(u'_', u'-');
}

// Not owned. DelInfo resets it when the language it points to is deleted; while it is null,
// ProjectLanguage falls back.
TLanguageInfo* projectLanguage = nullptr;

} // namespace

int LocaleIdOfHtmlId(const QString& htmlId)
{
    const TLanguageEntry* entry = findLanguageEntry(htmlId);
    // A result of 0 therefore means either an unknown tag or a row without a number.
    return entry ? entry->LocaleID : 0;
}

QString GermanLanguageName(const QString& htmlId)
{
    const TLanguageEntry* entry = findLanguageEntry(htmlId);
    return entry ? QString::fromUtf8(entry->Name) : QString();
}

TLanguageInfo::TLanguageInfo(const QString& htmlId, const QString& name) : FHtmlID(htmlId), FName(name) {}

TLanguageInfo::TLanguageInfo(const QLocale& locale) : FHtmlID(htmlIdOfLocale(locale))
{
    FLocaleID = LocaleIdOfHtmlId(FHtmlID);
    FName = GermanLanguageName(FHtmlID);
    // A locale outside the table is named by Qt in its own language, with the territory in
    // brackets.
    if (FName.isEmpty())
        FName = locale.nativeLanguageName() + QStringLiteral(" (") + locale.nativeTerritoryName() + u')';
}

TLanguageInfo::~TLanguageInfo()
{
    // AddUserWord saves at once, so the count is above 0 here only if that save failed; this is
    // one more try.
    if (FWordsAdded > 0)
        WriteUserDict();
}

void TLanguageInfo::CreateSpeller()
{
    if (!HunspellLoaded)
        return;
    // With all three options on, bits 1, 2 and 3 are set, which gives 2 + 4 + 8 = 14.
    TSpellOptions options = 0;
    if (FIgnoreAllCaps)
        options |= SpellOptionBit(spoIgnoreAllCaps);
    if (FIgnoreMixedDigits)
        options |= SpellOptionBit(spoIgnoreMixedDigits);
    if (FIgnoreRomanNumerals)
        options |= SpellOptionBit(spoIgnoreRomanNumerals);
    FSpeller = std::make_unique<THunSpeller>(FAffFile, FDicFile, options);
    // The user words are not in the dictionary file, so each new speller has to be given them
    // again.
    for (const QString& word : FUserDict)
        FSpeller->Add(word);
}

// Whatever prevents a check (no language, no files, no engine) counts as a correct word, so text
// is not marked wrong for lack of a dictionary.
TSpellReturnCode TLanguageInfo::CheckWord(const QString& word)
{
    if (this == NoLanguage())
        return srNoErrors;
    if (!FSpeller) {
        if (FNoFilesFound || FDicFile.isEmpty())
            return srNoErrors;
        if (QFileInfo::exists(FDicFile) && QFileInfo::exists(FAffFile)) {
            CreateSpeller();
        } else {
            // Remembered so that the following words pass without another look at the disk and
            // without the dialog coming up for each of them.
            FNoFilesFound = true;
            if (FPool && FPool->DlgError())
                FPool->DlgError()->ExecuteParams({FName, FDicFile, FAffFile});
            return srNoErrors;
        }
    }
    // Still null when HunspellLoaded is false, because CreateSpeller then makes nothing.
    if (!FSpeller)
        return srNoErrors;
    return FSpeller->SpellWord(word);
}

// Does not make a speller itself: suggestions come only after CheckWord or Reload has made one.
// Otherwise the list is emptied, so that no older suggestions stay in it.
void TLanguageInfo::GetVariants(const QString& word, QStringList& strings)
{
    if (FSpeller)
        FSpeller->GetVariants(word, strings);
    else
        strings.clear();
}

// Needed after SetAffFile or SetDicFile, which leave an existing speller on the old files. Unlike
// CheckWord it does not look for the files first; with unreadable ones the new speller is simply
// inactive.
void TLanguageInfo::Reload()
{
    FSpeller.reset();
    CreateSpeller();
}

void TLanguageInfo::AddUserWord(const QString& word)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty() || FUserDict.contains(trimmed))
        return;
    FUserDict.append(trimmed);
    // Counted before the save: WriteUserDict sets the count back to 0 only on success, and the
    // destructor relies on what is left.
    ++FWordsAdded;
    if (FSpeller)
        FSpeller->Add(trimmed);
    WriteUserDict();
}

// The flag is kept for spellers made later and passed to the present one, so the change works
// without Reload. The two setters below do the same.
void TLanguageInfo::SetIgnoreAllCaps(bool value)
{
    FIgnoreAllCaps = value;
    if (FSpeller)
        FSpeller->SetIgnoreAllCaps(value);
}

void TLanguageInfo::SetIgnoreMixedDigits(bool value)
{
    FIgnoreMixedDigits = value;
    if (FSpeller)
        FSpeller->SetIgnoreMixedDigits(value);
}

void TLanguageInfo::SetIgnoreRomanNumerals(bool value)
{
    FIgnoreRomanNumerals = value;
    if (FSpeller)
        FSpeller->SetIgnoreRomanNumerals(value);
}

// The section is the html id. A missing number or name is taken from the table, and missing ignore
// options count as on.
void TLanguageInfo::ReadInfo(const TMyMemIniFile& ini)
{
    FLocaleID = ini.ReadInteger(FHtmlID, QStringLiteral("LCID"), 0);
    if (FLocaleID == 0)
        FLocaleID = LocaleIdOfHtmlId(FHtmlID);
    FName = ini.ReadString(FHtmlID, QStringLiteral("Name"), QString());
    if (FName.isEmpty())
        FName = GermanLanguageName(FHtmlID);
    FAffFile = ini.ReadString(FHtmlID, QStringLiteral("AffFile"), QString());
    FDicFile = ini.ReadString(FHtmlID, QStringLiteral("DicFile"), QString());
    FIgnoreAllCaps = ini.ReadBool(FHtmlID, QStringLiteral("IAC"), true);
    FIgnoreMixedDigits = ini.ReadBool(FHtmlID, QStringLiteral("IMD"), true);
    FIgnoreRomanNumerals = ini.ReadBool(FHtmlID, QStringLiteral("IRN"), true);
}

// Puts the values into the ini object only; WriteInfos calls UpdateFile after the last language.
// User words are not part of it, they have their own file.
void TLanguageInfo::WriteInfo(TMyMemIniFile& ini) const
{
    ini.WriteInteger(FHtmlID, QStringLiteral("LCID"), FLocaleID);
    ini.WriteString(FHtmlID, QStringLiteral("Name"), FName);
    ini.WriteString(FHtmlID, QStringLiteral("AffFile"), FAffFile);
    ini.WriteString(FHtmlID, QStringLiteral("DicFile"), FDicFile);
    ini.WriteBool(FHtmlID, QStringLiteral("IAC"), FIgnoreAllCaps);
    ini.WriteBool(FHtmlID, QStringLiteral("IMD"), FIgnoreMixedDigits);
    ini.WriteBool(FHtmlID, QStringLiteral("IRN"), FIgnoreRomanNumerals);
}

// For "de-DE" the name is "UserDict-de-DE.udic".
QString TLanguageInfo::userDictFile(const QString& folder) const
{
    return QDir(folder).filePath(QStringLiteral("UserDict-") + FHtmlID + QStringLiteral(".udic"));
}

// Adds the file's words to those already held, without duplicates. A speller that exists already
// does not get them until Reload.
void TLanguageInfo::ReadUserDict(const QString& userFolder)
{
    // Kept even if there is no file yet, because WriteUserDict creates it there. With an empty
    // folder the words live in memory only.
    FUserFolder = userFolder;
    if (userFolder.isEmpty())
        return;
    QFile file(userDictFile(userFolder));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString line : lines) {
        // Trimming also removes the carriage return of files with Windows line ends.
        line = line.trimmed();
        if (!line.isEmpty() && !FUserDict.contains(line))
            FUserDict.append(line);
    }
}

bool TLanguageInfo::WriteUserDict()
{
    if (FUserFolder.isEmpty() || !QDir().mkpath(FUserFolder))
        return false;
    // QSaveFile replaces the old dictionary only at commit, so a failed write leaves the former
    // file as it was.
    QSaveFile file(userDictFile(FUserFolder));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray data;
    for (const QString& word : FUserDict)
        data += word.toUtf8() + '\n';
    if (file.write(data) != data.size() || !file.commit())
        return false;
    FWordsAdded = 0;
    return true;
}

// The user's own language is there before an ini file is read. A section with the same id later
// fills this same object, so DefaultInfo stays valid.
TLanguagePool::TLanguagePool()
{
    auto info = std::make_unique<TLanguageInfo>(QLocale::system());
    FDefaultInfo = info.get();
    AddInfo(std::move(info));
}

TLanguagePool::~TLanguagePool() = default;

// Takes ownership and inserts at the sorted place, which the binary search of FindInfo depends on.
// Duplicates are not refused: a second info with the same id would land before the first and hide
// it, so look with FindInfo first.
void TLanguagePool::AddInfo(std::unique_ptr<TLanguageInfo> info)
{
    info->FPool = this;
    const auto at =
        std::lower_bound(FInfos.begin(), FInfos.end(), info->HtmlID(),
                         [](const std::unique_ptr<TLanguageInfo>& a, const QString& id) { return a->HtmlID() < id; });
    FInfos.insert(at, std::move(info));
}

// The two plain pointers are cleared before the object is freed. Pointers held elsewhere, such as
// those given out by FillStrings, are invalid afterwards.
void TLanguagePool::DelInfo(TLanguageInfo* info)
{
    if (info == projectLanguage)
        projectLanguage = nullptr;
    if (info == FDefaultInfo)
        FDefaultInfo = nullptr;
    std::erase_if(FInfos, [info](const std::unique_ptr<TLanguageInfo>& p) { return p.get() == info; });
}

TLanguageInfo* TLanguagePool::FindInfo(const QString& htmlId) const
{
    const auto at =
        std::lower_bound(FInfos.begin(), FInfos.end(), htmlId,
                         [](const std::unique_ptr<TLanguageInfo>& a, const QString& id) { return a->HtmlID() < id; });
    // lower_bound gives only the place where the id would stand: with de-AT and de-DE in the pool,
    // a search for "de-BE" ends at de-DE, hence the second comparison.
    return at != FInfos.end() && (*at)->HtmlID() == htmlId ? at->get() : nullptr;
}

// Several languages may have the number 0; the first by html id is then returned.
TLanguageInfo* TLanguagePool::FindInfo(int localeId) const
{
    for (const auto& info : FInfos)
        if (info->LocaleID() == localeId)
            return info.get();
    return nullptr;
}

// A new entry has no name, no files and the number 0 until the caller fills it, as ReadInfos does
// with ReadInfo.
TLanguageInfo* TLanguagePool::FindOrCreate(const QString& htmlId)
{
    if (TLanguageInfo* info = FindInfo(htmlId))
        return info;
    auto info = std::make_unique<TLanguageInfo>(htmlId, QString());
    TLanguageInfo* result = info.get();
    AddInfo(std::move(info));
    return result;
}

TLanguageInfo* TLanguagePool::GetInfo(const QString& htmlId, TLanguageInfo* defaultInfo) const
{
    if (htmlId.isEmpty())
        return defaultInfo;
    TLanguageInfo* info = FindInfo(htmlId);
    return info ? info : defaultInfo;
}

TLanguageInfo* TLanguagePool::GetInfo(const THtmlElement& element) const
{
    const QString language = element.Attribute(QStringLiteral("language"));
    // Tested by id first, since this language is not in the pool and FindInfo would not find it.
    if (language == NoLanguage()->HtmlID())
        return NoLanguage();
    TLanguageInfo* info = language.isEmpty() ? nullptr : FindInfo(language);
    // The template is also asked when the attribute names a language that the pool does not have.
    if (!info && !element.ClassName.isEmpty())
        if (TFormatTempl* templ = FormatTemplates().FindCssName(element.ClassName, ftUnknown))
            info = templ->ParaStyle()->LanguageInfo();
    // A template "in the project's language" says nothing of its own.
    if (!info || info == StandardLanguage() || info == AnyLanguage())
        return ProjectLanguage();
    return info;
}

// Tells what the element itself states, without templates or project language. An unknown id gives
// NoLanguage here, whereas GetInfo goes on to the template and the project.
TLanguageInfo* TLanguagePool::GetLanguage(const THtmlElement& element) const
{
    const QString language = element.Attribute(QStringLiteral("language"));
    if (language.isEmpty())
        return StandardLanguage();
    if (language == NoLanguage()->HtmlID())
        return NoLanguage();
    TLanguageInfo* info = FindInfo(language);
    return info ? info : NoLanguage();
}

// The pool's languages come in the order of their html ids, not of their names. The list points to
// the infos without owning them.
void TLanguagePool::FillStrings(TStringObjects<TLanguageInfo>& strings, bool all) const
{
    strings.clear();
    if (all) {
        strings.append({AnyLanguage()->Name(), AnyLanguage()});
        strings.append({StandardLanguage()->Name(), StandardLanguage()});
    }
    for (const auto& info : FInfos)
        strings.append({info->Name(), info.get()});
    if (all)
        strings.append({NoLanguage()->Name(), NoLanguage()});
}

void TLanguagePool::FillOthers(QList<QPair<QString, QString>>& strings) const
{
    strings.clear();
    const QStringList dics = QDir(DictionaryFolder).entryList({QStringLiteral("*.dic")}, QDir::Files, QDir::Name);
    for (const QString& dic : dics) {
        // A file "de_AT.dic" becomes "de-AT", which can be compared with the pool and looked up in
        // the table.
        const QString htmlId = QFileInfo(dic).completeBaseName().replace(u'_', u'-');
        if (FindInfo(htmlId))
            continue;
        QString name = GermanLanguageName(htmlId);
        if (name.isEmpty()) {
            const QLocale locale(htmlId);
            // QLocale turns into the C locale for a name it does not know; the id itself is then
            // shown.
            name = locale.language() == QLocale::C
                       ? htmlId
                       : locale.nativeLanguageName() + QStringLiteral(" (") + locale.nativeTerritoryName() + u')';
        }
        strings.append({name, htmlId});
    }
}

// The dialog is only pointed to and is used later by CheckWord, so it must outlive the checking.
void TLanguagePool::ReadInfos(const QString& iniFolder, const QString& userFolder, TParamDialog* dlgError)
{
    FUserPath = userFolder;
    FDlgError = dlgError;
    const TMyMemIniFile ini(QDir(iniFolder).filePath(QStringLiteral("LanguageDic.ini")));
    for (const QString& section : ini.ReadSections()) {
        if (section.isEmpty())
            continue;
        TLanguageInfo* info = FindOrCreate(section);
        info->ReadInfo(ini);
        info->ReadUserDict(userFolder);
        // Says that a dictionary is named, not that its file exists; CheckWord finds that out.
        if (!info->DicFile().isEmpty())
            FHasDicts = true;
    }
}

void TLanguagePool::WriteInfos(const QString& iniFolder) const
{
    TMyMemIniFile ini(QDir(iniFolder).filePath(QStringLiteral("LanguageDic.ini")));
    for (const auto& info : FInfos)
        info->WriteInfo(ini);
    ini.UpdateFile();
}

TLanguageInfo* StandardLanguage()
{
    static TLanguageInfo info(QString(), QStringLiteral("(Standard / Projekt-Sprache)"));
    return &info;
}

TLanguageInfo* AnyLanguage()
{
    static TLanguageInfo info(QStringLiteral("*"), QString());
    return &info;
}

// CheckWord compares with this address and accepts every word.
TLanguageInfo* NoLanguage()
{
    static TLanguageInfo info(QStringLiteral("xx-XX"), QStringLiteral("Keine (ohne Rechtschreibprüfung)"));
    return &info;
}

TLanguagePool& LanguagePool()
{
    static TLanguagePool pool;
    return pool;
}

TLanguageInfo* DefaultLanguage()
{
    return LanguagePool().DefaultInfo();
}

// The last step makes sure that callers never get null, even after the default language was
// deleted from the pool.
TLanguageInfo* ProjectLanguage()
{
    if (projectLanguage)
        return projectLanguage;
    TLanguageInfo* fallback = DefaultLanguage();
    return fallback ? fallback : StandardLanguage();
}

// Ownership stays with the caller or the pool; null brings the fallback of ProjectLanguage back.
void SetProjectLanguage(TLanguageInfo* info)
{
    projectLanguage = info;
}

} // namespace helpviewer
