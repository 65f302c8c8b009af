#include "render/glyph_text.h"

void buildColourVariants() {}
