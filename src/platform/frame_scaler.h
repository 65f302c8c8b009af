// Showing the frame on a screen of another size, in software: the sharp scale and the row bands
// that changed since the previous frame. No display library here; the SDL platform writes the
// results into its window surface, the benchmarks and tests into plain memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane::platform {

// Scales a source picture of 0x00RRGGBB pixels to a target rectangle. A whole-number scale (1, 2,
// 3 ... the same on both axes) is an exact nearest-neighbour enlargement (a plain copy at 1). Any
// other is the sharp scale: a nearest enlargement to the next whole multiple of the source, then a
// linear scale of that down to the target, so that every source pixel stays a solid block and only
// the block edges blend (the picture SDL's renderer gives for a prescaled texture with linear
// filtering: 7-bit weights, one rounding down at the end). The enlargement is never built: both
// steps collapse into one weighted pick of at most four source pixels per target pixel.
class SharpScaler {
public:
    // Source and target sizes in pixels (each at least 1, at most 16384).
    void setLayout(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

    int targetWidth() const { return targetWidth_; }
    int targetHeight() const { return targetHeight_; }
    bool wholeScale() const { return whole_; }

    // The target rows [*first, *end) that read any source row in [firstSource, endSource).
    void targetRowsFor(int firstSource, int endSource, int* first, int* end) const;

    // Writes target rows [first, end) to `target` (the target's row 0; `pitch` pixels from one row
    // to the next), reading `source` (sourceWidth pixels per row, no padding).
    void scaleRows(const uint32_t* source, int first, int end, uint32_t* target, ptrdiff_t pitch);

private:
    // The two forms of scaleRows, chosen as render/vector_paths.h describes: the plain per-pixel
    // form, and where the processor has AVX2 the vector form over weighed rows. Both give the
    // same pixels.
    using ScaleRowsForm = void (SharpScaler::*)(const uint32_t*, int, int, uint32_t*, ptrdiff_t);
    static ScaleRowsForm bestForm();
    static ScaleRowsForm form_;
    friend void useBaselineScalerPaths(bool baseline);
    friend bool scalerUsesAvx2();
    void scaleRowsBaseline(const uint32_t* source, int first, int end, uint32_t* target, ptrdiff_t pitch);
    void scaleRowsAvx2(const uint32_t* source, int first, int end, uint32_t* target, ptrdiff_t pitch);

    struct Pick {      // one target column or row
        int32_t a, b;  // the two source columns (rows) it reads
        int32_t wb;    // weight of b in 128ths, 0..127 (0: a alone)
    };
    void weighRow(const uint32_t* sourceRow, int16_t* out) const;
    void finishRow(const int16_t* top, const int16_t* bottom, int wb, uint32_t* out) const;

    int sourceWidth_ = 0, sourceHeight_ = 0, targetWidth_ = 0, targetHeight_ = 0;
    bool whole_ = false;
    std::vector<Pick> columns_, rows_;
    std::vector<int32_t> firstTargetRow_, endTargetRow_;  // per source row: the target rows reading it
    // The vector form: columns padded to groups of 8, their source indices and byte weights.
    int groups_ = 0;
    std::vector<int32_t> indexA_, indexB_, window_;
    std::vector<int8_t> weights_;
    // Horizontally weighed source rows (16 bits per channel), kept for the next target row.
    std::vector<int16_t> weighed_[2];
    int weighedRow_[2] = {-1, -1};
    std::vector<uint32_t> tail_;
};

// True switches every SharpScaler to the plain per-pixel form, false back to the best one; for
// tests that compare the two.
void useBaselineScalerPaths(bool baseline);
// True while the scalers use the AVX2 form.
bool scalerUsesAvx2();

// Finds the bands of rows that changed between one frame and the next (a band is BAND_ROWS rows),
// keeping its own copy of the frame it compared last.
class FrameDamage {
public:
    static constexpr int BAND_ROWS = 8;

    FrameDamage(int width, int height);

    // The next frame forgets the previous one (after a layout change or an expose).
    void invalidate() { valid_ = false; }

    // Compares `frame` with the previous one and takes it as the new previous frame. Returns the
    // changed runs of rows as [first, end) pairs, adjacent bands merged, top to bottom; the whole
    // frame after invalidate.
    const std::vector<std::pair<int, int>>& update(const uint32_t* frame);

private:
    int width_, height_;
    bool valid_ = false;
    std::vector<uint32_t> previous_;
    std::vector<std::pair<int, int>> runs_;
};

}  // namespace korvane::platform
