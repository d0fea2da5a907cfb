// Runs a paint so that the raster engine fills in place instead of handing large fills to other threads.
#pragma once

#include <functional>

class QPaintDevice;
class QThread;
class TGPGraphics;

// Qt's raster engine cuts every fill of about a hundred spans or more into slices, hands them to
// its global thread pool and waits, unless the painting thread is itself a thread of that pool.
// A page is thousands of small fills, and the hand-offs cost more than the filling; running the
// whole paint as one task of the pool keeps every fill on one thread. Only paints on images go
// there; a nested call, a paint on another device and a call when the pool has no free thread
// run directly. The caller waits, and an exception of the paint reaches it.
void PaintInPlace(QPaintDevice* device, const std::function<void()>& paint);
void PaintInPlace(const TGPGraphics& graphics, const std::function<void()>& paint);

// Runs Slice(first, end) over the rows 0..Rows in parts: on the fill pool's free threads and on the caller's, which
// does what no free thread takes and waits for the rest. Few rows (under MinRows a part) stay on the caller.
void RunRowsOnFillPool(int Rows, int MinRows, const std::function<void(int, int)>& Slice);

// The thread a paint runs for: while a paint handed on by PaintInPlace runs, the thread that called it (which
// waits meanwhile); otherwise the current thread.
QThread* PaintingThread();
