/*
 * Passes one switch on to glyph and blend drawing; a mixed state reports false.
 */
#include "render/vector_paths.h"

namespace korvane::render {

void useBaselineRenderPaths(bool baseline) {
    chooseGlyphForms(baseline);
    chooseBlendForms(baseline);
}

bool renderUsesAvx2() { return glyphFormsAreAvx2() && blendFormsAreAvx2(); }

}  // namespace korvane::render
