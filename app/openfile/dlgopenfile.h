// The open-file dialog: layouts, pictures, graphics and textures as tiles with previews, beside the folder tree and
// the views of the recently used layouts, the favourites, the templates and the default folder.
#pragma once

#include "foundation/hashfiles.h"
#include "widgets/modaldialog.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QIODevice;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QTreeWidgetItem;
class QWidget;
class TDirTreeView;
class TFraOpenFile;
class TOpenFileView;

enum TDOFCurrentView { cvUnbekannt, cvStandard, cvHistory, cvFavoriten, cvVorlagen, cvTexturen, cvDirectory };

class TDlgOpenFile : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgOpenFile(QWidget* Parent = nullptr);
    ~TDlgOpenFile() override;

    // The one form, made at first use and kept until FreeInstance (program end).
    static TDlgOpenFile& Instance();
    static void FreeInstance();

    // Layouts. Alle: the history starts at its first entry; Start: the program's start (history view, "Neues
    // Layout ..."); VorlagenPath or Stream offer the templates. Returns the modal result: 6 a file chosen (FileName),
    // 1 a template chosen (its name in FileName, its layout in Stream), 7 the new-layout or cancel button, 2 closed.
    static int Execute(bool Alle, bool Start, const QString& VorlagenPath, QIODevice* Stream, QString& FileName,
                       QWidget* Parent = nullptr);
    // Pictures (GetBitmap) or graphics, starting in ShowPath; True with the chosen file in FileName.
    static bool Execute(bool GetBitmap, const QString& ShowPath, const QString& Title, QString& FileName);
    // Files of a kind, starting in ShowPath, with the default folder DefaultPath; True with the chosen file in
    // FileName, and then ShowPath becomes the tree's folder when the file came from it.
    static bool Execute(TBFIFileType FileTypes, QString& ShowPath, const QString& DefaultPath, const QString& Title,
                        QString& FileName);

    // The run's three steps, for callers and tests that drive the form themselves.
    void PrepareLayouts(bool Alle, bool Start, const QString& VorlagenPath, QIODevice* Stream);
    void PreparePictures(bool GetBitmap, const QString& ShowPath, const QString& Title);
    void PrepareFiles(TBFIFileType FileTypes, const QString& ShowPath, const QString& DefaultPath,
                      const QString& Title);
    int Run();
    // After the modal run: the preview queue is emptied.
    void Finish();

    QString Filename() const { return FFilename; }
    TDOFCurrentView Current() const { return FCurrent; }
    TBFIFileType FileTypes() const { return FFileTypes; }
    TOpenFileView* Tiles() const { return SBDateien; }
    TFraOpenFile* PopupFrame() const;

    // The views and their buttons.
    void ShowStandard();
    void ShowHistory();
    void ShowFavoriten();
    void ShowTexturen();
    void ShowDirectory();
    // The tree's folder (ending in "/"), chosen as a click would.
    void ChooseFolder(const QString& Folder);
    // Takes a file as a click on its tile does.
    void TakeFile(const QString& FileName);
    // Ends with a chosen template (its layout is in VorlStream).
    void TakeTemplate(const QString& Name);
    QIODevice* VorlStream() const { return FVorlStream; }
    // Removes a tile from its list (history and favourites only).
    void RemoveFrame(TFraOpenFile* Frame);
    // Opens the tiles' menu for a tile, as a right click does.
    void PopupFor(TFraOpenFile* Frame, const QPoint& GlobalPos);

    // Columns of the tile grid for the scroll box's client width.
    void CalcColumns();
    void ArrangeFrames();

    QMenu* PMDatei = nullptr;
    QAction* MIZoom = nullptr;
    QAction* MIEntfernen = nullptr;
    QAction* MIFavoritenAdd = nullptr;
    QAction* MIFavoritenDel = nullptr;
    QAction* MIDateiLoeschen = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void wheelEvent(QWheelEvent* Event) override;

private:
    void buildForm();
    void beginRun(TBFIFileType Kind, const QString& Caption);
    void fillFrames(bool CanDelete);
    // A view of a button: pressed, filled and its tiles built, unless it is shown already.
    void showButtonView(QPushButton* Button, TDOFCurrentView View, const std::function<void()>& Fill, bool CanDelete);
    void showNoFiles();
    // The default folder's files, the folder chosen in the tree.
    void showDefaultFolder();
    void pressButton(QPushButton* Button);
    void showInfos(TImageFileInfo* FileInfo);
    void setTreeFolder(const QString& Folder);
    void treeChanged(QTreeWidgetItem* Node);
    void vorlagenClicked();
    void defaultClicked();
    void popupClosed();
    void timerFired();
    void zoomClicked();
    void favoritenAdd();
    void favoritenDel();
    void dateiLoeschen();
    void dropFrame(TFraOpenFile* Frame);

    TBFIFileType FFileTypes = bfftLayout;
    bool FAlle = false;
    bool FStart = false;
    QString FDefaultPath;
    QString FVorlagenPath;
    QIODevice* FVorlStream = nullptr;
    TDOFCurrentView FCurrent = cvUnbekannt;
    QString FSelected;
    QString FFilename;
    TImageFileInfo* FFileInfo = nullptr;
    QPointer<TFraOpenFile> FPopupFra;
    QColor FTextColor;
    QColor FBkgrColor;
    bool FSettingTree = false;
    bool FLayoutHistoryDown = false;

    QWidget* PnLeft = nullptr;
    QWidget* PnHistory = nullptr;
    QWidget* PnFavoriten = nullptr;
    QWidget* PnVorlagen = nullptr;
    QWidget* PnDefault = nullptr;
    QPushButton* BtnHistory = nullptr;
    QPushButton* BtnFavoriten = nullptr;
    QPushButton* BtnVorlagen = nullptr;
    QPushButton* BtnDefault = nullptr;
    TDirTreeView* DirTreeView1 = nullptr;
    QWidget* PnFilter = nullptr;
    QPushButton* BtnButton1 = nullptr;
    QLineEdit* FocusTarget = nullptr;
    QWidget* PnRight = nullptr;
    TOpenFileView* SBDateien = nullptr;
    QWidget* PnFileInfos = nullptr;
    QLabel* TxtFullname = nullptr;
    QLabel* TxtFileDate = nullptr;
    QLabel* TxtFileSize = nullptr;
};
