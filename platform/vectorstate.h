// Qt's raster engine fills with wide vector registers and can return with their upper halves still in use.
// Until something clears them, every plain SSE instruction our pixel loops run afterwards pays a merge penalty:
// a colour matrix after one solid fillRect took five times as long. Loops that follow painting call this first.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
inline void ClearUpperVectorHalves()
{
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        __asm__ volatile("vzeroupper" ::: "memory");
}
#else
inline void ClearUpperVectorHalves() {}
#endif
