// How the drawing code uses the processor's vector units. One convention for every module that
// has such steps: render/ (glyph cells, blended rectangles), intro/ (bars, logo, big glyphs) and the
// frame scaler (platform/frame_scaler.cpp, which includes nothing of ours and so repeats the two
// helpers below):
// - A step that writes many pixels has a baseline form, plain C++ (SSE2 intrinsics where plain
//   code does not vectorise, which every x86-64 runs; none elsewhere, such as in the browser), and
//   on x86-64 an AVX2 form, marked __attribute__((target("avx2"))) and written with the
//   <immintrin.h> intrinsics. Both forms give the same pixels.
// - The form is chosen once, when the program starts, through a function pointer per step set from
//   processorHasAvx2() (VectorForms below); nothing is decided per pixel or per row.
// - Each module has a switch back to its baseline forms and a query for the form in use, so that
//   tests draw the same frames with both and know they compared two forms:
//   useBaselineRenderPaths / renderUsesAvx2 (here), useBaselineIntroPaths / introUsesAvx2
//   (intro/intro_scene.h), useBaselineScalerPaths / scalerUsesAvx2 (platform/frame_scaler.h).
// - Builds with the address sanitizer choose the same way: the AVX2 forms of render/ and intro/
//   read and write with plain vector loads and stores, which the sanitizer checks like any other
//   access, so the sanitized unit tests check both forms. (The scaler's AVX2 form also gathers,
//   which the sanitizer does not see; the scaler is not built with it.)
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KORVANE_AVX2_FORMS 1
#endif

namespace korvane::render {

// True where the processor runs the AVX2 forms (never where they are not built).
inline bool processorHasAvx2() {
#if defined(KORVANE_AVX2_FORMS)
    // The pointers are set while static objects are constructed, possibly before the runtime
    // has read the processor's features.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// A step's AVX2 form where it is built, else nullptr.
#if defined(KORVANE_AVX2_FORMS)
#define KORVANE_AVX2_FORM(step) (step)
#else
#define KORVANE_AVX2_FORM(step) nullptr
#endif

// One drawing step's two forms and the one in use: the best the processor runs, until a test
// switches back to the baseline.
//   VectorForms<BlendRows> blendRows{blendRowsBaseline, KORVANE_AVX2_FORM(blendRowsAvx2)};
//   blendRows.inUse(args);
template <typename Step>
struct VectorForms {
    Step baseline;
    Step avx2;  // nullptr where the AVX2 form is not built
    Step inUse = best();

    Step best() const { return avx2 != nullptr && processorHasAvx2() ? avx2 : baseline; }
    void choose(bool useBaseline) { inUse = useBaseline ? baseline : best(); }
    bool usesAvx2() const { return inUse != baseline; }
};

// True switches every drawing step of render/ to its baseline form, false back to the best one.
void useBaselineRenderPaths(bool baseline);
// True while the glyph and blend steps use their AVX2 forms.
bool renderUsesAvx2();

// Each file's own part of the switch and of the query.
void chooseGlyphForms(bool baseline);  // glyph_text.cpp
bool glyphFormsAreAvx2();
void chooseBlendForms(bool baseline);  // blend.cpp
bool blendFormsAreAvx2();

}  // namespace korvane::render
