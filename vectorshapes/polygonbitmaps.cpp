// Preset thumbnails: rendering, stretching into a chooser cell, and the chooser order.
#include "vectorshapes/polygonbitmaps.h"

#include "vectorshapes/extpolygons.h"

#include <QPainter>

namespace {

// Fill colour of the preset pictures.
constexpr TARGB ThumbnailColor = 0xFF20B2AA;

} // namespace

// The values are form numbers, not positions: 11 is followed by 92. The 0 of the user form must
// stay in front, because FillClipForms leaves it out by position.
const std::array<uint16_t, 439> ClipFormOrder = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101,
    102, 103, 104, 105, 106, 107, 12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  204, 205, 206, 207, 208, 209,
    210, 211, 212, 213, 214, 215, 22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,
    38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,
    60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,
    82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  405, 406, 407, 408, 409, 410, 411, 425, 426, 427, 428, 429,
    430, 431, 432, 108, 109, 110, 111, 112, 359, 236, 255, 392, 393, 394, 395, 396, 397, 398, 399, 113, 114, 115,
    116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 318, 319, 320, 321, 322, 323, 324, 325, 326,
    327, 328, 329, 330, 331, 332, 333, 334, 413, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141,
    142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 171, 172, 173, 174, 237,
    238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 309, 310, 311, 312, 313, 314, 315,
    316, 159, 160, 161, 162, 200, 201, 202, 203, 306, 166, 167, 168, 317, 164, 165, 378, 307, 308, 170, 335, 336,
    337, 338, 414, 415, 416, 417, 418, 419, 420, 421, 176, 221, 169, 175, 163, 177, 178, 179, 180, 181, 182, 183,
    184, 185, 186, 187, 188, 189, 190, 382, 383, 384, 385, 386, 387, 388, 389, 390, 391, 194, 195, 229, 193, 197,
    230, 220, 422, 198, 199, 196, 218, 219, 222, 223, 228, 224, 225, 261, 379, 380, 381, 226, 227, 258, 259, 233,
    234, 235, 438, 231, 232, 304, 305, 253, 254, 256, 257, 260, 262, 263, 264, 265, 266, 267, 268, 303, 269, 270,
    271, 191, 192, 272, 273, 274, 275, 276, 277, 278, 279, 280, 281, 282, 283, 284, 285, 286, 287, 288, 289, 290,
    291, 292, 293, 294, 295, 296, 297, 298, 299, 300, 301, 302, 424, 339, 340, 341, 342, 404, 343, 345, 346, 347,
    344, 348, 352, 349, 350, 351, 353, 354, 355, 356, 360, 361, 423, 436, 437, 357, 358, 433, 434, 435, 216, 217,
    400, 401, 402, 403, 412, 362, 363, 364, 365, 366, 367, 368, 369, 370, 371, 372, 373, 374, 375, 376, 377,
};

TGPPolygonBitmaps::TGPPolygonBitmaps()
{
    const TGPSolidBrush brush(ThumbnailColor);
    TGPExtPolygons set;
    FBitmaps.reserve(esfMaxForm - 1);
    // Pictures are appended in form order starting at 1, so form f sits at index f - 1, which both
    // lookups below rely on. One set serves all forms and has to be emptied before each, or the
    // outlines would pile up.
    for (int form = esfRectangle; form < esfMaxForm; ++form) {
        set.Clear();
        set.Add(TGPExtShapeForm(form));
        FBitmaps.push_back(set.CreateBitmap(FBmpWidth, FBmpHeight, brush));
    }
}

QImage TGPPolygonBitmaps::Bitmap(int clipForm) const
{
    // The user form 0 is refused as well: it has no picture here, and 0 - 1 would turn into a huge
    // index.
    if (clipForm < esfRectangle || clipForm >= esfMaxForm)
        return QImage();
    return FBitmaps[size_t(clipForm - 1)];
}

void TGPPolygonBitmaps::DrawClipForm(QPainter& canvas, const QRectF& outRect, int clipForm) const
{
    if (clipForm < esfRectangle || clipForm >= esfMaxForm)
        return;
    // The 64 by 64 picture takes the proportions of outRect, so a cell that is not square distorts
    // it.
    canvas.drawImage(outRect, FBitmaps[size_t(clipForm - 1)]);
}

void TGPPolygonBitmaps::FillClipForms(const TDrawBmpFillProc& fillProc) const
{
    // Calling an empty std::function would throw, hence the test.
    if (!fillProc)
        return;
    // With a user form the callback gets all 439 values, otherwise 438 starting with form 1. It
    // receives a list built for this call, so the constant order cannot be changed through it.
    const auto first = ClipFormOrder.begin() + (FUserClipForm ? 0 : 1);
    fillProc(TIntegerDynArray(first, ClipFormOrder.end()));
}

TGPPolygonBitmaps& PolygonBitmaps()
{
    // The first call pays for rendering every preset; later calls only return the reference.
    static TGPPolygonBitmaps bitmaps;
    return bitmaps;
}
