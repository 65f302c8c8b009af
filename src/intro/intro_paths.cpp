/*
 * Hands one flag to all three drawing steps; a single step on its baseline form makes the query
 * false.
 */
#include "intro/intro_paths.h"

namespace korvane::intro {

void useBaselineIntroPaths(bool baseline) {
    chooseBarForms(baseline);
    chooseLogoForms(baseline);
    chooseBigGlyphForms(baseline);
}

bool introUsesAvx2() { return barFormsAreAvx2() && logoFormsAreAvx2() && bigGlyphFormsAreAvx2(); }

}  // namespace korvane::intro
