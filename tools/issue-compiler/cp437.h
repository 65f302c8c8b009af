// Code page 437, the character set the pages are drawn in: which character each of its 256 codes
// shows, and the code of a character. Our own table, the same on every system the compiler and the
// program's --issue run on.
#pragma once

#include <cstdint>

// The character (Unicode code point) that code page 437 shows for each code: the pictographs at
// 1..31 and 127 (☺ ... ▼, ⌂), ASCII at 32..126, the letters, box drawing and signs from 128 on.
// Code 0 shows nothing (0 here).
extern const uint32_t CP437_CHARACTERS[256];

// The code of a character that code page 437 shows, or -1 (control characters included: the
// code points below 32 and 127 are no text, whatever code the pictograph has).
int cp437Code(uint32_t codePoint);
