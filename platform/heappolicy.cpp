// The program's settings of the C library's allocator.
#include "platform/heappolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void SetProgramHeapPolicy()
{
#if defined(__GLIBC__)
    // Qt's PDF writer takes two buffers of 10 MB for every page it closes (and zlib its 270 KB). With the thresholds
    // glibc starts from, the heap grows by them and is trimmed again at every page, and what a card then allocates
    // lands on fresh pages: a mail merge spent most of its time so. These are the values glibc's own adjustment
    // reaches once a block of 32 MiB has been freed (a large picture does so); set from the start they keep the
    // pages in the heap. Larger blocks still come from the system and go back to it; a print run ends with a trim.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}
