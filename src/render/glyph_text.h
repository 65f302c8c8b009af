// The reader font's ten colour variants, glyph text with inclusive clip rectangles and the
// alpha-blended rectangle.
#pragma once

#include <cstdint>
#include <string>

void buildColourVariants();
