// The peers of tools/compare-filters.sh, timed inside one process: each operation runs once to warm up, then
// the repeats, and the median milliseconds of the process's CPU time are printed, so that starting a program
// and reading or writing files are no part of the figure. libvips and ImageMagick both run on one thread, as
// bench_filters does; libvips' operation cache is off, so every repeat computes its result in full. The time
// is the whole process's, as bench_filters counts it: libvips computes on a worker thread of its own even at a
// concurrency of 1, while the calling thread only waits.
// The result's memory is handled as bench_filters handles ours, in one of two ways. --kept: every repeat writes
// into the memory of the repeat before (libvips and OpenCV into one result kept for all repeats, ImageMagick and
// the peers' own buffers on a heap that keeps what is freed), as our filters reuse a freed picture's memory.
// --fresh: every repeat gets a new result, mapped on huge pages and made present in one step, as our filters get
// theirs from new memory (ImageMagick's from the heap; compare-filters.sh runs the peers with the C library's
// huge pages for its large blocks).
// Each peer is set up to compute what our filter computes: the rank filters keep the K-th smallest of a window
// of 2K - 1 (the second of nine for 3 x 3), ranking whole pixels by their packed RGB value, which libvips does on
// one 32-bit band holding that value; libvips' 8-bit rank path is wrong from 5 x 5 windows on (8.14), so bytes are
// ranked as 16-bit values; the Sobel filter is the root of the two gradients' squares, rounded. With our result
// given, each peer's pixels are compared with ours (inside the frame of half the window, where each takes the
// picture's edges its own way), and the share of pixels that differ by more than one level is printed, so that a
// peer doing other work shows as such.
// OpenCV, where its headers are there (built with FWK_PEER_OPENCV), is a third peer: one thread, on the same four
// 8-bit channels a pixel as ours, with that frame left out of the comparison.
// Built by compare-filters.sh when the -dev packages of libvips and ImageMagick are installed; the tree never needs it.
// Usage: peer-filters --kept|--fresh <picture> <repeats> [start of a filter name] [vips|magick|opencv] [our result];
// prints lines "<our filter name>\t<libvips ms>\t<ImageMagick ms>\t<libvips pixels>\t<ImageMagick pixels>\t
// <OpenCV ms>\t<OpenCV pixels>", -1 for a peer left out, failed or without an equal operation, the pixel columns
// "same", "N% differ (max M)" or "-".
// peer-filters --list prints the names of the filters that have peers, one a line.
#include <Magick++.h>
#include <vips/vips.h>
#ifdef FWK_PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// Older headers lack it.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// The memory of a peer's result, as bench_filters gives ours: kept from the repeat before, or mapped afresh on huge
// pages and made present in one step (the way our large pictures get new memory, platform/gdiplus/gpbitmap.cpp).
class TResultMemory {
public:
    explicit TResultMemory(bool Kept) : FKept(Kept) {}
    ~TResultMemory() { Release(); }
    TResultMemory(const TResultMemory&) = delete;
    TResultMemory& operator=(const TResultMemory&) = delete;

    // Memory for a result of Bytes, timed with the run that uses it.
    void* Take(size_t Bytes)
    {
        const size_t length = (Bytes + 4095) / 4096 * 4096;
        if (FBase && FKept && length == FLength)
            return FBase;
        Release();
        constexpr size_t huge = size_t(2) << 20;
        void* raw = mmap(nullptr, length + huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            return nullptr;
        auto* base = static_cast<char*>(raw);
        char* aligned = base + (huge - reinterpret_cast<uintptr_t>(base) % huge) % huge;
        if (aligned > base)
            munmap(base, size_t(aligned - base));
        if (base + length + huge > aligned + length)
            munmap(aligned + length, size_t(base + length + huge - (aligned + length)));
        madvise(aligned, length, MADV_HUGEPAGE);
        madvise(aligned, length, MADV_POPULATE_WRITE);
        FBase = aligned;
        FLength = length;
        return FBase;
    }

    // Before an untimed preparation: a fresh result is given back, as bench_filters frees ours there.
    void Prepare()
    {
        if (!FKept)
            Release();
    }

private:
    void Release()
    {
        if (FBase)
            munmap(FBase, FLength);
        FBase = nullptr;
        FLength = 0;
    }

    const bool FKept;
    char* FBase = nullptr;
    size_t FLength = 0;
};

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

// Runs a vips operation on the picture and computes its whole result into Memory; Keep takes the result.
bool VipsRun(VipsImage* in, const std::function<int(VipsImage*, VipsImage**)>& op, TResultMemory& Memory,
             VipsImage** Keep = nullptr)
{
    VipsImage* lazy = nullptr;
    if (op(in, &lazy) != 0)
        return false;
    const size_t bytes = VIPS_IMAGE_SIZEOF_IMAGE(lazy);
    void* memory = Memory.Take(bytes);
    VipsImage* done =
        memory ? vips_image_new_from_memory(memory, bytes, lazy->Xsize, lazy->Ysize, lazy->Bands, lazy->BandFmt)
               : nullptr;
    const bool written = done && vips_image_write(lazy, done) == 0;
    g_object_unref(lazy);
    if (Keep && written)
        *Keep = done;
    else if (done)
        g_object_unref(done);
    return written;
}

#ifdef FWK_PEER_OPENCV
using TCvOp = std::function<void(const cv::Mat&, cv::Mat&)>;
#else
using TCvOp = std::function<void()>;
#endif

struct TPeerOp {
    std::string name; // the start of our filter's name in bench_filters
    std::function<int(VipsImage*, VipsImage**)> vips;
    std::function<void(Magick::Image&)> magick;
    int frame = 1;     // the edge where the window reaches past the picture, left out of the comparison
    TCvOp opencv = {}; // empty where OpenCV has no operation that computes the same
};

// Steps of vips operations in a row, each freeing what the one before made.
int Chain(VipsImage* in, VipsImage** out, const std::vector<std::function<int(VipsImage*, VipsImage**)>>& steps)
{
    VipsImage* at = in;
    g_object_ref(at);
    for (const auto& step : steps) {
        VipsImage* next = nullptr;
        const int failed = step(at, &next);
        g_object_unref(at);
        if (failed)
            return failed;
        at = next;
    }
    *out = at;
    return 0;
}

// The red, green and blue bytes of a picture, in memory.
int RgbBytes(VipsImage* in, VipsImage** out)
{
    return Chain(in, out,
                 {[](VipsImage* i, VipsImage** o) { return vips_extract_band(i, o, 0, "n", 3, nullptr); },
                  [](VipsImage* i, VipsImage** o) { return vips_cast_uchar(i, o, nullptr); },
                  [](VipsImage* i, VipsImage** o) {
                      *o = vips_image_copy_memory(i);
                      return *o ? 0 : -1;
                  }});
}

// The share of pixels inside the frame whose red, green or blue differ by more than one level; "-" when either
// picture is missing or their sizes differ.
std::string Compare(VipsImage* Ours, VipsImage* Peer, int Frame)
{
    if (!Ours || !Peer)
        return "-";
    VipsImage *a = nullptr, *b = nullptr;
    std::string answer = "-";
    if (RgbBytes(Ours, &a) == 0 && RgbBytes(Peer, &b) == 0 && a->Xsize == b->Xsize && a->Ysize == b->Ysize) {
        long differing = 0, inside = 0;
        int most = 0;
        for (int y = Frame; y < a->Ysize - Frame; ++y) {
            const auto* p = reinterpret_cast<const unsigned char*>(VIPS_IMAGE_ADDR(a, Frame, y));
            const auto* q = reinterpret_cast<const unsigned char*>(VIPS_IMAGE_ADDR(b, Frame, y));
            for (int x = Frame; x < a->Xsize - Frame; ++x, p += 3, q += 3) {
                int d = 0;
                for (int c = 0; c < 3; ++c)
                    d = std::max(d, std::abs(int(p[c]) - int(q[c])));
                differing += d > 1 ? 1 : 0;
                most = std::max(most, d);
                ++inside;
            }
        }
        char text[80];
        if (differing == 0)
            std::snprintf(text, sizeof text, "same");
        else
            std::snprintf(text, sizeof text, "%.3g%% differ (max %d)", 100.0 * double(differing) / double(inside),
                          most);
        answer = text;
    }
    for (VipsImage* i : {a, b})
        if (i)
            g_object_unref(i);
    return answer;
}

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

#ifdef FWK_PEER_OPENCV
// The picture as OpenCV holds ours: blue, green, red and alpha bytes a pixel.
cv::Mat CvPicture(VipsImage* picture)
{
    VipsImage* rgb = nullptr;
    if (RgbBytes(picture, &rgb) != 0)
        return {};
    cv::Mat wrapped(rgb->Ysize, rgb->Xsize, CV_8UC3, VIPS_IMAGE_ADDR(rgb, 0, 0), VIPS_IMAGE_SIZEOF_LINE(rgb));
    cv::Mat bgra;
    cv::cvtColor(wrapped, bgra, cv::COLOR_RGB2BGRA);
    g_object_unref(rgb);
    return bgra;
}

// OpenCV's result as a libvips picture of red, green and blue, for the comparison with ours.
VipsImage* VipsOf(const cv::Mat& bgra)
{
    cv::Mat rgb;
    cv::cvtColor(bgra, rgb, cv::COLOR_BGRA2RGB);
    return vips_image_new_from_memory_copy(rgb.data, rgb.total() * rgb.elemSize(), rgb.cols, rgb.rows, 3,
                                           VIPS_FORMAT_UCHAR);
}

double CvMs(const cv::Mat& picture, const TPeerOp& op, int repeats, bool kept)
{
    // Every operation gives a result of the picture's size and type, and so writes into the memory given.
    TResultMemory memory(kept);
    return MedianMs(
        repeats, [&] { memory.Prepare(); },
        [&] {
            try {
                void* bits = memory.Take(picture.total() * picture.elemSize());
                if (!bits)
                    return false;
                cv::Mat out(picture.rows, picture.cols, picture.type(), bits);
                op.opencv(picture, out);
                return out.data == bits;
            } catch (const cv::Exception& e) {
                std::fprintf(stderr, "OpenCV, %s: %s\n", op.name.c_str(), e.what());
                return false;
            }
        });
}
#endif

} // namespace

int main(int argc, char** argv)
{
    const char* program = argv[0];
    const bool list = argc == 2 && std::string(argv[1]) == "--list";
    const std::string allocation = argc > 1 ? argv[1] : "";
    if (!list && (argc < 4 || (allocation != "--kept" && allocation != "--fresh"))) {
        std::fprintf(stderr,
                     "usage: %s --kept|--fresh <picture> <repeats> [start of a filter name] [vips|magick|opencv] "
                     "[our result]\n",
                     argv[0]);
        return 2;
    }
    const bool kept = allocation == "--kept";
    if (!list) {
        --argc;
        ++argv;
    }
    if (kept) {
        // Large blocks from the heap, which keeps them when they are freed: ImageMagick's result and the peers'
        // own buffers then reuse the memory of the repeat before.
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, INT32_MAX);
    } else {
        // The heap as our program sets it (platform/heappolicy.cpp).
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    }
    const int repeats = list ? 1 : std::max(1, std::atoi(argv[2]));
    const std::string peer = argc > 4 ? argv[4] : "";
    const bool withVips = peer.empty() || peer == "vips";
    const bool withMagick = peer.empty() || peer == "magick";
#ifdef FWK_PEER_OPENCV
    const bool withOpenCv = peer.empty() || peer == "opencv";
    cv::setNumThreads(1);
#endif
    if (VIPS_INIT(program) != 0) {
        std::fprintf(stderr, "libvips: %s\n", vips_error_buffer());
        return 1;
    }
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    Magick::InitializeMagick(program);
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
    // A mask with negative weights: libvips' integer path does not limit negative sums to 0 as ours does, so the sum
    // is taken in floating point, rounded and limited to a byte.
    auto signedConv = [](VipsImage* mask) {
        return [mask](VipsImage* in, VipsImage** out) {
            return Chain(in, out,
                         {[mask](VipsImage* i, VipsImage** o) {
                              return vips_conv(i, o, mask, "precision", VIPS_PRECISION_FLOAT, nullptr);
                          },
                          [](VipsImage* i, VipsImage** o) { return vips_rint(i, o, nullptr); },
                          [](VipsImage* i, VipsImage** o) { return vips_cast_uchar(i, o, nullptr); }});
        };
    };
    // Dilation and erosion of a square, band by band: the largest and smallest of its values, ranked as 16-bit
    // values (the 8-bit path of libvips 8.14 gives wrong values from 11 x 11 windows on).
    auto rank = [](int size, int index) {
        return [size, index](VipsImage* in, VipsImage** out) {
            return Chain(in, out,
                         {[](VipsImage* i, VipsImage** o) { return vips_cast_ushort(i, o, nullptr); },
                          [=](VipsImage* i, VipsImage** o) { return vips_rank(i, o, size, size, index, nullptr); },
                          [](VipsImage* i, VipsImage** o) { return vips_cast_uchar(i, o, nullptr); }});
        };
    };
    // Our rank filter: the K-th smallest whole pixel of a window of 2K - 1, pixels ordered by their packed RGB
    // value; ranked on one band that holds R * 65536 + G * 256 + B, and unpacked again.
    auto pixelRank = [](int size) {
        return [size](VipsImage* in, VipsImage** out) {
            const double weights[3] = {65536, 256, 1};
            return Chain(
                in, out,
                {[](VipsImage* i, VipsImage** o) { return vips_extract_band(i, o, 0, "n", 3, nullptr); },
                 [weights](VipsImage* i, VipsImage** o) {
                     double offsets[3] = {0, 0, 0};
                     return vips_linear(i, o, const_cast<double*>(weights), offsets, 3, nullptr);
                 },
                 [](VipsImage* i, VipsImage** o) { return vips_cast_uint(i, o, nullptr); },
                 [](VipsImage* i, VipsImage** o) { return vips_bandbool(i, o, VIPS_OPERATION_BOOLEAN_OR, nullptr); },
                 [size](VipsImage* i, VipsImage** o) { return vips_rank(i, o, size, size, (size - 1) / 2, nullptr); },
                 [](VipsImage* i, VipsImage** o) {
                     // Unpacked: red, green and blue from the bits of the ranked value.
                     VipsImage *r = nullptr, *g = nullptr, *b = nullptr, *t = nullptr;
                     int failed = vips_rshift_const1(i, &t, 16, nullptr) || vips_cast_uchar(t, &r, nullptr);
                     if (t)
                         g_object_unref(t);
                     t = nullptr;
                     if (!failed)
                         failed = vips_rshift_const1(i, &t, 8, nullptr) || vips_andimage_const1(t, &g, 255, nullptr);
                     if (t)
                         g_object_unref(t);
                     t = nullptr;
                     if (!failed)
                         failed = vips_andimage_const1(i, &b, 255, nullptr);
                     VipsImage* bands[3] = {r, g, b};
                     if (!failed)
                         failed = vips_bandjoin(bands, &t, 3, nullptr) || vips_cast_uchar(t, o, nullptr);
                     for (VipsImage* x : {r, g, b, t})
                         if (x)
                             g_object_unref(x);
                     return failed;
                 }});
        };
    };
    // Our Sobel filter: per band the root of the squares of the two gradients, rounded and limited to a byte.
    VipsImage* sobelH = Mask(3, {-1, 0, 1, -2, 0, 2, -1, 0, 1}, 1);
    VipsImage* sobelV = Mask(3, {1, 2, 1, 0, 0, 0, -1, -2, -1}, 1);
    auto sobel = [sobelH, sobelV](VipsImage* in, VipsImage** out) {
        VipsImage *gx = nullptr, *gy = nullptr, *xx = nullptr, *yy = nullptr, *sum = nullptr, *root = nullptr;
        int failed = vips_conv(in, &gx, sobelH, "precision", VIPS_PRECISION_FLOAT, nullptr)
                     || vips_conv(in, &gy, sobelV, "precision", VIPS_PRECISION_FLOAT, nullptr)
                     || vips_multiply(gx, gx, &xx, nullptr) || vips_multiply(gy, gy, &yy, nullptr)
                     || vips_add(xx, yy, &sum, nullptr) || vips_pow_const1(sum, &root, 0.5, nullptr)
                     || Chain(root, out,
                              {[](VipsImage* i, VipsImage** o) { return vips_rint(i, o, nullptr); },
                               [](VipsImage* i, VipsImage** o) { return vips_cast_uchar(i, o, nullptr); }});
        for (VipsImage* x : {gx, gy, xx, yy, sum, root})
            if (x)
                g_object_unref(x);
        return failed;
    };
    auto convolve = [](std::vector<double> kernel, double scale) {
        for (double& k : kernel)
            k /= scale;
        return [kernel](Magick::Image& i) { i.convolve(3, kernel.data()); };
    };

#ifdef FWK_PEER_OPENCV
    // The border is OpenCV's (the comparison skips the frame where windows reach past the picture); a float kernel's
    // sums are rounded and limited to a byte, as ours are.
    auto cvKernel = [](int size, std::vector<float> weights, float scale) {
        for (float& w : weights)
            w /= scale;
        const cv::Mat kernel = cv::Mat(size, size, CV_32F, weights.data()).clone();
        return [kernel](const cv::Mat& in, cv::Mat& out) { cv::filter2D(in, out, -1, kernel); };
    };
    auto cvSobel = [](const cv::Mat& in, cv::Mat& out) {
        cv::Mat gx, gy, fx, fy, root;
        cv::Sobel(in, gx, CV_16S, 1, 0, 3);
        cv::Sobel(in, gy, CV_16S, 0, 1, 3);
        gx.convertTo(fx, CV_32F);
        gy.convertTo(fy, CV_32F);
        cv::magnitude(fx.reshape(1), fy.reshape(1), root);
        root.reshape(4).convertTo(out, CV_8U);
    };
    auto cvMorph = [](int operation, int size) {
        const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, {size, size});
        return [operation, square](const cv::Mat& in, cv::Mat& out) { cv::morphologyEx(in, out, operation, square); };
    };
#define CV_OP(x) x
#else
#define CV_OP(x)                                                                                                       \
    {                                                                                                                  \
    }
#endif

    const std::vector<TPeerOp> ops = {
        {"Invert", [](VipsImage* in, VipsImage** out) { return vips_invert(in, out, nullptr); },
         [](Magick::Image& i) { i.negate(); }, 1,
         CV_OP([](const cv::Mat& in, cv::Mat& out) { cv::bitwise_not(in, out); })},
        {"Convolution3 ", conv(gauss3), convolve({1, 2, 1, 2, 4, 2, 1, 2, 1}, 16), 1,
         CV_OP([](const cv::Mat& in, cv::Mat& out) {
             cv::GaussianBlur(in, out, {3, 3}, 0);
         })},
        {"Convolution1 ", conv(cross3), convolve({0, 1, 0, 1, 1, 1, 0, 1, 0}, 5), 1,
         CV_OP(cvKernel(3, {0, 1, 0, 1, 1, 1, 0, 1, 0}, 5))},
        {"Smooth Mean3x3", conv(mean3), convolve({1, 1, 1, 1, 1, 1, 1, 1, 1}, 9), 1,
         CV_OP([](const cv::Mat& in, cv::Mat& out) {
             cv::blur(in, out, {3, 3});
         })},
        {"Convolution8 ", signedConv(laplace3), convolve({-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1), 1,
         CV_OP(cvKernel(3, {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1))},
        {"Convolution35 ", signedConv(sharpen3), convolve({-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1), 1,
         CV_OP(cvKernel(3, {-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1))},
        {"Convolution24 ", sobel, [](Magick::Image& i) { i.morphology(MagickCore::ConvolveMorphology, "Sobel:>"); }, 1,
         CV_OP(cvSobel)},
        // OpenCV's median ranks each channel alone, not whole pixels as ours: no equal operation.
        {"Smooth Median3x3", pixelRank(3), [](Magick::Image& i) { i.medianFilter(1); }},
        {"Smooth Median9x9", pixelRank(9), [](Magick::Image& i) { i.medianFilter(4); }, 4},
        {"Dilate 3", rank(3, 8), [](Magick::Image& i) { i.morphology(MagickCore::DilateMorphology, "Square:1"); }, 1,
         CV_OP(cvMorph(cv::MORPH_DILATE, 3))},
        {"Erode 17", rank(17, 0), [](Magick::Image& i) { i.morphology(MagickCore::ErodeMorphology, "Square:8"); }, 8,
         CV_OP(cvMorph(cv::MORPH_ERODE, 17))},
    };
    VipsImage* ours = argc > 5 ? vips_image_new_from_file(argv[5], nullptr) : nullptr;
#ifdef FWK_PEER_OPENCV
    const cv::Mat cvPicture = withOpenCv && !list ? CvPicture(picture) : cv::Mat();
#endif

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
            TResultMemory memory(kept);
            vipsMs = MedianMs(
                repeats, [&] { memory.Prepare(); }, [&] { return VipsRun(picture, op.vips, memory); });
            if (vipsMs < 0)
                std::fprintf(stderr, "libvips, %s: %s\n", op.name.c_str(), vips_error_buffer());
        }
        const double magickMs = withMagick ? MagickMs(magickPicture, op, repeats) : -1;
        // The peers' pixels against ours.
        std::string vipsPixels = "-", magickPixels = "-";
        if (ours && withVips && vipsMs >= 0) {
            TResultMemory memory(false);
            VipsImage* result = nullptr;
            if (VipsRun(picture, op.vips, memory, &result)) {
                vipsPixels = Compare(ours, result, op.frame);
                g_object_unref(result);
            }
        }
        if (ours && withMagick && magickMs >= 0) {
            try {
                Magick::Image work = magickPicture;
                op.magick(work);
                Magick::Blob blob;
                work.write(&blob, "PNG");
                if (VipsImage* result = vips_image_new_from_buffer(blob.data(), blob.length(), "", nullptr)) {
                    magickPixels = Compare(ours, result, op.frame);
                    g_object_unref(result);
                }
            } catch (const Magick::Exception& e) {
                std::fprintf(stderr, "ImageMagick, %s: %s\n", op.name.c_str(), e.what());
            }
        }
        double cvMs = -1;
        std::string cvPixels = "-";
#ifdef FWK_PEER_OPENCV
        if (withOpenCv && op.opencv && !cvPicture.empty()) {
            cvMs = CvMs(cvPicture, op, repeats, kept);
            if (ours && cvMs >= 0) {
                cv::Mat result;
                op.opencv(cvPicture, result);
                if (VipsImage* mine = VipsOf(result)) {
                    cvPixels = Compare(ours, mine, op.frame);
                    g_object_unref(mine);
                }
            }
        }
#endif
        std::printf("%s\t%.1f\t%.1f\t%s\t%s\t%.1f\t%s\n", op.name.c_str(), vipsMs, magickMs, vipsPixels.c_str(),
                    magickPixels.c_str(), cvMs, cvPixels.c_str());
        std::fflush(stdout);
    }
    if (ours)
        g_object_unref(ours);
    for (VipsImage* mask : {gauss3, cross3, mean3, laplace3, sharpen3, sobelH, sobelV})
        g_object_unref(mask);
    if (picture)
        g_object_unref(picture);
    if (file)
        g_object_unref(file);
    vips_shutdown();
    return 0;
}
