// The program's settings of the C library's allocator, made once at start.
#pragma once

// Large blocks below 32 MiB come from the heap and up to 64 MiB of freed heap is kept for the next use.
void SetProgramHeapPolicy();
