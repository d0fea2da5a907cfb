// The link to the help viewer: finds the viewer program, starts it on a topic and steers the one it started.
#pragma once

#include "widgets/appservices.h"

#include <QString>

#include <cstdint>
#include <functional>

// The help commands of the application's help event.
enum : uint16_t {
    HELP_CONTEXT = 1, // Data: the context number
    HELP_QUIT = 2,    // close the viewer
    HELP_KEY = 258,   // Data: the address of a zero-terminated UTF-16 keyword
};

class TTTX_Viewer : public TAppHelpService {
public:
    // AppName: the calling program's file name without folder and extension.
    explicit TTTX_Viewer(const QString& AppName);
    // Closes the viewer it started.
    ~TTTX_Viewer() override;
    TTTX_Viewer(const TTTX_Viewer&) = delete;
    TTTX_Viewer& operator=(const TTTX_Viewer&) = delete;

    // The help event's entry: steers the running viewer or starts one for a context or keyword.
    bool ShowHelp(uint16_t Command, intptr_t Data);
    bool ShowTopic(int TopicNr);
    bool ShowKeyword(const QString& Keyword);
    void Shutdown();

    // The viewer named by SetViewerProgram, else the one beside the program, where the build puts it, else the one
    // the registry names.
    void FindViewer();
    // The viewer program to start (empty: look for it); the tests name the one they built.
    static void SetViewerProgram(const QString& Program);
    bool StartViewer(int TopicNr, const QString& Keyword);
    // The viewer started last still runs.
    bool ViewerRunning() const;
    // Hands the command to the viewer started last; false when it could not be delivered.
    bool SendCommand(uint16_t Command, intptr_t Data);
    bool PostViewerMessage(uint16_t Command, intptr_t Data) { return SendCommand(Command, Data); }

    QString ViewerPath() const { return FViewerPath; }
    bool NoViewer() const { return FNoViewer; }
    QString AppName() const { return FAppName; }
    qint64 ViewerPid() const { return FViewerPid; }
    // The name the viewer's channel goes by: "ttxviewer:" and the program's name.
    QString MessageName() const { return FMsgTTXViewer; }

    // The application's help: a dialog's or control's help context arrives here and goes through OnHelp (the
    // main window's help event) when that is set, else straight to ShowHelp.
    void HelpContext(int Context) override;
    // A dialog's help by keyword takes the same road, as HELP_KEY.
    void HelpKeyword(const QString& Keyword) override;
    std::function<bool(uint16_t Command, intptr_t Data)> OnHelp;

    // The registry key (below HKEY_LOCAL_MACHINE) and value that name an installed viewer.
    static QString RegistryKey();
    static QString RegistryValue() { return QStringLiteral("App"); }

private:
    // Hands a user's command to the running viewer; tells the user when the network module is missing.
    bool steer(uint16_t Command, intptr_t Data);

    QString FMsgTTXViewer;
    QString FViewerPath;
    bool FNoViewer = true;
    QString FAppName;
    qint64 FViewerPid = 0;
    // The last SendCommand failed for want of the network module.
    bool FModuleMissing = false;
};
