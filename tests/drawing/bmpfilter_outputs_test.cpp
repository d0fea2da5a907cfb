// The convolution, rank and morphology filters give, pixel for pixel, what their first loops gave: one hash per
// case over a set of varied pictures (sizes around the window and vector widths, alpha, padded rows, other
// formats, flat areas full of equal values), taken from those loops before they were rewritten.
#include "drawing/bitmapfilters/bmpconvolution.h"
#include "drawing/bitmapfilters/bmpneighbourhood.h"
#include "drawing/bitmapfilters/bmptone.h"
#include "tests/drawing/bmpfilter_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

using namespace bmptest;

namespace {

// Gradients, hard-edged discs, a little noise and, when wanted, alpha that varies and a transparent corner.
QImage Photo(int w, int h, uint32_t seed, bool alpha)
{
    uint32_t state = seed;
    return Make(w, h, [&](int x, int y) {
        state = state * 1664525u + 1013904223u;
        const int noise = int(state >> 29) - 4;
        int r = 60 + 150 * x / w, g = 90 + 120 * y / h, b = 200 - 100 * (x + y) / (w + h);
        const int cx = x % 50 - 25, cy = y % 40 - 20;
        if (cx * cx + cy * cy < 12 * 12) {
            r = 240;
            g = 200 - (x / 50) * 15;
            b = 40 + (y / 40) * 20;
        }
        auto clamp = [](int v) { return std::clamp(v, 0, 255); };
        int a = 255;
        if (alpha)
            a = x < w / 4 && y < h / 4 ? 0 : clamp(255 - 2 * y + x % 7);
        return Argb(a, clamp(r + noise), clamp(g + noise), clamp(b + noise));
    });
}

// Few distinct values, so the rank filters meet long runs of equal ones.
QImage FewValues(int w, int h)
{
    const uint32_t values[] = {0xFF102030, 0xFF102031, 0x80FFFFFF, 0xFF000000, 0x7F000000};
    return Make(w, h, [&](int x, int y) { return values[(x / 3 + y / 2 + (x * y) % 3) % 5]; });
}

// Rows longer than their pixels, as a picture cut out of a larger one has (made once: the buffer stays).
QImage Padded(int w, int h, uint32_t seed)
{
    const int stride = 4 * w + 20;
    static std::vector<uchar> buffer;
    buffer.assign(size_t(stride) * h, 0xAB);
    QImage image(buffer.data(), w, h, stride, QImage::Format_ARGB32);
    const QImage noise = Noise(w, h, seed, true);
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), noise.constScanLine(y), size_t(4) * w);
    return image;
}

const std::vector<QImage>& Pictures()
{
    static const std::vector<QImage> pictures = [] {
        std::vector<QImage> p = {Noise(1, 1, 1, true),   Noise(2, 7, 2, true),      Noise(9, 9, 3),
                                 Noise(17, 18, 4, true), Noise(37, 5, 5),           Noise(1, 40, 6, true),
                                 Noise(40, 1, 7),        Photo(203, 151, 8, false), Photo(157, 96, 9, true),
                                 FewValues(66, 45),      Padded(45, 33, 10),        Photo(530, 61, 11, false)};
        p.push_back(Noise(50, 40, 12, true).convertToFormat(QImage::Format_RGB32));
        p.push_back(Noise(50, 40, 13, true).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        return p;
    }();
    return pictures;
}

// FNV-1a over the size and the pixels of every result, row by row (padding left out).
uint64_t HashOf(const std::function<QImage(const QImage&)>& filter)
{
    uint64_t hash = 1469598103934665603ull;
    auto add = [&hash](const void* data, size_t n) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    for (const QImage& picture : Pictures()) {
        const QImage result = filter(picture);
        const int size[2] = {result.width(), result.height()};
        add(size, sizeof size);
        const int format = int(result.format());
        add(&format, sizeof format);
        for (int y = 0; y < result.height(); ++y)
            add(result.constScanLine(y), size_t(4) * result.width()); // every result is ARGB32
    }
    return hash;
}

// Checks one hash per case; a failure names the case and prints its line for the table.
void ExpectHashes(const char* table, const std::vector<uint64_t>& expected,
                  const std::function<QImage(const QImage&, size_t)>& run)
{
    for (size_t i = 0; i < expected.size(); ++i) {
        const uint64_t hash = HashOf([&](const QImage& picture) { return run(picture, i); });
        char text[32];
        std::snprintf(text, sizeof text, "0x%016llxull,", static_cast<unsigned long long>(hash));
        EXPECT_EQ(hash, expected[i]) << table << " [" << i << "]: " << text;
    }
}

} // namespace

TEST(BmpOutputs, ConvolutionsAsBefore)
{
    // By filter type, from 1 on.
    const std::vector<uint64_t> expected = {
        // clang-format off
        0xbee981ec6ecb2cddull, 0x5c7f26d1ed802025ull, 0xaab0f1b07324e868ull, 0x3712c9e8c588f26dull,
        0xafd5d7528e441f87ull, 0xdff26cd8bcfdc0f1ull, 0xb453fd251c1385afull, 0xf9aedc2f3e4c0789ull,
        0x040b7a64e9dcea3dull, 0x36ba935c33f2afc2ull, 0x802e098d925f0f7cull, 0x5ea6891886b2f8a9ull,
        0xf9aedc2f3e4c0789ull, 0xd1a33fffff702a58ull, 0xf22518a63fd2bb86ull, 0xabbd7f00061a0e38ull,
        0x459dcd43eee7c4fbull, 0x904867cb7fd1c296ull, 0x725844a0880b1ac6ull, 0x8a50b183edb1b7aaull,
        0xe036e4ecea1a1830ull, 0x33d2033f27c106c7ull, 0xa3e14235d7e684d3ull, 0xb281d61c81518330ull,
        0x3fd19c39ad924da0ull, 0xf10039e270a7ddc0ull, 0x44e4a6d91693e861ull, 0x23a1c5674ed9031eull,
        0x0414a5dc2642ee45ull, 0x2aa43cbcda26f0ceull, 0x107ee5f0f3c2bde8ull, 0xb7edd961d5e488c1ull,
        0x1ab0c724baa5c833ull, 0xc89242f8312d1883ull, 0x6f6aa67448b28a8bull, 0x6430c3c84bdc06f9ull,
        0xf912909b805652c8ull, 0xdd4527565f68e013ull, 0x8bf9f91126efda73ull, 0xb58f41eaa7dbf120ull,
        // clang-format on
    };
    ASSERT_EQ(expected.size(), size_t(ConvolutionFilterTypeCount - 1));
    ExpectHashes("convolution", expected, [](const QImage& picture, size_t i) {
        return BmpApplyConvolution(picture, *ConvolutionFilters().GetFilter(int(i) + 1));
    });
}

TEST(BmpOutputs, SmoothingAsBefore)
{
    // By smoothing kind, from 1 on.
    const std::vector<uint64_t> expected = {
        // clang-format off
        0xaab0f1b07324e868ull, 0x3712c9e8c588f26dull, 0x74515a78c7725835ull, 0x3f8b612978fe1415ull,
        0x0f99d68e67f3af8bull, 0xbab0860b3f6f5ab3ull, 0x9fa4f7f8cc97ab5dull, 0x32af9d21ada41385ull,
        0x15cb2488cbdd0c75ull, 0xaab0f1b07324e868ull, 0xcb7a80aebda38a5eull, 0x131b606bde2ebabaull,
        // clang-format on
    };
    ASSERT_EQ(expected.size(), size_t(sftSharpen3x3));
    ExpectHashes("smoothing", expected,
                 [](const QImage& picture, size_t i) { return BmpSmooth(picture, TSmoothingFilterType(i + 1)); });
}

TEST(BmpOutputs, RankAndMorphologyAsBefore)
{
    // Even and oversized windows included: they are held to the odd sizes the filters offer.
    const int medianSizes[] = {1, 2, 3, 5, 7, 9, 11};
    struct TMorphology {
        int Size;
        bool Erode, Blue, Green, Red;
    };
    const TMorphology morphology[] = {
        {1, false, true, true, true},  {1, true, true, true, true},      {3, false, true, true, true},
        {3, true, true, true, true},   {4, false, true, true, true},     {4, true, true, true, true},
        {5, false, true, true, true},  {5, true, true, true, true},      {9, false, true, true, true},
        {9, true, true, true, true},   {17, false, true, true, true},    {17, true, true, true, true},
        {19, false, true, true, true}, {19, true, true, true, true},     {3, false, true, false, false},
        {5, true, false, true, true},  {17, false, false, false, false}, {9, true, false, false, true},
    };
    const std::vector<uint64_t> medianExpected = {
        // clang-format off
        0x1effc6bbf154239aull, 0x1effc6bbf154239aull, 0x3f8b612978fe1415ull, 0x0f99d68e67f3af8bull,
        0xbab0860b3f6f5ab3ull, 0x9fa4f7f8cc97ab5dull, 0x9fa4f7f8cc97ab5dull,
        // clang-format on
    };
    const std::vector<uint64_t> morphologyExpected = {
        // clang-format off
        0x1effc6bbf154239aull, 0x1effc6bbf154239aull, 0xc9dd9d62be2a9171ull, 0x8ddd8807561aaa36ull,
        0xc9dd9d62be2a9171ull, 0x8ddd8807561aaa36ull, 0xdee50ea92204835cull, 0xf9939ea679bd0083ull,
        0x7112e51632a635eeull, 0xbbb0a9f229188eb3ull, 0x358a4e99466cafcaull, 0x9dc177850cdc9941ull,
        0x358a4e99466cafcaull, 0x9dc177850cdc9941ull, 0x7ef76d0603056264ull, 0x12cd0ea0e8e83ed7ull,
        0x8a7d8c16788ddcf7ull, 0x6b8a10232e241dd7ull,
        // clang-format on
    };
    ASSERT_EQ(medianExpected.size(), std::size(medianSizes));
    ASSERT_EQ(morphologyExpected.size(), std::size(morphology));
    ExpectHashes("median", medianExpected,
                 [&](const QImage& picture, size_t i) { return BmpMedianFilter(picture, medianSizes[i]); });
    ExpectHashes("morphology", morphologyExpected, [&](const QImage& picture, size_t i) {
        const TMorphology& m = morphology[i];
        return BmpDilateErode(picture, m.Size, m.Erode, m.Blue, m.Green, m.Red);
    });
}

TEST(BmpOutputs, InvertAsBefore)
{
    ExpectHashes("invert", {0xafecab59076bca2bull}, [](const QImage& picture, size_t) {
        QImage copy = picture.copy();
        BmpInvert(copy);
        return copy;
    });
}
