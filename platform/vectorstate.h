// Qt's raster engine fills with wide vector registers and can return with their upper halves still in use.
// Until something clears them, every plain SSE instruction our pixel loops run afterwards pays a merge penalty:
// a colour matrix after one solid fillRect took five times as long. Loops that follow painting call this first.
#pragma once

#include <atomic>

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

// Pixel loops with more builds, for AVX2 and for AVX-512, take the widest the processor has. Every build must give
// the same bytes; tests switch the wide ones off, or the widest alone, to compare them on the same pictures.
inline std::atomic<bool>& WidePixelLoopsAllowed()
{
    static std::atomic<bool> allowed{true};
    return allowed;
}
inline std::atomic<bool>& WidestPixelLoopsAllowed()
{
    static std::atomic<bool> allowed{true};
    return allowed;
}

inline bool WidePixelLoops()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    return hasAvx2 && WidePixelLoopsAllowed().load(std::memory_order_relaxed);
#else
    return false;
#endif
}

enum class TPixelLoopWidth { Plain, Wide, Widest };

inline TPixelLoopWidth PixelLoopWidth()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool hasAvx512 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f")
                                  && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    if (!WidePixelLoops())
        return TPixelLoopWidth::Plain;
    return hasAvx512 && WidestPixelLoopsAllowed().load(std::memory_order_relaxed) ? TPixelLoopWidth::Widest
                                                                                  : TPixelLoopWidth::Wide;
#else
    return TPixelLoopWidth::Plain;
#endif
}
