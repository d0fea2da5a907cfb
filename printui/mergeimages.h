// The menu images the mail-merge dialogs show, drawn in code at the numbers of the program's menu image list.
#pragma once

class TMyImageList;

// Image numbers of the menu list.
constexpr int ImgClose = 10;
constexpr int ImgFilterEdit = 88;
constexpr int ImgSelectAll = 220;
constexpr int ImgUnselectAll = 221;
constexpr int ImgSelectList = 414;
constexpr int ImgUnselectList = 415;
constexpr int ImgUseFilter = 416;
constexpr int ImgCaseSensitive = 417;
constexpr int ImgCaseIgnored = 418;

// A 16 × 16 list, made once after the application object exists; numbers without a picture are transparent.
TMyImageList& MergeImages();
