// The intro's drawing steps that write most of a frame's pixels (bar rows, logo rows, big glyphs)
// come in a baseline and an AVX2 form, chosen as render/vector_paths.h describes.
#pragma once

#include "render/vector_paths.h"

namespace korvane::intro {

// True switches the bar, logo and big-glyph steps to their baseline forms, false back to the best.
void useBaselineIntroPaths(bool baseline);
// True while all three use their AVX2 forms.
bool introUsesAvx2();

// Each file's own part of the switch and of the query.
void chooseBarForms(bool baseline);  // raster_bars.cpp
bool barFormsAreAvx2();
void chooseLogoForms(bool baseline);  // intro.cpp
bool logoFormsAreAvx2();
void chooseBigGlyphForms(bool baseline);  // big_font.cpp
bool bigGlyphFormsAreAvx2();

}  // namespace korvane::intro
