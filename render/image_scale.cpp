#include "render/image_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/surface.h"

namespace {

// The source pixels that make up each target pixel along one axis:
// target i reads count[i] source pixels from first[i] with the weights
// weight[offset[i] ...], which add up to 1.
struct AxisTaps {
    std::vector<int32_t> first;
    std::vector<int32_t> count;
    std::vector<int32_t> offset;
    std::vector<float> weight;
};

void AddTarget(AxisTaps* taps, int32_t first) {
    taps->first.push_back(first);
    taps->count.push_back(0);
    taps->offset.push_back(int32_t(taps->weight.size()));
}

void AddTap(AxisTaps* taps, double weight) {
    taps->count.back()++;
    taps->weight.push_back(float(weight));
}

// Shrinking: target i covers the source interval [i * scale, (i + 1) * scale)
// and takes each source pixel in proportion to the part of it that lies
// inside. Every source pixel counts, so fine detail (coastlines, city lights)
// fades instead of flickering in and out as with sampling.
void AreaTaps(int32_t source, int32_t target, AxisTaps* taps) {
    double scale = double(source) / target;
    for (int32_t i = 0; i < target; ++i) {
        double start = i * scale;
        double end = std::min((i + 1) * scale, double(source));
        int32_t s = int32_t(std::floor(start));
        AddTarget(taps, s);
        for (; s < source && s < end; ++s) {
            double overlap = std::min(end, s + 1.0) - std::max(start, double(s));
            if (overlap > 1e-9 || taps->count.back() == 0) AddTap(taps, overlap / scale);
        }
    }
}

// Enlarging: pixel centres line up, and target pixels beyond the outermost
// source centres repeat the edge pixel instead of fading toward black.
void LinearTaps(int32_t source, int32_t target, AxisTaps* taps) {
    double scale = double(source) / target;
    for (int32_t i = 0; i < target; ++i) {
        double pos = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(source - 1));
        int32_t s = std::min(int32_t(pos), source - 1);
        double fraction = pos - s;
        AddTarget(taps, s);
        if (s + 1 < source && fraction > 0) {
            AddTap(taps, 1 - fraction);
            AddTap(taps, fraction);
        } else {
            AddTap(taps, 1);
        }
    }
}

AxisTaps MakeTaps(int32_t source, int32_t target) {
    AxisTaps taps;
    taps.first.reserve(target);
    taps.count.reserve(target);
    taps.offset.reserve(target);
    if (source > target) {
        AreaTaps(source, target, &taps);
    } else {
        LinearTaps(source, target, &taps);  // equal sizes give one tap of weight 1
    }
    return taps;
}

// Scales one source row (RGB) horizontally into `out` (IMAGE_WIDTH x RGB).
void ScaleRow(const uint8_t* row, const AxisTaps& taps, float* out) {
    for (int32_t x = 0; x < IMAGE_WIDTH; ++x) {
        const uint8_t* p = row + size_t(taps.first[x]) * 3;
        const float* w = &taps.weight[taps.offset[x]];
        float r = 0, g = 0, b = 0;
        for (int32_t k = 0; k < taps.count[x]; ++k, p += 3) {
            r += w[k] * p[0];
            g += w[k] * p[1];
            b += w[k] * p[2];
        }
        out[x * 3] = r;
        out[x * 3 + 1] = g;
        out[x * 3 + 2] = b;
    }
}

// Horizontally scaled source rows. Successive target rows share at most
// two source rows with their predecessor, so two slots mean each source row
// is scaled once.
struct RowCache {
    int32_t index[2] = {-1, -1};
    std::vector<float> rows[2];
};

const float* CachedRow(RowCache* cache, const DecodedImage& image, const AxisTaps& taps,
                       int32_t y) {
    for (int slot = 0; slot < 2; ++slot) {
        if (cache->index[slot] == y) return cache->rows[slot].data();
    }
    // Rows are asked for in rising order: the lower index is the stale one.
    int slot = cache->index[0] <= cache->index[1] ? 0 : 1;
    cache->index[slot] = y;
    ScaleRow(&image.rgb[size_t(y) * size_t(image.width) * 3], taps, cache->rows[slot].data());
    return cache->rows[slot].data();
}

uint8_t ToByte(float v) {
    return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v + 0.5f);
}

void CopySameSize(const DecodedImage& image, uint8_t* bits) {
    for (int32_t y = 0; y < IMAGE_HEIGHT; ++y) {
        const uint8_t* in = &image.rgb[size_t(y) * IMAGE_WIDTH * 3];
        uint8_t* out = bits + size_t(y) * IMAGE_STRIDE;
        for (int32_t x = 0; x < IMAGE_WIDTH; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
}

}  // namespace

void ScaleIntoImageBitmap(const DecodedImage& image, uint8_t* bits) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() < size_t(image.width) * size_t(image.height) * 3) {
        std::memset(bits, 0, size_t(IMAGE_STRIDE) * IMAGE_HEIGHT);
        return;
    }
    if (image.width == IMAGE_WIDTH && image.height == IMAGE_HEIGHT) {
        CopySameSize(image, bits);
        return;
    }
    AxisTaps across = MakeTaps(image.width, IMAGE_WIDTH);
    AxisTaps down = MakeTaps(image.height, IMAGE_HEIGHT);
    RowCache cache;
    cache.rows[0].resize(IMAGE_WIDTH * 3);
    cache.rows[1].resize(IMAGE_WIDTH * 3);
    std::vector<float> sum(IMAGE_WIDTH * 3);
    for (int32_t y = 0; y < IMAGE_HEIGHT; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int32_t k = 0; k < down.count[y]; ++k) {
            const float* row = CachedRow(&cache, image, across, down.first[y] + k);
            float w = down.weight[down.offset[y] + k];
            for (int32_t i = 0; i < IMAGE_WIDTH * 3; ++i) sum[i] += w * row[i];
        }
        uint8_t* out = bits + size_t(y) * IMAGE_STRIDE;
        for (int32_t x = 0; x < IMAGE_WIDTH; ++x) {
            out[x * 3] = ToByte(sum[x * 3 + 2]);
            out[x * 3 + 1] = ToByte(sum[x * 3 + 1]);
            out[x * 3 + 2] = ToByte(sum[x * 3]);
        }
    }
}
