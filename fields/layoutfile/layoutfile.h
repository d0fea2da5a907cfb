// The layout file (".fwl"): magic, versions and the sections in order with their version gates; reading with
// what a failure leaves behind, and saving that never costs the previous file.
#pragma once

#include <QString>

#include <cstdint>

#include <functional>

class QIODevice;
class TFelder;
class TLayoutKarte;
class TMyGraphics;
class TReader;
class TWriter;

// A section of the layout file kept by a higher part of the program (the properties panel's group states); the
// program installs it once at start.
class TLayoutFileSection {
public:
    virtual ~TLayoutFileSection() = default;
    virtual void Read(TReader& Reader) = 0;
    virtual void Write(TWriter& Writer) = 0;
};
void SetPanelGroupsSection(TLayoutFileSection* Section);

enum class TLayoutReadResult {
    lrOk,
    lrKeineLayoutDatei, // the magic does not match
    lrHoehereVersion,   // written by a newer program
    lrLesefehler,       // the card layout could not be read
    lrFehlerInDatei,    // any other failure: the message of the file's read error
};

struct TLayoutReadStatus {
    TLayoutReadResult Result = TLayoutReadResult::lrOk;
    // The reason the layout error message names (results 1 to 3), or the failure's own text.
    QString Grund;
    bool Ok() const { return Result == TLayoutReadResult::lrOk; }
};

// The versions this program writes, and the highest it reads.
constexpr int32_t LayoutProgVersion = 19;
constexpr int32_t LayoutFileVersion = 37;

class TLayoutFile {
public:
    TLayoutFile(TLayoutKarte& Karte, TFelder& Felder) : FKarte(Karte), FFelder(Felder) {}

    // Reads a whole layout, replacing the open one. Not a layout, a newer version or a damaged card layout leave
    // an empty layout of unknown kind; a failure in a later section keeps the card layout read, with an empty
    // field list. The program and file versions read stay set for the open layout.
    TLayoutReadStatus ReadLayout(QIODevice& Stream, bool Template);
    // Opens the file and reads it; a file that cannot be opened is a failure with an empty field list.
    TLayoutReadStatus LoadLayoutFile(const QString& FileName, bool Template);
    // Reads a whole layout into a card and field list of its own, beside the open layout, and answers how that
    // went. Nothing of the open layout changes, nor what a read sets program-wide: the file versions, the user
    // colours, the panel groups, the mail-merge source, the picture pools and the printer's orientation. Textures
    // and structures the file brings stay known, as reading adds them to the program's own.
    TLayoutReadStatus TryRead(QIODevice& Stream) const;

    // Writes every section into the stream; answers the number of object fields that were left out. Without
    // Preview the file holds no preview picture, which costs a paint of the whole front: for a copy the program
    // reads back itself.
    int WriteLayout(QIODevice& Stream, bool Preview = true);
    // Saves into FileBase + ".fwl": the new file is written and synced as FileBase + ".~fwl" first; with
    // BackupFile the old file replaces FileBase + ".fwbak"; then the new file takes its name. A failure raises
    // EFCreateError (the file could not be made) or EWriteError whose message says why in German (the disk is
    // full, access was refused, …); the old file and its backup stay as they were and the temporary file goes.
    // Answers the object fields left out.
    int SaveLayout(const QString& FileBase, bool BackupFile);
    // Removes what killed saves left in the folder of the layout file FileName, but nothing of a save in progress.
    static void RemoveLeftovers(const QString& FileName);

    // Paints the card's front for the preview picture; without one the preview is left white.
    void SetPreviewPainter(std::function<void(TMyGraphics&)> Painter) { FPreviewPainter = std::move(Painter); }

    static QString Magic() { return QStringLiteral("@@FWK-FWL@@"); }

private:
    void readSections(TReader& Reader, TLayoutReadStatus& Status, bool Template);
    void clearLayout();

    TLayoutKarte& FKarte;
    TFelder& FFelder;
    std::function<void(TMyGraphics&)> FPreviewPainter;
    // A read that only checks the file keeps no picture bytes: they are passed over, their lengths checked.
    bool FKeepPictureBytes = true;
};
