// The preset kinds of image buttons: caption, modal result, default/cancel role and standard image of each.
#pragma once

#include <QString>

enum TImgButtonKind : int {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll,
    bkBack,
    bkExit,
    bkDelete,
    bkErase,
    bkNew,
    bkEdit,
    bkInfo,
    bkHelpNew,
    bkColor,
    bkQuestion,
    bkChkMarkGreen,
    bkChkMarkYellow,
    bkArrowUp,
    bkArrowDown,
    bkArrowLeft,
    bkArrowRight,
    bkPrinter,
    bkPrntChoise,
    bkPrntProp,
    bkStartPrint,
    bkOptions,
    bkFont,
    bkArrowTop,
    bkArrowBottom,
    bkFileNew,
    bkFileOpen,
    bkFileSave,
    bkFileAs,
    bkUndo,
    bkCut,
    bkCopy,
    bkPaste,
    bkArrowStart,
    bkArrowEnd,
    bkEditDelete,
    bkRedo,
    bkRefresh,
    bkAlphaSort,
    bkFolderNew,
    bkFolderFind,
    bkHelpContext,
    bkOptions2,
    bkOptions3,
    bkGoBack,
    bkImage,
    bkImageAdd,
    bkImageDel,
    bkImageEdit,
    bkScanner,
    bkDblArrowLeft,
    bkDblArrowRight,
    bkDblArrowUp,
    bkDblArrowDown,
    bkZoomIn,
    bkZoomOut,
    bkYellowStar,
    bkBlueChkMark,
    bkRefresh2,
    bkRefresh3,
    bkReplace,
    bkYellowRefresh,
    bkDownload1,
    bkDownload2,
    bkThumbUp,
    bkThumbDown,
    bkTools,
    bkAction,
    bkContinueGreen,
    bkContinueBlue,
    bkContinueLightBlue,
    bkTools2,
    bkPicture,
    bkPictureAdd,
    bkPictureDel,
    bkPictureEdit,
    bkPictureLoad,
    bkSelectAll,
};

constexpr int ImgButtonKindCount = int(bkSelectAll) + 1;

enum TKindRole { krNone, krDefault, krCancel };

struct TImgButtonKindInfo {
    const char16_t* Caption; // empty for the arrow and mark kinds
    int ModalResult;
    TKindRole Role;
};

// The presets of a kind; bkCustom has none (empty caption, mrNone, no role).
const TImgButtonKindInfo& ImgButtonKindInfo(TImgButtonKind Kind);
QString KindCaption(TImgButtonKind Kind);
int KindModalResult(TImgButtonKind Kind);
// The kind's name as written in code ("bkYes"), for object names.
QString KindName(TImgButtonKind Kind);

// How a button's glyph is chosen among the standard images.
enum TBtnDefaultSize { dsImages18, dsImages22, dsImages32 };
// Where the glyph sits relative to the caption.
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
// The state a button is drawn in; only bsDisabled changes the caption's look.
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
