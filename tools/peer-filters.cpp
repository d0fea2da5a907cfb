// The peers of tools/compare-filters.sh, timed inside one process: each operation runs once to warm up, then
// the repeats, and the median milliseconds of the process's CPU time are printed, so that starting a program
// and reading or writing files are no part of the figure. libvips and ImageMagick both run on one thread, as
// bench_filters does; libvips' operation cache is off, so every repeat computes its result in full. The time
// is the whole process's, as bench_filters counts it: libvips computes on a worker thread of its own even at a
// concurrency of 1, while the calling thread only waits. Freed memory stays in the heap, as in bench_filters
// (on some virtual machines the first touch of fresh pages costs more than the filter).
// Built by compare-filters.sh when the -dev packages of both peers are installed; the tree never needs it.
// Usage: peer-filters <picture> <repeats> [start of a filter name] [vips|magick]; prints lines
// "<our filter name>\t<libvips ms>\t<ImageMagick ms>", -1 for a peer left out or failed.
// peer-filters --list prints the names of the filters that have peers, one a line.
#include <Magick++.h>
#include <vips/vips.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <functional>
#include <string>
#include <vector>

namespace {

double ProcessMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Median of the repeats after one warm-up run; a run that fails gives -1. The preparation is not timed.
double MedianMs(int repeats, const std::function<void()>& prepare, const std::function<bool()>& run)
{
    prepare();
    if (!run())
        return -1;
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        prepare();
        const double start = ProcessMs();
        if (!run())
            return -1;
        times.push_back(ProcessMs() - start);
    }
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

// A vips mask of integer weights with its divisor.
VipsImage* Mask(int size, const std::vector<double>& weights, double scale)
{
    VipsImage* mask = vips_image_new_matrix_from_array(size, size, weights.data(), int(weights.size()));
    vips_image_set_double(mask, "scale", scale);
    vips_image_set_double(mask, "offset", 0);
    return mask;
}

// Runs a vips operation on the picture and computes its whole result into memory.
bool VipsRun(VipsImage* in, const std::function<int(VipsImage*, VipsImage**)>& op)
{
    VipsImage* lazy = nullptr;
    if (op(in, &lazy) != 0)
        return false;
    VipsImage* done = vips_image_copy_memory(lazy);
    g_object_unref(lazy);
    if (!done)
        return false;
    g_object_unref(done);
    return true;
}

struct TPeerOp {
    std::string name; // the start of our filter's name in bench_filters
    std::function<int(VipsImage*, VipsImage**)> vips;
    std::function<void(Magick::Image&)> magick;
};

// ImageMagick changes its picture in place: every run gets a fresh copy, made before the clock starts.
double MagickMs(const Magick::Image& picture, const TPeerOp& op, int repeats)
{
    Magick::Image work;
    return MedianMs(
        repeats,
        [&] {
            work = picture;
            work.modifyImage();
            work.pixelColor(0, 0, work.pixelColor(0, 0)); // ImageMagick copies the pixels on the first write
        },
        [&] {
            try {
                op.magick(work);
                return true;
            } catch (const Magick::Exception& e) {
                std::fprintf(stderr, "ImageMagick, %s: %s\n", op.name.c_str(), e.what());
                return false;
            }
        });
}

} // namespace

int main(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const bool list = argc == 2 && std::string(argv[1]) == "--list";
    if (argc < 3 && !list) {
        std::fprintf(stderr, "usage: %s <picture> <repeats> [start of a filter name] [vips|magick]\n", argv[0]);
        return 2;
    }
    const int repeats = list ? 1 : std::max(1, std::atoi(argv[2]));
    const std::string peer = argc > 4 ? argv[4] : "";
    const bool withVips = peer != "magick";
    const bool withMagick = peer != "vips";
    if (VIPS_INIT(argv[0]) != 0) {
        std::fprintf(stderr, "libvips: %s\n", vips_error_buffer());
        return 1;
    }
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    Magick::InitializeMagick(argv[0]);
    Magick::ResourceLimits::thread(1);

    VipsImage* file = list ? nullptr : vips_image_new_from_file(argv[1], nullptr);
    VipsImage* picture = file ? vips_image_copy_memory(file) : nullptr;
    if (!picture && !list) {
        std::fprintf(stderr, "libvips: %s\n", vips_error_buffer());
        return 1;
    }
    Magick::Image magickPicture;
    try {
        if (withMagick && !list)
            magickPicture.read(argv[1]);
    } catch (const Magick::Exception& e) {
        std::fprintf(stderr, "ImageMagick: %s\n", e.what());
        return 1;
    }

    VipsImage* gauss3 = Mask(3, {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16);
    VipsImage* cross3 = Mask(3, {0, 1, 0, 1, 1, 1, 0, 1, 0}, 5);
    VipsImage* mean3 = Mask(3, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9);
    VipsImage* laplace3 = Mask(3, {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1);
    VipsImage* sharpen3 = Mask(3, {-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1);
    auto conv = [](VipsImage* mask) {
        return [mask](VipsImage* in, VipsImage** out) {
            return vips_conv(in, out, mask, "precision", VIPS_PRECISION_INTEGER, nullptr);
        };
    };
    // Grey-level median, dilation and erosion of a square: the middle, largest and smallest of its values.
    auto rank = [](int size, int index) {
        return [size, index](VipsImage* in, VipsImage** out) { return vips_rank(in, out, size, size, index, nullptr); };
    };
    auto convolve = [](std::vector<double> kernel, double scale) {
        for (double& k : kernel)
            k /= scale;
        return [kernel](Magick::Image& i) { i.convolve(3, kernel.data()); };
    };

    const std::vector<TPeerOp> ops = {
        {"Invert", [](VipsImage* in, VipsImage** out) { return vips_invert(in, out, nullptr); },
         [](Magick::Image& i) { i.negate(); }},
        {"Convolution3 ", conv(gauss3), convolve({1, 2, 1, 2, 4, 2, 1, 2, 1}, 16)},
        {"Convolution1 ", conv(cross3), convolve({0, 1, 0, 1, 1, 1, 0, 1, 0}, 5)},
        {"Smooth Mean3x3", conv(mean3), convolve({1, 1, 1, 1, 1, 1, 1, 1, 1}, 9)},
        {"Convolution8 ", conv(laplace3), convolve({-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1)},
        {"Convolution35 ", conv(sharpen3), convolve({-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1)},
        {"Convolution24 ", [](VipsImage* in, VipsImage** out) { return vips_sobel(in, out, nullptr); },
         [](Magick::Image& i) { i.morphology(MagickCore::ConvolveMorphology, "Sobel:>"); }},
        {"Smooth Median3x3", rank(3, 4), [](Magick::Image& i) { i.medianFilter(1); }},
        {"Smooth Median9x9", rank(9, 40), [](Magick::Image& i) { i.medianFilter(4); }},
        {"Dilate 3", rank(3, 8), [](Magick::Image& i) { i.morphology(MagickCore::DilateMorphology, "Square:1"); }},
        {"Erode 17", rank(17, 0), [](Magick::Image& i) { i.morphology(MagickCore::ErodeMorphology, "Square:8"); }},
    };

    const std::string only = argc > 3 ? argv[3] : "";
    for (const TPeerOp& op : ops) {
        if (list) {
            std::printf("%s\n", op.name.c_str());
            continue;
        }
        if (op.name.rfind(only, 0) != 0)
            continue;
        double vipsMs = -1;
        if (withVips) {
            vipsMs = MedianMs(
                repeats, [] {}, [&] { return VipsRun(picture, op.vips); });
            if (vipsMs < 0)
                std::fprintf(stderr, "libvips, %s: %s\n", op.name.c_str(), vips_error_buffer());
        }
        const double magickMs = withMagick ? MagickMs(magickPicture, op, repeats) : -1;
        std::printf("%s\t%.1f\t%.1f\n", op.name.c_str(), vipsMs, magickMs);
        std::fflush(stdout);
    }
    for (VipsImage* mask : {gauss3, cross3, mean3, laplace3, sharpen3})
        g_object_unref(mask);
    if (picture)
        g_object_unref(picture);
    if (file)
        g_object_unref(file);
    vips_shutdown();
    return 0;
}
