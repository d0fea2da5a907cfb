// Central program state and its start-up.
#include "foundation/zentral.h"

#include "foundation/filestuff.h"
#include "foundation/fontstuff.h"
#include "foundation/fonthelpers.h"
#include "foundation/regvalues.h"
#include "foundation/services.h"
#include "foundation/systemservices.h"

#include <QDir>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>

#include <optional>

// Holds the program-wide names, paths and version numbers as globals, fills them at start and
// empties the texts at the end. InitZentral needs ProgPath and ProgName from InitBasics; it lays
// out the shared folders, copies the default fill folders there and has the fill service load
// them. InitFWKZentral sets the product's names, versions and file places. The symbol font list is
// searched for on demand between InitZentral and DoneZentral. Two guard classes save some of these
// globals and put them back when their scope ends.
int WriteFileVersion = 0;
int FileProgVersion = 0;
int FileVersion = 0;
bool LayoutModified = false;
bool DeveloperMode = false;
QString LayoutFileName;
QString HelpFileName;
QString SharedSourceFolder;
QString SharedFolder;
QString FillPatternFolder;
QString TextureFolder;
QString StructureFolder;
QString RSymbolFolder;
QStringList UsedFontNames;
QString CFZLMField;
QWidget* StatusPanel = nullptr;
QString HintText;

QString RootPath;
QString DataPath;
QString PicturePath;
QString GraphicsPath;
QString TexturePath;
QString LayoutPath;
QString OldDataPath;
QString OldPicturePath;
QString OldGraphicsPath;
QString OldTexturePath;
QString OldLayoutPath;
QString OldSymbolPath;
int ProgrammStart = 0;
float MoveSizeStep = 10.0f;
bool DlgAutoUpdate = true;

QString ProgDisplayName;
QString ProgOneWordName;
QString ProgInitials;
// Includes the dot, so MakeLayoutFileName can append it directly.
QString LayoutExt;
int ProgVersionMajor = 0;
int ProgVersionMinor = 0;
QString ProgVersionText;
QString ProgTitle;
int WriteProgVersion = 0;
QString OptionsFileName;
QString TemplateFolder;
QString CFFWKField;
QString ApplicationUserModelId;

namespace {

const QStringList kFillSuffixes{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("png"),
                                QStringLiteral("gif")};

bool HasGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Does not itself check for an earlier copy; CopyDefaultFillFolders does that before calling.
void CopyFolderOnce(const QString& source, const QString& dest)
{
    QDir().mkpath(dest);
    CopyFiles(source, dest, QStringLiteral("*.*"));
}

// Finding the symbol fonts reads the tables of every installed family, which no start should wait for: they are found
// when first asked for, between the start of the central state and its end.
struct TSymbolFonts {
    // Guards both fields below and is held during the whole search, so a second caller waits and
    // then finds the finished list.
    QMutex Lock;
    bool Started = false;
    // Without a value no search has run; an empty list is a finished result and is not searched
    // for again.
    std::optional<QStringList> Names;
};

TSymbolFonts& symbolFonts()
{
    // Built at the first call, which C++ guards against several threads arriving at once.
    static TSymbolFonts fonts;
    return fonts;
}

void startSymbolFonts()
{
    TSymbolFonts& fonts = symbolFonts();
    QMutexLocker locker(&fonts.Lock);
    fonts.Started = true;
    // Drops a list from an earlier run, so the next request searches again.
    fonts.Names.reset();
}

void clearSymbolFonts()
{
    TSymbolFonts& fonts = symbolFonts();
    QMutexLocker locker(&fonts.Lock);
    fonts.Started = false;
    fonts.Names.reset();
}

} // namespace

QStringList SymbolFontNames()
{
    TSymbolFonts& fonts = symbolFonts();
    QMutexLocker locker(&fonts.Lock);
    // Before InitZentral and after DoneZentral the answer is an empty list, and no search begins.
    if (!fonts.Started)
        return {};
    if (!fonts.Names) {
        AwaitFontConfiguration();
        QStringList names;
        // The lock is not recursive, so nothing called from this search may ask for
        // SymbolFontNames; it would wait for itself.
        EnumSymbolFonts(names);
        fonts.Names = std::move(names);
    }
    // Returns a copy made while the lock is held, so clearing the list later does not touch the
    // caller's.
    return *fonts.Names;
}

// The minor number gets at least two digits: 5 and 1 give "5.01", 5 and 12 give "5.12".
QString MakeVersionText(int Major, int Minor)
{
    return QStringLiteral("%1.%2").arg(Major).arg(Minor, 2, 10, QLatin1Char('0'));
}

void InitZentral()
{
    startSymbolFonts();
    HelpFileName = ProgPath + ProgName + QStringLiteral(".ttd");
    // The final title is set by the main program; names are still empty here.
    if (HasGuiApplication())
        QGuiApplication::setApplicationDisplayName((ProgDisplayName + QLatin1Char(' ') + ProgVersionText).trimmed());
    WriteFileVersion = 37;

    SharedSourceFolder = IncludeTrailingPathDelimiter(ProgramFilesFolder()) + QStringLiteral("TQM/Gemeinsame Dateien/");
    SharedFolder = CommonDocumentsMakerFolder() + QStringLiteral("Gemeinsame Dateien/");
    // Only the shared folder is created here. Creating FillPatternFolder as well would make
    // CopyDefaultFillFolders believe its copy was already done.
    QDir().mkpath(SharedFolder);
    FillPatternFolder = SharedFolder + QStringLiteral("Füllmuster/");
    TextureFolder = FillPatternFolder + QStringLiteral("Texturen/");
    StructureFolder = SharedFolder + QStringLiteral("Strukturen/");
    RSymbolFolder = SharedFolder + QStringLiteral("R-Symbole/");
    OldSymbolPath = RSymbolFolder;

    // Has to run before the loading below, so that a first start already finds the copied
    // patterns.
    CopyDefaultFillFolders();
    // Without a registered service the folders are still set up, only nothing is loaded.
    if (TFillFolderService* fills = FillFolderService()) {
        fills->LoadTextures(FillPatternFolder, kFillSuffixes);
        fills->LoadStructures(StructureFolder, kFillSuffixes);
    }
    InitUserDataFolder();
    UsedFontNames.clear();
    CFZLMField = QStringLiteral("TQM: ZLM-Field");
    ColorDlgHelpContexts[0] = 12;
    ColorDlgHelpContexts[1] = 206;
    ColorDlgHelpContexts[2] = 17;
}

void DoneZentral()
{
    clearSymbolFonts();
    UsedFontNames.clear();
    for (QString* text : {&LayoutFileName, &HelpFileName, &SharedSourceFolder, &SharedFolder, &FillPatternFolder,
                          &TextureFolder, &StructureFolder, &RSymbolFolder, &CFZLMField, &HintText})
        text->clear();
    // The panel is only forgotten here, not deleted.
    StatusPanel = nullptr;
}

// Each value builds on those above it: the version numbers give "5.01", which gives the title
// "Festwerk 5.01", and the initials give the options file "FWK.opt".
void InitFWKZentral()
{
    WriteProgVersion = 19;
    ProgDisplayName = QStringLiteral("Festwerk");
    ProgOneWordName = QStringLiteral("Festwerk");
    ProgInitials = QStringLiteral("FWK");
    LayoutExt = QStringLiteral(".fwl");
    ProgVersionMajor = 5;
    ProgVersionMinor = 1;
    ProgVersionText = MakeVersionText(ProgVersionMajor, ProgVersionMinor);
    ProgTitle = ProgDisplayName + QLatin1Char(' ') + ProgVersionText;
    // The taskbar groups windows by the desktop file name here, as it groups them by the user model id elsewhere.
    ApplicationUserModelId = QStringLiteral("TQOrvel.FWK") + QString::number(ProgVersionMajor);
    if (HasGuiApplication())
        QGuiApplication::setDesktopFileName(ApplicationUserModelId);
    OptionsFileName = LocalMakerFolder() + ProgInitials + QStringLiteral(".opt");
    TemplateFolder = CommonDocumentsMakerFolder() + QStringLiteral("Festwerk Vorlagen/");
    CFFWKField = QStringLiteral("TQM: FWK-Field");
}

void DoneFWKZentral()
{
    for (QString* text : {&ProgDisplayName, &ProgOneWordName, &ProgInitials, &LayoutExt, &ProgVersionText, &ProgTitle,
                          &OptionsFileName, &TemplateFolder, &CFFWKField, &ApplicationUserModelId})
        text->clear();
}

// FillPatternFolder stands for all three folders: while it exists nothing is copied, even if one
// of the others is gone. This also keeps later starts from writing over what the user changed
// there.
void CopyDefaultFillFolders()
{
    if (FolderExists(FillPatternFolder))
        return;
    CopyFolderOnce(SharedSourceFolder + QStringLiteral("Füllmuster/"), FillPatternFolder);
    CopyFolderOnce(SharedSourceFolder + QStringLiteral("Strukturen/"), StructureFolder);
    CopyFolderOnce(SharedSourceFolder + QStringLiteral("R-Symbole/"), RSymbolFolder);
}

void InitUserDataFolder()
{
    // The empty name takes UserDataFolder back to its base and drops a sub folder set earlier.
    SetUserDataSubFolder(QString());
    QDir().mkpath(UserDataFolder);
}

// A name with a folder keeps that folder and only has its extension set. A bare name goes below
// OldLayoutPath: with ".fwl", "Card" becomes "Card.fwl", "Card.FWL" stays as it is and "Card.v2"
// becomes "Card.v2.fwl".
QString MakeLayoutFileName(const QString& Name)
{
    if (LastPathDelimiter(Name) >= 0)
        return ChangeFileExtension(Name, LayoutExt);
    if (!LayoutExt.isEmpty() && Name.endsWith(LayoutExt, Qt::CaseInsensitive))
        return OldLayoutPath + Name;
    return OldLayoutPath + Name + LayoutExt;
}

bool MoveFolderContents(const QString& Source, const QString& Dest)
{
    QDir().mkpath(Dest);
    int count = 0;
    // The count sizes the progress display and lets a source without files skip the move.
    CountFiles(Source, QStringLiteral("*.*"), count);
    if (count > 0) {
        if (TProgressService* progress = ProgressService())
            progress->InitProgress(count);
        MoveFiles(Source, Dest, QStringLiteral("*.*"));
    }
    // rmdir removes only an empty folder, so True means that nothing was left behind in Source; a
    // file or sub folder still there gives False.
    return QDir().rmdir(Source);
}

namespace {

// Both ends of TFolderGuard walk this one table, so a path added here is saved and restored
// without further changes. It must stay constant while a guard lives, as saved texts are matched
// by position.
QString* const ProgramFolderValues[] = {
    &LayoutFileName,  &HelpFileName,       &SharedSourceFolder, &SharedFolder,   &FillPatternFolder, &TextureFolder,
    &StructureFolder, &RSymbolFolder,      &RootPath,           &DataPath,       &PicturePath,       &GraphicsPath,
    &TexturePath,     &LayoutPath,         &OldDataPath,        &OldPicturePath, &OldGraphicsPath,   &OldTexturePath,
    &OldLayoutPath,   &OldSymbolPath,      &OptionsFileName,    &TemplateFolder, &ProgName,          &ProgPath,
    &UserDataFolder,  &LocalAppDataFolder, &MyDocumentsFolder,  &TempFolder,
};

} // namespace

// Copies the texts in table order, so later changes to the globals do not reach the saved ones.
TFolderGuard::TFolderGuard()
{
    for (const QString* value : ProgramFolderValues)
        FSaved.append(*value);
}

// Writes every saved text back to the global at the same place in the table. Guards may be nested,
// since the inner one ends first and returns the values the outer one left in force.
TFolderGuard::~TFolderGuard()
{
    for (qsizetype i = 0; i < FSaved.size(); ++i)
        *ProgramFolderValues[i] = FSaved[i];
}

// The initialisers take the old versions before the body overwrites them.
TFileVersionGuard::TFileVersionGuard(int ProgVersion, int Version)
    : FOldProgVersion(FileProgVersion), FOldVersion(FileVersion)
{
    FileProgVersion = ProgVersion;
    FileVersion = Version;
}

// Runs however the scope is left, by return or by exception, so a temporary version does not
// outlast the reading or writing it was set for.
TFileVersionGuard::~TFileVersionGuard()
{
    FileProgVersion = FOldProgVersion;
    FileVersion = FOldVersion;
}

QList<QPair<int, QString>> ProgramCursorNames()
{
    QList<QPair<int, QString>> names{{98, "CR_HANDZU"},       {99, "CR_HAND"},         {100, "CR_MOVE"},
                                     {101, "CR_ROTATE"},      {102, "CR_ADDOBJ"},      {103, "CR_CENTER"},
                                     {104, "CR_ZOOMIN"},      {105, "CR_ZOOMOUT"},     {106, "CR_EDITCROSS"},
                                     {107, "CR_PIPETTE"},     {202, "CR_ADDCTRLPTR"},  {203, "CR_DELCTRLPTR"},
                                     {204, "CR_MOVECTRLPTR"}, {205, "CR_VERTCTRLPTR"}, {206, "CR_LineRotate"},
                                     {207, "CR_LineMove"},    {208, "CR_LineHMove"},   {209, "CR_LineVMove"}};
    const char* const fieldCursors[] = {
        "CR_ObjText",       "CR_ObjSammel",     "CR_ObjBild",         "CR_ObjFlaeche",     "CR_ObjForm",
        "CR_ObjLinie",      "CR_ObjGrafik",     "CR_ObjObjekt",       "CR_ObjRahmen",      "CR_ObjKalender",
        "CR_ObjKalBilder",  "CR_ObjTabelle",    "CR_ObjStrichcode1D", "CR_ObjWochenKal",   "CR_ObjNotizen",
        "CR_ObjMengentext", "CR_ObjShape",      "CR_ObjGrafiktext",   "CR_ObjCLPGHS",      "CR_ObjStrichcode2D",
        "CR_ObjVarText",    "CR_ObjNWKTabelle", "CR_ObjNWKTonnen",    "CR_ObjPassepartout"};
    // The ids follow from the order of the names: CR_ObjText gets 301, CR_ObjFlaeche 304 and the
    // last, CR_ObjPassepartout, 324. A name put in between would shift the ids of all after it.
    int id = 301;
    for (const char* name : fieldCursors)
        names.append({id++, QString::fromLatin1(name)});
    return names;
}

// A name's place in the list is the only number it carries, unlike the cursor names with their
// ids.
QStringList FontFamilyBitmapNames()
{
    return {"BM_FONT_DECORATIVE", "BM_FONT_MODERN", "BM_FONT_ROMAN",   "BM_FONT_SCRIPT",
            "BM_FONT_SWISS",      "BM_FONT_SYMBOL", "BM_FONT_DONTCARE"};
}

// Places run from 0 for BM_Hochformat to 19 for BM_Querformat2; a name added at the end leaves
// them unchanged.
QStringList CardFoldBitmapNames()
{
    return {"BM_Hochformat", "BM_Querformat", "BM_GedritteltH", "BM_GedritteltQ", "BM_KlappHoch",
            "BM_KlappQuer",  "BM_KlappHochZ", "BM_KlappQuerZ",  "BM_KlappHochN",  "BM_KlappQuerN",
            "BM_FaltKHoch",  "BM_FaltKQuer",  "BM_FaltLHoch",   "BM_FaltLQuer",   "BM_KlappKHoch",
            "BM_KlappKQuer", "BM_KlappLHoch", "BM_KlappLQuer",  "BM_Hochformat2", "BM_Querformat2"};
}
