// The glyph assignment dialog: a folder's pictures as tiles with thumbnails, dragged onto the font's 90 slots.
#pragma once

#include "editors/graphicfonts/glyphtiles.h"
#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

#include <QHash>
#include <QTimer>

#include <array>
#include <vector>

class QLabel;
class QScrollArea;
class TDirTreeView;
class TFrmStatus;
class TGraphicFont;
class TImgButton;
class TOrvScrollBox;

class TDlgGraphicsFontChars : public TModalDialog {
    Q_OBJECT
public:
    static constexpr int HelpContextId = 99;

    explicit TDlgGraphicsFontChars(QWidget* Parent = nullptr);
    ~TDlgGraphicsFontChars() override;

    // The program's one instance, made on first use.
    static TDlgGraphicsFontChars* Instance();
    // Edits the slots of the font; true when the user took the result over (the font then holds it).
    static bool Execute(TGraphicFont* GraphicFont);

    // The steps of Execute around the modal run: Prepare loads the slots and posts the filling of the file list.
    void Prepare(TGraphicFont* GraphicFont);
    bool Finish(int Result);

    // Lists the pictures of the tree's folder and starts loading their thumbnails.
    void FillFileList();
    void StopLoading();
    // Thumbnails again: the visible tiles first, then the others, one picture per timer step.
    void StartLoading();
    bool Loading() const { return FLoader.isActive(); }
    // The longest single step of the loader since Prepare, in milliseconds (what the user may feel as a stall).
    double LongestLoaderStepMs() const { return FLongestStepMs; }
    // Every file of the folder has its tile.
    bool Filled() const;
    // Selects a file tile as a click on it does.
    void SelectFile(int Index);

    int SelIndex() const { return FSelIndex; }
    bool Changed() const { return FChanged; }
    TFraGraphicFontChar* CharFrame(int Index) const { return FCharFrames[size_t(Index)]; }
    const std::vector<TFraGraphicFontFile*>& FileFrames() const { return FFileFrames; }
    const TGraphicsFontCharsInfos& Candidates() const { return FCandidates; }

    QLabel* Label1;
    TDirTreeView* DirTreeView1;
    QLabel* Label2;
    TOrvScrollBox* SCGraphicFiles;
    QScrollArea* SCGraphicChars;
    TImgButton* BtnOK;
    TImgButton* BtnCancel;
    TImgButton* BtnHelp;
    TExtDialog DlgVerwerfen;
    TExtDialog DlgDropOver;

protected:
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void postFill();
    void flagAssignedFiles();
    // Binds the tiles up to End (exclusive) to their files, creating the missing ones.
    void bindTiles(int End, TFrmStatus* Status);
    int visibleTileEnd() const;
    void loaderStep();
    void loadOne();
    bool typedChar(const QString& Text);
    bool canDiscard();
    void freeFileFrames();

    TGraphicFont* FGraphicFont = nullptr;
    std::array<TFraGraphicFontChar*, 90> FCharFrames{};
    std::vector<TFraGraphicFontFile*> FFileFrames;
    TGraphicsFontCharsInfos FCandidates;
    // The files whose tiles are bound so far, the slot each bound-to-be file is marked for, the folder listed.
    int FBoundCount = 0;
    QHash<int, int> FPendingMarks;
    QString FFilledPath;
    bool FFillPending = false;
    QWidget* FExtent = nullptr;
    int FSelIndex = -1;
    int FLoadIndex = 0;
    bool FVisiblePhase = false;
    bool FChanged = false;
    double FLongestStepMs = 0;
    QTimer FLoader;
};
