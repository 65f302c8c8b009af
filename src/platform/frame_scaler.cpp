#include "platform/frame_scaler.h"

#include <algorithm>
#include <cstring>

// The baseline and AVX2 forms follow the convention of render/vector_paths.h, whose two helpers
// are repeated here (the platform includes nothing of the engine's).
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KORVANE_AVX2_FORMS 1
#endif

namespace korvane::platform {

namespace {

constexpr int ONE = 128;  // weights are in 128ths

// The linear step's sample positions, as SDL's renderer computes them: 16.16 fixed point, the
// first target pixel's centre mapped into the source, clamped at both ends; 7 bits of weight.
struct Sample {
    int index;   // left (top) pixel of the pair, in the enlarged picture
    int weight;  // weight of the right (bottom) pixel, 0..127
};

Sample sampleAt(int enlarged, int target, int i) {
    // setLayout keeps `enlarged` below source + target, at most 32768, so the shift by 16 fits 32
    // unsigned bits.
    const int step = static_cast<int>((static_cast<uint32_t>(enlarged) << 16) / static_cast<uint32_t>(target));
    // Half a step less half a pixel. With 1600 enlarged pixels on 1000 target pixels, step is
    // 104857 and start 19661: target 0 gets index 0, weight 38, and target 1 gets index 1, weight
    // 115.
    const int start = static_cast<int>((static_cast<int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    const int fp = start + i * step;
    // Left of the first pixel's centre, which happens where the target is larger than the enlarged
    // picture.
    if (fp < 0) return {0, 0};
    const int index = fp >> 16;
    // The last pixel has no right neighbour, so it stands alone; this also covers an enlarged size
    // of 1.
    if (index > enlarged - 2) return {enlarged - 1, 0};
    // The top 7 of the 16 fraction bits are the weight.
    return {index, (fp >> 9) & (ONE - 1)};
}

#if defined(KORVANE_AVX2_FORMS)
bool processorHasAvx2() {
    // form_ is set during static initialization, so the processor data is made ready here first.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// Weighs 8 target columns per group: the two source pixels of each, interleaved byte by byte and
// multiplied by their byte weights, give 16-bit channel sums (in an order the finishing step undoes).
// Where the target is larger than the source, the 16 pixels a group reads lie within 8 neighbours
// from `window[g]`: one load and two permutes fetch them (a gather is several times slower).
__attribute__((target("avx2"))) void weighRowAvx2(const uint32_t* row, const int32_t* indexA, const int32_t* indexB,
                                                 const int32_t* window, const int8_t* weights, int groups,
                                                 int16_t* out) {
    const int* base = reinterpret_cast<const int*>(row);
    for (int g = 0; g < groups; ++g) {
        const __m256i ia = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indexA + 8 * g));
        const __m256i ib = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indexB + 8 * g));
        __m256i a, b;
        // With windows, ia and ib count from the window's first pixel; without them they count
        // from the start of the row, which is what the gather needs.
        if (window) {
            const __m256i near = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + window[g]));
            a = _mm256_permutevar8x32_epi32(near, ia);
            b = _mm256_permutevar8x32_epi32(near, ib);
        } else {
            a = _mm256_i32gather_epi32(base, ia, 4);
            b = _mm256_i32gather_epi32(base, ib, 4);
        }
        const __m256i wlo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 64 * g));
        const __m256i whi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 64 * g + 32));
        // maddubs takes the pixel bytes as unsigned and the weights as signed. The weights of a
        // pair add up to 128, so a sum is at most 255 * 128 = 32640 and does not saturate. A group
        // fills 32 values: 8 pixels of 4 channels.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * g),
                            _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), wlo));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * g + 16),
                            _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), whi));
    }
}

// Two weighed rows blended by 128ths (>> 14): 16-bit channels in the weighed order.
__attribute__((target("avx2"))) inline __m256i blendAvx2(__m256i top, __m256i bottom, __m256i weights) {
    // Each 32-bit lane of `weights` holds the top row's weight in its low half and the bottom
    // row's in its high half, matching the interleaving. The largest sum, 32640 * 128, shifted by
    // 14 gives exactly 255.
    const __m256i l = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(top, bottom), weights), 14);
    const __m256i h = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(top, bottom), weights), 14);
    // Packing works per 128-bit lane, as the unpacking did, so the channels return to the order
    // they came in.
    return _mm256_packs_epi32(l, h);
}

// One weighed row alone (>> 7), or two blended, back to 8 pixels per group.
__attribute__((target("avx2"))) void finishRowAvx2(const int16_t* top, const int16_t* bottom, int wb, int groups,
                                                  uint32_t* out) {
    // `bottom` is not read here. Shifting by 7 equals the blend with weights 128 and 0 shifted by
    // 14.
    if (wb == 0) {
        for (int g = 0; g < groups; ++g) {
            const __m256i lo = _mm256_srli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + 32 * g)), 7);
            const __m256i hi =
                _mm256_srli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + 32 * g + 16)), 7);
            // In each lane this joins pixels 0, 1 with 2, 3 (and 4, 5 with 6, 7), which restores
            // the left-to-right order.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * g), _mm256_packus_epi16(lo, hi));
        }
        return;
    }
    const __m256i w = _mm256_set1_epi32(static_cast<int>((static_cast<uint32_t>(wb) << 16) | static_cast<uint32_t>(ONE - wb)));
    for (int g = 0; g < groups; ++g) {
        const __m256i* t = reinterpret_cast<const __m256i*>(top + 32 * g);
        const __m256i* u = reinterpret_cast<const __m256i*>(bottom + 32 * g);
        const __m256i lo = blendAvx2(_mm256_loadu_si256(t), _mm256_loadu_si256(u), w);
        const __m256i hi = blendAvx2(_mm256_loadu_si256(t + 1), _mm256_loadu_si256(u + 1), w);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * g), _mm256_packus_epi16(lo, hi));
    }
}

// A whole-number scale: every target pixel is one source pixel.
__attribute__((target("avx2"))) void pickRowAvx2(const uint32_t* row, const int32_t* indexA, const int32_t* window,
                                                int groups, uint32_t* out) {
    const int* base = reinterpret_cast<const int*>(row);
    for (int g = 0; g < groups; ++g) {
        const __m256i ia = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indexA + 8 * g));
        const __m256i picked =
            window ? _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + window[g])), ia)
                   : _mm256_i32gather_epi32(base, ia, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * g), picked);
    }
}
#endif

}  // namespace

void SharpScaler::setLayout(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
    // The lower bound keeps the divisions below from dividing by zero; the upper one keeps the
    // fixed-point arithmetic of sampleAt within 32 bits.
    sourceWidth_ = std::clamp(sourceWidth, 1, 16384);
    sourceHeight_ = std::clamp(sourceHeight, 1, 16384);
    targetWidth_ = std::clamp(targetWidth, 1, 16384);
    targetHeight_ = std::clamp(targetHeight, 1, 16384);
    const int kx = targetWidth_ / sourceWidth_, ky = targetHeight_ / sourceHeight_;
    // Both directions need the same exact factor: 800x600 to 1600x1200 is whole, to 1600x1250 is
    // not, though both quotients are 2.
    whole_ = kx >= 1 && kx == ky && kx * sourceWidth_ == targetWidth_ && ky * sourceHeight_ == targetHeight_;

    // The enlargement's whole multiple: the next one at or above the scale (1 when shrinking).
    const double scale = std::min(static_cast<double>(targetWidth_) / sourceWidth_,
                                  static_cast<double>(targetHeight_) / sourceHeight_);
    // A scale of 1.25 gives 2, a scale of exactly 2 gives 2, and 0.5 gives 1.
    int k = 1;
    while (k < scale && k < 64) ++k;

    auto picks = [&](int source, int target, std::vector<Pick>& out) {
        out.resize(target);
        for (int i = 0; i < target; ++i) {
            if (whole_) {
                // At twice the size, target pixels 0 and 1 take source pixel 0, and 2 and 3 take
                // pixel 1.
                out[i] = {i * source / target, i * source / target, 0};
                continue;
            }
            const Sample s = sampleAt(source * k, target, i);
            // Dividing by k leads from the enlarged picture back to source pixels. From 800 to
            // 1000 with k = 2, target 0 (index 0) has both neighbours in source pixel 0 and stays
            // sharp, while target 1 (index 1, weight 115) blends pixels 0 and 1. The min is for
            // the last enlarged pixel, whose neighbour would lie past the source.
            const int a = s.index / k, b = std::min(source - 1, (s.index + 1) / k);
            // A weight of 0 goes with a == b throughout; the AVX2 form relies on it when it skips
            // the second row.
            out[i] = a == b || s.weight == 0 ? Pick{a, a, 0} : Pick{a, b, s.weight};
        }
    };
    picks(sourceWidth_, targetWidth_, columns_);
    picks(sourceHeight_, targetHeight_, rows_);

    // These start as an empty range, first at the end and end at 0, and stay so for source rows
    // that no target row reads, as can happen when shrinking.
    firstTargetRow_.assign(sourceHeight_, targetHeight_);
    endTargetRow_.assign(sourceHeight_, 0);
    for (int j = 0; j < targetHeight_; ++j)
        for (int y : {rows_[j].a, rows_[j].b}) {
            firstTargetRow_[y] = std::min(firstTargetRow_[y], j);
            endTargetRow_[y] = std::max(endTargetRow_[y], j + 1);
        }

    // Rounded up: 1004 columns make 126 groups, of which the last has 4 real columns.
    groups_ = (targetWidth_ + 7) / 8;
    indexA_.assign(groups_ * 8, 0);
    indexB_.assign(groups_ * 8, 0);
    weights_.assign(groups_ * 64, 0);
    for (int i = 0; i < groups_ * 8; ++i) {
        // The spare columns of the last group repeat the last real one, so the vector code reads
        // valid pixels there.
        const Pick& p = columns_[std::min(i, targetWidth_ - 1)];
        indexA_[i] = p.a;
        indexB_[i] = p.b;
        // Byte weights of (a, b); a weight of 128 does not fit a signed byte, so a pixel alone is
        // weighed 64 + 64 against itself. The bytes follow the interleaving of weighRowAvx2: in each
        // 16-byte lane, unpacklo takes pixels 0, 1 (and 4, 5) and unpackhi pixels 2, 3 (and 6, 7).
        const int g = i / 8, inGroup = i % 8, lane = inGroup / 4, pair = inGroup % 4;
        const int half = pair / 2, slot = pair % 2;
        // Column 5 of a group is in lane 1, half 0, slot 1, so its weights start at byte 24;
        // column 6 is in lane 1, half 1, slot 0, at byte 48.
        int8_t* w = &weights_[64 * g + 32 * half + 16 * lane + 8 * slot];
        const int8_t wa = static_cast<int8_t>(p.wb == 0 ? 64 : ONE - p.wb);
        const int8_t wb = static_cast<int8_t>(p.wb == 0 ? 64 : p.wb);
        for (int c = 0; c < 4; ++c) {
            w[2 * c] = wa;
            w[2 * c + 1] = wb;
        }
    }
    // The groups' windows of 8 source pixels, where every group's pixels fit one (the indices then
    // count from the window's first pixel).
    window_.clear();
    if (sourceWidth_ >= 8) {
        std::vector<int32_t> window(groups_);
        bool fits = true;
        for (int g = 0; g < groups_ && fits; ++g) {
            // Column indices do not decrease, so the group's first is its lowest. Moving the
            // window back to sourceWidth_ - 8 at most keeps the 8-pixel load inside the row: with
            // 800 columns, a group starting at 797 loads from 792.
            window[g] = std::min(indexA_[8 * g], sourceWidth_ - 8);
            for (int i = 8 * g; i < 8 * g + 8; ++i)
                fits = fits && indexA_[i] >= window[g] && indexB_[i] - window[g] < 8;
        }
        // It is all or nothing: one group that does not fit leaves window_ empty, the indices
        // unshifted and every group on the gather.
        if (fits) {
            for (int i = 0; i < groups_ * 8; ++i) {
                indexA_[i] -= window[i / 8];
                indexB_[i] -= window[i / 8];
            }
            window_ = std::move(window);
        }
    }
    for (auto& w : weighed_) w.assign(groups_ * 32, 0);
    weighedRow_[0] = weighedRow_[1] = -1;
    tail_.assign(8, 0);
}

// Gives the half-open range of target rows that depend on the source rows firstSource..endSource -
// 1, cut to the picture. A source row beside a blended edge counts for both rows it feeds. When
// nothing depends on them, the range is 0, 0.
void SharpScaler::targetRowsFor(int firstSource, int endSource, int* first, int* end) const {
    int f = targetHeight_, e = 0;
    for (int y = std::max(0, firstSource); y < std::min(endSource, sourceHeight_); ++y) {
        f = std::min(f, firstTargetRow_[y]);
        e = std::max(e, endTargetRow_[y]);
    }
    if (f >= e) f = e = 0;
    *first = f;
    *end = e;
}

SharpScaler::ScaleRowsForm SharpScaler::bestForm() {
#if defined(KORVANE_AVX2_FORMS)
    if (processorHasAvx2()) return &SharpScaler::scaleRowsAvx2;
#endif
    return &SharpScaler::scaleRowsBaseline;
}
// One choice shared by all scalers, so useBaselineScalerPaths switches every one of them at once.
SharpScaler::ScaleRowsForm SharpScaler::form_ = SharpScaler::bestForm();

void useBaselineScalerPaths(bool baseline) {
    SharpScaler::form_ = baseline ? &SharpScaler::scaleRowsBaseline : SharpScaler::bestForm();
}
bool scalerUsesAvx2() { return SharpScaler::form_ != &SharpScaler::scaleRowsBaseline; }

// `source` is the start of the whole source frame, with no gap between rows, and `target` is
// target row 0 even when `first` is larger. `pitch` counts pixels, not bytes.
void SharpScaler::scaleRows(const uint32_t* source, int first, int end, uint32_t* target, ptrdiff_t pitch) {
    (this->*form_)(source, first, end, target, pitch);
}

void SharpScaler::scaleRowsBaseline(const uint32_t* source, int first, int end, uint32_t* target, ptrdiff_t pitch) {
    first = std::max(first, 0);
    end = std::min(end, targetHeight_);
    for (int j = first; j < end; ++j) {
        const Pick& r = rows_[j];
        const uint32_t* top = source + static_cast<ptrdiff_t>(r.a) * sourceWidth_;
        const uint32_t* bottom = source + static_cast<ptrdiff_t>(r.b) * sourceWidth_;
        uint32_t* out = target + j * pitch;
        for (int i = 0; i < targetWidth_; ++i) {
            const Pick& c = columns_[i];
            uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                auto at = [shift](const uint32_t* row, int x) { return static_cast<int>((row[x] >> shift) & 0xFF); };
                // Nothing is rounded between the two directions. Values 0 and 200 with weight 115
                // give 23000, and in an unblended row that ends as 23000 * 128 >> 14 = 179.
                const int upper = at(top, c.a) * (ONE - c.wb) + at(top, c.b) * c.wb;
                const int lower = at(bottom, c.a) * (ONE - c.wb) + at(bottom, c.b) * c.wb;
                pixel |= static_cast<uint32_t>((upper * (ONE - r.wb) + lower * r.wb) >> 14) << shift;
            }
            out[i] = pixel;
        }
    }
}

#if defined(KORVANE_AVX2_FORMS)
__attribute__((target("avx2"))) void SharpScaler::weighRow(const uint32_t* sourceRow, int16_t* out) const {
    weighRowAvx2(sourceRow, indexA_.data(), indexB_.data(), window_.empty() ? nullptr : window_.data(), weights_.data(),
                 groups_, out);
}

__attribute__((target("avx2"))) void SharpScaler::finishRow(const int16_t* top, const int16_t* bottom, int wb,
                                                           uint32_t* out) const {
    const int full = targetWidth_ / 8;
    finishRowAvx2(top, bottom, wb, full, out);
    // The last, partial group goes through a buffer, because a full 8-pixel store would write past
    // the target row's width.
    if (full < groups_) {
        uint32_t tail[8];
        finishRowAvx2(top + 32 * full, bottom + 32 * full, wb, 1, tail);
        std::memcpy(out + 8 * full, tail, (targetWidth_ - 8 * full) * sizeof(uint32_t));
    }
}

__attribute__((target("avx2"))) void SharpScaler::scaleRowsAvx2(const uint32_t* source, int first, int end,
                                                               uint32_t* target, ptrdiff_t pitch) {
    first = std::max(first, 0);
    end = std::min(end, targetHeight_);
    // The source changes between calls: weighed rows are kept within one call only.
    weighedRow_[0] = weighedRow_[1] = -1;
    // Returns row y weighed, from one of two slots if it is there already. Going down the picture,
    // neighbouring target rows often share source rows, so this saves much of the weighing. `keep`
    // names the row whose slot must survive, since the caller still holds a pointer to it; -1
    // protects none.
    auto weighed = [&](int y, int keep) -> const int16_t* {
        for (int s = 0; s < 2; ++s)
            if (weighedRow_[s] == y) return weighed_[s].data();
        const int s = weighedRow_[0] == keep ? 1 : 0;
        weighRow(source + static_cast<ptrdiff_t>(y) * sourceWidth_, weighed_[s].data());
        weighedRow_[s] = y;
        return weighed_[s].data();
    };
    const int full = targetWidth_ / 8;
    for (int j = first; j < end; ++j) {
        const Pick& r = rows_[j];
        uint32_t* out = target + j * pitch;
        // Target rows with the same picks are equal, so the finished one is copied. The test j >
        // first matters: the row above the first was not written by this call and may hold an
        // older picture.
        if (j > first && r.a == rows_[j - 1].a && r.b == rows_[j - 1].b && r.wb == rows_[j - 1].wb) {
            std::memcpy(out, out - pitch, targetWidth_ * sizeof(uint32_t));
            continue;
        }
        if (whole_) {
            const uint32_t* row = source + static_cast<ptrdiff_t>(r.a) * sourceWidth_;
            // With a whole scale, equal widths mean a scale of 1, so the row is copied as it is.
            if (targetWidth_ == sourceWidth_) {
                std::memcpy(out, row, targetWidth_ * sizeof(uint32_t));
                continue;
            }
            const int32_t* window = window_.empty() ? nullptr : window_.data();
            pickRowAvx2(row, indexA_.data(), window, full, out);
            if (full < groups_) {
                pickRowAvx2(row, indexA_.data() + 8 * full, window ? window + full : nullptr, 1, tail_.data());
                std::memcpy(out + 8 * full, tail_.data(), (targetWidth_ - 8 * full) * sizeof(uint32_t));
            }
            continue;
        }
        const int16_t* top = weighed(r.a, -1);
        // The top row is passed as the one to keep, or weighing the bottom row could overwrite it
        // before finishRow reads it.
        const int16_t* bottom = r.wb == 0 ? top : weighed(r.b, r.a);
        finishRow(top, bottom, r.wb, out);
    }
}
#endif

namespace {

// True when the two runs of pixels are equal. A whole band is read without stopping early, in
// blocks of pixels that the compiler turns into vector compares (the browser's C library compares
// memory four bytes at a time).
bool samePixels(const uint32_t* a, const uint32_t* b, size_t count) {
    constexpr size_t BLOCK = 64;
    size_t i = 0;
    for (; i + BLOCK <= count; i += BLOCK) {
        uint32_t differ = 0;
        for (size_t k = 0; k < BLOCK; ++k) differ |= a[i + k] ^ b[i + k];
        if (differ) return false;
    }
    for (; i < count; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

FrameDamage::FrameDamage(int width, int height)
    : width_(width), height_(height), previous_(static_cast<size_t>(width) * height) {}

const std::vector<std::pair<int, int>>& FrameDamage::update(const uint32_t* frame) {
    runs_.clear();
    const size_t rowBytes = static_cast<size_t>(width_) * sizeof(uint32_t);
    for (int y = 0; y < height_; y += BAND_ROWS) {
        const int end = std::min(height_, y + BAND_ROWS);
        const size_t offset = static_cast<size_t>(y) * width_, bytes = (end - y) * rowBytes;
        if (valid_ && samePixels(previous_.data() + offset, frame + offset, bytes / sizeof(uint32_t))) continue;
        std::memcpy(previous_.data() + offset, frame + offset, bytes);
        if (!runs_.empty() && runs_.back().second == y)
            runs_.back().second = end;
        else
            runs_.push_back({y, end});
    }
    valid_ = true;
    return runs_;
}

}  // namespace korvane::platform
