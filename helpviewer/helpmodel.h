// Everything the viewer knows about the open help file: the container and every table read from it.
#pragma once

#include "helpviewer/helpfile.h"
#include "helpviewer/helpreader.h"
#include "helpviewer/macros/macrocalls.h"
#include "helpviewer/model/annotations.h"
#include "helpviewer/model/browse.h"
#include "helpviewer/model/buttons.h"
#include "helpviewer/model/content.h"
#include "helpviewer/model/keywords.h"
#include "helpviewer/model/links.h"
#include "helpviewer/model/popups.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/model/windowclasses.h"
#include "helpviewer/viewoptions.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace helpviewer {

// The program's name with its version: the title of the start-up error messages and of every window caption.
QString ProgramName();

class THelpModel {
public:
    THelpModel();
    ~THelpModel();
    THelpModel(const THelpModel&) = delete;
    THelpModel& operator=(const THelpModel&) = delete;

    // Opens the help file and reads every stream in the order the cross references need; false on any error.
    // HelpFile.LastError() tells the start-up errors apart; a damaged stream leaves it at hfeNoError.
    bool OpenHelpFile(const QString& fileName);
    // The same for an archive in memory.
    bool OpenHelpBuffer(const QByteArray& data, const QString& fileName);
    // Reads the data streams of an open help file, then the annotations and the options file.
    bool LoadStreams();
    void Clear();

    THelpFile HelpFile;
    TMacros Macros;
    TKeywords Keywords{false};
    TKeywords ALinks{true};
    TWindowClasses WindowClasses;
    TLinkTargets LinkTargets;
    TTopics Topics;
    TContent Content;
    TBrowseSequenzes BrowseSequenzes;
    TFormPopupStyles PopupStyles;
    TFormPopupTexte PopupTexte;
    TBtnInfos BtnInfos;
    TAnnotations Annotations;
    std::unique_ptr<TViewerOptions> Options;
    // What reading the data streams may still cost; started for each file from its size.
    TLoadBudget LoadBudget;

    // The maker's local data folder for the annotation files and the user data folder for the options files;
    // set by the program at start (empty: the standard locations).
    QString LocalMakerFolder;
    QString UserDataFolder;
    QString AnnotationFolder;
    int Zoom = 100;

    QString AnnotationFileName() const;
    QString OptionFileName() const;

    // Why the last LoadStreams failed: the reader's message and the data stream it was reading.
    QString LoadError;
    QString FailedStream;

private:
    void failLoad(const QString& message, const QString& stream);
};

// The lines of the start-up message for an error of THelpFile.Open; empty for hfeNoError.
QStringList HelpFileErrorLines(THelpFileError error, const QString& fileName);
// The lines of the message that a topic's page cannot be shown (Size: its stated size); empty for tpeNone.
QStringList TopicPageErrorLines(TTopicPageError error, const QString& caption, qint64 size);

} // namespace helpviewer
