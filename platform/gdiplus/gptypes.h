// Value types, status codes and enumerations of the GDI+-shaped drawing layer.
#pragma once

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <numbers>

// Angles are given in degrees; this turns them into radians.
constexpr double DegToRad = std::numbers::pi / 180.0;

// Status of a GDI+-style call; 0 is success.
enum TStatus : int {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    // The numbers are those of GDI+, hence the jump from 8 to 14.
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
};

enum TUnit : int {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};

// Device pixels per page unit at the given resolution (world, display and pixel units are one pixel).
constexpr double DevicePerUnit(TUnit unit, double dpi)
{
    // At 96 dpi a point is 1.333 pixels, a document unit 0.32 and a millimetre about 3.78, so 10
    // mm come to 37.8 pixels.
    switch (unit) {
    case UnitPoint: return dpi / 72.0;
    case UnitInch: return dpi;
    case UnitDocument: return dpi / 300.0;
    case UnitMillimeter: return dpi / 25.4;
    // A value outside the enumeration also counts as one pixel.
    default: return 1.0;
    }
}

// Prepend applies the new operation before the transform in force, append after it; the two differ
// as soon as a scale or rotation meets a shift.
enum TMatrixOrder : int { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
// For two nested squares drawn in the same direction, alternate leaves the inner one empty (two
// crossings, even) and winding fills it (winding number 2, not zero).
enum TFillMode : int { FillModeAlternate = 0, FillModeWinding = 1 };
enum TCombineMode : int {
    CombineModeReplace = 0,
    CombineModeIntersect = 1,
    CombineModeUnion = 2,
    CombineModeXor = 3,
    // Exclude and complement are not symmetric: exclude keeps the old area without the new one,
    // complement the new area without the old one.
    CombineModeExclude = 4,
    CombineModeComplement = 5,
};
enum TSmoothingMode : int {
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};
enum TTextRenderingHint : int {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};
enum TInterpolationMode : int {
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    // The numbers do not rank quality: nearest neighbour, the coarsest, stands above bicubic, so
    // modes must not be compared by size.
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};
// Default, high speed and none put pixel centres on whole coordinates; high quality and half between them.
enum TPixelOffsetMode : int {
    PixelOffsetModeDefault = 0,
    PixelOffsetModeHighSpeed = 1,
    PixelOffsetModeHighQuality = 2,
    PixelOffsetModeNone = 3,
    PixelOffsetModeHalf = 4,
};
// Source copy replaces the destination, alpha included, where source over blends with it.
enum TCompositingMode : int { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };

enum TDashStyle : int {
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4,
    DashStyleCustom = 5,
};
// There is no square dash cap; 1 is left out so that round and triangle keep the numbers they have
// in TLineCap.
enum TDashCap : int { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
enum TLineCap : int {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
};
enum TLineJoin : int { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
enum TPenAlignment : int { PenAlignmentCenter = 0, PenAlignmentInset = 1 };

// Near is left for text running left to right and top for lines; centre lies between near and far,
// unlike in TAlignment, where it comes last.
enum TStringAlignment : int { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };

enum TColorAdjustType : int {
    ColorAdjustTypeDefault = 0,
    ColorAdjustTypeBitmap = 1,
    ColorAdjustTypeBrush = 2,
    ColorAdjustTypePen = 3,
    ColorAdjustTypeText = 4,
    // The number of types before it, not a type itself.
    ColorAdjustTypeCount = 5,
};
enum TColorMatrixFlags : int {
    ColorMatrixFlagsDefault = 0,
    ColorMatrixFlagsSkipGrays = 1,
    ColorMatrixFlagsAltGray = 2,
};

// Bits that may be combined: 1 | 2 = 3 locks for reading and writing.
enum TImageLockMode : unsigned { ImageLockModeRead = 1, ImageLockModeWrite = 2 };

using TPixelFormat = int;
// In all four formats the second lowest byte is the bits per pixel: 0x18 is 24, 0x20 is 32.
constexpr TPixelFormat PixelFormat24bppRGB = 0x21808;
constexpr TPixelFormat PixelFormat32bppRGB = 0x22009;
constexpr TPixelFormat PixelFormat32bppARGB = 0x26200A;
constexpr TPixelFormat PixelFormat32bppPARGB = 0xE200B;

// Path point types: the low three bits give the kind, the high bits are flags.
constexpr uint8_t PathPointTypeStart = 0;
constexpr uint8_t PathPointTypeLine = 1;
// A curve takes three such points after its start: two control points and the end.
constexpr uint8_t PathPointTypeBezier = 3;
// Mask before comparing kinds: 0x83 is a Bezier point that also closes its figure, and 0x83 & 0x07
// gives 3.
constexpr uint8_t PathPointTypePathTypeMask = 0x07;
constexpr uint8_t PathPointTypePathMarker = 0x20;
constexpr uint8_t PathPointTypeCloseSubpath = 0x80;

// Flatness GDI+ uses when a caller gives none.
constexpr float FlatnessDefault = 0.25f;

struct TGPPointF {
    float X = 0;
    float Y = 0;
    TGPPointF() = default;
    constexpr TGPPointF(float x, float y) : X(x), Y(y) {}
    // Compares exactly, without tolerance, so coordinates that were computed in different ways may
    // differ in the last bit.
    friend bool operator==(const TGPPointF&, const TGPPointF&) = default;
    QPointF toQPointF() const { return QPointF(X, Y); }
    // Narrows from double to float: whole numbers stay exact only up to 16777216, and 16777217
    // becomes 16777216.
    static TGPPointF fromQPointF(const QPointF& p) { return TGPPointF(float(p.x()), float(p.y())); }
};

struct TGPPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TGPPoint&, const TGPPoint&) = default;
};

struct TGPSizeF {
    float Width = 0;
    float Height = 0;
    friend bool operator==(const TGPSizeF&, const TGPSizeF&) = default;
};

struct TGPSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TGPSize&, const TGPSize&) = default;
};

// Float rectangle given by its top left corner and its size.
struct TGPRectF {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
    TGPRectF() = default;
    constexpr TGPRectF(float x, float y, float w, float h) : X(x), Y(y), Width(w), Height(h) {}
    friend bool operator==(const TGPRectF&, const TGPRectF&) = default;
    // The edge itself, not the last pixel: X 10 with Width 30 gives 40. Nothing is normalised, so
    // a negative width puts it left of X.
    float Right() const { return X + Width; }
    float Bottom() const { return Y + Height; }
    QRectF toQRectF() const { return QRectF(X, Y, Width, Height); }
    static TGPRectF fromQRectF(const QRectF& r)
    {
        // Position and size are rounded separately, so Right() can differ slightly from the right
        // edge of r.
        return TGPRectF(float(r.x()), float(r.y()), float(r.width()), float(r.height()));
    }
};

// Integer rectangle given by its top left corner and its size.
struct TGPRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TGPRect&, const TGPRect&) = default;
    TGPRectF toRectF() const { return TGPRectF(float(X), float(Y), float(Width), float(Height)); }
};

inline TGPRectF MakeRectF(float x, float y, float w, float h)
{
    return TGPRectF(x, y, w, h);
}
inline TGPPointF MakePointF(float x, float y)
{
    return TGPPointF(x, y);
}
inline TGPRect MakeRect(int x, int y, int w, int h)
{
    // Filled in the order of the members, as there is no constructor: reordering them in TGPRect
    // would swap the values without an error.
    return TGPRect{x, y, w, h};
}
