// Enumerations, the rotated rectangle and the property-frame event types that many parts share.
#pragma once

#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QObject;

// The largest picture the program decodes, in pixels: 2^27, about 134 megapixels or 512 MiB of 32-bit pixels. A
// 100-megapixel photo still loads; a forged header cannot make a reader claim gigabytes.
constexpr int64_t MaxImagePixels = int64_t(1) << 27;

// Kind of a fill: none, blend (gradient), pattern, picture, hatch.
enum TFuellung : uint8_t { fueKeine, fueVerlauf, fueMuster, fueBild, fueSchraffur };

enum THAlignment : uint8_t { halLeft, halCenter, halRight };

enum TVAlignment : uint8_t { valTop, valCenter, valBottom };

// Duplex printing mode.
enum TDuplexPrint : uint8_t { dpSingle, dpAllNormal, dpAllReverse };

// The corners of a rectangle, clockwise from the top left.
enum TRRCorner : uint8_t { rrTL, rrTR, rrBR, rrBL };

// Where a point hits a rectangle or a field.
enum THitArea {
    haNoHit,
    haTLeft,
    haTop,
    haTRight,
    haLeft,
    haCenter,
    haRight,
    haBLeft,
    haBottom,
    haBRight,
    haRotate,
    haFixed
};

// Direction of a line.
enum TLineType : uint8_t { ltHorizontal, ltVertikal, ltDiagonal };

// How often the program looks for updates: unknown, always, daily, weekly, never.
enum TUpdIntervall : uint8_t { uiUnbekannt, uiImmer, uiTaeglich, uiWoechtlich, uiNie };

// The corners of a rotated rectangle, indexed by TRRCorner.
using TRotRect = std::array<TPoint, 4>;

// Raised by property frames when their numeric value changes (Sender is the frame).
using TFrameValueChanged = std::function<void(QObject* Sender, float Value)>;
// Raised by property frames to change a caption.
using TFrameChangeCaption = std::function<void(QObject* Sender, const QString& Value)>;
