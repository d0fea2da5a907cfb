// The viewer window: tool bar, menu, navigation tabs, browse bar and the topic display of one window class.
#pragma once

#include "helpviewer/model/topiclist.h"
#include "helpviewer/navigation.h"
#include "helpviewer/viewoptions.h"

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPrinter;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TImgButton;
class TImgSpeedBtn;
class TMyImageList;
class TOrvPanel;

namespace helpviewer {

class TAorKLink;
class TBrowseSequenz;
class TContentItem;
class TFormPopupText;
class TPrintBuffer;
class TFrmMain;
class TKeyword;
class TMacroMItems;
class TOrvHTMLEdit;
class TRelTopicsLink;
class TTopic;
class TWindowClass;

class TFrmHelpView : public QMainWindow {
    Q_OBJECT
public:
    TFrmHelpView(TFrmMain& main, QWidget* parent = nullptr);
    ~TFrmHelpView() override;

    void InitForm(TWindowClass* winClass);
    // Shows a topic; false for NoTopic or a topic without page. The page loads in the background: topicShown
    // follows when it is on screen. A request while a page loads replaces the one waiting.
    bool ShowTopic(TTopic* topic, bool addHistory);
    // Brings a jump target of the shown topic into view, now or once its page is there; a reload after a lost
    // page process comes back to it.
    void JumpToTarget(const QString& target);

    // What the options file keeps of this window: its normal placement, maximised state and navigation.
    TWindowOptions WindowOptions() const;
    void setVisible(bool visible) override;

    TTopic* AktTopic() const { return FAktTopic; }
    TWindowClass* WinClass() const { return FWinClass; }
    bool MarkSearch() const { return FMarkSearch; }
    void SetMarkSearch(bool value);
    TOrvHTMLEdit* TTETopic() const { return FTTETopic; }
    TNavHistory& NavHistory() { return FNavHistory; }
    TFrmMain& Main() const { return FMain; }
    // The menus and items that the help file's macros added to this window.
    TMacroMItems& MacroMItems() { return *FMacroMItems; }
    QMenu* StandardMenu() const { return PMStandard; }
    // The name the window's user and tool-bar buttons are kept under.
    QString WindowName() const;
    // Makes the user buttons anew after a macro run changed them; the panel shows only with a button.
    void RebuildUserButtons();
    TOrvPanel* PnUserButtons;
    // A tool-bar entry for a macro's button; the tool bar shows once it holds one.
    QAction* CreateTBButton(const QString& caption, int imageIndex);

    void ShowContent();
    void ShowIndex();
    void ShowSearch();
    void ShowFavoriten();
    // Lists the program's favourites anew, after any window added or removed one.
    void FavoritenChanged();
    void ShowNavigation();
    void HideNavigation();
    // Moves the window, and shrinks it where it is larger than the work area, until all of it is on a screen.
    void KeepOnScreen();
    void GoBack();
    void ShowAbout();
    bool SelectTopic(TAorKLink* link);
    bool SelectTopic(TRelTopicsLink* link);
    void CollapseSections();
    void ExpandSections();
    void MarkSearchKey(bool mark);

    // Handlers of page events, as the page agent reports them.
    void LinkClick(const QString& code);
    void ButtonElementClick(const QString& id);
    void RunMacroLink(const QString& macroID);
    // A pop-up link or button of the page: shows the pop-up its code names (at the mouse).
    void PopupLinkEvent(const QString& code);
    // Shows a pop-up text over the page, after its style's delay; FromEvent: at the last request's mouse
    // position, else at the corner of the page's "main" region. False without a page or text.
    bool ShowHtmlPopup(TFormPopupText* text, bool fromEvent);
    // Hides the page's pop-up and stops a pending delay or timeout.
    void HidePagePopups();
    // The one timer of the window's pop-ups, for their delay and their timeout.
    QTimer* PopupTimer() const { return FPopupTimer; }

    // The annotation dialog for the shown topic; the paper clip follows what the reader did.
    void ShowAnnotate();
    QAction* MnAnmerken;

    // "Drucken": the selected contents heading with its topics (after the choice), else the shown topic. Topics
    // whose pages cannot be shown are named before the print dialog; they are left out.
    void AcPrintExecute();
    // Prints the shown topic after the print dialog.
    void PrintCurrentPage();
    // The preview of the shown topic.
    void PrintPreview();
    TPrintBuffer* PrintBuffer() const { return FPrintBuffer; }
    // Whether a printout or a preview is being made; the status line shows it, with "Abbrechen". A print or
    // preview asked for meanwhile is refused with a message.
    bool PrintWorking() const { return FPrintWork != pwNone; }
    // Ends the printout or preview being made; nothing of it is printed or shown.
    void CancelPrintWork();

    // The actions by name, for the tool bar, the menus and tests.
    QAction *AcHideShow, *AcTocPrev, *AcTocNext, *AcBack, *AcForward, *AcStop, *AcRefresh, *AcHome, *AcFontSize,
        *AcPrint, *AcOptions, *AcJump1, *AcJump2, *AcDaDruckvorschau, *AcBrowseNext, *AcBrowsePrev;
    QAction* MnSuchbegriff;

    // Search tab, for the menu and tests.
    QComboBox* CBSuchBegriff;
    QCheckBox *CBSuchExakt, *CBSuchNurTitel, *CBSuchAuchText;
    TImgButton *BtnSuchStart, *BtnSuchAnzeigen;
    QListWidget* LBSuchTopics;
    void BtnSuchStartClick();
    void BtnSuchAnzeigenClick();

    // Where the topic choice and the topic menu appear: the mouse, or the point of the last page event.
    QPoint ChoicePoint() const;
    // The menu of a link's topics; kept so tests can pick from it.
    QMenu* PMSelectTopic;

signals:
    void topicShown(TTopic* topic);
    // A printout or preview ended.
    void printFinished(bool ok);
    // A pop-up layer is placed and visible.
    void popupShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool placedNormally() const;
    // The navigation's width brought into a window of that width, the topic keeping its minimum beside it.
    int navWidthWithin(int navWidth, int windowWidth) const;
    void applyNavTarget();
    void layoutUserButtons();
    // Puts the tool bar's buttons that do not fit the window's width in its second row.
    // Lays the tool bar's buttons out in as many rows as a window of this width (or its own) needs.
    void wrapToolbar(int forWidth = -1);
    QToolBar* newToolbarRow();
    void createActions();
    void createMenus();
    void createNavigation();
    void setActionTag(QAction* action, int tag);
    void loadPending();
    void topicLoaded();
    // "Aktualisieren": the shown topic's page loads anew.
    void refreshTopic();
    // The page's engine process is gone: the topic loads once more, a second loss in a row only tells.
    void renderLost();
    void updateHistoryButtons();
    void syncContents();
    void createBrowseBar(QWidget* parent);
    void updateBrowseBar();
    void updateFavButtons();
    QListWidgetItem* favouriteRow(TTopic* topic) const;
    void pageEvent(const QString& kind, const QVariantMap& data);
    void showTopicFromHere(TTopic* topic);
    // Shows a topic with history and, when Target is not empty, scrolls its page to that target.
    void showTopicAt(TTopic* topic, const QString& target);
    void linkTopicsMenu(const TTopicList& topics, bool showOne);
    void fontSizeStep();
    // Ctrl+wheel over the topic: the same zoom as "Schriftgröße", by notches.
    void wheelZoom(int notches);
    void applyZoom(int zoom);
    void fillIndex();
    // The entry's image in the contents tree; an author's own image shows as the built-in one of its kind.
    QIcon contentIcon(const TContentItem& entry, bool open) const;
    void showIndexTopic();
    void buildPopup(TFormPopupText* text, bool fromEvent);
    void updatePaperclip();
    void buildTopicPrintDoc(const std::function<void(const QString& head, const QString& body)>& done);
    // The heading's document; LeftOut receives the topics whose pages cannot be shown.
    void buildNodePrintDoc(QTreeWidgetItem* node, QString& head, QString& body, QList<TTopic*>& leftOut) const;
    // False when the topic's page cannot be shown (nothing is added).
    bool appendTopicHtml(TTopic* topic, QString& head, QString& body) const;
    // The print dialog, then the document through the buffer onto the chosen printer.
    void printDocument(const std::function<void(const std::function<void(const QString&, const QString&)>&)>& build);
    enum TPrintWork { pwNone, pwPrint, pwPreview };
    // True, after telling the reader, when a printout or preview is being made already.
    bool printRefused();
    void startPrintWork(TPrintWork work, const QString& text);
    void endPrintWork();
    // The buffer's engine process ended while it worked: the reader is told, the next print starts afresh.
    void printLost();
    void createPrintStatus();

    TFrmMain& FMain;
    TWindowClass* FWinClass = nullptr;
    TTopic* FAktTopic;
    TTopic* FPendingTopic = nullptr;
    bool FPendingHistory = false;
    bool FReloadedAfterLoss = false;
    // The page on its way is the shown topic's, refreshed.
    bool FRefreshing = false;
    // The jump target the reader was brought to in the shown topic, and the one to bring back after a load.
    QString FAktTarget;
    QString FJumpAfterLoad;
    bool FTocSetting = false;
    TContentItem* FTocPrev = nullptr;
    TContentItem* FTocNext = nullptr;
    TBrowseSequenz* FSequenz = nullptr;
    TNavHistory FNavHistory;
    THistoryList FSuchHistory;
    QString FIdxFilter;
    QString FSearchKey;
    bool FSearchExact = false;
    bool FMarkSearch = true;
    bool FShowSearch = false;
    bool FMarkAfterLoad = false;
    QPoint FEventPoint{-1, -1};
    int FNavWidth = 290;
    // The window width the shown pane waits for before it takes FNavWidth (0: nothing waits).
    int FPaneWaitsForWidth = 0;
    // What the window gave up when the pane was last hidden; -1: it was hidden before the window was placed.
    int FHideShrink = -1;
    QByteArray FPlacement;
    bool FMaximizeWhenShown = false;

    QToolBar* TBTopButtons;
    // The tool bar's further rows, from the second on: the buttons that do not fit in the rows above.
    QList<QToolBar*> FToolbarRows;
    QTimer* FToolbarWrap = nullptr;
    QWidget* PnNavigation;
    QSplitter* Splitter1;
    QWidget* PnRight;
    QTabWidget* PCNavigation;
    QTreeWidget* TVInhalt;
    QLineEdit* EdtIdxKeyword;
    QTreeWidget* TVKeywords;
    TImgButton* BtnIdxAnzeigen;
    QListWidget* LBFavoriten;
    QLabel* TxtFavAktTopic;
    TImgButton *BtnFavHinzufuegen, *BtnFavEntfernen, *BtnFavAnzeigen;
    QWidget* PnThemes;
    QLabel* TxtBrowseName;
    QWidget* PnBrowseBtns;
    TImgSpeedBtn *BtnBrowseStart, *BtnBrowsePrev, *BtnBrowseNext;
    std::unique_ptr<TMyImageList> FBrowseImages;
    QMenu* MnThemen;
    QMenu* PMStandard;
    QMenu* PMTreeView;
    TOrvHTMLEdit* FTTETopic;
    std::unique_ptr<TMacroMItems> FMacroMItems;
    QTimer* FPopupTimer;
    TFormPopupText* FPendingPopup = nullptr;
    bool FPendingPopupFromEvent = false;
    TPrintBuffer* FPrintBuffer;
    std::unique_ptr<QPrinter> FPrinter; // of the running printout
    TPrintWork FPrintWork = pwNone;
    // The status line while a printout or preview is made: what happens, a busy bar, "Abbrechen".
    QLabel* TxtPrintStatus;
    QWidget* PbPrintBusy;
    QPushButton* BtnPrintCancel;
};

} // namespace helpviewer
