// What the document needs of the layout window's drawing surface; the window (a higher library) implements it.
#pragma once

#include "platform/wintypes.h"

#include <QImage>
#include <QTransform>

class TPreviewBasis {
public:
    virtual ~TPreviewBasis() = default;

    // Zoom in percent.
    virtual int Zoom() const = 0;
    // The composed frame the window shows, in device pixels with its device pixel ratio set. Handles and focus
    // outlines are drawn straight into it with inverting operations, so drawing them twice removes them.
    virtual QImage& Frame() = 0;
    // Layout units to device pixels of Frame() (scroll position and zoom included).
    virtual QTransform LayoutToDevice() const = 0;
    // The part of the layout the window shows, in whole layout units (outwards rounded).
    virtual TRect VisibleRect();
    // Asks for a repaint of the part of the window that shows Rect (layout units).
    virtual void Invalidate(const TRect& Rect) = 0;
    // Asks for a repaint of the whole window.
    virtual void InvalidateAll() = 0;
};
