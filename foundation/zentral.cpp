// Central program state and its start-up.
#include "foundation/zentral.h"

#include "foundation/filestuff.h"
#include "foundation/regvalues.h"
#include "foundation/services.h"
#include "foundation/systemservices.h"

#include <QDir>
#include <QGuiApplication>

int WriteFileVersion = 0;
int FileProgVersion = 0;
int FileVersion = 0;
bool LayoutModified = false;
QString LayoutFileName;
QString HelpFileName;
QString SharedSourceFolder;
QString SharedFolder;
QString FillPatternFolder;
QString TextureFolder;
QString StructureFolder;
QString RSymbolFolder;
QStringList SymbolFontNames;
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
TViewSwitches ViewSwitches;

QString ProgDisplayName;
QString ProgOneWordName;
QString ProgInitials;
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

void CopyFolderOnce(const QString& source, const QString& dest)
{
    QDir().mkpath(dest);
    CopyFiles(source, dest, QStringLiteral("*.*"));
}

} // namespace

QString MakeVersionText(int Major, int Minor)
{
    return QStringLiteral("%1.%2").arg(Major).arg(Minor, 2, 10, QLatin1Char('0'));
}

void InitZentral()
{
    HelpFileName = ProgPath + ProgName + QStringLiteral(".ttd");
    // The final title is set by the main program; names are still empty here.
    if (HasGuiApplication())
        QGuiApplication::setApplicationDisplayName((ProgDisplayName + QLatin1Char(' ') + ProgVersionText).trimmed());
    WriteFileVersion = 37;

    SharedSourceFolder = IncludeTrailingPathDelimiter(ProgramFilesFolder()) + QStringLiteral("TQM/Gemeinsame Dateien/");
    SharedFolder = CommonDocumentsMakerFolder() + QStringLiteral("Gemeinsame Dateien/");
    QDir().mkpath(SharedFolder);
    FillPatternFolder = SharedFolder + QStringLiteral("Füllmuster/");
    TextureFolder = FillPatternFolder + QStringLiteral("Texturen/");
    StructureFolder = SharedFolder + QStringLiteral("Strukturen/");
    RSymbolFolder = SharedFolder + QStringLiteral("R-Symbole/");
    OldSymbolPath = RSymbolFolder;

    CopyDefaultFillFolders();
    if (TFillFolderService* fills = FillFolderService()) {
        fills->LoadTextures(FillPatternFolder, kFillSuffixes);
        fills->LoadStructures(StructureFolder, kFillSuffixes);
    }
    InitUserDataFolder();
    SymbolFontNames.clear();
    UsedFontNames.clear();
    CFZLMField = QStringLiteral("TQM: ZLM-Field");
    ColorDlgHelpContexts[0] = 12;
    ColorDlgHelpContexts[1] = 206;
    ColorDlgHelpContexts[2] = 17;
}

void DoneZentral()
{
    SymbolFontNames.clear();
    UsedFontNames.clear();
    for (QString* text : {&LayoutFileName, &HelpFileName, &SharedSourceFolder, &SharedFolder, &FillPatternFolder,
                          &TextureFolder, &StructureFolder, &RSymbolFolder, &CFZLMField, &HintText})
        text->clear();
    StatusPanel = nullptr;
}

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
    for (QString* text : {&ProgDisplayName, &ProgOneWordName, &ProgInitials, &LayoutExt, &ProgVersionText,
                          &ProgTitle, &OptionsFileName, &TemplateFolder, &CFFWKField, &ApplicationUserModelId})
        text->clear();
}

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
    SetUserDataSubFolder(QString());
    QDir().mkpath(UserDataFolder);
}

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
    CountFiles(Source, QStringLiteral("*.*"), count);
    if (count > 0) {
        if (TProgressService* progress = ProgressService())
            progress->InitProgress(count);
        MoveFiles(Source, Dest, QStringLiteral("*.*"));
    }
    return QDir().rmdir(Source);
}

TFileVersionGuard::TFileVersionGuard(int ProgVersion, int Version)
    : FOldProgVersion(FileProgVersion), FOldVersion(FileVersion)
{
    FileProgVersion = ProgVersion;
    FileVersion = Version;
}

TFileVersionGuard::~TFileVersionGuard()
{
    FileProgVersion = FOldProgVersion;
    FileVersion = FOldVersion;
}
