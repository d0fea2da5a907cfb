// The pictures of the text-style buttons, drawn in code in the style of the program's pictograms.
#pragma once

class TMyImageList;

// Indexes into TextStyleImages(); the menu image numbers they stand for are 157 to 169.
enum TTextStyleImage : int {
    ImgFett,            // 157
    ImgKursiv,          // 158
    ImgUnterstrichen,   // 159
    ImgSonderzeichen,   // 162
    ImgSymbole,         // 163
    ImgAndereSchrift,   // 166
    ImgDurchgestrichen, // 167
    ImgNormal,          // 168
    ImgTrennstelle,     // 169
    TextStyleImageCount
};

// A 22 × 22 list, made once after the application object exists.
TMyImageList& TextStyleImages();
