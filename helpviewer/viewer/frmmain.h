// The viewer's hidden main form: start-up, the program-wide road to a topic, the control channel and messages.
#pragma once

#include "helpviewer/helpmodel.h"
#include "helpviewer/model/resources.h"
#include "helpviewer/model/topiclist.h"
#include "helpviewer/viewer/controlchannel.h"
#include "helpviewer/viewer/startparams.h"

#include "widgets/extdialog.h"

#include <QBuffer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <map>
#include <memory>

class TMyImageList;

namespace helpviewer {

class TFrmHelpView;
class TTopic;
class TWindowClass;

class TFrmMain : public QObject {
    Q_OBJECT
public:
    explicit TFrmMain(const TViewerParams& params, QObject* parent = nullptr);
    ~TFrmMain() override;

    // Reads the command line's choices; false (after MsgNoFileParam) when no help file is named, and false when
    // a running viewer of the calling program took the request (HandedOver).
    bool Start();
    bool HandedOver() const { return FHandedOver; }
    // The command a second start hands to a running viewer: its topic, or only "to the front".
    TChannelMessage StartMessage() const;
    // Whether a command naming that help file is this viewer's (an empty name is anyone's).
    bool AcceptsFile(const QString& fileName) const;
    // Opens the help file and shows the start topic; false when the viewer must end.
    bool FirstIdle();
    bool OpenHelpFile(const QString& fileName);

    // Shows a topic in its class's window; a topic whose page cannot be shown is reported (MsgNoPage) and false.
    bool ShowTopic(TTopic* topic, bool addHistory);
    bool ShowTopic(int topicNr);
    // Says why the topic's page cannot be shown: missing, damaged or too large.
    void ShowPageError(TTopic* topic);
    void ShowContext(int contextNr);
    void ShowKeyword(const QString& keyword);
    // A command of the calling program; it waits while a box is open.
    void HandleMessage(const TChannelMessage& message);
    void CloseSecondarys();
    // The main window closed or the calling program asked: Zoom is stored and the viewer ends.
    void MainViewClose();
    void ShowInfos();
    // The makers' home page of the about box: "Homepage" in the section "about" of the program's settings
    // file "TtxViewer.ini" in the user data folder, else the built-in address.
    QString Homepage() const;
    void ShowMacroError(const QString& macroName, const QString& errorMsg, const QString& params);
    // Tells that the engine's process of a page ended or could not start, and whether the topic loads anew; the
    // reports of all windows in a short while make one message.
    void ShowRenderLost(bool reloading);

    // The window of a class, made on first use; a topic without class uses the class numbered 0.
    TFrmHelpView* FrmHelpView(TWindowClass* winClass);
    TWindowClass* WindowClassOf(TTopic* topic);
    TFrmHelpView* MainForm() const { return FMainForm; }
    // The window of a class when it is open; nullptr otherwise.
    TFrmHelpView* ExistingView(TWindowClass* winClass) const;
    TWindowClass* AktWinClass() const { return FAktWinClass; }
    TTopicList& Favoriten();
    void StoreFavoriten();
    // The favourites changed: every open window lists them anew.
    void FavoritenChanged();
    // The start topic the command line asks for (after its messages).
    TTopic* StartTopic();
    // The help file's default topic, or its first topic when the default names none.
    TTopic* DefaultTopic() const;

    const TViewerParams& Params() const { return FParams; }
    TControlChannel* Channel() const { return FChannel.get(); }
    int Zoom() const { return Model.Zoom; }
    void SetZoom(int zoom) { Model.Zoom = zoom; }
    int DefaultZoom() const { return FDefaultZoom; }
    // Stores Zoom in the options file, as at the end of the program.
    void StoreZoom();

    // The source of the "image" scheme: the help file's pictures, and the program's paper clip.
    QIODevice* ImageStream(const QString& name);

    THelpModel Model;
    std::unique_ptr<THelpResources> Resources;
    TButtonImages ButtonImages, ToolbarImages;
    // The pictures the help file's macros load: user buttons enabled and disabled, tool-bar buttons.
    std::unique_ptr<TMyImageList> ILMButtonsE, ILMButtonsD, ILMenu;

    TExtDialog MsgNoFileParam, MsgFileNotFound, MsgNoHelpFile, MsgWrongVersion, MsgNoContext, MsgNoKeyword,
        MsgMacroError, DlgInfos, MsgLinkNoKeywords, DlgFavLoeschen, MsgNotFound, MsgAnnotationNotSaved, MsgNoPage,
        MsgRenderLost, MsgPrintBusy, MsgPrintLost, MsgPrintError, MsgTopicsLeftOut;

signals:
    // The viewer is to end (the main window closed, or the calling program said so).
    void finished();

private:
    void setupDialogs();
    void handleWaiting();

    TViewerParams FParams;
    int FDefaultZoom = 100;
    std::unique_ptr<TControlChannel> FChannel;
    std::map<TWindowClass*, std::unique_ptr<TFrmHelpView>> FViews;
    std::unique_ptr<TWindowClass> FFallbackClass;
    TFrmHelpView* FMainForm = nullptr;
    TWindowClass* FAktWinClass = nullptr;
    std::unique_ptr<TTopicList> FFavoriten;
    // The start topic asked for whose page could not be shown, once told.
    TTopic* FToldStartTopic = nullptr;
    bool FFinished = false;
    bool FHandedOver = false;
    void tellRenderLost();
    // The box about a lost page process that is open, if one is.
    enum { RenderLostClosed, RenderLostReloadOpen, RenderLostFailedOpen } FRenderLostOpen = RenderLostClosed;
    bool FRenderLostReload = false;
    bool FRenderLostFailed = false;
    QTimer FRenderLostTimer;
    QList<TChannelMessage> FWaiting;
    QTimer FWaitTimer;
    QBuffer FNotePin;
};

// The zoom that shows pages at their natural size on a screen of that density: dpi × 100 / 96, halves to even.
int ScreenZoom(int dpi);

} // namespace helpviewer
