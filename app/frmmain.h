// The card designer's main window: menus, tool bars, the page tabs over the layout window, the side columns and the
// status bar; the program's editing state, start-up passes, opening and saving of layouts.
#pragma once

#include "document/editing/editservices.h"
#include "document/fieldbase/fieldholders.h"
#include "document/mainwindowbasis.h"
#include "fields/card/kartentypes.h"
#include "foundation/systemservices.h"
#include "properties/dialogs/frmedittextrect.h"
#include "platform/gdiplus/gptypes.h"
#include "platform/wintypes.h"
#include "widgets/extdialog.h"
#include "widgets/wheelnotches.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QWindow>

#include <memory>

class QAction;
class QGroupBox;
class QIODevice;
class QLabel;
class QListWidget;
class QMenu;
class QStackedWidget;
class QToolBar;
class QToolButton;
class TEditTextPathHost;
class TFWKEditHelper;
class TFrmFeldInspektor;
class TLayers;
class TFWKFelder;
class TFWKPainter;
class TDlgBereichLayout;
class TFeldBasis;
class TFrmWillkommen;
class TIntInput;
class TKartenSeite;
class TLayoutBereich;
class TLayoutFile;
class TLayoutKarte;
class TLayoutWindow;
class TMyGraphics;
class TOrvTabControl;
class TPaintBox;
class TTTX_Viewer;
class TUndoRedo;
class TZoomTrackBar;

// The private notifications of the main window, posted as events of these types.
enum : int {
    WM_FWK_EDITFELD = 0x87D1,   // edit the current field
    WM_FWK_DELETEFELD = 0x87D2, // delete it
    WM_FWK_CHECKITEMS = 0x87D3, // refresh the actions
    WM_FWK_SHOWLAYERS = 0x87D4, // a page's layers become the shown ones
    WM_FWK_SHOWPAGE = 0x87D5,   // switch to a page
    WM_FWK_TEXTRECT = 0x87D7,   // enable the text-rectangle action
    WM_FWK_TEXTPATH = 0x87D8,   // enable the text-path action
};
// Posts one of the notifications; Page is the page of 0x87D4 and 0x87D5.
void PostMainWindowMessage(int Message, void* Page = nullptr);

class TFrmMain : public QMainWindow,
                 public TMainWindowBasis,
                 public TEditWindowBasis,
                 public ITextRectHost,
                 public TFieldHolder {
    Q_OBJECT
public:
    // Welcome is hidden by the second start pass; it may be nil.
    explicit TFrmMain(TFrmWillkommen* Welcome = nullptr);
    ~TFrmMain() override;

    // --- Start-up: the two passes that run at idle time before the window is first shown. The first answers False
    // when the program is to end; Arguments is the command line with the program first.
    bool DeferredStart();
    void DeferredOpen(const QStringList& Arguments);
    // Schedules both passes as chained idle steps.
    void StartUp(const QStringList& Arguments);
    // The switch that makes the start-up skip the first argument.
    static QString SkipSwitch();
    // The index of the argument to open (1 based into Arguments), 0 when none.
    static int StartArgument(const QStringList& Arguments);

    // --- Life cycle services
    bool AskSaveChanges();
    // Before the data source's rows go: edits of them that no file holds are saved elsewhere or dropped as the user
    // says; False when the user stays.
    bool AskDataEdits();
    void ClearLayout();
    void CheckDataFolders();
    void AddToHistory(const QString& FileName);
    void UpdateHistoryMenu();
    // The open dialog of the start when the history has entries; False when it was closed and the program ends.
    bool OfferStartDialog();
    // Reads a template from Stream as an unnamed layout; False when it is no readable layout.
    bool openTemplate(QIODevice& Stream, const QString& Name);

    // --- Layout file
    bool ReadLayout(QIODevice& Stream, const QString& FileName, bool Template);
    bool LoadLayoutFile(const QString& FileName, bool Template);
    bool OpenLayout(const QString& FileName);
    bool SaveLayout(bool AskName);
    void PaintLayoutPreview(TMyGraphics& Graphics);

    // --- State
    void SetAktBereich(TLayoutBereich* Bereich);
    void SetAktSeite(TKartenSeite* Seite);
    void SelectPageTab(TSeitenTyp SeitenTyp);
    // Shows the page tab of the field's page type when the page shown is another.
    void ShowPageOf(const TFeldBasis* Feld);
    void CheckItems();
    void CheckPosSeiteItems();
    void ShowFeldInfos();
    void UpdateKartenArt();
    // After the card dialog or an undo step changed the card: tabs, the page shown, printer sheet, title, sizes,
    // commands and texts follow the card's kind.
    void ShowKartenArt();
    void UpdateCaption();
    void UpdateLayoutSize();
    void UpdateGridActions();
    void UpdateGuideActions();
    // The mail-merge actions, the record input and the file label (frmmain_seriendruck.cpp).
    void UpdateSDControls();
    void UpdateSDNavigation();
    void RefreshSeriendruck();
    void UpdateSeriendruck();
    void SerTextChanged();
    void ScrollToFeld();
    // The active layer's next (previous) field after the current one becomes the only selected field.
    void SelectNextFeld();
    void SelectPrevFeld();

    // --- Commands
    void AcDateiNeuExecute();
    void AcLayoutBlattExecute();
    void AcDateiOeffnenExecute();
    // Opens an online template as an unnamed layout (with the web service only).
    void AcDateiVorlagenExecute();
    // The page tabs' change handler.
    void TCPreviewChange();

    // --- The layout window's mouse (positions in tenths of a millimetre of the area or page shown)
    void LWPreviewLayoutMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void LWPreviewLayoutMouseMove(TShiftState Shift, int X, int Y);
    void LWPreviewLayoutMouseUp(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void LWPreviewLayoutMouseLeaving();
    void LWPreviewLayoutDblClick();
    // Dropped files: refused while a text path or rectangle is edited.
    bool LWPreviewAcceptFiles() const;
    void LWPreviewDropFiles(const QStringList& Files, const TPoint& Pos);
    // The properties dialog of the current field; PageIndex -1 opens its default page.
    void DoEigenschaften(int PageIndex);
    // The field tool the next press creates (ftKeins: the selection tool).
    int NeuesFeld() const { return FNeuesFeld; }

    // --- Edit commands
    void AcEditUndoExecute();
    void AcEditRedoExecute();
    void AcEditPasteBildExecute(bool FromPopup);
    void AcGruppeGruppiertExecute();
    void AcEditTextPathExecute();
    void AcEditTextRectExecute();
    // The text-path tool window ended the mode (frmmain_textpath.cpp).
    void TextPathEditorClosed();
    // A mode button of the text-path window changed: the cursor at the last point follows.
    void UpdateTextPathCursor();
    // While a text path or rectangle is edited: the menus, the layout tools and the overview are off, and the
    // window does not close.
    void LockForTextEdit(bool Lock);
    // Text alignment of the current text field: 0 left, 1 centred, 2 right, 3 justified.
    void SetTextAlignment(int Alignment);
    void ArrangeFeld(int Kind);
    // The zoom track bar's scroll handler; the layout window zooms at the end of a scroll.
    void ZTBZoomScroll(int ScrollPos, bool EndScroll);

    // --- Printing and picture export (frmmain_print.cpp)
    // One print run of the card: once, or in quantities while FMengenDruck; on the PDF printer into one file.
    void PrintLayout();
    // Prints the card once (TDruckSeite: 0 both sides with the turn-sheet question, 1 front, 2 back).
    void PrintKarte(int Side);
    // The "Drucken auf " items of PMDrucken: one for every printer but the selected one.
    void FillPrinterMenu();
    // The menu's first filling, once the window has painted or when the menu opens before that.
    void preparePrinterMenu();
    // Prints on the printer of the item's index and selects the previous one again afterwards.
    void MIDruLineClick(int PrinterIndex);
    void AcDateiDruckenExecute();
    void AcDateiMengenDruckExecute();
    void AcDruckerEinrichtenExecute();
    void MIHilfeDruckerInfoClick();
    // The card's front as a JPEG next to the layout file; the sheet's outside page as one at 150 dpi.
    void MIDateiJPEGClick();
    void MIDateiBlattExportClick();
    // Tells the user when the selected printer cannot print; AutoSelect first selects another usable one.
    void ShowPrinterWarning(bool AutoSelect);
    // The printer the user chose is kept in the options at once and selected again at the next start, so that
    // no run goes to another queue unasked.
    void storePrinterChoice();
    void restorePrinterChoice();
    // The card's preferred printer becomes the program's printer, with the card's orientation.
    void takeLayoutPrinter();
    // Whether to print: yes when the printer took the card's paper, else as the user answers the question
    // that names the paper the printer lacks.
    bool sheetOnPrinter();
    // The printer takes the card's sheet and orientation: the views hatch what it cannot reach on that sheet.
    void takeLayoutSheet();
    QMenu* PMDrucken = nullptr;
    QToolButton* TBDateiDrucken = nullptr;
    TExtDialog DlgRueckseite;
    TExtDialog MsgPrinterError;
    TExtDialog DlgPapierFehlt;

    // --- TMainWindowBasis
    void ActivatePageLayers(TLayoutSeite* Seite) override;
    void ActivatePage(TLayoutSeite* Seite) override;
    void AddLayer(TLayer* NewLayer, TLayer* FieldsFromLayer) override;
    void DeleteLayer(TLayer* DelLayer, TLayer* NewAktLayer) override;
    void ChangeFeld(TFeldBasis* NewFeld, bool ClearSelBuffer, bool DoMark, bool DoEdit) override;
    bool PreviewUpdate() const override { return FPreviewUpdate; }
    void LayoutUpdate() override;

    // --- TEditWindowBasis
    void SelectionCleared() override;
    // The field under the last press lets go of a field that leaves the layout.
    void FieldLeaving(const TFelderBasis& List, TFeldBasis* Feld) override;
    void ShowStatus(const QString& Msg, int MaxValue) override;
    void HideStatus(bool NoAnimation) override;

    // --- Layout dialogs and the text-rectangle tool (frmmain_layoutdialogs.cpp)
    void AcLayoutSeiteExecute();
    void AcLayoutBereichExecute();
    // The area dialog's titles: which of card, page, outside or inside page the area inherits its font from.
    void AreaDialogCaptions(TDlgBereichLayout* Sender, TLayoutBereich* Bereich);
    void AcGitterBearbeitenExecute();
    void AcFLinienBearbeitenExecute();
    QPoint ClientToScreen(const QPoint& Client) const override;
    bool CanPlaceWindows() const override;
    void LockForTextRect(bool Locked) override;
    void TextRectEditEnded() override;
    TFrmEditTextRect* FrmEditTextRect = nullptr;

    // The clipboard's content changed: the paste actions follow it.
    void ClipboardChanged();
    // A layout's mail-merge data file that moved into the data folder: asks to use the file found there.
    void CheckMovedDataFile();
    // After a keyboard move or size: field data, actions and the redraw flag.
    void KeyChangeDone();
    // The modifier of keyboard moves (sizes) was released: the step is over.
    void KeyChangeEnded(bool Sizing);
    // After a dialog, an undo or redo, a print run or a record move: the properties panel and the object overview
    // show the fields as they are now (values, mail-merge texts, names).
    void RefreshFieldViews();

    // --- Mail merge (frmmain_seriendruck.cpp)
    void AcSDQuelleNeuExecute();
    void AcSDQuelleVorhandenExecute();
    void AcSDBearbeitenExecute();
    void AcSDListeExecute();
    void AcSDOptionenExecute();
    void AcSDUseFilterExecute();
    void AcSDUseSelectedExecute();
    void AcSDDruckenExecute();
    void AcSDUmschlaegeExecute();
    void AcSDEditModusExecute();
    // The four record moves: 0 first, 1 previous, 2 next, 3 last.
    void AcSDMoveExecute(int Move);
    void ACSDTrennenExecute();
    void IISDRecNoChangeValue();
    void IISDRecNoExit();
    // After a layout was read: loads its records and says why when they cannot be.
    void LoadSeriendruckDaten();
    TIntInput* IISDRecNo = nullptr;
    TExtDialog DlgDQTrennen;
    TExtDialog MsgLeererDruck;
    TExtDialog DlgSDRueckseite;
    TExtDialog DlgDQNotFound;
    TExtDialog MsgNoWordDataSource;

    // --- Parts the tests and the program's other windows reach by name
    QAction* Action(const QString& Name) const { return FActions.value(Name); }
    TLayoutWindow* LWPreview = nullptr;
    TOrvTabControl* TCPreview = nullptr;
    TZoomTrackBar* ZTBZoom = nullptr;
    QLabel* TxtZoom = nullptr;
    TPaintBox* PBLayout = nullptr;
    QWidget* PnStatus = nullptr;
    QWidget* PnEigenschaften = nullptr;
    QWidget* PnFeldInspektor = nullptr;
    QStackedWidget* NBAuswahl = nullptr;
    QGroupBox* GBAktAuswahl = nullptr;
    QListWidget* LBAktAuswahl = nullptr;
    QLabel* TxtFeldArt = nullptr;
    QLabel* TxtFeldSeite = nullptr;
    QLabel* TxtFeldBereich = nullptr;
    QLabel* TxtFeldPosition = nullptr;
    QLabel* TxtFeldGroesse = nullptr;
    QLabel* LbFeldBereich = nullptr;
    QLabel* TxtPosX = nullptr;
    QLabel* TxtPosY = nullptr;
    QLabel* TxtSerDruckDatei = nullptr;
    QMenu* PMHistory = nullptr;
    QToolButton* TBDateiOeffnen = nullptr;
    // The layout window's popup menus: on a field, on the page.
    QMenu* PMFeld = nullptr;
    QMenu* PMBlatt = nullptr;

    TLayoutKarte* Karte() const { return FKarte.get(); }
    TFrmFeldInspektor* FeldInspektor() const { return FFeldInspektor; }
    TFWKFelder* FelderList() const { return FFelder.get(); }
    bool WasVisible() const { return FWasVisible; }

    // The message dialogs, kept on the form as the program shows them.
    TExtDialog DlgAenderungen;
    TExtDialog MsgLayoutError;
    TExtDialog MsgReadError;
    TExtDialog MsgCannotOpen;
    TExtDialog MsgNotSaved;
    TExtDialog MsgObjekteNichtGespeichert;
    TExtDialog DlgLayoutDatei;
    TExtDialog DlgNewFunc2;
    TExtDialog MsgKeinDrucker;
    TExtDialog MsgException;
    TExtDialog MsgPrinterException;
    TExtDialog DlgSameSDFile;
    TExtDialog DlgDropBilder;
    TExtDialog DlgBildErsetzen;
    TExtDialog DlgGrafikErsetzen;
    TExtDialog DlgNeueFuellung;
    TExtDialog DlgPasteBilder;
    TExtDialog DlgNoGraphicFont;

    // Shows an exception that reached the event loop.
    void AppException(const std::exception_ptr& E);

    // --- Data folders (frmmain_folders.cpp): moves the standard folder with its files to a folder the user picks.
    void MIStdVerzVerschiebenClick();
    TExtDialog MsgSamePath;
    TExtDialog MsgStdVerzMove;

    // --- Help (frmmain_help.cpp): the application's help event; always handled, the platform's help never runs.
    bool ApplicationEvents1Help(uint16_t Command, intptr_t Data);
    // The application's hint event: every tooltip's text passes the hint-text pool.
    void DoShowHint(QString& HintStr);
    TTTX_Viewer* HelpViewer() const { return FHelpViewer.get(); }
    TExtDialog MsgNoHelpViewer;

    // --- Online entries (frmmain_online.cpp): the update search and the texture download of the menus.
    void MIUpdSearchClick();
    void MIVerwDwnlTexturenClick();
    TExtDialog MsgNoUpdates;

signals:
    // The window was closed for good: the program ends.
    void closed();

protected:
    bool event(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // Breaks the top tool bars into rows that the window's width holds.
    void arrangeToolBars();
    bool FToolBarsPending = false;
    void createActions();
    void createMenus();
    void createToolBars();
    void createPanels();
    // The panel page that lists a selection of several fields, made at the first such selection.
    void ensureSelectionPage();
    void createDialogs();
    QAction* addAction(const QString& Name, const QString& Caption, const QString& Hint = QString(),
                       const QKeySequence& Shortcut = QKeySequence());
    // Connects an action that has its command; only those are ever enabled.
    void wire(const QString& Name, const std::function<void()>& Command);
    void enable(const QString& Name, bool Value);
    void check(const QString& Name, bool Value);
    void editCommand(const std::function<void()>& Command);
    // Deletes the active guide line of the current page; false when there is none.
    bool deleteActiveGuideLine();
    void paintLayoutWindow();
    void paintPictogram(QPainter& Canvas);
    void paintPropertyStrip();
    void setFieldTool(int FeldType, int Cursor);
    void resetAfterRead(bool Ok);
    void showStatus(const QString& Text, int Max);
    void hideStatus();
    // Editing: the mouse handlers' helpers, the field tools and edit commands, their dialogs.
    void createEditing();
    // A message dialog of the window: its type, title and lines, centred on the active window.
    void setupMessage(TExtDialog& Dialog, TMsgDlgType Type, const QString& Title, const QStringList& Lines);
    void undoRedoStep(bool Undo);
    // Makes the field the only selected one and the current one, as a click on it does.
    void selectOnly(TFeldBasis* Feld);
    void selectHitFeld(TFeldBasis* Feld, int X, int Y);
    void updateHitCursor(bool Pressed);
    void setScreenCursor(int Cursor);
    // Sizes the shown page's guide lines for the window's zoom.
    void guideLinesAtWindowZoom();
    void flipMousePos(int& X, int& Y) const;
    bool floatingOverviewHit() const;
    void drawGroupSelectRect(int X, int Y);
    void clampToPrintRect(int& X, int& Y) const;
    void showPositionLabels(int X, int Y);
    TLayoutBereich* targetBereich(int X, int Y) const;
    TFeldBasis* createToolFeld(TLayoutBereich* Bereich, int X, int Y);
    void placeNewFelder(TLayoutBereich* Bereich, int X, int Y, const QStringList& Files, const QString& UndoText,
                        const QString& StatusText, bool Grafik);
    void finishNewFelder(TFeldBasis* Last);
    // The field files are dropped on is selected as a click selects it, unless it belongs to the selection already.
    void selectDropTarget(TFeldBasis* Feld);
    void restoreFeld(TFeldBasis* Feld);
    void chooseFieldTool(const QString& Action, int FeldType, int Cursor);

    std::unique_ptr<TLayoutKarte> FKarte;
    std::unique_ptr<TFWKFelder> FFelder;
    std::unique_ptr<TFWKPainter> FPainter;
    std::unique_ptr<TFWKEditHelper> FEditHelper;
    std::unique_ptr<TUndoRedo> FUndoRedo;
    std::unique_ptr<TLayoutFile> FLayoutFile;
    TFrmWillkommen* FWelcome;
    QHash<QString, QAction*> FActions;
    // The page type of each page tab.
    QList<TSeitenTyp> FTabTypes;
    // The tab whose page is shown.
    int FShownTab = -1;
    QSet<QAction*> FWired;
    QToolBar* FTBLayout = nullptr;
    QToolBar* FTBPosSeite = nullptr;
    QToolBar* FTBSerDruck2 = nullptr;
    QWidget* FGBObjekte = nullptr;
    QWidget* FGBPosition = nullptr;
    QWidget* FGBAusrichten = nullptr;
    QWidget* FBtnOpenEigenschaften = nullptr;
    bool FPrinterFound = true;
    bool FPrinterMenuReady = false;
    bool FWasVisible = false;
    bool FLoading = false;
    bool FPreviewUpdate = false;
    bool FMouseDown = false;
    // The last click released in the layout window began there too: only then is a double click the window's.
    bool FOwnClick = false;
    bool FClosingAllowed = false;
    int FNeuesFeld = 0;
    // The running mouse action (see the handlers).
    int FHitArea = 0;
    TFeldBasis* FHitFeld = nullptr;
    // A field dialog is open: a request to open one that comes meanwhile opens none inside it.
    bool FFeldDialogOpen = false;
    bool FIsOldHit = false;
    int FLastMouseX = 0;
    int FLastMouseY = 0;
    int FSelStartX = 0;
    int FSelStartY = 0;
    double FKorrWinkel = 0;
    bool FGroupSelect = false;
    bool FPosOrSizeChanged = false;
    bool FRotateChanged = false;
    bool FOnlyHMove = false;
    bool FOnlyVMove = false;
    bool FDoubleClick = false;
    bool FClipActive = false;
    bool FCtrlDown = false;
    bool FShiftDown = false;
    // Wheel turns over the window, counted in whole notches.
    TWheelNotches FWheel;
    QAction* FPasteBildFromPopup = nullptr;
    int FKopien = 1;
    bool FSortiert = false;
    // Printing (frmmain_print.cpp): the running print is a quantity print.
    bool FMengenDruck = false;
    void createPrintCommands();
    // The program's printer in the layout's unit, tenths of a millimetre, and turned to landscape; a printer that
    // cannot be made or set up is left alone (printing says why later).
    void setUpPrinter();
    // The object overview (frmmain_overview.cpp): made with the window, docked at the first idle pass.
    void createOverview();
    void dockOverview();
    // The page's layers become the shown ones: their frames in the panel, their fields in the tree.
    void showLayers(TLayers* Layers);
    TFrmFeldInspektor* FFeldInspektor = nullptr;
    TLayers* FShownLayers = nullptr;
    void createHelpCommands();
    void createSeriendruckCommands();
    // The print run of the mail merge once the print question was answered.
    void printSeriendruck(int DuplexPrint);
    // Guards the record input against the values the window itself puts there.
    bool FSDUpdating = false;
    // The record input shows the position in the filtered list.
    void showSDRecordNo();
    // Another record, view mode or list: the fields drop their mail-merge texts, and the object overview and the
    // layer lists name them as the card now shows them.
    void showSerienTexte();
    QToolBar* FTBSerDruck1 = nullptr;
    // Field commands beyond editing (frmmain_fieldcommands.cpp): sizes, the position submenu, text to variable text.
    void createFieldCommands();
    void AcFeldTextZuVarTextExecute();
    void EditBildQuelle();
    // The pages of the current field's dialog into the properties submenu of PMFeld.
    void fillPagesMenu(QMenu* Item);
    void createFolderCommands();
    void createLayoutDialogCommands();
    void createOnlineCommands();
    void updateOnlineActions();
    // The first start pass's update check; False when the program is to end.
    bool checkUpdateAtStart();
    // The third start pass: new texture packages are announced.
    void announceTextures();
    // The text path edited on the card with its tool window (frmmain_textpath.cpp).
    void createTextPathEditing();
    void startTextPathEditing(bool On);
    void textPathMouseDown(const TGPPointF& Point);
    int textPathCursor(const TGPPointF& Point) const;
    // Shared only so that the window's other files need not know the host's type.
    std::shared_ptr<TEditTextPathHost> FTextPathHost;
    bool FTextPathFormConnected = false;
    bool FTextEditLocked = false;
    // True while closing asks about unsaved work: a second close request meanwhile waits for that answer.
    bool FAskingToClose = false;
    // The window handle whose close requests the window watches.
    QPointer<QWindow> FWatchedHandle;
    // A close request came during a print run: the window is asked to close once the run is done.
    bool FCloseAfterRun = false;
    void closeAfterRun();
    QList<QAction*> FEnabledBeforeLock;
    // Cloning the selection through the clone dialog (frmmain_felddialogs.cpp).
    void createFeldDialogCommands();
    void AcEditCloneExecute();
    TExtDialog MsgKloneFeld;
    TExtDialog MsgKloneGruppe;
    std::unique_ptr<TTTX_Viewer> FHelpViewer;
    // Runs a command; a failure (a printer or file error, say) is shown as the program shows them and goes no further.
    void guarded(const std::function<void()>& Command);
};

// The program's main window, nil while it does not exist.
TFrmMain* FrmMainWindow();
