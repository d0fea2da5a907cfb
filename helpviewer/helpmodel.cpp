// Everything the viewer knows about the open help file: the container and every table read from it.
#include "helpviewer/helpmodel.h"

#include "helpviewer/helpreader.h"

#include "foundation/errors.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

namespace helpviewer {

// Loads one help file into a set of linked tables and words the messages for files and pages that
// cannot be shown. Both open functions empty the model, open the container and hand over to
// LoadStreams, which reads the data streams in dependency order, then the annotations, runs the
// AfterLoad passes and creates the options last. An exception anywhere on that way ends in
// failLoad, which empties the tables again and keeps the message and stream name. The two file
// name methods build on the name of the opened container, so they belong after a successful open.
QString ProgramName()
{
    return QStringLiteral("Orvel`s Hilfe-Viewer 1.01");
}

THelpModel::THelpModel() = default;

THelpModel::~THelpModel()
{
    // Objects hold pointers into each other; drop the referring tables before the ones referred to.
    Clear();
}

// Runs before each opening, after a failed load and at destruction. The container, the budget,
// LoadError and FailedStream are left alone, so the cause of a failure outlives the emptied
// tables.
void THelpModel::Clear()
{
    // Options stays null from here until a load has got through its last step, so callers must
    // reckon with a null pointer after a failure.
    Options.reset();
    BtnInfos.Clear();
    PopupTexte.Clear();
    PopupStyles.Clear();
    BrowseSequenzes.Clear();
    Content.Clear();
    Topics.Clear();
    LinkTargets.Clear();
    WindowClasses.Clear();
    ALinks.Clear();
    Keywords.Clear();
    Macros.Clear();
    Annotations.Reset();
}

// Only joins the path; the folder is not created here. Where Qt knows no such location the base is
// empty, and the result is relative to the current directory.
static QString standardFolder(QStandardPaths::StandardLocation location, const QString& sub)
{
    const QString base = QStandardPaths::writableLocation(location);
    return QDir(base).filePath(sub);
}

// AnnotationFolder is filled in by LoadStreams; before that the name would be built on an empty
// folder.
QString THelpModel::AnnotationFileName() const
{
    return TAnnotations::FileNameFor(AnnotationFolder, HelpFile.HelpFileName);
}

QString THelpModel::OptionFileName() const
{
    // A folder set by the program is used as it stands, without the subfolders of the standard
    // case. LocalMakerFolder differs: LoadStreams appends TtxViewer to it in both cases.
    const QString folder = UserDataFolder.isEmpty() ? standardFolder(QStandardPaths::GenericConfigLocation,
                                                                     QStringLiteral("T+Q Orvel/TtxViewer"))
                                                    : UserDataFolder;
    return TViewerOptions::FileNameFor(folder, HelpFile.HelpFileName);
}

bool THelpModel::OpenHelpFile(const QString& fileName)
{
    // Emptied before the attempt, so a file that cannot be opened leaves an empty model and not
    // the tables of the previous one.
    Clear();
    if (!HelpFile.Open(fileName))
        return false;
    return LoadStreams();
}

bool THelpModel::OpenHelpBuffer(const QByteArray& data, const QString& fileName)
{
    Clear();
    if (!HelpFile.OpenBuffer(data, fileName))
        return false;
    return LoadStreams();
}

// Expects empty tables, which both callers see to with Clear. Each table gets the whole model, so
// it can look things up in those read before it.
bool THelpModel::LoadStreams()
{
    LoadError.clear();
    FailedStream.clear();
    // Has to come before the first read, as the readers charge this budget. An archive of 1 MiB
    // gets 16 + 32 * 1 = 48 MiB; without the restart a second file would have to live on what the
    // first one left.
    LoadBudget.Start(HelpFile.ArchiveSize());
    // Declared outside the try block so that the handlers can still name the stream being read.
    QString current;
    try {
        const QString makerFolder = LocalMakerFolder.isEmpty() ? standardFolder(QStandardPaths::GenericDataLocation,
                                                                                QStringLiteral("T+Q Orvel"))
                                                               : LocalMakerFolder;
        AnnotationFolder = QDir(makerFolder).filePath(QStringLiteral("TtxViewer"));

        // Macros first: window classes and topics resolve call-list numbers while they are read; the keyword
        // indexes before every stream that refers to keywords; window classes before topics.
        current = QStringLiteral("Macros");
        Macros.Read(*this);
        current = QStringLiteral("Keywords");
        Keywords.Read(*this);
        current = QStringLiteral("ALinks");
        ALinks.Read(*this);
        current = QStringLiteral("Windows");
        WindowClasses.Read(*this);
        current = QStringLiteral("Topics");
        Topics.Read(*this);
        current = QStringLiteral("content");
        Content.Read(*this);
        // When the file does not show browse sequences, the stream is not touched and the table
        // stays empty.
        if (HelpFile.ShowBrowseSequences) {
            current = QStringLiteral("Sequenzes");
            BrowseSequenzes.Read(*this);
        }
        current = QStringLiteral("Popups");
        // A file without this stream is no error; both popup tables then stay empty. Styles and
        // texts follow each other in one stream, so the same reader must serve both, styles first,
        // because the texts are loaded with them.
        if (auto popups = HelpFile.GetData(current)) {
            THelpReader reader(*popups, LoadBudget);
            PopupStyles.Load(reader);
            PopupTexte.Load(reader, PopupStyles);
        }
        current = QStringLiteral("Buttons");
        BtnInfos.Read(*this);
        // From here on no data stream is being read, so a failure in the annotations, the
        // AfterLoad passes or the options leaves FailedStream empty.
        current.clear();
        Annotations.ReadAnnotations(AnnotationFileName());

        // These passes wait until every table is read, so that one read early, such as the macros,
        // can also reach those read later.
        Macros.AfterLoad(*this);
        Keywords.AfterLoad(*this);
        ALinks.AfterLoad(*this);
        BtnInfos.AfterLoad(*this);

        Options = std::make_unique<TViewerOptions>(OptionFileName(), Zoom);
    } catch (const Exception& error) {
        failLoad(error.Message(), current);
        return false;
    } catch (...) {
        // Catches what does not derive from Exception, such as std::bad_alloc, and gives it the
        // general read error text.
        failLoad(errmsg::ReadError(), current);
        return false;
    }
    return true;
}

void THelpModel::failLoad(const QString& message, const QString& stream)
{
    // The viewer ends without a message, as for every damaged data stream; nothing half-read stays behind,
    // and the cause stays known to whoever wants to log it.
    Clear();
    LoadError = message;
    FailedStream = stream;
}

QStringList HelpFileErrorLines(THelpFileError error, const QString& fileName)
{
    const QString quoted = QStringLiteral("\"") + fileName + QStringLiteral("\"");
    switch (error) {
    // Leaves the switch for the empty list at the end, as does a value without a case of its own.
    case hfeNoError: break;
    case hfeNoFileFound:
        return {
            QStringLiteral("Die angegebene Hilfe-Datei"),       quoted,
            QStringLiteral("konnte nicht gefunden werden!"),    QString(),
            QStringLiteral("Eventuell muss die entsprechende"), QStringLiteral("Applikation neu installiert werden.")};
    case hfeNoHelpFile:
        return {QStringLiteral("Die angegebene Datei"), quoted, QStringLiteral("ist keine Hilfe-Datei!")};
    case hfeWrongVers:
        return {QStringLiteral("Um die Hilfe-Datei"), quoted, QStringLiteral("verwenden zu können,"),
                QStringLiteral("wird eine aktuellere Version"), QStringLiteral("des Orvel's Hilfe-Viewers benötigt.")};
    }
    return {};
}

QStringList TopicPageErrorLines(TTopicPageError error, const QString& caption, qint64 size)
{
    const QString topic = QStringLiteral("Die Seite des Themas \"") + caption + QStringLiteral("\"");
    // In bytes: a page just above the limit would read as the limit itself in rounded megabytes.
    const auto bytes = [](qint64 count) { return QLocale(QLocale::German).toString(count); };
    switch (error) {
    case tpeNone: break;
    case tpeMissing: return {topic, QStringLiteral("fehlt in der Hilfe-Datei.")};
    case tpeDamaged: return {topic, QStringLiteral("ist beschädigt und kann nicht gelesen werden.")};
    case tpeTooLarge:
        // The German locale groups digits with dots: 1234567 reads 1.234.567. Only this case uses
        // the size.
        return {topic, QStringLiteral("ist mit %1 Bytes zu groß zum Anzeigen").arg(bytes(size)),
                QStringLiteral("(höchstens %1 Bytes).").arg(bytes(THelpFile::MaxTopicSize))};
    }
    return {};
}

} // namespace helpviewer
